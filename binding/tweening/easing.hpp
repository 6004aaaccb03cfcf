#pragma once
// Preset ease functions and authored ease descriptions.
//
// The preset table's order is part of the data format: authored assets store
// preset indexes. Entry i of easingFuncsNames() names entry i of easingFuncs().

#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation_curve.hpp"
#include "binding/tweening/tween_delegates.hpp"
#include "engine/type_builder.hpp"

namespace Tarnwick::Tweening::Runtime {

// Robert Penner's easing equations in single precision; k is the raw progress.
class Easing {
 public:
  Easing() = delete;

  static float Linear(float k);

  struct Quadratic {
    static float In(float k);
    static float Out(float k);
    static float InOut(float k);
    // A quadratic Bezier from 0 through the control value c to 1; not a preset.
    static float Bezier(float k, float c);
  };
  struct Cubic {
    static float In(float k);
    static float Out(float k);
    static float InOut(float k);
  };
  struct Quartic {
    static float In(float k);
    static float Out(float k);
    static float InOut(float k);
  };
  struct Quintic {
    static float In(float k);
    static float Out(float k);
    static float InOut(float k);
  };
  struct Sinusoidal {
    static float In(float k);
    static float Out(float k);
    static float InOut(float k);
  };
  struct Exponential {
    static float In(float k);
    static float Out(float k);
    static float InOut(float k);
  };
  struct Circular {
    static float In(float k);
    static float Out(float k);
    static float InOut(float k);
  };
  struct Elastic {
    static float In(float k);
    static float Out(float k);
    static float InOut(float k);
  };
  struct Back {
    static constexpr float s = 1.70158f;
    static constexpr float s2 = 2.5949094f;  // s * 1.525
    static float In(float k);
    static float Out(float k);
    static float InOut(float k);
  };
  struct Bounce {
    static float In(float k);
    static float Out(float k);
    static float InOut(float k);
  };

  // Rebuilds the preset table: Linear, then In, Out, InOut of each nested
  // class in the order above ("Easing.Linear", "Quadratic.In", ...). Runs
  // after the code is loaded, and on first use of the table.
  static void FillAllEasingFunctions();

  static const std::vector<TweenDelegates::Ease>& easingFuncs();
  static const std::vector<std::string>& easingFuncsNames();
};

// An authored ease: a preset index or an animation curve.
class EaseAggregator {
  ENGINE_TYPE(EaseAggregator)
 public:
  enum class EaseType { Curve = 0, Presets = 1 };

  // The linear preset.
  EaseAggregator();
  // Curve type; the preset index is 0.
  EaseAggregator(Engine::AnimationCurve curve);  // NOLINT: converts implicitly, as authored curves do
  // Preset type with a linear curve beside it.
  explicit EaseAggregator(std::int32_t presetIndex);
  // Preset type at the function's place in the table; 0 (linear) when the
  // function is not a preset.
  explicit EaseAggregator(const TweenDelegates::Ease& function);

  static EaseAggregator Linear() { return EaseAggregator(); }

  // The preset function, or a function that evaluates the curve at the raw
  // progress. A preset index outside the table throws ArgumentOutOfRangeError.
  TweenDelegates::Ease func() const;
  operator TweenDelegates::Ease() const { return func(); }  // NOLINT

  std::int32_t funcPresetIndex() const { return _funcPresetIndex; }
  const Engine::AnimationCurve& curve() const { return _curve; }
  EaseType easeType() const { return _easeType; }

 private:
  std::int32_t _funcPresetIndex = 0;
  Engine::AnimationCurve _curve;
  EaseType _easeType = EaseType::Presets;
};
ENGINE_ENUM_TYPE(EaseAggregator::EaseType)

}  // namespace Tarnwick::Tweening::Runtime
