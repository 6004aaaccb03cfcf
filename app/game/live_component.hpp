#pragma once
// The headless players look for the screen of a type that is up on every
// frame a screen may open: the search reuses its list.

#include <vector>

#include "engine/scene_object.hpp"

namespace Game::Headless {

// The first component of type T in the loaded scenes that is active and
// enabled; none when there is no such component.
template <typename T>
T* Live() {
  static std::vector<T*> found;
  Engine::FindObjectsOfType(found);
  for (T* component : found)
    if (component->isActiveAndEnabled()) return component;
  return nullptr;
}

}  // namespace Game::Headless
