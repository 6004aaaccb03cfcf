#pragma once
// Tweens: a clock through a delay and one or more passes of a fixed duration,
// an ease, and modules that write the eased progress into targets.
//
// Tweens live in std::shared_ptr: an engine (or a sequence) keeps a pushed
// tween, a handle (tween_handle.hpp) keeps it while it is being built, and a
// timer (timer.hpp) keeps its own from run to run.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "binding/tweening/easing.hpp"
#include "binding/tweening/tween_delegates.hpp"
#include "binding/tweening/tween_module.hpp"
#include "binding/tweening/update_type.hpp"
#include "engine/event.hpp"
#include "engine/type_builder.hpp"

namespace Tarnwick::Tweening::Runtime {

class ITweenModule;
class Timer;
class TweenHandle;
class TweenSequence;

enum class LoopType {
  None = 0,      // one pass, then the tween ends
  PingPong = 1,  // each further pass runs backwards from the end
  Repeat = 2,    // each further pass starts again from the beginning
};
ENGINE_ENUM_TYPE(LoopType)

// Whether the flags (four bools) picked by tested equal those of expected,
// told with one load and one compare.
template <typename Flags>
[[gnu::always_inline]] constexpr bool FlagsMatch(const Flags& flags, const Flags& expected, const Flags& tested) {
  static_assert(sizeof(Flags) == sizeof(std::uint32_t));
  // Each true byte of tested (1) becomes 0xFF.
  const std::uint32_t mask = std::bit_cast<std::uint32_t>(tested) * 0xFFu;
  return (std::bit_cast<std::uint32_t>(flags) & mask) == std::bit_cast<std::uint32_t>(expected);
}

// Implemented by Tween and TweenSequence.
class ITween : public std::enable_shared_from_this<ITween> {
 public:
  virtual ~ITween() = default;

  virtual Engine::Event<ITween&>& Started() = 0;
  virtual Engine::Event<ITween&>& Completed() = 0;
  virtual Engine::Event<ITween&>& Updated() = 0;
  // Plain state of both kinds: the engines read it on every walk without a call.
  bool Pushed() const { return _state.pushed; }
  bool Stopped() const { return _state.stopped; }
  bool Paused() const { return _state.paused; }
  // Pushed, neither stopped nor paused: what a walk updates, told with one word.
  bool Running() const {
    return FlagsMatch(_state, State{.pushed = true}, State{.paused = true, .pushed = true, .stopped = true});
  }
  virtual bool IsCompleted() const = 0;
  virtual void Update(float scaledDelta, float unscaledDelta) = 0;
  // Update, then IsCompleted. The engines call the final classes' Advance
  // instead, told apart by IsSequence.
  virtual bool UpdateAndCheckCompleted(float scaledDelta, float unscaledDelta) {
    Update(scaledDelta, unscaledDelta);
    return IsCompleted();
  }
  virtual void SetPause(bool isPaused) = 0;
  virtual void Stop(bool invokeCallbacks = false) = 0;
  virtual void ResetValues() = 0;
  virtual void Complete() = 0;
  // Hands the tween to the engine of that type. The tween must be owned by a
  // std::shared_ptr.
  virtual void Push(UpdateType updateType) = 0;
  virtual void Dispose() = 0;

  // Which of the two kinds: the engines call the final class directly.
  bool IsSequence() const { return _state.isSequence; }

 protected:
  explicit ITween(bool isSequence) : _state{.isSequence = isSequence} {}

  // Side by side, so that Running reads them as one word. isSequence never
  // changes.
  struct State {
    bool isSequence = false;
    bool paused = false;
    bool pushed = false;
    bool stopped = false;
  };
  static_assert(sizeof(State) == sizeof(std::uint32_t));
  State _state;
};

// Authored tween settings (inside tween assets and runner components).
struct BaseTweenData {
  ENGINE_TYPE(BaseTweenData)
 public:
  static constexpr std::int32_t MAX_LOOP_COUNT = 2147483647;
  static constexpr LoopType LOOP_TYPE = LoopType::None;

  float delay = 0.f;      // seconds
  float duration = 0.f;   // seconds per pass
  EaseAggregator ease;
  std::int32_t maxLoopsCount = 0;  // passes; negative means unbounded
  LoopType loopType = LOOP_TYPE;
  bool ignoreTimescale = false;

  // Delay 0, duration 3, linear, unbounded passes, LoopType::None, scaled time.
  static BaseTweenData Default();
};

class Tween final : public ITween {
 public:
  // maxLoopsCount counts passes, the first included; a negative count, or
  // MAX_LOOP_COUNT, means unbounded.
  Tween(float duration, float delay, std::int32_t maxLoopsCount, LoopType loopType, TweenDelegates::Ease ease,
        bool ignoreTimescale);
  // Performs the release of Dispose() (without its log) when not yet disposed.
  ~Tween() override;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // Linear, no delay, one pass, scaled time.
  static TweenHandle Create(float duration);
  static TweenHandle Create(float duration, float delay);
  static TweenHandle Create(const BaseTweenData& data);

  // Activates the module at once (it captures its start values now) and takes
  // ownership of it. Refused with an error log once pushed; the caller then
  // keeps the module.
  void AddModule(ITweenModule* module);

  void Push(UpdateType updateType) override;
  void Update(float scaledDelta, float unscaledDelta) override;
  bool UpdateAndCheckCompleted(float scaledDelta, float unscaledDelta) override;
  // UpdateAndCheckCompleted for the engines and sequences: a steady update
  // (delay over, start raised, the pass not ending) runs inline, without a
  // call of its own; anything else takes the full update.
  [[gnu::always_inline]] bool Advance(float scaledDelta, float unscaledDelta) {
    if (!_state.stopped && Steady()) [[likely]] {
      const float duration = Duration;
      const float time = _time + (_flags.ignoreTimescale ? unscaledDelta : scaledDelta);
      // Also false for a NaN or a duration of 0 or less.
      if (time >= 0.f && time < duration) [[likely]] {
        // A multiplication instead of a division in the chain every update
        // waits on; Duration is public, so the inverse follows it.
        if (duration != _inverseOf) [[unlikely]] {
          _inverseOf = duration;
          _inverseDuration = 1.f / duration;
        }
        _time = time;
        Drive(std::min(time * _inverseDuration, 1.f));
        // Not completed unless a callback moved the clock.
        return (_time == time && Duration == duration) ? false : IsCompleted();
      }
    }
    return UpdateAndCheckCompleted(scaledDelta, unscaledDelta);
  }
  void SetPause(bool isPaused) override;
  void Stop(bool invokeCallbacks = false) override;
  // Ends the current pass now (and the tween, when it is the last pass).
  void Complete() override;
  // OnUpdate(0) on every module; the tween's own state does not change.
  void ResetValues() override;
  // The same, passing over modules whose target is gone (a runner torn down
  // with some of its targets): the surviving ones are still reset.
  void ResetSurvivingValues();
  void Dispose() override;

  Engine::Event<ITween&>& Started() override { return _started; }
  Engine::Event<ITween&>& Updated() override { return _updated; }
  Engine::Event<ITween&, bool>& PauseChanged() { return _pauseChanged; }
  Engine::Event<ITween&>& NewLoopStarted() { return _newLoopStarted; }
  Engine::Event<ITween&>& Completed() override { return _completed; }

  // +1 forwards, -1 on the backward passes of a ping-pong.
  std::int32_t Direction() const { return _direction; }

  float Duration;  // seconds per pass

  // Seconds into the current pass.
  float Time() const { return _time; }
  void SetTime(float time) { _time = time; }
  const TweenDelegates::Ease& Ease() const { return _ease; }
  void SetEase(TweenDelegates::Ease ease) {
    _ease = std::move(ease);
    CacheEase();
  }

  // Time / Duration clamped to [0, 1]; 0 when Duration is 0. Inline: every
  // update and every completion check reads it.
  float RawProgress() const {
    if (Duration == 0.f) return 0.f;
    const float raw = _time / Duration;
    if (raw < 0.f) return 0.f;
    if (raw > 1.f) return 1.f;
    return raw;
  }
  // The ease of the raw progress (of 1 - raw on backward passes); not clamped.
  float Progress() const;
  // Never for Duration 0; otherwise RawProgress() >= 1.
  // A tween at time 0 is never completed: answered without the division.
  bool IsCompleted() const override { return _time != 0.f && Duration != 0.f && RawProgress() >= 1.f; }
  // Delay plus Duration, the duration times the pass count when looping.
  float MaxDuration() const;

  LoopType loopType() const { return _loopType; }
  std::int32_t maxLoopCount() const { return _maxLoopCount; }
  std::int32_t currentLoopCount() const { return _currentLoopCount; }
  bool ignoreTimescale() const { return _flags.ignoreTimescale; }
  float delay() const { return _delay; }
  float currentDelay() const { return _currentDelay; }
  bool disposed() const { return _flags.disposed; }
  std::size_t moduleCount() const { return _modules ? _modules->size() : 0; }

 private:
  friend class Timer;
  friend class TweenHandle;
  friend class TweenSequence;

  void Release();
  // Back to the state of a new linear, single-pass tween without delay or
  // modules, keeping its subscribers: how a timer reuses its tweens. Only for
  // a tween that nothing else holds (no engine, no handle).
  void Rearm(float duration, bool ignoreTimescale);
  void MarkPushed() { _state.pushed = true; }
  // A preset (a plain function) is called directly, not through _ease.
  void CacheEase();
  float Ease(float raw) const { return _easeFunction ? _easeFunction(raw) : _ease(raw); }
  // The eased progress of a raw one, reversed on backward passes.
  float ProgressOf(float raw) const { return Ease(_direction < 0 ? 1.f - raw : raw); }
  // Every module to the eased progress of raw, then Updated.
  void Drive(float raw);

  // The flags a steady update tests, side by side so that it reads them as
  // one word.
  struct Flags {
    bool delayEnded = false;
    bool tweenStartTriggered = false;
    bool disposed = false;
    bool ignoreTimescale = false;
  };
  static_assert(sizeof(Flags) == sizeof(std::uint32_t));
  // Delay over, start raised and not disposed; either time scale.
  bool Steady() const {
    return FlagsMatch(_flags, Flags{.delayEnded = true},
                      Flags{.delayEnded = true, .tweenStartTriggered = true, .disposed = true});
  }

  // What an update reads, together: the first module and the count are kept
  // beside the pooled list, so a one-module tween never reads the list.
  std::vector<ITweenModule*>* _modules;
  ITweenModule* _firstModule = nullptr;
  std::uint32_t _moduleCount = 0;
  std::int32_t _direction = 1;
  float _time = 0.f;
  float _inverseDuration = 0.f;  // 1 / _inverseOf
  float _inverseOf = 0.f;
  Flags _flags;
  float (*_easeFunction)(float) = nullptr;
  Engine::Event<ITween&> _updated;
  LoopType _loopType;
  std::int32_t _maxLoopCount;
  std::int32_t _currentLoopCount = 1;
  float _delay;
  float _currentDelay = 0.f;
  TweenDelegates::Ease _ease;
  Engine::Event<ITween&> _started;
  Engine::Event<ITween&, bool> _pauseChanged;
  Engine::Event<ITween&> _newLoopStarted;
  Engine::Event<ITween&> _completed;
};

// A module's callback may release the tween: the count then reads 0.
// One module is the common case: the progress then goes straight from the
// ease into the module, not through the stack as the loop needs it.
[[gnu::always_inline]] inline void Tween::Drive(float raw) {
  if (_moduleCount == 1) [[likely]] {
    _firstModule->OnUpdate(ProgressOf(raw));
  } else if (_firstModule) {
    const float progress = ProgressOf(raw);
    _firstModule->OnUpdate(progress);
    for (std::size_t i = 1; i < _moduleCount; ++i) (*_modules)[i]->OnUpdate(progress);
  }
  _updated.Raise(*this);
}

}  // namespace Tarnwick::Tweening::Runtime
