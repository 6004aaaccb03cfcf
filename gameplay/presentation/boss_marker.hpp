#pragma once
// Marks a level of the level graph as a boss level (a property of its scene
// handle, found with SceneHandle::TryGetProperty).

#include "framework/scenes/scene_handle.hpp"

namespace Game::Scripts::Runtime::Level {

class BossMarker final : public Tarnwick::SceneManagement::Runtime::SceneHandleProperty {
  ENGINE_OBJECT(BossMarker, Tarnwick::SceneManagement::Runtime::SceneHandleProperty)
 public:
  BossMarker() = default;
};

}  // namespace Game::Scripts::Runtime::Level
