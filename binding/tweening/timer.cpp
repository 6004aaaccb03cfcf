#include "binding/tweening/timer.hpp"

#include <algorithm>

#include "binding/tweening/easing.hpp"
#include "engine/errors.hpp"
#include "engine/player.hpp"

namespace Tarnwick::Tweening::Runtime {

namespace {

// Every timer made by Timer::Start, running or not. An idle one is handed out
// again; running ones stay until they are idle, also over a static reset, as
// their engines may still update them.
std::vector<std::unique_ptr<Timer>>& Pool() {
  static std::vector<std::unique_ptr<Timer>> pool;
  return pool;
}

void EmptyEnd(Timer&) {}
void EmptyTick(Timer&, float) {}

}  // namespace

ENGINE_STATIC_RESET([] {
  auto& pool = Pool();
  pool.erase(std::remove_if(pool.begin(), pool.end(), [](const auto& timer) { return !timer->IsRunning(); }),
             pool.end());
})

Timer::~Timer() {
  // Also the stopped ones its engines still hold: none may call back.
  for (const std::shared_ptr<Tween>& tween : _tweens) tween->Stop(false);
}

std::unique_ptr<Timer> Timer::Create(float duration, TimerEndCallback onTimerEnded, TimerTickCallback onTimerTick,
                                     UpdateType updateType, bool ignoreTimescale) {
  auto timer = std::make_unique<Timer>();
  timer->Init(duration, updateType, std::move(onTimerEnded), std::move(onTimerTick), ignoreTimescale);
  // A restart while running leaves the stopped tween with its engine until
  // the next walk: two tweens let a timer restart once a frame without ever
  // allocating in a frame.
  timer->_tweens.reserve(2);
  timer->MakeTween();
  timer->MakeTween();
  return timer;
}

void Timer::Start(float duration, TimerEndCallback onTimerEnded, TimerTickCallback onTimerTick, UpdateType updateType,
                  bool ignoreTimescale) {
  auto& pool = Pool();
  Timer* timer = nullptr;
  for (auto it = pool.rbegin(); it != pool.rend() && !timer; ++it)
    if ((*it)->Idle()) timer = it->get();
  if (!timer) {
    pool.push_back(std::make_unique<Timer>());
    timer = pool.back().get();
    timer->_pooled = true;
  }
  timer->Init(duration, updateType, std::move(onTimerEnded), std::move(onTimerTick), ignoreTimescale);
  timer->Start();
}

Timer& Timer::Init(float duration, UpdateType updateType, TimerEndCallback onTimerEnded,
                   TimerTickCallback onTimerTick, bool ignoreTimescale) {
  _duration = duration;
  _updateType = updateType;
  _onEnd = onTimerEnded ? std::move(onTimerEnded) : TimerEndCallback(&EmptyEnd);
  _onTick = onTimerTick ? std::move(onTimerTick) : TimerTickCallback(&EmptyTick);
  _ignoreTimescale = ignoreTimescale;
  _current = kNone;
  return *this;
}

void Timer::SetDuration(float duration) {
  if (IsRunning()) throw Engine::InvalidOperationError("Can't set timer duration while it running");
  _duration = duration;
}

bool Timer::IsRunning() const {
  if (_current >= _tweens.size()) return false;
  const std::shared_ptr<Tween>& tween = _tweens[_current];
  // Held by the timer alone: its engine removed it or never took it.
  return tween.use_count() > 1 && !tween->Stopped();
}

std::size_t Timer::FreeTween() {
  for (std::size_t i = 0; i < _tweens.size(); ++i)
    if (_tweens[i].use_count() == 1) return i;
  return MakeTween();
}

std::size_t Timer::MakeTween() {
  auto tween = std::make_shared<Tween>(_duration, 0.f, BaseTweenData::MAX_LOOP_COUNT, LoopType::None,
                                       TweenDelegates::Ease(&Easing::Linear), _ignoreTimescale);
  tween->Updated().Add([this](ITween& t) { TimerTick(t); });
  tween->Completed().Add([this](ITween& t) { TimerEnd(t); });
  _tweens.push_back(std::move(tween));
  return _tweens.size() - 1;
}

bool Timer::Start() {
  if (IsRunning()) return false;
  const std::size_t index = FreeTween();
  Tween& tween = *_tweens[index];
  tween.Rearm(_duration, _ignoreTimescale);
  // Kept only once pushed: a failed push must not leave the timer "running".
  tween.Push(_updateType);
  _current = index;
  return true;
}

bool Timer::Stop() {
  if (!IsRunning()) return false;
  _tweens[_current]->Stop(false);
  return true;
}

bool Timer::Restart() {
  const bool stopped = Stop();
  const bool started = Start();
  return stopped && started;
}

template <typename F>
void Timer::Call(F&& callback) {
  if (!_pooled) {
    // The callback may destroy this timer: nothing touches it afterwards.
    callback();
    return;
  }
  // Not handed out again meanwhile: Init would replace the running callback.
  struct Inside {
    int& depth;
    ~Inside() { --depth; }
  } inside{++_inCallback};
  callback();
}

void Timer::TimerTick(ITween& tween) {
  _elapsedTime = static_cast<Tween&>(tween).Time();
  Call([this] { _onTick(*this, _elapsedTime); });
}

void Timer::TimerEnd(ITween&) {
  Call([this] { _onEnd(*this); });
}

}  // namespace Tarnwick::Tweening::Runtime
