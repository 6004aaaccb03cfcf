/*
 * Checks the per-bone settings of a rig as plain values, without a scene: joint drives, break
 * limits and solver settings. Drives and break limits follow the same path, in which a value is
 * chosen for the bone and then scaled by the config's multiplier. The cases pin down the edges of
 * that path: overlapping overrides, limits that must not overflow, a replaceable processing step
 * and zeros that stand for defaults.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/physics/physics.hpp"
#include "gameplay/characters/rig_config.hpp"

namespace Game::Scripts::Runtime::Characters {
namespace {

using B = Engine::HumanBodyBones;
// Two different marks for "no limit": drives use the largest finite float, break limits use
// infinity.
constexpr float kMax = std::numeric_limits<float>::max();
constexpr float kInf = std::numeric_limits<float>::infinity();

std::int32_t Id(B b) { return static_cast<std::int32_t>(b); }

TEST(RigConfig, TheFirstOverrideListingABoneWinsOverTheDefault) {
  RigDriveConfig config = RigDriveConfig::Default();
  config._overrides.push_back({{B::Head, B::Spine}, JointDriveConfig{100.f, 1.f, 10.f}});
  config._overrides.push_back({{B::Spine, B::LeftFoot}, JointDriveConfig{200.f, 2.f, 20.f}});
  config.multiplier = 2.f;
  // Spine is in both added overrides; the earlier one gives 100, 1, 10, doubled by the multiplier.
  // LeftFoot is only in the second. Hips is in neither and gets the default 1500, 10, doubled,
  // with its limit unchanged.
  EXPECT_EQ(config.GetConfigForBone(Id(B::Spine)), (JointDriveConfig{200.f, 2.f, 20.f}));
  EXPECT_EQ(config.GetConfigForBone(Id(B::LeftFoot)), (JointDriveConfig{400.f, 4.f, 40.f}));
  EXPECT_EQ(config.GetConfigForBone(Id(B::Hips)), (JointDriveConfig{3000.f, 20.f, kMax}));
  ASSERT_EQ(RigDriveConfig::Default()._overrides.size(), 1u);
  EXPECT_TRUE(RigDriveConfig::Default()._overrides[0]._forBones.empty()) << "an entry for no bone";
  EXPECT_EQ(RigDriveConfig::Zero().GetConfigForBone(Id(B::Head)), JointDriveConfig::Zero());
}

TEST(RigConfig, DrivesScaleWithoutLosingTheirLimit) {
  struct Case {
    JointDriveConfig drive;
    float factor;
    JointDriveConfig expected;
  };
  const Case cases[] = {
      {JointDriveConfig::Default(), 2.f, {3000.f, 20.f, kMax}},  // no limit stays no limit
      {JointDriveConfig::Default(), 0.5f, {750.f, 5.f, kMax}},
      {{10.f, 1.f, 3e38f}, 2.f, {20.f, 2.f, kMax}},               // clamped, never infinite
      {{10.f, 1.f, 100.f}, 3.f, {30.f, 3.f, 300.f}},
  };
  // Scaling 3e38 by 2 exceeds the float range and must end at the maximum. A drive already at the
  // maximum is kept there even for 0.5, where plain scaling would halve it and create a real
  // limit.
  for (const Case& c : cases) EXPECT_EQ(c.drive * c.factor, c.expected);
  const Engine::JointDrive d = JointDriveConfig::Default().ToJointDrive();
  EXPECT_EQ(JointDriveConfig::FromJointDrive(d), JointDriveConfig::Default());
}

TEST(RigConfig, BreakLimitsGoThroughTheProcessingStep) {
  RigDismemberingConfig config = RigDismemberingConfig::Default();
  config.multiplier = 3.f;
  EXPECT_EQ(config.GetConfigForBone(Id(B::Head)), (BoneBreakConfig{1500.f, 750.f}));
  int calls = 0;
  // The step gets the value before scaling and the default step applies the multiplier, so a
  // replacement that doesn't call it loses the scaling. Head: 1 and 2 become 3 and 6; Spine: 500
  // and 250 become 1500 and 750.
  config.ProcessConfigAction = [&calls](const RigDismemberingConfig& c, std::int32_t bone, BoneBreakConfig v) {
    ++calls;
    if (bone == static_cast<std::int32_t>(B::Head)) v = BoneBreakConfig{1.f, 2.f};
    return RigDismemberingConfig::ProcessConfigActionDefualt(c, bone, v);
  };
  EXPECT_EQ(config.GetConfigForBone(Id(B::Head)), (BoneBreakConfig{3.f, 6.f}));
  EXPECT_EQ(config.GetConfigForBone(Id(B::Spine)), (BoneBreakConfig{1500.f, 750.f}));
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(RigDismemberingConfig::Infinity().GetConfigForBone(Id(B::Head)), BoneBreakConfig::Infinity());
  EXPECT_EQ(BoneBreakConfig::Lerp({0.f, 10.f}, {100.f, 20.f}, 0.25f), (BoneBreakConfig{25.f, 12.5f}));
  EXPECT_EQ(BoneBreakConfig::Lerp({0.f, 10.f}, {100.f, 20.f}, 4.f), (BoneBreakConfig{100.f, 20.f})) << "t clamped";
  EXPECT_EQ(BoneBreakConfig::Infinity().breakForce, kInf);
}

TEST(SolverSettings, ZerosBecomeThePhysicsDefaults) {
  // 0.0005 is not exactly zero but still counts as unset for the angular speed, while the 7 is a
  // real setting and has to survive.
  SolverSettings s{0, 7, 0.0005f};
  s.Validate();
  EXPECT_EQ(s.solverIterations, Engine::Physics::defaultSolverIterations());
  EXPECT_EQ(s.velocitySolverIterations, 7);
  EXPECT_EQ(s.maxAngularSpeed, Engine::Physics::defaultMaxAngularSpeed());
  const SolverSettings d = SolverSettings::Default();
  EXPECT_EQ(d.solverIterations, 12);
  EXPECT_EQ(d.velocitySolverIterations, 12);
  EXPECT_EQ(d.maxAngularSpeed, 30.f);
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Characters
