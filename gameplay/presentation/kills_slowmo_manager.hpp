#pragma once
// Slow motion on kills: every Nth character death starts the time-scale
// controller's slow motion. Placed in the level content.

#include <cstdint>

#include "engine/component.hpp"
#include "engine/event.hpp"
#include "gameplay/characters/damagable_character.hpp"
#include "gameplay/presentation/time_scale_controller.hpp"

namespace Game::Scripts::Runtime::Level {

class KillsSlowmoManager : public Engine::Component {
  ENGINE_OBJECT(KillsSlowmoManager, Engine::Component)
 public:
  KillsSlowmoManager() = default;

  void OnEnable() override;
  void OnDisable() override;

  // Counts one death, whatever the character, paused or not; a count that
  // is a whole multiple of |_triggerSlowmoEachNKills| starts the slow
  // motion (0: never).
  void OnCharacterDied();

  std::int32_t killsCount() const { return _killsCount; }

  // Authored.
  SlowmoConfig _killSlowmoConfig = SlowmoConfig::Default();
  std::int32_t _triggerSlowmoEachNKills = 1;

 private:
  void OnDeath(Characters::DamagableCharacter*, const Characters::DamageResult&) { OnCharacterDied(); }
  std::int32_t _killsCount = 0;  // since the component was made; never reset
};

}  // namespace Game::Scripts::Runtime::Level
