/*
 * Checks how a hand's IK target follows a point, either at once or by an eased move, and how the
 * rig's weight fades. Each test builds its own hand with a rig, a target and a hide point, where
 * the target begins. Progress is checked by running a number of 0.02 s frames and comparing with
 * the quadratic in-out curve, so the tween engines must be started first, which SetUp does.
 */
#include <gtest/gtest.h>

#include "engine/math.hpp"
#include "gameplay/hero/hand_ik.hpp"
#include "tests/gameplay/hero/hero_fixture.hpp"

namespace Game::Scripts::Runtime::Hero::Test {
namespace {

using Engine::Vector3;
using Engine::Animations::Rigging::Rig;

struct IKParts {
  HandIK* ik = nullptr;
  Rig* rig = nullptr;
  Engine::Transform* target = nullptr;
  Engine::Transform* hide = nullptr;
};

// A null parent makes a root object, whose local position is then its world position. The grips
// are made this way, so they do not move with the hand.
Engine::Transform* Child(Engine::Transform* parent, const char* name, const Vector3& at) {
  auto* o = Engine::SceneObject::Create(name);
  o->transform()->SetParent(parent, false);
  o->transform()->SetLocalPosition(at);
  return o->transform();
}

// The hand is inactive until its fields are set, because HandIK uses the rig, the points and the
// start flag as soon as it wakes.
IKParts MakeHand(bool enableOnStart = true) {
  IKParts parts;
  auto* hand = Engine::SceneObject::Create("Hand");
  hand->SetActive(false);
  parts.rig = Child(hand->transform(), "Rig", Vector3(0.f))->gameObject()->AddComponent<Rig>();
  parts.target = Child(hand->transform(), "Target", Vector3(0.f, 0.f, 1.f));
  parts.hide = Child(hand->transform(), "Hide", Vector3(0.f, -1.f, 0.f));
  parts.ik = hand->AddComponent<HandIK>();
  parts.ik->_rig = parts.rig;
  parts.ik->_ikPoint = parts.target;
  parts.ik->_hidePoint = parts.hide;
  parts.ik->_isEnableOnStart = enableOnStart;
  hand->SetActive(true);
  return parts;
}

class HandIKTest : public ::testing::Test {
 protected:
  void SetUp() override { StartTweenEngines(); }
};

TEST_F(HandIKTest, StartsAtItsHidePointWithTheAuthoredWeight) {
  for (bool enabled : {true, false}) {
    IKParts hand = MakeHand(enabled);
    EXPECT_TRUE(Near(hand.target->position(), hand.hide->position(), 1e-6f));
    // The flag decides only the rig's weight. The target sits at the hide point in either case.
    EXPECT_EQ(hand.rig->weight(), enabled ? 1.f : 0.f);
    EXPECT_EQ(hand.ik->FollowPoint(), hand.hide);
  }
}

TEST_F(HandIKTest, AnImmediateFollowLandsOnThePointInTheCall) {
  IKParts hand = MakeHand();
  Engine::Transform* grip = Child(nullptr, "Grip", Vector3(3.f, 2.f, 1.f));
  grip->SetRotation(Engine::Math::Euler(0.f, 90.f, 0.f));
  // No duration is needed for an immediate follow. Position and rotation must both match before a
  // frame has run.
  hand.ik->SetFollowPoint(grip, std::nullopt, true);
  EXPECT_TRUE(Near(hand.target->position(), grip->position(), 1e-5f));
  EXPECT_LT(Engine::Math::Angle(hand.target->rotation(), grip->rotation()), 0.01f);
  grip->SetPosition(Vector3(4.f, 2.f, 1.f));
  Frames(1);
  EXPECT_TRUE(Near(hand.target->position(), grip->position(), 1e-5f)) << "it keeps following";
}

TEST_F(HandIKTest, AMoveEasesAndAMoveAfterItStartsWhereTheTargetIs) {
  IKParts hand = MakeHand();
  Engine::Transform* grip = Child(nullptr, "Grip", Vector3(0.f, -1.f, 2.f));  // 2 ahead of the hide point
  hand.ik->SetFollowPoint(grip, 1.f, false);
  EXPECT_TRUE(Near(hand.target->position(), hand.hide->position(), 1e-6f));
  Frames(25);  // half of the second: quadratic in-out is at one half
  EXPECT_NEAR(hand.ik->SyncProgress(), 0.5f, 1e-4f);
  EXPECT_TRUE(Near(hand.target->position(), Vector3(0.f, -1.f, 1.f), 1e-4f));
  Frames(10);  // 0.7 s: 1 - 2 (0.3)^2 = 0.82
  // At 0.82 of the way from z = 0 to z = 2 the target is at z = 1.64, which is where the next move
  // has to begin.
  EXPECT_NEAR(hand.ik->SyncProgress(), 0.82f, 1e-4f);
  const Vector3 where = hand.target->position();

  hand.ik->MarkHideState(false);
  Frames(1);
  // One frame is 0.04 of the half second, and 2 * 0.04^2 = 0.0032 of the 1.64 units is about
  // 0.005, within the tolerance. A start from the grip, at z = 2, would miss by far.
  EXPECT_TRUE(Near(hand.target->position(), where, 0.01f)) << "the new move starts from the target";
  Frames(30);
  EXPECT_TRUE(Near(hand.target->position(), hand.hide->position(), 1e-5f)) << "the default half second";
}

TEST_F(HandIKTest, TheStartGoesAlongWithTheHand) {
  IKParts hand = MakeHand();
  Engine::Transform* grip = Child(nullptr, "Grip", Vector3(0.f, -1.f, 2.f));
  hand.ik->SetFollowPoint(grip, 1.f, false);
  Frames(25);
  hand.ik->transform()->SetPosition(Vector3(10.f, 0.f, 0.f));
  Frames(1);
  // Halfway (a little past) between the moved start (10, -1, 0) and the grip.
  EXPECT_GT(hand.target->position().x, 4.5f);
}

TEST_F(HandIKTest, RigFades) {
  IKParts hand = MakeHand();
  int done = 0;
  // An immediate change sets the weight and calls back within the call; a fade calls back only
  // when it has finished.
  hand.ik->SetActiveRig(false, true, [&] { ++done; });
  EXPECT_EQ(hand.rig->weight(), 0.f);
  EXPECT_EQ(done, 1) << "before returning";

  hand.ik->SetActiveRig(true, false, [&] { ++done; });
  EXPECT_EQ(done, 1);
  // With k = 0.533 the weight is 1 - 2 * 0.467^2, about 0.56, so the next fade begins in the
  // middle.
  Frames(8);  // 0.16 of 0.3 s
  const float k = 0.16f / 0.3f;
  EXPECT_NEAR(hand.rig->weight(), 1.f - 2.f * (1.f - k) * (1.f - k), 1e-3f);
  // A fade started midway starts from the weight it finds and replaces the first.
  const float from = hand.rig->weight();
  // Adding 10 instead of 1 tells the callbacks apart: 1 + 10 = 11, whereas a callback from the
  // replaced fade would make it 12.
  hand.ik->SetActiveRig(false, false, [&] { done += 10; });
  // 16 frames are 0.32 s, just enough to finish a fade of 0.3 s.
  Frames(16);
  EXPECT_EQ(hand.rig->weight(), 0.f);
  EXPECT_EQ(done, 11) << "the stopped fade never completes";
  EXPECT_GT(from, 0.f);
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Hero::Test
