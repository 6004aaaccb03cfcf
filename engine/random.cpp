/*
 * Turns the raw 64-bit output of one seeded generator into scalars, ranges and points. The sphere
 * and circle samplers redraw until a point fits, so the number of draws they use varies from call
 * to call.
 */
#include "engine/random.hpp"

#include <cmath>

namespace Engine {

float Random::Value() {
  // 24 random bits give every float in [0, 1] at the resolution of a float.
  const std::uint64_t bits = engine_() >> 40;
  return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened before subtracting, since the span can exceed an int: -2000000000 to 2000000000 spans
  // 4000000000.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(min + static_cast<std::int64_t>(engine_() % span));
}

Vector3 Random::InsideUnitSphere() {
  for (;;) {
    Vector3 v{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
    if (glm::dot(v, v) <= 1.f) return v;
  }
}

Vector3 Random::OnUnitSphere() {
  for (;;) {
    Vector3 v = InsideUnitSphere();
    const float len = std::sqrt(glm::dot(v, v));
    // Near the centre, dividing by the length would magnify rounding error, so such points are
    // redrawn.
    if (len > 1e-4f) return v / len;
  }
}

Vector2 Random::InsideUnitCircle() {
  for (;;) {
    Vector2 v{Range(-1.f, 1.f), Range(-1.f, 1.f)};
    if (glm::dot(v, v) <= 1.f) return v;
  }
}

Random& Random::Shared() {
  static Random shared;
  return shared;
}

}  // namespace Engine
