#pragma once
// The boss's health bar on the HUD: hidden until a boss links its health,
// then filled by health over the boss's maximum, and hidden again when the
// link is cleared. A new link replaces the old one.

#include "binding/models/interfaces.hpp"
#include "binding/tweening/tween_handle.hpp"
#include "binding/ui/progress_bar_applicator.hpp"
#include "engine/ui/canvas_group.hpp"
#include "gameplay/enemies/boss_health_bar_link.hpp"

namespace Game::Scripts::Runtime::Characters {
class DamagableCharacter;
}

namespace Game::Scripts::Runtime::UI {

class BossHealthBar final : public Engine::Component, public Characters::IBossHealthBar {
  ENGINE_OBJECT(BossHealthBar, Engine::Component)
 public:
  BossHealthBar() = default;

  // Authored.
  Engine::Ref<Engine::UI::CanvasGroup> _canvasGroup;
  Engine::Ref<Tarnwick::MVVM::Runtime::ProgressBarApplicator> _barApplicator;
  float _visibleTweenDuration = 0.3f;  // seconds

  // Follows `health` against `maxHealth`: shown, the bar jumps to empty and
  // moves to the current ratio. `owner` is the engine object that owns the
  // property; once it is gone the property is no longer touched.
  void SetLinkedValue(Tarnwick::MVVM::Runtime::IReadOnlyProperty<float>& health, float maxHealth,
                      Engine::Object& owner);
  // The character's health against its maximum.
  void SetLinkedValue(Characters::DamagableCharacter& character) override;
  // Stops following and hides.
  void ClearLinkedValue() override;
  // Fades the bar in or out.
  void SetVisible(bool visible);
  // Health over the maximum, moved to smoothly; 0 for a maximum that is not
  // positive.
  void UpdateProgress();

  bool HasLinkedValue() const { return LinkedHealth() != nullptr; }
  float LinkedMaxHealth() const { return _linkedMaxHealth; }

  void Start() override;
  void OnDestroy() override;

 private:
  Tarnwick::MVVM::Runtime::IReadOnlyProperty<float>* LinkedHealth() const;
  void Unsubscribe();
  void OnHealthChanged(const float& before, const float& after);

  Tarnwick::MVVM::Runtime::IReadOnlyProperty<float>* _linkedHealth = nullptr;
  Engine::Ref<Engine::Object> _linkedOwner;
  float _linkedMaxHealth = 0.f;
  Tarnwick::Tweening::Runtime::TweenHandle _visibilityTween;
};

}  // namespace Game::Scripts::Runtime::UI
