/*
 * Replaces the tween in a caller's handle in stages, each method building on the one before: end
 * the old tween and construct a new one, push it, complete it.
 */
#include "binding/tweening/tweening_extentions.hpp"

namespace Tarnwick::Tweening::Runtime {

void TweeningExtentions::ConstructTween(TweenRunnerBase& runner, std::unique_ptr<ITweenHandleBase>& handle,
                                        bool completePrevious) {
  // The handle may be null, as on first use.
  if (handle) {
    if (completePrevious)
      handle->CompleteIfAlive();
    else
      handle->StopIfAlive();
  }
  // A runner that never woke (an inactive object) has not gathered its sources yet.
  runner.ValidateInitialization();
  // If construction throws, the handle keeps the old tween, already ended.
  handle = runner.ConstructTween();
}

void TweeningExtentions::ConstructTweenAndPush(TweenRunnerBase& runner, std::unique_ptr<ITweenHandleBase>& handle,
                                               bool completePrevious) {
  ConstructTween(runner, handle, completePrevious);
  // The update type is fixed here; the runner's _updateType is not consulted.
  handle->Push(UpdateType::Update);
}

void TweeningExtentions::ConstructTweenAndComplete(TweenRunnerBase& runner,
                                                   std::unique_ptr<ITweenHandleBase>& handle,
                                                   bool completePrevious) {
  ConstructTweenAndPush(runner, handle, completePrevious);
  handle->CompleteIfAlive();
}

}  // namespace Tarnwick::Tweening::Runtime
