#pragma once
// Scales a transform (its local scale) to a scale, or by an added amount
// when relative. Constrained axes keep their current value.

#include "binding/tweening/scale_aggregator.hpp"
#include "binding/tweening/translation_target.hpp"
#include "binding/tweening/tween_module.hpp"
#include "engine/type_builder.hpp"

namespace Tarnwick::Tweening::Runtime {

class ScaleModule final : public TweenModule<ScaleModule> {
  ENGINE_TYPE(ScaleModule)
 public:
  static constexpr bool RELATIVE_VALUES = false;
  static constexpr Axis CONSTRAINTS = Axis::None;

  static ScaleModule* Get(const Engine::Vector3& scale, Engine::Transform* target, bool relativeValues,
                          Axis constraints);
  static ScaleModule* Get(Engine::Transform* target, ScaleAggregator scale, bool relativeValues = RELATIVE_VALUES,
                          Axis constraints = CONSTRAINTS);
  static ScaleModule* Get(Engine::SceneObject* target, ScaleAggregator scale, bool relativeValues = RELATIVE_VALUES,
                          Axis constraints = CONSTRAINTS);

  bool RelativeValues() const override { return _relativeValues; }
  using TweenModule<ScaleModule>::Activate;
  void Activate() override;
  void OnUpdate(float tweenProgress) override;
  void CopyValuesTo(ScaleModule& to) const override;

  Engine::Transform* target() const { return _target.Get(); }
  const Engine::Vector3& scale() const { return _scale; }

 private:
  Engine::Transform& Target() const;

  bool _relativeValues = RELATIVE_VALUES;
  Axis _axisConstraints = CONSTRAINTS;
  Engine::Vector3 _scale{1.f};  // the target local scale, or the amount added when relative
  Engine::Ref<Engine::Transform> _target;
  Engine::Vector3 _from{0.f};
  Engine::Vector3 _to{0.f};
};

}  // namespace Tarnwick::Tweening::Runtime
