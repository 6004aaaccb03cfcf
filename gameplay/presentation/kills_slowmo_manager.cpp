/*
 * Counts character deaths while enabled and starts slow motion on every Nth. OnEnable and
 * OnDisable pair the subscription to the static death event, and the count carries over a disable,
 * since neither resets it.
 */
#include "gameplay/presentation/kills_slowmo_manager.hpp"

#include <limits>

#include "engine/player.hpp"

namespace Game::Scripts::Runtime::Level {

ENGINE_REGISTER(KillsSlowmoManager, "Game.Scripts.Runtime.Level.KillsSlowmoManager", "Game.Scripts.Runtime",
                .Field("_killSlowmoConfig", &KillsSlowmoManager::_killSlowmoConfig)
                .Field("_triggerSlowmoEachNKills", &KillsSlowmoManager::_triggerSlowmoEachNKills))

void KillsSlowmoManager::OnEnable() {
  Characters::DamagableCharacter::sDied.Add(this, &KillsSlowmoManager::OnDeath);
}

void KillsSlowmoManager::OnDisable() {
  Characters::DamagableCharacter::sDied.Remove(this, &KillsSlowmoManager::OnDeath);
}

void KillsSlowmoManager::OnCharacterDied() {
  // Held at the top rather than wrapping into negative counts.
  if (_killsCount < std::numeric_limits<std::int32_t>::max()) ++_killsCount;
  // Also keeps zero out of the remainder below, where it would be a division by zero.
  if (_triggerSlowmoEachNKills == 0) return;
  // Widened before negating, as the lowest 32-bit value has no positive counterpart. A setting of
  // -3 acts as 3, so deaths 3, 6 and 9 trigger.
  const std::int64_t every = _triggerSlowmoEachNKills < 0 ? -static_cast<std::int64_t>(_triggerSlowmoEachNKills)
                                                          : static_cast<std::int64_t>(_triggerSlowmoEachNKills);
  if (_killsCount % every != 0) return;
  TimeScaleController::Start(_killSlowmoConfig.duration, _killSlowmoConfig.timescaleOverDuration);
}

}  // namespace Game::Scripts::Runtime::Level
