/*
 * Runs two tutorials whose panels advance with each shot. OnActivation either closes the menu or
 * sets running_ and shows the first panel; a shot then reaches TryIterateStage, which moves to the
 * next panel or ends the run. Panel changes go through SetActiveStage, which also settles a stop
 * still under way and writes the global time scale. One tutorial slows time with a tween and keeps
 * no record; the other waits in a coroutine and saves the completed levels count when it ends.
 * Shots outside a run are ignored through running_.
 */
#include "meta/tutorials/gameplay_tutorials.hpp"

#include <algorithm>
#include <limits>

#include "binding/tweening/value_module.hpp"
#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/time.hpp"
#include "engine/ui/authored_event.hpp"
#include "framework/saving/save_system.hpp"
#include "framework/saving/static_container.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "gameplay/hero/player_weapon_controller.hpp"

namespace Game::Scripts::Runtime::Tutorials {

namespace Tweening = Tarnwick::Tweening::Runtime;
using Hero::PlayerWeaponController;

ENGINE_REGISTER(StartTutorial, "Game.Scripts.Runtime.Tutorials.StartTutorial", "Game.Scripts.Runtime",
                .Field("_menu", &StartTutorial::_menu)
                .Field("_stage1", &StartTutorial::_stage1)
                .Field("_stage2", &StartTutorial::_stage2)
                .Field("_levelNumber", &StartTutorial::_levelNumber)
                .Field("_activeUponLevel", &StartTutorial::_activeUponLevel)
                .Field("_timeStopTweenData", &StartTutorial::_timeStopTweenData))
ENGINE_REGISTER(BossTutorial, "Game.Scripts.Runtime.Tutorials.BossTutorial", "Game.Scripts.Runtime",
                .Field("_menu", &BossTutorial::_menu)
                .Field("_stages", &BossTutorial::_stages)
                .Field("_saveID", &BossTutorial::_saveID)
                .Field("_activationDelay", &BossTutorial::_activationDelay)
                .Field("_pauseDelayBetween", &BossTutorial::_pauseDelayBetween))

namespace {

// Runs during static initialisation; the value exists just to trigger the registration, which
// makes these methods callable by name.
[[maybe_unused]] const bool methods = [] {
  using Engine::UI::AuthoredEvent;
  AuthoredEvent::RegisterMethod<StartTutorial>("OnActivation",
                                               [](StartTutorial& t, const Engine::Value&) { t.OnActivation(); });
  AuthoredEvent::RegisterMethod<BossTutorial>("OnActivation",
                                              [](BossTutorial& t, const Engine::Value&) { t.OnActivation(); });
  AuthoredEvent::RegisterMethod<BossTutorial>("SetPause", [](BossTutorial& t, const Engine::Value& argument) {
    t.SetPause(argument.Is<bool>() && argument.As<bool>());
  });
  return true;
}();

// Clamped so that a progress beyond 1 cannot push the time scale below 0: from 1 to 0, progress
// 0.25 gives 0.75 and 1.1 gives 0.
float LerpToward(float from, float to, float progress) {
  const float t = Engine::Math::Clamp01(progress);
  return from + (to - from) * t;
}

void Show(Engine::SceneObject* stage, bool shown) {
  if (stage) stage->SetActive(shown);
}

void CloseMenuOf(const Engine::Ref<Tarnwick::Components::Runtime::Menu>& menu, const Engine::Object* owner) {
  if (Tarnwick::Components::Runtime::Menu* m = menu.Get()) m->Close();
  else Engine::Debug::LogError("Tutorial: no menu to close", owner);
}

}  // namespace

// --- the start tutorial ---

void StartTutorial::Awake() {
  Show(_stage1.Get(), false);
  Show(_stage2.Get(), false);
}

// The event belongs to the class, not to one weapon, so a listener left in it could outlive this
// component; OnDisable removes it.
void StartTutorial::OnEnable() { PlayerWeaponController::ShootRequested.Add(this, &StartTutorial::TryIterateStage); }

void StartTutorial::OnDisable() {
  PlayerWeaponController::ShootRequested.Remove(this, &StartTutorial::TryIterateStage);
  // One that never ran leaves the time scale to whoever set it.
  if (!running_) return;
  running_ = false;
  SetActiveStage(nullptr, false);
}

// The tween writes a global value and must not go on without its owner.
void StartTutorial::OnDestroy() { timeStop_.StopIfAlive(false); }

void StartTutorial::CloseMenu() { CloseMenuOf(_menu, this); }

void StartTutorial::OnActivation() {
  if (!isActiveAndEnabled() || running_) {
    CloseMenu();
    return;
  }
  if (!_levelNumber.HasReference()) {
    Engine::Debug::LogError("StartTutorial: the level number is not bound; the tutorial does not run", this);
    CloseMenu();
    return;
  }
  // The limit is inclusive: with 3, levels up to 3 run the tutorial and level 4 closes the menu.
  if (_levelNumber.Value() > _activeUponLevel) {
    CloseMenu();
    return;
  }
  running_ = true;
  SetActiveStage(_stage1.Get(), true);
}

void StartTutorial::TryIterateStage() {
  if (!running_) return;
  Engine::SceneObject* current = current_.Get();
  // The null test keeps an unset first stage from matching an empty current_; in that case this
  // shot ends the tutorial.
  if (current && current == _stage1.Get()) {
    SetActiveStage(_stage2.Get(), false);
    return;
  }
  // Stage 2, or a stage gone from under the tutorial: the end.
  SetActiveStage(nullptr, false);
  // Cleared before the menu closes: if closing disables this component, OnDisable then finds
  // nothing to undo.
  running_ = false;
  CloseMenu();
}

void StartTutorial::SetActiveStage(Engine::SceneObject* stage, bool pause) {
  Show(_stage1.Get(), false);
  Show(_stage2.Get(), false);
  current_ = stage;
  Show(stage, true);
  // A stop under way ends at scale 0 before the new stage decides.
  timeStop_.CompleteIfAlive();
  timeStop_ = Tweening::TweenHandle::Empty();
  if (!pause) {
    Engine::Time::SetTimeScale(1.f);
    return;
  }
  // A tween of no length would never end: the stop comes at once.
  if (!(_timeStopTweenData.duration > 0.f)) {
    Engine::Time::SetTimeScale(0.f);
    return;
  }
  timeStop_ = Tweening::Tween::Create(_timeStopTweenData)
                  .AddModule(Tweening::ValueModule<float>::Get(&Engine::Time::timeScale, &Engine::Time::SetTimeScale,
                                                               &LerpToward, 0.f));
  timeStop_.Push(Tweening::UpdateType::Update);
}

// --- the boss tutorial ---

void BossTutorial::Awake() {
  for (const Engine::Ref<Engine::SceneObject>& stage : _stages) Show(stage.Get(), false);
}

void BossTutorial::OnEnable() { PlayerWeaponController::ShootRequested.Add(this, &BossTutorial::TryIterateStage); }

void BossTutorial::OnDisable() {
  PlayerWeaponController::ShootRequested.Remove(this, &BossTutorial::TryIterateStage);
  if (!running_) return;
  running_ = false;
  SetActiveStage(nullptr, false, kNoDelayedPause);
}

void BossTutorial::CloseMenu() { CloseMenuOf(_menu, this); }

namespace {

// The level manager's completed levels count; false (logged) without one.
bool CompletedLevels(std::int32_t& count, const Engine::Object* owner) {
  const auto* manager = Tarnwick::SceneManagement::Runtime::WorldGraphManager::CurrentManager();
  const auto source = manager ? manager->Data().CompletedLevelsCount : nullptr;
  if (!source) {
    Engine::Debug::LogError("BossTutorial: no level manager counts the completed levels", owner);
    return false;
  }
  count = source->Value();
  return true;
}

}  // namespace

void BossTutorial::OnActivation() {
  std::int32_t completed = 0;
  if (!isActiveAndEnabled() || running_ || !CompletedLevels(completed, this)) {
    CloseMenu();
    return;
  }
  if (_stages.empty()) {
    Engine::Debug::LogError("BossTutorial: no stages to show", this);
    CloseMenu();
    return;
  }
  const Tarnwick::Saving::Runtime::StaticContainer* container = Tarnwick::Saving::Runtime::SaveSystem::Container();
  // A missing entry or container reads as the largest integer, so a tutorial not yet finished
  // passes the test. If it was finished at 4 completed levels, 4 < 4 is false and it runs again on
  // a replay; at 5 completed levels, 4 < 5 closes the menu.
  const std::int32_t stored = container ? container->GetInt(GetSaveID(), std::numeric_limits<std::int32_t>::max())
                                        : std::numeric_limits<std::int32_t>::max();
  if (stored < completed) {
    CloseMenu();
    return;
  }
  running_ = true;
  SetActiveStage(_stages.front().Get(), false, _activationDelay);
}

void BossTutorial::TryIterateStage() {
  if (!running_) return;
  // A current panel that is gone counts as index 0, so the shot leads to the second panel. With
  // three panels, index 1 leads to the last one, and at index 2 the test 3 < 3 fails and the run
  // ends.
  const auto it = std::find(_stages.begin(), _stages.end(), Engine::Ref<Engine::SceneObject>(current_.Get()));
  const std::size_t index = current_.Get() && it != _stages.end() ? static_cast<std::size_t>(it - _stages.begin()) : 0;
  if (index + 1 < _stages.size()) {
    SetActiveStage(_stages[index + 1].Get(), false, _pauseDelayBetween);
    return;
  }
  // The count is read at the end of the run, not kept from the activation. When it cannot be read
  // or stored, the tutorial still ends.
  std::int32_t completed = 0;
  if (CompletedLevels(completed, this)) {
    if (auto* container = Tarnwick::Saving::Runtime::SaveSystem::Container()) container->SetInt(GetSaveID(), completed);
    else Engine::Debug::LogError("BossTutorial: no static container; the completion is not stored", this);
  }
  SetActiveStage(nullptr, false, kNoDelayedPause);
  running_ = false;
  CloseMenu();
}

void BossTutorial::SetActiveStage(Engine::SceneObject* stage, bool pause, float delayedPause) {
  for (const Engine::Ref<Engine::SceneObject>& panel : _stages) Show(panel.Get(), false);
  current_ = stage;
  Show(stage, true);
  // Without this the old stop would hit the new stage: with a delay of 0.3, a shot at 0.2 seconds
  // would freeze the next panel after 0.1 instead of 0.3.
  if (pendingStop_.IsRunning()) StopCoroutine(pendingStop_);
  pendingStop_.Reset();
  SetPause(pause);
  // No routine can run on a disabled tutorial (it is disabling).
  if (delayedPause >= 0.f && isActiveAndEnabled()) pendingStop_ = StartCoroutine(StopAfter(delayedPause));
}

// The wait counts scaled time, so the scale must be above 0 meanwhile; the calls that give a delay
// therefore pass pause as false.
Engine::Routine BossTutorial::StopAfter(float seconds) {
  co_await Engine::Seconds(seconds);
  Engine::Time::SetTimeScale(0.f);
}

void BossTutorial::SetPause(bool pause) { Engine::Time::SetTimeScale(pause ? 0.f : 1.f); }

}  // namespace Game::Scripts::Runtime::Tutorials
