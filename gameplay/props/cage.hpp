#pragma once
// The cage that holds a hostage: what the hostage inside hears of it.

#include "engine/component.hpp"
#include "engine/event.hpp"

namespace Game::Scripts::Runtime::Props {

class Cage final : public Engine::Component {
  ENGINE_OBJECT(Cage, Engine::Component)
 public:
  Cage() = default;

  // Raised once when the cage is blown apart.
  Engine::Event<>& Destructed() { return _destructed; }

 private:
  Engine::Event<> _destructed;
};

}  // namespace Game::Scripts::Runtime::Props
