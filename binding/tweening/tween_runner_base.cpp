/*
 * Carries out the authored flags when a runner is enabled, disabled or asked to run. Subclasses
 * supply the handle, the sources and the building of tweens; this code supplies the order of the
 * steps, the late initialisation and the forwarding of events. Commands act on the current handle
 * through its alive-checked calls, so they can be issued when nothing is running.
 */
#include "binding/tweening/tween_runner_base.hpp"

#include "binding/tweening/tween_sequence.hpp"
#include "engine/type_builder.hpp"

namespace Tarnwick::Tweening::Runtime {

// Each behaviour is one bit, so a set fits in one number: Stop | Reset is 3, the default on
// disable.
ENGINE_REGISTER_ENUM(AutoBehaviour, "Tarnwick.Tweening.Runtime.AutoBehaviour", "Tarnwick.Tweening.Runtime",
                     {"None", 0}, {"Stop", 1}, {"Reset", 2}, {"Play", 4})
ENGINE_REGISTER(TweenRunnerBase, "Tarnwick.Tweening.Runtime.TweenRunnerBase", "Tarnwick.Tweening.Runtime",
                .Field("_updateType", &TweenRunnerBase::_updateType)
                    .Field("_blackboard", &TweenRunnerBase::_blackboard)
                    .Field("_onEnable", &TweenRunnerBase::_onEnable)
                    .Field("_onDisable", &TweenRunnerBase::_onDisable)
                    .Field("_onRun", &TweenRunnerBase::_onRun))

void TweenRunnerBase::Run() { ExecuteAutoBehaviour(_onRun); }

void TweenRunnerBase::Stop() { GetHandle().StopIfAlive(false); }

void TweenRunnerBase::SetPause(bool isPaused) { GetHandle().SetPauseIfAlive(isPaused); }

void TweenRunnerBase::ResetValues() { GetHandle().ResetValuesIfAlive(); }

void TweenRunnerBase::ResetSurvivingValues() {
  std::shared_ptr<ITween> tween;
  if (!TryGetAliveTween(*this, tween)) return;
  // The surviving-targets reset is called on the concrete classes, hence the casts; another kind
  // of ITween would be left untouched.
  if (auto* single = dynamic_cast<Tween*>(tween.get()))
    single->ResetSurvivingValues();
  else if (auto* sequence = dynamic_cast<TweenSequence*>(tween.get()))
    sequence->ResetSurvivingValues();
}

void TweenRunnerBase::StopAndReset() {
  Stop();
  ResetValues();
}

void TweenRunnerBase::ValidateInitialization() {
  // An overriding Init has to call the base one, which sets the flag; otherwise the sources would
  // be gathered again on each call.
  if (!_isInitialized) Init();
}

bool TweenRunnerBase::TryGetAliveTween(TweenRunnerBase& runner, std::shared_ptr<ITween>& tween) {
  ITweenHandleBase& handle = runner.GetHandle();
  // Assigned even when the handle is not alive, so callers must go by the result and not by the
  // pointer.
  tween = handle.Value();
  return handle.IsAlive();
}

void TweenRunnerBase::Awake() { Init(); }

void TweenRunnerBase::OnEnable() { ExecuteAutoBehaviour(_onEnable); }

void TweenRunnerBase::OnDisable() { ExecuteAutoBehaviour(_onDisable); }

void TweenRunnerBase::Init() { _isInitialized = true; }

void TweenRunnerBase::ExecuteAutoBehaviour(AutoBehaviour behaviour) {
  // Lets a Run that comes before Awake find its sources gathered.
  ValidateInitialization();
  // With all three flags (1 + 2 + 4 = 7) the old tween stops, its targets return to their start
  // values, and only then is the new tween built. Its modules capture start values while being
  // added, so playing before the reset would start from half-animated values.
  if (HasFlag(behaviour, AutoBehaviour::Stop)) Stop();
  if (HasFlag(behaviour, AutoBehaviour::Reset)) {
    // A runner disabled by its destruction (a scene unloading, the game
    // quitting) still resets the targets that survive it; those that go with
    // it already read as none and are passed over without an error.
    if (destroyed())
      ResetSurvivingValues();
    else
      ResetValues();
  }
  if (HasFlag(behaviour, AutoBehaviour::Play)) Run_Internal();
}

void TweenRunnerBase::Subscribe(ITween& tween, Engine::Event<ITween&, bool>& pauseChanged) {
  tween.Started().Add(this, [this](ITween& t) { _startCallback.Raise(t); });
  tween.Updated().Add(this, [this](ITween& t) { _updateCallback.Raise(t); });
  // The new pause state is dropped here; listeners get only the tween.
  pauseChanged.Add(this, [this](ITween& t, bool) { _pauseChangedCallback.Raise(t); });
  tween.Completed().Add(this, [this](ITween& t) { _completeCallback.Raise(t); });
}

}  // namespace Tarnwick::Tweening::Runtime
