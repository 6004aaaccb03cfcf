#pragma once
// Moves a transform, or a physics body, towards a position: a fixed one, an
// offset from the start (relative), or a moving source followed while the
// tween runs. Constrained axes keep their current value (transforms only).

#include "binding/tweening/position_aggregator.hpp"
#include "binding/tweening/translation_target.hpp"
#include "binding/tweening/tween_module.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/type_builder.hpp"

namespace Tarnwick::Tweening::Runtime {

class PositionModule final : public TweenModule<PositionModule> {
  ENGINE_TYPE(PositionModule)
 public:
  static constexpr bool USE_SLERP = false;
  static constexpr bool RELATIVE_VALUES = false;
  static constexpr Space SPACE = Space::World;
  static constexpr Axis CONSTRAINTS = Axis::None;

  static PositionModule* Get(TranslationTarget targetType, Space spaceMode, PositionAggregator positionAggregator,
                             bool useSlerp, bool relativeValues, Axis constraints, Engine::Transform* transformTarget,
                             Engine::Rigidbody* rigidbodyTarget);
  static PositionModule* Get(Engine::Transform* target, PositionAggregator positionAggregator,
                             Space spaceMode = SPACE, bool useSlerp = USE_SLERP,
                             bool relativeValues = RELATIVE_VALUES, Axis constraints = CONSTRAINTS);
  // Moves the body (MovePosition); its transform is the transform target.
  static PositionModule* Get(Engine::Rigidbody* target, PositionAggregator positionAggregator,
                             Space spaceMode = SPACE, bool useSlerp = USE_SLERP,
                             bool relativeValues = RELATIVE_VALUES);

  bool RelativeValues() const override { return _relativeValues; }
  using TweenModule<PositionModule>::Activate;
  void Activate() override;
  void OnUpdate(float tweenProgress) override;
  // Settings only; the copy builds its source from `_vector` and
  // `_positionSource` when activated, never from a factory's source.
  void CopyValuesTo(PositionModule& to) const override;

  // Display conditions of the bound target fields.
  bool transfrom_validator() const { return _targetType == TranslationTarget::Transform; }
  bool rigidbody_validator() const { return _targetType == TranslationTarget::Rigidbody; }

  TranslationTarget targetType() const { return _targetType; }
  Engine::Transform* transformTarget() const { return _transfromTarget.Get(); }
  Engine::Rigidbody* rigidbodyTarget() const { return _rigidbodyTarget.Get(); }
  Engine::Transform* positionSource() const { return _positionSource.Get(); }
  // The start position captured on activation (world or local).
  const Engine::Vector3& from() const { return _from; }

 private:
  // The transform target; a body target without one moves its own transform.
  Engine::Transform& TargetTransform() const;
  Engine::Rigidbody& TargetBody() const;

  bool _relativeValues = RELATIVE_VALUES;
  TranslationTarget _targetType = TranslationTarget::Transform;
  Axis _axisConstraints = CONSTRAINTS;
  Space _spaceMode = SPACE;
  Engine::Vector3 _vector{0.f};  // the target position, or the offset when relative
  bool _useSlerp = USE_SLERP;
  Engine::Ref<Engine::Transform> _positionSource;
  Engine::Ref<Engine::Transform> _transfromTarget;
  Engine::Ref<Engine::Rigidbody> _rigidbodyTarget;
  Engine::Vector3 _from{0.f};
  PositionAggregator _positionAggregator;
  bool _positionAggregatorDefined = false;
  Engine::Matrix4x4 _localToWorld{1.f};
};

}  // namespace Tarnwick::Tweening::Runtime
