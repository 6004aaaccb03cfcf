/*
 * Turns the runner's selected source into a live tween. Init gathers the source's modules into the
 * cache, BuildTween joins the cache with base data and the blackboard, and Run_Internal swaps the
 * handle, hooks up the events, pushes and announces. Modules date from the last Init, while base
 * data and blackboard are read at every build.
 */
#include "binding/tweening/tween_runner.hpp"

#include <string>

#include "engine/errors.hpp"
#include "engine/type_builder.hpp"

namespace Tarnwick::Tweening::Runtime {

ENGINE_REGISTER_ENUM(TweenRunner::TweenSourceType, "Tarnwick.Tweening.Runtime.TweenRunner+TweenSourceType",
                     "Tarnwick.Tweening.Runtime", {"TweenObject", 0}, {"InlineTween", 1})
ENGINE_REGISTER(TweenRunner, "Tarnwick.Tweening.Runtime.TweenRunner", "Tarnwick.Tweening.Runtime",
                .Field("_tweenSource", &TweenRunner::_tweenSource)
                    .Field("_tweenObject", &TweenRunner::_tweenObject)
                    .Field("_inlineTween", &TweenRunner::_inlineTween)
                    .Field("_overrideBaseData", &TweenRunner::_overrideBaseData)
                    .Field("_baseData", &TweenRunner::_baseData))

void TweenRunner::Init() {
  TweenRunnerBase::Init();
  // A missing asset raises no error here and just leaves an empty cache.
  if (_tweenSource == TweenSourceType::InlineTween)
    _tweenModulesCache = TweenModulesCache(_inlineTween);
  else
    _tweenModulesCache = TweenModulesCache(_tweenObject.Get());
}

TweenHandle TweenRunner::BuildTween() const {
  switch (_tweenSource) {
    case TweenSourceType::InlineTween:
      return _tweenModulesCache.CreateTween(_inlineTween.BaseData(), _blackboard);
    case TweenSourceType::TweenObject: {
      // The override bypasses the asset completely, so this path works without one; the modules
      // still come from the cache.
      if (_overrideBaseData) return _tweenModulesCache.CreateTween(_baseData, _blackboard);
      const Runtime::TweenObject* asset = _tweenObject.Get();
      if (!asset) throw Engine::NullReferenceError("TweenRunner: the tween asset is missing.");
      return _tweenModulesCache.CreateTween(asset->InlineTween().BaseData(), _blackboard);
    }
  }
  // Reached only by a number outside the enum, for example a stored 2.
  throw Engine::ArgumentOutOfRangeError("TweenRunner: unknown tween source " +
                                        std::to_string(static_cast<int>(_tweenSource)) + ".");
}

// The new handle goes to the caller: _tweenHandle stays as it is, and nothing is subscribed or
// pushed.
std::unique_ptr<ITweenHandleBase> TweenRunner::ConstructTween() {
  return std::make_unique<TweenHandle>(BuildTween());
}

void TweenRunner::Run_Internal() {
  TweenHandle handle = BuildTween();
  // The previous tween runs on: only the handle is replaced.
  _tweenHandle = handle;
  const std::shared_ptr<Tween> tween = handle.GetValue();
  // Subscribing precedes the push so that the callback lists miss no event the push or a later
  // update raises.
  Subscribe(*tween, tween->PauseChanged());
  tween->NewLoopStarted().Add(this, [this](ITween& t) { _newLoopCallback.Raise(t); });
  handle.Push(_updateType);
  _playCallback.Raise(*tween);
}

}  // namespace Tarnwick::Tweening::Runtime
