/*
 * Builds, copies and filters tween descriptions; only CopyOf duplicates the modules, while an
 * ordinary copy shares them through its pointers.
 */
#include "binding/tweening/inline_tween.hpp"

namespace Tarnwick::Tweening::Runtime {

ENGINE_REGISTER(InlineTween, "Tarnwick.Tweening.Runtime.InlineTween", "Tarnwick.Tweening.Runtime",
                .Field("_enabledInSequence", &InlineTween::_enabledInSequence)
                    .Field("_baseData", &InlineTween::_baseData)
                    .Field("_tweenModules", &InlineTween::_tweenModules))

InlineTween::InlineTween() : _baseData(BaseTweenData::Default()) {}

InlineTween::InlineTween(const BaseTweenData& baseData) : _enabledInSequence(false), _baseData(baseData) {}

InlineTween InlineTween::CopyOf(const InlineTween& other) {
  InlineTween copy(other._baseData);
  // The constructor used above leaves the copy disabled, so this is set whatever the state of the
  // source.
  copy._enabledInSequence = true;
  copy._tweenModules.reserve(other._tweenModules.size());
  for (const auto& module : other._tweenModules)
    copy._tweenModules.push_back(module ? std::shared_ptr<ITweenModule>(module->Copy()) : nullptr);
  return copy;
}

// The results share their modules with the input, so editing a module through one shows in the
// other.
std::vector<InlineTween> InlineTween::GetEnabled(const std::vector<InlineTween>& tweens) {
  std::vector<InlineTween> enabled;
  for (const InlineTween& t : tweens)
    if (t._enabledInSequence) enabled.push_back(t);
  return enabled;
}

}  // namespace Tarnwick::Tweening::Runtime
