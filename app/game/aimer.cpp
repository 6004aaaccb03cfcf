#include "app/game/aimer.hpp"

#include <array>

#include "app/game/tutorial_aim.hpp"
#include "engine/animation/avatar.hpp"
#include "engine/camera.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/time.hpp"
#include "engine/math.hpp"
#include "engine/ui/pointer_events.hpp"
#include "gameplay/characters/active_ragdoll.hpp"
#include "gameplay/characters/bone_component.hpp"
#include "gameplay/characters/character_kinematic_ragdoll.hpp"
#include "gameplay/characters/damagable_character.hpp"
#include "gameplay/characters/rig_controller.hpp"
#include "gameplay/enemies/boss.hpp"
#include "gameplay/enemies/enemy.hpp"
#include "gameplay/enemies/hostage.hpp"
#include "gameplay/hero/gun_component.hpp"
#include "gameplay/hero/player.hpp"
#include "gameplay/hero/player_weapon_controller.hpp"
#include "gameplay/level/level_section.hpp"
#include "gameplay/props/cage.hpp"

namespace Game::Headless {

namespace {

using namespace Game::Scripts::Runtime;
using Engine::HumanBodyBones;

// Frames between two presses: the hand plays its shot first; a boss's limb
// is tied sooner, before it walks on.
constexpr int kFramesBetweenShots = 12;
constexpr int kFramesBeforeTie = 4;
// How far behind a boss's limb, and in front of a cage, the rope is tied to
// the ground, in metres.
constexpr float kBossAnchorDistance = 3.f;
constexpr float kCageAnchorDistance = 1.5f;
// The limbs a boss is tied by, in turn: the legs, in plain sight below the
// body, then the arms.
constexpr std::array kBossLimbs = {HumanBodyBones::LeftLowerLeg, HumanBodyBones::RightLowerLeg,
                                   HumanBodyBones::LeftLowerArm, HumanBodyBones::RightLowerArm};

// The enemy's character module of type M; none without a character.
template <typename M>
M* ModuleOf(const Characters::Enemy& enemy) {
  Characters::Character* owner = const_cast<Characters::Character*>(enemy.Owner());
  return owner ? owner->Modules().Get<M>() : nullptr;
}

bool Alive(const Characters::Enemy& enemy) {
  if (!enemy.gameObject()->activeInHierarchy()) return false;
  const auto* damagable = ModuleOf<Characters::DamagableCharacter>(enemy);
  return damagable && !damagable->Dead();
}

Characters::Boss* BossOf(const Characters::Enemy& enemy) { return ModuleOf<Characters::Boss>(enemy); }

const Characters::RigController* PhysicsRig(const Characters::Enemy& enemy) {
  const Characters::ActiveRagdoll* ragdoll = enemy.Ragdoll();
  return ragdoll ? ragdoll->PhysicsRig() : nullptr;
}

// Where to aim at an enemy: its hips, else a little above its feet.
Engine::Vector3 BodyPoint(const Characters::Enemy& enemy) {
  const Characters::RigController* rig = PhysicsRig(enemy);
  const Engine::Transform* hips = rig ? rig->Hips().Transform.Get() : nullptr;
  return hips ? hips->position() : enemy.transform()->position() + Engine::Vector3(0.f, 1.f, 0.f);
}

// Whether the gun's cast through the screen point of `point` meets an
// unbroken bone of the enemy first: a dead body lying in the way, a prop, a
// wall or the enemy's own weapon or helmet would take the rope and no hit.
bool Reaches(const Characters::Enemy& enemy, const Hero::PlayerWeaponController& weapon, Engine::Camera& camera,
             const Engine::Vector3& point) {
  const Engine::Vector3 screen = camera.WorldToScreenPoint(point);
  if (screen.z <= 0.f) return false;
  const Engine::Ray ray = camera.ViewportPointToRay(camera.ScreenToViewportPoint(Engine::Vector3(screen.x, screen.y, 0.f)));
  Engine::RaycastHit hit;
  if (!Engine::Physics::SphereCast(ray, weapon._spherecastRadius, hit, weapon._maxRayLength, weapon._mask,
                                   Engine::QueryTriggerInteraction::Ignore))
    return false;
  const Engine::Rigidbody* body = hit.rigidbody();
  const auto* bone = body ? body->gameObject()->GetComponent<Characters::BoneComponent>() : nullptr;
  const auto* damagable = ModuleOf<Characters::DamagableCharacter>(enemy);
  return bone && !bone->Breaked() && damagable && bone->GetDamagableCharacter() == damagable;
}

// Where to aim at a live enemy, as a person taps what they see of it: its
// hips when the shot reaches them, else the first of its other parts that a
// shot reaches, else the hips all the same.
Engine::Vector3 VisiblePoint(const Characters::Enemy& enemy, const Hero::PlayerWeaponController& weapon) {
  const Engine::Vector3 hips = BodyPoint(enemy);
  Engine::Camera* camera = Engine::Camera::main();
  const Characters::RigController* rig = PhysicsRig(enemy);
  if (!camera || !rig || Reaches(enemy, weapon, *camera, hips)) return hips;
  for (const Engine::Ref<Characters::BoneComponent>& ref : rig->ActiveBoneComponents()) {
    const Characters::BoneComponent* bone = ref.Get();
    if (!bone || bone->Breaked() || bone->IsChanBroken()) continue;
    for (const Engine::Ref<Engine::Collider>& collider : bone->Bone().Colliders)
      if (const Engine::Collider* c = collider.Get()) {
        const Engine::Vector3 centre = c->bounds().center;
        if (Reaches(enemy, weapon, *camera, centre)) return centre;
        break;
      }
  }
  return hips;
}

// A point on the ground (the level's floor is at height 0) that many metres
// from `from` along the level direction `direction`.
Engine::Vector3 GroundPoint(const Engine::Vector3& from, Engine::Vector3 direction, float distance) {
  direction.y = 0.f;
  const float length = Engine::Math::Magnitude(direction);
  direction = length > 1e-3f ? direction / length : Engine::Vector3(1.f, 0.f, 0.f);
  Engine::Vector3 point = from + direction * distance;
  point.y = 0.f;
  return point;
}

}  // namespace

void Aimer::Frame() {
  if (TutorialAim::Frame()) return;
  if (pressed_) {
    Engine::UI::PointerInjector::Release();
    pressed_ = false;
    wait_ = boss_ ? kFramesBeforeTie : kFramesBetweenShots;
    return;
  }
  if (wait_ > 0) {
    --wait_;
    return;
  }
  Engine::Camera* camera = Engine::Camera::main();
  Engine::Vector3 point;
  if (!camera || !NextTarget(point)) return;
  const Engine::Vector3 screen = camera->WorldToScreenPoint(point);
  if (screen.z <= 0.f) return;  // behind the camera
  Engine::UI::PointerInjector::Press(Engine::Vector2(screen.x, screen.y));
  pressed_ = true;
}

bool Aimer::NextTarget(Engine::Vector3& point) {
  Hero::Player* hero = Hero::Player::Instance().GetValue().Get();
  Hero::PlayerWeaponController* weapon = hero && !hero->Dead() ? hero->WeaponController() : nullptr;
  Level::LevelSection* section = Level::LevelSection::ActiveSection();
  if (!weapon || !weapon->CanShoot() || !section) return false;
  const Hero::GunComponent* gun = weapon->CurrentGun();
  const bool holding = gun && gun->CurrentRope();
  if (!holding) {
    anchored_ = false;
    boss_.Reset();
  }
  // The second tap of a rope begun on a cage ties it down; one begun beside
  // a boss ties its limb, and the next rope takes the next limb.
  if (holding && anchored_) {
    anchored_ = false;
    point = anchor_;
    return true;
  }
  if (holding && boss_) {
    const Characters::Enemy* boss = boss_.Get();
    boss_.Reset();
    if (boss && Alive(*boss) && LimbPoint(*boss, point)) {
      // The shot is taken at the next frame: lead the walking body by one.
      const auto* walker = ModuleOf<Characters::CharacterKinematicRagdoll>(*boss);
      if (const Engine::Rigidbody* body = walker ? walker->Rigidbody() : nullptr)
        point += body->velocity() * Engine::Time::deltaTime();
      limb_ = (limb_ + 1) % static_cast<int>(kBossLimbs.size());
      return true;
    }
  }
  for (const Engine::Ref<Characters::Enemy>& ref : section->Enemies()) {
    const Characters::Enemy* enemy = ref.Get();
    if (!enemy || !Alive(*enemy) || BossOf(*enemy)) continue;
    point = VisiblePoint(*enemy, *weapon);
    return true;
  }
  return BossTarget(point) || CageTarget(point);
}

bool Aimer::BossTarget(Engine::Vector3& point) {
  for (const Engine::Ref<Characters::Enemy>& ref : Level::LevelSection::ActiveSection()->Enemies()) {
    const Characters::Enemy* enemy = ref.Get();
    if (!enemy || !Alive(*enemy) || !BossOf(*enemy)) continue;
    const Engine::Vector3 body = BodyPoint(*enemy);
    Engine::Vector3 limb;
    if (!LimbPoint(*enemy, limb)) limb = body;
    // The ground behind the boss first, the limb second: a rope from the gun
    // would pull the boss onto the hero, one from the ground behind holds it
    // back.
    const Engine::Vector3 hero = Hero::Player::Instance().GetValue().Get()->transform()->position();
    point = GroundPoint(limb, body - hero, kBossAnchorDistance);
    boss_ = ref;
    return true;
  }
  return false;
}

bool Aimer::LimbPoint(const Characters::Enemy& boss, Engine::Vector3& point) {
  const Characters::RigController* rig = PhysicsRig(boss);
  for (std::size_t tried = 0; rig && tried < kBossLimbs.size(); ++tried) {
    const HumanBodyBones limb = kBossLimbs[static_cast<std::size_t>(limb_) % kBossLimbs.size()];
    Characters::BoneComponent* bone = nullptr;
    if (rig->TryGetBoneComponent(static_cast<std::int32_t>(limb), bone) && !bone->Breaked() && !bone->IsChanBroken())
      // The middle of the limb's collider: its pivot is at the joint, at the
      // collider's very end.
      for (const Engine::Ref<Engine::Collider>& collider : bone->Bone().Colliders)
        if (const Engine::Collider* c = collider.Get()) {
          point = c->bounds().center;
          return true;
        }
    limb_ = (limb_ + 1) % static_cast<int>(kBossLimbs.size());
  }
  return false;
}

bool Aimer::CageTarget(Engine::Vector3& point) {
  for (const Engine::Ref<Characters::Hostage>& ref : Level::LevelSection::ActiveSection()->Hostages()) {
    const Characters::Hostage* hostage = ref.Get();
    Props::Cage* cage = hostage && hostage->gameObject()->activeInHierarchy() ? hostage->Cage() : nullptr;
    if (!cage || cage->IsDestructed()) continue;
    bars_.clear();
    cage->gameObject()->GetComponentsInChildren(bars_);
    // The bar nearest the hero is the one in plain sight.
    const Engine::Vector3 hero = Hero::Player::Instance().GetValue().Get()->transform()->position();
    const Props::CageElement* nearest = nullptr;
    for (const Props::CageElement* bar : bars_)
      if (!nearest || Engine::Math::Distance(bar->transform()->position(), hero) <
                          Engine::Math::Distance(nearest->transform()->position(), hero))
        nearest = bar;
    bars_.clear();
    if (!nearest) continue;
    point = nearest->transform()->position();
    anchor_ = GroundPoint(point, hero - point, kCageAnchorDistance);
    anchored_ = true;
    return true;
  }
  return false;
}

}  // namespace Game::Headless
