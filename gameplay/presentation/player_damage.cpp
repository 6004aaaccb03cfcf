#include "gameplay/presentation/player_damage.hpp"

#include "binding/tweening/tweening_extentions.hpp"
#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "gameplay/hero/player.hpp"
#include "gameplay/hero/player_weapon_controller.hpp"

namespace Game::Scripts::Runtime::UI {

using Tarnwick::Tweening::Runtime::TweeningExtentions;

ENGINE_REGISTER(PlayerDamage, "Game.Scripts.Runtime.UI.PlayerDamage", "Game.Scripts.Runtime",
                .Field("_damageTween", &PlayerDamage::_damageTween))

PlayerDamage::PlayerDamage() = default;
PlayerDamage::~PlayerDamage() = default;

void PlayerDamage::OnEnable() {
  Hero::Player::sDamaged.Add(this, &PlayerDamage::OnPlayerDamaged);
  if (auto* runner = _damageTween.Get()) TweeningExtentions::ConstructTweenAndComplete(*runner, _damageTweenHandle, true);
}

void PlayerDamage::OnDisable() {
  Hero::Player::sDamaged.Remove(this, &PlayerDamage::OnPlayerDamaged);
  if (!_damageTweenHandle) return;
  try {
    _damageTweenHandle->CompleteIfAlive();
  } catch (const Engine::NullReferenceError&) {
    // Torn down with its object (a scene unloading, the game quitting): the
    // targets that go with it already read as none. The flash ends there.
    if (!destroyed()) throw;
    _damageTweenHandle->StopIfAlive();
  }
}

void PlayerDamage::OnPlayerDamaged(const Characters::DamageResult& /*result*/) {
  Engine::Debug::Log("The hero was hurt.", this);
  if (auto* runner = _damageTween.Get()) TweeningExtentions::ConstructTweenAndPush(*runner, _damageTweenHandle, true);
}

}  // namespace Game::Scripts::Runtime::UI
