/*
 * Runs a level's finish: Transition builds the path, lets the pattern prepare, moves the hero and
 * then runs the pattern's closing step. The helicopter pattern uses the first step to start its
 * descent, wait, subscribe to the path and send the gun hand to its hide point; the path's jump
 * event later gives both hands their ladder points. The steps are coroutines, so objects needed
 * after a wait are held by handles and checked again.
 */
#include "gameplay/level/finish_behaviour.hpp"

#include "binding/tweening/easing.hpp"
#include "binding/tweening/tween.hpp"
#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/random.hpp"
#include "engine/rendering/skinned_mesh_renderer.hpp"
#include "gameplay/hero/hand_ik.hpp"
#include "gameplay/hero/hand_item_component.hpp"
#include "gameplay/hero/player.hpp"
#include "gameplay/hero/player_weapon_controller.hpp"
#include "gameplay/level/model_event.hpp"

namespace Game::Scripts::Runtime::Level {

ENGINE_REGISTER(FinishPattern, "Game.Scripts.Runtime.Level.FinishPattern", "Game.Scripts.Runtime")
ENGINE_REGISTER(FinishHelicopterPattern, "Game.Scripts.Runtime.Level.FinishHelicopterPattern", "Game.Scripts.Runtime",
                .Field("_helicopter", &FinishHelicopterPattern::_helicopter)
                .Field("_helicopterUpPosition", &FinishHelicopterPattern::_helicopterUpPosition)
                .Field("_helicopterMoveDownDuration", &FinishHelicopterPattern::_helicopterMoveDownDuration)
                .Field("_helicopterUpRotationRange", &FinishHelicopterPattern::_helicopterUpRotationRange)
                .Field("_ladder", &FinishHelicopterPattern::_ladder)
                .Field("_ladderBlendShapeIndex", &FinishHelicopterPattern::_ladderBlendShapeIndex)
                .Field("_ladderBlendShapeMin", &FinishHelicopterPattern::_ladderBlendShapeMin)
                .Field("_ladderBlendShapeMax", &FinishHelicopterPattern::_ladderBlendShapeMax)
                .Field("_rightIkPoint", &FinishHelicopterPattern::_rightIkPoint)
                .Field("_leftIkPoint", &FinishHelicopterPattern::_leftIkPoint)
                .Field("_waitHelicopter", &FinishHelicopterPattern::_waitHelicopter))
ENGINE_REGISTER(FinishBehaviour, "Game.Scripts.Runtime.Level.FinishBehaviour", "Game.Scripts.Runtime",
                .Field("_isEnable", &FinishBehaviour::_isEnable)
                .Field("_pattern", &FinishBehaviour::_pattern)
                .Field("_gameEvents", &FinishBehaviour::_gameEvents)
                .Field("_transition", &FinishBehaviour::_transition)
                .Field("_rotationOverPath", &FinishBehaviour::_rotationOverPath)
                .Field("_speedOverPath", &FinishBehaviour::_speedOverPath))

// The helicopter

namespace {
// Looked up anew on each use, because the hero can be gone by the time a callback or path event
// runs.
Hero::PlayerWeaponController* HeroWeapons() {
  Hero::Player* hero = Hero::Player::Instance().GetValue().Get();
  return hero ? hero->WeaponController() : nullptr;
}
Hero::HandIK* IkOf(Hero::HandItemComponent* hand) { return hand ? hand->GetComponent<Hero::HandIK>() : nullptr; }
}  // namespace

// Puts the helicopter in its waiting pose. BeforeMovement takes this pose as the start of the
// descent, so Start has to come first.
void FinishHelicopterPattern::Start() {
  if (Engine::Transform* helicopter = _helicopter.Get()) {
    helicopter->SetLocalPosition(helicopter->localPosition() + Engine::Vector3(0.f, 1.f, 0.f) * _helicopterUpPosition);
    const float turn = Engine::Random::Shared().Range(_helicopterUpRotationRange.x, _helicopterUpRotationRange.y);
    helicopter->SetLocalRotation(helicopter->localRotation() *
                                 Engine::Math::AngleAxis(turn, Engine::Vector3(0.f, 1.f, 0.f)));
  }
  if (Engine::SkinnedMeshRenderer* ladder = _ladder.Get())
    ladder->SetBlendShapeWeight(_ladderBlendShapeIndex, _ladderBlendShapeMin);
}

void FinishHelicopterPattern::OnDestroy() {
  descent_.StopIfAlive();
  // The path is shared with the running move and can outlive this pattern, so the handler must
  // come off here.
  if (path_) path_->EventInvoked().Remove(this, &FinishHelicopterPattern::OnPathEvent);
  StopAllCoroutines();
}

Engine::Routine FinishHelicopterPattern::BeforeMovement(std::shared_ptr<TransitionPath> path) {
  using namespace Tarnwick::Tweening::Runtime;
  Engine::Transform* helicopter = _helicopter.Get();
  const Engine::Vector3 from = helicopter ? helicopter->localPosition() : Engine::Vector3(0.f);
  const Engine::Quaternion fromRotation = helicopter ? helicopter->localRotation() : Engine::Math::Identity();
  // The update captures handles and plain values instead of this, and checks both handles on each
  // step, so a destroyed helicopter or ladder is just skipped.
  descent_ = Tween::Create(_helicopterMoveDownDuration)
                 .SetEase(&Easing::Sinusoidal::InOut)
                 .AddOnUpdate([heli = _helicopter, ladder = _ladder, index = _ladderBlendShapeIndex,
                               min = _ladderBlendShapeMin, max = _ladderBlendShapeMax, from,
                               fromRotation](float k) {
                   if (Engine::Transform* h = heli.Get()) {
                     // Only the height changes, and it ends at local 0 whatever height was
                     // authored: from 2, k = 0.5 gives 2 + (0 - 2) * 0.5 = 1. The rotation
                     // likewise ends at identity.
                     h->SetLocalPosition(Engine::Vector3(from.x, from.y + (0.f - from.y) * k, from.z));
                     h->SetLocalRotation(Engine::Math::SlerpUnclamped(fromRotation, Engine::Math::Identity(), k));
                   }
                   // With the default 0 to 100 range, k = 0.25 sets a weight of 25.
                   if (Engine::SkinnedMeshRenderer* l = ladder.Get()) l->SetBlendShapeWeight(index, min + (max - min) * k);
                 });
  descent_.Push(UpdateType::Update);
  // The wait runs on the caller's routine: this pattern may be gone after it.
  const Engine::Ref<FinishHelicopterPattern> self(this);
  // The wait is independent of the descent. With the defaults, 2 s against 1.5 s, the hero sets
  // off half a second after the helicopter is down; a shorter wait lets him leave while it still
  // descends.
  co_await Engine::Seconds(_waitHelicopter);
  if (!self.Get()) co_return;
  path_ = path;
  // Subscribing this late misses nothing, since Transition starts the move only after this routine
  // has ended.
  if (path_) path_->EventInvoked().Add(this, &FinishHelicopterPattern::OnPathEvent);
  Hero::PlayerWeaponController* weapons = HeroWeapons();
  Hero::HandItemComponent* hand = weapons ? weapons->CurrentHand() : nullptr;
  if (Hero::HandIK* ik = IkOf(hand)) {
    ik->SetFollowPoint(ik->_hidePoint.Get(), std::nullopt, false);
    // The callback captures nothing and finds the weapons again, so it does not depend on this
    // pattern still existing. Shooting is blocked before the held rope is ended and the weapon
    // parts are cleared, so no new shot can start in between.
    ik->SetActiveRig(true, false, [] {
      // The gun goes away once the hand is up.
      Hero::PlayerWeaponController* w = HeroWeapons();
      if (!w) return;
      w->SetCanShoot(false);
      w->SetLockShoot(true);
      w->DestroyCurrentConnectionIfPresented();
      if (Hero::HandItemComponent* current = w->CurrentHand()) current->ClearWeaponParts();
    });
  }
}

Engine::Routine FinishHelicopterPattern::AfterMovement() { co_return; }

void FinishHelicopterPattern::OnPathEvent(const TimeEventDefinition& event) {
  // Other event kinds on the path pass without effect; the hands reach for the ladder just at the
  // start of the jump.
  if (event.Type != TransitionEventType::JumpStarted) return;
  Hero::PlayerWeaponController* weapons = HeroWeapons();
  if (!weapons) return;
  Hero::HandItemComponent* hand = weapons->CurrentHand();
  Hero::HandItemComponent* alternative = weapons->CurrentAlternativeHand();
  if (hand) hand->PlayGrabAnimation();
  if (alternative) alternative->PlayGrabAnimation();
  if (Hero::HandIK* ik = IkOf(hand)) ik->SetFollowPoint(_rightIkPoint.Get(), std::nullopt, false);
  if (Hero::HandIK* ik = IkOf(alternative)) ik->SetFollowPoint(_leftIkPoint.Get(), std::nullopt, false);
}

// By default the turn stays at 0 up to 0.9 of the path and rises to 1 over the last tenth, while
// the speed factor is 1 throughout.
FinishBehaviour::FinishBehaviour()
    : _rotationOverPath({{0.f, 0.f, 0.f, 0.f}, {0.9f, 0.f, 0.f, 0.f}, {1.f, 1.f, 0.f, 0.f}}),
      _speedOverPath(Engine::AnimationCurve::EaseInOut(0.f, 1.f, 1.f, 1.f)) {}

// Once the level has started the stored value wins, so later changes of the switch cannot alter
// the answer. A switch that throws when read is logged and counts as off.
bool FinishBehaviour::ValidBehaviour() const {
  if (_enabledAtLevelStart) return *_enabledAtLevelStart;
  try {
    return _isEnable.Value();
  } catch (const std::exception& error) {
    Engine::Debug::LogError("FinishBehaviour " + gameObject()->name() + ": its switch cannot be read: " + error.what(),
                            this);
    return false;
  }
}

void FinishBehaviour::Awake() {
  // Only a switch bound to a property can change by itself; a plain value needs no subscription.
  if (_isEnable.InPropertyMode() && _isEnable.Property())
    enableToken_ = _isEnable.VoidValueChanged().Add(this, [this] { OnIsEnableChanged(); });
}

void FinishBehaviour::OnDestroy() {
  // Repeats the conditions of Awake, since the property may have been unbound in between. The
  // token is cleared either way.
  if (enableToken_ && _isEnable.InPropertyMode() && _isEnable.Property()) _isEnable.VoidValueChanged().Remove(enableToken_);
  enableToken_ = {};
}

void FinishBehaviour::OnEnable() {
  if (Engine::Event<>* started = InvokedOrNull(_gameEvents.LevelStarted()))
    started->Add(this, &FinishBehaviour::OnLevelStarted);
}

void FinishBehaviour::OnDisable() {
  if (Engine::Event<>* started = InvokedOrNull(_gameEvents.LevelStarted()))
    started->Remove(this, &FinishBehaviour::OnLevelStarted);
}

void FinishBehaviour::OnLevelStarted() {
  // The reset must come first: ValidBehaviour returns a stored value when there is one, so without
  // it a second level start would keep the first one's answer.
  _enabledAtLevelStart.reset();
  _enabledAtLevelStart = ValidBehaviour();
}

void FinishBehaviour::OnIsEnableChanged() {
  // Silent after the level start, because the stored value no longer follows the switch.
  if (!_enabledAtLevelStart) onEnableChenged.Raise();
}

std::unique_ptr<TransitionPath> FinishBehaviour::CreatePathFromTransition(const Engine::Transform& target) {
  if (!_transition) return nullptr;
  return Level::CreatePathFromTransition(*_transition, transform(), target);
}

Engine::Routine FinishBehaviour::Transition(Engine::Ref<Hero::Player> hero, bool immediate) {
  Hero::Player* player = hero.Get();
  if (!player) co_return;
  // An invalid shape ends the routine before the pattern's first step, so neither the helicopter
  // nor the hero's gun is touched.
  if (!_transition || !_transition->Valid()) {
    Engine::Debug::LogError("FinishBehaviour " + gameObject()->name() + ": the finish shape is not valid", this);
    co_return;
  }
  const Engine::Ref<FinishBehaviour> self(this);
  // Shared because the pattern may keep the path for its events. It is built from the hero's
  // transform before the pattern's wait, not after it.
  std::shared_ptr<TransitionPath> path = CreatePathFromTransition(*player->transform());
  const Engine::Ref<FinishPattern> pattern = _pattern;
  if (FinishPattern* before = pattern.Get()) {
    Engine::Routine step = before->BeforeMovement(path);
    co_await std::move(step);
  }
  // The pattern's step can last seconds, in which the level may be torn down. Raw pointers taken
  // before it are stale, so both objects are fetched again and the move is dropped if either is
  // gone.
  FinishBehaviour* alive = self.Get();
  player = hero.Get();
  if (!alive || !player) co_return;
  player->OnTransitionStarted(*path);
  Engine::Routine move = MovePlayer(
      path, MoveSettings{_transition, _speedOverPath, _rotationOverPath, MoveSettings::Rotation::Full}, hero, immediate);
  co_await std::move(move);
  // The handle is a local copy, so this step needs nothing from the behaviour, which may have been
  // destroyed during the move.
  if (FinishPattern* after = pattern.Get()) {
    Engine::Routine step = after->AfterMovement();
    co_await std::move(step);
  }
}

}  // namespace Game::Scripts::Runtime::Level
