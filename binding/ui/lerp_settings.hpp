#pragma once
// How an applicator moves its shown value towards a new one.

#include "engine/animation_curve.hpp"
#include "engine/type_builder.hpp"

namespace Tarnwick::MVVM::Runtime {

struct LerpSettings {
  ENGINE_TYPE(LerpSettings)
 public:
  float smoothTime = 0.5f;  // seconds from the old value to the new; 0 shows changes at once
  // Progress of the move over normalised time, both [0, 1].
  Engine::AnimationCurve smoothEase = Engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
  bool ignoreTimescale = true;  // advance on unscaled time
};

}  // namespace Tarnwick::MVVM::Runtime
