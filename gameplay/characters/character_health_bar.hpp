#pragma once
// A world-space health bar over the character, shown for a while after each
// change of its health and faded out afterwards.

#include <limits>

#include "binding/ui/progress_bar_applicator.hpp"
#include "engine/ui/canvas_group.hpp"
#include "gameplay/characters/character.hpp"
#include "gameplay/characters/rig_bounds_reader.hpp"

namespace Game::Scripts::Runtime::Characters {

class DamagableCharacter;
struct DamageResult;

class CharacterHealthBar final : public CharacterModule {
  ENGINE_OBJECT(CharacterHealthBar, CharacterModule)
 public:
  CharacterHealthBar() = default;

  // Authored. The canvas group's object is the bar: it is placed over the
  // character and deactivated when the character dies.
  Engine::Ref<Tarnwick::MVVM::Runtime::ProgressBarApplicator> _progressBarApplicator;
  Engine::Ref<Engine::UI::CanvasGroup> _canvasGroup;
  float _aliveTime = 2.f;       // seconds of game time the bar stays after a change
  float _floatFadeSpeed = 3.f;  // per second

  void Init() override;
  void Update() override;
  void OnDestroy() override;

 private:
  RigBoundsReader _rigBoundsReader;  // placed over the physics rig's bounds
  void OnHealthChanged(const float& before, const float& after);
  void OnDied(const DamageResult& result);

  Engine::Ref<DamagableCharacter> _damagableCharacter;
  float _lastChangeTime = std::numeric_limits<float>::lowest();
};

}  // namespace Game::Scripts::Runtime::Characters
