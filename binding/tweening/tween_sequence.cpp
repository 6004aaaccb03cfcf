/*
 * Plays a list of tweens one after another or all together, as a single tween with its own events.
 * Create or Append fills the list, Push locks it and hands the sequence to an engine, and each
 * Step then advances the current tween or all running ones. The end is judged by one tween: the
 * last in sequential mode, the longest in parallel mode. Stop then ends whatever still runs and
 * raises Completed.
 */
#include "binding/tweening/tween_sequence.hpp"

#include "binding/tweening/tween_engines.hpp"
#include "binding/tweening/tween_handle.hpp"
#include "binding/tweening/tweening_util.hpp"
#include "engine/errors.hpp"

namespace Tarnwick::Tweening::Runtime {

ENGINE_REGISTER_ENUM(SequenceMode, "Tarnwick.Tweening.Runtime.SequenceMode", "Tarnwick.Tweening.Runtime",
                     {"Sequential", 0}, {"Parallel", 1})

namespace {

// Shares ownership and leaves the caller's handles as they are, unlike Append. One empty handle
// makes the whole call throw before a sequence exists.
std::vector<std::shared_ptr<Tween>> TweensOf(const std::vector<TweenHandle>& handles) {
  std::vector<std::shared_ptr<Tween>> tweens;
  tweens.reserve(handles.size());
  for (const TweenHandle& handle : handles) {
    std::shared_ptr<Tween> tween = handle.GetValue();
    if (!tween) throw Engine::NullReferenceError("Object reference not set to an instance of an object.");
    tweens.push_back(std::move(tween));
  }
  return tweens;
}

}  // namespace

TweenSequence::TweenSequence(std::vector<std::shared_ptr<Tween>> tweens, SequenceMode mode)
    : ITween(true), _mode(mode), _tweens(std::move(tweens)) {
  for (std::size_t i = 0; i < _tweens.size(); ++i) UpdateLongestTweenIndex(static_cast<std::int32_t>(i));
  if (!_tweens.empty()) _lastTween = _tweens.back().get();
}

TweenSequenceHandle TweenSequence::Create(const std::vector<TweenHandle>& tweens, SequenceMode mode) {
  return TweenSequenceHandle(std::make_shared<TweenSequence>(TweensOf(tweens), mode));
}

TweenSequenceHandle TweenSequence::Create(SequenceMode mode, const std::vector<TweenHandle>& tweens) {
  return Create(tweens, mode);
}

TweenSequenceHandle TweenSequence::Create(SequenceMode mode) {
  return TweenSequenceHandle(std::make_shared<TweenSequence>(std::vector<std::shared_ptr<Tween>>{}, mode));
}

// Must be called for each added index in order. Durations 2, 5, 5 give index 0, then 1, and stay
// at 1.
void TweenSequence::UpdateLongestTweenIndex(std::int32_t index) {
  if (_longestTweenIndex == -1) {
    _longestTweenIndex = index;
    return;
  }
  // Ties keep the earlier tween.
  if (TweenAt(index).MaxDuration() > TweenAt(_longestTweenIndex).MaxDuration()) _longestTweenIndex = index;
}

void TweenSequence::ThrowIndexOutOfRange() {
  throw Engine::ArgumentOutOfRangeError(
      "Index was out of range. Must be non-negative and less than the size of the collection. (Parameter 'index')");
}

void TweenSequence::Append(TweenHandle& handle) {
  // A late Append is logged and ignored rather than thrown, and the caller's handle keeps its
  // tween.
  if (_state.pushed) {
    TweeningUtil::Log("Cannot Append Tween if TweenSequence already pushed.", Engine::LogLevel::Error);
    return;
  }
  std::shared_ptr<Tween> tween = handle.GetValue();
  if (!tween) throw Engine::NullReferenceError("Object reference not set to an instance of an object.");
  _tweens.push_back(std::move(tween));
  _lastTween = _tweens.back().get();
  UpdateLongestTweenIndex(static_cast<std::int32_t>(_tweens.size()) - 1);
  // Given up only now that the list holds its own reference; releasing it first could destroy the
  // tween.
  handle.DisposeStrongReference();
}

void TweenSequence::Push(UpdateType updateType) {
  if (_state.pushed) throw Engine::InvalidOperationError("TweenSequence already pushed.");
  // Step indexes the list without checking for emptiness, so an empty sequence must not get past
  // this point.
  if (_tweens.empty()) throw Engine::InvalidOperationError("TweenSequence cannot start without tweens!");
  _currentTweenIndex = 0;
  // None of them can be pushed on its own from now on.
  for (auto& tween : _tweens) tween->MarkPushed();
  // Needs a sequence owned by a shared_ptr, which Create provides.
  TweenEngines::GetEngine(updateType).Push(shared_from_this());
  _state.pushed = true;
}

void TweenSequence::Update(float scaledDelta, float unscaledDelta) { Step(scaledDelta, unscaledDelta); }

bool TweenSequence::UpdateAndCheckCompleted(float scaledDelta, float unscaledDelta) {
  Step(scaledDelta, unscaledDelta);
  // The qualified name makes this a direct call instead of a virtual one.
  return TweenSequence::IsCompleted();
}

// The tweens are called as Tween (final), so that each call is direct and
// their steady updates inline.
void TweenSequence::Step(float scaledDelta, float unscaledDelta) {
  // Started is raised on the first step, not on the push, and before any tween advances.
  if (!_started) {
    _startedEvent.Raise(*this);
    _started = true;
  }

  if (_mode == SequenceMode::Parallel) {
    for (std::size_t i = 0; i < _tweens.size(); ++i) {
      Tween& tween = *_tweens[i];
      // Shorter tweens end earlier and are passed over while the longest goes on.
      if (!tween.Stopped()) tween.Advance(scaledDelta, unscaledDelta);
    }
    // Read before Updated is raised: if a handler stops the longest tween, the sequence ends at
    // the next step. Ending also stops tweens that are still running.
    const bool stopped = TweenAt(_longestTweenIndex).Stopped();
    _updated.Raise(*this);
    if (stopped) Stop(true);
  } else if (_mode == SequenceMode::Sequential) {
    Tween& current = TweenAt(_currentTweenIndex);
    _runningTween = &current;
    // Only one tween advances per step. When it stops, its successor gets its first Advance in the
    // next step, and no leftover time is carried over.
    current.Advance(scaledDelta, unscaledDelta);
    if (current.Stopped())
      AfterCurrentStopped();
    else
      _updated.Raise(*this);
  } else {
    _updated.Raise(*this);
  }
}

void TweenSequence::AfterCurrentStopped() {
  // Tweens that already ended (Complete() ends them all at once) are passed
  // over, so that the sequence ends and raises its own Completed instead of
  // being removed silently.
  const std::int32_t last = static_cast<std::int32_t>(_tweens.size()) - 1;
  while (_currentTweenIndex < last) {
    _currentTweenIndex += 1;
    if (!TweenAt(_currentTweenIndex).Stopped()) break;
  }
  _runningTween = &TweenAt(_currentTweenIndex);
  // Both tests are needed. With three tweens, moving from 1 to 2 reaches the last index while
  // tween 2 has yet to run; if tween 2 has already stopped, the sequence is over.
  const bool stopped = _currentTweenIndex == last && TweenAt(last).Stopped();
  _updated.Raise(*this);
  if (stopped) Stop(true);
}

void TweenSequence::SetPause(bool isPaused) {
  // A repeated value is ignored, so PauseChanged reports real changes only.
  if (_state.paused == isPaused) return;
  _state.paused = isPaused;
  _pauseChanged.Raise(*this, isPaused);
}

void TweenSequence::Stop(bool invokeCallbacks) {
  if (_state.stopped) return;
  // Set before the tweens are stopped, so that a callback of theirs calling Stop again returns at
  // once and Completed is raised no more than once.
  _state.stopped = true;
  for (std::size_t i = 0; i < _tweens.size(); ++i) {
    Tween& tween = *_tweens[i];
    if (!tween.Stopped()) tween.Stop(invokeCallbacks);
  }
  // Comes after the callbacks of the tweens stopped above.
  if (invokeCallbacks) _completed.Raise(*this);
}

void TweenSequence::ResetValues() {
  for (std::size_t i = 0; i < _tweens.size(); ++i) _tweens[i]->ResetValues();
}

// Completes the tweens only; the sequence's own stop and Completed follow in its next Step.
void TweenSequence::Complete() {
  for (std::size_t i = 0; i < _tweens.size(); ++i) _tweens[i]->Complete();
}

void TweenSequence::ResetSurvivingValues() {
  for (std::size_t i = 0; i < _tweens.size(); ++i) _tweens[i]->ResetSurvivingValues();
}

bool TweenSequence::IsCompleted() const {
  // An empty list counts as not completed, which also keeps back() below valid.
  if (_tweens.empty()) return false;
  switch (_mode) {
    case SequenceMode::Sequential: return _tweens.back()->IsCompleted();
    case SequenceMode::Parallel: return _longestTweenIndex >= 0 && TweenAt(_longestTweenIndex).IsCompleted();
  }
  return false;
}

void TweenSequence::Dispose() {
  for (std::size_t i = 0; i < _tweens.size(); ++i) _tweens[i]->Dispose();
}

}  // namespace Tarnwick::Tweening::Runtime
