/*
 * Exercises a breakable box: fragments held together at first, broken off one at a time by hits
 * that are hard enough and far enough apart, then shrunk and hidden. Hits are made by hand and
 * passed straight to the box's collision handler, so speed, place and contact are exact, while the
 * frames between them move its timers. The box's lists of attached and detached fragments and the
 * number of parts in its collider are what the tests read back.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/physics/mesh.hpp"
#include "gameplay/props/box.hpp"
#include "tests/gameplay/props/props_fixture.hpp"

namespace Game::Scripts::Runtime::Props::Testing {
namespace {

using BoxTest = PropsTest;

Engine::Mesh* Cube() {
  auto* mesh = Engine::Asset::CreateInstance<Engine::Mesh>();
  std::vector<Engine::Vector3> v;
  // The three bits of the index pick the sign on x, y and z, so vertex 5 (binary 101) is (0.5,
  // -0.5, 0.5). The triangle list below depends on this numbering, with two triangles for each of
  // the six faces.
  for (int i = 0; i < 8; ++i)
    v.emplace_back((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
  mesh->SetVertices(v);
  mesh->SetTriangles({0, 1, 2, 1, 3, 2, 4, 6, 5, 5, 6, 7, 0, 4, 1, 1, 4, 5, 2, 3, 6, 3, 7, 6, 0, 2, 4, 2, 6, 4,
                      1, 5, 3, 3, 5, 7});
  return mesh;
}

// A box of three fragments along x at -1, 0 and 1.
Box* MakeBox() {
  // The box is added last and the root activated after that, so all three pieces are already
  // children when it wakes. Gravity is off so that nothing drifts while frames pass.
  Engine::SceneObject* root = Engine::SceneObject::Create("Box");
  root->SetActive(false);
  root->AddComponent<Engine::Rigidbody>()->SetUseGravity(false);
  root->AddComponent<Engine::MeshCollider>();
  Engine::Mesh* cube = Cube();
  for (float x : {-1.f, 0.f, 1.f}) {
    Engine::SceneObject* piece = Engine::SceneObject::Create("Piece");
    piece->transform()->SetParent(root->transform(), false);
    piece->transform()->SetLocalPosition(Engine::Vector3(x, 0.f, 0.f));
    piece->AddComponent<Engine::BoxCollider>();
    piece->AddComponent<Engine::Rigidbody>()->SetUseGravity(false);
    piece->AddComponent<Engine::MeshFilter>()->sharedMesh = cube;
  }
  auto* box = root->AddComponent<Box>();
  root->SetActive(true);
  return box;
}

// A hit at `point` with that relative speed, with or without a contact
// (the collision views the hit's contact storage).
struct Hit {
  std::array<Engine::ContactPoint, 1> contacts{};
  Engine::Collision collision;
  // The speed is given along -y. Passing the object as a temporary works because it lives until
  // the handler call ends; a copy would still view the contacts of the object it was copied from.
  Hit(float speed, Engine::Vector3 point, bool withContact = true) {
    contacts[0].point = point;
    collision.Set(nullptr, nullptr, Engine::Vector3(0.f, -speed, 0.f), Engine::Vector3(0.f),
                  withContact ? std::span<const Engine::ContactPoint>(contacts) : std::span<const Engine::ContactPoint>());
  }
  operator const Engine::Collision&() const { return collision; }  // NOLINT: stands for its collision
};

// Held fragments are kinematic with their own colliders off, so collisions go through the root's
// collider, which has one part for each of them.
TEST_F(BoxTest, FragmentsStartHeldAndTheBoxCollidesThroughOnePartEach) {
  Box* box = MakeBox();
  Frames(1);
  ASSERT_EQ(box->AttachedFragments().size(), 3u);
  for (const auto& f : box->AttachedFragments()) {
    EXPECT_TRUE(f.Get()->Rigidbody()->isKinematic());
    EXPECT_FALSE(f.Get()->Collider()->enabled());
  }
  EXPECT_EQ(box->ColliderParts(), 3u);
}

TEST_F(BoxTest, BreaksBySpeedAndSpacing) {
  Box* box = MakeBox();
  Frames(1);
  box->OnCollisionEnter(Hit(10.f, Engine::Vector3(1.f, 0.f, 0.f)));
  EXPECT_EQ(box->AttachedFragments().size(), 3u) << "within the start invincibility";
  Frames(51);  // past the first second (a frame is one 0.02 s step)
  Box::Fragment* nearest = nullptr;
  // An exact comparison is fine here, since a held fragment does not move from the place it was
  // given.
  for (const auto& f : box->AttachedFragments())
    if (f.Get()->transform()->position().x == 1.f) nearest = f.Get();
  ASSERT_NE(nearest, nullptr);

  struct Step {
    int framesBefore;
    float speed;
    bool contact;
    std::size_t attachedAfter;
    const char* why;
  };
  // The steps build on each other. A hit at exactly 3.0 breaks, one 5 frames (0.1 s) later does
  // not, and after 10 frames (0.2 s) one does. The hit without a contact in between must not
  // restart the wait, or the last step would fail.
  const Step steps[] = {
      {0, 2.9f, true, 3u, "below the break speed"},
      {0, 3.0f, true, 2u, "at the break speed"},
      {5, 5.f, true, 2u, "0.1 s after a break"},
      {5, 5.f, false, 2u, "0.2 s after it, but no contact point"},
      {0, 5.f, true, 1u, "0.2 s after the first break"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.why);
    Frames(s.framesBefore);
    // The point lies beyond the outer fragment, 0.2 from the one at x = 1 and 1.2 from the one at
    // 0, so there is no tie over which is nearest.
    box->OnCollisionEnter(Hit(s.speed, Engine::Vector3(1.2f, 0.f, 0.f), s.contact));
    EXPECT_EQ(box->AttachedFragments().size(), s.attachedAfter);
  }
  ASSERT_EQ(box->DetachedFragments().size(), 2u);
  Box::Fragment* first = box->DetachedFragments()[0].Get();
  EXPECT_EQ(first, nearest) << "the nearest fragment goes first";
  EXPECT_FALSE(first->Rigidbody()->isKinematic());
  EXPECT_TRUE(first->Collider()->enabled());
  EXPECT_NE(first->transform()->parent(), box->transform());
  EXPECT_EQ(box->ColliderParts(), 1u);
  EXPECT_FALSE(box->UnregisterFragment(first)) << "already broken off";

  Frames(130);  // past the longest lifetime and the shrinking
  EXPECT_FALSE(first->gameObject()->activeSelf());
  // Shrinking ends at a small scale above zero, and the fragment is then deactivated.
  EXPECT_NEAR(first->transform()->localScale().x, 0.001f, 1e-6f);
}

TEST_F(BoxTest, TheLastFragmentLeavesNoColliderAndDeactivationHidesEverything) {
  Box* box = MakeBox();
  // 1.1 s, past the invincibility of the first second.
  Frames(55);
  for (int i = 0; i < 3; ++i) {
    box->OnCollisionEnter(Hit(5.f, Engine::Vector3(0.f)));
    // 0.22 s, just over the 0.2 s needed between breaks, so each of the three hits takes a
    // fragment.
    Frames(11);
  }
  EXPECT_TRUE(box->AttachedFragments().empty());
  EXPECT_EQ(box->ColliderParts(), 0u);
  box->OnCollisionEnter(Hit(5.f, Engine::Vector3(0.f)));  // nothing left to break
  box->OnActorDeactivated();
  // 240 frames are 4.8 s, and the 12 below bring it to 5.04 s, so the two checks enclose the
  // five-second delay.
  Frames(240);
  EXPECT_TRUE(box->gameObject()->activeSelf()) << "five seconds later, not before";
  Frames(12);
  EXPECT_FALSE(box->gameObject()->activeSelf());
  // Broken-off fragments are no longer children of the box, so hiding the box does not hide them
  // and each is checked by itself.
  for (const auto& f : box->DetachedFragments()) EXPECT_FALSE(f.Get()->gameObject()->activeSelf());
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Props::Testing
