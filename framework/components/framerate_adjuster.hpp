#pragma once
// Sets the player's target frame rate when it wakes.

#include <cstdint>

#include "engine/component.hpp"

namespace Tarnwick::Components::Runtime {

class FramerateAdjuster : public Engine::Component {
  ENGINE_OBJECT(FramerateAdjuster, Engine::Component)
 public:
  FramerateAdjuster() = default;

  std::int32_t targetFramerate = 60;  // frames per second

  void Awake() override;
};

}  // namespace Tarnwick::Components::Runtime
