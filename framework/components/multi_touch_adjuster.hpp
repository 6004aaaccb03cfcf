#pragma once
// Switches multi-touch input on or off when it wakes.

#include "engine/component.hpp"

namespace Tarnwick::Components::Runtime {

class MultiTouchAdjuster : public Engine::Component {
  ENGINE_OBJECT(MultiTouchAdjuster, Engine::Component)
 public:
  MultiTouchAdjuster() = default;

  bool _isEnable = false;

  void Awake() override;
};

}  // namespace Tarnwick::Components::Runtime
