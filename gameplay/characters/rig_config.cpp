/*
 * Scales, converts and applies the drive, break and solver values of a rig. A lookup in RigConfig
 * picks a bone's raw value and hands it to the ProcessConfig of the derived config, which
 * multiplies it by the run-time multiplier; the stored values stay unscaled. The break and solver
 * values are then written to a joint or body by their Apply methods, which ignore null.
 */
#include "gameplay/characters/rig_config.hpp"

#include <algorithm>
#include <cmath>

#include "engine/math.hpp"
#include "engine/physics/physics.hpp"

namespace Game::Scripts::Runtime::Characters {

ENGINE_REGISTER(JointDriveConfig, "Game.Scripts.Runtime.Characters.JointDriveConfig", "Game.Scripts.Runtime",
                .Field("positionSpring", &JointDriveConfig::positionSpring)
                .Field("positionDamper", &JointDriveConfig::positionDamper)
                .Field("maximumForce", &JointDriveConfig::maximumForce))
ENGINE_REGISTER(BoneBreakConfig, "Game.Scripts.Runtime.Characters.BoneBreakConfig", "Game.Scripts.Runtime",
                .Field("breakForce", &BoneBreakConfig::breakForce)
                .Field("breakTorque", &BoneBreakConfig::breakTorque))
ENGINE_REGISTER(RigDriveConfig, "Game.Scripts.Runtime.Characters.RigDriveConfig", "Game.Scripts.Runtime",
                .Field("_defaultConfig", &RigDriveConfig::_defaultConfig)
                .Field("_overrides", &RigDriveConfig::_overrides))
ENGINE_REGISTER(RigDismemberingConfig, "Game.Scripts.Runtime.Characters.RigDismemberingConfig", "Game.Scripts.Runtime",
                .Field("_defaultConfig", &RigDismemberingConfig::_defaultConfig)
                .Field("_overrides", &RigDismemberingConfig::_overrides))
ENGINE_REGISTER(SolverSettings, "Game.Scripts.Runtime.Characters.SolverSettings", "Game.Scripts.Runtime",
                .Field("solverIterations", &SolverSettings::solverIterations)
                .Field("velocitySolverIterations", &SolverSettings::velocitySolverIterations)
                .Field("maxAngularSpeed", &SolverSettings::maxAngularSpeed))

namespace {
constexpr float kUnlimited = std::numeric_limits<float>::max();
}

JointDriveConfig JointDriveConfig::operator*(float factor) const {
  // The largest float stands for no limit: scaled up it would overflow to
  // infinity, which the solver cannot take.
  const float force = maximumForce >= kUnlimited ? kUnlimited : std::min(maximumForce * factor, kUnlimited);
  // A spring of 1500, a damper of 10 and no force limit, times 2, give 3000, 20 and still no
  // limit; a limit of 100 would become 200.
  return {positionSpring * factor, positionDamper * factor, force};
}

Engine::JointDrive JointDriveConfig::ToJointDrive() const {
  Engine::JointDrive d;
  d.positionSpring = positionSpring;
  d.positionDamper = positionDamper;
  d.maximumForce = maximumForce;
  return d;
}

JointDriveConfig JointDriveConfig::FromJointDrive(const Engine::JointDrive& drive) {
  return {drive.positionSpring, drive.positionDamper, drive.maximumForce};
}

BoneBreakConfig BoneBreakConfig::Lerp(const BoneBreakConfig& a, const BoneBreakConfig& b, float t) {
  return {Engine::Math::Lerp(a.breakForce, b.breakForce, t), Engine::Math::Lerp(a.breakTorque, b.breakTorque, t)};
}

void BoneBreakConfig::Apply(Engine::Joint* joint) const {
  if (!joint) return;
  joint->SetBreakForce(breakForce);
  joint->SetBreakTorque(breakTorque);
}

// The bone id is unused: the multiplier is the same for the whole rig.
JointDriveConfig RigDriveConfig::ProcessConfig(const JointDriveConfig& value, std::int32_t) const {
  return value * multiplier;
}

RigDriveConfig RigDriveConfig::Default() {
  // The single override lists no bones, so the lookup never matches it and every bone gets the
  // default value.
  return RigDriveConfig(JointDriveConfig::Default(), {Override::Default(JointDriveConfig::Default())});
}

RigDriveConfig RigDriveConfig::Zero() { return RigDriveConfig(JointDriveConfig::Zero(), {}); }

BoneBreakConfig RigDismemberingConfig::ProcessConfig(const BoneBreakConfig& value, std::int32_t boneId) const {
  // The action is a public std::function and may have been emptied; calling an empty one throws,
  // hence the fallback.
  if (ProcessConfigAction) return ProcessConfigAction(*this, boneId, value);
  return ProcessConfigActionDefualt(*this, boneId, value);
}

BoneBreakConfig RigDismemberingConfig::ProcessConfigActionDefualt(const RigDismemberingConfig& config, std::int32_t,
                                                                  BoneBreakConfig value) {
  // With a multiplier of 1.5 the default limits of 500 and 250 become 750 and 375. Infinite limits
  // stay infinite for a multiplier above zero.
  return value * config.multiplier;
}

RigDismemberingConfig RigDismemberingConfig::Default() {
  return RigDismemberingConfig(BoneBreakConfig::Default(), {Override::Default(BoneBreakConfig::Default())});
}

RigDismemberingConfig RigDismemberingConfig::Infinity() { return RigDismemberingConfig(BoneBreakConfig::Infinity(), {}); }

// Writes the values as they are. Validate is not called from here, so it has to run earlier if
// zeros are to be replaced.
void SolverSettings::Apply(Engine::Rigidbody* body) const {
  if (!body) return;
  body->SetSolverIterations(solverIterations);
  body->SetSolverVelocityIterations(velocitySolverIterations);
  body->SetMaxAngularVelocity(maxAngularSpeed);
}

void SolverSettings::Validate() {
  if (solverIterations == 0) solverIterations = Engine::Physics::defaultSolverIterations();
  if (velocitySolverIterations == 0) velocitySolverIterations = Engine::Physics::defaultSolverVelocityIterations();
  // Compared with a small tolerance and not with exact zero: 0.0005 is replaced, 0.01 is kept.
  if (std::abs(maxAngularSpeed) < 0.001f) maxAngularSpeed = Engine::Physics::defaultMaxAngularSpeed();
}

}  // namespace Game::Scripts::Runtime::Characters
