/*
 * Drives a shine effect's location from tween progress. Get prepares a module in code, while
 * authored modules inside a runner have their shine bound through the blackboard; OnUpdate then
 * moves the shine.
 */
#include "meta/ui/uf_ui_gloss_module.hpp"

#include <algorithm>

#include "binding/tweening/blackboard.hpp"

namespace Game::Scripts::Runtime::UI {

ENGINE_REGISTER(UFUIGlossModule, "Game.Scripts.Runtime.UI.UFUIGlossModule", "Game.Scripts.Runtime",
                .Base<Tarnwick::Tweening::Runtime::ITweenModule>()
                .Field("_gloss", &UFUIGlossModule::_gloss)
                .Field("_relativeValues", &UFUIGlossModule::_relativeValues))

namespace {
// A runner's modules are authored inside it; the shine they drive is the
// runner's blackboard object.
[[maybe_unused]] const bool bound = Tarnwick::Tweening::Runtime::Blackboard::BindFields(
    UFUIGlossModule::StaticType(), {{"_gloss", "anyObject1", ""}});
}  // namespace

UFUIGlossModule* UFUIGlossModule::Get(Platform::UIEffects::ShineEffect* gloss, bool relativeValues) {
  // Both fields are set on each call, so neither keeps a value the instance may have held before.
  UFUIGlossModule* module = GetInstance();
  module->_gloss = gloss;
  module->_relativeValues = relativeValues;
  return module;
}

void UFUIGlossModule::OnUpdate(float tweenProgress) {
  // Progress outside the range is held at the nearer end, so 1.1 places the shine at 1. Without a
  // shine the update does nothing.
  if (Platform::UIEffects::ShineEffect* gloss = _gloss.Get()) gloss->SetLocation(std::clamp(tweenProgress, 0.f, 1.f));
}

void UFUIGlossModule::CopyValuesTo(UFUIGlossModule& to) const {
  // The copy refers to the same shine effect, not to a duplicate of it.
  to._gloss = _gloss;
  to._relativeValues = _relativeValues;
}

}  // namespace Game::Scripts::Runtime::UI
