#include "gameplay/enemies/enemy.hpp"

#include "engine/math.hpp"
#include "gameplay/characters/active_ragdoll.hpp"
#include "gameplay/characters/damagable_character.hpp"
#include "gameplay/hero/player.hpp"
#include "gameplay/hero/player_weapon_controller.hpp"

namespace Game::Scripts::Runtime::Characters {

ENGINE_REGISTER(Enemy, "Game.Scripts.Runtime.Characters.Enemy", "Game.Scripts.Runtime")

void Enemy::KillAllOnPlayerRevive(std::span<Enemy* const> enemies, Hero::Player* player) {
  if (!player) return;
  const Engine::Vector3 centre = player->transform()->position();
  for (Enemy* enemy : enemies) {
    if (!Engine::IsAlive(enemy)) continue;
    Character* owner = enemy->Owner();
    if (!owner) continue;
    if (DamagableCharacter* damagable = owner->Modules().Get<DamagableCharacter>())
      damagable->TakeDamage(Damage::Infinity(player));
    const ActiveRagdoll* ragdoll = owner->Ragdoll();
    const RigController* physics = ragdoll ? ragdoll->PhysicsRig() : nullptr;
    Engine::Rigidbody* hips = physics ? physics->Hips().Rigidbody.Get() : nullptr;
    if (!hips) continue;
    const float radius = Engine::Math::Distance(hips->transform()->position(), centre) + kReviveExplosionExtraRadius;
    hips->AddExplosionForce(kReviveExplosionForce, centre, radius, kReviveExplosionUpwardsModifier,
                            Engine::ForceMode::Impulse);
  }
}

}  // namespace Game::Scripts::Runtime::Characters
