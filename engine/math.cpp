/*
 * Implements scalar, vector, quaternion, matrix, colour and bounds arithmetic as free functions
 * that keep no state; the SmoothDamp pair hands its velocity back through a reference the caller
 * keeps. Angles are in degrees, except in the vector RotateTowards, which takes radians. For
 * vectors, quaternions and colours, Lerp limits t to 0..1 and forwards to LerpUnclamped, so the
 * formula lives in one place. Degenerate input such as a zero vector or a singular matrix gets a
 * fixed fallback, and LookRotation and FromToRotation test for the zero vector that Normalize
 * returns.
 */
#include "engine/math.hpp"

#include <algorithm>
#include <cmath>

namespace Engine::Math {
namespace {

constexpr float kVectorEpsilon = 1e-5f;          // below this a vector has no direction
constexpr float kEpsilonNormalSqrt = 1e-15f;     // Angle's floor on |a| * |b|
// A dot of 1 - 1e-6 is a turn of about 0.16 degrees, so Angle reports 0 for rotations closer than
// that.
constexpr float kQuaternionEqualDot = 1e-6f;     // 1 - dot under which rotations are equal

// NaN and out-of-range values give the smallest 32-bit integer (a plain cast
// would be undefined behaviour there).
int ToInt(float f) {
  // Written as a negated range test because a comparison with NaN is false, which sends NaN into
  // this branch too. The upper bound is exclusive: 2147483648 is one past the largest int.
  if (!(f >= -2147483648.f && f < 2147483648.f)) return std::numeric_limits<int>::min();
  return static_cast<int>(f);
}

// Angle in degrees wrapped into [0, 360); a tiny negative angle becomes 0, not 360.
float Wrap360(float degrees) {
  // fmod keeps the sign of its input, so -90 stays -90 and the next line makes it 270. A value
  // like -1e-9 plus 360 rounds to exactly 360, which the second test turns into 0.
  float a = std::fmod(degrees, 360.f);
  if (a < 0.f) a += 360.f;
  if (a >= 360.f) a -= 360.f;
  return a == 0.f ? 0.f : a;  // no -0
}

// Some unit vector perpendicular to the unit vector n.
Vector3 AnyPerpendicular(const Vector3& n) {
  // Cross with the world axis least aligned with n, which keeps the result well sized.
  const Vector3 ax = std::abs(n.x) < std::abs(n.y)
                         ? (std::abs(n.x) < std::abs(n.z) ? Vector3(1.f, 0.f, 0.f)
                                                          : Vector3(0.f, 0.f, 1.f))
                         : (std::abs(n.y) < std::abs(n.z) ? Vector3(0.f, 1.f, 0.f)
                                                          : Vector3(0.f, 0.f, 1.f));
  // The chosen axis is never parallel to n, so the length divided by below is not zero. For n =
  // (0, 1, 0) the axis is (0, 0, 1) and the result (1, 0, 0).
  const Vector3 c = Cross(n, ax);
  return c / Magnitude(c);
}

// Unit direction b' in the plane of the unit vectors a and b, perpendicular to
// a and on b's side; any perpendicular when a and b are (anti)parallel.
Vector3 PlaneBasis(const Vector3& a, const Vector3& b, float dot) {
  // Taking a's share out of b leaves the part of b perpendicular to a; its length is near zero
  // when the two are parallel or opposite.
  const Vector3 o = b - a * dot;
  const float len = Magnitude(o);
  return len > kVectorEpsilon ? o / len : AnyPerpendicular(a);
}

// Critically damped spring step shared by the scalar and vector forms: the
// exponential e^-x is approximated by 1 / (1 + x + 0.48x^2 + 0.235x^3).
float DampFactor(float omega, float deltaTime) {
  // A step of zero time gives x = 0 and a factor of 1, so nothing decays while time stands still.
  const float x = omega * deltaTime;
  return 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
}

}  // namespace

// ---------------------------------------------------------------- scalars

float Clamp(float value, float min, float max) {
  // NaN fails both comparisons and is returned as it is, so callers that can't take NaN must test
  // for it themselves, as ToByte does.
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

int Clamp(int value, int min, int max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

float Clamp01(float value) { return Clamp(value, 0.f, 1.f); }

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float InverseLerp(float a, float b, float value) {
  // Works with a above b as well: InverseLerp(10, 0, 2.5) is -7.5 / -10 = 0.75. Equal ends would
  // divide by zero and give 0 instead.
  if (a != b) return Clamp01((value - a) / (b - a));
  return 0.f;
}

bool Approximately(float a, float b) {
  // The tolerance grows with the larger operand, about 0.001 for values near 1000; the Epsilon
  // term takes over near zero, where the relative part shrinks to nothing.
  return std::abs(b - a) <
         std::max(1e-6f * std::max(std::abs(a), std::abs(b)), Epsilon * 8.f);
}

// Moves current towards target like a critically damped spring; the caller passes the same
// currentVelocity back on each step. From 0 to 10 at rest, with smoothTime 1, deltaTime 0.1 and a
// speed cap too high to matter, omega is 2 and exp about 0.819, which gives a position of about
// 0.17 and a velocity of about 3.28.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed, float deltaTime) {
  // Keeps omega finite: a smoothTime of zero or below is treated as 0.0001, which gives an omega
  // of 20000.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.f / smoothTime;
  const float exp = DampFactor(omega, deltaTime);
  const float originalTo = target;
  // Chase a target no farther than maxSpeed * smoothTime: that caps the speed.
  const float maxChange = maxSpeed * smoothTime;
  const float change = Clamp(current - target, -maxChange, maxChange);
  // From here on target is the capped one; originalTo keeps the real target for the overshoot
  // test.
  target = current - change;
  const float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // The two sides agree when the step has arrived or gone too far: heading up with output above
  // the target, or heading down with output at or below it.
  if ((originalTo - current > 0.f) == (output > originalTo)) {
    // Would pass (or sits on) the target: stop there. Zero rather than
    // (output - target) / deltaTime, which is NaN for a paused step.
    output = originalTo;
    currentVelocity = 0.f;
  }
  return output;
}

float MoveTowards(float current, float target, float maxDelta) {
  // A negative maxDelta never passes this test and pushes current away from the target:
  // MoveTowards(2, 5, -1) gives 1.
  if (std::abs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float Repeat(float t, float length) {
  // floor makes negative values wrap upwards: Repeat(-30, 360) is -30 + 360 = 330. The Clamp
  // catches rounding that would land just outside the range.
  return Clamp(t - std::floor(t / length) * length, 0.f, length);
}

float PingPong(float t, float length) {
  // One full period is there and back, hence twice the length. PingPong(5, 3) repeats 5 within 6
  // and returns 3 - |5 - 3| = 1.
  t = Repeat(t, length * 2.f);
  return length - std::abs(t - length);
}

float DeltaAngle(float current, float target) {
  // Gives the shorter way round, above -180 and up to 180: from 350 to 10 the difference -340
  // wraps to 20, and from 10 to 350 the wrapped 340 becomes -20.
  float delta = Repeat(target - current, 360.f);
  if (delta > 180.f) delta -= 360.f;
  return delta;
}

// The result is not wrapped back into one turn: LerpAngle(350, 10, 0.5) gives 360.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  // Aims at current + delta rather than at target, which may lie the long way round: from 350 to
  // 10 with a limit of 5 it heads for 370 and returns 355. Within reach, the line above returns
  // target exactly as given.
  return MoveTowards(current, current + delta, maxDelta);
}

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  // The cubic 3t^2 - 2t^3 has zero slope at both ends, so motion starts and stops gently; t = 0.25
  // becomes 0.15625.
  t = -2.f * t * t * t + 3.f * t * t;
  return to * t + from * (1.f - t);
}

// Zero counts as positive, so both SignedAngle functions return a positive angle when their sign
// term is exactly 0, as for opposite directions.
float Sign(float f) { return f >= 0.f ? 1.f : -1.f; }

// Rounds halves to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -1.5 gives -2. NaN fails both
// comparisons and stays NaN through the last line, which ToInt then handles.
float Round(float f) {
  const float floor = std::floor(f);
  const float fraction = f - floor;  // exact for any float
  if (fraction > 0.5f) return floor + 1.f;
  if (fraction < 0.5f) return floor;
  return std::fmod(floor, 2.f) == 0.f ? floor : floor + 1.f;
}

int RoundToInt(float f) { return ToInt(Round(f)); }
int FloorToInt(float f) { return ToInt(std::floor(f)); }
int CeilToInt(float f) { return ToInt(std::ceil(f)); }

// ---------------------------------------------------------------- Vector3

float Magnitude(const Vector3& v) { return std::sqrt(SqrMagnitude(v)); }

float SqrMagnitude(const Vector3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

// Vectors no longer than 1e-5 give the exact zero vector, which callers may compare against to
// detect a missing direction.
Vector3 Normalize(const Vector3& v) {
  const float mag = Magnitude(v);
  if (mag > kVectorEpsilon) return v / mag;
  return Vector3(0.f);
}

float Distance(const Vector3& a, const Vector3& b) { return Magnitude(a - b); }

float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The order of the operands sets the sign: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and swapping
// them gives (0, 0, -1).
Vector3 Cross(const Vector3& a, const Vector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
  const Vector3 to = target - current;
  const float sqrDist = SqrMagnitude(to);
  // The zero test protects the division below. A negative delta must be kept out of the second
  // test, since its square is positive and would look like enough reach; it moves away from the
  // target instead.
  if (sqrDist == 0.f || (maxDistanceDelta >= 0.f && sqrDist <= maxDistanceDelta * maxDistanceDelta))
    return target;
  return current + to / std::sqrt(sqrDist) * maxDistanceDelta;
}

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
  const float sqrMag = SqrMagnitude(v);
  // Comparing squares saves the square root for vectors that are already short enough.
  if (sqrMag > maxLength * maxLength) return v / std::sqrt(sqrMag) * maxLength;
  return v;
}

Vector3 Project(const Vector3& v, const Vector3& onNormal) {
  // Dividing by the squared length means onNormal need not be a unit vector: projecting (3, 4, 0)
  // on (2, 0, 0) gives (2, 0, 0) * 6 / 4 = (3, 0, 0).
  const float sqrMag = SqrMagnitude(onNormal);
  if (sqrMag < Epsilon) return Vector3(0.f);
  return onNormal * (Dot(v, onNormal) / sqrMag);
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
  const float sqrMag = SqrMagnitude(planeNormal);
  // Without a usable normal there is nothing to remove, so v comes back whole; this matches
  // subtracting the zero that Project returns for the same input.
  if (sqrMag < Epsilon) return v;
  return v - planeNormal * (Dot(v, planeNormal) / sqrMag);
}

Vector3 Reflect(const Vector3& inDirection, const Vector3& inNormal) {
  // Assumes inNormal has unit length, as nothing here divides by it. (1, -1, 0) off (0, 1, 0)
  // becomes (0, 2, 0) + (1, -1, 0) = (1, 1, 0).
  return inNormal * (-2.f * Dot(inNormal, inDirection)) + inDirection;
}

float Angle(const Vector3& from, const Vector3& to) {
  const float denominator = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
  if (denominator < kEpsilonNormalSqrt) return 0.f;
  // Rounding can push the quotient just past 1, where acos returns NaN; the clamp prevents that.
  const float dot = Clamp(Dot(from, to) / denominator, -1.f, 1.f);
  return std::acos(dot) * Rad2Deg;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  // The cross product points along axis for a positive turn: from (1, 0, 0) to (0, 1, 0) about (0,
  // 0, 1) gives 90, and swapping the two vectors gives -90.
  return Angle(from, to) * Sign(Dot(axis, Cross(from, to)));
}

Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

Vector3 Min(const Vector3& a, const Vector3& b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

Vector3 Max(const Vector3& a, const Vector3& b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& targetIn, Vector3& currentVelocity,
                   float smoothTime, float maxSpeed, float deltaTime) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.f / smoothTime;
  const float exp = DampFactor(omega, deltaTime);
  Vector3 change = current - targetIn;
  const float maxChange = maxSpeed * smoothTime;
  const float sqrMag = SqrMagnitude(change);
  // The cap applies to the length of the whole offset, not to each component, so a capped move
  // still heads straight for the target.
  if (sqrMag > maxChange * maxChange) change = change / std::sqrt(sqrMag) * maxChange;
  const Vector3 target = current - change;
  const Vector3 temp = (currentVelocity + change * omega) * deltaTime;
  currentVelocity = (currentVelocity - temp * omega) * exp;
  Vector3 output = target + (change + temp) * exp;
  // A positive dot means output lies beyond the target as seen from current. The test uses
  // targetIn, since target may be the capped, nearer point.
  if (Dot(targetIn - current, output - targetIn) > 0.f) {
    output = targetIn;
    currentVelocity = Vector3(0.f);
  }
  return output;
}

// Turns the direction and interpolates the length separately. From (2, 0, 0) to (0, 4, 0) at t =
// 0.5 the direction is at 45 degrees and the length 3, about (2.12, 2.12, 0).
Vector3 SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
  const float lenA = Magnitude(a);
  const float lenB = Magnitude(b);
  // A vector this short has no direction to turn, so the blend falls back to a straight line.
  if (lenA < kVectorEpsilon || lenB < kVectorEpsilon) return LerpUnclamped(a, b, t);
  const Vector3 dirA = a / lenA;
  const Vector3 dirB = b / lenB;
  const float dot = Clamp(Dot(dirA, dirB), -1.f, 1.f);
  const float angle = std::acos(dot) * t;
  const Vector3 side = PlaneBasis(dirA, dirB, dot);
  const Vector3 dir = dirA * std::cos(angle) + side * std::sin(angle);
  return dir * LerpUnclamped(lenA, lenB, t);
}

Vector3 Slerp(const Vector3& a, const Vector3& b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

// Turns by at most maxRadiansDelta and changes the length by at most maxMagnitudeDelta, each limit
// on its own. If either vector is too short to have a direction, only the magnitude limit applies,
// to a straight move.
Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                      float maxMagnitudeDelta) {
  const float lenA = Magnitude(current);
  const float lenB = Magnitude(target);
  if (lenA < kVectorEpsilon || lenB < kVectorEpsilon)
    return MoveTowards(current, target, maxMagnitudeDelta);
  const Vector3 dirA = current / lenA;
  const Vector3 dirB = target / lenB;
  const float dot = Clamp(Dot(dirA, dirB), -1.f, 1.f);
  const float angle = std::acos(dot);
  // Never past the target, and when turning away never past its opposite.
  const float step = Clamp(maxRadiansDelta, angle - PI, angle);
  const Vector3 side = PlaneBasis(dirA, dirB, dot);
  const Vector3 dir = dirA * std::cos(step) + side * std::sin(step);
  return dir * MoveTowards(lenA, lenB, maxMagnitudeDelta);
}

bool Approximately(const Vector3& a, const Vector3& b) {
  // Compares squared distance with a squared limit, so points count as equal when less than 1e-5
  // apart, however large their coordinates are.
  return SqrMagnitude(a - b) < kVectorEpsilon * kVectorEpsilon;
}

// ---------------------------------------------------------------- Vector2

float Magnitude(const Vector2& v) { return std::sqrt(SqrMagnitude(v)); }

float SqrMagnitude(const Vector2& v) { return v.x * v.x + v.y * v.y; }

Vector2 Normalize(const Vector2& v) {
  const float mag = Magnitude(v);
  if (mag > kVectorEpsilon) return v / mag;
  return Vector2(0.f);
}

float Distance(const Vector2& a, const Vector2& b) { return Magnitude(a - b); }

float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }

Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
  const Vector2 to = target - current;
  const float sqrDist = SqrMagnitude(to);
  if (sqrDist == 0.f || (maxDistanceDelta >= 0.f && sqrDist <= maxDistanceDelta * maxDistanceDelta))
    return target;
  return current + to / std::sqrt(sqrDist) * maxDistanceDelta;
}

float Angle(const Vector2& from, const Vector2& to) {
  const float denominator = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
  if (denominator < kEpsilonNormalSqrt) return 0.f;
  const float dot = Clamp(Dot(from, to) / denominator, -1.f, 1.f);
  return std::acos(dot) * Rad2Deg;
}

float SignedAngle(const Vector2& from, const Vector2& to) {
  // The sign comes from the z part of the 3D cross product: (1, 0) to (0, 1) gives 1 * 1 - 0 * 0 =
  // 1, so counterclockwise is positive with y up.
  return Angle(from, to) * Sign(from.x * to.y - from.y * to.x);
}

// A quarter turn counterclockwise with y up: (1, 0) becomes (0, 1). The length is unchanged.
Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }

bool Approximately(const Vector2& a, const Vector2& b) {
  return SqrMagnitude(a - b) < kVectorEpsilon * kVectorEpsilon;
}

// ---------------------------------------------------------------- Quaternion

Quaternion Identity() { return Quaternion(1.f, 0.f, 0.f, 0.f); }

// Applied to a vector, this turns about z first, then x, then y. EulerAngles takes the result
// apart in the same order, so the two must change together.
Quaternion Euler(float x, float y, float z) {
  // Closed form of AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
  const float hx = x * Deg2Rad * 0.5f, hy = y * Deg2Rad * 0.5f, hz = z * Deg2Rad * 0.5f;
  const float sx = std::sin(hx), cx = std::cos(hx);
  const float sy = std::sin(hy), cy = std::cos(hy);
  const float sz = std::sin(hz), cz = std::cos(hz);
  return Quaternion(cx * cy * cz + sx * sy * sz,   // w
                    sx * cy * cz + cx * sy * sz,   // x
                    cx * sy * cz - sx * cy * sz,   // y
                    cx * cy * sz - sx * sy * cz);  // z
}

Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }

Vector3 EulerAngles(const Quaternion& rotation) {
  // With half angles of q = Ry * Rx * Rz:
  //   (w + x, y - z) = (cos, sin)((y - z) / 2) * (cos(x/2) + sin(x/2))
  //   (w - x, y + z) = (cos, sin)((y + z) / 2) * (cos(x/2) - sin(x/2))
  // so atan2 of each pair gives the half sum and half difference of y and z,
  // accurate right up to the poles, where one of the two pairs vanishes.
  const Quaternion q = Normalize(rotation);
  const float pc = q.w + q.x, ps = q.y - q.z;
  const float mc = q.w - q.x, ms = q.y + q.z;
  const float p = std::sqrt(pc * pc + ps * ps);
  const float m = std::sqrt(mc * mc + ms * ms);
  // The first argument is sin(x) and p * m is cos(x), which is never negative here, so pitch stays
  // within -90 to 90 before Wrap360 turns, say, -30 into 330.
  const float pitch = std::atan2(2.f * (q.w * q.x - q.y * q.z), p * m);
  // Below this only rounding noise is left of the vanished pair.
  constexpr float kPole = 1e-6f;
  float halfSum, halfDiff;
  if (m < kPole) {  // x = 90: only y - z is defined; z = 0
    halfDiff = std::atan2(ps, pc);
    halfSum = halfDiff;
  } else if (p < kPole) {  // x = -90: only y + z is defined; z = 0
    halfSum = std::atan2(ms, mc);
    halfDiff = halfSum;
  } else {
    halfSum = std::atan2(ms, mc);
    halfDiff = std::atan2(ps, pc);
  }
  // The half sum plus the half difference gives y, and minus it gives z; at a pole the two are
  // equal, so z comes out as 0.
  return {Wrap360(pitch * Rad2Deg), Wrap360((halfSum + halfDiff) * Rad2Deg),
          Wrap360((halfSum - halfDiff) * Rad2Deg)};
}

Quaternion AngleAxis(float angle, const Vector3& axis) {
  const float mag = Magnitude(axis);
  if (mag < 1e-6f) return Identity();
  const float half = angle * Deg2Rad * 0.5f;
  // Dividing by mag normalises the axis on the way, so it can have other lengths: 90 degrees about
  // (0, 2, 0) gives y = 2 * 0.7071 / 2 = 0.7071.
  const Vector3 v = axis * (std::sin(half) / mag);
  return Quaternion(std::cos(half), v.x, v.y, v.z);
}

void ToAngleAxis(const Quaternion& rotation, float& angle, Vector3& axis) {
  const Quaternion q = Normalize(rotation);
  const Vector3 v(q.x, q.y, q.z);
  const float s = Magnitude(v);
  if (s < 1e-6f) {
    // Without a vector part no axis can be recovered, so x stands in; w near -1 is a full turn,
    // reported as 360.
    angle = q.w < 0.f ? 360.f : 0.f;
    axis = Vector3(1.f, 0.f, 0.f);
    return;
  }
  // atan2 keeps small angles precise where acos(w) would not.
  angle = 2.f * std::atan2(s, q.w) * Rad2Deg;
  axis = v / s;
}

Quaternion LookRotation(const Vector3& forward, const Vector3& upwards) {
  const Vector3 f = Normalize(forward);
  if (f == Vector3(0.f)) return Identity();
  const Vector3 r = Cross(upwards, f);
  const float rLen = Magnitude(r);
  // The cross product's length is that of upwards times the sine of the angle to f, so scaling the
  // limit by upwards makes the test depend on the angle alone. The <= also catches a zero upwards.
  if (rLen <= 1e-6f * Magnitude(upwards))  // parallel (or no up at all)
    return FromToRotation(Vector3(0.f, 0.f, 1.f), f);
  const Vector3 right = r / rLen;
  // The up axis is built anew because the given upwards need not be perpendicular to f; the cross
  // of two perpendicular unit vectors needs no normalising.
  const Vector3 up = Cross(f, right);
  // The rotation's columns are its right, up and forward axes.
  return Normalize(glm::quat_cast(glm::mat3(right, up, f)));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
  const Vector3 a = Normalize(from);
  const Vector3 b = Normalize(to);
  if (a == Vector3(0.f) || b == Vector3(0.f)) return Identity();
  const float dot = Dot(a, b);
  // For opposite directions both 1 + dot and the cross product vanish, so the general formula has
  // no axis left; a half turn (w = 0) about any perpendicular does the job.
  if (dot < -1.f + 1e-6f) {
    const Vector3 axis = AnyPerpendicular(a);
    return Quaternion(0.f, axis.x, axis.y, axis.z);
  }
  // Half way between identity and the double rotation (1 + a.b, a x b).
  const Vector3 c = Cross(a, b);
  return Normalize(Quaternion(1.f + dot, c.x, c.y, c.z));
}

Quaternion Inverse(const Quaternion& q) { return glm::inverse(q); }

float Angle(const Quaternion& a, const Quaternion& b) {
  // q and -q are the same rotation, hence the absolute value. The dot is the cosine of half the
  // turn, which is why the result is doubled below.
  const float dot = std::min(std::abs(Dot(a, b)), 1.f);
  if (dot > 1.f - kQuaternionEqualDot) return 0.f;
  return std::acos(dot) * 2.f * Rad2Deg;
}

float Dot(const Quaternion& a, const Quaternion& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& bIn, float t) {
  Quaternion b = bIn;
  if (Dot(a, b) < 0.f) b = -b;  // the shorter arc
  // Half the angle between them, from chord lengths: precise when small.
  const float half = std::atan2(std::sqrt(Dot(a - b, a - b)), std::sqrt(Dot(a + b, a + b)));
  // |a - b| is 2 sin(theta / 2) and |a + b| is 2 cos(theta / 2), so the atan2 above yields theta /
  // 2.
  const float theta = 2.f * half;
  const float sinTheta = std::sin(theta);
  // After the sign flip theta is at most 90 degrees, so a tiny sine means nearly equal rotations;
  // a linear blend is accurate there and avoids dividing by almost zero.
  if (sinTheta < 1e-6f) return LerpUnclamped(a, b, t);
  const float wa = std::sin((1.f - t) * theta) / sinTheta;
  const float wb = std::sin(t * theta) / sinTheta;
  return Normalize(Quaternion(a.w * wa + b.w * wb, a.x * wa + b.x * wb, a.y * wa + b.y * wb,
                              a.z * wa + b.z * wb));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, Clamp01(t));
}

Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& bIn, float t) {
  const Quaternion b = Dot(a, bIn) < 0.f ? -bIn : bIn;
  return Normalize(Quaternion(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t,
                              a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t));
}

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
  return LerpUnclamped(a, b, Clamp01(t));
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  // Also protects the division below. For rotations 90 degrees apart and a limit of 30, t is 1/3;
  // a negative limit gives a negative t and turns away from the target.
  if (angle == 0.f) return to;
  return SlerpUnclamped(from, to, std::min(1.f, maxDegreesDelta / angle));
}

Quaternion Normalize(const Quaternion& q) {
  const float mag = std::sqrt(Dot(q, q));
  // A quaternion of almost no length carries no rotation, so it becomes the identity instead of
  // NaN.
  if (mag < Epsilon) return Identity();
  return Quaternion(q.w / mag, q.x / mag, q.y / mag, q.z / mag);
}

Vector3 Rotate(const Quaternion& q, const Vector3& v) { return q * v; }

bool Approximately(const Quaternion& a, const Quaternion& b) {
  return Dot(a, b) > 1.f - kQuaternionEqualDot;
}

// ---------------------------------------------------------------- Matrix4x4

Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
  const glm::mat3 r = glm::mat3_cast(rotation);
  Matrix4x4 m(1.f);
  // Scaling the rotation's columns makes the matrix scale first, then rotate, then translate; the
  // translation sits in the fourth column.
  m[0] = Vector4(r[0] * scale.x, 0.f);
  m[1] = Vector4(r[1] * scale.y, 0.f);
  m[2] = Vector4(r[2] * scale.z, 0.f);
  m[3] = Vector4(position, 1.f);
  return m;
}

Vector3 MultiplyPoint(const Matrix4x4& m, const Vector3& point) {
  const Vector4 v = m * Vector4(point, 1.f);
  // Divides by w, which projection matrices need. MultiplyPoint3x4 leaves the division out and so
  // suits matrices whose last row is 0, 0, 0, 1.
  return Vector3(v) / v.w;
}

Vector3 MultiplyPoint3x4(const Matrix4x4& m, const Vector3& point) {
  return Vector3(m * Vector4(point, 1.f));
}

Vector3 MultiplyVector(const Matrix4x4& m, const Vector3& vector) {
  // The 3x3 part leaves out the translation, so directions turn and scale but do not move.
  return glm::mat3(m) * vector;
}

Matrix4x4 Inverse(const Matrix4x4& m) {
  const float det = glm::determinant(m);
  // A matrix that can't be inverted, such as a scale with one axis at 0, gives the zero matrix, so
  // callers can test for it.
  if (det == 0.f || !std::isfinite(det)) return Matrix4x4(0.f);
  return glm::inverse(m);
}

// fov is the full vertical angle, since only the x scale is divided by aspect. The view looks
// along +z, and depth maps to -1 at zNear and 1 at zFar: with 1 and 3, m[2][2] is 2 and m[3][2] is
// -3, so z = 3 gives (6 - 3) / 3 = 1.
Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar) {
  const float f = 1.f / std::tan(fov * Deg2Rad * 0.5f);
  const float depth = zFar - zNear;
  Matrix4x4 m(0.f);  // m[column][row]
  m[0][0] = f / aspect;
  m[1][1] = f;
  m[2][2] = (zFar + zNear) / depth;
  m[2][3] = 1.f;  // clip w = view z
  m[3][2] = -2.f * zFar * zNear / depth;
  return m;
}

// Maps each range onto -1..1 with a scale and an offset: for left 0 and right 10, x = 5 gives 5 *
// 0.2 - 1 = 0. Equal ends of a range would divide by zero, so each pair must differ.
Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
  Matrix4x4 m(1.f);
  m[0][0] = 2.f / (right - left);
  m[1][1] = 2.f / (top - bottom);
  m[2][2] = 2.f / (zFar - zNear);
  m[3][0] = -(right + left) / (right - left);
  m[3][1] = -(top + bottom) / (top - bottom);
  m[3][2] = -(zFar + zNear) / (zFar - zNear);
  return m;
}

// ---------------------------------------------------------------- Color

Color Lerp(const Color& a, const Color& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

Color LerpUnclamped(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// The hue counts in turns, split into six sectors with f the position inside one. For h = 0.5 with
// s and v at 1, the sector is 3 and f is 0, which gives (0, 1, 1).
Color HSVToRGB(float h, float s, float v, bool hdr) {
  Color c(v, v, v, 1.f);
  if (s != 0.f && v != 0.f) {
    const float h6 = h * 6.f;
    float sectorF = std::floor(h6);
    const float f = std::isfinite(h6) ? h6 - sectorF : 0.f;
    // Hues outside 0..1 wrap round: -0.25 gives h6 = -1.5, floor -2 and, after adding 6, sector 4.
    // An infinite or NaN hue counts as 0, which keeps the cast in the switch defined.
    sectorF = std::isfinite(sectorF) ? std::fmod(sectorF, 6.f) : 0.f;
    if (sectorF < 0.f) sectorF += 6.f;
    const float p = v * (1.f - s);
    const float q = v * (1.f - s * f);
    const float t = v * (1.f - s * (1.f - f));
    switch (static_cast<int>(sectorF)) {
      case 0: c = {v, t, p, 1.f}; break;
      case 1: c = {q, v, p, 1.f}; break;
      case 2: c = {p, v, t, 1.f}; break;
      case 3: c = {p, q, v, 1.f}; break;
      case 4: c = {t, p, v, 1.f}; break;
      default: c = {v, p, q, 1.f}; break;
    }
  }
  if (!hdr) {
    c.r = Clamp01(c.r);
    c.g = Clamp01(c.g);
    c.b = Clamp01(c.b);
  }
  return c;
}

void RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
  const float max = std::max({rgb.r, rgb.g, rgb.b});
  const float min = std::min({rgb.r, rgb.g, rgb.b});
  const float delta = max - min;
  v = max;
  // Black has no saturation or hue, and a grey (delta 0, below) has no hue; both leave early,
  // before a division by zero.
  if (max == 0.f) {
    h = 0.f;
    s = 0.f;
    return;
  }
  s = delta / max;
  if (delta == 0.f) {
    h = 0.f;
    return;
  }
  float sector;
  // Ties fall through to the later branches: for r = g the last one gives a hue of 1/6, and for r
  // = b it gives -1/6, which the final line lifts to 5/6.
  if (rgb.b > rgb.g && rgb.b > rgb.r) sector = 4.f + (rgb.r - rgb.g) / delta;
  else if (rgb.g > rgb.r) sector = 2.f + (rgb.b - rgb.r) / delta;
  else sector = (rgb.g - rgb.b) / delta;
  h = sector / 6.f;
  if (h < 0.f) h += 1.f;
}

namespace {
std::uint8_t ToByte(float channel) {
  // NaN would pass through Clamp01 unchanged, and converting it to an integer is undefined.
  // Otherwise 0.5 becomes 127.5, which Round takes to the even 128.
  if (std::isnan(channel)) return 0;
  return static_cast<std::uint8_t>(Round(Clamp01(channel) * 255.f));
}
}  // namespace

Color32 ToColor32(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Color ToColor(const Color32& c) { return {c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f}; }

// ---------------------------------------------------------------- Bounds

namespace {
void SetMinMax(Bounds& bounds, const Vector3& min, const Vector3& max) {
  // Extents are half sizes, and the centre is computed from them, so this order matters. Corners
  // (0, 0, 0) and (4, 2, 2) give extents and centre of (2, 1, 1).
  bounds.extents = (max - min) * 0.5f;
  bounds.center = min + bounds.extents;
}
}  // namespace

bool Contains(const Bounds& bounds, const Vector3& point) {
  const Vector3 min = bounds.min(), max = bounds.max();
  // Points on a face count as inside.
  return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y &&
         point.z >= min.z && point.z <= max.z;
}

void Encapsulate(Bounds& bounds, const Vector3& point) {
  SetMinMax(bounds, Min(bounds.min(), point), Max(bounds.max(), point));
}

void Encapsulate(Bounds& bounds, const Bounds& other) {
  SetMinMax(bounds, Min(bounds.min(), other.min()), Max(bounds.max(), other.max()));
}

bool Intersects(const Bounds& a, const Bounds& b) {
  const Vector3 aMin = a.min(), aMax = a.max(), bMin = b.min(), bMax = b.max();
  // Boxes overlap when their ranges meet on all three axes; touching faces count as an overlap.
  return aMin.x <= bMax.x && aMax.x >= bMin.x && aMin.y <= bMax.y && aMax.y >= bMin.y &&
         aMin.z <= bMax.z && aMax.z >= bMin.z;
}

}  // namespace Engine::Math
