/*
 * Shows a linked health property as a bar and fades the bar's canvas group in and out.
 * SetLinkedValue drops the old link, stores the new one and subscribes; from then on each change
 * of health leads through OnHealthChanged to UpdateProgress. All access to the property goes
 * through LinkedHealth, which yields null once the owner is gone, so a late update or unsubscribe
 * does nothing.
 */
#include "gameplay/presentation/boss_health_bar.hpp"

#include <cmath>

#include "binding/tweening/value_module.hpp"
#include "gameplay/characters/damagable_character.hpp"

namespace Game::Scripts::Runtime::UI {

namespace Tweening = Tarnwick::Tweening::Runtime;

ENGINE_REGISTER(BossHealthBar, "Game.Scripts.Runtime.UI.BossHealthBar", "Game.Scripts.Runtime",
                .Field("_canvasGroup", &BossHealthBar::_canvasGroup)
                .Field("_barApplicator", &BossHealthBar::_barApplicator)
                .Field("_visibleTweenDuration", &BossHealthBar::_visibleTweenDuration))

Tarnwick::MVVM::Runtime::IReadOnlyProperty<float>* BossHealthBar::LinkedHealth() const {
  // The property lives in its owner: gone with it.
  return _linkedOwner ? _linkedHealth : nullptr;
}

void BossHealthBar::Start() {
  // Sets the alpha without a fade and keeps the bar visible if a link was made before Start.
  if (Engine::UI::CanvasGroup* group = _canvasGroup.Get()) group->alpha = HasLinkedValue() ? 1.f : 0.f;
}

void BossHealthBar::OnDestroy() {
  _visibilityTween.StopIfAlive();
  Unsubscribe();
}

void BossHealthBar::Unsubscribe() {
  // If the owner is gone, its property and the event went with it, and there is nothing to remove.
  if (auto* health = LinkedHealth()) health->ValueChanged().Remove(this, &BossHealthBar::OnHealthChanged);
}

void BossHealthBar::SetLinkedValue(Tarnwick::MVVM::Runtime::IReadOnlyProperty<float>& health, float maxHealth,
                                   Engine::Object& owner) {
  // Must come before the new link is stored, because it finds the old property through the stored
  // fields.
  Unsubscribe();
  SetVisible(true);
  _linkedHealth = &health;
  _linkedOwner = &owner;
  health.ValueChanged().Add(this, &BossHealthBar::OnHealthChanged);
  // Must be set before UpdateProgress, which would otherwise divide the new health by the previous
  // maximum.
  _linkedMaxHealth = maxHealth;
  if (auto* bar = _barApplicator.Get()) bar->SetProgress(0.f, true);
  UpdateProgress();
}

void BossHealthBar::SetLinkedValue(Characters::DamagableCharacter& character) {
  // The character owns its health property, so it also serves as the owner whose end breaks the
  // link.
  SetLinkedValue(character.Health(), character.MaxHealth(), character);
}

void BossHealthBar::ClearLinkedValue() {
  Unsubscribe();
  if (!Engine::IsAlive(this)) return;
  _linkedHealth = nullptr;
  _linkedOwner = nullptr;
  SetVisible(false);
}

// The values passed are ignored; UpdateProgress reads the property itself, so the first fill and
// later changes share one path.
void BossHealthBar::OnHealthChanged(const float& /*before*/, const float& /*after*/) { UpdateProgress(); }

void BossHealthBar::UpdateProgress() {
  const auto* health = LinkedHealth();
  auto* bar = _barApplicator.Get();
  if (!health || !bar) return;
  // For example, 150 health of 600 gives 0.25. A ratio that is not finite becomes 0, and values
  // above 1 are passed on unclamped.
  float ratio = _linkedMaxHealth > 0.f ? health->GetValue() / _linkedMaxHealth : 0.f;
  if (!std::isfinite(ratio)) ratio = 0.f;
  bar->SetProgress(ratio);
}

void BossHealthBar::SetVisible(bool visible) {
  // Stops the running fade first, or two tweens would write opposite alphas to the same group.
  _visibilityTween.StopIfAlive();
  const float to = visible ? 1.f : 0.f;
  // The tween's functions capture this copy and not the bar, and they check it on every call, so a
  // destroyed group is skipped.
  const Engine::Ref<Engine::UI::CanvasGroup> group = _canvasGroup;
  if (!group) return;
  // A tween of no length would never end: the alpha jumps instead.
  if (!(_visibleTweenDuration > 0.f)) {
    group->alpha = to;
    return;
  }
  // No starting alpha is given: the tween reads the current one, so a reversed fade does not jump.
  // From 0.4 towards 1, an eased t of 0.5 gives 0.7.
  _visibilityTween = Tweening::Tween::Create(_visibleTweenDuration)
                         .SetEase(&Tweening::Easing::Sinusoidal::InOut)
                         .AddModule(Tweening::ValueModule<float>::Get(
                             [group] {
                               const Engine::UI::CanvasGroup* g = group.Get();
                               return g ? g->alpha : 0.f;
                             },
                             [group](float alpha) {
                               if (Engine::UI::CanvasGroup* g = group.Get()) g->alpha = alpha;
                             },
                             [](float from, float target, float t) { return from + (target - from) * t; }, to));
  _visibilityTween.Push(Tweening::UpdateType::Update);
}

}  // namespace Game::Scripts::Runtime::UI
