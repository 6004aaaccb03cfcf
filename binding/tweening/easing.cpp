/*
 * Evaluates the ease curves and keeps one shared table that pairs each preset function with its
 * name. Authored data stores only an index into that table, so EaseAggregator turns a function
 * into an index when constructed and an index back into a function in func(). The table is filled
 * by the load hook, or sooner if a reader arrives first, since both accessors fill an empty table
 * before returning it. Moving or inserting an entry changes what stored indexes mean.
 */
#include "binding/tweening/easing.hpp"

#include <cmath>

#include "engine/errors.hpp"
#include "engine/player.hpp"

namespace Tarnwick::Tweening::Runtime {

ENGINE_REGISTER_ENUM(EaseAggregator::EaseType, "Tarnwick.Tweening.Runtime.EaseAggregator+EaseType",
                     "Tarnwick.Tweening.Runtime", {"Curve", 0}, {"Presets", 1})
ENGINE_REGISTER(EaseAggregator, "Tarnwick.Tweening.Runtime.EaseAggregator", "Tarnwick.Tweening.Runtime",
                .Field("_funcPresetIndex", &EaseAggregator::_funcPresetIndex)
                    .Field("_curve", &EaseAggregator::_curve)
                    .Field("_easeType", &EaseAggregator::_easeType))

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;

// The platform's float maths goes through double and rounds once.
float Sin(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
float Cos(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }
float Pow2(float x) { return static_cast<float>(std::exp2(static_cast<double>(x))); }
float Sqrt(float x) { return static_cast<float>(std::sqrt(static_cast<double>(x))); }

// Two parallel vectors: an index must refer to the same preset in both, so they are filled
// together and replaced together.
struct Table {
  std::vector<TweenDelegates::Ease> funcs;
  std::vector<std::string> names;
};

// A function-local static is constructed on the first call, so the table can be used while other
// globals are still being initialised.
Table& table() {
  static Table t;
  return t;
}

void EnsureFilled() {
  if (table().funcs.empty()) Easing::FillAllEasingFunctions();
}

using EaseFn = float (*)(float);

}  // namespace

float Easing::Linear(float k) { return k; }

float Easing::Quadratic::In(float k) { return k * k; }
float Easing::Quadratic::Out(float k) { return k * (2.f - k); }
// The test doubles k in place, so the code after it works on 0 to 2. At 0.25, k becomes 0.5 and
// the result is 0.125; at 0.75, k becomes 1.5, then 0.5, and the result is 0.875.
float Easing::Quadratic::InOut(float k) {
  if ((k *= 2.f) < 1.f) return 0.5f * k * k;
  k -= 1.f;
  return -0.5f * (k * (k - 2.f) - 1.f);
}
// The end values 0 and 1 hold for whatever c is given; c = 0.5 reduces the formula to plain k.
float Easing::Quadratic::Bezier(float k, float c) { return k * k + 2.f * c * k * (1.f - k); }

float Easing::Cubic::In(float k) { return k * k * k; }
// Shifting k to -1..0 runs the In curve backwards. The odd power keeps the minus sign, hence the
// added 1: k = 0.5 gives -0.125 + 1 = 0.875.
float Easing::Cubic::Out(float k) {
  k -= 1.f;
  return k * k * k + 1.f;
}
float Easing::Cubic::InOut(float k) {
  if ((k *= 2.f) < 1.f) return 0.5f * k * k * k;
  k -= 2.f;
  return 0.5f * (k * k * k + 2.f);
}

float Easing::Quartic::In(float k) { return k * k * k * k; }
// An even power loses the sign of the shifted k, so it is subtracted from 1 here, where the cubic
// adds: k = 0.5 gives 1 - 0.0625 = 0.9375.
float Easing::Quartic::Out(float k) {
  k -= 1.f;
  return 1.f - k * k * k * k;
}
float Easing::Quartic::InOut(float k) {
  if ((k *= 2.f) < 1.f) return 0.5f * k * k * k * k;
  k -= 2.f;
  return -0.5f * (k * k * k * k - 2.f);
}

float Easing::Quintic::In(float k) { return k * k * k * k * k; }
float Easing::Quintic::Out(float k) {
  k -= 1.f;
  return k * k * k * k * k + 1.f;
}
float Easing::Quintic::InOut(float k) {
  if ((k *= 2.f) < 1.f) return 0.5f * k * k * k * k * k;
  k -= 2.f;
  return 0.5f * (k * k * k * k * k + 2.f);
}

float Easing::Sinusoidal::In(float k) { return 1.f - Cos(k * kPi / 2.f); }
float Easing::Sinusoidal::Out(float k) { return Sin(k * kPi / 2.f); }
float Easing::Sinusoidal::InOut(float k) { return 0.5f * (1.f - Cos(kPi * k)); }

// Without the exact test a tween would start at 2^-10, about 0.001, rather than at 0. Out has the
// mirrored case at 1.
float Easing::Exponential::In(float k) { return k == 0.f ? 0.f : Pow2(10.f * (k - 1.f)); }
float Easing::Exponential::Out(float k) { return k == 1.f ? 1.f : 1.f - Pow2(-10.f * k); }
float Easing::Exponential::InOut(float k) {
  if (k == 0.f) return 0.f;
  if (k == 1.f) return 1.f;
  if ((k *= 2.f) < 1.f) return 0.5f * Pow2(10.f * (k - 1.f));
  return 0.5f * (2.f - Pow2(-10.f * (k - 1.f)));
}

// k must lie within -1 to 1, or the square root of a negative number yields NaN.
float Easing::Circular::In(float k) { return 1.f - Sqrt(1.f - k * k); }
float Easing::Circular::Out(float k) {
  k -= 1.f;
  return Sqrt(1.f - k * k);
}
float Easing::Circular::InOut(float k) {
  if ((k *= 2.f) < 1.f) return -0.5f * (Sqrt(1.f - k * k) - 1.f);
  k -= 2.f;
  return 0.5f * (Sqrt(1.f - k * k) + 1.f);
}

// At k = 0 the formula alone gives about -0.001, so the ends are returned exactly. In between, the
// sine swings the result below zero as well as above.
float Easing::Elastic::In(float k) {
  if (k == 0.f) return 0.f;
  if (k == 1.f) return 1.f;
  const float a = k - 1.f;
  return Pow2(10.f * a) * Sin((a - 0.1f) * -kTwoPi / 0.4f);
}
float Easing::Elastic::Out(float k) {
  if (k == 0.f) return 0.f;
  if (k == 1.f) return 1.f;
  return Pow2(-10.f * k) * Sin((k - 0.1f) * kTwoPi / 0.4f) + 1.f;
}
// The halves meet at k = 0.5, where a is 0 and the sine is -1, giving -0.5 + 1 = 0.5.
float Easing::Elastic::InOut(float k) {
  const float a = 2.f * k - 1.f;
  if (2.f * k < 1.f) return -0.5f * Pow2(10.f * a) * Sin((a - 0.1f) * kTwoPi / 0.4f);
  return 0.5f * Pow2(-10.f * a) * Sin((a - 0.1f) * kTwoPi / 0.4f) + 1.f;
}

// Dips below zero before rising: k = 0.5 gives about -0.088. Users of the result must accept
// values outside 0 to 1.
float Easing::Back::In(float k) { return k * k * ((s + 1.f) * k - s); }
float Easing::Back::Out(float k) {
  const float a = k - 1.f;
  return a * a * ((s + 1.f) * a + s) + 1.f;
}
float Easing::Back::InOut(float k) {
  const float b = 2.f * k;
  if (b < 1.f) return 0.5f * (b * b * ((s2 + 1.f) * b - s2));
  const float a = b - 2.f;
  return 0.5f * (a * a * ((s2 + 1.f) * a + s2) + 2.f);
}

float Easing::Bounce::In(float k) { return 1.f - Out(1.f - k); }
// Four parabolas of equal steepness, each later one centred on its subtracted offset and lifted by
// its added constant. Neighbours meet at 1: near k = 0.3636 the first reaches 1 and the second
// starts from 0.25 + 0.75.
float Easing::Bounce::Out(float k) {
  if (k < 0.36363637f) return 7.5625f * k * k;
  if (k < 0.72727275f) {
    k -= 0.54545456f;
    return 7.5625f * k * k + 0.75f;
  }
  if (k < 0.90909094f) {
    k -= 0.8181818f;
    return 7.5625f * k * k + 0.9375f;
  }
  k -= 0.95454544f;
  return 7.5625f * k * k + 0.984375f;
}
// Each half is a bounce squeezed to half size: k = 0.25 uses Out(0.5) = 0.765625 and returns about
// 0.117.
float Easing::Bounce::InOut(float k) {
  if (k < 0.5f) return 0.5f * (1.f - Out(1.f - 2.f * k));
  return 0.5f * Out(2.f * k - 1.f) + 0.5f;
}

void Easing::FillAllEasingFunctions() {
  struct Entry {
    EaseFn fn;
    const char* name;
  };
  // Declaration order: Easing's own functions first, then each nested class.
  static constexpr Entry kEntries[] = {
      {&Easing::Linear, "Easing.Linear"},
      {&Quadratic::In, "Quadratic.In"},
      {&Quadratic::Out, "Quadratic.Out"},
      {&Quadratic::InOut, "Quadratic.InOut"},
      {&Cubic::In, "Cubic.In"},
      {&Cubic::Out, "Cubic.Out"},
      {&Cubic::InOut, "Cubic.InOut"},
      {&Quartic::In, "Quartic.In"},
      {&Quartic::Out, "Quartic.Out"},
      {&Quartic::InOut, "Quartic.InOut"},
      {&Quintic::In, "Quintic.In"},
      {&Quintic::Out, "Quintic.Out"},
      {&Quintic::InOut, "Quintic.InOut"},
      {&Sinusoidal::In, "Sinusoidal.In"},
      {&Sinusoidal::Out, "Sinusoidal.Out"},
      {&Sinusoidal::InOut, "Sinusoidal.InOut"},
      {&Exponential::In, "Exponential.In"},
      {&Exponential::Out, "Exponential.Out"},
      {&Exponential::InOut, "Exponential.InOut"},
      {&Circular::In, "Circular.In"},
      {&Circular::Out, "Circular.Out"},
      {&Circular::InOut, "Circular.InOut"},
      {&Elastic::In, "Elastic.In"},
      {&Elastic::Out, "Elastic.Out"},
      {&Elastic::InOut, "Elastic.InOut"},
      {&Back::In, "Back.In"},
      {&Back::Out, "Back.Out"},
      {&Back::InOut, "Back.InOut"},
      {&Bounce::In, "Bounce.In"},
      {&Bounce::Out, "Bounce.Out"},
      {&Bounce::InOut, "Bounce.InOut"},
  };

  // Built aside and moved in at the end, so an exception while filling leaves the previous table
  // whole. References to the vectors survive a refill, but iterators and references to their
  // elements do not.
  Table fresh;
  fresh.funcs.reserve(std::size(kEntries));
  fresh.names.reserve(std::size(kEntries));
  for (const Entry& e : kEntries) {
    // The bare function pointer is stored because EaseAggregator finds presets through
    // target<EaseFn>(); a wrapping lambda would never match.
    fresh.funcs.emplace_back(e.fn);
    fresh.names.emplace_back(e.name);
  }
  table() = std::move(fresh);
}

const std::vector<TweenDelegates::Ease>& Easing::easingFuncs() {
  EnsureFilled();
  return table().funcs;
}

const std::vector<std::string>& Easing::easingFuncsNames() {
  EnsureFilled();
  return table().names;
}

ENGINE_LOAD_HOOK(Engine::LoadPhase::AfterCodeLoad, &Easing::FillAllEasingFunctions)

EaseAggregator::EaseAggregator() : _curve(Engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f)) {}

EaseAggregator::EaseAggregator(Engine::AnimationCurve curve) : _curve(std::move(curve)), _easeType(EaseType::Curve) {}

// The index is not checked here; a bad one surfaces only when func() is called.
EaseAggregator::EaseAggregator(std::int32_t presetIndex) : EaseAggregator() { _funcPresetIndex = presetIndex; }

EaseAggregator::EaseAggregator(const TweenDelegates::Ease& function) : EaseAggregator() {
  // Null when the function is empty or holds something other than a plain function pointer, such
  // as a lambda; the index then stays 0. Easing::Quadratic::Out is found at index 2.
  const EaseFn* target = function.target<EaseFn>();
  if (!target) return;
  const auto& funcs = Easing::easingFuncs();
  for (std::size_t i = 0; i < funcs.size(); ++i) {
    const EaseFn* entry = funcs[i].target<EaseFn>();
    if (entry && *entry == *target) {
      _funcPresetIndex = static_cast<std::int32_t>(i);
      return;
    }
  }
}

TweenDelegates::Ease EaseAggregator::func() const {
  if (_easeType == EaseType::Curve) {
    // The curve is captured by value, so the returned function may outlive this object and ignores
    // later changes to it.
    return [curve = _curve](float progress) { return curve.Evaluate(progress); };
  }
  const auto& funcs = Easing::easingFuncs();
  // With the 31 entries above, indexes 0 to 30 pass.
  if (_funcPresetIndex < 0 || static_cast<std::size_t>(_funcPresetIndex) >= funcs.size())
    throw Engine::ArgumentOutOfRangeError(
        "Index was out of range. Must be non-negative and less than the size of the collection. (Parameter 'index')");
  return funcs[static_cast<std::size_t>(_funcPresetIndex)];
}

}  // namespace Tarnwick::Tweening::Runtime
