#pragma once
// Marks an object of a character's rig in authored content (a weapon holder
// below a hand bone).

#include "engine/component.hpp"

namespace Game::Scripts::Runtime::Characters {

class CharacterRigMarker final : public Engine::Component {
  ENGINE_OBJECT(CharacterRigMarker, Engine::Component)
 public:
  CharacterRigMarker() = default;
};

}  // namespace Game::Scripts::Runtime::Characters
