#pragma once
// Tween assets: one reusable tween description, or a list of them that runs
// as a sequence.

#include <vector>

#include "binding/tweening/inline_tween.hpp"
#include "binding/tweening/tween_sequence.hpp"
#include "engine/asset.hpp"

namespace Tarnwick::Tweening::Runtime {

class TweenObject final : public Engine::Asset {
  ENGINE_OBJECT(TweenObject, Engine::Asset)
 public:
  TweenObject() = default;

  const Runtime::InlineTween& InlineTween() const { return _inlineTween; }
  Runtime::InlineTween& InlineTween() { return _inlineTween; }

  Runtime::InlineTween _inlineTween;
};

class TweenSequenceObject final : public Engine::Asset {
  ENGINE_OBJECT(TweenSequenceObject, Engine::Asset)
 public:
  TweenSequenceObject() = default;

  SequenceMode _sequenceMode = SequenceMode::Sequential;
  std::vector<Runtime::InlineTween> _inlineTweens = Runtime::InlineTween::DefaultArray();
};

}  // namespace Tarnwick::Tweening::Runtime
