#pragma once
// The engine's value types. GLM underneath, with the engine's conventions:
// y up, +z forward, +x right (left-handed), angles in degrees at the API.

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;
using Vector3Int = glm::ivec3;
// glm::quat stores x, y, z, w; note its constructor takes (w, x, y, z).
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

// A colour of four floats, its own type so that it never mixes with Vector4
// in overloads or in the type registry.
struct Color {
  float r = 0.f, g = 0.f, b = 0.f, a = 0.f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color white() { return {1.f, 1.f, 1.f, 1.f}; }
  static constexpr Color black() { return {0.f, 0.f, 0.f, 1.f}; }
  static constexpr Color clear() { return {0.f, 0.f, 0.f, 0.f}; }
  static constexpr Color red() { return {1.f, 0.f, 0.f, 1.f}; }
  static constexpr Color green() { return {0.f, 1.f, 0.f, 1.f}; }
  static constexpr Color blue() { return {0.f, 0.f, 1.f, 1.f}; }

  friend constexpr bool operator==(const Color&, const Color&) = default;
  constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
};

// A colour of four bytes.
struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

// An axis-aligned box by centre and half size.
struct Bounds {
  Vector3 center{0.f};
  Vector3 extents{0.f};
  Vector3 size() const { return extents * 2.f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  friend bool operator==(const Bounds&, const Bounds&) = default;
};

// A rectangle by its minimum corner and size, in the units of its space.
struct Rect {
  float x = 0.f, y = 0.f, width = 0.f, height = 0.f;
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

struct Ray {
  Vector3 origin{0.f};
  Vector3 direction{0.f, 0.f, 1.f};  // unit length
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace Engine
