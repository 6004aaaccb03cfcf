#include "binding/tweening/timer.hpp"

#include <vector>

#include "engine/errors.hpp"
#include "engine/player.hpp"

namespace Tarnwick::Tweening::Runtime {

namespace {

// The shared pool of timers started with Timer::Start. A running pooled timer
// is kept alive by its tween's completion subscriber, which gives it back.
std::vector<std::shared_ptr<Timer>>& Pool() {
  static std::vector<std::shared_ptr<Timer>> pool;
  return pool;
}

void EmptyEnd(Timer&) {}
void EmptyTick(Timer&, float) {}

}  // namespace

ENGINE_STATIC_RESET([] { Pool().clear(); })

Timer::~Timer() {
  std::shared_ptr<Tween> tween;
  if (_tweenHandle.TryGetValue(tween)) tween->Stop(false);
}

std::unique_ptr<Timer> Timer::Create(float duration, TimerEndCallback onTimerEnded, TimerTickCallback onTimerTick,
                                     UpdateType updateType, bool ignoreTimescale) {
  auto timer = std::make_unique<Timer>();
  timer->Init(duration, updateType, std::move(onTimerEnded), std::move(onTimerTick), ignoreTimescale);
  return timer;
}

void Timer::Start(float duration, TimerEndCallback onTimerEnded, TimerTickCallback onTimerTick, UpdateType updateType,
                  bool ignoreTimescale) {
  auto& pool = Pool();
  std::shared_ptr<Timer> timer;
  if (pool.empty()) {
    timer = std::make_shared<Timer>();
  } else {
    timer = std::move(pool.back());
    pool.pop_back();
  }
  timer->Init(duration, updateType, std::move(onTimerEnded), std::move(onTimerTick), ignoreTimescale);
  timer->Start();
  // After the end callback (subscribed first by Start), back to the pool.
  timer->_tweenHandle.AddOnCompleteIfAlive([keep = timer](ITween&) { Pool().push_back(keep); });
}

Timer& Timer::Init(float duration, UpdateType updateType, TimerEndCallback onTimerEnded,
                   TimerTickCallback onTimerTick, bool ignoreTimescale) {
  _duration = duration;
  _updateType = updateType;
  _onEnd = onTimerEnded ? std::move(onTimerEnded) : TimerEndCallback(&EmptyEnd);
  _onTick = onTimerTick ? std::move(onTimerTick) : TimerTickCallback(&EmptyTick);
  _ignoreTimescale = ignoreTimescale;
  _tweenHandle = TweenHandle::Empty();
  return *this;
}

void Timer::SetDuration(float duration) {
  if (IsRunning()) throw Engine::InvalidOperationError("Can't set timer duration while it running");
  _duration = duration;
}

bool Timer::IsRunning() const {
  std::shared_ptr<Tween> tween;
  return _tweenHandle.TryGetValue(tween) && !tween->Stopped();
}

bool Timer::Start() {
  if (IsRunning()) return false;
  TweenHandle handle = Tween::Create(_duration)
                           .SetIgnoreTimescale(_ignoreTimescale)
                           .AddOnUpdate([this](ITween& tween) { TimerTick(tween); })
                           .AddOnComplete([this](ITween& tween) { TimerEnd(tween); });
  // Kept only once pushed: a failed push must not leave the timer "running".
  handle.Push(_updateType);
  _tweenHandle = handle;
  return true;
}

bool Timer::Stop() {
  std::shared_ptr<Tween> tween;
  if (!_tweenHandle.TryGetValue(tween) || tween->Stopped()) return false;
  tween->Stop(false);
  return true;
}

bool Timer::Restart() {
  const bool stopped = Stop();
  const bool started = Start();
  return stopped && started;
}

void Timer::TimerTick(ITween& tween) {
  _elapsedTime = static_cast<Tween&>(tween).Time();
  _onTick(*this, _elapsedTime);
}

void Timer::TimerEnd(ITween&) { _onEnd(*this); }

}  // namespace Tarnwick::Tweening::Runtime
