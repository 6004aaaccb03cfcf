// The authored enemy: its prefab, animation rig pool, animator, avatar and
// teams, as the game loads them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/content.hpp"
#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/time.hpp"
#include "gameplay/characters/character_emotes.hpp"
#include "gameplay/characters/character_health_bar.hpp"
#include "gameplay/characters/detachable_equipment.hpp"
#include "tests/gameplay/characters/character_test.hpp"
#include "tests/gameplay/ropes/rope_fixture.hpp"

namespace Game::Scripts::Runtime::Characters::Testing {
namespace {

using B = HumanBodyBones;
using EnemyContent = CharacterTest;

// Holds plain pointers into the spawned object and owns nothing, so it is valid only as long as
// root is.
struct Enemy {
  Engine::SceneObject* root = nullptr;
  ActiveRagdoll* ragdoll = nullptr;
  DamagableCharacter* damagable = nullptr;
  CharacterKinematicRagdoll* kinematic = nullptr;

  BoneComponent* Component(B bone) const {
    // Starts as null, so a bone that is not found never yields an unset pointer.
    BoneComponent* c = nullptr;
    ragdoll->PhysicsRig()->TryGetBoneComponent(static_cast<std::int32_t>(bone), c);
    return c;
  }
};

// The order matters: the content folder is set before anything is loaded, and the pools are ready
// before the prefab is created, because the enemy takes its animation rig from one of them.
Enemy SpawnEnemy(const Vector3& at) {
  // Without the variable, content is looked for under the working directory.
  const char* source = std::getenv("TW_SOURCE_DIR");
  Engine::Content::SetFolder(std::filesystem::path(source ? source : ".") / "content");
  // The pools are made before the first scene; here by hand.
  auto* pools = Engine::Content::Load<Tarnwick::Pooling::Runtime::PoolObjectsContainer>("pools/gameplay");
  // A pool that already has its _pool is passed over, so calling this again does not set it up
  // twice.
  for (const auto& ref : pools->_poolObjects)
    if (auto* pool = dynamic_cast<Tarnwick::Pooling::Runtime::UniversalPoolObject*>(ref.Get()); pool && !pool->_pool)
      pool->Init();
  Enemy e;
  e.root = Engine::Instantiate(Engine::Content::Load<Engine::Prefab>("prefabs/characters/enemy"), at,
                               Engine::Math::Identity());
  e.ragdoll = e.root->GetComponent<ActiveRagdoll>();
  e.damagable = e.root->GetComponent<DamagableCharacter>();
  e.kinematic = e.root->GetComponent<CharacterKinematicRagdoll>();
  return e;
}

TEST_F(EnemyContent, TheAuthoredEnemyIsAWholeCharacterOfItsTeam) {
  Engine::LogCapture log;
  Ground();
  Enemy e = SpawnEnemy(Vector3(0.f));
  ASSERT_NE(e.ragdoll, nullptr);
  Frames(2);
  ASSERT_NE(e.ragdoll->PhysicsRig(), nullptr);
  ASSERT_NE(e.ragdoll->AnimationRig(), nullptr) << "taken from its pool";
  EXPECT_EQ(e.ragdoll->PhysicsRig()->ActiveBonesCount(), 15);
  EXPECT_EQ(e.ragdoll->AnimationRig()->Bones().size(), 15u);
  ASSERT_NE(e.damagable->GetTeam(), nullptr);
  EXPECT_EQ(e.damagable->GetTeam(), Engine::Content::Load<Team>("teams/enemy"));
  EXPECT_NE(Engine::Content::Load<Team>("teams/hero"), e.damagable->GetTeam());
  // The same share as for the built humanoid: 15 x 0.5 counts as 7 bones, so a break costs about
  // 14.3 of 100.
  EXPECT_FLOAT_EQ(e.damagable->BoneBreakDamage(), 100.f / 7.f);
  EXPECT_TRUE(e.kinematic->KinematicEnabled()) << "it walks as one body until hit";
  // Exceptions are counted apart from errors, so both are added to show that the content loaded
  // without either.
  EXPECT_EQ(log.Count(Engine::LogLevel::Error) + log.Count(Engine::LogLevel::Exception), 0u);
}

// After a hit the joint drives alone hold the enemy up. Head height is watched throughout and the
// tilt of the hips is measured at the end.
TEST_F(EnemyContent, TheAuthoredEnemyStandsOnItsDrivesOnceHit) {
  Engine::LogCapture log;
  Ground();
  Enemy e = SpawnEnemy(Vector3(0.f));
  Frames(5);
  // An amount of 1 is far from lethal and is there only to turn the walking body into a ragdoll.
  e.damagable->TakeDamage(Damage(1.f, true, Vector3(0.f), nullptr, false));
  ASSERT_FALSE(e.kinematic->KinematicEnabled());
  Engine::Transform* hips = e.Component(B::Hips)->transform();
  Engine::Transform* head = e.Component(B::Head)->transform();
  // Starts above any height the head can have, so the first frame replaces it.
  float lowestHead = 10.f;
  // 250 frames of 0.02 s are 5 s. Keeping the lowest height also catches a fall from which the
  // enemy gets up again.
  for (int i = 0; i < 250; ++i) {
    Frames(1);
    lowestHead = std::min(lowestHead, head->position().y);
  }
  EXPECT_GT(lowestHead, 1.4f);
  EXPECT_LT(Engine::Math::Angle(hips->up(), Vector3(0.f, 1.f, 0.f)), 8.f);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error) + log.Count(Engine::LogLevel::Exception), 0u);
}

// The enemy dies from the number of ropes on it and not from lost health; no damage is dealt here
// directly.
TEST_F(EnemyContent, TwoRopesKillTheAuthoredEnemy) {
  Ground();
  Enemy e = SpawnEnemy(Vector3(0.f));
  Frames(2);
  int deaths = 0;
  // The event is static, so the comparison adds 1 only when the dead character is this one.
  DamagableCharacter::sDied.Add([&](DamagableCharacter* who, const DamageResult&) { deaths += who == e.damagable; });
  Engine::SceneObject* wall = Ropes::Test::Wall(Vector3(4.f, 1.f, 0.f));
  for (B bone : {B::Spine, B::Head}) {
    Engine::Rigidbody* body = e.Component(bone)->Bone().Rigidbody.Get();
    Ropes::Test::RopeParts rope = Ropes::Test::MakeRope(Ropes::Test::Skin(), true, body->position());
    // The far end lies on the side of the wall that faces the enemy, and the last argument makes
    // the rope finite.
    rope.rope->MakeConnection(Ropes::ConnectionPoint::Dynamic(body, body->position(), Vector3(1.f, 0.f, 0.f)),
                              Ropes::ConnectionPoint::Static(wall->transform(), Vector3(3.5f, 1.f, 0.f),
                                                             Vector3(-1.f, 0.f, 0.f)),
                              true);
  }
  // No frame has passed since the second rope, so the death happens while the connection is made.
  EXPECT_TRUE(e.damagable->Dead());
  EXPECT_EQ(deaths, 1);
}

// Follows one enemy from rest through a hit and back to rest, then to its death, checking emote,
// health bar and pooled effect at each stage.
TEST_F(EnemyContent, TheAuthoredEnemyShowsItsHitsAndItsDeath) {
  Engine::LogCapture log;
  Ground();
  Enemy e = SpawnEnemy(Vector3(0.f));
  Frames(2);
  auto* emotes = e.root->GetComponent<CharacterEmotes>();
  ASSERT_NE(emotes, nullptr);
  Engine::SceneObject* angry = emotes->_angry.Get();
  ASSERT_NE(angry, nullptr);
  EXPECT_EQ(emotes->ActiveEmote(), angry);
  auto* bar = e.root->GetComponent<CharacterHealthBar>();
  ASSERT_NE(bar, nullptr);
  Engine::UI::CanvasGroup* group = bar->_canvasGroup.Get();
  ASSERT_NE(group, nullptr);
  // The bar starts invisible, so the later alpha can only come from the hit.
  EXPECT_EQ(group->alpha, 0.f);

  e.damagable->TakeDamage(Damage(10.f, true, Vector3(0.f, 1.f, 0.f), nullptr, false));
  EXPECT_EQ(emotes->ActiveEmote(), emotes->_damaged.Get());
  // Counts the particles that are playing, because pooled ones may exist in the scene while idle.
  std::size_t effects = 0;
  for (auto* p : Engine::FindObjectsOfType<Tarnwick::Pooling::Runtime::PoolableParticle>())
    effects += p->ParticleSystem()->isPlaying() ? 1 : 0;
  EXPECT_EQ(effects, 1u) << "the hit effect from its pool";
  // 25 frames are half a second, well inside the time the bar stays up.
  Frames(25);
  EXPECT_GT(group->alpha, 0.5f) << "the bar shows after the hit";
  while (Engine::Time::time() < 4.f) Frames(1);
  EXPECT_LT(group->alpha, 0.1f) << "and fades two seconds later";
  EXPECT_EQ(emotes->ActiveEmote(), angry);

  e.damagable->TakeDamage(Damage::Infinity());
  EXPECT_EQ(emotes->ActiveEmote(), emotes->_dead.Get());
  // At death the bar's object is switched off at once and does not wait for a fade.
  EXPECT_FALSE(group->gameObject()->activeSelf());
  EXPECT_EQ(log.Count(Engine::LogLevel::Error) + log.Count(Engine::LogLevel::Exception), 0u);
}

// The helmet is a kinematic child of the holder until a finite rope is tied to it; then it becomes
// a free body without a parent.
TEST_F(EnemyContent, TheAuthoredHelmetRidesUntilASecondShotTiesIt) {
  Engine::LogCapture log;
  Engine::SceneObject* holder = Engine::SceneObject::Create("Head");
  Engine::SceneObject* helmet = Engine::Instantiate(Engine::Content::Load<Engine::Prefab>("prefabs/characters/helmet"),
                                                    Vector3(0.f, 2.f, 0.f), Engine::Math::Identity(), holder->transform());
  auto* gear = helmet->GetComponent<DetachableEquipment>();
  ASSERT_NE(gear, nullptr);
  EXPECT_TRUE(gear->Rigidbody()->isKinematic());
  Engine::SceneObject* wall = Ropes::Test::Wall(Vector3(4.f, 2.f, 0.f));
  const auto wallPoint =
      Ropes::ConnectionPoint::Static(wall->transform(), Vector3(3.5f, 2.f, 0.f), Vector3(-1.f, 0.f, 0.f));
  const auto onHelmet = Ropes::ConnectionPoint::Dynamic(gear->Rigidbody(), Vector3(0.f, 2.f, 0.f), Vector3(1.f, 0.f, 0.f));
  Ropes::Test::RopeParts first = Ropes::Test::MakeRope(Ropes::Test::Skin());
  // The false marks a rope that is still open. It may hang on the helmet without pulling it off.
  first.rope->MakeConnection(onHelmet, wallPoint, false);
  EXPECT_FALSE(gear->IsDetached()) << "the first shot's open rope";
  Ropes::Test::RopeParts second = Ropes::Test::MakeRope(Ropes::Test::Skin());
  second.rope->MakeConnection(onHelmet, wallPoint, true);
  EXPECT_TRUE(gear->IsDetached()) << "the second shot ties it";
  EXPECT_FALSE(gear->Rigidbody()->isKinematic());
  // Losing its parent as well matters, since otherwise the helmet would still follow the head it
  // came off.
  EXPECT_EQ(helmet->transform()->parent(), nullptr);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error) + log.Count(Engine::LogLevel::Exception), 0u);
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Characters::Testing
