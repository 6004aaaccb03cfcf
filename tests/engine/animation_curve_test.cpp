#include <gtest/gtest.h>

#include <limits>

#include "engine/animation_curve.hpp"

using Engine::AnimationCurve;
using Engine::Keyframe;

TEST(AnimationCurve, HermiteSegmentsMatchTheirClosedForms) {
  const AnimationCurve linear = AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
  const AnimationCurve smooth = AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
  const AnimationCurve scaled = AnimationCurve::Linear(2.f, 10.f, 4.f, 20.f);
  for (float s : {0.f, 0.1f, 0.25f, 0.5f, 0.8f, 1.f}) {
    EXPECT_NEAR(linear.Evaluate(s), s, 1e-6f) << s;
    EXPECT_NEAR(smooth.Evaluate(s), 3 * s * s - 2 * s * s * s, 1e-6f) << s;
    EXPECT_NEAR(scaled.Evaluate(2.f + 2.f * s), 10.f + 10.f * s, 1e-5f) << s;
  }
  // Arriving at the last key from above overshoots it: the Hermite basis
  // with m0 = 3 and m1 = -2 on a unit segment.
  const AnimationCurve overshoot({Keyframe{0.f, 0.f, 0.f, 3.f}, Keyframe{1.f, 1.f, -2.f, 0.f}});
  const float s = 0.8f;
  const float expected = (s * s * s - 2 * s * s + s) * 3.f + (-2 * s * s * s + 3 * s * s) + (s * s * s - s * s) * -2.f;
  EXPECT_NEAR(overshoot.Evaluate(s), expected, 1e-6f);
  EXPECT_GT(expected, 1.f);
  // Tangents are slopes: on a segment twice as long they bend the same shape.
  const AnimationCurve wide({Keyframe{0.f, 0.f, 0.f, 1.5f}, Keyframe{2.f, 1.f, -1.f, 0.f}});
  EXPECT_NEAR(wide.Evaluate(1.6f), expected, 1e-6f);
}

TEST(AnimationCurve, EndsHoldAndDegenerateCurves) {
  const AnimationCurve curve({Keyframe{1.f, 5.f, 0.f, 0.f}, Keyframe{0.f, 2.f, 0.f, 0.f}});  // sorted on entry
  EXPECT_EQ(curve.keys().front().time, 0.f);
  EXPECT_EQ(curve.Evaluate(-3.f), 2.f);
  EXPECT_EQ(curve.Evaluate(7.f), 5.f);
  EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.f);
  EXPECT_EQ(AnimationCurve({Keyframe{0.3f, 4.f, 0.f, 0.f}}).Evaluate(0.9f), 4.f);
  EXPECT_EQ(AnimationCurve::Linear(1.f, 2.f, 1.f, 3.f).length(), 1);

  // An infinite tangent makes a step.
  const float inf = std::numeric_limits<float>::infinity();
  const AnimationCurve step({Keyframe{0.f, 1.f, 0.f, inf}, Keyframe{1.f, 2.f, inf, 0.f}});
  EXPECT_EQ(step.Evaluate(0.99f), 1.f);
  EXPECT_EQ(step.Evaluate(1.f), 2.f);
}
