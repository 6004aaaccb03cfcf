#pragma once
// Turns a transform, or a physics body, towards a rotation. Absolute
// rotations take the quaternion path; relative ones interpolate Euler angles,
// so an offset beyond 180 degrees turns the long way as it says.

#include "binding/tweening/rotation_aggregator.hpp"
#include "binding/tweening/translation_target.hpp"
#include "binding/tweening/tween_module.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/type_builder.hpp"

namespace Tarnwick::Tweening::Runtime {

class RotationModule final : public TweenModule<RotationModule> {
  ENGINE_TYPE(RotationModule)
 public:
  static constexpr bool USE_SLERP = true;
  static constexpr bool RELATIVE_VALUES = false;
  static constexpr Space SPACE = Space::World;

  static RotationModule* Get(TranslationTarget targetType, Space spaceMode, RotationAggregator rotationAggregator,
                             bool useSlerp, bool relativeValues, Engine::Transform* transformTarget,
                             Engine::Rigidbody* rigidbodyTarget);
  static RotationModule* Get(Engine::Transform* target, RotationAggregator rotationAggregator,
                             Space spaceMode = SPACE, bool useSlerp = USE_SLERP,
                             bool relativeValues = RELATIVE_VALUES);
  // Turns the body (MoveRotation); its transform is the transform target.
  static RotationModule* Get(Engine::Rigidbody* target, RotationAggregator rotationAggregator,
                             Space spaceMode = SPACE, bool useSlerp = USE_SLERP,
                             bool relativeValues = RELATIVE_VALUES);

  bool RelativeValues() const override { return _relativeValues; }
  using TweenModule<RotationModule>::Activate;
  void Activate() override;
  void OnUpdate(float tweenProgress) override;
  void CopyValuesTo(RotationModule& to) const override;

  bool transfrom_validator() const { return _targetType == TranslationTarget::Transform; }
  bool rigidbody_validator() const { return _targetType == TranslationTarget::Rigidbody; }

  // Degrees; a rotation source overwrites them on activation.
  const Engine::Vector3& eulerAngles() const { return _eulerAngles; }
  Engine::Transform* transformTarget() const { return _transfromTarget.Get(); }
  Engine::Rigidbody* rigidbodyTarget() const { return _rigidbodyTarget.Get(); }

 private:
  Engine::Transform& TargetTransform() const;
  Engine::Rigidbody& TargetBody() const;

  bool _relativeValues = RELATIVE_VALUES;
  TranslationTarget _targetType = TranslationTarget::Transform;
  Space _spaceMode = SPACE;
  Engine::Vector3 _eulerAngles{0.f};  // degrees: the target, or the offset when relative
  bool _useSlerp = USE_SLERP;
  Engine::Ref<Engine::Transform> _rotationSource;
  Engine::Ref<Engine::Transform> _transfromTarget;
  Engine::Ref<Engine::Rigidbody> _rigidbodyTarget;
  Engine::Vector3 _fromEuler{0.f};
  Engine::Quaternion _fromQuaternion{1.f, 0.f, 0.f, 0.f};
  RotationAggregator _rotationAggregator;
  bool _rotationAggregatorDefined = false;
  Engine::Quaternion _localToWorld{1.f, 0.f, 0.f, 0.f};
};

}  // namespace Tarnwick::Tweening::Runtime
