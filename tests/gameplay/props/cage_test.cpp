// The cage and its pieces.
#include <gtest/gtest.h>

#include "gameplay/props/cage.hpp"
#include "tests/gameplay/props/roped_props_fixture.hpp"

namespace Game::Scripts::Runtime::Props::Testing {
namespace {

using CageTest = RopedPropsTest;
using Engine::Vector3;

// The cage with its bars in creation order. The tests index into this order: pieces[0] sits at x =
// 1, pieces[1] at x = -1, and pieces[2] at z = 1 is the inactive one.
struct Caged {
  Cage* cage = nullptr;
  std::vector<CageElement*> pieces;
};

// Three bars around the origin, one of them inactive.
Caged MakeCage() {
  Caged c;
  auto* o = Engine::SceneObject::Create("Cage");
  c.cage = o->AddComponent<Cage>();
  const Vector3 at[] = {Vector3(1.f, 0.f, 0.f), Vector3(-1.f, 0.f, 0.f), Vector3(0.f, 0.f, 1.f)};
  for (int i = 0; i < 3; ++i) {
    auto* bar = Engine::SceneObject::Create("Bar");
    bar->transform()->SetParent(o->transform(), false);
    bar->transform()->SetLocalPosition(at[i]);
    auto* body = bar->AddComponent<Engine::Rigidbody>();
    body->SetUseGravity(false);
    bar->AddComponent<Engine::BoxCollider>()->SetSize(Vector3(0.2f));
    auto* piece = bar->AddComponent<CageElement>();
    piece->_rigidbody = body;
    c.pieces.push_back(piece);
  }
  // Switched off last, once its components are wired, so that the later check on all three pieces
  // covers a bar that was inactive when the cage collected them.
  c.pieces[2]->gameObject()->SetActive(false);
  return c;
}

TEST_F(CageTest, ATiedRopeOnAPieceBlowsTheCageApartOnce) {
  Caged c = MakeCage();
  int destructed = 0;
  c.cage->Destructed().Add([&] { ++destructed; });
  Frames(1);
  for (CageElement* p : {c.pieces[0], c.pieces[1]}) EXPECT_TRUE(p->Rigidbody()->isKinematic());

  // Called before any activation on purpose: with no pieces collected yet, the call must neither
  // raise the event nor use up the one destruction that the rest of the test counts on.
  c.cage->DestructCage();
  EXPECT_EQ(destructed, 0) << "the section never collected the pieces";

  c.cage->OnActorActivated();
  c.cage->OnActorActivated();  // twice: still one listener per piece
  Ropes::Rope* rope = BareRope();
  c.pieces[0]->RegisterRope(*rope, Pair(false), Ropes::ConnectedPoint{}, true);
  EXPECT_EQ(destructed, 0) << "an open rope";
  EXPECT_TRUE(c.pieces[0]->Rigidbody()->isKinematic());

  // The tie goes to the second bar and not the first, because the final checks compare a bar that
  // was pushed with the one that carried the rope.
  c.pieces[1]->RegisterRope(*rope, Pair(true), Ropes::ConnectedPoint{}, true);
  EXPECT_EQ(destructed, 1);
  EXPECT_TRUE(c.cage->IsDestructed());
  for (CageElement* p : c.pieces) EXPECT_FALSE(p->Rigidbody()->isKinematic()) << "inactive pieces go too";

  // Neither another tied rope nor a direct call may raise the event again, so the count stays at
  // 1.
  c.pieces[0]->RegisterRope(*rope, Pair(true), Ropes::ConnectedPoint{}, true);
  c.cage->DestructCage();
  EXPECT_EQ(destructed, 1);

  // Gravity is off on the bars, so a change in x can come from the push alone: the first bar must
  // pass x = 1, while the roped one stays at exactly -1.
  Frames(5);
  EXPECT_GT(c.pieces[0]->transform()->position().x, 1.f) << "pushed away from the cage's centre";
  EXPECT_FLOAT_EQ(c.pieces[1]->transform()->position().x, -1.f) << "the roped piece fell loose first: no push";
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Props::Testing
