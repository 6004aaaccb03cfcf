/*
 * Checks that reviving the hero kills each living enemy in the list and throws all the bodies away
 * from him. Three enemies hang in the air and one dies beforehand, which separates the two
 * effects: it must be thrown like the others but not die a second time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/math.hpp"
#include "gameplay/enemies/enemy.hpp"
#include "tests/gameplay/characters/combat_fixture.hpp"

namespace Game::Scripts::Runtime::Characters::Testing {
namespace {

using EnemyTest = CharacterTest;

TEST_F(EnemyTest, AReviveKillsEveryEnemyAndThrowsItAwayFromTheHero) {
  Team* heroes = MakeTeam("Heroes");
  Hero::Player* hero = MakeHero(heroes, Vector3(0.f, 0.f, 0.f));
  std::vector<Humanoid> bodies;
  std::vector<Enemy*> enemies;
  for (float x : {-3.f, 3.f, 6.f}) {
    HumanoidOptions o = HumanoidOptions::At(Vector3(x, 20.f, 4.f));  // in the air: nothing but the push moves them
    o.team = MakeTeam("Enemies");
    o.configure = [&](Engine::SceneObject* root, ActiveRagdoll*) { enemies.push_back(root->AddComponent<Enemy>()); };
    bodies.push_back(BuildHumanoid(o));
  }
  Frames(1);
  // Killed before the velocities are stored and before the death handler is added, so neither the
  // push nor the count below includes this first death.
  bodies[2].damagable->TakeDamage(Damage::Infinity());
  std::vector<Vector3> before;
  for (const Humanoid& b : bodies) before.push_back(b.Body(HumanBodyBones::Hips)->velocity());

  int deaths = 0;
  DamagableCharacter::sDied.Add([&](DamagableCharacter*, const DamageResult& r) {
    ++deaths;
    EXPECT_EQ(r.Damage.Dealer.Get(), hero) << "the hero is the dealer";
  });
  Enemy::KillAllOnPlayerRevive(enemies, hero);
  EXPECT_EQ(deaths, 2) << "the dead one is not killed again";
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(bodies[i].damagable->Dead());
    const Engine::Rigidbody* hips = bodies[i].Body(HumanBodyBones::Hips);
    const Vector3 away = hips->position() - hero->transform()->position();
    // No frame runs between the two readings, so gravity adds nothing and the difference is the
    // push alone. A positive dot product asks only for the outward direction, not for a strength.
    const Vector3 dv = hips->velocity() - before[i];
    EXPECT_GT(Engine::Math::Dot(dv, away), 0.f) << "thrown away from the hero";
  }
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Characters::Testing
