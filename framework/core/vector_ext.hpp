#pragma once
// Vector ranges, curves, clamps, component replacement and conversions.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/math_types.hpp"
#include "framework/core/system_random.hpp"

namespace Tarnwick::Core::Runtime {

class VectorExt {
 public:
  VectorExt() = delete;

  // Its own generator, apart from CollectionExt's; seeded by time when first
  // used. Main thread only.
  static SystemRandom& _random();

  // A float in [range.x, range.y), as RandomExt::NextFloat draws it.
  static float GetRandom(Engine::Vector2 range);
  static float GetRandom(Engine::Vector2 range, SystemRandom& random);
  // An integer in [range.x, range.y], both ends included. A range.y of the
  // largest 32-bit integer has no end past it and raises
  // ArgumentOutOfRangeError.
  static std::int32_t GetRandom(Engine::Vector2Int range);
  static std::int32_t GetRandom(Engine::Vector2Int range, SystemRandom& random);

  // A quadratic Bezier curve with `highest` as its control point; t clamped
  // to [0, 1].
  static Engine::Vector3 Parabola(Engine::Vector3 start, Engine::Vector3 highest,
                                  Engine::Vector3 end, float t);
  static Engine::Vector3 ParabolaUclamped(Engine::Vector3 start, Engine::Vector3 highest,
                                          Engine::Vector3 end, float t);

  static Engine::Vector2 Clamp(Engine::Vector2& v, float min, float max);
  static Engine::Vector3 Clamp(Engine::Vector3& v, float min, float max);
  static void Clamp1(Engine::Vector2& v);
  static void Clamp1(Engine::Vector3& v);
  static void Abs(Engine::Vector3& v);
  static Engine::Vector3 AbsNoRef(Engine::Vector3 v);

  // abs(a - b) < tolerance for every component.
  static bool Approximately(Engine::Vector2 a, Engine::Vector2 b, float tolerance);
  static bool Approximately(Engine::Vector3 a, Engine::Vector3 b, float tolerance);

  // A copy with each given component replaced.
  static Engine::Vector2 With(Engine::Vector2 v, std::optional<float> x = std::nullopt,
                              std::optional<float> y = std::nullopt);
  static Engine::Vector3 With(Engine::Vector3 v, std::optional<float> x = std::nullopt,
                              std::optional<float> y = std::nullopt,
                              std::optional<float> z = std::nullopt);
  static Engine::Vector4 With(Engine::Vector4 v, std::optional<float> x = std::nullopt,
                              std::optional<float> y = std::nullopt,
                              std::optional<float> z = std::nullopt,
                              std::optional<float> w = std::nullopt);
  static Engine::Vector2Int With(Engine::Vector2Int v, std::optional<std::int32_t> x = std::nullopt,
                                 std::optional<std::int32_t> y = std::nullopt);
  static Engine::Vector3Int With(Engine::Vector3Int v, std::optional<std::int32_t> x = std::nullopt,
                                 std::optional<std::int32_t> y = std::nullopt,
                                 std::optional<std::int32_t> z = std::nullopt);

  static Engine::Vector3 ToVector3(Engine::Vector2 v, float z);
  // (v.x, y, v.y): the vector laid on the horizontal plane at height y.
  static Engine::Vector3 ToVector3XZ(Engine::Vector2 v, float y);
  static Engine::Vector2 ToVector2XZ(Engine::Vector3 v);
  static Engine::Vector2 ToVector2YZ(Engine::Vector3 v);

  // Truncated towards zero; NaN and out-of-range components give the
  // smallest 32-bit integer.
  static Engine::Vector2Int ToInt(Engine::Vector2 v);
  static Engine::Vector3Int ToInt(Engine::Vector3 v);

  // "1.00 2.50 -3.00" for (1, 2.5, -3) with 2 digits.
  static std::string ToString(Engine::Vector3 v, std::int32_t digits);
};

}  // namespace Tarnwick::Core::Runtime
