// The lever and the walls it slides open.
#include <gtest/gtest.h>

#include "gameplay/props/activate_lever.hpp"
#include "gameplay/props/moving_wall.hpp"
#include "tests/gameplay/props/roped_props_fixture.hpp"

namespace Game::Scripts::Runtime::Props::Testing {
namespace {

using LeverTest = RopedPropsTest;
using Engine::Vector3;

// Non-owning handles to one wall built by MakeWall. The part and rod are kept beside the component
// so a test can read their local transforms directly.
struct Wall {
  MovingWall* wall = nullptr;
  Engine::Transform* part = nullptr;
  Engine::Transform* rod = nullptr;
};

// A wall whose part slides from its parent's origin to `to` (parent space).
Wall MakeWall(const Vector3& at, const Vector3& to, float duration) {
  Wall w;
  auto* root = Engine::SceneObject::Create("Wall");
  // Only the root takes the world position. The children are parented with false and keep their
  // local pose, so the part starts at local zero wherever the wall stands, and the tests compare
  // local positions.
  root->transform()->SetPosition(at);
  auto* part = Engine::SceneObject::Create("Part");
  part->transform()->SetParent(root->transform(), false);
  auto* rod = Engine::SceneObject::Create("Rod");
  rod->transform()->SetParent(root->transform(), false);
  auto* target = Engine::SceneObject::Create("Target");
  target->transform()->SetParent(root->transform(), false);
  target->transform()->SetLocalPosition(to);
  w.wall = root->AddComponent<MovingWall>();
  w.wall->_movingPart = part->transform();
  w.wall->_scalableRod = rod->transform();
  w.wall->_targetPosition = target->transform();
  // Three different values let the rod check tell the axes apart: x is the one that stretches,
  // while y and z must stay 2 and 3.
  w.wall->_referenceScale = Vector3(1.f, 2.f, 3.f);
  w.wall->_tweenData.duration = duration;
  w.wall->_tweenData.maxLoopsCount = 1;
  w.part = part->transform();
  w.rod = rod->transform();
  return w;
}

// An empty list gives a lever with no targets, which the second test relies on.
ActivateLever* MakeLever(std::initializer_list<MovingWall*> walls, bool retract) {
  auto* o = Engine::SceneObject::Create("Lever");
  auto* lever = o->AddComponent<ActivateLever>();
  for (MovingWall* w : walls) lever->_activatable.emplace_back(w);
  lever->_retract = Tarnwick::MVVM::Runtime::ValueProvider<bool>(retract);
  return lever;
}

TEST_F(LeverTest, WithTwoWallsItReturnsOnlyAfterBothArriveAndThenWorksAgain) {
  Wall fast = MakeWall(Vector3(0.f), Vector3(0.f, 2.f, 0.f), 0.2f);
  Wall slow = MakeWall(Vector3(5.f, 0.f, 0.f), Vector3(3.f, 0.f, 0.f), 0.6f);
  ActivateLever* lever = MakeLever({fast.wall, slow.wall}, true);
  int fastDone = 0;
  fast.wall->ActivationCompleted().Add([&] { ++fastDone; });
  Frames(1);
  Ropes::Rope* rope = BareRope();

  lever->RegisterRope(*rope, Pair(false), Ropes::ConnectedPoint{}, true);
  EXPECT_FALSE(lever->Activated()) << "an open rope does not press it";

  // The second round expects the same end positions as the first, so pressing again must not leave
  // a part at its origin.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    lever->RegisterRope(*rope, Pair(true), Ropes::ConnectedPoint{}, true);
    EXPECT_TRUE(lever->Activated());
    // The check falls between the two durations. After 0.4 s the 0.2 s wall has arrived and the
    // 0.6 s wall has not; the next 0.4 s brings the total to 0.8 s, past both.
    Seconds(0.4f);
    EXPECT_EQ(fastDone, round + 1);
    EXPECT_TRUE(Ropes::Test::Near(fast.part->localPosition(), Vector3(0.f, 2.f, 0.f), 1e-4f));
    EXPECT_TRUE(lever->Activated()) << "the slow wall is still moving";
    lever->RegisterRope(*rope, Pair(true), Ropes::ConnectedPoint{}, true);  // pressed: ignored
    Seconds(0.4f);
    // Had the second rope restarted the walls, the fast one would have finished again within this
    // 0.4 s and the count would read round + 2.
    EXPECT_EQ(fastDone, round + 1) << "a second rope on a pressed lever moved nothing";
    EXPECT_TRUE(Ropes::Test::Near(slow.part->localPosition(), Vector3(3.f, 0.f, 0.f), 1e-4f));
    EXPECT_FALSE(lever->Activated()) << "both walls arrived: the lever is back";
  }
}

TEST_F(LeverTest, WithoutRetractOrWithoutTargetsItStaysPressed) {
  struct Case {
    const char* name;
    bool withWall;
    bool retract;
  };
  for (const Case& c : {Case{"no retract", true, false}, Case{"no targets", false, true}}) {
    SCOPED_TRACE(c.name);
    Wall w = MakeWall(Vector3(0.f), Vector3(1.f, 0.f, 0.f), 0.1f);
    ActivateLever* lever = c.withWall ? MakeLever({w.wall}, c.retract) : MakeLever({}, c.retract);
    Frames(1);
    lever->RegisterRope(*BareRope(), Pair(true), Ropes::ConnectedPoint{}, true);
    // Five times the wall's 0.1 s, so in the first case the lever is still down well after its
    // wall has had time to arrive.
    Seconds(0.5f);
    EXPECT_TRUE(lever->Activated());
  }
}

TEST_F(LeverTest, ProgressClampsThePartButNotTheRod) {
  Wall w = MakeWall(Vector3(1.f, 1.f, 1.f), Vector3(0.f, 0.f, 2.f), 1.f);
  struct Case {
    float t;
    float partZ;
    float rodX;  // 1 + |target| t 2
  };
  // With a target length of 2, t = 1.5 holds the part at z 2 but gives the rod 1 + 2 * 1.5 * 2 =
  // 7. At t = -0.5 the part stays at 0 and the rod goes to 1 - 2 = -1, a negative scale.
  const Case cases[] = {{0.f, 0.f, 1.f}, {0.5f, 1.f, 3.f}, {1.f, 2.f, 5.f}, {1.5f, 2.f, 7.f}, {-0.5f, 0.f, -1.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    // No frame runs between this call and the checks, so both transforms must be written at once.
    w.wall->SetProgress(c.t);
    EXPECT_TRUE(Ropes::Test::Near(w.part->localPosition(), Vector3(0.f, 0.f, c.partZ), 1e-5f));
    EXPECT_TRUE(Ropes::Test::Near(w.rod->localScale(), Vector3(c.rodX, 2.f, 3.f), 1e-5f));
  }
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Props::Testing
