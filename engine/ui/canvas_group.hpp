#pragma once
// A group setting over a user-interface object and everything below it:
// opacity, whether its controls take input, whether it catches pointer rays.

#include "engine/component.hpp"

namespace Engine::UI {

class CanvasGroup final : public Component {
  ENGINE_OBJECT(CanvasGroup, Component)
 public:
  CanvasGroup() = default;

  float alpha = 1.f;  // 0 to 1, multiplied into the group's graphics
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace Engine::UI
