#pragma once
// Runner components: they build a live tween (or sequence) from authored
// data, bind its modules to the runner's blackboard, push it to the engine of
// the runner's update type and forward its events to the runner's callback
// lists. Authored flags decide what happens when the runner is enabled,
// disabled and asked to run.

#include <cstdint>
#include <memory>

#include "binding/tweening/blackboard.hpp"
#include "binding/tweening/tween.hpp"
#include "binding/tweening/tween_handle.hpp"
#include "binding/tweening/update_type.hpp"
#include "engine/component.hpp"
#include "engine/event.hpp"

namespace Tarnwick::Tweening::Runtime {

// Flags, applied in the order Stop, Reset, Play.
enum class AutoBehaviour : std::int32_t { None = 0, Stop = 1, Reset = 2, Play = 4 };
ENGINE_ENUM_TYPE(AutoBehaviour)

constexpr AutoBehaviour operator|(AutoBehaviour a, AutoBehaviour b) {
  return static_cast<AutoBehaviour>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr bool HasFlag(AutoBehaviour set, AutoBehaviour flag) {
  return (static_cast<std::int32_t>(set) & static_cast<std::int32_t>(flag)) != 0;
}

class TweeningExtentions;

class TweenRunnerBase : public Engine::Component {
  ENGINE_OBJECT(TweenRunnerBase, Engine::Component)
 public:
  // Callbacks taking the tween (or sequence) they are about.
  using TweenCallback = Engine::Event<ITween&>;

  // Runs the `_onRun` flags.
  void Run();
  // Stops the current tween without its callbacks, when alive.
  void Stop();
  void SetPause(bool isPaused);
  // Puts the current tween's targets back to their start values, when alive.
  void ResetValues();
  void StopAndReset();
  // Init when not yet initialised.
  void ValidateInitialization();

  Runtime::UpdateType UpdateType() const { return _updateType; }
  void SetUpdateType(Runtime::UpdateType type) { _updateType = type; }
  AutoBehaviour OnEnableBehaviour() const { return _onEnable; }
  void SetOnEnableBehaviour(AutoBehaviour behaviour) { _onEnable = behaviour; }
  AutoBehaviour OnDisableBehaviour() const { return _onDisable; }
  void SetOnDisableBehaviour(AutoBehaviour behaviour) { _onDisable = behaviour; }
  AutoBehaviour OnRunBehaviour() const { return _onRun; }
  void SetOnRunBehaviour(AutoBehaviour behaviour) { _onRun = behaviour; }

  // Raised with the tween right after it was pushed.
  TweenCallback& TweenPlayed() { return _playCallback; }
  TweenCallback& TweenStarted() { return _startCallback; }
  TweenCallback& TweenUpdated() { return _updateCallback; }
  TweenCallback& TweenPauseChanged() { return _pauseChangedCallback; }
  TweenCallback& TweenCompleted() { return _completeCallback; }

  bool isInitialized() const { return _isInitialized; }

  // Whether the runner's handle is alive; `tween` is then its tween.
  static bool TryGetAliveTween(TweenRunnerBase& runner, std::shared_ptr<ITween>& tween);
  static ITweenHandleBase& GetHandle(TweenRunnerBase& runner) { return runner.GetHandle(); }
  // Builds and runs a tween whatever the flags say.
  static void ForceRun(TweenRunnerBase& runner) { runner.Run_Internal(); }
  // Gathers the sources again (after the source or its assets changed).
  static void ForceInit(TweenRunnerBase& runner) { runner.Init(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Authored.
  Runtime::UpdateType _updateType = Runtime::UpdateType::Update;
  // Targets and values copied into the bound module fields of every tween
  // built afterwards.
  Blackboard _blackboard;
  AutoBehaviour _onEnable = AutoBehaviour::None;
  AutoBehaviour _onDisable = AutoBehaviour::Stop | AutoBehaviour::Reset;
  AutoBehaviour _onRun = AutoBehaviour::Play;

 protected:
  TweenRunnerBase() = default;

  // Marks the runner initialised; subclasses gather their sources.
  virtual void Init();
  // A new, unpushed tween or sequence from the runner's source.
  virtual std::unique_ptr<ITweenHandleBase> ConstructTween() = 0;
  virtual ITweenHandleBase& GetHandle() = 0;
  // Builds, subscribes, pushes and announces a tween.
  virtual void Run_Internal() = 0;

  void ExecuteAutoBehaviour(AutoBehaviour behaviour);
  // Forwards the tween's Started, Updated, PauseChanged and Completed to the
  // runner's lists; the forwarding ends when the runner is destroyed.
  void Subscribe(ITween& tween, Engine::Event<ITween&, bool>& pauseChanged);

  bool _isInitialized = false;
  TweenCallback _playCallback;
  TweenCallback _startCallback;
  TweenCallback _completeCallback;
  TweenCallback _pauseChangedCallback;
  TweenCallback _updateCallback;

 private:
  // The Reset of a runner torn down: the targets that survive it.
  void ResetSurvivingValues();
  friend class TweeningExtentions;
};

}  // namespace Tarnwick::Tweening::Runtime
