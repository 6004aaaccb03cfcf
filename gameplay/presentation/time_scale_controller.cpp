/*
 * Drives the engine's time scale from two static pieces of state, the handle of the current slow
 * motion tween and the set of lockers. Start installs a tween that writes the scale as it updates;
 * the first locker in pauses it and the last one out resumes it.
 */
#include "gameplay/presentation/time_scale_controller.hpp"

#include "binding/tweening/tween.hpp"
#include "binding/tweening/tween_handle.hpp"
#include "engine/player.hpp"
#include "engine/time.hpp"

namespace Game::Scripts::Runtime::Level {

ENGINE_REGISTER(SlowmoConfig, "Game.Scripts.Runtime.Level.SlowmoConfig", "Game.Scripts.Runtime",
                .Field("duration", &SlowmoConfig::duration)
                .Field("timescaleOverDuration", &SlowmoConfig::timescaleOverDuration))

namespace Tweening = Tarnwick::Tweening::Runtime;

namespace {
Tweening::TweenHandle& SlowmoTween() {
  static Tweening::TweenHandle handle;
  return handle;
}
}  // namespace

std::unordered_set<const void*>& TimeScaleController::Lockers() {
  static std::unordered_set<const void*> lockers;
  return lockers;
}

void TimeScaleController::Start(float duration, const Engine::AnimationCurve& curve) {
  if (Paused()) return;
  // Without this the old tween could keep writing the time scale alongside the new one.
  Stop();
  // The tween ignores the time scale because the curve may evaluate to 0, which would otherwise
  // stall the very tween that has to raise it again. The curve is captured by value, as updates
  // run after this call returns.
  Tweening::TweenHandle tween = Tweening::Tween::Create(duration)
                                    .SetIgnoreTimescale(true)
                                    .AddOnUpdate([curve](float progress) {
                                      Engine::Time::SetTimeScale(curve.Evaluate(progress));
                                    })
                                    .AddOnComplete([] { Engine::Time::SetTimeScale(1.f); });
  SlowmoTween() = tween;
  tween.Push(Tweening::UpdateType::Update);
}

void TimeScaleController::Stop() { SlowmoTween().StopIfAlive(false); }

void TimeScaleController::AddTimeLocker(const void* locker) {
  auto& lockers = Lockers();
  // Passes just for the first locker: a duplicate fails to insert, and a second one makes the size
  // 2.
  if (!lockers.insert(locker).second || lockers.size() != 1) return;
  SlowmoTween().SetPauseIfAlive(true);
  Engine::Time::SetTimeScale(0.f);
}

void TimeScaleController::RemoveTimeLocker(const void* locker) {
  if (!Paused()) return;
  auto& lockers = Lockers();
  if (lockers.erase(locker) == 0 || !lockers.empty()) return;
  // A slow motion paused at 0.4 leaves the scale at 1 until its next update writes the curve's
  // value again.
  Engine::Time::SetTimeScale(1.f);
  SlowmoTween().SetPauseIfAlive(false);
}

void TimeScaleController::Reset() {
  Lockers().clear();
  // The time scale itself is not written here.
  SlowmoTween() = Tweening::TweenHandle::Empty();
}

ENGINE_STATIC_RESET(&TimeScaleController::Reset)

}  // namespace Game::Scripts::Runtime::Level
