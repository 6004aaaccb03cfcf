/*
 * Draws random values from vector ranges, evaluates a quadratic curve, and clamps, compares,
 * edits, converts and prints vectors. Nothing is kept between calls except one shared generator,
 * which the random overloads without a generator argument pass on to those that take one. The
 * clamps and Abs change the vector they are given through a reference, while the other vector
 * functions take their input by value.
 */
#include "framework/core/vector_ext.hpp"

#include <cmath>
#include <limits>

#include "engine/player.hpp"
#include "framework/core/errors.hpp"
#include "framework/core/float_to_int.hpp"
#include "framework/core/number_text.hpp"
#include "framework/core/random_ext.hpp"
#include "framework/core/single_ext.hpp"

namespace Tarnwick::Core::Runtime {

using Engine::Vector2;
using Engine::Vector2Int;
using Engine::Vector3;
using Engine::Vector3Int;
using Engine::Vector4;

SystemRandom& VectorExt::_random() {
  static SystemRandom shared;
  return shared;
}

// The new generator is assigned into the existing object, so a reference obtained earlier from
// _random() stays valid.
ENGINE_STATIC_RESET([] { VectorExt::_random() = SystemRandom(); })

float VectorExt::GetRandom(Vector2 range) { return GetRandom(range, _random()); }

float VectorExt::GetRandom(Vector2 range, SystemRandom& random) {
  return RandomExt::NextFloat(random, range.x, range.y);
}

std::int32_t VectorExt::GetRandom(Vector2Int range) { return GetRandom(range, _random()); }

std::int32_t VectorExt::GetRandom(Vector2Int range, SystemRandom& random) {
  // Tested before the addition below, because range.y + 1 would overflow a signed integer, which
  // is undefined behaviour.
  if (range.y == std::numeric_limits<std::int32_t>::max())
    throw ArgumentOutOfRangeError("'range.y' leaves no exclusive bound above it.");
  // Next leaves out its upper bound, hence the + 1: a range of (1, 6) calls Next(1, 7) and can
  // give 1 to 6.
  return random.Next(range.x, range.y + 1);
}

Vector3 VectorExt::Parabola(Vector3 start, Vector3 highest, Vector3 end, float t) {
  SingleExt::Clamp01(t);
  return ParabolaUclamped(start, highest, end, t);
}

// Interpolates along both legs, then between the two results. Heights 0, 4 and 0 at t = 0.5 give a
// = 2, b = 2 and a result of 2, so the curve rises only halfway to highest. A t outside [0, 1]
// continues the curve past its ends.
Vector3 VectorExt::ParabolaUclamped(Vector3 start, Vector3 highest, Vector3 end, float t) {
  const Vector3 a = start + (highest - start) * t;
  const Vector3 b = highest + (end - highest) * t;
  return a + (b - a) * t;
}

Vector2 VectorExt::Clamp(Vector2& v, float min, float max) {
  SingleExt::Clamp(v.x, min, max);
  SingleExt::Clamp(v.y, min, max);
  return v;
}

Vector3 VectorExt::Clamp(Vector3& v, float min, float max) {
  SingleExt::Clamp(v.x, min, max);
  SingleExt::Clamp(v.y, min, max);
  SingleExt::Clamp(v.z, min, max);
  return v;
}

void VectorExt::Clamp1(Vector2& v) { Clamp(v, -1.f, 1.f); }
void VectorExt::Clamp1(Vector3& v) { Clamp(v, -1.f, 1.f); }

void VectorExt::Abs(Vector3& v) { v = AbsNoRef(v); }
Vector3 VectorExt::AbsNoRef(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// The comparison is strict, so a tolerance of 0 fails even for equal vectors, and a NaN component
// gives false.
bool VectorExt::Approximately(Vector2 a, Vector2 b, float tolerance) {
  return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance;
}

bool VectorExt::Approximately(Vector3 a, Vector3 b, float tolerance) {
  return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance &&
         std::fabs(a.z - b.z) < tolerance;
}

// Only an empty optional keeps the old component; one that holds 0 writes 0.
Vector2 VectorExt::With(Vector2 v, std::optional<float> x, std::optional<float> y) {
  return {x.value_or(v.x), y.value_or(v.y)};
}

Vector3 VectorExt::With(Vector3 v, std::optional<float> x, std::optional<float> y,
                        std::optional<float> z) {
  return {x.value_or(v.x), y.value_or(v.y), z.value_or(v.z)};
}

Vector4 VectorExt::With(Vector4 v, std::optional<float> x, std::optional<float> y,
                        std::optional<float> z, std::optional<float> w) {
  return {x.value_or(v.x), y.value_or(v.y), z.value_or(v.z), w.value_or(v.w)};
}

Vector2Int VectorExt::With(Vector2Int v, std::optional<std::int32_t> x, std::optional<std::int32_t> y) {
  return {x.value_or(v.x), y.value_or(v.y)};
}

Vector3Int VectorExt::With(Vector3Int v, std::optional<std::int32_t> x, std::optional<std::int32_t> y,
                           std::optional<std::int32_t> z) {
  return {x.value_or(v.x), y.value_or(v.y), z.value_or(v.z)};
}

Vector3 VectorExt::ToVector3(Vector2 v, float z) { return {v.x, v.y, z}; }
Vector3 VectorExt::ToVector3XZ(Vector2 v, float y) { return {v.x, y, v.y}; }
Vector2 VectorExt::ToVector2XZ(Vector3 v) { return {v.x, v.z}; }
Vector2 VectorExt::ToVector2YZ(Vector3 v) { return {v.y, v.z}; }

Vector2Int VectorExt::ToInt(Vector2 v) { return {FloatToInt32(v.x), FloatToInt32(v.y)}; }
Vector3Int VectorExt::ToInt(Vector3 v) {
  return {FloatToInt32(v.x), FloatToInt32(v.y), FloatToInt32(v.z)};
}

std::string VectorExt::ToString(Vector3 v, std::int32_t digits) {
  std::string text = FormatFixedPoint(v.x, digits, false);
  text += ' ';
  text += FormatFixedPoint(v.y, digits, false);
  text += ' ';
  text += FormatFixedPoint(v.z, digits, false);
  return text;
}

}  // namespace Tarnwick::Core::Runtime
