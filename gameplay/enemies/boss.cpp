/*
 * Drives a boss through events: LateInit hooks up its damage, ropes and bone breaks, and
 * activation links the health bar and starts the taunt. Rope events keep three lists in step:
 * `_holding` (ropes that may hold the boss), `_boneRopes` (which bone each is on) and
 * `_pendingDestroys` (the timers that shake tied ropes off). Walking is worked out from the taunt
 * flag and `_holding` in UpdateMovementState, which has to run after either changes. A hit's stun
 * works separately, through the animations' moving flag.
 */
#include "gameplay/enemies/boss.hpp"

#include <algorithm>

#include "engine/physics/rigidbody.hpp"
#include "framework/core/coroutine_ext.hpp"
#include "gameplay/characters/active_ragdoll.hpp"
#include "gameplay/characters/animations_controller.hpp"
#include "gameplay/characters/bone_component.hpp"
#include "gameplay/characters/character_kinematic_ragdoll.hpp"
#include "gameplay/characters/damagable_character.hpp"
#include "gameplay/enemies/boss_health_bar_link.hpp"
#include "gameplay/presentation/boss_health_bar.hpp"
#include "gameplay/ropes/rope.hpp"

namespace Game::Scripts::Runtime::Characters {

using Tarnwick::Core::Runtime::CoroutineExt;

ENGINE_REGISTER(Boss, "Game.Scripts.Runtime.Characters.Boss", "Game.Scripts.Runtime",
                .Field("_tauntAnimationBool", &Boss::_tauntAnimationBool)
                .Field("_tauntDuration", &Boss::_tauntDuration)
                .Field("_tauntSound", &Boss::_tauntSound)
                .Field("_stunDuration", &Boss::_stunDuration)
                .Field("_knockbackForce", &Boss::_knockbackForce)
                .Field("_knockbackUpForce", &Boss::_knockbackUpForce)
                .Field("_destroyRopeDelay", &Boss::_destroyRopeDelay)
                .Field("_destroyRopeAnimationTrigger", &Boss::_destroyRopeAnimationTrigger)
                .Field("_healthBar", &Boss::_healthBar))

namespace {

// Handles compare by what they were given, so that the entry of a rope or
// bone that is gone is still found.
template <typename T>
bool Same(const Engine::Ref<T>& a, const Engine::Ref<T>& b) {
  // Comparing Get() instead would make all dead handles equal, as each gives null, and erasing one
  // would erase the others too.
  return a.rawIndex() == b.rawIndex() && a.rawGeneration() == b.rawGeneration();
}

template <typename T>
void EraseHandle(std::vector<Engine::Ref<T>>& list, const Engine::Ref<T>& handle) {
  std::erase_if(list, [&](const Engine::Ref<T>& r) { return Same(r, handle); });
}

}  // namespace

void Boss::LateInit() {
  Character* owner = Owner();
  if (!owner) return;
  _damagable = owner->Modules().Get<DamagableCharacter>();
  _kinematic = owner->Modules().Get<CharacterKinematicRagdoll>();
  if (DamagableCharacter* damagable = _damagable.Get()) {
    damagable->RopeConnected().Add(this, &Boss::OnRopeConnected);
    damagable->RopeDisconnected().Add(this, &Boss::OnRopeDisconnected);
    damagable->Damaged().Add(this, &Boss::OnDamaged);
    damagable->Died().Add(this, &Boss::OnDied);
  }
  const ActiveRagdoll* ragdoll = Ragdoll();
  // Kept as a handle so that OnDestroy unhooks from the same rig that is hooked here.
  _physicsRig = ragdoll ? ragdoll->PhysicsRig() : nullptr;
  if (RigController* rig = _physicsRig.Get()) rig->BoneBreaked().Add(this, &Boss::OnBoneBreaked);
  // A hit staggers the boss; it does not fall.
  if (CharacterKinematicRagdoll* kinematic = _kinematic.Get()) kinematic->SetActivateOnDamage(false);
}

// Undoes each subscription made in LateInit. A component that went first gives a null handle and
// is skipped, so the order of destruction does not matter.
void Boss::OnDestroy() {
  if (DamagableCharacter* damagable = _damagable.Get()) {
    damagable->RopeConnected().Remove(this, &Boss::OnRopeConnected);
    damagable->RopeDisconnected().Remove(this, &Boss::OnRopeDisconnected);
    damagable->Damaged().Remove(this, &Boss::OnDamaged);
    damagable->Died().Remove(this, &Boss::OnDied);
  }
  if (RigController* rig = _physicsRig.Get()) rig->BoneBreaked().Remove(this, &Boss::OnBoneBreaked);
}

// Null both when no bar is set and when the component set does not implement IBossHealthBar;
// callers check for it.
IBossHealthBar* Boss::HealthBar() const { return dynamic_cast<IBossHealthBar*>(_healthBar.Get()); }

void Boss::ClearHealthBar() {
  if (IBossHealthBar* bar = HealthBar()) bar->ClearLinkedValue();
}

void Boss::OnDisable() { ClearHealthBar(); }

bool Boss::Dead() const {
  const DamagableCharacter* damagable = _damagable.Get();
  return damagable && damagable->Dead();
}

void Boss::OnActorActivated() {
  // A boss copied into a level cannot name the bar of the HUD in another
  // scene: without one of its own it takes the first bar loaded.
  if (!_healthBar) {
    const std::vector<UI::BossHealthBar*> bars = Engine::FindObjectsOfType<UI::BossHealthBar>();
    if (!bars.empty()) _healthBar = bars.front();
  }
  if (DamagableCharacter* damagable = _damagable.Get())
    if (IBossHealthBar* bar = HealthBar())
      bar->SetLinkedValue(*damagable);
  // Set before UpdateMovementState, which reads the flag to stop the boss.
  _taunting = true;
  UpdateMovementState();
  if (AnimationsController* animations = Animations()) animations->SetCustomBool(_tauntAnimationBool, true);
  RaiseSound(_tauntSound, this);
  // A second activation during a taunt drops the old timer; otherwise that one would end the new
  // taunt early.
  CoroutineExt::StopCoroutine(*this, _taunt);
  _taunt = CoroutineExt::WaitForSeconds(*this, _tauntDuration, [this] {
    _taunt.Reset();
    _taunting = false;
    if (AnimationsController* animations = Animations()) animations->SetCustomBool(_tauntAnimationBool, false);
    UpdateMovementState();
  });
}

void Boss::OnActorDeactivated() { ClearHealthBar(); }

void Boss::OnDamaged(const DamageResult&) {
  // Each hit restarts the stun instead of adding to it: with a duration of 2 s, hits at 0 s and
  // 1.5 s let the boss walk again at 3.5 s.
  CoroutineExt::StopCoroutine(*this, _stun);
  if (AnimationsController* animations = Animations()) animations->SetIsMoving(false);
  CharacterKinematicRagdoll* kinematic = _kinematic.Get();
  if (Engine::Rigidbody* body = kinematic ? kinematic->Rigidbody() : nullptr) {
    // The velocity is replaced, not added to, so quick hits do not build up speed. With both
    // forces at 1 and the boss facing +z, the result is (0, 1, -1): up and backward.
    body->SetVelocity(Engine::Vector3(0.f, 1.f, 0.f) * _knockbackUpForce -
                      body->transform()->forward() * _knockbackForce);
    body->SetAngularVelocity(Engine::Vector3(0.f));
  }
  _stun = CoroutineExt::WaitForSeconds(*this, _stunDuration, [this] {
    _stun.Reset();
    // Death may come during the stun, and a dead boss must not start walking again.
    if (Dead()) return;
    if (AnimationsController* animations = Animations()) animations->SetIsMoving(true);
  });
}

// Ends the stun timer and switches kinematic mode off, which leaves the body to the ragdoll.
void Boss::OnDied(const DamageResult&) {
  CoroutineExt::StopCoroutine(*this, _stun);
  if (CharacterKinematicRagdoll* kinematic = _kinematic.Get()) kinematic->SetKinematicEnabled(false);
}

// A rope with one end still free sits in `_holding` without counting here, and a handle whose rope
// is gone is passed over. With no ropes the answer is false.
bool Boss::HeldByRope() const {
  return std::any_of(_holding.begin(), _holding.end(), [](const Engine::Ref<Ropes::Rope>& r) {
    const Ropes::Rope* rope = r.Get();
    return rope && rope->IsFiniteConnection();
  });
}

// The one place that allows or forbids kinematic movement. Both conditions are read afresh, so the
// end of a taunt does not free a boss that a rope still holds, nor the other way round.
void Boss::UpdateMovementState() {
  if (CharacterKinematicRagdoll* kinematic = _kinematic.Get())
    kinematic->SetMoveInKinematicMode(!_taunting && !HeldByRope());
}

// Takes the rope out of both holding lists but leaves its destroy timer alone; OnRopeConnected
// relies on this for a rope from the boss to itself.
void Boss::Forget(const Engine::Ref<Ropes::Rope>& rope) {
  EraseHandle(_holding, rope);
  for (BoneRopes& entry : _boneRopes) EraseHandle(entry.Ropes, rope);
  std::erase_if(_boneRopes, [](const BoneRopes& entry) { return entry.Ropes.empty(); });
}

void Boss::OnRopeConnected(Ropes::Rope& rope, BoneComponent* bone, const Ropes::ConnectedPoint&) {
  // Ropes on a dead boss, on no bone, or on a bone that is broken or part of a broken chain are
  // never recorded, so they neither hold the boss nor get a timer.
  if (Dead() || !bone || bone->Breaked() || bone->IsChanBroken()) return;
  const Engine::Ref<Ropes::Rope> handle(&rope);
  if (std::none_of(_holding.begin(), _holding.end(), [&](const auto& r) { return Same(r, handle); }))
    _holding.push_back(handle);
  // Every rope on the bone is kept, so that a break lets go of all of them.
  const Engine::Ref<BoneComponent> boneHandle(bone);
  auto entry = std::find_if(_boneRopes.begin(), _boneRopes.end(),
                            [&](const BoneRopes& e) { return Same(e.Bone, boneHandle); });
  // The insert may move the vector's storage, so the iterator is taken from its result.
  if (entry == _boneRopes.end()) entry = _boneRopes.insert(_boneRopes.end(), BoneRopes{boneHandle, {}});
  if (std::none_of(entry->Ropes.begin(), entry->Ropes.end(), [&](const auto& r) { return Same(r, handle); }))
    entry->Ropes.push_back(handle);

  // Only a rope tied at both ends gets a timer. A rope from the boss to itself is forgotten first
  // but still scheduled, so it is destroyed after the delay without stopping the boss meanwhile.
  if (rope.IsFiniteConnection()) {
    const Ropes::RopeConnectionPair* connection = rope.CurrentConnection();
    const Engine::Component* a = connection ? connection->A.OriginalPoint.CharacterComponent() : nullptr;
    const Engine::Component* b = connection ? connection->B.OriginalPoint.CharacterComponent() : nullptr;
    // A rope from the boss to itself does not hold it.
    if (a && a == b) Forget(handle);
    ScheduleDestroy(rope);
  }
  UpdateMovementState();
}

void Boss::OnRopeDisconnected(Ropes::Rope& rope, BoneComponent* bone, const Ropes::ConnectedPoint&) {
  const Engine::Ref<Ropes::Rope> handle(&rope);
  const Engine::Ref<BoneComponent> boneHandle(bone);
  for (BoneRopes& entry : _boneRopes)
    if (Same(entry.Bone, boneHandle)) EraseHandle(entry.Ropes, handle);
  // Entries left without ropes go, so an entry in `_boneRopes` means that its bone has at least
  // one.
  std::erase_if(_boneRopes, [](const BoneRopes& entry) { return entry.Ropes.empty(); });
  // Held through another bone: it still holds.
  const bool elsewhere = std::any_of(_boneRopes.begin(), _boneRopes.end(), [&](const BoneRopes& entry) {
    return std::any_of(entry.Ropes.begin(), entry.Ropes.end(), [&](const auto& r) { return Same(r, handle); });
  });
  if (!elsewhere) {
    EraseHandle(_holding, handle);
    CancelDestroy(handle);
  }
  UpdateMovementState();
}

void Boss::OnBoneBreaked(BoneComponent* bone, float) {
  const Engine::Ref<BoneComponent> boneHandle(bone);
  auto entry = std::find_if(_boneRopes.begin(), _boneRopes.end(),
                            [&](const BoneRopes& e) { return Same(e.Bone, boneHandle); });
  if (entry == _boneRopes.end()) return;
  // Moved out before the erase, which destroys the entry while the loop below still needs its
  // handles.
  const std::vector<Engine::Ref<Ropes::Rope>> ropes = std::move(entry->Ropes);
  _boneRopes.erase(entry);
  for (const Engine::Ref<Ropes::Rope>& rope : ropes) {
    EraseHandle(_holding, rope);
    // The rope no longer holds the boss, so there is nothing left to shake off and its timer goes
    // too.
    CancelDestroy(rope);
  }
  UpdateMovementState();
}

void Boss::ScheduleDestroy(Ropes::Rope& rope) {
  const Engine::Ref<Ropes::Rope> handle(&rope);
  // Keeps one timer per rope and restarts the delay: scheduled again after 1.5 s of a 2 s delay,
  // the rope goes at 3.5 s.
  CancelDestroy(handle);
  const Engine::RoutineHandle routine =
      CoroutineExt::WaitForSeconds(*this, _destroyRopeDelay, [this, handle] { DestroyHeldRope(handle); });
  _pendingDestroys.push_back({handle, routine});
}

void Boss::CancelDestroy(const Engine::Ref<Ropes::Rope>& rope) {
  auto pending = std::find_if(_pendingDestroys.begin(), _pendingDestroys.end(),
                              [&](const PendingDestroy& p) { return Same(p.Rope, rope); });
  if (pending == _pendingDestroys.end()) return;
  // Copied out first, because the erase invalidates `pending`. A rope without a timer has already
  // returned above.
  Engine::RoutineHandle routine = pending->Routine;
  _pendingDestroys.erase(pending);
  CoroutineExt::StopCoroutine(*this, routine);
}

void Boss::DestroyHeldRope(const Engine::Ref<Ropes::Rope>& rope) {
  if (AnimationsController* animations = Animations()) animations->SetCustomTrigger(_destroyRopeAnimationTrigger);
  // Removed before the rope is torn down: should that lead back to CancelDestroy, it finds no
  // entry and does not stop the routine that is running this.
  std::erase_if(_pendingDestroys, [&](const PendingDestroy& p) { return Same(p.Rope, rope); });
  // The rope leaves the holding set even when no untie reaches the boss
  // (a rope on a bone that broke off meanwhile).
  Forget(rope);
  UpdateMovementState();
  // Comes last, when the lists no longer mention the rope. The animation above plays even if the
  // rope is already gone.
  if (Ropes::Rope* r = rope.Get()) r->DestroyConnectionAndReturnToPool();
}

}  // namespace Game::Scripts::Runtime::Characters
