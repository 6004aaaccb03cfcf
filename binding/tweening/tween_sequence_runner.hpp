#pragma once
// Runs several tween descriptions as one sequence: inline tweens, the inline
// tweens of a sequence asset, or a list of tween assets. Tweens not enabled
// in sequence are left out.

#include <cstdint>
#include <memory>
#include <vector>

#include "binding/tweening/inline_tween.hpp"
#include "binding/tweening/tween_modules_cache.hpp"
#include "binding/tweening/tween_object.hpp"
#include "binding/tweening/tween_runner_base.hpp"
#include "binding/tweening/tween_sequence.hpp"

namespace Tarnwick::Tweening::Runtime {

class TweenSequenceRunner final : public TweenRunnerBase {
  ENGINE_OBJECT(TweenSequenceRunner, TweenRunnerBase)
 public:
  enum class TweenSourceType : std::int32_t { TweenObjects = 0, SequenceObject = 1, InlineTween = 2 };

  TweenSequenceRunner() = default;

  TweenSourceType SourceType() const { return _tweenSourceType; }
  void SetSourceType(TweenSourceType type) { _tweenSourceType = type; }
  const std::vector<Engine::Ref<TweenObject>>& TweenObjects() const { return _tweenObjects; }
  void SetTweenObjects(std::vector<Engine::Ref<TweenObject>> objects) { _tweenObjects = std::move(objects); }
  Runtime::TweenSequenceObject* TweenSequenceObject() const { return _tweenSequenceObject.Get(); }
  void SetTweenSequenceObject(Runtime::TweenSequenceObject* object) { _tweenSequenceObject = object; }
  // The mode of the TweenObjects and InlineTween sources; a sequence asset has its own.
  Runtime::SequenceMode SequenceMode() const { return _sequenceMode; }
  void SetSequenceMode(Runtime::SequenceMode mode) { _sequenceMode = mode; }

  const TweenSequenceHandle& tweenSequenceHandle() const { return _tweenSequenceHandle; }

  // Authored.
  TweenSourceType _tweenSourceType = TweenSourceType::TweenObjects;
  Engine::Ref<Runtime::TweenSequenceObject> _tweenSequenceObject;
  std::vector<Engine::Ref<TweenObject>> _tweenObjects;
  std::vector<InlineTween> _inlineTweens = InlineTween::DefaultArray();
  Runtime::SequenceMode _sequenceMode = Runtime::SequenceMode::Parallel;

 protected:
  void Init() override;
  std::unique_ptr<ITweenHandleBase> ConstructTween() override;
  ITweenHandleBase& GetHandle() override { return _tweenSequenceHandle; }
  void Run_Internal() override;

 private:
  TweenSequenceHandle BuildSequence() const;
  // Appends a tween per enabled description, with the cache of its place.
  void AppendEnabled(TweenSequenceHandle& sequence, const std::vector<const InlineTween*>& tweens) const;

  TweenSequenceHandle _tweenSequenceHandle;
  std::vector<TweenModulesCache> _tweenModuelsCache;
};
ENGINE_ENUM_TYPE(TweenSequenceRunner::TweenSourceType)

}  // namespace Tarnwick::Tweening::Runtime
