/*
 * Gathers template modules and their blackboard bindings once, then builds tweens from them. Init
 * fills the usage list; CreateTween walks it, takes a pooled copy of each template, applies the
 * bindings and hands the copy to the tween. The templates are neither bound nor activated here, so
 * one cache can serve many tweens.
 */
#include "binding/tweening/tween_modules_cache.hpp"

namespace Tarnwick::Tweening::Runtime {

TweenModulesCache::TweenModulesCache(const TweenObject* tweenObject) {
  if (tweenObject) Init(tweenObject->InlineTween());
}

TweenModulesCache::TweenModulesCache(const InlineTween& inlineTween) { Init(inlineTween); }

void TweenModulesCache::Init(const InlineTween& inlineTween) {
  _usages.clear();
  for (const auto& module : inlineTween.Modules()) {
    if (!module) continue;
    _usages.push_back({module, Blackboard::GetUsages(module->GetType())});
  }
}

TweenHandle TweenModulesCache::CreateTween(const BaseTweenData& baseData, const Blackboard& blackboard) const {
  TweenHandle handle = Tween::Create(baseData);
  for (const ModuleUsage& usage : _usages) {
    ITweenModule* module = usage.module->CopyPooled();
    try {
      // Bindings go in before AddModule because activation captures the start values: a target
      // bound afterwards would be paired with start values read from the template's target.
      for (const BlackboardUsage& binding : usage.blackboardUsages) blackboard.Apply(binding, *module);
      // Activates the module: it captures its start values now.
      handle.AddModule(module);
    } catch (...) {
      // Not taken by the tween: back to its pool.
      module->Dispose();
      throw;
    }
  }
  return handle;
}

std::vector<TweenModulesCache> TweenModulesCache::FromSequence(
    const std::vector<Engine::Ref<TweenObject>>& tweenObjects) {
  std::vector<TweenModulesCache> caches;
  caches.reserve(tweenObjects.size());
  // A null asset still adds an empty cache, so cache i belongs to element i.
  for (const auto& tweenObject : tweenObjects) caches.emplace_back(tweenObject.Get());
  return caches;
}

std::vector<TweenModulesCache> TweenModulesCache::FromSequence(const std::vector<InlineTween>& inlineTweens) {
  std::vector<TweenModulesCache> caches;
  caches.reserve(inlineTweens.size());
  for (const auto& inlineTween : inlineTweens) caches.emplace_back(inlineTween);
  return caches;
}

}  // namespace Tarnwick::Tweening::Runtime
