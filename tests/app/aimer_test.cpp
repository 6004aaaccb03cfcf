// The headless aimer in the bundled first level: with something in the way
// of a live enemy's hips, it taps a part of the enemy that a shot reaches.
#include <gtest/gtest.h>

#include "app/game/aimer.hpp"
#include "engine/camera.hpp"
#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/player.hpp"
#include "gameplay/characters/active_ragdoll.hpp"
#include "gameplay/characters/bone_component.hpp"
#include "gameplay/characters/damagable_character.hpp"
#include "gameplay/characters/rig_controller.hpp"
#include "gameplay/enemies/enemy.hpp"
#include "gameplay/hero/player.hpp"
#include "gameplay/hero/player_weapon_controller.hpp"
#include "gameplay/level/level_section.hpp"
#include "tests/support/bundled_game.hpp"

namespace {

using namespace Game::Scripts::Runtime;

// Goes through the active section's enemies in list order and returns the first that has a
// DamagableCharacter module, is not dead and is active in the hierarchy. Null covers both no
// active section and no match, so the boot loop below can call it again on a later frame.
const Characters::Enemy* FirstLiveEnemy() {
  Level::LevelSection* section = Level::LevelSection::ActiveSection();
  if (!section) return nullptr;
  for (const auto& ref : section->Enemies()) {
    const Characters::Enemy* enemy = ref.Get();
    Characters::Character* owner = enemy ? const_cast<Characters::Character*>(enemy->Owner()) : nullptr;
    const auto* damagable = owner ? owner->Modules().Get<Characters::DamagableCharacter>() : nullptr;
    if (damagable && !damagable->Dead() && enemy->gameObject()->activeInHierarchy()) return enemy;
  }
  return nullptr;
}

// The collider the gun's cast through a screen point meets first.
const Engine::Collider* ShotAt(const Engine::Vector2& screen) {
  // The hero and its weapon controller must exist here. The test has seen both before it gets an
  // enemy, and it calls this only after that.
  const Hero::PlayerWeaponController* weapon = Hero::Player::Instance().GetValue().Get()->WeaponController();
  Engine::Camera* camera = Engine::Camera::main();
  const Engine::Ray ray = camera->ViewportPointToRay(camera->ScreenToViewportPoint(Engine::Vector3(screen, 0.f)));
  Engine::RaycastHit hit;
  // Takes radius, length and mask from the weapon itself, so the answer follows the gun's
  // settings. A sphere is swept instead of a thin line, so a collider slightly beside the ray also
  // stops it. Triggers are left out.
  if (!Engine::Physics::SphereCast(ray, weapon->_spherecastRadius, hit, weapon->_maxRayLength, weapon->_mask,
                                   Engine::QueryTriggerInteraction::Ignore))
    return nullptr;
  return hit.collider();
}

TEST(BundledAimer, SomethingInFrontOfTheHipsIsAimedAroundAtAPartThatAShotReaches) {
  Engine::LogCapture log;
  TestSupport::BootBundledGame(0);
  auto& player = Engine::Player::Current();
  const Characters::Enemy* enemy = nullptr;
  // Gives up after 1200 frames. An enemy is looked for only once the hero can shoot, so the aimer
  // does not start before the gun is ready.
  for (int frame = 0; frame < 1200 && !enemy; ++frame) {
    player.RunFrame();
    TestSupport::PassStartTutorial();
    const Hero::Player* hero = Hero::Player::Instance().GetValue().Get();
    if (hero && hero->WeaponController() && hero->WeaponController()->CanShoot()) enemy = FirstLiveEnemy();
  }
  ASSERT_NE(enemy, nullptr);
  player.RunFrame();
  TestSupport::PassStartTutorial();

  // A small block on the line from the camera to the hips, two thirds of the way.
  Engine::Camera* camera = Engine::Camera::main();
  const Engine::Vector3 hips = enemy->Ragdoll()->PhysicsRig()->Hips().Transform->position();
  const Engine::Vector3 eye = camera->transform()->position();
  Engine::SceneObject* block = Engine::SceneObject::Create("Block");
  // With the hips 9 units from the camera, the block's centre sits 6.03 units out, which leaves
  // about 3 units between block and enemy.
  block->transform()->SetPosition(eye + (hips - eye) * 0.67f);
  // Turns the block's thin axis (0.05) along the line of sight, so its 0.35 by 0.35 face stands
  // across the shot.
  block->transform()->LookAt(hips);
  block->AddComponent<Engine::BoxCollider>()->SetSize(Engine::Vector3(0.35f, 0.35f, 0.05f));
  const Engine::Vector3 hipsOnScreen = camera->WorldToScreenPoint(hips);
  // Proves the obstacle works before the aimer is tried. If the shot passed the block, a plain tap
  // on the hips would satisfy the rest of the test.
  ASSERT_EQ(ShotAt(Engine::Vector2(hipsOnScreen.x, hipsOnScreen.y)), block->GetComponent<Engine::Collider>())
      << "the block takes a shot at the hips";

  Game::Headless::Aimer aimer;
  aimer.Frame();
  ASSERT_TRUE(aimer.fingerDown());
  player.RunFrame();  // the input takes the finger at the next frame
  ASSERT_GT(Engine::Input::touchCount(), 0);
  // Repeats the gun's cast at the finger's position, so the checks judge what the tap would hit
  // and not what the aimer meant to hit.
  const Engine::Collider* reached = ShotAt(Engine::Input::GetTouch(0).position);
  ASSERT_NE(reached, nullptr);
  const Engine::Rigidbody* body = reached->attachedRigidbody();
  // Goes from collider to rigidbody to bone. The block was given no rigidbody, so a tap that still
  // lands on it ends as a null bone.
  const auto* bone = body ? body->gameObject()->GetComponent<Characters::BoneComponent>() : nullptr;
  ASSERT_NE(bone, nullptr) << "the tap reaches " << reached->gameObject()->name();
  // Compares the module's identity, so a bone of some other enemy does not pass.
  EXPECT_EQ(bone->GetDamagableCharacter(),
            const_cast<Characters::Character*>(enemy->Owner())->Modules().Get<Characters::DamagableCharacter>())
      << "a bone of the enemy aimed at";
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
  TestSupport::QuitBundledGame();
}

}  // namespace
