#pragma once
// The gameplay tutorials: a menu of stage panels that tells the player where
// to shoot. Each stage stops (or slows to a stop) the game until a shot hits
// something (PlayerWeaponController::ShootRequested), which moves on to the
// next stage; after the last the game runs on and the menu closes.
//
// The time scale written here is the engine's global one, set directly: a
// stage that stops the game also holds the level run's slow motion still.
// Disabling a tutorial (its menu closed) always hands time back at scale 1.

#include <cstdint>
#include <string>
#include <vector>

#include "binding/components/menu.hpp"
#include "binding/models/member_reference.hpp"
#include "binding/tweening/tween.hpp"
#include "binding/tweening/tween_handle.hpp"
#include "engine/component.hpp"
#include "engine/routine.hpp"

namespace Game::Scripts::Runtime::Tutorials {

// The first levels' tutorial: stage 1 slows the game to a stop, the first
// shot lets it run again with stage 2 on screen, the second shot closes it.
// Nothing is kept: it runs on every level up to _activeUponLevel.
class StartTutorial final : public Engine::Component {
  ENGINE_OBJECT(StartTutorial, Engine::Component)
 public:
  StartTutorial() = default;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Runs the tutorial when enabled, not running and within the level limit;
  // otherwise closes the menu. Called by the content (the menu's opening).
  void OnActivation();
  // A shot: on to the next stage, or the end.
  void TryIterateStage();
  // Shows only `stage` (none: no panel). With pause the game slows to a
  // stop along the time-stop tween; without, it runs at scale 1. A stop
  // still under way is completed first.
  void SetActiveStage(Engine::SceneObject* stage, bool pause);

  bool Running() const { return running_; }
  Engine::SceneObject* CurrentStage() const { return current_.Get(); }

  // Authored.
  Engine::Ref<Tarnwick::Components::Runtime::Menu> _menu;
  Engine::Ref<Engine::SceneObject> _stage1;
  Engine::Ref<Engine::SceneObject> _stage2;
  Tarnwick::MVVM::Runtime::Property<std::int32_t> _levelNumber;
  std::int32_t _activeUponLevel = 3;
  Tarnwick::Tweening::Runtime::BaseTweenData _timeStopTweenData = Tarnwick::Tweening::Runtime::BaseTweenData::Default();

 private:
  void CloseMenu();
  bool running_ = false;
  Engine::Ref<Engine::SceneObject> current_;
  Tarnwick::Tweening::Runtime::TweenHandle timeStop_;
};

// The boss levels' tutorial: each stage shows, lets the game run a moment,
// then stops it until the next shot. Completing it stores the completed
// levels count, so it shows again only on replays of that level.
class BossTutorial final : public Engine::Component {
  ENGINE_OBJECT(BossTutorial, Engine::Component)
 public:
  BossTutorial() = default;

  static constexpr const char* kDefaultSaveId = "boss";
  static constexpr const char* kSaveIdPrefix = "Tutorials.BossTutorial.";

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Runs when enabled, not running and not completed past the current
  // completed levels count; otherwise closes the menu.
  void OnActivation();
  void TryIterateStage();
  // Shows only `stage`; time at 0 with pause, else 1; with a delay (>= 0)
  // the game runs that long (scaled time) and then stops. A stop still
  // pending is cancelled.
  void SetActiveStage(Engine::SceneObject* stage, bool pause, float delayedPause);
  static constexpr float kNoDelayedPause = -1.f;
  void SetPause(bool pause);
  std::string GetSaveID() const { return std::string(kSaveIdPrefix) + _saveID; }

  bool Running() const { return running_; }
  Engine::SceneObject* CurrentStage() const { return current_.Get(); }

  // Authored.
  Engine::Ref<Tarnwick::Components::Runtime::Menu> _menu;
  std::vector<Engine::Ref<Engine::SceneObject>> _stages;
  std::string _saveID = kDefaultSaveId;
  float _activationDelay = 0.f;
  float _pauseDelayBetween = 0.3f;

 private:
  Engine::Routine StopAfter(float seconds);
  void CloseMenu();
  bool running_ = false;
  Engine::Ref<Engine::SceneObject> current_;
  Engine::RoutineHandle pendingStop_;
};

}  // namespace Game::Scripts::Runtime::Tutorials
