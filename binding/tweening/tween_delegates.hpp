/*
 * Names the std::function signatures that handles and tweens use for their callbacks. Where the
 * callback needs the tween it arrives by reference, either as the general ITween or as the
 * concrete Tween.
 */
#pragma once
// The callback types of tweens, sequences and handles.

#include <functional>

namespace Tarnwick::Tweening::Runtime {

// References in a signature need no complete type, so these declarations spare the header an
// include of the tween classes.
class ITween;
class Tween;

struct TweenDelegates {
  // Serves purely as a scope for the names; the deleted constructor keeps it from being
  // instantiated.
  TweenDelegates() = delete;

  // Raw progress of a pass in, eased progress out.
  using Ease = std::function<float(float input)>;
  using StartCallback = std::function<void(ITween& tween)>;
  using EmptyStartCallback = std::function<void()>;
  using UpdateCallback = std::function<void(ITween& tween)>;
  using EmptyUpdateCallback = std::function<void()>;
  using ProgressUpdateCallback = std::function<void(float progress)>;
  using RawProgressUpdateCallback = std::function<void(float progress, float rawProgress)>;
  using CastedUpdateCallback = std::function<void(Tween& tween)>;
  using PauseStateChangedCallback = std::function<void(ITween& tween, bool isPaused)>;
  using NewLoopCallback = std::function<void(ITween& tween)>;
  using CompleteCallback = std::function<void(ITween& tween)>;
  using CastedCompleteCallback = std::function<void(Tween& tween)>;
};

}  // namespace Tarnwick::Tweening::Runtime
