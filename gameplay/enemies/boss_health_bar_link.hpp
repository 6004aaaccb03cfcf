#pragma once
// What a boss asks of the on-screen bar that shows its health: follow a
// character's health against its maximum, and stop following (and hide).
// The bar keeps a handle to the character, so a boss that goes without
// clearing the link is never read again.

namespace Game::Scripts::Runtime::Characters {

class DamagableCharacter;

class IBossHealthBar {
 public:
  virtual ~IBossHealthBar() = default;
  virtual void SetLinkedValue(DamagableCharacter& character) = 0;
  virtual void ClearLinkedValue() = 0;
};

}  // namespace Game::Scripts::Runtime::Characters
