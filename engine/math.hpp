#pragma once
// Maths helpers with the engine's semantics, over the value types of
// math_types.hpp. Conventions: y up, +z forward, +x right (left-handed), so a
// positive angle about an axis turns clockwise when looking along the axis;
// angles are degrees unless a parameter name says radians. Everything is single
// precision; nothing here allocates.

#include <cstdint>
#include <limits>

#include "engine/math_types.hpp"

namespace Engine::Math {

// ---------------------------------------------------------------- scalars

inline constexpr float PI = 3.14159274f;
inline constexpr float Deg2Rad = PI * 2.f / 360.f;
inline constexpr float Rad2Deg = 1.f / Deg2Rad;
// The smallest positive float (a denormal: this build does not flush to zero).
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
float Clamp01(float value);
float Lerp(float a, float b, float t);  // t clamped to [0, 1]
float LerpUnclamped(float a, float b, float t);
// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float value);
// |a - b| < max(1e-6 * max(|a|, |b|), 8 * Epsilon). Infinities and NaN never match.
bool Approximately(float a, float b);

// Critically damped approach to target that takes roughly smoothTime seconds
// (at least 0.0001) and never passes the target. currentVelocity is the state
// the caller keeps between calls (units per second); maxSpeed caps the speed
// (pass infinity for none). A step that would pass the target lands on it and
// zeroes the velocity.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed, float deltaTime);
// Moves by at most maxDelta towards target without passing it; a negative
// maxDelta moves away.
float MoveTowards(float current, float target, float maxDelta);
// t wrapped into [0, length].
float Repeat(float t, float length);
// t bounced between 0 and length.
float PingPong(float t, float length);
// Shortest difference from current to target, in (-180, 180].
float DeltaAngle(float current, float target);
// Lerp along the shortest way round; t clamped. The result is not wrapped
// (350 to 10 at 0.5 gives 360).
float LerpAngle(float a, float b, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);
// Hermite ease between from and to, t clamped.
float SmoothStep(float from, float to, float t);
float Sign(float f);  // 1 for f >= 0 (also for -0), else -1

// Nearest whole number; exact halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
float Round(float f);
// The integer forms give the smallest 32-bit integer for NaN and out-of-range
// values, like every float-to-int conversion of this code base.
int RoundToInt(float f);
int FloorToInt(float f);
int CeilToInt(float f);

// ---------------------------------------------------------------- Vector3

float Magnitude(const Vector3& v);
float SqrMagnitude(const Vector3& v);
// Unit vector, or zero when the magnitude is at most 1e-5.
Vector3 Normalize(const Vector3& v);
float Distance(const Vector3& a, const Vector3& b);
float Dot(const Vector3& a, const Vector3& b);
Vector3 Cross(const Vector3& a, const Vector3& b);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);  // t clamped
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
// Zero when onNormal is (nearly) zero.
Vector3 Project(const Vector3& v, const Vector3& onNormal);
// v itself when planeNormal is (nearly) zero.
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
// inNormal is expected to be unit length.
Vector3 Reflect(const Vector3& inDirection, const Vector3& inNormal);
// Unsigned angle in [0, 180]; 0 when either vector is (nearly) zero.
float Angle(const Vector3& from, const Vector3& to);
// Angle in [-180, 180], positive when turning from -> to is a positive
// (clockwise, looking along it) rotation about axis. Only the sign comes from axis.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
Vector3 Scale(const Vector3& a, const Vector3& b);  // component-wise product
Vector3 Min(const Vector3& a, const Vector3& b);
Vector3 Max(const Vector3& a, const Vector3& b);
// SmoothDamp of the vector as a whole (maxSpeed caps the speed, not each axis).
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                   float smoothTime, float maxSpeed, float deltaTime);
// Spherical interpolation: the direction turns through the angle between a and
// b while the length goes linearly from |a| to |b|. Opposite vectors turn about
// some perpendicular axis; a (nearly) zero vector falls back to Lerp.
Vector3 Slerp(const Vector3& a, const Vector3& b, float t);  // t clamped
Vector3 SlerpUnclamped(const Vector3& a, const Vector3& b, float t);
// Turns current towards target by at most maxRadiansDelta (radians) and moves
// its length towards |target| by at most maxMagnitudeDelta. A negative
// maxRadiansDelta turns away until the vector points opposite to target.
Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                      float maxMagnitudeDelta);
// The engine's vector equality: |a - b|^2 < 1e-10.
bool Approximately(const Vector3& a, const Vector3& b);

// ---------------------------------------------------------------- Vector2

float Magnitude(const Vector2& v);
float SqrMagnitude(const Vector2& v);
Vector2 Normalize(const Vector2& v);  // zero when the magnitude is at most 1e-5
float Distance(const Vector2& a, const Vector2& b);
float Dot(const Vector2& a, const Vector2& b);
Vector2 Lerp(const Vector2& a, const Vector2& b, float t);  // t clamped
Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t);
Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
float Angle(const Vector2& from, const Vector2& to);  // [0, 180]
// Positive counter-clockwise (x towards y).
float SignedAngle(const Vector2& from, const Vector2& to);
// v turned 90 degrees counter-clockwise: (-y, x).
Vector2 Perpendicular(const Vector2& v);
bool Approximately(const Vector2& a, const Vector2& b);  // |a - b|^2 < 1e-10

// ---------------------------------------------------------------- Quaternion
// A product a * b applies b first, then a; q * v (or Rotate) turns a vector.

Quaternion Identity();
// Rotation by z degrees about forward, then x about right, then y about up:
// Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward).
// Euler(90, 0, 0) pitches forward down to -y; Euler(0, 90, 0) turns it to +x.
Quaternion Euler(float x, float y, float z);
Quaternion Euler(const Vector3& euler);
// The Euler angles of q in [0, 360) with x in [0, 90] or [270, 360). At the
// poles (x = 90 or 270) z is 0 and y takes the whole turn about the vertical.
Vector3 EulerAngles(const Quaternion& q);
// Identity when axis is (nearly) zero; axis need not be unit length.
Quaternion AngleAxis(float angle, const Vector3& axis);
// angle in [0, 360], axis unit length; the identity gives 0 about (1, 0, 0).
void ToAngleAxis(const Quaternion& q, float& angle, Vector3& axis);
// Rotation whose forward is `forward` and whose up is as close to `upwards` as
// possible. Identity when forward is zero; when forward is parallel to upwards
// it is the shortest turn of +z onto forward.
Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3(0.f, 1.f, 0.f));
// Shortest rotation turning the direction of `from` onto that of `to`
// (identity when either is zero; opposite directions turn 180 degrees about a
// perpendicular axis).
Quaternion FromToRotation(const Vector3& from, const Vector3& to);
Quaternion Inverse(const Quaternion& q);
// Angle in degrees between two rotations, [0, 180]; q and -q are 0 apart.
float Angle(const Quaternion& a, const Quaternion& b);
float Dot(const Quaternion& a, const Quaternion& b);
// Spherical interpolation along the shorter arc; the result is unit length.
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);  // t clamped
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
// Component-wise interpolation along the shorter arc, normalised.
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);  // t clamped
Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
// Turns from towards to by at most maxDegreesDelta (negative turns away).
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
// Unit quaternion, or the identity when q is zero.
Quaternion Normalize(const Quaternion& q);
Vector3 Rotate(const Quaternion& q, const Vector3& v);  // q * v, q unit length
// The engine's quaternion equality: Dot(a, b) > 1 - 1e-6 (about 0.16 degrees).
// q and -q, the same rotation, are not equal under it.
bool Approximately(const Quaternion& a, const Quaternion& b);

// ---------------------------------------------------------------- Matrix4x4
// Matrices are column-major (glm): m * column vector.

// Translation * rotation * scale: scales first, then rotates, then moves.
Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
// Full transform with the divide by w (for projections).
Vector3 MultiplyPoint(const Matrix4x4& m, const Vector3& point);
// Affine transform: ignores the bottom row, faster.
Vector3 MultiplyPoint3x4(const Matrix4x4& m, const Vector3& point);
// Direction: rotation and scale only.
Vector3 MultiplyVector(const Matrix4x4& m, const Vector3& vector);
// The all-zero matrix when m is singular.
Matrix4x4 Inverse(const Matrix4x4& m);
// Projections for a camera whose view space is its own local space: +x right,
// +y up, looking down +z (left-handed, no flip of z). Clip space is OpenGL's:
// after the divide by w, x and y are -1..1 across the view (+y up) and z is -1
// at near and +1 at far. Clip w is the view depth z for Perspective.
// fov is the vertical field of view in degrees; aspect is width / height.
Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

// ---------------------------------------------------------------- Color

Color Lerp(const Color& a, const Color& b, float t);  // t clamped
Color LerpUnclamped(const Color& a, const Color& b, float t);
// h, s, v in [0, 1] (h wraps); alpha 1. Without hdr the channels are clamped to [0, 1].
Color HSVToRGB(float h, float s, float v, bool hdr = true);
// Alpha ignored. h in [0, 1]; s and v in [0, 1] for channels in [0, 1].
void RGBToHSV(const Color& rgb, float& h, float& s, float& v);
// Each channel becomes (byte)Round(Clamp01(c) * 255), halves to even; NaN gives 0.
Color32 ToColor32(const Color& c);
Color ToColor(const Color32& c);  // channel / 255

// ---------------------------------------------------------------- Bounds

// Inclusive of the faces.
bool Contains(const Bounds& bounds, const Vector3& point);
// Grows bounds to hold the point (or the other box).
void Encapsulate(Bounds& bounds, const Vector3& point);
void Encapsulate(Bounds& bounds, const Bounds& other);
// True when the boxes overlap or touch.
bool Intersects(const Bounds& a, const Bounds& b);

}  // namespace Engine::Math
