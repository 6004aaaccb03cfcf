#pragma once
// A light. Nothing is lit headless; the light keeps its settings, and game
// code switches it with its object or its enabled flag.

#include <cstdint>

#include "engine/component.hpp"

namespace Engine {

enum class LightType : std::int32_t { Spot = 0, Directional = 1, Point = 2 };
ENGINE_ENUM_TYPE(LightType)

class Light final : public Component {
  ENGINE_OBJECT(Light, Component)
 public:
  Light() = default;

  LightType type = LightType::Directional;
  Color color{1.f, 1.f, 1.f, 1.f};
  float intensity = 1.f;
  float range = 10.f;
  float spotAngle = 30.f;  // degrees
};

}  // namespace Engine
