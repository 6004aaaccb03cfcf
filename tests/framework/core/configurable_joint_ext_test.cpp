/*
 * Tests helpers that turn a desired body rotation into the target rotation a configurable joint
 * expects, and that set a joint up like a character joint. The calculation takes the difference
 * between target and start and expresses it in the frame built from the joint's two axes. A fake
 * joint records what the helpers write, the engine's joint confirms that they work on the real
 * type, and a simulation checks that the body reaches the goal. The helpers keep frames already
 * computed, so one test compares repeated answers with freshly built ones.
 */
#include "framework/core/configurable_joint_ext.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/physics/joint_frame.hpp"
#include "engine/physics/physics.hpp"
#include "tests/engine/physics/physics_test_util.hpp"

namespace Tarnwick::Core::Runtime {
namespace {

namespace M = Engine::Math;
using Engine::Quaternion;
using Engine::Vector3;
using Space = ConfigurableJointExt::Space;

// Holds what the helpers write, with the physics joint's interface.
class FakeJoint : public Engine::Component {
 public:
  // The helpers use the joint type's own nested names and accessors, so this class has to offer
  // the same members as the physics joint.
  enum class Motion { Locked, Limited, Free };
  enum class DriveMode { XYAndZ, Slerp };
  struct Drive {
    float positionSpring = 0.f, positionDamper = 0.f, maximumForce = 1.f;
    bool useAcceleration = false;
  };

  Vector3 axis_{1.f, 0.f, 0.f}, secondary_{0.f, 1.f, 0.f};
  bool world_ = false;
  Quaternion target_{1.f, 0.f, 0.f, 0.f};
  // Starting values differ from what the character setup writes, such as Free instead of Locked
  // and 1 instead of infinity, so a setter that is not called is noticed.
  Motion x_ = Motion::Free, y_ = Motion::Free, z_ = Motion::Free;
  Motion ax_ = Motion::Free, ay_ = Motion::Free, az_ = Motion::Free;
  float breakForce_ = 1.f, breakTorque_ = 1.f;
  DriveMode mode_ = DriveMode::XYAndZ;
  Drive slerp_;

  Vector3 axis() const { return axis_; }
  Vector3 secondaryAxis() const { return secondary_; }
  bool configuredInWorldSpace() const { return world_; }
  void SetTargetRotation(const Quaternion& q) { target_ = q; }
  Motion xMotion() const { return x_; }
  Motion yMotion() const { return y_; }
  Motion zMotion() const { return z_; }
  Motion angularXMotion() const { return ax_; }
  Motion angularYMotion() const { return ay_; }
  Motion angularZMotion() const { return az_; }
  void SetXMotion(Motion m) { x_ = m; }
  void SetYMotion(Motion m) { y_ = m; }
  void SetZMotion(Motion m) { z_ = m; }
  void SetAngularXMotion(Motion m) { ax_ = m; }
  void SetAngularYMotion(Motion m) { ay_ = m; }
  void SetAngularZMotion(Motion m) { az_ = m; }
  void SetBreakForce(float f) { breakForce_ = f; }
  void SetBreakTorque(float t) { breakTorque_ = t; }
  DriveMode rotationDriveMode() const { return mode_; }
  void SetRotationDriveMode(DriveMode m) { mode_ = m; }
  Drive slerpDrive() const { return slerp_; }
  void SetSlerpDrive(const Drive& d) { slerp_ = d; }
};

// Same rotation up to sign.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b) {
  // q and -q describe the same rotation, so the sign of the dot product is dropped. The dot is the
  // cosine of half the angle, which makes 1e-5 a tolerance of about half a degree.
  EXPECT_NEAR(std::abs(M::Dot(a, b)), 1.f, 1e-5f) << "angle " << M::Angle(a, b);
}

TEST(ConfigurableJointExt, EqualTargetAndStartGiveTheIdentity) {
  // Some secondary axes are neither unit length nor perpendicular to the primary. With no
  // difference between target and start the result must be the identity whatever frame these axes
  // give.
  const std::vector<std::pair<Vector3, Vector3>> axes{
      {{1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}}, {{0.6f, 0.8f, 0}, {0, 0.3f, 1}}, {{0, 0, -1}, {1, 1, 0}}};
  const Quaternion start = M::Euler(20.f, -35.f, 70.f);
  for (const auto& [axis, secondary] : axes)
    for (Space space : {Space::Local, Space::World})
      ExpectSameRotation(ConfigurableJointExt::JointTargetRotation(axis, secondary, start, start, space),
                         M::Identity());
}

TEST(ConfigurableJointExt, RotationsAreExpressedInTheJointAxes) {
  // Local space uses inverse(target) * start and world space start * inverse(target); the order
  // matters because rotations do not commute. The difference leads from the target back to the
  // start, so a target of +30 degrees from the identity appears as -30 about the joint's axis.
  const Quaternion a = M::Euler(0.f, 90.f, 0.f), b = M::Euler(30.f, 0.f, 10.f);
  // With the primary axis along x and the secondary along y the joint frame
  // is the identity: the result is the difference itself.
  ExpectSameRotation(ConfigurableJointExt::JointTargetRotation({1, 0, 0}, {0, 1, 0}, a, b, Space::Local),
                     M::Inverse(a) * b);
  ExpectSameRotation(ConfigurableJointExt::JointTargetRotation({1, 0, 0}, {0, 1, 0}, a, b, Space::World),
                     b * M::Inverse(a));
  // Primary axis up: a turn about up is a twist about the joint's x.
  ExpectSameRotation(ConfigurableJointExt::JointTargetRotation({0, 1, 0}, {0, 0, 1}, M::AngleAxis(30.f, {0, 1, 0}),
                                                               M::Identity(), Space::World),
                     M::AngleAxis(-30.f, {1, 0, 0}));
  // ... and a turn about the secondary axis one about the joint's y.
  ExpectSameRotation(ConfigurableJointExt::JointTargetRotation({0, 1, 0}, {0, 0, 1}, M::AngleAxis(25.f, {0, 0, 1}),
                                                               M::Identity(), Space::Local),
                     M::AngleAxis(-25.f, {0, 1, 0}));
}

TEST(ConfigurableJointExt, TheWrongSpaceLogsAndStillApplies) {
  Engine::SceneObject* object = Engine::SceneObject::Create("elbow");
  auto* joint = object->AddComponent<FakeJoint>();
  // Axes other than the defaults make the joint frame differ from the identity, so the frame
  // conversion takes part in the result.
  joint->axis_ = {0, 1, 0};
  joint->secondary_ = {0, 0, 1};
  const Quaternion target = M::Euler(10.f, 40.f, -15.f), start = M::Euler(-5.f, 0.f, 30.f);
  // The full text is compared, so a change of wording in the helper has to be repeated here.
  const char* localMessage =
      "SetTargetRotationLocal should not be used with joints that are configured in world space. For world space "
      "joints, use SetTargetRotation.";
  const char* worldMessage =
      "SetTargetRotation must be used with joints that are configured in world space. For local space joints, use "
      "SetTargetRotationLocal.";

  struct Case {
    bool worldJoint, worldCall;
    const char* message;  // none when the spaces agree
  };
  // All four pairings of joint space and call space. The two that disagree expect an error naming
  // the function that should have been called.
  for (const Case& c : {Case{false, false, nullptr}, Case{true, false, localMessage}, Case{true, true, nullptr},
                        Case{false, true, worldMessage}}) {
    SCOPED_TRACE(testing::Message() << "world joint " << c.worldJoint << ", world call " << c.worldCall);
    Engine::LogCapture log;
    joint->world_ = c.worldJoint;
    // Clearing the target on each round keeps a result from the previous round from passing as a
    // new one.
    joint->target_ = M::Identity();
    if (c.worldCall) ConfigurableJointExt::SetTargetRotation(joint, target, start);
    else ConfigurableJointExt::SetTargetRotationLocal(joint, target, start);

    // The space comes from the function called, not from the joint's setting, so a mismatch is
    // reported but does not switch the calculation.
    ExpectSameRotation(joint->target_,
                       ConfigurableJointExt::JointTargetRotation(joint->axis_, joint->secondary_, target, start,
                                                                 c.worldCall ? Space::World : Space::Local));
    if (c.message) {
      ASSERT_EQ(log.entries().size(), 1u);
      EXPECT_EQ(log.entries()[0].level, Engine::LogLevel::Error);
      EXPECT_EQ(log.entries()[0].message, c.message);
      // The entry names the scene object that owns the joint.
      EXPECT_EQ(log.entries()[0].context, "elbow");
    } else {
      EXPECT_TRUE(log.entries().empty());
    }
  }
  // The cast is needed because a bare `nullptr` gives the template no joint type to deduce.
  EXPECT_THROW(ConfigurableJointExt::SetTargetRotation(static_cast<FakeJoint*>(nullptr), target, start),
               NullReferenceError);
}

TEST(ConfigurableJointExt, SetupAsCharacterJoint) {
  Engine::SceneObject* object = Engine::SceneObject::Create("knee");
  auto* joint = object->AddComponent<FakeJoint>();
  // Distinctive drive values show that the setup replaces only the maximum force; spring, damper
  // and acceleration mode must come through unchanged.
  joint->slerp_ = {12.f, 3.f, 50.f, true};
  ConfigurableJointExt::SetupAsCharacterJoint(joint);

  using Motion = FakeJoint::Motion;
  for (Motion m : {joint->x_, joint->y_, joint->z_}) EXPECT_EQ(m, Motion::Locked);
  for (Motion m : {joint->ax_, joint->ay_, joint->az_}) EXPECT_EQ(m, Motion::Limited);
  // Infinite break limits mean that no force or torque breaks the joint.
  constexpr float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(joint->breakForce_, inf);
  EXPECT_EQ(joint->breakTorque_, inf);
  EXPECT_EQ(joint->mode_, FakeJoint::DriveMode::Slerp);
  EXPECT_EQ(joint->slerp_.maximumForce, inf);
  EXPECT_EQ(joint->slerp_.positionSpring, 12.f);
  EXPECT_EQ(joint->slerp_.positionDamper, 3.f);
  EXPECT_TRUE(joint->slerp_.useAcceleration);
}

TEST(ConfigurableJointExt, DrivesThePhysicsJoint) {
  // The same helpers applied to the engine's joint, whose enums live outside the class, unlike
  // those of the fake.
  Engine::SceneObject* object = Engine::SceneObject::Create("shoulder");
  object->AddComponent<Engine::Rigidbody>();
  auto* joint = object->AddComponent<Engine::ConfigurableJoint>();
  joint->SetAxis({0, 1, 0});
  joint->SetSecondaryAxis({0, 0, 1});
  ConfigurableJointExt::SetupAsCharacterJoint(joint);
  EXPECT_EQ(joint->xMotion(), Engine::ConfigurableJointMotion::Locked);
  EXPECT_EQ(joint->angularZMotion(), Engine::ConfigurableJointMotion::Limited);
  EXPECT_EQ(joint->rotationDriveMode(), Engine::RotationDriveMode::Slerp);
  EXPECT_EQ(joint->slerpDrive().maximumForce, std::numeric_limits<float>::infinity());
  EXPECT_EQ(joint->breakForce(), std::numeric_limits<float>::infinity());

  Engine::LogCapture log;
  // The joint is left in local space, so the local call must log nothing. A turn of 25 degrees
  // about the secondary axis becomes -25 about the joint's y, as in the calculation test.
  ConfigurableJointExt::SetTargetRotationLocal(joint, M::AngleAxis(25.f, {0, 0, 1}), M::Identity());
  ExpectSameRotation(joint->targetRotation(), M::AngleAxis(-25.f, {0, 1, 0}));
  EXPECT_TRUE(log.entries().empty());
}

// The frames of axes seen before are kept: whatever the order the axes come
// in, and however many joints share the table, each answer is the bits of
// the frame worked out afresh.
TEST(ConfigurableJointExt, KeptFramesGiveTheSameBitsAsFreshOnes) {
  const Quaternion target = M::Euler(Vector3(20.f, -35.f, 50.f));
  const Quaternion start = M::Euler(Vector3(-5.f, 10.f, 0.f));
  std::vector<std::pair<Vector3, Vector3>> axes;
  // Together with the three special pairs below this makes 153 different pairs, enough to fill the
  // table well beyond a few joints. The pair for i = 0 is already a parallel one: both axes are
  // (0, 1, 0).
  for (int i = 0; i < 150; ++i) {
    const float f = static_cast<float>(i);
    axes.emplace_back(Vector3(std::sin(f), std::cos(0.7f * f), 0.3f * f), Vector3(0.f, 1.f, std::sin(1.3f * f)));
  }
  axes.emplace_back(Vector3(0.f), Vector3(0.f));                         // zero primary
  axes.emplace_back(Vector3(0.f, 2.f, 0.f), Vector3(0.f, 1.f, 0.f));     // parallel axes
  axes.emplace_back(Vector3(-0.f, 0.f, 1.f), Vector3(0.f, 1.f, 0.f));    // negative zero
  // Repeats the calculation with a newly built frame. The products must stay in the same order as
  // in the helper, since floating-point multiplication is not associative and the comparison is
  // exact.
  auto fresh = [&](const std::pair<Vector3, Vector3>& a, Space space) {
    const Quaternion frame = Engine::JointFrame(a.first, a.second);
    const Quaternion delta = space == Space::World ? start * M::Inverse(target) : M::Inverse(target) * start;
    return M::Inverse(frame) * delta * frame;
  };
  // The first pass meets the axes for the first time, the second walks them backwards and the
  // third forwards again, so kept frames are read in different orders.
  for (int pass = 0; pass < 3; ++pass)
    for (std::size_t i = 0; i < axes.size(); ++i) {
      const auto& a = axes[pass == 1 ? axes.size() - 1 - i : i];
      for (Space space : {Space::Local, Space::World}) {
        const Quaternion kept = ConfigurableJointExt::JointTargetRotation(a.first, a.second, target, start, space);
        const Quaternion want = fresh(a, space);
        // Exact equality, with no allowance for sign or rounding. NaN never equals itself, so the
        // zero and parallel axes must also produce ordinary numbers.
        EXPECT_TRUE(kept.x == want.x && kept.y == want.y && kept.z == want.z && kept.w == want.w) << pass << " " << i;
      }
    }
}

// The helper and the physics step build the joint frame the same way, so a
// target from the helper turns the body to the goal, even when the axes leave
// the frame undefined (secondary parallel to primary, or zero).
TEST(ConfigurableJointExt, ATargetFromTheHelperTurnsTheBodyToTheGoalWhateverTheAxes) {
  struct Case {
    Vector3 axis, secondary;
  };
  // A turn of 40 degrees about a slanted axis involves all three joint axes, so an error in any of
  // them shows in the final pose.
  const Quaternion goal = glm::angleAxis(glm::radians(40.f), glm::normalize(Vector3(1.f, 2.f, 0.5f)));
  // The cases are perpendicular axes, a secondary equal to the primary, one pointing the opposite
  // way at twice the length, and a zero secondary.
  for (const Case& c : {Case{{0, 1, 0}, {0, 0, 1}}, Case{{0, 1, 0}, {0, 1, 0}}, Case{{1, 0, 0}, {-2, 0, 0}},
                        Case{{0, 0, 1}, {0, 0, 0}}}) {
    SCOPED_TRACE(testing::Message() << "axis (" << c.axis.x << ", " << c.axis.y << ", " << c.axis.z << "), secondary ("
                                    << c.secondary.x << ", " << c.secondary.y << ", " << c.secondary.z << ")");
    Engine::SceneObject* object = Engine::PhysicsTest::Node("Bone", {0.f, 5.f, 0.f});
    // Without gravity the drive is what turns the body.
    object->AddComponent<Engine::Rigidbody>()->SetUseGravity(false);
    // Unequal sides give the body a different inertia about each axis.
    object->AddComponent<Engine::BoxCollider>()->SetSize({0.4f, 0.2f, 0.6f});
    auto* joint = object->AddComponent<Engine::ConfigurableJoint>();
    joint->SetAxis(c.axis);
    joint->SetSecondaryAxis(c.secondary);
    // Locking the linear axes holds the body in place while the angular axes stay free to follow
    // the drive.
    joint->SetXMotion(Engine::ConfigurableJointMotion::Locked);
    joint->SetYMotion(Engine::ConfigurableJointMotion::Locked);
    joint->SetZMotion(Engine::ConfigurableJointMotion::Locked);
    joint->SetRotationDriveMode(Engine::RotationDriveMode::Slerp);
    // A stiff spring with a huge but finite force limit, so the limit does not hold the body back
    // from the goal.
    joint->SetSlerpDrive({1500.f, 10.f, std::numeric_limits<float>::max(), false});
    ConfigurableJointExt::SetTargetRotationLocal(joint, goal, M::Identity());
    const Quaternion target = joint->targetRotation();
    // Stops the test before a NaN or infinite target can enter the simulation.
    ASSERT_TRUE(std::isfinite(target.w) && std::isfinite(target.x) && std::isfinite(target.y) &&
                std::isfinite(target.z));
    // The drive needs many steps to settle, so the pose is compared after 150 of them, with a
    // tolerance of 1.
    Engine::PhysicsTest::Steps(150);
    EXPECT_TRUE(Engine::PhysicsTest::SameRotation(object->transform()->rotation(), goal, 1.f));
    // The next body is created at the same position, so this one is destroyed and a step is run
    // before the loop continues.
    Engine::Destroy(object);
    Engine::PhysicsTest::Steps(1);
  }
}

}  // namespace
}  // namespace Tarnwick::Core::Runtime
