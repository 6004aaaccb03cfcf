#pragma once
// A countdown on a tween: a linear, single-pass tween of the timer's duration
// without modules. The tick callback gets the elapsed time on every tween
// update (0 on the push); the end callback runs when the tween completes.
// A timer of duration 0 ticks on every update and never ends.

#include <functional>
#include <memory>

#include "binding/tweening/tween_handle.hpp"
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
  void TimerTick(ITween& tween);
  void TimerEnd(ITween& tween);

  TimerEndCallback _onEnd;
  TimerTickCallback _onTick;
  float _duration = 0.f;
  TweenHandle _tweenHandle;
  bool _ignoreTimescale = false;
  UpdateType _updateType = UpdateType::Update;
  float _elapsedTime = 0.f;
};

}  // namespace Tarnwick::Tweening::Runtime
