#pragma once
// A caged character the hero frees. What the level run needs of it: the
// module the section collects and the static event of a rescue.

#include "engine/event.hpp"
#include "gameplay/characters/character.hpp"

namespace Game::Scripts::Runtime::Enemies {

class Hostage : public Characters::CharacterModule {
  ENGINE_OBJECT(Hostage, Characters::CharacterModule)
 public:
  using SaveCallback = Engine::Event<Hostage*>;
  Hostage() = default;
  void Init() override {}

  // A hostage was freed.
  static SaveCallback sSaved;
};

}  // namespace Game::Scripts::Runtime::Enemies
