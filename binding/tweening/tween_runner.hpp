/*
 * Lets one runner switch between its own inline description and a shared asset, with a single
 * handle and module cache serving both. The setters only store values: a new source reaches the
 * cache at the next Init, whereas base data is looked up again for each tween built.
 */
#pragma once
// Runs one tween described inline or by a tween asset.

#include <cstdint>
#include <memory>

#include "binding/tweening/inline_tween.hpp"
#include "binding/tweening/tween_modules_cache.hpp"
#include "binding/tweening/tween_object.hpp"
#include "binding/tweening/tween_runner_base.hpp"

namespace Tarnwick::Tweening::Runtime {

class TweenRunner final : public TweenRunnerBase {
  ENGINE_OBJECT(TweenRunner, TweenRunnerBase)
 public:
  // The numbers must agree with the enum registration in the .cpp, which lists the same names and
  // values.
  enum class TweenSourceType : std::int32_t { TweenObject = 0, InlineTween = 1 };

  TweenRunner() = default;

  TweenSourceType SourceType() const { return _tweenSource; }
  // Follow this with Init (ForceInit from outside); until then a new tween would pair the new
  // source's base data with the old source's modules.
  void SetSourceType(TweenSourceType type) { _tweenSource = type; }
  Runtime::TweenObject* TweenObject() const { return _tweenObject.Get(); }
  void SetTweenObject(Runtime::TweenObject* tweenObject) { _tweenObject = tweenObject; }
  // With a tween asset: use the runner's own base data instead of the asset's.
  bool OverrideBaseData() const { return _overrideBaseData; }
  void SetOverrideBaseData(bool value) { _overrideBaseData = value; }
  const BaseTweenData& OverridedBaseData() const { return _baseData; }
  // Has an effect only while the source is the asset and the override is on.
  void SetOverridedBaseData(const BaseTweenData& data) { _baseData = data; }
  const BaseTweenData& InlineBaseData() const { return _inlineTween.BaseData(); }
  void SetInlineBaseData(const BaseTweenData& data) { _inlineTween.SetBaseData(data); }
  TweenCallback& TweenNewLoopStarted() { return _newLoopCallback; }

  // Refers to the latest run only; a tween from an earlier run may still be going but can't be
  // reached through it.
  const TweenHandle& tweenHandle() const { return _tweenHandle; }

  // Authored.
  TweenSourceType _tweenSource = TweenSourceType::TweenObject;
  Engine::Ref<Runtime::TweenObject> _tweenObject;
  Runtime::InlineTween _inlineTween;
  bool _overrideBaseData = false;
  BaseTweenData _baseData = BaseTweenData::Default();

 protected:
  void Init() override;
  std::unique_ptr<ITweenHandleBase> ConstructTween() override;
  ITweenHandleBase& GetHandle() override { return _tweenHandle; }
  void Run_Internal() override;

 private:
  TweenHandle BuildTween() const;

  TweenCallback _newLoopCallback;
  TweenHandle _tweenHandle;
  // Empty until Init fills it, so a tween built earlier would have no modules.
  TweenModulesCache _tweenModulesCache;
};
ENGINE_ENUM_TYPE(TweenRunner::TweenSourceType)

}  // namespace Tarnwick::Tweening::Runtime
