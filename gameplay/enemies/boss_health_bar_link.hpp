#pragma once
// What a boss asks of the on-screen bar that shows its health: follow a
// health property against a maximum, and stop following (and hide).

#include "binding/models/interfaces.hpp"

namespace Game::Scripts::Runtime::Characters {

class IBossHealthBar {
 public:
  virtual ~IBossHealthBar() = default;
  virtual void SetLinkedValue(Tarnwick::MVVM::Runtime::IReadOnlyProperty<float>& health, float maxHealth) = 0;
  virtual void ClearLinkedValue() = 0;
};

}  // namespace Game::Scripts::Runtime::Characters
