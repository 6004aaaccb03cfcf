/*
 * Pointer events on the aim panel and calls from the level section only store state here;
 * PlayerCamera::Update turns that state into node poses once a frame. It handles the pivot first,
 * then the two offset nodes, the hand's aiming axis and last the look-at node. The rotations cover
 * a fraction of the remaining turn, speed times frame time, so a target may jump while the view
 * eases after it. The enemies' box is one static value shared with whoever sets it.
 * VirtualCameraPlayerBinder hands the pivot and look-at nodes to a virtual camera, so moving the
 * nodes is enough to move the view.
 */
#include "gameplay/hero/player_camera.hpp"

#include <algorithm>

#include "engine/math.hpp"
#include "engine/player.hpp"
#include "engine/time.hpp"
#include "gameplay/hero/aim_input_panel.hpp"
#include "gameplay/hero/player.hpp"
#include "gameplay/hero/player_weapon_controller.hpp"

namespace Game::Scripts::Runtime::Hero {

// Two of these fields do not keep an authored value: Init overwrites rotationAxis, and
// currentAngle goes back to 0 each time the section activates or deactivates the hero.
ENGINE_REGISTER(PlayerCamera::Axis, "Game.Scripts.Runtime.Hero.PlayerCamera+Axis", "Game.Scripts.Runtime",
                .Field("transform", &PlayerCamera::Axis::transform)
                .Field("anglesRange", &PlayerCamera::Axis::anglesRange)
                .Field("rotationAxis", &PlayerCamera::Axis::rotationAxis)
                .Field("currentAngle", &PlayerCamera::Axis::currentAngle))

ENGINE_REGISTER(PlayerCamera, "Game.Scripts.Runtime.Hero.PlayerCamera", "Game.Scripts.Runtime",
                .Field("_cameraTargetPivot", &PlayerCamera::_cameraTargetPivot)
                .Field("_lookAt", &PlayerCamera::_lookAt)
                .Field("_cameraRef", &PlayerCamera::_cameraRef)
                .Field("_handLerpSpeed", &PlayerCamera::_handLerpSpeed)
                .Field("_useOffsetCamera", &PlayerCamera::_useOffsetCamera)
                .Field("_cameraOffsetSensitivity", &PlayerCamera::_cameraOffsetSensitivity)
                .Field("_xAxis", &PlayerCamera::_xAxis)
                .Field("_yAxis", &PlayerCamera::_yAxis)
                .Field("_axisLerpSpeed", &PlayerCamera::_axisLerpSpeed)
                .Field("_useAdaptiveCamera", &PlayerCamera::_useAdaptiveCamera)
                .Field("_adaptiveCameraLerpSpeed", &PlayerCamera::_adaptiveCameraLerpSpeed))

ENGINE_REGISTER(VirtualCameraPlayerBinder, "Game.Scripts.Runtime.Hero.VirtualCameraPlayerBinder",
                "Game.Scripts.Runtime")

namespace {

// The second argument is the half size, so 0.5 on each axis makes a box of size 1.
const Engine::Bounds kNoEnemies{Engine::Vector3(0.f), Engine::Vector3(0.5f)};
Engine::Bounds g_enemies = kNoEnemies;

// The screen centre, 10 behind the camera's near plane as the aim is authored.
const Engine::Vector3 kScreenCentre(0.5f, 0.5f, -10.f);

}  // namespace

// The box is a namespace variable that no scene object owns, so it needs a reset of its own to
// lose the last value set.
ENGINE_STATIC_RESET(&SectionEnemiesBounds::Reset)

const Engine::Bounds& SectionEnemiesBounds::Current() { return g_enemies; }
void SectionEnemiesBounds::Set(const Engine::Bounds& bounds) { g_enemies = bounds; }
void SectionEnemiesBounds::Reset() { g_enemies = kNoEnemies; }

// PlayerCamera

void PlayerCamera::Init() {
  // Without an owner both references stay empty; Update then leaves the hand alone and treats the
  // hero as alive.
  if (Characters::Character* owner = Owner()) {
    weaponController_ = owner->Modules().Get<PlayerWeaponController>();
    player_ = owner->Modules().Get<Player>();
  }
  camera_ = SceneCamera();
  _yAxis.rotationAxis = Engine::Vector3(0.f, 1.f, 0.f);
  _xAxis.rotationAxis = Engine::Vector3(1.f, 0.f, 0.f);
  // Taken before the first Update, which overwrites the node's position: this is the only record
  // of where the look-at node rests.
  if (Engine::Transform* lookAt = _lookAt.Get()) lookAtLocalPosition_ = lookAt->localPosition();
}

// The result is cached, and looked up again once the cached camera is gone. It can still be null,
// so callers check it.
Engine::Camera* PlayerCamera::SceneCamera() {
  // A hero made from a prefab cannot point at the level's camera: the main
  // camera stands in while the reference names none.
  if (!camera_.Get()) {
    Engine::Camera* referenced = _cameraRef.Reference();
    camera_ = referenced ? referenced : Engine::Camera::main();
  }
  return camera_.Get();
}

void PlayerCamera::OnEnable() {
  AimInputPanel::PointerDown.Add(this, &PlayerCamera::OnPointerDown);
  AimInputPanel::PointerDrag.Add(this, &PlayerCamera::OnPointerDrag);
  AimInputPanel::PointerUp.Add(this, &PlayerCamera::OnPointerUp);
}

void PlayerCamera::OnDisable() {
  AimInputPanel::PointerDown.Remove(this, &PlayerCamera::OnPointerDown);
  AimInputPanel::PointerDrag.Remove(this, &PlayerCamera::OnPointerDrag);
  AimInputPanel::PointerUp.Remove(this, &PlayerCamera::OnPointerUp);
}

void PlayerCamera::OnActorActivated() { SetActorActive(true); }
void PlayerCamera::OnActorDeactivated() { SetActorActive(false); }

// Both flags change together, and the angles restart from 0 on activation as well as deactivation.
// The nodes do not snap: UpdateAxis eases them back from wherever the last drag left them.
void PlayerCamera::SetActorActive(bool active) {
  adaptiveActive_ = offsetActive_ = active;
  _xAxis.currentAngle = 0.f;
  _yAxis.currentAngle = 0.f;
}

void PlayerCamera::OnPointerDown(const Engine::UI::PointerEventData& data) {
  // The ray is computed when the event arrives and reused by Update until the next press or drag.
  // With no camera the previous ray stays.
  if (Engine::Camera* camera = SceneCamera()) pointerRay_ = camera->ScreenPointToRay(Engine::Vector3(data.position, 0.f));
  pointerHeld_ = true;
}

void PlayerCamera::OnPointerUp(const Engine::UI::PointerEventData&) { pointerHeld_ = false; }

void PlayerCamera::OnPointerDrag(const Engine::UI::PointerEventData& data) {
  if (Engine::Camera* camera = SceneCamera()) pointerRay_ = camera->ScreenPointToRay(Engine::Vector3(data.position, 0.f));
  // The angles move even with the offset camera switched off; they only show when it is on.
  if (!offsetActive_) return;
  // With a sensitivity of 5 and a frame of 0.02 s the factor is 0.1, so a drag of 10 pixels turns
  // the angle by 1 degree.
  const float factor = Engine::Time::deltaTime() * _cameraOffsetSensitivity;
  // std::clamp requires a minimum no greater than its maximum. The std::max keeps that true for a
  // reversed range: 25 to -25 becomes 25 to 25 and pins the angle at 25.
  _yAxis.currentAngle = std::clamp(_yAxis.currentAngle + data.delta.x * factor, _yAxis.anglesRange.x,
                                   std::max(_yAxis.anglesRange.x, _yAxis.anglesRange.y));
  // Subtracted, unlike the horizontal drag: a positive delta.y lowers the angle around the x axis.
  _xAxis.currentAngle = std::clamp(_xAxis.currentAngle - data.delta.y * factor, _xAxis.anglesRange.x,
                                   std::max(_xAxis.anglesRange.x, _xAxis.anglesRange.y));
}

void PlayerCamera::UpdateAxis(Axis& axis, float dt) const {
  Engine::Transform* node = axis.transform.Get();
  if (!node) return;
  // An inactive offset camera aims for no rotation instead of returning early, so a tilted node
  // still finds its way back.
  const Engine::Quaternion target =
      OffsetCameraActive() ? Engine::Math::AngleAxis(axis.currentAngle, axis.rotationAxis) : Engine::Math::Identity();
  node->SetLocalRotation(Engine::Math::Lerp(node->localRotation(), target, _axisLerpSpeed * dt));
}

void PlayerCamera::Update() {
  const float dt = Engine::Time::deltaTime();
  // The pivot turns in world space, toward the box centre as seen from the pivot itself, or back
  // to this object's own rotation when the adaptive camera is off. At speed 2 and a frame of 0.02
  // s it covers 0.04 of the remaining turn.
  if (Engine::Transform* pivot = _cameraTargetPivot.Get()) {
    const Engine::Quaternion target =
        AdaptiveCameraActive() ? Engine::Math::LookRotation(SectionEnemiesBounds::Current().center - pivot->position())
                               : transform()->rotation();
    pivot->SetRotation(Engine::Math::Slerp(pivot->rotation(), target, _adaptiveCameraLerpSpeed * dt));
  }
  UpdateAxis(_xAxis, dt);
  UpdateAxis(_yAxis, dt);

  // A held touch wins over the screen centre. If nothing is held and no camera exists, the ray of
  // the previous frame stays in use.
  if (pointerHeld_)
    aimRay_ = pointerRay_;
  else if (Engine::Camera* camera = SceneCamera())
    aimRay_ = camera->ViewportPointToRay(kScreenCentre);
  PlayerWeaponController* weapon = weaponController_.Get();
  HandItemComponent* hand = weapon ? weapon->CurrentHand() : nullptr;
  if (Engine::Transform* aiming = hand ? hand->AimingAxis() : nullptr)
    aiming->SetRotation(
        Engine::Math::Slerp(aiming->rotation(), Engine::Math::LookRotation(aimRay_.direction), _handLerpSpeed * dt));

  Engine::Transform* lookAt = _lookAt.Get();
  if (!lookAt) return;
  const Player* hero = player_.Get();
  // The killer through its handle: one that is gone since (a pooled grenade) reads as none.
  const Characters::IDamagable* killer = hero && hero->Dead() ? hero->DeathDamageResult().Damage.Dealer.Get() : nullptr;
  // The position is written every frame in both cases, so after a revive the node returns to its
  // resting place without any call. Lacking a parent, local and world position are the same.
  if (killer) {
    lookAt->SetPosition(killer->GetDamagablePosition());
  } else {
    const Engine::Transform* parent = lookAt->parent();
    lookAt->SetPosition(parent ? parent->TransformPoint(lookAtLocalPosition_) : lookAtLocalPosition_);
  }
}

// VirtualCameraPlayerBinder

void VirtualCameraPlayerBinder::OnEnable() {
  // Binds at once for a hero who is already live; the listener below covers later changes.
  Bind(Player::Instance().GetValue().Get());
  Player::Instance().ValueChanged().Add(this, &VirtualCameraPlayerBinder::OnHeroChanged);
}

void VirtualCameraPlayerBinder::OnDisable() {
  Player::Instance().ValueChanged().Remove(this, &VirtualCameraPlayerBinder::OnHeroChanged);
}

void VirtualCameraPlayerBinder::OnHeroChanged(const Engine::Ref<Player>&, const Engine::Ref<Player>& hero) {
  Bind(hero.Get());
}

// With no hero, or one without a PlayerCamera, the virtual camera keeps its former targets, so
// losing the hero does not clear the view.
void VirtualCameraPlayerBinder::Bind(Player* hero) {
  if (!camera_.Get()) camera_ = GetComponent<Engine::VirtualCamera>();
  Engine::VirtualCamera* camera = camera_.Get();
  const PlayerCamera* view = hero ? hero->GetComponent<PlayerCamera>() : nullptr;
  if (!camera || !view) return;
  camera->SetFollow(view->Follow());
  camera->SetLookAt(view->LookAt());
}

}  // namespace Game::Scripts::Runtime::Hero
