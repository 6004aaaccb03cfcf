/*
 * Checks the easing presets against independent double-precision formulas, then the types that
 * store a choice of ease. The list from References is the backbone: its order must match the
 * preset table, because tests pair entries by index and authored data refers to presets by that
 * same index. EaseAggregator is tested as the holder of either a preset index or a curve,
 * including what becomes of functions that are not presets. The last test sends a BaseTweenData
 * record through Engine::Value and back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "binding/tweening/easing.hpp"
#include "binding/tweening/tween.hpp"
#include "engine/errors.hpp"
#include "engine/value.hpp"

using namespace Tarnwick::Tweening::Runtime;

namespace {

constexpr double kPi = 3.14159265358979323846;

// The published closed forms, in double precision.
double BounceOut(double k) {
  // Four parabolas, each with its own centre and floor. For k = 0.5 the second applies, since 0.5
  // < 2 / 2.75 = 0.727: 7.5625 * (0.5 - 0.54545)^2 + 0.75 = 0.765625. Neighbouring pieces both
  // reach 1 where they meet, and the last one ends at exactly 1.
  const double n = 7.5625, d = 2.75;
  if (k < 1 / d) return n * k * k;
  if (k < 2 / d) return n * (k - 1.5 / d) * (k - 1.5 / d) + 0.75;
  if (k < 2.5 / d) return n * (k - 2.25 / d) * (k - 2.25 / d) + 0.9375;
  return n * (k - 2.625 / d) * (k - 2.625 / d) + 0.984375;
}

struct Reference {
  // Must equal the preset table's name at the same index, group prefix included.
  const char* name;
  std::function<double(double)> f;
};

// Entry i describes preset i. Keep new entries in table order, since a shift would compare each
// later preset with the wrong formula.
std::vector<Reference> References() {
  // The constants of the Back family. Its lambdas capture them by value because they are called
  // after this function has returned.
  const double c1 = 1.70158, c2 = c1 * 1.525, c3 = c1 + 1;
  return {
      {"Easing.Linear", [](double k) { return k; }},
      {"Quadratic.In", [](double k) { return k * k; }},
      {"Quadratic.Out", [](double k) { return 1 - (1 - k) * (1 - k); }},
      {"Quadratic.InOut", [](double k) { return k < 0.5 ? 2 * k * k : 1 - std::pow(-2 * k + 2, 2) / 2; }},
      {"Cubic.In", [](double k) { return k * k * k; }},
      {"Cubic.Out", [](double k) { return 1 - std::pow(1 - k, 3); }},
      {"Cubic.InOut", [](double k) { return k < 0.5 ? 4 * k * k * k : 1 - std::pow(-2 * k + 2, 3) / 2; }},
      {"Quartic.In", [](double k) { return std::pow(k, 4); }},
      {"Quartic.Out", [](double k) { return 1 - std::pow(1 - k, 4); }},
      {"Quartic.InOut", [](double k) { return k < 0.5 ? 8 * std::pow(k, 4) : 1 - std::pow(-2 * k + 2, 4) / 2; }},
      {"Quintic.In", [](double k) { return std::pow(k, 5); }},
      {"Quintic.Out", [](double k) { return 1 - std::pow(1 - k, 5); }},
      {"Quintic.InOut", [](double k) { return k < 0.5 ? 16 * std::pow(k, 5) : 1 - std::pow(-2 * k + 2, 5) / 2; }},
      {"Sinusoidal.In", [](double k) { return 1 - std::cos(k * kPi / 2); }},
      {"Sinusoidal.Out", [](double k) { return std::sin(k * kPi / 2); }},
      {"Sinusoidal.InOut", [](double k) { return -(std::cos(kPi * k) - 1) / 2; }},
      {"Exponential.In", [](double k) { return k == 0 ? 0 : std::pow(2, 10 * k - 10); }},
      {"Exponential.Out", [](double k) { return k == 1 ? 1 : 1 - std::pow(2, -10 * k); }},
      {"Exponential.InOut",
       [](double k) {
         // The ends need their own case: at k = 0 the formula would give 2^-10 / 2, about 0.00049,
         // instead of 0.
         if (k == 0 || k == 1) return k;
         return k < 0.5 ? std::pow(2, 20 * k - 10) / 2 : (2 - std::pow(2, -20 * k + 10)) / 2;
       }},
      {"Circular.In", [](double k) { return 1 - std::sqrt(1 - k * k); }},
      {"Circular.Out", [](double k) { return std::sqrt(1 - (k - 1) * (k - 1)); }},
      {"Circular.InOut",
       [](double k) {
         // Both halves give 0.5 at k = 0.5, where the square roots become zero.
         return k < 0.5 ? (1 - std::sqrt(1 - 4 * k * k)) / 2 : (std::sqrt(1 - std::pow(-2 * k + 2, 2)) + 1) / 2;
       }},
      // Period 0.4, amplitude 1: sin(2 pi (t - p/4) / p) = sin(5 pi (t - 0.1)).
      {"Elastic.In",
       [](double k) {
         // The guard matters at 0, where the formula yields about -0.00098. At 1 the sine term
         // alone would already give 1.
         if (k == 0 || k == 1) return k;
         return -std::pow(2, 10 * (k - 1)) * std::sin(5 * kPi * (k - 1 - 0.1));
       }},
      {"Elastic.Out",
       [](double k) {
         // The mirror case of Elastic.In: here the formula is right at 0 but gives about 1.00098
         // at 1.
         if (k == 0 || k == 1) return k;
         return std::pow(2, -10 * k) * std::sin(5 * kPi * (k - 0.1)) + 1;
       }},
      {"Elastic.InOut",
       [](double k) {
         // Rescales k so that each half has its own range: -1 to 0 below the middle and 0 to 1
         // above it. No guard is placed at the ends, so k = 0 gives -0.5 * 2^-10, about -0.000488,
         // as the endpoint test expects.
         const double a = 2 * k - 1;
         return k < 0.5 ? -0.5 * std::pow(2, 10 * a) * std::sin(5 * kPi * (a - 0.1))
                        : 0.5 * std::pow(2, -10 * a) * std::sin(5 * kPi * (a - 0.1)) + 1;
       }},
      {"Back.In", [=](double k) { return c3 * k * k * k - c1 * k * k; }},
      {"Back.Out", [=](double k) { return 1 + c3 * std::pow(k - 1, 3) + c1 * std::pow(k - 1, 2); }},
      {"Back.InOut",
       [=](double k) {
         // The halves meet at 0.5: for k = 0.5 the first is (1 * (c2 + 1 - c2)) / 2 and the second
         // (-1 + 2) / 2.
         return k < 0.5 ? (std::pow(2 * k, 2) * ((c2 + 1) * 2 * k - c2)) / 2
                        : (std::pow(2 * k - 2, 2) * ((c2 + 1) * (k * 2 - 2) + c2) + 2) / 2;
       }},
      {"Bounce.In", [](double k) { return 1 - BounceOut(1 - k); }},
      {"Bounce.Out", [](double k) { return BounceOut(k); }},
      {"Bounce.InOut",
       [](double k) { return k < 0.5 ? (1 - BounceOut(1 - 2 * k)) / 2 : (1 + BounceOut(2 * k - 1)) / 2; }},
  };
}

int Preset(const char* name) {
  const auto& names = Easing::easingFuncsNames();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  // No entry has index -1, so a mistyped name makes the comparison fail instead of passing as
  // Linear, which is 0.
  return -1;
}

// A plain function with the same signature as the presets but absent from the table, to tell
// "unknown function" apart from "closure".
float TestOnlyEase(float k) { return k * 0.5f; }

}  // namespace

TEST(Easing, PresetTableHasThirtyOneEntriesInTheStoredOrder) {
  const auto refs = References();
  ASSERT_EQ(Easing::easingFuncs().size(), 31u);
  ASSERT_EQ(Easing::easingFuncsNames().size(), 31u);
  for (std::size_t i = 0; i < refs.size(); ++i) EXPECT_EQ(Easing::easingFuncsNames()[i], refs[i].name) << i;

  // Rebuilding gives the same table.
  Easing::FillAllEasingFunctions();
  // A refill that appended without clearing first would leave 62 entries.
  ASSERT_EQ(Easing::easingFuncsNames().size(), 31u);
  EXPECT_EQ(Easing::easingFuncsNames()[29], "Bounce.Out");
  EXPECT_EQ(Easing::easingFuncs()[29](0.2f), Easing::Bounce::Out(0.2f));
}

TEST(Easing, PresetsMatchTheirClosedFormsAtSamplePoints) {
  const auto refs = References();
  // The points include both ends, values close to either side of 0.5 where the InOut forms switch,
  // and at least one point in each of the four Bounce pieces.
  const float samples[] = {0.f,  0.05f, 0.1f, 0.2f,  0.25f, 0.3f,  0.45f, 0.5f,
                           0.55f, 0.6f, 0.7f, 0.75f, 0.8f,  0.95f, 1.f};
  for (std::size_t i = 0; i < refs.size(); ++i) {
    for (float k : samples) {
      // The float sample is widened, not retyped as a double literal, so both sides evaluate the
      // very same k; 0.1f is not exactly 0.1.
      const double expected = refs[i].f(static_cast<double>(k));
      // The tolerance is absolute up to a magnitude of 1 and relative above it, which leaves room
      // for float rounding on curves that overshoot.
      EXPECT_NEAR(Easing::easingFuncs()[i](k), expected, 2e-6 * std::max(1.0, std::abs(expected)))
          << refs[i].name << " at " << k;
    }
  }
}

TEST(Easing, EndpointsAndOvershoots) {
  // Elastic.InOut has no special case at its ends.
  EXPECT_NEAR(Easing::Elastic::InOut(0.f), -0.000488f, 1e-6f);
  EXPECT_NEAR(Easing::Elastic::InOut(1.f), 1.000488f, 1e-6f);
  // Exact comparison from here on: these presets must hit 0 and 1 precisely, unlike Elastic.InOut
  // above.
  EXPECT_EQ(Easing::Elastic::In(0.f), 0.f);
  EXPECT_EQ(Easing::Elastic::In(1.f), 1.f);
  EXPECT_EQ(Easing::Elastic::Out(0.f), 0.f);
  EXPECT_EQ(Easing::Elastic::Out(1.f), 1.f);
  EXPECT_EQ(Easing::Exponential::In(0.f), 0.f);
  EXPECT_EQ(Easing::Exponential::Out(1.f), 1.f);
  EXPECT_EQ(Easing::Bounce::Out(1.f), 1.f);

  // Scans Back.Out in steps of 0.001 for its highest point. From the closed form the peak is about
  // 1.1 at k = 0.58, which lies inside the 0.03 allowed around 0.6.
  float peak = 0.f, peakAt = 0.f;
  for (int i = 0; i <= 1000; ++i) {
    const float k = static_cast<float>(i) / 1000.f;
    if (Easing::Back::Out(k) > peak) peak = Easing::Back::Out(k), peakAt = k;
  }
  EXPECT_NEAR(peak, 1.1f, 0.001f);
  EXPECT_NEAR(peakAt, 0.6f, 0.03f);
}

TEST(Easing, BounceOutIsContinuousAtItsThresholds) {
  // The float values of 1 / 2.75, 2 / 2.75 and 2.5 / 2.75, where the curve changes from one
  // parabola to the next.
  for (float threshold : {0.36363637f, 0.72727275f, 0.90909094f}) {
    // The closest float below the threshold, so the two calls fall on different pieces while k
    // hardly changes. Both results should be near 1.
    const float below = std::nextafter(threshold, 0.f);
    EXPECT_NEAR(Easing::Bounce::Out(below), Easing::Bounce::Out(threshold), 1e-5f) << threshold;
  }
}

TEST(Easing, BezierPassesThroughItsControlValue) {
  // The curve runs from 0 to 1 with one control value c: 2 * c * k * (1 - k) + k * k. Here that is
  // 2 * 0.2 * 0.25 + 0.25 = 0.35.
  EXPECT_FLOAT_EQ(Easing::Quadratic::Bezier(0.5f, 0.2f), 0.35f);
  EXPECT_FLOAT_EQ(Easing::Quadratic::Bezier(0.3f, 0.5f), 0.3f);  // control 0.5 is linear
  // At k = 1 the control term is multiplied by zero, so even a control value of 7 has no effect.
  EXPECT_FLOAT_EQ(Easing::Quadratic::Bezier(1.f, 7.f), 1.f);
}

TEST(EaseAggregator, PresetsCurvesAndFunctions) {
  EXPECT_FLOAT_EQ(EaseAggregator::Linear().func()(0.3f), 0.3f);
  EXPECT_EQ(EaseAggregator::Linear().easeType(), EaseAggregator::EaseType::Presets);

  EaseAggregator byIndex(29);
  EXPECT_EQ(byIndex.func()(0.2f), Easing::Bounce::Out(0.2f));

  struct Case {
    TweenDelegates::Ease function;
    // The preset index expected after the conversion; 0 is Linear and also the result for
    // functions that are not found.
    int index;
  };
  const Case cases[] = {
      {&Easing::Bounce::Out, Preset("Bounce.Out")},
      {&Easing::Linear, 0},
      {&Easing::Elastic::InOut, Preset("Elastic.InOut")},
      {&TestOnlyEase, 0},                  // not a preset: linear
      {[](float k) { return k * k; }, 0},  // a closure is never a preset
  };
  // A function is stored as a preset index and not as the function itself, so an unknown one keeps
  // the Presets type and eases linearly.
  for (const Case& c : cases) {
    EaseAggregator ease(c.function);
    EXPECT_EQ(ease.easeType(), EaseAggregator::EaseType::Presets);
    EXPECT_EQ(ease.funcPresetIndex(), c.index);
  }

  // A curve may leave [0, 1]; the ease description evaluates it as it is.
  EaseAggregator curve = Engine::AnimationCurve({{0.f, 0.f, 0.f, 3.f}, {1.f, 1.f, -2.f, 0.f}});
  EXPECT_EQ(curve.easeType(), EaseAggregator::EaseType::Curve);
  EXPECT_EQ(curve.funcPresetIndex(), 0);
  // The curve leaves the first key with slope 3 and reaches the second with slope -2, so it rises
  // above 1 before the end; at 0.8 the cubic gives about 1.248.
  EXPECT_GT(curve.func()(0.8f), 1.f);
  // The aggregator is a temporary that is gone after this statement, so the converted function
  // must carry its own curve to be callable on the next line.
  TweenDelegates::Ease converted = EaseAggregator(Engine::AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f));
  EXPECT_FLOAT_EQ(converted(0.25f), 0.15625f);  // 3s^2 - 2s^3
}

TEST(EaseAggregator, PresetIndexOutsideTheTableThrows) {
  for (int index : {-1, 31, 1000})
    EXPECT_THROW(EaseAggregator(index).func(), Engine::ArgumentOutOfRangeError) << index;
  // 30 is the last valid index of the 31 presets, so this pins the upper bound from the inside.
  EXPECT_NO_THROW(EaseAggregator(30).func());
}

TEST(BaseTweenData, DefaultEasesLinearlyAndSurvivesTheRecordForm) {
  const BaseTweenData data = BaseTweenData::Default();
  EXPECT_EQ(data.delay, 0.f);
  EXPECT_EQ(data.duration, 3.f);
  EXPECT_EQ(data.maxLoopsCount, -1);
  EXPECT_EQ(data.loopType, LoopType::None);
  EXPECT_FALSE(data.ignoreTimescale);
  EXPECT_FLOAT_EQ(data.ease.func()(0.7f), 0.7f);

  // Authored records read back through the type registry.
  BaseTweenData authored = data;
  // A falling line is used because it differs from the default ease: at 0.25 it gives 0.75, where
  // a curve lost on the way would give the linear 0.25.
  authored.ease = EaseAggregator(Engine::AnimationCurve::Linear(0.f, 1.f, 1.f, 0.f));
  authored.loopType = LoopType::PingPong;
  const BaseTweenData back = Engine::FromValue<BaseTweenData>(Engine::ToValue(authored));
  // The duration was never changed, so this shows that untouched defaults survive the round trip
  // beside the edited fields.
  EXPECT_EQ(back.duration, 3.f);
  EXPECT_EQ(back.loopType, LoopType::PingPong);
  EXPECT_EQ(back.ease.easeType(), EaseAggregator::EaseType::Curve);
  EXPECT_FLOAT_EQ(back.ease.func()(0.25f), 0.75f);
}
