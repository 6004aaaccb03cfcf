#pragma once
// Arrows for the editor's scene view while authoring. The headless player
// has no scene view: drawing does nothing, so authoring code runs unchanged.

#include <cstdint>
#include <optional>

#include "engine/math_types.hpp"

namespace Game::Scripts::Runtime::UI {

class ArrowGizmos {
 public:
  ArrowGizmos() = delete;

  enum class DrawType : std::int32_t { Gizmos = 0, Handles = 1 };

  struct ArrowGizmosStyle {
    // No colour draws in white.
    ArrowGizmosStyle(std::optional<Engine::Color> color = std::nullopt, ArrowGizmos::DrawType drawType = DrawType::Gizmos,
                     bool doubled = false, float arrowHeadLength = 0.25f, float arrowHeadAngle = 20.f)
        : Color(color.value_or(Engine::Color::white())),
          DrawType(drawType),
          Doubled(doubled),
          ArrowHeadLength(arrowHeadLength),
          ArrowHeadAngle(arrowHeadAngle) {}

    Engine::Color Color;
    ArrowGizmos::DrawType DrawType;
    bool Doubled;            // a head at both ends
    float ArrowHeadLength;   // world units
    float ArrowHeadAngle;    // degrees from the shaft
  };

  static void Draw(Engine::Vector3 /*position*/, Engine::Vector3 /*direction*/, const ArrowGizmosStyle& /*style*/) {}
  static void DrawRay(DrawType /*drawType*/, Engine::Vector3 /*from*/, Engine::Vector3 /*direction*/) {}
};

}  // namespace Game::Scripts::Runtime::UI
