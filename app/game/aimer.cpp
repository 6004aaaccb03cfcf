#include "app/game/aimer.hpp"

#include "app/game/tutorial_aim.hpp"
#include "engine/camera.hpp"
#include "engine/ui/pointer_events.hpp"
#include "gameplay/characters/active_ragdoll.hpp"
#include "gameplay/characters/damagable_character.hpp"
#include "gameplay/characters/rig_controller.hpp"
#include "gameplay/enemies/enemy.hpp"
#include "gameplay/hero/player.hpp"
#include "gameplay/hero/player_weapon_controller.hpp"
#include "gameplay/level/level_section.hpp"

namespace Game::Headless {

namespace {

using namespace Game::Scripts::Runtime;

// Frames between two presses: the hand plays its shot first.
constexpr int kFramesBetweenShots = 12;

// Where to aim at an enemy: its hips, else a little above its feet.
bool AimPoint(const Characters::Enemy& enemy, Engine::Vector3& point) {
  const Characters::Character* owner = enemy.Owner();
  if (!owner) return false;
  const auto* damagable = const_cast<Characters::Character*>(owner)->Modules().Get<Characters::DamagableCharacter>();
  if (!damagable || damagable->Dead() || !enemy.gameObject()->activeInHierarchy()) return false;
  const Characters::ActiveRagdoll* ragdoll = enemy.Ragdoll();
  const Characters::RigController* rig = ragdoll ? ragdoll->PhysicsRig() : nullptr;
  const Engine::Transform* hips = rig ? rig->Hips().Transform.Get() : nullptr;
  point = hips ? hips->position() : enemy.transform()->position() + Engine::Vector3(0.f, 1.f, 0.f);
  return true;
}

}  // namespace

void Aimer::Frame() {
  if (TutorialAim::Frame()) return;
  if (pressed_) {
    Engine::UI::PointerInjector::Release();
    pressed_ = false;
    wait_ = kFramesBetweenShots;
    return;
  }
  if (wait_ > 0) {
    --wait_;
    return;
  }
  Hero::Player* hero = Hero::Player::Instance().GetValue().Get();
  Hero::PlayerWeaponController* weapon = hero && !hero->Dead() ? hero->WeaponController() : nullptr;
  Level::LevelSection* section = Level::LevelSection::ActiveSection();
  Engine::Camera* camera = Engine::Camera::main();
  if (!weapon || !weapon->CanShoot() || !section || !camera) return;
  for (const Engine::Ref<Characters::Enemy>& ref : section->Enemies()) {
    const Characters::Enemy* enemy = ref.Get();
    Engine::Vector3 point;
    if (!enemy || !AimPoint(*enemy, point)) continue;
    const Engine::Vector3 screen = camera->WorldToScreenPoint(point);
    if (screen.z <= 0.f) continue;  // behind the camera
    Engine::UI::PointerInjector::Press(Engine::Vector2(screen.x, screen.y));
    pressed_ = true;
    return;
  }
}

}  // namespace Game::Headless
