#pragma once
// Sequences run several tweens as one: one after another, or all at once.
// A sequence is pushed like a tween; its own tweens are never pushed to an
// engine, the sequence updates them and owns them.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "binding/tweening/tween.hpp"

namespace Tarnwick::Tweening::Runtime {

class TweenHandle;
class TweenSequenceHandle;

enum class SequenceMode { Sequential = 0, Parallel = 1 };
ENGINE_ENUM_TYPE(SequenceMode)

class TweenSequence final : public ITween {
 public:
  static constexpr SequenceMode SEQUENCE_MODE = SequenceMode::Sequential;

  explicit TweenSequence(std::vector<std::shared_ptr<Tween>> tweens, SequenceMode mode = SEQUENCE_MODE);
  TweenSequence(const TweenSequence&) = delete;
  TweenSequence& operator=(const TweenSequence&) = delete;

  // Over each handle's current tween; the handles keep their strong references.
  static TweenSequenceHandle Create(const std::vector<TweenHandle>& tweens, SequenceMode mode = SEQUENCE_MODE);
  static TweenSequenceHandle Create(SequenceMode mode, const std::vector<TweenHandle>& tweens);
  // An empty sequence.
  static TweenSequenceHandle Create(SequenceMode mode = SEQUENCE_MODE);

  // Takes the handle's tween over and drops the handle's strong reference.
  // Refused with an error log once the sequence is pushed.
  void Append(TweenHandle& handle);

  // Throws InvalidOperationError "TweenSequence already pushed." or
  // "TweenSequence cannot start without tweens!".
  void Push(UpdateType updateType) override;
  void Update(float scaledDelta, float unscaledDelta) override;
  bool UpdateAndCheckCompleted(float scaledDelta, float unscaledDelta) override;
  // UpdateAndCheckCompleted for the engines: a started sequential sequence
  // whose current tween goes on runs inline, down to its tween's steady
  // update.
  [[gnu::always_inline]] bool Advance(float scaledDelta, float unscaledDelta) {
    Tween* current = _runningTween;
    if (!current) [[unlikely]]
      return UpdateAndCheckCompleted(scaledDelta, unscaledDelta);
    current->Advance(scaledDelta, unscaledDelta);
    if (current->Stopped()) [[unlikely]]
      AfterCurrentStopped();
    else
      _updated.Raise(*this);
    return _lastTween->IsCompleted();
  }
  void SetPause(bool isPaused) override;
  // Stops the sequence and every tween still running; with invokeCallbacks
  // their Completed, then the sequence's.
  void Stop(bool invokeCallbacks = false) override;
  void ResetValues() override;
  // Tween::ResetSurvivingValues on every tween.
  void ResetSurvivingValues();
  // Completes every tween; the sequence itself ends on its next update.
  void Complete() override;
  // The last tween (sequential) or the longest one (parallel) decides.
  bool IsCompleted() const override;
  void Dispose() override;

  Engine::Event<ITween&>& Started() override { return _startedEvent; }
  Engine::Event<ITween&>& Updated() override { return _updated; }
  Engine::Event<ITween&, bool>& PauseChanged() { return _pauseChanged; }
  Engine::Event<ITween&>& Completed() override { return _completed; }

  SequenceMode mode() const { return _mode; }
  const std::vector<std::shared_ptr<Tween>>& tweens() const { return _tweens; }
  std::int32_t currentTweenIndex() const { return _currentTweenIndex; }
  std::int32_t longestTweenIndex() const { return _longestTweenIndex; }

 private:
  void UpdateLongestTweenIndex(std::int32_t index);
  // Inline, as every update reads it; only the error is out of line.
  Tween& TweenAt(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= _tweens.size()) [[unlikely]]
      ThrowIndexOutOfRange();
    return *_tweens[static_cast<std::size_t>(index)];
  }
  [[noreturn]] static void ThrowIndexOutOfRange();
  // The body of Update, inlined into both update entry points.
  void Step(float scaledDelta, float unscaledDelta);
  // Sequential: moves to the next tween still running, raises Updated and
  // ends the sequence after its last tween.
  void AfterCurrentStopped();

  // What a steady update reads, kept beside each other. The tweens are owned
  // by _tweens and never leave it, so the pointers stay valid while it grows.
  // _runningTween: the current tween once a sequential sequence has started,
  // otherwise null (the full update then runs).
  Tween* _runningTween = nullptr;
  Tween* _lastTween = nullptr;
  SequenceMode _mode;
  std::vector<std::shared_ptr<Tween>> _tweens;
  std::int32_t _currentTweenIndex = -1;
  std::int32_t _longestTweenIndex = -1;
  bool _started = false;
  Engine::Event<ITween&> _startedEvent;
  Engine::Event<ITween&> _updated;
  Engine::Event<ITween&, bool> _pauseChanged;
  Engine::Event<ITween&> _completed;
};

}  // namespace Tarnwick::Tweening::Runtime
