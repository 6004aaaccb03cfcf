/*
 * Turns the hide state of an interface component into a verdict that can be polled through Pass or
 * heard through onUpdateState between Track and Untrack.
 */
#include "meta/tutorials/tutorial_rule.hpp"

namespace Game::Scripts::Runtime::Tutorials {

ENGINE_REGISTER(TutorialRule, "Game.Scripts.Runtime.Tutorials.TutorialRule", "Game.Scripts.Runtime", )
ENGINE_REGISTER(HideIfValueRef, "Game.Scripts.Runtime.Tutorials.HideIfValueRef", "Game.Scripts.Runtime",
                .Base<TutorialRule>()
                .Field("_invert", &HideIfValueRef::_invert)
                .Field("_component", &HideIfValueRef::_component))

bool HideIfValueRef::Pass() const {
  const UI::HideIfConstructor* component = _component.Get();
  // With _invert set, a hidden component gives true != true, so the rule fails.
  return component && component->IsHide() != _invert;
}

void HideIfValueRef::Track() {
  // Makes a repeated Track leave one listener, not two.
  Untrack();
  UI::HideIfConstructor* component = _component.Get();
  if (!component) return;
  tracked_ = component;
  token_ = component->onUpdateHideState.Add([this](bool hide) { UpdateRequest(hide != _invert); });
}

void HideIfValueRef::Untrack() {
  // Uses tracked_, not _component, because the token belongs to the component that was subscribed
  // to.
  if (UI::HideIfConstructor* component = tracked_.Get()) component->onUpdateHideState.Remove(token_);
  tracked_ = nullptr;
  token_ = {};
}

std::shared_ptr<TutorialRule> HideIfValueRef::Clone() const {
  auto copy = std::make_shared<HideIfValueRef>();
  copy->_invert = _invert;
  copy->_component = _component;
  return copy;
}

}  // namespace Game::Scripts::Runtime::Tutorials
