/*
 * Pins down the numeric behaviour of the engine's math functions for scalars, vectors,
 * quaternions, matrices, colours and boxes. Many tests build a table of calls with their expected
 * results and loop over it, comparing through shared helpers that allow a small tolerance.
 * Rotations are judged by where they send the three axes, and several expected values come from
 * glm or a closed formula, so that an error in the tested function cannot hide in the expectation.
 * Together the cases fix the conventions that callers rely on: +z is forward, +y is up, and Euler
 * angles are in degrees.
 */
#include "engine/math.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace Engine::Math {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();
// The rounding functions return this for NaN, for infinities and for values beyond the int range.
constexpr int kIntMin = std::numeric_limits<int>::min();

const Vector3 kRight(1.f, 0.f, 0.f);
const Vector3 kUp(0.f, 1.f, 0.f);
const Vector3 kForward(0.f, 0.f, 1.f);

::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tol = 1e-5f) {
  // Each component is compared on its own, so tol bounds the largest single difference and not the
  // distance. A NaN fails, because a comparison with it is false.
  if (std::abs(actual.x - expected.x) <= tol && std::abs(actual.y - expected.y) <= tol &&
      std::abs(actual.z - expected.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs expected ("
         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

::testing::AssertionResult Near(const Vector2& actual, const Vector2& expected, float tol = 1e-5f) {
  // Both sides get the same z, so x and y alone decide.
  return Near(Vector3(actual, 0.f), Vector3(expected, 0.f), tol);
}

// Two quaternions are the same rotation when they turn the three axes alike
// (q and -q included). Uses glm's rotation directly, not the code under test.
::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b,
                                        float tol = 2e-5f) {
  for (const Vector3& axis : {kRight, kUp, kForward}) {
    const Vector3 va = a * axis, vb = b * axis;
    // The axes have length one, so a small turn moves a perpendicular axis by about its angle in
    // radians. The default tolerance of 2e-5 is therefore near 0.001 degrees.
    if (glm::length(va - vb) > tol)
      return ::testing::AssertionFailure()
             << "axis (" << axis.x << ", " << axis.y << ", " << axis.z << ") goes to (" << va.x
             << ", " << va.y << ", " << va.z << ") instead of (" << vb.x << ", " << vb.y << ", "
             << vb.z << ")";
  }
  return ::testing::AssertionSuccess();
}

// Distance between two angles in degrees, modulo 360.
float AngleGap(float a, float b) {
  const float d = std::fmod(std::abs(a - b), 360.f);
  // The gap is taken the short way round: 359 and 1 differ by 358, and the smaller of 358 and 2 is
  // returned.
  return std::min(d, 360.f - d);
}

::testing::AssertionResult SameAngles(const Vector3& actual, const Vector3& expected,
                                      float tol = 2e-3f) {
  // Because the gap wraps, an angle read as 359.999 matches an expected 0. A plain comparison
  // would reject rotations that differ by a rounding error.
  if (AngleGap(actual.x, expected.x) <= tol && AngleGap(actual.y, expected.y) <= tol &&
      AngleGap(actual.z, expected.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                       << ") vs expected (" << expected.x << ", " << expected.y
                                       << ", " << expected.z << ")";
}

// ---------------------------------------------------------------- scalars

struct ScalarCase {
  const char* what;
  // The tested call runs while the table is being built, so this holds a finished result, and the
  // text in what is needed to tell which call failed.
  float actual;
  float expected;
};

void ExpectAll(const std::vector<ScalarCase>& cases, float tol = 1e-5f) {
  for (const ScalarCase& c : cases) EXPECT_NEAR(c.actual, c.expected, tol) << c.what;
}

TEST(MathScalar, ClampLerpAndInverseLerp) {
  // A reversed range works in InverseLerp: (12.5 - 20) / (10 - 20) = 0.75, while an empty range
  // gives 0 instead of a division by zero. SmoothStep at 0.25 is 0.1875 - 0.03125 = 0.15625 of the
  // way. MoveTowards takes a signed step, so -1 leads away from the target, and a step that is too
  // long stops at it.
  ExpectAll({
      {"Clamp below", Clamp(-1.f, 0.f, 2.f), 0.f},
      {"Clamp above", Clamp(3.f, 0.f, 2.f), 2.f},
      {"Clamp inside", Clamp(1.5f, 0.f, 2.f), 1.5f},
      {"Clamp int", static_cast<float>(Clamp(7, -3, 5)), 5.f},
      {"Clamp01", Clamp01(1.25f), 1.f},
      {"Lerp clamps t above", Lerp(0.f, 10.f, 1.5f), 10.f},
      {"Lerp clamps t below", Lerp(0.f, 10.f, -1.f), 0.f},
      {"Lerp backwards", Lerp(10.f, 0.f, 0.25f), 7.5f},
      {"LerpUnclamped", LerpUnclamped(0.f, 10.f, 1.5f), 15.f},
      {"InverseLerp", InverseLerp(10.f, 20.f, 15.f), 0.5f},
      {"InverseLerp reversed", InverseLerp(20.f, 10.f, 12.5f), 0.75f},
      {"InverseLerp clamps", InverseLerp(10.f, 20.f, 30.f), 1.f},
      {"InverseLerp empty range", InverseLerp(10.f, 10.f, 10.f), 0.f},
      {"SmoothStep half", SmoothStep(0.f, 10.f, 0.5f), 5.f},
      {"SmoothStep quarter", SmoothStep(0.f, 10.f, 0.25f), 1.5625f},  // 3t^2 - 2t^3
      {"SmoothStep clamps", SmoothStep(0.f, 10.f, 2.f), 10.f},
      {"MoveTowards step", MoveTowards(0.f, 10.f, 3.f), 3.f},
      {"MoveTowards arrives", MoveTowards(0.f, 10.f, 30.f), 10.f},
      {"MoveTowards down", MoveTowards(5.f, 0.f, 2.f), 3.f},
      {"MoveTowards negative moves away", MoveTowards(0.f, 10.f, -1.f), -1.f},
  });
}

TEST(MathScalar, SignTreatsZeroAsPositive) {
  // Negative zero compares equal to zero, so both count as positive. The tiny negative value shows
  // that no tolerance is applied around zero.
  ExpectAll({{"0", Sign(0.f), 1.f},
             {"-0", Sign(-0.f), 1.f},
             {"tiny negative", Sign(-1e-30f), -1.f},
             {"positive", Sign(3.f), 1.f}});
  EXPECT_NEAR(Deg2Rad, 0.0174532924f, 1e-10f);
  EXPECT_NEAR(Rad2Deg, 57.2957795f, 1e-4f);
  EXPECT_GT(Epsilon, 0.f);
  // Half of the smallest subnormal float is a tie between 0 and that float, and it rounds to the
  // even one, zero.
  EXPECT_EQ(Epsilon / 2.f, 0.f);  // nothing smaller than it
}

TEST(MathScalar, ApproximatelyUsesARelativeToleranceWithATinyFloor) {
  struct Case {
    float a, b;
    bool expected;
  };
  // The tolerance grows with the larger value: at 1e6 it is 1, so a gap of 0.5 passes and 1.5
  // fails. Near zero it would vanish, so a floor takes over that lets 1e-44 pass but not 2e-44.
  // Equal infinities fail because their difference is NaN.
  const std::vector<Case> cases{
      {1.f, 1.0000005f, true},     {0.f, 0.000001f, false},     {0.f, 0.f, true},
      {-1.f, -1.0000005f, true},   {1.f, 1.000002f, false},     {1e6f, 1000000.5f, true},
      {1e6f, 1000001.5f, false},   {999999.f, 1e6f, false},     // tolerance exactly 1: strict
      {0.f, 1e-44f, true},         {0.f, 2e-44f, false},        {1.f, -1.f, false},
      {kInf, kInf, false},         {kNaN, kNaN, false},         {-0.f, 0.f, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    // Swapping the arguments must not change the answer, so the tolerance cannot depend on just
    // one of them.
    EXPECT_EQ(Approximately(c.b, c.a), c.expected) << c.b << " vs " << c.a;
  }
}

TEST(MathScalar, RoundingSendsHalvesToEvenAndSaturatesToIntMin) {
  struct Case {
    float value;
    int round, floor, ceil;
  };
  // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, while the floats right beside
  // 2.5 go to 2 and 3. The value 8388609 is 2^23 + 1, where floats have no fraction left: adding
  // 0.5 and cutting off would yield 8388610. The last entry is the largest float below 2^31, which
  // still fits an int.
  const std::vector<Case> cases{
      {0.5f, 0, 0, 1},          {1.5f, 2, 1, 2},          {2.5f, 2, 2, 3},
      {3.5f, 4, 3, 4},          {-0.5f, 0, -1, 0},        {-1.5f, -2, -2, -1},
      {-2.5f, -2, -3, -2},      {2.4999998f, 2, 2, 3},    {2.5000002f, 3, 2, 3},
      {-2.5000002f, -3, -3, -2}, {7.f, 7, 7, 7},          {8388609.f, 8388609, 8388609, 8388609},
      {kNaN, kIntMin, kIntMin, kIntMin},                  {kInf, kIntMin, kIntMin, kIntMin},
      {-kInf, kIntMin, kIntMin, kIntMin},                 {3e9f, kIntMin, kIntMin, kIntMin},
      {-2147483648.f, kIntMin, kIntMin, kIntMin},         {2147483520.f, 2147483520, 2147483520, 2147483520},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoundToInt(c.value), c.round) << c.value;
    EXPECT_EQ(FloorToInt(c.value), c.floor) << c.value;
    EXPECT_EQ(CeilToInt(c.value), c.ceil) << c.value;
  }
  // Zero and negative zero compare equal, so the sign of the result is left open here.
  EXPECT_EQ(Round(-0.5f), 0.f);
  EXPECT_EQ(Round(12.5f), 12.f);
  // The float form has no int range to leave, so infinity passes through unchanged.
  EXPECT_EQ(Round(kInf), kInf);
}

TEST(MathScalar, RepeatPingPongAndAngles) {
  // Repeat goes by the floor, so -10 becomes -10 + 360 = 350 and not -10. PingPong has a period of
  // twice the length: 5 with length 2 is 1 into the second cycle. DeltaAngle answers above -180
  // and up to 180, so both half turns read as 180. LerpAngle is not wrapped, 350 + 0.5 * 20 = 360,
  // whereas MoveTowardsAngle returns the target as given on arrival, 10 and not 370.
  ExpectAll({
      {"Repeat wraps", Repeat(370.f, 360.f), 10.f},
      {"Repeat negative", Repeat(-10.f, 360.f), 350.f},
      {"Repeat fraction", Repeat(3.25f, 1.f), 0.25f},
      {"PingPong rising", PingPong(1.5f, 2.f), 1.5f},
      {"PingPong falling", PingPong(3.f, 2.f), 1.f},
      {"PingPong second cycle", PingPong(5.f, 2.f), 1.f},
      {"PingPong negative", PingPong(-1.f, 2.f), 1.f},
      {"DeltaAngle many turns", DeltaAngle(1080.f, 90.f), 90.f},
      {"DeltaAngle across zero", DeltaAngle(10.f, 350.f), -20.f},
      {"DeltaAngle across zero up", DeltaAngle(350.f, 10.f), 20.f},
      {"DeltaAngle half turn", DeltaAngle(0.f, 180.f), 180.f},
      {"DeltaAngle minus half turn", DeltaAngle(0.f, -180.f), 180.f},
      {"LerpAngle the short way, unwrapped", LerpAngle(350.f, 10.f, 0.5f), 360.f},
      {"LerpAngle clamps", LerpAngle(0.f, 90.f, 2.f), 90.f},
      {"MoveTowardsAngle step", MoveTowardsAngle(350.f, 10.f, 5.f), 355.f},
      {"MoveTowardsAngle arrives", MoveTowardsAngle(350.f, 10.f, 30.f), 10.f},
      {"MoveTowardsAngle downwards", MoveTowardsAngle(10.f, 350.f, 5.f), 5.f},
  }, 1e-4f);
}

// The exact critically damped spring with omega = 2 / smoothTime, from x0 at rest.
float CriticallyDamped(float x0, float target, float v0, float smoothTime, float t) {
  // Worked in double so that the reference adds next to no rounding error of its own.
  const double omega = 2.0 / smoothTime;
  const double c = x0 - target;
  // At t = 0 the bracket is c, which gives x0, and the slope there is (v0 + omega * c) - omega * c
  // = v0. The formula therefore also holds for a start with some speed, as the third case below
  // needs.
  return static_cast<float>(target + (c + (v0 + omega * c) * t) * std::exp(-omega * t));
}

TEST(MathSmoothDamp, FollowsTheCriticallyDampedSpring) {
  struct Case {
    float from, to, velocity, smoothTime;
  };
  const std::vector<Case> cases{{0.f, 10.f, 0.f, 0.5f}, {5.f, -3.f, 0.f, 0.2f},
                                {0.f, 1.f, -2.f, 1.f}};
  // At this rate 240 steps make two seconds, compared with the exact curve every quarter of a
  // second.
  constexpr float dt = 1.f / 120.f;
  for (const Case& c : cases) {
    float x = c.from, v = c.velocity;
    for (int step = 1; step <= 240; ++step) {
      // SmoothDamp takes v by reference and leaves the new speed in it for the next call. A caller
      // must keep one such variable for each value it follows.
      x = SmoothDamp(x, c.to, v, c.smoothTime, kInf, dt);
      if (step % 30 == 0) {
        const float expected = CriticallyDamped(c.from, c.to, c.velocity, c.smoothTime, step * dt);
        // The bound is half a percent of the way plus a small constant, 0.0501 for the run from 0
        // to 10, to leave room for the error of finite steps.
        EXPECT_NEAR(x, expected, 0.005f * std::abs(c.to - c.from) + 1e-4f)
            << c.from << " -> " << c.to << " at step " << step;
      }
    }
  }
}

TEST(MathSmoothDamp, ConvergesWithoutPassingTheTarget) {
  // The step lengths run from far below the smooth time of 0.3 to above it, since a long step is
  // where an approximation could swing past the target.
  for (const float dt : {1.f / 60.f, 0.1f, 0.5f}) {
    float x = 0.f, v = 0.f, previous = 0.f;
    for (int step = 0; step < 2000; ++step) {
      x = SmoothDamp(x, 10.f, v, 0.3f, kInf, dt);
      ASSERT_LE(x, 10.f) << "dt " << dt << " step " << step;
      // Together with the check above, this demands a motion that neither passes the target nor
      // turns back on the way.
      ASSERT_GE(x, previous) << "dt " << dt << " step " << step;
      previous = x;
    }
    EXPECT_NEAR(x, 10.f, 1e-4f) << "dt " << dt;
  }
}

TEST(MathSmoothDamp, AStepThatWouldPassLandsOnTheTargetAndStops) {
  float v = 100.f;  // far too fast for one unit
  // Undamped, 100 units per second would cover 10 units in this step. The result is set to the
  // target itself and not merely near it, hence the exact comparison, and the speed is cleared so
  // that the next step does not carry on past it.
  EXPECT_EQ(SmoothDamp(0.f, 1.f, v, 1.f, kInf, 0.1f), 1.f);
  EXPECT_EQ(v, 0.f);
  v = -100.f;
  EXPECT_EQ(SmoothDamp(0.f, -1.f, v, 1.f, kInf, 0.1f), -1.f);
  EXPECT_EQ(v, 0.f);
  // A paused step at the target keeps the velocity a number.
  v = 0.f;
  // A speed found as distance over time would be 0 / 0 with a zero time step.
  EXPECT_EQ(SmoothDamp(2.f, 2.f, v, 0.3f, kInf, 0.f), 2.f);
  EXPECT_EQ(v, 0.f);
}

TEST(MathSmoothDamp, MaxSpeedCapsTheSpeed) {
  constexpr float dt = 1.f / 60.f, maxSpeed = 2.f;
  float x = 0.f, v = 0.f, fastest = 0.f;
  // Ten seconds at 2 units per second cover at most 20 of the 100 units, so the target stays far
  // off and the cap matters throughout.
  for (int step = 0; step < 600; ++step) {
    const float before = x;
    x = SmoothDamp(x, 100.f, v, 0.5f, maxSpeed, dt);
    // The speed is measured from the positions, so the cap is tested on the motion itself and not
    // on the value kept in v.
    fastest = std::max(fastest, (x - before) / dt);
  }
  EXPECT_LE(fastest, maxSpeed);
  EXPECT_GT(fastest, maxSpeed * 0.95f);  // and nearly reaches it on a long way
}

TEST(MathSmoothDamp, VectorFormMovesAlongTheLineLikeTheScalarOne) {
  const Vector3 from(1.f, 2.f, 3.f), to(4.f, -2.f, 3.f);  // 5 units apart
  // The difference (3, -4, 0) has length 5, so dir is a unit vector, and from + dir * s puts the
  // scalar run from 0 to 5 on the line in space.
  const Vector3 dir = (to - from) / 5.f;
  for (const float maxSpeed : {kInf, 3.f}) {
    Vector3 p = from, pv(0.f);
    float s = 0.f, sv = 0.f;
    for (int step = 0; step < 300; ++step) {
      p = SmoothDamp(p, to, pv, 0.4f, maxSpeed, 1.f / 60.f);
      s = SmoothDamp(s, 5.f, sv, 0.4f, maxSpeed, 1.f / 60.f);
      // A cap applied to each axis separately would bend the path off the line or let it run
      // faster than the scalar form, and would fail here.
      ASSERT_TRUE(Near(p, from + dir * s, 1e-4f)) << "step " << step << " max " << maxSpeed;
    }
    EXPECT_TRUE(Near(p, to, 1e-3f));
  }
  Vector3 v(50.f, 0.f, 0.f);
  // The rule for passing the target holds for vectors as well: 50 units per second for 0.1 seconds
  // against a distance of 1.
  EXPECT_EQ(SmoothDamp(Vector3(0.f), kRight, v, 1.f, kInf, 0.1f), kRight);
  EXPECT_EQ(v, Vector3(0.f));
}

// ---------------------------------------------------------------- Vector3

TEST(MathVector3, LengthsAndNormalize) {
  // The squares 9 + 16 + 144 add up to 169, whose root is 13.
  EXPECT_FLOAT_EQ(Magnitude(Vector3(3.f, 4.f, 12.f)), 13.f);
  EXPECT_FLOAT_EQ(SqrMagnitude(Vector3(3.f, 4.f, 12.f)), 169.f);
  EXPECT_FLOAT_EQ(Distance(Vector3(1.f, 1.f, 1.f), Vector3(4.f, 5.f, 1.f)), 5.f);
  struct Case {
    Vector3 v, expected;
  };
  const std::vector<Case> cases{
      {{3.f, 4.f, 0.f}, {0.6f, 0.8f, 0.f}},
      {{0.f, 0.f, -7.f}, {0.f, 0.f, -1.f}},
      {{0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}},
      {{1e-6f, 0.f, 0.f}, {0.f, 0.f, 0.f}},  // at most 1e-5 long: no direction
      {{2e-5f, 0.f, 0.f}, {1.f, 0.f, 0.f}},
  };
  for (const Case& c : cases) EXPECT_TRUE(Near(Normalize(c.v), c.expected)) << c.v.x;
}

TEST(MathVector3, ProductsAndProjections) {
  struct Case {
    const char* what;
    Vector3 actual, expected;
  };
  // The axis of Project and the normal of ProjectOnPlane need not have unit length: (2, 0, 0) on
  // (1, 1, 0) is 2 / 2 times the axis. A zero axis gives zero, and a zero normal leaves the vector
  // unchanged. ClampMagnitude halves (0, 6, 8), whose length is 10, to reach 5, and does not
  // lengthen a shorter vector.
  const std::vector<Case> cases{
      {"Cross x y", Cross(kRight, kUp), kForward},
      {"Cross y x", Cross(kUp, kRight), -kForward},
      {"Cross general", Cross(Vector3(1.f, 2.f, 3.f), Vector3(4.f, 5.f, 6.f)), {-3.f, 6.f, -3.f}},
      {"Scale", Scale(Vector3(1.f, 2.f, 3.f), Vector3(2.f, -1.f, 0.5f)), {2.f, -2.f, 1.5f}},
      {"Min", Min(Vector3(1.f, 5.f, -3.f), Vector3(2.f, 4.f, -4.f)), {1.f, 4.f, -4.f}},
      {"Max", Max(Vector3(1.f, 5.f, -3.f), Vector3(2.f, 4.f, -4.f)), {2.f, 5.f, -3.f}},
      {"Project", Project(Vector3(3.f, 4.f, 5.f), Vector3(0.f, 2.f, 0.f)), {0.f, 4.f, 0.f}},
      {"Project diagonal", Project(Vector3(2.f, 0.f, 0.f), Vector3(1.f, 1.f, 0.f)), {1.f, 1.f, 0.f}},
      {"Project on zero", Project(Vector3(3.f, 4.f, 5.f), Vector3(0.f)), {0.f, 0.f, 0.f}},
      {"ProjectOnPlane", ProjectOnPlane(Vector3(3.f, 4.f, 5.f), Vector3(0.f, 3.f, 0.f)),
       {3.f, 0.f, 5.f}},
      {"ProjectOnPlane zero normal", ProjectOnPlane(Vector3(3.f, 4.f, 5.f), Vector3(0.f)),
       {3.f, 4.f, 5.f}},
      {"Reflect off floor", Reflect(Vector3(1.f, -1.f, 0.f), kUp), {1.f, 1.f, 0.f}},
      {"Reflect head on", Reflect(Vector3(0.f, 0.f, 3.f), -kForward), {0.f, 0.f, -3.f}},
      {"ClampMagnitude long", ClampMagnitude(Vector3(0.f, 6.f, 8.f), 5.f), {0.f, 3.f, 4.f}},
      {"ClampMagnitude short", ClampMagnitude(Vector3(0.f, 0.6f, 0.8f), 5.f), {0.f, 0.6f, 0.8f}},
      {"Lerp clamps", Lerp(Vector3(0.f), Vector3(2.f, 4.f, 6.f), 3.f), {2.f, 4.f, 6.f}},
      {"LerpUnclamped", LerpUnclamped(Vector3(0.f), Vector3(2.f, 4.f, 6.f), -0.5f),
       {-1.f, -2.f, -3.f}},
      {"MoveTowards step", MoveTowards(Vector3(0.f), Vector3(0.f, 6.f, 8.f), 5.f), {0.f, 3.f, 4.f}},
      {"MoveTowards arrives", MoveTowards(Vector3(0.f), Vector3(0.f, 6.f, 8.f), 10.f),
       {0.f, 6.f, 8.f}},
      {"MoveTowards negative moves away", MoveTowards(Vector3(0.f), Vector3(0.f, 0.f, 2.f), -1.f),
       {0.f, 0.f, -1.f}},
  };
  for (const Case& c : cases) EXPECT_TRUE(Near(c.actual, c.expected)) << c.what;
  EXPECT_FLOAT_EQ(Dot(Vector3(1.f, 2.f, 3.f), Vector3(4.f, -5.f, 6.f)), 12.f);
}

TEST(MathVector3, AnglesAreUnsignedAndZeroForZeroVectors) {
  struct Case {
    Vector3 from, to;
    float expected;
  };
  // The length below which a vector has no angle lies between 1e-16 and 1e-8, far under the 1e-5
  // at which Normalize gives zero. Angle can therefore not be built on Normalize without failing
  // the 1e-8 row.
  const std::vector<Case> cases{
      {kRight, kUp, 90.f},
      {kRight, Vector3(5.f, 0.f, 0.f), 0.f},
      {kRight, -kRight, 180.f},
      {kForward, Vector3(1.f, 0.f, 1.f), 45.f},
      {Vector3(1.f, 1.f, 1.f), Vector3(1.f, 1.f, -1.f), 70.528779f},  // acos(1/3)
      {Vector3(0.f), kUp, 0.f},
      {Vector3(1e-8f, 0.f, 0.f), kUp, 90.f},  // short but still with a direction
      {Vector3(1e-16f, 0.f, 0.f), kUp, 0.f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Angle(c.from, c.to), c.expected, 1e-3f) << c.expected;
    EXPECT_NEAR(Angle(c.to, c.from), c.expected, 1e-3f) << c.expected;
  }
}

TEST(MathVector3, SignedAngleIsPositiveForAClockwiseTurnAboutTheAxis) {
  struct Case {
    Vector3 from, to, axis;
    float expected;
  };
  // The axis supplies only the sign. Seen from above, (1, 5, 1) lies 45 degrees to the right of
  // forward, yet the result is the full angle between the two vectors, 78.9, because nothing is
  // projected onto the plane of the axis.
  const std::vector<Case> cases{
      {kForward, kRight, kUp, 90.f},     // yaw right: the same turn as Euler(0, 90, 0)
      {kForward, -kRight, kUp, -90.f},
      {kForward, kRight, -kUp, -90.f},
      {kForward, -kUp, kRight, 90.f},    // pitch down: the same turn as Euler(90, 0, 0)
      {kRight, kUp, kForward, 90.f},     // roll: the same turn as Euler(0, 0, 90)
      {kForward, Vector3(1.f, 5.f, 1.f), kUp, 78.904197f},  // acos(1 / sqrt(27)), to the right
      {kForward, Vector3(-1.f, 5.f, 1.f), kUp, -78.904197f},
      {kForward, kForward, kUp, 0.f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(SignedAngle(c.from, c.to, c.axis), c.expected, 1e-3f) << c.expected;

  // Turning a vector by a known angle about an axis gives that angle back.
  const Vector3 axis = glm::normalize(Vector3(1.f, 2.f, -0.5f));
  // If from leaned towards the axis, the angle between it and its turned copy would be smaller
  // than the turn, and the comparison below would not hold.
  const Vector3 from = Cross(axis, kForward);  // perpendicular to the axis
  // The angles stop short of 180 on both sides, since at a half turn the sign is undecided and
  // rounding would choose it.
  for (const float angle : {-170.f, -90.f, -30.f, -1.f, 1.f, 45.f, 120.f, 179.f}) {
    const Vector3 to = glm::angleAxis(angle * Deg2Rad, axis) * from;
    EXPECT_NEAR(SignedAngle(from, to, axis), angle, 2e-3f) << angle;
    EXPECT_NEAR(SignedAngle(from, to, -axis), -angle, 2e-3f) << angle;
  }
}

TEST(MathVector3, SlerpTurnsTheDirectionAndLerpsTheLength) {
  // This is the sine and cosine of 45 degrees, so (r, 0, r) is the unit vector half way between
  // right and forward.
  const float r = std::sqrt(0.5f);
  struct Case {
    const char* what;
    Vector3 actual, expected;
  };
  // Direction and length are handled apart: half way from length 1 to length 3 is length 2, at 45
  // degrees. Without the clamp, t = 2 doubles the right angle to a half turn. A zero vector has no
  // direction to turn, so a plain lerp is expected.
  const std::vector<Case> cases{
      {"half way", Slerp(kRight, Vector3(0.f, 0.f, 3.f), 0.5f), Vector3(r, 0.f, r) * 2.f},
      {"a third", Slerp(kRight, kUp, 1.f / 3.f), {std::sqrt(3.f) / 2.f, 0.5f, 0.f}},
      {"clamped", Slerp(kRight, kUp, 2.f), kUp},
      {"unclamped past", SlerpUnclamped(kRight, kUp, 2.f), -kRight},
      {"unclamped before", SlerpUnclamped(kRight, kUp, -1.f), -kUp},
      {"same direction", Slerp(kUp, Vector3(0.f, 3.f, 0.f), 0.5f), {0.f, 2.f, 0.f}},
      {"from zero lerps", Slerp(Vector3(0.f), Vector3(0.f, 0.f, 4.f), 0.25f), {0.f, 0.f, 1.f}},
  };
  for (const Case& c : cases) EXPECT_TRUE(Near(c.actual, c.expected)) << c.what;

  // Opposite vectors turn about some perpendicular: a right angle half way.
  const Vector3 mid = Slerp(kRight, Vector3(-3.f, 0.f, 0.f), 0.5f);
  // Which perpendicular is taken is left open, so only the length, (1 + 3) / 2 = 2, and the right
  // angle are checked.
  EXPECT_NEAR(Magnitude(mid), 2.f, 1e-5f);
  EXPECT_NEAR(Dot(mid, kRight), 0.f, 1e-5f);
}

TEST(MathVector3, RotateTowardsLimitsTheTurnAndTheLengthChange) {
  const float r = std::sqrt(0.5f);
  struct Case {
    const char* what;
    Vector3 actual, expected;
  };
  // The turn limit is in radians here, whereas the quaternion form further down takes degrees. The
  // last argument limits the change of length separately, so going from length 1 towards 5 by at
  // most 1 gives 2. A negative turn leads away from the target and ends at the opposite direction,
  // however large it is.
  const std::vector<Case> cases{
      {"turn limited", RotateTowards(kRight, kForward, PI / 4.f, 0.f), {r, 0.f, r}},
      {"turn and grow", RotateTowards(kRight, Vector3(0.f, 0.f, 5.f), PI / 4.f, 1.f),
       Vector3(r, 0.f, r) * 2.f},
      {"arrives", RotateTowards(kRight, Vector3(0.f, 0.f, 2.f), PI, 5.f), {0.f, 0.f, 2.f}},
      {"turns away", RotateTowards(kRight, kForward, -PI / 4.f, 0.f), {r, 0.f, -r}},
      {"away stops opposite", RotateTowards(kRight, kForward, -10.f, 0.f), -kForward},
      {"zero current moves", RotateTowards(Vector3(0.f), Vector3(0.f, 0.f, 3.f), 1.f, 1.f),
       {0.f, 0.f, 1.f}},
  };
  for (const Case& c : cases) EXPECT_TRUE(Near(c.actual, c.expected)) << c.what;
}

TEST(MathVector3, EqualityHasTheEngineTolerance) {
  // This is wider than the scalar form, which would allow about 3e-6 at a value of 3: a gap of
  // 9e-6 still passes here and 2e-5 does not.
  EXPECT_TRUE(Approximately(Vector3(1.f, 2.f, 3.f), Vector3(1.f, 2.f, 3.000009f)));
  EXPECT_FALSE(Approximately(Vector3(1.f, 2.f, 3.f), Vector3(1.f, 2.f, 3.00002f)));
  EXPECT_TRUE(Approximately(Vector2(1.f, 2.f), Vector2(1.000009f, 2.f)));
  EXPECT_FALSE(Approximately(Vector2(1.f, 2.f), Vector2(1.00002f, 2.f)));
}

// ---------------------------------------------------------------- Vector2

TEST(MathVector2, Helpers) {
  const Vector2 x(1.f, 0.f), y(0.f, 1.f);
  EXPECT_NEAR(SignedAngle(x, y), 90.f, 1e-4f);  // counter-clockwise is positive
  EXPECT_NEAR(SignedAngle(y, x), -90.f, 1e-4f);
  EXPECT_NEAR(SignedAngle(x, Vector2(-1.f, -1.f)), -135.f, 1e-4f);
  EXPECT_NEAR(Angle(x, Vector2(1.f, 1.f)), 45.f, 1e-4f);
  EXPECT_EQ(Angle(Vector2(0.f), y), 0.f);
  EXPECT_FLOAT_EQ(Distance(Vector2(1.f, 1.f), Vector2(4.f, 5.f)), 5.f);
  EXPECT_FLOAT_EQ(Magnitude(Vector2(3.f, 4.f)), 5.f);
  EXPECT_FLOAT_EQ(Dot(Vector2(1.f, 2.f), Vector2(3.f, -4.f)), -5.f);
  EXPECT_TRUE(Near(Normalize(Vector2(3.f, 4.f)), Vector2(0.6f, 0.8f)));
  EXPECT_TRUE(Near(Normalize(Vector2(1e-6f, 0.f)), Vector2(0.f)));
  // A quarter turn counter-clockwise takes (x, y) to (-y, x), with the length kept.
  EXPECT_TRUE(Near(Perpendicular(Vector2(2.f, 1.f)), Vector2(-1.f, 2.f)));
  EXPECT_TRUE(Near(Lerp(Vector2(0.f), Vector2(2.f, 4.f), 1.5f), Vector2(2.f, 4.f)));
  EXPECT_TRUE(Near(LerpUnclamped(Vector2(0.f), Vector2(2.f, 4.f), 1.5f), Vector2(3.f, 6.f)));
  EXPECT_TRUE(Near(MoveTowards(Vector2(0.f), Vector2(6.f, 8.f), 5.f), Vector2(3.f, 4.f)));
  EXPECT_TRUE(Near(MoveTowards(Vector2(0.f), Vector2(6.f, 8.f), 50.f), Vector2(6.f, 8.f)));
}

// ---------------------------------------------------------------- Quaternion

TEST(MathQuaternion, EulerTurnsTheAxesLeftHanded) {
  // This is the cosine of 30 degrees: pitching forward down by 30 gives (0, -sin 30, cos 30) = (0,
  // -0.5, h).
  const float h = std::sqrt(3.f) / 2.f;
  struct Case {
    Vector3 euler, input, expected;
  };
  const std::vector<Case> cases{
      {{0.f, 90.f, 0.f}, kForward, kRight},     // yaw right
      {{0.f, -90.f, 0.f}, kForward, -kRight},
      {{90.f, 0.f, 0.f}, kForward, -kUp},       // pitch down
      {{-90.f, 0.f, 0.f}, kForward, kUp},
      {{0.f, 0.f, 90.f}, kRight, kUp},          // roll
      {{30.f, 0.f, 0.f}, kForward, {0.f, -0.5f, h}},
      // z first, then x, then y:
      {{90.f, 0.f, 90.f}, kRight, kForward},    // roll right to up, pitch up to forward
      {{0.f, 90.f, 90.f}, kUp, kForward},       // roll up to left, yaw left to forward
      {{90.f, 90.f, 0.f}, kRight, -kForward},   // pitch keeps right, yaw turns it back
      {{90.f, 90.f, 0.f}, kForward, -kUp},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Near(Rotate(Euler(c.euler), c.input), c.expected))
        << c.euler.x << ", " << c.euler.y << ", " << c.euler.z;
    // The overload with three floats and the plain quaternion product must agree with Euler of a
    // vector and Rotate.
    EXPECT_TRUE(Near(Euler(c.euler.x, c.euler.y, c.euler.z) * c.input, c.expected));
  }
  EXPECT_TRUE(SameRotation(Euler(0.f, 0.f, 0.f), Identity()));
}

TEST(MathQuaternion, EulerIsYawTimesPitchTimesRoll) {
  const std::vector<Vector3> angles{
      {10.f, 20.f, 30.f}, {-45.f, 130.f, 75.f}, {89.f, -10.f, 200.f}, {270.f, 33.f, -12.f}};
  for (const Vector3& e : angles) {
    // A product of quaternions applies its right-hand factor first, so the roll has to stand last
    // and the yaw first.
    const Quaternion composed = glm::angleAxis(e.y * Deg2Rad, kUp) *
                                glm::angleAxis(e.x * Deg2Rad, kRight) *
                                glm::angleAxis(e.z * Deg2Rad, kForward);
    EXPECT_TRUE(SameRotation(Euler(e), composed)) << e.x << ", " << e.y << ", " << e.z;
    // The same product is built again with the tested AngleAxis, which takes degrees and so needs
    // no conversion.
    EXPECT_TRUE(SameRotation(Euler(e), AngleAxis(e.y, kUp) * AngleAxis(e.x, kRight) *
                                           AngleAxis(e.z, kForward)));
  }
}

TEST(MathQuaternion, EulerAnglesRoundTripIntoZeroTo360IncludingThePoles) {
  struct Case {
    Vector3 euler, expected;
  };
  // Many triples describe one rotation, so the expected column shows which one is picked. Full
  // turns drop out: 370 reads as 10, -370 as 350 and 725 as 5. A pitch of 120 goes over the top
  // and reads as 60 with yaw and roll turned by 180. At pitch 90, yaw and roll share one axis, so
  // 30 and 40 leave 30 - 40 = -10, read as 350.
  const std::vector<Case> cases{
      {{0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}},
      {{10.f, 20.f, 30.f}, {10.f, 20.f, 30.f}},
      {{-10.f, -20.f, -30.f}, {350.f, 340.f, 330.f}},
      {{45.f, 180.f, 270.f}, {45.f, 180.f, 270.f}},
      {{89.f, 10.f, 20.f}, {89.f, 10.f, 20.f}},
      {{-89.f, 200.f, 100.f}, {271.f, 200.f, 100.f}},
      {{0.f, 360.f, 0.f}, {0.f, 0.f, 0.f}},
      {{370.f, -370.f, 725.f}, {10.f, 350.f, 5.f}},
      {{180.f, 0.f, 0.f}, {0.f, 180.f, 180.f}},    // pitch is kept within +-90
      {{120.f, 0.f, 0.f}, {60.f, 180.f, 180.f}},
      {{90.f, 30.f, 0.f}, {90.f, 30.f, 0.f}},      // poles: z is 0 ...
      {{90.f, 30.f, 40.f}, {90.f, 350.f, 0.f}},    // ... looking down only y - z counts
      {{-90.f, 30.f, 40.f}, {270.f, 70.f, 0.f}},   // ... looking up only y + z counts
      {{270.f, 0.f, 0.f}, {270.f, 0.f, 0.f}},
      {{90.f, 0.f, 0.f}, {90.f, 0.f, 0.f}},
  };
  for (const Case& c : cases) {
    const Quaternion q = Euler(c.euler);
    const Vector3 e = EulerAngles(q);
    EXPECT_TRUE(SameAngles(e, c.expected)) << c.euler.x << ", " << c.euler.y << ", " << c.euler.z;
    for (const float a : {e.x, e.y, e.z}) {
      EXPECT_GE(a, 0.f);
      // The bound is strict because adding 360 to a tiny negative angle can round to exactly 360,
      // which must come back as 0.
      EXPECT_LT(a, 360.f);
    }
    EXPECT_TRUE(SameRotation(Euler(e), q));
    EXPECT_TRUE(SameRotation(Euler(EulerAngles(-q)), q));  // the sign of q does not matter
  }
}

TEST(MathQuaternion, EulerAnglesRebuildEveryRotationOfAGrid) {
  // The steps of 7.5 are exact in float, so the pitch reaches both -90 and 90. Yaw and roll run
  // beyond a full turn or a half turn, so that their wrapping is exercised too.
  for (float x = -90.f; x <= 90.f; x += 7.5f)
    for (float y = -180.f; y < 540.f; y += 37.f)
      for (float z = -200.f; z <= 200.f; z += 45.f) {
        const Quaternion q = Euler(x, y, z);
        // The first failure ends the test, since one fault could otherwise report thousands of
        // grid points.
        ASSERT_TRUE(SameRotation(Euler(EulerAngles(q)), q)) << x << ", " << y << ", " << z;
        // Of the pitch values on the grid this leaves out just -90 and 90; the nearest others are
        // at 82.5.
        if (std::abs(x) < 89.f) {  // away from the poles the angles themselves come back
          ASSERT_TRUE(SameAngles(EulerAngles(q), Vector3(x, y, z)))
              << x << ", " << y << ", " << z;
        }
      }
}

TEST(MathQuaternion, EulerAnglesNearThePolesStillRebuildTheRotation) {
  // The sine of the pitch is almost flat near a pole, about 0.9999985 at 89.9 degrees, so a small
  // rounding error there becomes a visible angle. That is why the rotation is compared with 1e-4
  // instead of the tighter default, and the angles are not compared at all.
  for (const float x : {89.9f, 89.999f, 89.9999f, 90.0001f, 90.01f, -89.9f, -89.9999f, -90.0001f})
    for (const Vector3 yz : {Vector3(0.f, 0.f, 0.f), Vector3(0.f, 30.f, 40.f),
                             Vector3(0.f, -120.f, 170.f)}) {
      const Quaternion q = Euler(x, yz.y, yz.z);
      EXPECT_TRUE(SameRotation(Euler(EulerAngles(q)), q, 1e-4f)) << x << ", " << yz.y << ", "
                                                                  << yz.z;
    }
  // Looking straight down reads as a plain pitch.
  EXPECT_TRUE(SameAngles(EulerAngles(LookRotation(-kUp)), Vector3(90.f, 0.f, 0.f)));
}

TEST(MathQuaternion, LookRotation) {
  struct Case {
    Vector3 forward, up, expectedEuler;
  };
  // Neither argument needs unit length, and up need not be perpendicular to forward. An up of (1,
  // 1, 0) leans 45 degrees to the right, which is a roll of -45 and so 315. When forward is
  // parallel to up, up says nothing about the roll, and when forward is zero there is no direction
  // to turn to.
  const std::vector<Case> cases{
      {kRight, kUp, {0.f, 90.f, 0.f}},
      {-kForward, kUp, {0.f, 180.f, 0.f}},
      {kForward, kUp, {0.f, 0.f, 0.f}},
      {Vector3(1.f, 0.f, 1.f), kUp, {0.f, 45.f, 0.f}},
      {Vector3(0.f, -1.f, 1.f), kUp, {45.f, 0.f, 0.f}},
      {Vector3(0.f, 0.f, 5.f), Vector3(1.f, 1.f, 0.f), {0.f, 0.f, 315.f}},  // rolled right
      {-kUp, kUp, {90.f, 0.f, 0.f}},     // parallel to up: shortest turn of +z
      {kUp, kUp, {270.f, 0.f, 0.f}},
      {Vector3(0.f), kUp, {0.f, 0.f, 0.f}},  // nothing to look at: identity
  };
  for (const Case& c : cases)
    EXPECT_TRUE(SameRotation(LookRotation(c.forward, c.up), Euler(c.expectedEuler)))
        << c.forward.x << ", " << c.forward.y << ", " << c.forward.z;
  EXPECT_TRUE(SameRotation(LookRotation(kRight), Euler(0.f, 90.f, 0.f)));  // default up

  // In general forward is kept and up leans towards the given up.
  const Vector3 forward(2.f, -1.f, 3.f), up(0.3f, 1.f, -0.2f);
  const Quaternion q = LookRotation(forward, up);
  EXPECT_TRUE(Near(q * kForward, glm::normalize(forward)));
  // A right axis at a right angle to the given up puts the rotated up in the plane of forward and
  // up. Two directions in that plane are perpendicular to forward, and the next check picks the
  // one on the side of up.
  EXPECT_NEAR(Dot(q * kRight, up), 0.f, 1e-5f);
  EXPECT_GT(Dot(q * kUp, up), 0.f);
  EXPECT_NEAR(glm::length(q), 1.f, 1e-5f);
}

TEST(MathQuaternion, FromToRotationIsTheShortestTurn) {
  struct Case {
    Vector3 from, to;
    float angle;
  };
  const std::vector<Case> cases{
      {kForward, kRight, 90.f},
      {Vector3(0.f, 3.f, 0.f), Vector3(0.f, 0.f, -2.f), 90.f},
      {Vector3(1.f, 2.f, 3.f), Vector3(-2.f, 0.5f, 1.f), 76.509465f},  // acos(2 / sqrt(14 * 5.25))
      {kRight, -kRight, 180.f},
      {kUp, Vector3(0.f, -4.f, 0.f), 180.f},
      {Vector3(1.f, 1.f, 1.f), Vector3(-1.f, -1.f, -1.f), 180.f},
      {kUp, kUp * 2.f, 0.f},
  };
  for (const Case& c : cases) {
    const Quaternion q = FromToRotation(c.from, c.to);
    // For opposite vectors many axes give a shortest turn, so the test checks where the vector
    // ends and how large the turn is, not the axis.
    EXPECT_TRUE(Near(q * glm::normalize(c.from), glm::normalize(c.to))) << c.angle;
    // An arc cosine is coarse near 1: half an angle read from one float step below 1 already makes
    // about 0.04 degrees for the whole, which matters for the row that expects 0.
    EXPECT_NEAR(Angle(Identity(), q), c.angle, 0.05f);
  }
  EXPECT_TRUE(SameRotation(FromToRotation(kForward, kRight), Euler(0.f, 90.f, 0.f)));
  EXPECT_TRUE(SameRotation(FromToRotation(Vector3(0.f), kRight), Identity()));
}

TEST(MathQuaternion, AngleAxisAndBack) {
  struct Case {
    float angle;
    Vector3 axis;
    float expectedAngle;
    Vector3 expectedAxis;
  };
  const Vector3 diag = glm::normalize(Vector3(1.f, 1.f, 0.f));
  // The angle comes back positive, so -45 about right reads as 45 about the opposite axis. A turn
  // of 270 is not shortened to 90 the other way: its w, the cosine of 135 degrees, is negative,
  // and that sign is kept.
  const std::vector<Case> cases{
      {30.f, kUp, 30.f, kUp},
      {90.f, Vector3(0.f, 0.f, 7.f), 90.f, kForward},  // axis need not be unit length
      {270.f, diag, 270.f, diag},
      {-45.f, kRight, 45.f, -kRight},
      {0.05f, kUp, 0.05f, kUp},
  };
  for (const Case& c : cases) {
    // The outputs start with values that no row expects, so a call that failed to write them would
    // show.
    float angle = -1.f;
    Vector3 axis(0.f);
    ToAngleAxis(AngleAxis(c.angle, c.axis), angle, axis);
    EXPECT_NEAR(angle, c.expectedAngle, 1e-3f) << c.angle;
    EXPECT_TRUE(Near(axis, c.expectedAxis)) << c.angle;
  }
  float angle = -1.f;
  Vector3 axis(0.f);
  // A rotation by nothing has no axis of its own, so a fixed one, right, is returned together with
  // an angle of exactly 0.
  ToAngleAxis(Identity(), angle, axis);
  EXPECT_EQ(angle, 0.f);
  EXPECT_EQ(axis, kRight);
  EXPECT_TRUE(SameRotation(AngleAxis(40.f, Vector3(0.f)), Identity()));
  // A positive angle about up turns forward towards right.
  EXPECT_TRUE(Near(AngleAxis(90.f, kUp) * kForward, kRight));
}

TEST(MathQuaternion, AngleDotAndEquality) {
  const Quaternion yaw90 = Euler(0.f, 90.f, 0.f);
  EXPECT_NEAR(Angle(Identity(), yaw90), 90.f, 1e-3f);
  EXPECT_NEAR(Angle(Identity(), Euler(0.f, 270.f, 0.f)), 90.f, 1e-3f);  // the short way
  EXPECT_NEAR(Angle(yaw90, -yaw90), 0.f, 1e-6f);
  // The roll acts before the shared pitch, so the two rotations differ by the roll of 40 alone.
  EXPECT_NEAR(Angle(Euler(10.f, 0.f, 0.f), Euler(10.f, 0.f, 40.f)), 40.f, 1e-3f);
  // The dot product of unit quaternions is the cosine of half the angle between them, here of 45
  // degrees.
  EXPECT_NEAR(Dot(Identity(), yaw90), std::sqrt(0.5f), 1e-6f);
  // As dot products, 0.1 degrees is about 1 - 3.8e-7 and 0.2 degrees about 1 - 1.5e-6, so the
  // limit lies between these two.
  EXPECT_TRUE(Approximately(Identity(), Euler(0.f, 0.1f, 0.f)));   // within about 0.16 degrees
  EXPECT_FALSE(Approximately(Identity(), Euler(0.f, 0.2f, 0.f)));
  EXPECT_FALSE(Approximately(yaw90, -yaw90));  // the same rotation, yet not equal
  EXPECT_TRUE(SameRotation(yaw90 * Inverse(yaw90), Identity()));
  EXPECT_TRUE(SameRotation(Inverse(yaw90), Euler(0.f, -90.f, 0.f)));
  // The constructor takes w first, so this is w = 2 and y = 2, a yaw of 90 once scaled to length
  // one. A quaternion of zeros cannot be scaled and becomes the identity.
  EXPECT_TRUE(SameRotation(Normalize(Quaternion(2.f, 0.f, 2.f, 0.f)), yaw90));
  EXPECT_TRUE(SameRotation(Normalize(Quaternion(0.f, 0.f, 0.f, 0.f)), Identity()));
}

TEST(MathQuaternion, InterpolationsTakeTheShortArc) {
  const Quaternion yaw90 = Euler(0.f, 90.f, 0.f);
  struct Case {
    const char* what;
    Quaternion actual, expected;
  };
  // A negated target is the same rotation, but without a sign change the path to it would go the
  // long way round. The tiny angle and the pair of equal rotations cover the place where dividing
  // by the sine of the angle, or by the angle itself, would break down. RotateTowards takes its
  // limit in degrees, and a negative limit turns away from the target.
  const std::vector<Case> cases{
      {"Slerp half", Slerp(Identity(), yaw90, 0.5f), Euler(0.f, 45.f, 0.f)},
      {"Slerp quarter", Slerp(Identity(), yaw90, 0.25f), Euler(0.f, 22.5f, 0.f)},
      {"Slerp clamps", Slerp(Identity(), yaw90, 2.f), yaw90},
      {"SlerpUnclamped", SlerpUnclamped(Identity(), yaw90, 2.f), Euler(0.f, 180.f, 0.f)},
      {"Slerp negated target", Slerp(Identity(), -yaw90, 0.5f), Euler(0.f, 45.f, 0.f)},
      {"Slerp tiny angle", Slerp(Identity(), Euler(0.f, 1e-4f, 0.f), 0.5f), Identity()},
      {"Lerp half", Lerp(Identity(), yaw90, 0.5f), Euler(0.f, 45.f, 0.f)},
      {"Lerp clamps", Lerp(Identity(), yaw90, -1.f), Identity()},
      {"Lerp negated target", Lerp(Identity(), -yaw90, 0.5f), Euler(0.f, 45.f, 0.f)},
      {"RotateTowards step", RotateTowards(Identity(), yaw90, 30.f), Euler(0.f, 30.f, 0.f)},
      {"RotateTowards arrives", RotateTowards(Identity(), yaw90, 120.f), yaw90},
      {"RotateTowards away", RotateTowards(Identity(), yaw90, -30.f), Euler(0.f, -30.f, 0.f)},
      {"RotateTowards same", RotateTowards(yaw90, yaw90, 5.f), yaw90},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(SameRotation(c.actual, c.expected)) << c.what;
    // SameRotation looks at the axes within a tolerance, so the unit length is checked separately,
    // above all for Lerp, whose blend is shorter than one until it is normalized.
    EXPECT_NEAR(glm::length(c.actual), 1.f, 1e-5f) << c.what;
  }
  // Lerp runs along the chord, not the arc: a quarter of the way to a 170 degree
  // yaw is 2 atan(0.25 sin 85 / (1 - 0.25 (1 - cos 85))) = 35.77 degrees, not 42.5.
  const double h = 85.0 * 3.14159265358979 / 180.0;
  // In the plane of w and y the identity is the point (1, 0) and the target (cos h, sin h). A
  // quarter of the way along the straight line between them has these two coordinates, and atan2
  // gives its direction. A quaternion holds half the turn, hence the factor 2.
  const double chordQuarter = 2.0 * std::atan2(0.25 * std::sin(h), 1.0 - 0.25 * (1.0 - std::cos(h)));
  EXPECT_NEAR(Angle(Identity(), Lerp(Identity(), Euler(0.f, 170.f, 0.f), 0.25f)),
              chordQuarter * 180.0 / 3.14159265358979, 1e-3);
}

// ---------------------------------------------------------------- Matrix4x4

TEST(MathMatrix, TrsScalesThenRotatesThenMoves) {
  const Matrix4x4 m = TRS(Vector3(1.f, 2.f, 3.f), Euler(0.f, 90.f, 0.f), Vector3(2.f, 3.f, 4.f));
  // (1, 1, 1) scaled to (2, 3, 4), yawed right to (4, 3, -2), moved to (5, 5, 1).
  EXPECT_TRUE(Near(MultiplyPoint3x4(m, Vector3(1.f)), Vector3(5.f, 5.f, 1.f)));
  // The bottom row of such a matrix keeps w at 1, so the two point forms must agree. The vector
  // form on the next line leaves out the move and gives (4, 3, -2).
  EXPECT_TRUE(Near(MultiplyPoint(m, Vector3(1.f)), Vector3(5.f, 5.f, 1.f)));
  EXPECT_TRUE(Near(MultiplyVector(m, Vector3(1.f)), Vector3(4.f, 3.f, -2.f)));
  const Matrix4x4 inv = Inverse(m);
  EXPECT_TRUE(Near(MultiplyPoint3x4(inv, Vector3(5.f, 5.f, 1.f)), Vector3(1.f), 1e-5f));
  EXPECT_TRUE(Near(MultiplyVector(inv, Vector3(4.f, 3.f, -2.f)), Vector3(1.f), 1e-5f));
  // A flattened transform has no inverse: all zero.
  EXPECT_EQ(Inverse(TRS(Vector3(1.f), Identity(), Vector3(1.f, 0.f, 1.f))), Matrix4x4(0.f));
}

TEST(MathMatrix, PerspectiveLooksDownPlusZIntoOpenGlClipSpace) {
  constexpr float fov = 60.f, aspect = 16.f / 9.f, n = 0.3f, f = 1000.f;
  const Matrix4x4 p = Perspective(fov, aspect, n, f);
  // The field of view is the full vertical angle, so its half is used. At depth z the visible half
  // height is z * tanHalf, and the half width is that times the aspect.
  const float tanHalf = std::tan(30.f * 3.14159265f / 180.f);
  struct Case {
    const char* what;
    Vector3 view, ndc;
  };
  // Depth of a view-space z in NDC: (f + n) / (f - n) - 2fn / ((f - n) z).
  const auto ndcZ = [&](float z) { return (f + n) / (f - n) - 2.f * f * n / ((f - n) * z); };
  // At z = n the depth formula gives (n - f) / (f - n) = -1, and at z = f it gives 1. In between
  // it is far from linear: with these planes a depth of 10 is already at about 0.94. The corner
  // rows place points on the edge of the view at different depths, which must all reach the same x
  // and y.
  const std::vector<Case> cases{
      {"axis point to the centre", {0.f, 0.f, 10.f}, {0.f, 0.f, ndcZ(10.f)}},
      {"near plane", {0.f, 0.f, n}, {0.f, 0.f, -1.f}},
      {"far plane", {0.f, 0.f, f}, {0.f, 0.f, 1.f}},
      {"top right corner", {5.f * tanHalf * aspect, 5.f * tanHalf, 5.f}, {1.f, 1.f, ndcZ(5.f)}},
      {"bottom left corner", {-20.f * tanHalf * aspect, -20.f * tanHalf, 20.f},
       {-1.f, -1.f, ndcZ(20.f)}},
      {"half way up", {0.f, 0.5f * 8.f * tanHalf, 8.f}, {0.f, 0.5f, ndcZ(8.f)}},
  };
  for (const Case& c : cases) EXPECT_TRUE(Near(MultiplyPoint(p, c.view), c.ndc, 2e-5f)) << c.what;
  EXPECT_FLOAT_EQ((p * Vector4(1.f, 2.f, 7.f, 1.f)).w, 7.f);  // clip w is the depth
  // Unprojecting the NDC centre at depth 0 gives a point on the view axis in front.
  const Vector3 back = MultiplyPoint(Inverse(p), Vector3(0.f, 0.f, 0.f));
  EXPECT_NEAR(back.x, 0.f, 1e-6f);
  EXPECT_NEAR(back.y, 0.f, 1e-6f);
  // Depth 0 in NDC belongs to z = 2fn / (f + n), about 0.6, not far behind the near plane at 0.3.
  EXPECT_GT(back.z, n);
}

TEST(MathMatrix, OrthoMapsTheBoxToTheCube) {
  const Matrix4x4 o = Ortho(-2.f, 2.f, -1.f, 1.f, 0.1f, 100.f);
  EXPECT_TRUE(Near(MultiplyPoint(o, Vector3(2.f, 1.f, 0.1f)), Vector3(1.f, 1.f, -1.f)));
  EXPECT_TRUE(Near(MultiplyPoint(o, Vector3(-2.f, -1.f, 100.f)), Vector3(-1.f, -1.f, 1.f)));
  // The middle of the depth range is (0.1 + 100) / 2 = 50.05, and since depth is linear here it
  // lands on 0.
  EXPECT_TRUE(Near(MultiplyPoint(o, Vector3(0.f, 0.f, 50.05f)), Vector3(0.f)));
  // An off-centre box shows that the offset is applied: x = 7.5 of 10 gives 2 * 0.75 - 1 = 0.5,
  // and y = 1.25 of 5 gives 2 * 0.25 - 1 = -0.5.
  const Matrix4x4 offset = Ortho(0.f, 10.f, 0.f, 5.f, 1.f, 3.f);
  EXPECT_TRUE(Near(MultiplyPoint(offset, Vector3(7.5f, 1.25f, 2.f)), Vector3(0.5f, -0.5f, 0.f)));
}

// ---------------------------------------------------------------- Color

TEST(MathColor, LerpClampsT) {
  const Color a(0.f, 0.5f, 1.f, 1.f), b(1.f, 0.5f, 0.f, 0.f);
  // Alpha is blended like the other channels. The factors and channels are exact in binary, so the
  // results can be compared for equality.
  EXPECT_EQ(Lerp(a, b, 0.25f), Color(0.25f, 0.5f, 0.75f, 0.75f));
  EXPECT_EQ(Lerp(a, b, 3.f), b);
  // Without the clamp the result may leave the range 0 to 1, and the channels are not cut back.
  EXPECT_EQ(LerpUnclamped(a, b, 2.f), Color(2.f, 0.5f, -1.f, -1.f));
}

TEST(MathColor, Color32RoundsHalvesToEvenAndClamps) {
  struct Case {
    Color c;
    Color32 expected;
  };
  // Channels outside 0 to 1 are clamped, so 1.5 gives 255 and -0.2 gives 0, and 0.998 * 255 =
  // 254.49 rounds down to 254. A NaN channel must become 0, since converting NaN straight to an
  // integer is undefined.
  const std::vector<Case> cases{
      // These channels times 255 are exactly 127.5, 126.5 and 2.5: halves go to even.
      {{0.5f, 0.496078432f, 0.00980392192f, 1.f}, {128, 126, 2, 255}},
      {{1.5f, -0.2f, 0.502f, 0.998f}, {255, 0, 128, 254}},
      {{kNaN, 0.2f, 1.f, 0.f}, {0, 51, 255, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(ToColor32(c.c), c.expected) << c.c.r;
  // Each of the 256 byte values must survive the way to float and back. Dividing by 255 is not
  // exact, so this depends on rounding and would fail if the conversion cut off the fraction.
  for (int i = 0; i < 256; ++i) {
    const auto b = static_cast<std::uint8_t>(i);
    const Color32 c32{b, b, b, b};
    EXPECT_EQ(ToColor32(ToColor(c32)), c32) << i;
    EXPECT_FLOAT_EQ(ToColor(c32).r, i / 255.f);
  }
}

TEST(MathColor, HsvOfKnownColours) {
  struct Case {
    Color rgb;
    float h, s, v;
  };
  // Hue runs from 0 to 1 for the full circle. For (0.2, 0.4, 0.8) the largest channel is blue and
  // the spread 0.6, so the hue is (4 + (0.2 - 0.4) / 0.6) / 6 = 11/18, and the saturation is 0.6 /
  // 0.8 = 0.75. Greys and black have no hue and report 0, black also without dividing by its value
  // of 0.
  const std::vector<Case> cases{
      {{1.f, 0.f, 0.f}, 0.f, 1.f, 1.f},          {{1.f, 1.f, 0.f}, 1.f / 6.f, 1.f, 1.f},
      {{0.f, 1.f, 0.f}, 1.f / 3.f, 1.f, 1.f},    {{0.f, 1.f, 1.f}, 0.5f, 1.f, 1.f},
      {{0.f, 0.f, 1.f}, 2.f / 3.f, 1.f, 1.f},    {{1.f, 0.f, 1.f}, 5.f / 6.f, 1.f, 1.f},
      {{1.f, 0.5f, 0.f}, 1.f / 12.f, 1.f, 1.f},  {{0.5f, 0.25f, 0.25f}, 0.f, 0.5f, 0.5f},
      {{0.2f, 0.4f, 0.8f}, 11.f / 18.f, 0.75f, 0.8f},
      {{0.5f, 0.5f, 0.5f}, 0.f, 0.f, 0.5f},      {{0.f, 0.f, 0.f}, 0.f, 0.f, 0.f},
  };
  for (const Case& c : cases) {
    float h = -1.f, s = -1.f, v = -1.f;
    RGBToHSV(c.rgb, h, s, v);
    EXPECT_NEAR(h, c.h, 1e-6f) << c.rgb.r << ", " << c.rgb.g << ", " << c.rgb.b;
    EXPECT_NEAR(s, c.s, 1e-6f);
    EXPECT_NEAR(v, c.v, 1e-6f);
    const Color back = HSVToRGB(c.h, c.s, c.v);
    EXPECT_NEAR(back.r, c.rgb.r, 1e-6f) << c.h;
    EXPECT_NEAR(back.g, c.rgb.g, 1e-6f) << c.h;
    EXPECT_NEAR(back.b, c.rgb.b, 1e-6f) << c.h;
    EXPECT_EQ(back.a, 1.f);
  }
}

TEST(MathColor, HsvHueWrapsAndHdrIsOptional) {
  // A hue of 1 is the same red as 0, and -1/6 wraps to 5/6, which is magenta.
  EXPECT_EQ(HSVToRGB(1.f, 1.f, 1.f), Color(1.f, 0.f, 0.f, 1.f));
  const Color magenta = HSVToRGB(-1.f / 6.f, 1.f, 1.f);
  EXPECT_NEAR(magenta.r, 1.f, 1e-6f);
  EXPECT_NEAR(magenta.g, 0.f, 1e-6f);
  EXPECT_NEAR(magenta.b, 1.f, 1e-6f);
  // By default a value above 1 is kept, which allows bright HDR colours; passing false limits the
  // channels to 1.
  EXPECT_EQ(HSVToRGB(0.f, 1.f, 2.f), Color(2.f, 0.f, 0.f, 1.f));
  EXPECT_EQ(HSVToRGB(0.f, 1.f, 2.f, false), Color(1.f, 0.f, 0.f, 1.f));
  EXPECT_EQ(HSVToRGB(0.3f, 0.f, 2.f, false), Color(1.f, 1.f, 1.f, 1.f));
  EXPECT_EQ(HSVToRGB(kNaN, 1.f, 1.f).a, 1.f);  // no crash on a broken hue
  // Steps of 0.125 are exact, so each channel takes nine values including both ends, 729 colours
  // in all. That covers ties between channels and greys, where the choice of the largest channel
  // is delicate.
  for (float r = 0.f; r <= 1.f; r += 0.125f)
    for (float g = 0.f; g <= 1.f; g += 0.125f)
      for (float b = 0.f; b <= 1.f; b += 0.125f) {
        float h, s, v;
        RGBToHSV(Color(r, g, b), h, s, v);
        ASSERT_GE(h, 0.f);
        ASSERT_LE(h, 1.f);
        const Color back = HSVToRGB(h, s, v);
        ASSERT_NEAR(back.r, r, 1e-5f) << r << ", " << g << ", " << b;
        ASSERT_NEAR(back.g, g, 1e-5f) << r << ", " << g << ", " << b;
        ASSERT_NEAR(back.b, b, 1e-5f) << r << ", " << g << ", " << b;
      }
}

// ---------------------------------------------------------------- Bounds

TEST(MathBounds, ContainsEncapsulateAndIntersects) {
  // The second member is half the size, so this box runs from (-1, -2, -3) to (1, 2, 3). Points on
  // its surface count as inside.
  const Bounds box{Vector3(0.f), Vector3(1.f, 2.f, 3.f)};
  struct PointCase {
    Vector3 p;
    bool inside;
  };
  const std::vector<PointCase> points{{{0.f, 0.f, 0.f}, true},   {{1.f, 2.f, 3.f}, true},
                                      {{-1.f, -2.f, -3.f}, true}, {{1.01f, 0.f, 0.f}, false},
                                      {{0.f, 0.f, -3.1f}, false}};
  for (const PointCase& c : points) EXPECT_EQ(Contains(box, c.p), c.inside) << c.p.x << c.p.z;

  Bounds grown = box;
  // Growing to a point moves just the sides it lies beyond: x up to 3 and z down to -5, while y
  // stays.
  Encapsulate(grown, Vector3(3.f, 0.f, -5.f));
  EXPECT_TRUE(Near(grown.min(), Vector3(-1.f, -2.f, -5.f)));
  EXPECT_TRUE(Near(grown.max(), Vector3(3.f, 2.f, 3.f)));
  // This box reaches from y = 9 to 11 and is already covered on x and z, so only the upper y side
  // moves.
  Encapsulate(grown, Bounds{Vector3(0.f, 10.f, 0.f), Vector3(1.f)});
  EXPECT_TRUE(Near(grown.min(), Vector3(-1.f, -2.f, -5.f)));
  EXPECT_TRUE(Near(grown.max(), Vector3(3.f, 11.f, 3.f)));
  // The centre has to follow the new sides: (-1 + 3) / 2 = 1, (-2 + 11) / 2 = 4.5 and (-5 + 3) / 2
  // = -1.
  EXPECT_TRUE(Near(grown.center, Vector3(1.f, 4.5f, -1.f)));

  struct BoxCase {
    Bounds other;
    bool intersects;
  };
  // Touching counts as meeting: a box centred at x = 2 with half size 1 begins at x = 1, where the
  // first one ends, and one centred at 2.1 begins at 1.1 and misses. The box around the other
  // shows that testing corners alone is not enough. The last one leaves a gap of 0.1 on each axis.
  const std::vector<BoxCase> boxes{
      {{Vector3(0.5f, 0.f, 0.f), Vector3(0.1f)}, true},   // inside
      {{Vector3(2.f, 0.f, 0.f), Vector3(1.f)}, true},     // touching a face
      {{Vector3(2.1f, 0.f, 0.f), Vector3(1.f)}, false},
      {{Vector3(0.f, 0.f, 0.f), Vector3(5.f)}, true},     // around it
      {{Vector3(1.5f, 2.5f, 3.5f), Vector3(0.4f)}, false},
  };
  for (const BoxCase& c : boxes) {
    EXPECT_EQ(Intersects(box, c.other), c.intersects) << c.other.center.x;
    // The test must not depend on which box comes first, which matters most when one contains the
    // other.
    EXPECT_EQ(Intersects(c.other, box), c.intersects) << c.other.center.x;
  }
}

}  // namespace
}  // namespace Engine::Math
