#pragma once
// Drives one blend-shape weight of a skinned mesh towards a target weight.
// Progress is clamped: overshooting eases do not push the weight past it.

#include <cstdint>

#include "binding/tweening/tween_module.hpp"
#include "engine/rendering/skinned_mesh_renderer.hpp"
#include "engine/type_builder.hpp"

namespace Tarnwick::Tweening::Runtime {

class BlendShapeModule final : public TweenModule<BlendShapeModule> {
  ENGINE_TYPE(BlendShapeModule)
 public:
  // targetValue is clamped to [0, 100].
  static BlendShapeModule* Get(Engine::SkinnedMeshRenderer* target, std::int32_t shapeIndex, float targetValue);

  bool RelativeValues() const override { return false; }
  using TweenModule<BlendShapeModule>::Activate;
  void Activate() override;
  void OnUpdate(float tweenProgress) override;
  void CopyValuesTo(BlendShapeModule& to) const override;

  Engine::SkinnedMeshRenderer* target() const { return _target.Get(); }
  std::int32_t shapeIndex() const { return _shapeIndex; }
  float targetValue() const { return _targetValue; }

 private:
  Engine::SkinnedMeshRenderer& Target() const;

  std::int32_t _shapeIndex = 0;
  float _targetValue = 0.f;  // weight, 0 to 100
  Engine::Ref<Engine::SkinnedMeshRenderer> _target;
  float _startValue = 0.f;
};

}  // namespace Tarnwick::Tweening::Runtime
