#pragma once
// A countdown on a tween: a linear, single-pass tween of the timer's duration
// without modules. The tick callback gets the elapsed time on every tween
// update (0 on the push); the end callback runs when the tween completes.
// A timer of duration 0 ticks on every update and never ends.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "binding/tweening/tween.hpp"
#include "binding/tweening/update_type.hpp"

namespace Tarnwick::Tweening::Runtime {

class Timer {
 public:
  using TimerEndCallback = std::function<void(Timer& timer)>;
  using TimerTickCallback = std::function<void(Timer& timer, float elapsedTime)>;

  Timer() = default;
  // A running timer is stopped silently, so that its tween never calls back
  // into a timer that is gone.
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  // A new, stopped timer. Missing callbacks do nothing.
  static std::unique_ptr<Timer> Create(float duration, TimerEndCallback onTimerEnded,
                                       TimerTickCallback onTimerTick = nullptr,
                                       UpdateType updateType = UpdateType::Update, bool ignoreTimescale = false);

  // Starts a timer from a shared pool; it goes back to the pool after its end
  // callback. It cannot be stopped and runs to its end.
  static void Start(float duration, TimerEndCallback onTimerEnded, TimerTickCallback onTimerTick = nullptr,
                    UpdateType updateType = UpdateType::Update, bool ignoreTimescale = false);

  // Stores the settings and forgets any previous run's tween.
  Timer& Init(float duration, UpdateType updateType, TimerEndCallback onTimerEnded, TimerTickCallback onTimerTick,
              bool ignoreTimescale);

  float Duration() const { return _duration; }
  // Throws InvalidOperationError while the timer runs; otherwise applies from
  // the next start.
  void SetDuration(float duration);
  bool IsRunning() const;
  // The tween time reported last, in seconds.
  float ElapsedTime() const { return _elapsedTime; }

  // False, changing nothing, when already running.
  bool Start();
  // Stops without the end callback; whether the timer was running.
  bool Stop();
  // Stop, then Start; true only when both succeeded.
  bool Restart();

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // One of the timer's tweens that nothing else holds, made when there is none.
  std::size_t FreeTween();
  // A new tween, subscribed to, at the end of _tweens.
  std::size_t MakeTween();
  // Neither running nor inside one of its callbacks: a pooled timer that
  // Timer::Start may hand out again.
  bool Idle() const { return !IsRunning() && _inCallback == 0; }
  void TimerTick(ITween& tween);
  void TimerEnd(ITween& tween);
  template <typename F>
  void Call(F&& callback);

  TimerEndCallback _onEnd;
  TimerTickCallback _onTick;
  float _duration = 0.f;
  // Every start re-arms one of these instead of making a tween, so that a
  // warmed timer starts without allocating. A stopped tween stays in its
  // engine until the engine's next walk removes it; a start before that takes
  // another one. The timer's own reference is then the only one left, which
  // is how a free tween is told: no handle to these exists outside.
  std::vector<std::shared_ptr<Tween>> _tweens;
  std::size_t _current = kNone;  // the tween of the last start; kNone after Init
  bool _ignoreTimescale = false;
  bool _pooled = false;  // made by Timer::Start
  int _inCallback = 0;   // kept for pooled timers only
  UpdateType _updateType = UpdateType::Update;
  float _elapsedTime = 0.f;
};

}  // namespace Tarnwick::Tweening::Runtime
