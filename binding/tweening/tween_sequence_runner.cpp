/*
 * Turns tween descriptions from one of three sources into a TweenSequence and runs it. Init
 * gathers modules caches for the selected source. BuildSequence lists that source's descriptions
 * in the same order, and AppendEnabled pairs description and cache by index. Playing and
 * constructing both go through BuildSequence, so each call creates new tweens while the gathered
 * caches are reused.
 */
#include "binding/tweening/tween_sequence_runner.hpp"

#include <string>

#include "engine/errors.hpp"
#include "engine/type_builder.hpp"

namespace Tarnwick::Tweening::Runtime {

ENGINE_REGISTER_ENUM(TweenSequenceRunner::TweenSourceType,
                     "Tarnwick.Tweening.Runtime.TweenSequenceRunner+TweenSourceType", "Tarnwick.Tweening.Runtime",
                     {"TweenObjects", 0}, {"SequenceObject", 1}, {"InlineTween", 2})
ENGINE_REGISTER(TweenSequenceRunner, "Tarnwick.Tweening.Runtime.TweenSequenceRunner", "Tarnwick.Tweening.Runtime",
                .Field("_tweenSourceType", &TweenSequenceRunner::_tweenSourceType)
                    .Field("_tweenSequenceObject", &TweenSequenceRunner::_tweenSequenceObject)
                    .Field("_tweenObjects", &TweenSequenceRunner::_tweenObjects)
                    .Field("_inlineTweens", &TweenSequenceRunner::_inlineTweens)
                    .Field("_sequenceMode", &TweenSequenceRunner::_sequenceMode))

void TweenSequenceRunner::Init() {
  TweenRunnerBase::Init();
  switch (_tweenSourceType) {
    case TweenSourceType::InlineTween:
      _tweenModuelsCache = TweenModulesCache::FromSequence(_inlineTweens);
      break;
    case TweenSourceType::SequenceObject:
      // A missing asset is tolerated here and leaves no caches; BuildSequence throws for it once a
      // sequence is wanted.
      if (const Runtime::TweenSequenceObject* asset = _tweenSequenceObject.Get())
        _tweenModuelsCache = TweenModulesCache::FromSequence(asset->_inlineTweens);
      else
        _tweenModuelsCache.clear();
      break;
    case TweenSourceType::TweenObjects:
      _tweenModuelsCache = TweenModulesCache::FromSequence(_tweenObjects);
      break;
    default:
      _tweenModuelsCache.clear();
      break;
  }
}

// The two lists must stay aligned, so a skipped description still uses up its index. With three
// descriptions and two caches, the third description is left out.
void TweenSequenceRunner::AppendEnabled(TweenSequenceHandle& sequence,
                                        const std::vector<const InlineTween*>& tweens) const {
  // Caches are gathered by Init; descriptions added since have none (ForceInit).
  for (std::size_t i = 0; i < tweens.size() && i < _tweenModuelsCache.size(); ++i) {
    const InlineTween* tween = tweens[i];
    if (!tween || !tween->EnabledInSequence()) continue;
    TweenHandle handle = _tweenModuelsCache[i].CreateTween(tween->BaseData(), _blackboard);
    // Append takes the tween over from the local handle, so the handle can go out of scope here.
    // It works only because the sequence is not pushed yet.
    sequence.Append(handle);
  }
}

TweenSequenceHandle TweenSequenceRunner::BuildSequence() const {
  // Points into the source's own vectors, so these must not change before AppendEnabled returns.
  std::vector<const InlineTween*> tweens;
  TweenSequenceHandle sequence;
  switch (_tweenSourceType) {
    case TweenSourceType::SequenceObject: {
      const Runtime::TweenSequenceObject* asset = _tweenSequenceObject.Get();
      if (!asset) throw Engine::NullReferenceError("TweenSequenceRunner: the sequence asset is missing.");
      sequence = TweenSequence::Create(asset->_sequenceMode);
      for (const InlineTween& t : asset->_inlineTweens) tweens.push_back(&t);
      break;
    }
    case TweenSourceType::InlineTween:
      sequence = TweenSequence::Create(_sequenceMode);
      for (const InlineTween& t : _inlineTweens) tweens.push_back(&t);
      break;
    case TweenSourceType::TweenObjects:
      // The null entry keeps the place of a missing asset: with assets A, none, C, the tween of C
      // still takes cache 2.
      sequence = TweenSequence::Create(_sequenceMode);
      // A missing asset has no description: it is left out.
      for (const auto& asset : _tweenObjects) tweens.push_back(asset ? &asset->InlineTween() : nullptr);
      break;
    default:
      throw Engine::ArgumentOutOfRangeError("TweenSequenceRunner: unknown tween source " +
                                            std::to_string(static_cast<int>(_tweenSourceType)) + ".");
  }
  AppendEnabled(sequence, tweens);
  return sequence;
}

// The result is unpushed and is not stored in _tweenSequenceHandle, so the runner's own handle
// stays as it was.
std::unique_ptr<ITweenHandleBase> TweenSequenceRunner::ConstructTween() {
  return std::make_unique<TweenSequenceHandle>(BuildSequence());
}

// The handle is stored and the events are subscribed before the push, so nothing raised by the
// push is missed. Without an enabled tween the sequence is empty and cannot be pushed; the error
// then leaves before the play callback.
void TweenSequenceRunner::Run_Internal() {
  TweenSequenceHandle handle = BuildSequence();
  _tweenSequenceHandle = handle;
  // This shared pointer keeps the sequence alive until the play callback has returned.
  const std::shared_ptr<TweenSequence> sequence = handle.GetValue();
  Subscribe(*sequence, sequence->PauseChanged());
  handle.Push(_updateType);
  _playCallback.Raise(*sequence);
}

}  // namespace Tarnwick::Tweening::Runtime
