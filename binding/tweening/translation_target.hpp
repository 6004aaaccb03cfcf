#pragma once
// Settings shared by the transform modules: what a position or rotation
// module moves, which axes it leaves alone, and the coordinate space.

#include <cstdint>

#include "engine/component.hpp"
#include "engine/math_types.hpp"
#include "engine/type_info.hpp"

namespace Engine {
// The transform's coordinate space (World = 0, Self = 1, "local"), authored
// by name in module and blackboard fields.
ENGINE_ENUM_TYPE(Transform::Space)
}  // namespace Engine

namespace Tarnwick::Tweening::Runtime {

using Space = Engine::Transform::Space;

enum class TranslationTarget : std::int32_t {
  Transform = 0,  // write the scene object's transform
  Rigidbody = 1,  // move the physics body
};
ENGINE_ENUM_TYPE(TranslationTarget)

// A set flag keeps that component of the current value unchanged.
enum class Axis : std::uint8_t { None = 0, X = 1, Y = 2, Z = 4 };
ENGINE_ENUM_TYPE(Axis)

constexpr Axis operator|(Axis a, Axis b) {
  return static_cast<Axis>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool HasAxis(Axis set, Axis axis) {
  return (static_cast<std::uint8_t>(set) & static_cast<std::uint8_t>(axis)) != 0;
}

// `interpolated` with the components flagged in `constraints` taken from `current`.
inline Engine::Vector3 ApplyAxisConstraints(Axis constraints, const Engine::Vector3& current,
                                            const Engine::Vector3& interpolated) {
  return {HasAxis(constraints, Axis::X) ? current.x : interpolated.x,
          HasAxis(constraints, Axis::Y) ? current.y : interpolated.y,
          HasAxis(constraints, Axis::Z) ? current.z : interpolated.z};
}

}  // namespace Tarnwick::Tweening::Runtime
