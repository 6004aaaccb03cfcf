#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "engine/log.hpp"
#include "engine/physics/joint_drive.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/physics_scene.hpp"
#include "tests/engine/physics/physics_test_util.hpp"

namespace Engine {
namespace {

using namespace PhysicsTest;

constexpr int kRopeLayer = 9;

// A rope of `count` segments laid out along +x from `top`, each joined to the
// one before it (the first to the world at `top`) by a configurable joint
// with locked linear and free angular motion.
std::vector<Rigidbody*> Rope(const Vector3& top, int count, float spacing) {
  Physics::IgnoreLayerCollision(kRopeLayer, kRopeLayer);
  std::vector<BoneSettings> bones(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    BoneSettings& b = bones[static_cast<std::size_t>(i)];
    b.name = "Segment";
    b.parent = i - 1;
    b.position = top + Vector3(spacing * (static_cast<float>(i) + 0.5f), 0.f, 0.f);
    b.layer = kRopeLayer;
    b.body.drag = 1.f;
    b.body.angularDrag = 1.f;
    b.shape = CapsuleColliderSettings{Vector3(0.f), 0.05f, spacing, 0};
    b.joint.anchor = Vector3(-spacing * 0.5f, 0.f, 0.f);
    ConfigurableJointSettings joint;
    joint.xMotion = joint.yMotion = joint.zMotion = ConfigurableJointMotion::Locked;
    b.jointKind = joint;
  }
  std::vector<Rigidbody*> segments;
  for (const Ref<Rigidbody>& rb : BuildBones(bones)) segments.push_back(rb.Get());
  return segments;
}

TEST(Joints, ARopeOfElevenSegmentsHangsFromAFixedPointAndSettles) {
  const Vector3 top(0.f, 10.f, 0.f);
  const float spacing = 0.5f;
  std::vector<Rigidbody*> rope = Rope(top, 11, spacing);
  Steps(50);
  EXPECT_LT(rope.back()->transform()->position().y, 8.f) << "the free end swings down";
  Steps(900);
  for (Rigidbody* s : rope) {
    const Vector3 p = s->transform()->position();
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_LT(glm::length(s->velocity()), 0.05f);
    EXPECT_NEAR(p.x, 0.f, 0.05f) << "hangs straight down";
  }
  const float length = top.y - rope.back()->transform()->position().y;
  EXPECT_NEAR(length, spacing * 10.5f, spacing * 0.1f);
  // Neighbours stay joined.
  for (std::size_t i = 1; i < rope.size(); ++i)
    EXPECT_NEAR(glm::length(rope[i]->transform()->position() - rope[i - 1]->transform()->position()), spacing, 0.02f);
}

TEST(Joints, SpringJointStretchesByWeightOverStiffness) {
  struct Case {
    float spring, damper, mass;
  };
  // A soft spring (force integration) and a stiff one (soft-constraint row).
  for (const Case c : {Case{40.f, 2.f, 1.f}, Case{2000.f, 50.f, 1.f}, Case{200.f, 50.f, 2.f}}) {
    Rigidbody* rb = Ball(Vector3(0.f, 5.f, 0.f), 0.1f, c.mass);
    auto* j = rb->gameObject()->AddComponent<SpringJoint>();
    j->SetSpring(c.spring);
    j->SetDamper(c.damper);
    Steps(400);
    const float stretch = 5.f - rb->transform()->position().y;
    EXPECT_NEAR(stretch, c.mass * 9.81f / c.spring, 0.1f * c.mass * 9.81f / c.spring + 1e-3f)
        << "spring " << c.spring;
    EXPECT_NEAR(rb->transform()->position().x, 0.f, 1e-4f);
    Destroy(rb->gameObject());
    Steps(1);
  }
}

TEST(Joints, SpringJointIsSlackBetweenItsDistances) {
  Rigidbody* rb = Ball(Vector3(1.5f, 5.f, 0.f), 0.1f);
  rb->SetUseGravity(false);
  auto* j = rb->gameObject()->AddComponent<SpringJoint>();
  j->SetAutoConfigureConnectedAnchor(false);
  j->SetConnectedAnchor(Vector3(0.f, 5.f, 0.f));  // world space: no connected body
  j->SetSpring(100.f);
  j->SetDamper(30.f);  // past critical: no overshoot into the slack range
  j->SetMinDistance(1.f);
  j->SetMaxDistance(2.f);
  Steps(20);
  EXPECT_NEAR(rb->transform()->position().x, 1.5f, 1e-3f) << "no pull inside the range";
  rb->transform()->SetPosition(Vector3(4.f, 5.f, 0.f));
  Steps(300);
  EXPECT_NEAR(rb->transform()->position().x, 2.f, 0.1f) << "pulled back to the far end of the range";
  EXPECT_GE(rb->transform()->position().x, 1.99f);
}

class BreakCounter final : public Component {
 public:
  int breaks = 0;
  float force = 0.f;
  void OnJointBreak(float f) override {
    ++breaks;
    force = f;
  }
};

TEST(Joints, AJointLoadedOverItsBreakForceBreaksOnceAndCallsBack) {
  Rigidbody* weak = Ball(Vector3(-2.f, 5.f, 0.f), 0.1f, 2.f);
  auto* weakJoint = weak->gameObject()->AddComponent<FixedJoint>();
  weakJoint->SetBreakForce(15.f);  // less than the weight, 19.6 N
  auto* weakCounter = weak->gameObject()->AddComponent<BreakCounter>();
  Rigidbody* strong = Ball(Vector3(2.f, 5.f, 0.f), 0.1f, 2.f);
  auto* strongJoint = strong->gameObject()->AddComponent<FixedJoint>();
  strongJoint->SetBreakForce(25.f);
  auto* strongCounter = strong->gameObject()->AddComponent<BreakCounter>();
  Steps(5);
  EXPECT_EQ(weakCounter->breaks, 1);
  EXPECT_GT(weakCounter->force, 15.f);
  EXPECT_EQ(strongCounter->breaks, 0);
  EXPECT_NEAR(glm::length(strongJoint->currentForce()), 2.f * 9.81f, 0.5f);
  EXPECT_EQ(weak->GetComponent<FixedJoint>(), nullptr) << "a broken joint is gone";
  Steps(30);
  EXPECT_EQ(weakCounter->breaks, 1);
  EXPECT_LT(weak->transform()->position().y, 4.f) << "falls once free";
  EXPECT_NEAR(strong->transform()->position().y, 5.f, 0.01f);
}

TEST(Joints, BreakTorqueCountsTheTwistAtTheAnchor) {
  // A rod held at its end: the weight makes a torque of m g l at the joint.
  SceneObject* rod = Node("Rod", Vector3(1.f, 5.f, 0.f));
  auto* rb = rod->AddComponent<Rigidbody>();
  rod->AddComponent<BoxCollider>()->SetSize(Vector3(2.f, 0.1f, 0.1f));
  auto* j = rod->AddComponent<FixedJoint>();
  j->SetAnchor(Vector3(-1.f, 0.f, 0.f));
  j->SetBreakTorque(5.f);  // m g l = 9.81
  auto* counter = rod->AddComponent<BreakCounter>();
  Steps(5);
  EXPECT_EQ(counter->breaks, 1);
  EXPECT_GT(counter->force, 5.f);
  (void)rb;
}

// A rod held at one end: the torque the joint measures at its anchor is the
// weight times the arm from the anchor to the centre of mass, also after a
// collider added to the body moved that centre (and with it the joint's
// frame in the body) while the joint ran.
TEST(Joints, TheTorqueAtTheAnchorFollowsAMovedCentreOfMass) {
  SceneObject* rod = Node("Rod", Vector3(1.f, 5.f, 0.f));
  auto* rb = rod->AddComponent<Rigidbody>();
  rb->SetMass(2.f);
  rod->AddComponent<BoxCollider>()->SetSize(Vector3(2.f, 0.1f, 0.1f));
  auto* j = rod->AddComponent<FixedJoint>();
  j->SetAnchor(Vector3(-1.f, 0.f, 0.f));
  j->SetBreakTorque(1000.f);
  const float weight = 2.f * 9.81f;
  Steps(10);
  EXPECT_NEAR(glm::length(j->currentTorque()), weight * 1.f, 0.3f) << "centre of mass 1 m from the anchor";
  // A second rod of the same size beyond the first: the centre moves 1 m out.
  SceneObject* more = Node("More", Vector3(3.f, 5.f, 0.f), rod);
  more->AddComponent<BoxCollider>()->SetSize(Vector3(2.f, 0.1f, 0.1f));
  Steps(10);
  ASSERT_TRUE(Near(rb->worldCenterOfMass(), Vector3(2.f, 5.f, 0.f), 0.05f));
  EXPECT_NEAR(glm::length(j->currentTorque()), weight * 2.f, 0.3f) << "centre of mass 2 m from the anchor";
  EXPECT_NEAR(glm::length(j->currentForce()), weight, 0.3f);
}

// Three balls hanging in a chain, each joint measured for its own reason:
// each holds the weight below it, so a sum that read another joint's rows
// would be off by a ball's weight.
TEST(Joints, EachMeasuredJointOfAChainCarriesTheWeightBelowIt) {
  std::vector<FixedJoint*> joints;
  Rigidbody* above = nullptr;
  for (int i = 0; i < 3; ++i) {
    Rigidbody* ball = Ball(Vector3(0.f, 5.f - static_cast<float>(i), 0.f), 0.1f, 1.f);
    auto* joint = ball->gameObject()->AddComponent<FixedJoint>();
    if (above) joint->SetConnectedBody(above);
    joints.push_back(joint);
    above = ball;
  }
  (void)joints[0]->currentForce();   // asked for
  joints[2]->SetBreakForce(1000.f);  // breakable from the start
  Steps(5);
  joints[1]->SetBreakTorque(1000.f);  // breakable once running
  Steps(20);
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(glm::length(joints[static_cast<std::size_t>(i)]->currentForce()), (3.f - static_cast<float>(i)) * 9.81f,
                0.5f)
        << "joint " << i;
}

TEST(Joints, ABreakLimitChangedOnARunningJointIsHeld) {
  struct Case {
    const char* name;
    float lowered;  // the limit set after the joint ran unbreakable
    float raised;   // then set again before the next step
    int breaks;
  };
  const Case cases[] = {
      {"lowered below the load", 5.f, 5.f, 1},
      {"lowered, then raised back", 5.f, std::numeric_limits<float>::infinity(), 0},
      {"lowered, but above the load", 100.f, 100.f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rigidbody* ball = Ball(Vector3(0.f, 5.f, 0.f), 0.1f, 1.f);
    auto* joint = ball->gameObject()->AddComponent<FixedJoint>();
    auto* counter = ball->gameObject()->AddComponent<BreakCounter>();
    Steps(5);
    EXPECT_EQ(counter->breaks, 0);
    joint->SetBreakForce(c.lowered);
    joint->SetBreakForce(c.raised);
    Steps(5);
    EXPECT_EQ(counter->breaks, c.breaks);
    Engine::Destroy(ball->gameObject());
    Steps(1);
  }
}

TEST(Joints, AJointWhoseConnectedBodyIsDestroyedHoldsToTheWorld) {
  Rigidbody* holder = Ball(Vector3(0.f, 5.f, 0.f), 0.2f);
  holder->SetIsKinematic(true);
  Rigidbody* hanging = Ball(Vector3(0.f, 4.f, 0.f), 0.2f);
  hanging->SetDrag(4.f);
  hanging->SetAngularDrag(4.f);
  auto* j = hanging->gameObject()->AddComponent<ConfigurableJoint>();
  j->SetXMotion(ConfigurableJointMotion::Locked);
  j->SetYMotion(ConfigurableJointMotion::Locked);
  j->SetZMotion(ConfigurableJointMotion::Locked);
  j->SetAnchor(Vector3(0.f, 1.f, 0.f));
  j->SetConnectedBody(holder);
  Steps(10);
  holder->transform()->SetPosition(Vector3(1.f, 5.f, 0.f));
  Steps(300);
  EXPECT_NEAR(hanging->transform()->position().x, 1.f, 0.05f) << "follows the holder";
  Destroy(holder->gameObject());
  Steps(300);
  EXPECT_EQ(j->connectedBody(), nullptr);
  EXPECT_NEAR(hanging->transform()->position().y, 4.f, 0.05f) << "still held where the holder was";
  EXPECT_NEAR(hanging->transform()->position().x, 1.f, 0.05f);
}

TEST(Joints, ClearingTheConnectedBodyHoldsToTheWorldAtTheAnchor) {
  Rigidbody* holder = Ball(Vector3(0.f, 5.f, 0.f), 0.2f);
  holder->SetIsKinematic(true);
  Rigidbody* hanging = Ball(Vector3(0.f, 4.f, 0.f), 0.2f);
  auto* j = hanging->gameObject()->AddComponent<FixedJoint>();
  j->SetConnectedBody(holder);
  Steps(5);
  j->SetConnectedBody(nullptr);
  Steps(50);
  EXPECT_NEAR(hanging->transform()->position().y, 4.f, 0.02f);
  EXPECT_TRUE(Near(j->connectedAnchor(), hanging->transform()->position(), 0.02f));
}

// The drive turns the body until its rotation relative to the start, in joint
// axes, is the inverse of the target rotation.
TEST(Joints, DrivesTurnTheBodyTowardTheTargetRotation) {
  const Quaternion target = glm::angleAxis(glm::radians(40.f), glm::normalize(Vector3(1.f, 2.f, 0.5f)));
  for (RotationDriveMode mode : {RotationDriveMode::Slerp, RotationDriveMode::XYAndZ}) {
    SceneObject* o = Node("Driven", Vector3(0.f, 5.f, 0.f));
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    o->AddComponent<BoxCollider>()->SetSize(Vector3(0.4f, 0.2f, 0.6f));
    auto* j = o->AddComponent<ConfigurableJoint>();
    j->SetXMotion(ConfigurableJointMotion::Locked);
    j->SetYMotion(ConfigurableJointMotion::Locked);
    j->SetZMotion(ConfigurableJointMotion::Locked);
    j->SetRotationDriveMode(mode);
    const JointDrive drive{1500.f, 10.f, std::numeric_limits<float>::max(), false};
    j->SetSlerpDrive(drive);
    j->SetAngularXDrive(drive);
    j->SetAngularYZDrive(drive);
    j->SetTargetRotation(glm::inverse(target));
    Steps(150);
    EXPECT_TRUE(SameRotation(o->transform()->rotation(), target, 1.f)) << static_cast<int>(mode);
    EXPECT_LT(glm::length(rb->angularVelocity()), 0.05f);
    Destroy(o);
    Steps(1);
  }
}

TEST(Joints, TargetRotationIsRelativeToTheStartAndTheJointAxes) {
  // Started turned 90 degrees about y, with the primary axis along z.
  const Quaternion start = glm::angleAxis(glm::radians(90.f), Vector3(0.f, 1.f, 0.f));
  SceneObject* o = Node("Driven", Vector3(0.f, 5.f, 0.f));
  o->transform()->SetRotation(start);
  auto* rb = o->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  o->AddComponent<SphereCollider>();
  auto* j = o->AddComponent<ConfigurableJoint>();
  j->SetAxis(Vector3(0.f, 0.f, 1.f));
  j->SetSecondaryAxis(Vector3(0.f, 1.f, 0.f));
  j->SetXMotion(ConfigurableJointMotion::Locked);
  j->SetYMotion(ConfigurableJointMotion::Locked);
  j->SetZMotion(ConfigurableJointMotion::Locked);
  j->SetSlerpDrive({800.f, 20.f, std::numeric_limits<float>::max(), false});
  j->SetRotationDriveMode(RotationDriveMode::Slerp);
  // Twist about the joint's x (the body's local z) by -30: the body turns +30 about it.
  j->SetTargetRotation(glm::angleAxis(glm::radians(-30.f), Vector3(1.f, 0.f, 0.f)));
  Steps(200);
  const Quaternion expected = start * glm::angleAxis(glm::radians(30.f), Vector3(0.f, 0.f, 1.f));
  EXPECT_TRUE(SameRotation(o->transform()->rotation(), expected, 1.f));
  (void)rb;
}

// A joint configured in world space takes its axes and target in world terms:
// a target of start x inverse(goal) turns the body to the goal.
TEST(Joints, WorldSpaceTargetRotationTurnsTheBodyToAWorldRotation) {
  const Quaternion start = glm::angleAxis(glm::radians(25.f), Vector3(0.f, 0.f, 1.f));
  const Quaternion goal = glm::angleAxis(glm::radians(70.f), Vector3(0.f, 1.f, 0.f));
  SceneObject* o = Node("Hips", Vector3(0.f, 5.f, 0.f));
  o->transform()->SetRotation(start);
  auto* rb = o->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  o->AddComponent<BoxCollider>()->SetSize(Vector3(0.4f, 0.3f, 0.2f));
  auto* j = o->AddComponent<ConfigurableJoint>();
  j->SetConfiguredInWorldSpace(true);
  j->SetRotationDriveMode(RotationDriveMode::Slerp);
  j->SetSlerpDrive({1500.f, 10.f, std::numeric_limits<float>::max(), false});
  j->SetTargetRotation(start * glm::inverse(goal));
  Steps(150);
  EXPECT_TRUE(SameRotation(o->transform()->rotation(), goal, 1.f));
  EXPECT_TRUE(Near(o->transform()->position(), Vector3(0.f, 5.f, 0.f), 1e-3f)) << "linear motion is free, nothing pushes";
}

TEST(Joints, AngularLimitsHoldTheTwistWithinRange) {
  SceneObject* o = Node("Limited", Vector3(0.f, 5.f, 0.f));
  auto* rb = o->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  rb->SetAngularDrag(2.f);
  o->AddComponent<SphereCollider>();
  auto* j = o->AddComponent<ConfigurableJoint>();
  j->SetXMotion(ConfigurableJointMotion::Locked);
  j->SetYMotion(ConfigurableJointMotion::Locked);
  j->SetZMotion(ConfigurableJointMotion::Locked);
  j->SetAngularXMotion(ConfigurableJointMotion::Limited);
  j->SetAngularYMotion(ConfigurableJointMotion::Locked);
  j->SetAngularZMotion(ConfigurableJointMotion::Locked);
  j->SetLowAngularXLimit({-10.f, 0.f, 0.f});
  j->SetHighAngularXLimit({30.f, 0.f, 0.f});
  Steps(1);
  for (float push : {4.f, -4.f}) {
    for (int i = 0; i < 60; ++i) {
      rb->AddTorque(Vector3(push, 0.f, 0.f), ForceMode::Acceleration);
      Steps(1);
    }
    float angle;
    Vector3 axis;
    const Quaternion q = o->transform()->rotation();
    angle = glm::degrees(glm::angle(q));
    axis = glm::axis(q);
    const float twist = angle * (axis.x >= 0.f ? 1.f : -1.f);
    EXPECT_NEAR(twist, push > 0.f ? 30.f : -10.f, 2.f);
    EXPECT_NEAR(std::abs(axis.x), 1.f, 1e-2f) << "no swing";
  }
}

TEST(Joints, JoinedBodiesDoNotCollideUnlessAsked) {
  for (bool enable : {false, true}) {
    Rigidbody* a = Ball(Vector3(0.f, 5.f, 0.f), 0.5f);
    a->SetIsKinematic(true);
    Rigidbody* b = Ball(Vector3(0.f, 5.f, 0.f), 0.5f);  // overlapping a
    b->SetUseGravity(false);
    auto* j = b->gameObject()->AddComponent<SpringJoint>();
    j->SetSpring(0.f);
    j->SetDamper(0.f);
    j->SetConnectedBody(a);
    j->SetEnableCollision(enable);
    Steps(20);
    const float moved = glm::length(b->transform()->position() - Vector3(0.f, 5.f, 0.f));
    if (enable) {
      EXPECT_GT(moved, 0.1f) << "pushed out";
    } else {
      EXPECT_LT(moved, 1e-4f);
    }
    Destroy(a->gameObject());
    Destroy(b->gameObject());
    Steps(1);
  }
}

TEST(Joints, BonesJoinTheirParentAndAnUnknownParentJoinsTheWorld) {
  std::vector<BoneSettings> bones(3);
  bones[0].position = Vector3(0.f, 5.f, 0.f);
  bones[0].body.isKinematic = true;
  bones[1].parent = 0;
  bones[1].position = Vector3(0.f, 4.f, 0.f);
  bones[1].shape = SphereColliderSettings{Vector3(0.f), 0.2f};
  bones[1].jointKind = FixedJointSettings{};
  bones[2].parent = 7;  // no such bone
  bones[2].position = Vector3(3.f, 4.f, 0.f);
  bones[2].shape = BoxColliderSettings{Vector3(0.f), Vector3(0.3f)};
  bones[2].jointKind = SpringJointSettings{100.f, 5.f, 0.f, 0.f};
  LogCapture log;
  const std::vector<Ref<Rigidbody>> made = BuildBones(bones);
  ASSERT_EQ(made.size(), 3u);
  EXPECT_EQ(made[1]->GetComponent<FixedJoint>()->connectedBody(), made[0].Get());
  EXPECT_NEAR(made[1]->GetComponent<SphereCollider>()->radius(), 0.2f, 0.f);
  EXPECT_EQ(made[2]->GetComponent<SpringJoint>()->connectedBody(), nullptr);
  EXPECT_EQ(made[2]->GetComponent<SpringJoint>()->spring(), 100.f);
  ASSERT_EQ(log.entries().size(), 1u);
  EXPECT_NE(log.entries()[0].message.find("parent 7 is not an earlier bone"), std::string::npos);
  Steps(100);
  EXPECT_NEAR(made[1]->transform()->position().y, 4.f, 0.01f) << "held by the kinematic parent";
  EXPECT_NEAR(made[2]->transform()->position().y, 4.f - 9.81f / 100.f, 0.02f) << "hangs from the world by its spring";
}

// Copies and loads write fields, not setters: the joint is set up again all the same.
TEST(Joints, AConnectedBodyWrittenThroughItsFieldIsFollowed) {
  Rigidbody* holder = Ball(Vector3(0.f, 5.f, 0.f), 0.2f);
  holder->SetIsKinematic(true);
  Rigidbody* hanging = Ball(Vector3(0.f, 4.f, 0.f), 0.2f);
  auto* j = hanging->gameObject()->AddComponent<FixedJoint>();
  Steps(5);
  const FieldInfo* field = j->GetType().FindField("connectedBody");
  ASSERT_NE(field, nullptr);
  field->set(static_cast<Object*>(j), ValueTraits<Ref<Rigidbody>>::ToValue(Ref<Rigidbody>(holder)));
  EXPECT_EQ(j->connectedBody(), holder);
  Steps(5);
  holder->transform()->SetPosition(Vector3(1.f, 5.f, 0.f));
  Steps(100);
  EXPECT_NEAR(hanging->transform()->position().x, 1.f, 0.02f) << "joined to the holder, not the world";
}

// The scene adds up a measured joint's rows itself, skipping the body's
// factors when they are one; the sums must be those of Bullet's own joint
// feedback, bit for bit, whatever the factors. Bullet's feedback is hooked
// onto the same constraints, so both read the same rows of the same step.
TEST(Joints, MeasuredForcesAreBulletsOwnFeedbackBitForBit) {
  struct Link {
    const char* name;
    RigidbodyConstraints constraints;
    Joint::Kind kind;
  };
  const Link links[] = {
      {"free, driven, to the world", RigidbodyConstraints::None, Joint::Kind::Configurable},
      {"free, driven", RigidbodyConstraints::None, Joint::Kind::Configurable},
      {"no turning about x", RigidbodyConstraints::FreezeRotationX, Joint::Kind::Configurable},
      {"no moving along z", RigidbodyConstraints::FreezePositionZ, Joint::Kind::Spring},
      {"free, on a spring", RigidbodyConstraints::None, Joint::Kind::Spring},
      {"both", RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotationZ, Joint::Kind::Fixed},
  };
  std::vector<Joint*> joints;
  Rigidbody* previous = nullptr;
  for (std::size_t i = 0; i < std::size(links); ++i) {
    // Laid out sideways and tilted, so the chain swings and twists as it falls.
    Rigidbody* ball = Ball(Vector3(0.6f * static_cast<float>(i + 1), 5.f, 0.2f * static_cast<float>(i)), 0.2f, 1.f + static_cast<float>(i));
    ball->SetConstraints(links[i].constraints);
    Joint* joint = nullptr;
    switch (links[i].kind) {
      case Joint::Kind::Configurable: {
        auto* c = ball->gameObject()->AddComponent<ConfigurableJoint>();
        c->SetAnchor(Vector3(-0.6f, 0.f, 0.f));
        c->SetXMotion(ConfigurableJointMotion::Locked);
        c->SetYMotion(ConfigurableJointMotion::Locked);
        c->SetZMotion(ConfigurableJointMotion::Locked);
        c->SetAngularXMotion(ConfigurableJointMotion::Limited);
        c->SetLowAngularXLimit({-20.f, 0.f, 0.f});
        c->SetHighAngularXLimit({20.f, 0.f, 0.f});
        c->SetRotationDriveMode(RotationDriveMode::Slerp);
        c->SetSlerpDrive({200.f, 4.f, 1e30f, false});
        c->SetTargetRotation(glm::angleAxis(0.4f, glm::normalize(Vector3(1.f, 1.f, 0.f))));
        joint = c;
        break;
      }
      case Joint::Kind::Spring: {
        auto* sj = ball->gameObject()->AddComponent<SpringJoint>();
        // Stiff enough to be solved as a row, not applied as a force.
        sj->SetSpring(3000.f);
        sj->SetDamper(200.f);
        joint = sj;
        break;
      }
      case Joint::Kind::Fixed: joint = ball->gameObject()->AddComponent<FixedJoint>(); break;
    }
    if (previous) joint->SetConnectedBody(previous);
    joint->SetBreakForce(1e9f);
    joints.push_back(joint);
    previous = ball;
  }
  Steps(1);  // set up and measured from here on
  std::vector<btJointFeedback> own(joints.size());
  for (std::size_t i = 0; i < joints.size(); ++i) {
    ASSERT_TRUE(joints[i]->impl()->constraint) << links[i].name;
    joints[i]->impl()->constraint->setJointFeedback(&own[i]);
  }
  auto same = [](const btVector3& a, const btVector3& b) {
    return std::memcmp(&a.x(), &b.x(), 3 * sizeof(btScalar)) == 0;
  };
  std::vector<float> largest(joints.size(), 0.f);
  for (int step = 0; step < 60; ++step) {
    Steps(1);
    for (std::size_t i = 0; i < joints.size(); ++i) {
      const btJointFeedback& ours = joints[i]->impl()->feedback;
      ASSERT_TRUE(same(ours.m_appliedForceBodyB, own[i].m_appliedForceBodyB)) << links[i].name << ", step " << step;
      ASSERT_TRUE(same(ours.m_appliedTorqueBodyB, own[i].m_appliedTorqueBodyB)) << links[i].name << ", step " << step;
      largest[i] = std::max(largest[i], ours.m_appliedForceBodyB.length() + ours.m_appliedTorqueBodyB.length());
    }
  }
  for (std::size_t i = 0; i < joints.size(); ++i) EXPECT_GT(largest[i], 1.f) << links[i].name << " carried a load";
}

// The drives store a row's motor fields themselves instead of calling
// Bullet's setters; the constraint must end up exactly as the setters leave
// it, flags included, whichever rows go soft or off and in whatever order.
TEST(Joints, DriveRowsLeaveTheConstraintAsBulletsSettersDo) {
  // The flags are Bullet's own, kept from outside; both sides are built alike.
  struct Constraint : btGeneric6DofSpring2Constraint {
    using btGeneric6DofSpring2Constraint::btGeneric6DofSpring2Constraint;
  };
  btSphereShape shape(0.5f);
  btRigidBody a(1.f, nullptr, &shape), b(2.f, nullptr, &shape);
  const btTransform frame(btQuaternion::getIdentity(), btVector3(0.5f, 0.f, 0.f));
  // Built over zeroed bytes, so that padding compares equal too.
  struct alignas(Constraint) Storage {
    unsigned char bytes[sizeof(Constraint)] = {};
  } theirsAt, oursAt;
  auto* theirsPtr = ::new (static_cast<void*>(theirsAt.bytes)) Constraint(a, b, frame, frame.inverse());
  auto* oursPtr = ::new (static_cast<void*>(oursAt.bytes)) Constraint(a, b, frame, frame.inverse());
  Constraint& theirs = *theirsPtr;
  Constraint& ours = *oursPtr;
  auto firstDifference = [&] {
    const auto* x = reinterpret_cast<const unsigned char*>(&theirs);
    const auto* y = reinterpret_cast<const unsigned char*>(&ours);
    for (std::size_t k = 0; k < sizeof(Constraint); ++k)
      if (x[k] != y[k]) return static_cast<long>(k);
    return -1L;
  };
  ASSERT_EQ(firstDifference(), -1L) << "as built";
  std::uint8_t flagged = 0;
  struct Op {
    int row;
    bool soft;
    float maxForce, cfm, velocity;
  };
  // Every row soft, off, then soft again with other values; one row left soft.
  std::vector<Op> ops;
  for (int row = 0; row < 6; ++row) {
    const float r = static_cast<float>(row);
    ops.push_back({row, true, 100.f + r, 0.1f + 0.01f * r, -2.f + r});
    ops.push_back({row, false, 0.f, 0.f, 0.f});
    ops.push_back({row, true, std::numeric_limits<float>::max(), 0.5f - 0.02f * r, 3.f * r});
    if (row != 4) ops.push_back({row, false, 0.f, 0.f, 0.f});
  }
  ops.push_back({2, false, 0.f, 0.f, 0.f});  // off twice
  for (std::size_t i = 0; i < ops.size(); ++i) {
    const Op& op = ops[i];
    if (op.soft) {
      theirs.enableMotor(op.row, true);
      theirs.setMaxMotorForce(op.row, op.maxForce);
      theirs.setParam(BT_CONSTRAINT_CFM, op.cfm, op.row);
      theirs.setTargetVelocity(op.row, op.velocity);
      detail::SetSoftMotor(ours, flagged, op.row, op.maxForce, op.cfm, op.velocity);
    } else {
      theirs.enableMotor(op.row, false);
      detail::EnableMotor(ours, op.row, false);
    }
    ASSERT_EQ(firstDifference(), -1L) << "byte offset, after step " << i << " (row " << op.row
                                      << (op.soft ? ", soft)" : ", off)");
  }
  EXPECT_TRUE(ours.getRotationalLimitMotor(1)->m_enableMotor);
  EXPECT_EQ(flagged, 0x3f);
  theirs.~Constraint();
  ours.~Constraint();
}

TEST(Joints, AddingAJointAddsTheBodyItNeeds) {
  SceneObject* o = Node("Lonely", Vector3(0.f));
  auto* j = o->AddComponent<FixedJoint>();
  EXPECT_NE(o->GetComponent<Rigidbody>(), nullptr);
  (void)j;
}

}  // namespace
}  // namespace Engine
