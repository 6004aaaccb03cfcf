#pragma once
// Rebuilding a runner's tween into the caller's own handle variable, without
// the runner's callbacks or flags.

#include <memory>

#include "binding/tweening/tween_handle.hpp"
#include "binding/tweening/tween_runner_base.hpp"

namespace Tarnwick::Tweening::Runtime {

class TweeningExtentions {
 public:
  TweeningExtentions() = delete;

  // Ends the tween `handle` holds (completed when completePrevious, else
  // stopped without callbacks), then stores a new unpushed tween of the runner.
  static void ConstructTween(TweenRunnerBase& runner, std::unique_ptr<ITweenHandleBase>& handle,
                             bool completePrevious);
  // ... and pushes it to the Update engine.
  static void ConstructTweenAndPush(TweenRunnerBase& runner, std::unique_ptr<ITweenHandleBase>& handle,
                                    bool completePrevious);
  // ... pushes it and completes it at once: the targets jump to the end state.
  static void ConstructTweenAndComplete(TweenRunnerBase& runner, std::unique_ptr<ITweenHandleBase>& handle,
                                        bool completePrevious);
};

}  // namespace Tarnwick::Tweening::Runtime
