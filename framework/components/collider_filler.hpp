#pragma once
// A list of colliders with display settings for the editor's scene view. It
// does nothing at run time; the headless player has no scene view.

#include <cstdint>
#include <vector>

#include "engine/component.hpp"
#include "engine/physics/physics.hpp"  // the collider header needs the bodies complete

namespace Tarnwick::Components::Runtime {

class ColliderFiller : public Engine::Component {
  ENGINE_OBJECT(ColliderFiller, Engine::Component)
 public:
  enum class DrawType : std::int32_t { DontDraw = 0, Always = 1, OnlyWhenSelected = 2 };

  ColliderFiller() = default;

  std::vector<Engine::Ref<Engine::Collider>> colliders;
  Engine::Color color = Engine::Color::green();
  DrawType drawType = DrawType::OnlyWhenSelected;
};

ENGINE_ENUM_TYPE(ColliderFiller::DrawType)

}  // namespace Tarnwick::Components::Runtime
