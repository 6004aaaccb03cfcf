/*
 * Measures how far a character is from its target and aims its ragdoll at it. The target comes
 * from authored data, SetTarget or the hero, who can be taken at Init, at section activation or
 * both. Update then refreshes the cached distance that DistanceToTarget reports and hands the
 * ragdoll its target rotation.
 */
#include "gameplay/characters/character_follower.hpp"

#include <limits>

#include "engine/math.hpp"
#include "gameplay/characters/active_ragdoll.hpp"
#include "gameplay/characters/damagable_character.hpp"
#include "gameplay/hero/player.hpp"
#include "gameplay/hero/player_weapon_controller.hpp"

namespace Game::Scripts::Runtime::Characters {

namespace {
// Infinity fails every "closer than" test against a finite range, so callers need no separate
// check for a missing target.
constexpr float kNoDistance = std::numeric_limits<float>::infinity();
}  // namespace

ENGINE_REGISTER(CharacterFollower, "Game.Scripts.Runtime.Characters.CharacterFollower", "Game.Scripts.Runtime",
                .Field("_target", &CharacterFollower::_target)
                .Field("_fillWithPlayerAtStart", &CharacterFollower::_fillWithPlayerAtStart)
                .Field("_fillWithPlayerAtActorActivated", &CharacterFollower::_fillWithPlayerAtActorActivated))

float CharacterFollower::DistanceToTarget() const { return _target ? _distance : kNoDistance; }

void CharacterFollower::FillWithPlayer() {
  const Hero::Player* hero = Hero::Player::Instance().GetValue().Get();
  // Overwrites whatever target was set; without a hero the target becomes empty.
  _target = hero ? hero->transform() : nullptr;
}

void CharacterFollower::Init() {
  _distance = kNoDistance;
  if (_fillWithPlayerAtStart) FillWithPlayer();
  Character* owner = Owner();
  _damagable = owner ? owner->Modules().Get<DamagableCharacter>() : nullptr;
}

void CharacterFollower::OnActorActivated() {
  if (_fillWithPlayerAtActorActivated) FillWithPlayer();
}

void CharacterFollower::Update() {
  const Engine::Transform* target = _target.Get();
  // The old distance stays in the field here, but DistanceToTarget checks the target itself and
  // answers infinity.
  if (!target) return;
  const Engine::Vector3 from = transform()->position();
  const Engine::Vector3 to = target->position();
  _distance = Engine::Math::Distance(to, from);
  if (ActiveRagdoll* ragdoll = Ragdoll()) {
    // The height difference is kept: from (0, 0, 0) to (3, 0, 4) the distance is 5, and a higher
    // target also tilts the look direction.
    const Engine::Vector3 direction = to - from;
    // Standing on the target gives no direction to look in.
    if (Engine::Math::Magnitude(direction) > 0.f) ragdoll->SetTargetRotation(Engine::Math::LookRotation(direction));
  }
}

}  // namespace Game::Scripts::Runtime::Characters
