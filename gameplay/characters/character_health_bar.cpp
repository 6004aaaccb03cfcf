/*
 * Drives a floating health bar from a character's health events. Init fills the bar, hides it and
 * subscribes; each health change refreshes the progress and restarts the visible period. Update
 * places the bar over the physics rig and eases its opacity toward shown or hidden, depending on
 * the time since the last change. Death switches the bar's object off.
 */
#include "gameplay/characters/character_health_bar.hpp"

#include "engine/math.hpp"
#include "engine/time.hpp"
#include "gameplay/characters/damagable_character.hpp"
#include "gameplay/characters/rig_top.hpp"

namespace Game::Scripts::Runtime::Characters {

ENGINE_REGISTER(CharacterHealthBar, "Game.Scripts.Runtime.Characters.CharacterHealthBar", "Game.Scripts.Runtime",
                .Field("_progressBarApplicator", &CharacterHealthBar::_progressBarApplicator)
                .Field("_canvasGroup", &CharacterHealthBar::_canvasGroup)
                .Field("_aliveTime", &CharacterHealthBar::_aliveTime)
                .Field("_floatFadeSpeed", &CharacterHealthBar::_floatFadeSpeed))

void CharacterHealthBar::Init() {
  Character* owner = Owner();
  _damagableCharacter = owner ? owner->Modules().Get<DamagableCharacter>() : nullptr;
  if (DamagableCharacter* damagable = _damagableCharacter.Get()) {
    damagable->Health().ValueChanged().Add(this, &CharacterHealthBar::OnHealthChanged);
    // Gives the bar the present health at once, without waiting for a first change.
    if (auto* bar = _progressBarApplicator.Get()) bar->SetProgress(damagable->HealthNormalized(), true);
    damagable->Died().Add(this, &CharacterHealthBar::OnDied);
  }
  if (Engine::UI::CanvasGroup* group = _canvasGroup.Get()) group->alpha = 0.f;
  // Puts the last change far in the past, so Update keeps the bar hidden until health really
  // changes.
  _lastChangeTime = std::numeric_limits<float>::lowest();
}

void CharacterHealthBar::OnDestroy() {
  if (DamagableCharacter* damagable = _damagableCharacter.Get()) {
    damagable->Health().ValueChanged().Remove(this, &CharacterHealthBar::OnHealthChanged);
    damagable->Died().Remove(this, &CharacterHealthBar::OnDied);
  }
}

void CharacterHealthBar::OnHealthChanged(const float& /*before*/, const float& /*after*/) {
  _lastChangeTime = Engine::Time::time();
  const DamagableCharacter* damagable = _damagableCharacter.Get();
  // The event's raw values are not used, because the bar works with the normalized health.
  if (auto* bar = _progressBarApplicator.Get(); bar && damagable) bar->SetProgress(damagable->HealthNormalized());
}

void CharacterHealthBar::OnDied(const DamageResult& /*result*/) {
  if (Engine::UI::CanvasGroup* group = _canvasGroup.Get()) group->gameObject()->SetActive(false);
}

void CharacterHealthBar::Update() {
  Engine::UI::CanvasGroup* group = _canvasGroup.Get();
  if (!group) return;
  group->transform()->SetPosition(PhysicsRigTop(*this));
  // With an alive time of 2, a change at 10 keeps the target at 1 through 12, then it drops to 0.
  const float target = Engine::Time::time() - _lastChangeTime <= _aliveTime ? 1.f : 0.f;
  // Closes a share of the gap each frame: at speed 3 and a 0.02 s frame the share is 0.06, so
  // alpha goes from 0 to 0.06 to about 0.116. The clamp makes a very long frame land on the target
  // instead of overshooting.
  group->alpha += (target - group->alpha) * Engine::Math::Clamp01(Engine::Time::deltaTime() * _floatFadeSpeed);
}

}  // namespace Game::Scripts::Runtime::Characters
