#include "gameplay/enemies/hostage.hpp"

#include <cmath>

#include "binding/tweening/tween.hpp"
#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/player.hpp"
#include "framework/core/coroutine_ext.hpp"
#include "gameplay/enemies/hostage_animation_controller.hpp"
#include "gameplay/hero/player.hpp"
#include "gameplay/hero/player_weapon_controller.hpp"
#include "gameplay/level/sections_manager_events.hpp"
#include "gameplay/props/cage.hpp"

namespace Game::Scripts::Runtime::Characters {

using Level::SectionsManagerEvents;
using Tarnwick::Core::Runtime::CoroutineExt;
using Tarnwick::Tweening::Runtime::Tween;
using Tarnwick::Tweening::Runtime::UpdateType;

ENGINE_REGISTER(Hostage, "Game.Scripts.Runtime.Characters.Hostage", "Game.Scripts.Runtime",
                .Field("_happyDuration", &Hostage::_happyDuration)
                .Field("_happyParticle", &Hostage::_happyParticle)
                .Field("_helpParticle", &Hostage::_helpParticle)
                .Field("_delayLoopForceCall", &Hostage::_delayLoopForceCall)
                .Field("_runSpeed", &Hostage::_runSpeed)
                .Field("_runEase", &Hostage::_runEase))

Hostage::SaveCallback Hostage::sSaved;
ENGINE_STATIC_RESET([] { Hostage::sSaved.Clear(); })

namespace {
void Play(const Hostage::OptionalParticle& particle) {
  if (!particle.Enabled) return;
  if (Engine::ParticleSystem* system = particle.Value.Get()) system->Play();
}
}  // namespace

void Hostage::Init() {
  Props::Cage* cage = gameObject()->GetComponentInParent<Props::Cage>(true);
  if (!cage) throw Engine::InvalidOperationError(gameObject()->name() + ": a hostage must stand in a cage.");
  _cage = cage;
  cage->Destructed().Add(this, &Hostage::OnCageDestructed);
}

void Hostage::OnDestroy() {
  SectionsManagerEvents::OnlyHostagesLeft.Remove(this, &Hostage::ForceHelpLoopCall);
  if (Props::Cage* cage = _cage.Get()) cage->Destructed().Remove(this, &Hostage::OnCageDestructed);
  _runTween.StopIfAlive();
  _helpLoopTween.StopIfAlive();
}

void Hostage::OnActorActivated() {
  CallForHelp();
  // Once, however often the section activates it.
  SectionsManagerEvents::OnlyHostagesLeft.Remove(this, &Hostage::ForceHelpLoopCall);
  SectionsManagerEvents::OnlyHostagesLeft.Add(this, &Hostage::ForceHelpLoopCall);
}

void Hostage::OnActorDeactivated() { SectionsManagerEvents::OnlyHostagesLeft.Remove(this, &Hostage::ForceHelpLoopCall); }

HostageAnimationController* Hostage::AnimationController() const {
  const Character* owner = Owner();
  return owner ? owner->GetComponent<HostageAnimationController>() : nullptr;
}

void Hostage::CallForHelp() {
  if (_running) return;
  Play(_helpParticle);
  if (HostageAnimationController* animations = AnimationController()) animations->StartHelp();
}

void Hostage::ForceHelpLoopCall() {
  if (_running) return;
  CallForHelp();
  // One loop at a time, however often only hostages are reported left.
  _helpLoopTween.StopIfAlive();
  _helpLoopTween = Tween::Create(_delayLoopForceCall).AddOnComplete([self = Engine::Ref<Hostage>(this)] {
    if (Hostage* hostage = self.Get()) hostage->ForceHelpLoopCall();
  });
  _helpLoopTween.Push(UpdateType::Segmented);
}

void Hostage::OnCageDestructed() {
  if (HostageAnimationController* animations = AnimationController()) animations->StartHappy();
  Play(_happyParticle);
  sSaved.Raise(this);
  CoroutineExt::StopCoroutine(*this, _runDelay);
  _runDelay = CoroutineExt::WaitForSeconds(*this, _happyDuration, [this] {
    _runDelay.Reset();
    RunToPlayer();
  });
  _helpLoopTween.StopIfAlive();
}

void Hostage::Face(const Engine::Vector3& goal) {
  Engine::Vector3 direction = goal - transform()->position();
  direction.y = 0.f;  // stays upright
  if (Engine::Math::Magnitude(direction) > 0.f) transform()->SetRotation(Engine::Math::LookRotation(direction));
}

void Hostage::ArriveAt(const Engine::Vector3& goal) {
  Face(goal);
  transform()->SetPosition(goal);
  gameObject()->SetActive(false);
}

void Hostage::RunToPlayer() {
  if (!Owner()) return;
  const Hero::Player* hero = Hero::Player::Instance().GetValue().Get();
  if (!hero) {
    Engine::Debug::LogError(gameObject()->name() + ": a freed hostage has no hero to run to.", this);
    return;
  }
  _running = true;
  if (HostageAnimationController* animations = AnimationController()) animations->StartRun();
  const Engine::Transform* heroTransform = hero->transform();
  const Engine::Vector3 start = transform()->position();
  const bool onTheRight = heroTransform->InverseTransformPoint(start).x > 0.f;
  const Engine::Vector3 side = heroTransform->right() * kGoalSideOffset;
  const Engine::Vector3 goal = heroTransform->position() + (onTheRight ? side : -side);
  const float duration = Engine::Math::Distance(goal, start) / _runSpeed;
  // No speed to run at (or nowhere to run): there at once.
  if (!(_runSpeed > 0.f) || !std::isfinite(duration) || duration <= 0.f) {
    ArriveAt(goal);
    return;
  }
  _runTween.StopIfAlive();
  const Engine::Ref<Hostage> self(this);
  _runTween = Tween::Create(duration)
                  .SetEase(_runEase)
                  .AddOnUpdate([self, start, goal](float progress) {
                    Hostage* hostage = self.Get();
                    if (!hostage) return;
                    hostage->transform()->SetPosition(start + (goal - start) * progress);
                    hostage->Face(goal);
                  })
                  .AddOnComplete([self, goal] {
                    if (Hostage* hostage = self.Get()) hostage->ArriveAt(goal);
                  });
  _runTween.Push(UpdateType::Update);
}

}  // namespace Game::Scripts::Runtime::Characters
