#pragma once
// A tween module that sweeps a shine effect across a graphic: the shine's
// location follows the tween's progress, held within 0 to 1. In a runner the
// shine is the blackboard's anyObject1.

#include "binding/tweening/tween_module.hpp"
#include "engine/object.hpp"
#include "platform/uieffects/ui_effects.hpp"

namespace Game::Scripts::Runtime::UI {

class UFUIGlossModule final : public Tarnwick::Tweening::Runtime::TweenModule<UFUIGlossModule> {
  ENGINE_TYPE(UFUIGlossModule)
 public:
  static UFUIGlossModule* Get(Platform::UIEffects::ShineEffect* gloss, bool relativeValues = false);

  bool RelativeValues() const override { return _relativeValues; }
  using TweenModule<UFUIGlossModule>::Activate;
  void Activate() override {}
  void OnUpdate(float tweenProgress) override;
  void CopyValuesTo(UFUIGlossModule& to) const override;

  // Authored.
  Engine::Ref<Platform::UIEffects::ShineEffect> _gloss;
  bool _relativeValues = false;
};

}  // namespace Game::Scripts::Runtime::UI
