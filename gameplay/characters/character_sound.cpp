/*
 * Invokes an enabled sound event and contains only exceptions derived from std::exception, logging
 * them against the caller's object.
 */
#include "gameplay/characters/character_sound.hpp"

#include "engine/log.hpp"

namespace Game::Scripts::Runtime::Characters {

void RaiseSound(OptionalAudioEvent& sound, const Engine::Object* context) {
  if (!sound.Enabled) return;
  try {
    sound.Value.Invoke();
  } catch (const std::exception& e) {
    Engine::Debug::LogException(e, context);
  }
}

}  // namespace Game::Scripts::Runtime::Characters
