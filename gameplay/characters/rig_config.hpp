#pragma once
// Per-bone settings of a physics rig: joint drives, joint break limits and
// the solver settings of its bodies. A RigConfig holds a default value and
// overrides for listed bones; ProcessConfig turns the chosen value into the
// one applied (scaled by the character's size).

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/animation/avatar.hpp"
#include "engine/physics/joint.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/type_builder.hpp"

namespace Game::Scripts::Runtime::Characters {

// A joint drive's spring, damper and force limit. A force limit of the
// largest float (or more) means no limit, and stays so when scaled.
struct JointDriveConfig {
  ENGINE_TYPE(JointDriveConfig)
 public:
  float positionSpring = 0.f;
  float positionDamper = 0.f;
  float maximumForce = 0.f;

  static JointDriveConfig Zero() { return {0.f, 0.f, 0.f}; }
  static JointDriveConfig Default() { return {1500.f, 10.f, std::numeric_limits<float>::max()}; }

  JointDriveConfig operator*(float factor) const;
  Engine::JointDrive ToJointDrive() const;
  static JointDriveConfig FromJointDrive(const Engine::JointDrive& drive);
  friend bool operator==(const JointDriveConfig&, const JointDriveConfig&) = default;
};

// A joint's break force (newtons) and break torque (newton metres);
// infinite: never breaks.
struct BoneBreakConfig {
  ENGINE_TYPE(BoneBreakConfig)
 public:
  float breakForce = 0.f;
  float breakTorque = 0.f;

  static BoneBreakConfig Default() { return {500.f, 250.f}; }
  static BoneBreakConfig Infinity() {
    return {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
  }
  // t clamped to [0, 1].
  static BoneBreakConfig Lerp(const BoneBreakConfig& a, const BoneBreakConfig& b, float t);
  BoneBreakConfig operator*(float factor) const { return {breakForce * factor, breakTorque * factor}; }
  void Apply(Engine::Joint* joint) const;
  friend bool operator==(const BoneBreakConfig&, const BoneBreakConfig&) = default;
};

// A default value for every bone, with overrides for listed bones.
template <typename T>
class RigConfig {
 public:
  struct Override {
    std::vector<Engine::HumanBodyBones> _forBones;
    T _config{};

    bool Contains(std::int32_t boneId) const {
      for (Engine::HumanBodyBones b : _forBones)
        if (static_cast<std::int32_t>(b) == boneId) return true;
      return false;
    }
    // An entry that lists no bone (its value is zero whatever is given).
    static Override Default(const T& /*config*/) { return Override{}; }

    static const Engine::TypeInfo& StaticType() {
      static const Engine::TypeInfo& info =
          Engine::TypeBuilder<Override>("Game.Scripts.Runtime.Characters.RigConfig`1+Override[[" +
                                            Engine::TypeOf<T>().fullName + "]]",
                                        "Game.Scripts.Runtime")
              .Field("_forBones", &Override::_forBones)
              .Field("_config", &Override::_config)
              .Build();
      return info;
    }
  };

  virtual ~RigConfig() = default;

  T _defaultConfig{};
  std::vector<Override> _overrides;
  // Set at run time by the owner: the character's scale.
  float multiplier = 1.f;

  // The first override that lists the bone, else the default, through ProcessConfig.
  T GetConfigForBone(std::int32_t boneId) const {
    for (const Override& o : _overrides)
      if (o.Contains(boneId)) return ProcessConfig(o._config, boneId);
    return ProcessConfig(_defaultConfig, boneId);
  }
  virtual T ProcessConfig(const T& value, std::int32_t boneId) const = 0;

 protected:
  RigConfig() = default;
  RigConfig(const T& defaultConfig, std::vector<Override> overrides)
      : _defaultConfig(defaultConfig), _overrides(std::move(overrides)) {}
  RigConfig(const RigConfig&) = default;
  RigConfig& operator=(const RigConfig&) = default;
};

class RigDriveConfig final : public RigConfig<JointDriveConfig> {
  ENGINE_TYPE(RigDriveConfig)
 public:
  RigDriveConfig() = default;
  RigDriveConfig(const JointDriveConfig& defaultConfig, std::vector<Override> overrides)
      : RigConfig(defaultConfig, std::move(overrides)) {}

  // value x multiplier.
  JointDriveConfig ProcessConfig(const JointDriveConfig& value, std::int32_t boneId) const override;

  static RigDriveConfig Default();
  static RigDriveConfig Zero();
};

class RigDismemberingConfig final : public RigConfig<BoneBreakConfig> {
  ENGINE_TYPE(RigDismemberingConfig)
 public:
  using ProcessAction =
      std::function<BoneBreakConfig(const RigDismemberingConfig& config, std::int32_t boneId, BoneBreakConfig value)>;

  RigDismemberingConfig() = default;
  RigDismemberingConfig(const BoneBreakConfig& defaultConfig, std::vector<Override> overrides)
      : RigConfig(defaultConfig, std::move(overrides)) {}

  // Runs ProcessConfigAction; without one, the default processing.
  BoneBreakConfig ProcessConfig(const BoneBreakConfig& value, std::int32_t boneId) const override;
  // value x the config's multiplier.
  static BoneBreakConfig ProcessConfigActionDefualt(const RigDismemberingConfig& config, std::int32_t boneId,
                                                    BoneBreakConfig value);

  ProcessAction ProcessConfigAction = &ProcessConfigActionDefualt;

  static RigDismemberingConfig Default();
  static RigDismemberingConfig Infinity();
};

// Solver settings of every body of a rig.
struct SolverSettings {
  ENGINE_TYPE(SolverSettings)
 public:
  std::int32_t solverIterations = 12;
  std::int32_t velocitySolverIterations = 12;
  float maxAngularSpeed = 30.f;  // radians per second

  static SolverSettings Default() { return {}; }
  void Apply(Engine::Rigidbody* body) const;
  // Zero counts become the physics defaults, and so does an angular speed
  // whose magnitude is below 0.001.
  void Validate();
};

}  // namespace Game::Scripts::Runtime::Characters
