/*
 * Forwards builder calls from a handle to the tween or sequence behind it. Each method goes
 * through Need(), which throws when there is no target, so nothing is configured silently on an
 * empty or expired handle. Apart from Append, the methods return the handle itself for chaining.
 * Callbacks of other shapes are wrapped in lambdas that take an ITween&.
 */
#include "binding/tweening/tween_handle.hpp"

namespace Tarnwick::Tweening::Runtime {

TweenHandle& TweenHandle::AddModule(ITweenModule* module) {
  // The shared_ptr returned by Need() lives until the end of the statement, so the tween cannot
  // vanish during the call even if the handle holds it weakly.
  Need()->AddModule(module);
  return *this;
}

TweenHandle& TweenHandle::SetEase(const EaseAggregator& ease) {
  Need()->SetEase(ease.func());
  return *this;
}

TweenHandle& TweenHandle::SetEase(TweenDelegates::Ease ease) {
  Need()->SetEase(std::move(ease));
  return *this;
}

TweenHandle& TweenHandle::SetLoopType(LoopType loopType) {
  Need()->_loopType = loopType;
  return *this;
}

TweenHandle& TweenHandle::SetIgnoreTimescale(bool ignoreTimescale) {
  Need()->_flags.ignoreTimescale = ignoreTimescale;
  return *this;
}

TweenHandle& TweenHandle::SetMaxLoopCount(std::int32_t count) {
  Need()->_maxLoopCount = count;
  return *this;
}

TweenHandle& TweenHandle::AddOnStart(TweenDelegates::StartCallback callback) {
  Need()->Started().Add(std::move(callback));
  return *this;
}

TweenHandle& TweenHandle::AddOnStart(TweenDelegates::EmptyStartCallback callback) {
  // The callback is moved into the wrapper, which owns it from then on. The wrapper is never empty
  // itself, so an empty callback throws std::bad_function_call when the event fires, not here.
  Need()->Started().Add([callback = std::move(callback)](ITween&) { callback(); });
  return *this;
}

TweenHandle& TweenHandle::AddOnUpdate(TweenDelegates::UpdateCallback callback) {
  Need()->Updated().Add(std::move(callback));
  return *this;
}

TweenHandle& TweenHandle::AddOnUpdate(TweenDelegates::EmptyUpdateCallback callback) {
  Need()->Updated().Add([callback = std::move(callback)](ITween&) { callback(); });
  return *this;
}

TweenHandle& TweenHandle::AddOnUpdate(TweenDelegates::RawProgressUpdateCallback callback) {
  Need()->Updated().Add([callback = std::move(callback)](ITween& tween) {
    // The cast holds because a TweenHandle's target is a Tween, so this callback is never attached
    // to a sequence.
    auto& t = static_cast<Tween&>(tween);
    // Both values are read when the event fires, not when the callback is added.
    callback(t.Progress(), t.RawProgress());
  });
  return *this;
}

TweenHandle& TweenHandle::AddOnUpdate(TweenDelegates::ProgressUpdateCallback callback) {
  Need()->Updated().Add(
      [callback = std::move(callback)](ITween& tween) { callback(static_cast<Tween&>(tween).Progress()); });
  return *this;
}

TweenHandle& TweenHandle::AddOnUpdate(TweenDelegates::CastedUpdateCallback callback) {
  Need()->Updated().Add([callback = std::move(callback)](ITween& tween) { callback(static_cast<Tween&>(tween)); });
  return *this;
}

TweenHandle& TweenHandle::AddOnPauseChanged(TweenDelegates::PauseStateChangedCallback callback) {
  Need()->PauseChanged().Add(std::move(callback));
  return *this;
}

TweenHandle& TweenHandle::AddOnNewLoop(TweenDelegates::NewLoopCallback callback) {
  Need()->NewLoopStarted().Add(std::move(callback));
  return *this;
}

TweenHandle& TweenHandle::AddOnComplete(TweenDelegates::CompleteCallback callback) {
  Need()->Completed().Add(std::move(callback));
  return *this;
}

TweenHandle& TweenHandle::AddOnComplete(TweenDelegates::CastedCompleteCallback callback) {
  // Relies on the same cast as the update overloads: the completed object is the Tween this handle
  // refers to.
  Need()->Completed().Add([callback = std::move(callback)](ITween& tween) { callback(static_cast<Tween&>(tween)); });
  return *this;
}

TweenHandle& TweenHandle::AddOnComplete(std::function<void()> callback) {
  Need()->Completed().Add([callback = std::move(callback)](ITween&) { callback(); });
  return *this;
}

// Need() checks the sequence, not the tween handle passed in. That handle is taken by non-const
// reference because its strong reference is given up, which its copies notice as well.
void TweenSequenceHandle::Append(TweenHandle& tweenReference) { Need()->Append(tweenReference); }

TweenSequenceHandle& TweenSequenceHandle::AddOnUpdate(TweenDelegates::UpdateCallback callback) {
  Need()->Updated().Add(std::move(callback));
  return *this;
}

TweenSequenceHandle& TweenSequenceHandle::AddOnUpdate(std::function<void()> callback) {
  // Sequences get no Tween& or progress overloads: the ITween here is a TweenSequence, for which
  // the casts in TweenHandle would be invalid.
  Need()->Updated().Add([callback = std::move(callback)](ITween&) { callback(); });
  return *this;
}

TweenSequenceHandle& TweenSequenceHandle::AddOnComplete(TweenDelegates::CompleteCallback callback) {
  Need()->Completed().Add(std::move(callback));
  return *this;
}

TweenSequenceHandle& TweenSequenceHandle::AddOnComplete(std::function<void()> callback) {
  Need()->Completed().Add([callback = std::move(callback)](ITween&) { callback(); });
  return *this;
}

}  // namespace Tarnwick::Tweening::Runtime
