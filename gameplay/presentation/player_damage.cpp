#include "gameplay/presentation/player_damage.hpp"

#include "binding/tweening/tweening_extentions.hpp"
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
  if (_damageTweenHandle) _damageTweenHandle->CompleteIfAlive();
}

void PlayerDamage::OnPlayerDamaged(const Characters::DamageResult& /*result*/) {
  Engine::Debug::Log("The hero was hurt.", this);
  if (auto* runner = _damageTween.Get()) TweeningExtentions::ConstructTweenAndPush(*runner, _damageTweenHandle, true);
}

}  // namespace Game::Scripts::Runtime::UI
