#pragma once
// The template modules of one tween description with their blackboard
// bindings, gathered once; each CreateTween builds a fresh tween from pooled
// copies of the templates with the blackboard's values bound in.

#include <memory>
#include <vector>

#include "binding/tweening/blackboard.hpp"
#include "binding/tweening/inline_tween.hpp"
#include "binding/tweening/tween_handle.hpp"
#include "binding/tweening/tween_object.hpp"

namespace Tarnwick::Tweening::Runtime {

class TweenModulesCache {
 public:
  struct ModuleUsage {
    std::shared_ptr<ITweenModule> module;  // the template
    std::vector<BlackboardUsage> blackboardUsages;
  };

  // An empty cache.
  TweenModulesCache() = default;
  // From the asset's inline tween; an empty cache without an asset.
  explicit TweenModulesCache(const TweenObject* tweenObject);
  explicit TweenModulesCache(const InlineTween& inlineTween);

  // Records every template module in order with its bindings; empty entries
  // are skipped.
  void Init(const InlineTween& inlineTween);

  // A new, unpushed tween: the base data, then for each template a pooled
  // copy with the blackboard fields bound in, added (and so activated) in order.
  TweenHandle CreateTween(const BaseTweenData& baseData, const Blackboard& blackboard) const;

  // One cache per element, in order.
  static std::vector<TweenModulesCache> FromSequence(const std::vector<Engine::Ref<TweenObject>>& tweenObjects);
  static std::vector<TweenModulesCache> FromSequence(const std::vector<InlineTween>& inlineTweens);

  const std::vector<ModuleUsage>& usages() const { return _usages; }

 private:
  std::vector<ModuleUsage> _usages;
};

}  // namespace Tarnwick::Tweening::Runtime
