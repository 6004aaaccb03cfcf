/*
 * Turns authored visibility rules into one hide decision and pushes it to processors that switch
 * scene objects, canvas groups, menus or interactable states. A watched value that changes makes
 * its rule raise an update request, which runs UpdateState; that combines the rules through IsHide
 * and calls the processors when the result differs from the last one pushed. Awake has to run
 * before OnEnable, because it swaps the authored rules for private copies, and subscriptions
 * belong on those copies.
 */
#include "meta/ui/hide_if_constructor.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "engine/errors.hpp"
#include "engine/log.hpp"

namespace Game::Scripts::Runtime::UI {

// The numbers must match the enumerators' values in the header.
ENGINE_REGISTER_ENUM(Operation, "Game.Scripts.Runtime.UI.Operation", "Game.Scripts.Runtime", {"Higher", 0},
                     {"Lower", 1}, {"Equals", 2}, {"HigherEquals", 3}, {"LowerEquals", 4})
ENGINE_REGISTER_ENUM(HideIfConstructor::ProcessorModifier, "Game.Scripts.Runtime.UI.HideIfConstructor+ProcessorModifier",
                     "Game.Scripts.Runtime", {"All", 0}, {"Any", 1}, {"Nothing", 2})

using C = HideIfConstructor;
// Content entries name their type and fields by these strings, so renaming one breaks content that
// uses it.
ENGINE_REGISTER(C::HideIfElement, "Game.Scripts.Runtime.UI.HideIfConstructor+HideIfElement", "Game.Scripts.Runtime", )
ENGINE_REGISTER(C::HideIfBool, "Game.Scripts.Runtime.UI.HideIfConstructor+HideIfBool", "Game.Scripts.Runtime",
                .Base<C::HideIfElement>()
                .Field("_value", &C::HideIfBool::_value)
                .Field("_invert", &C::HideIfBool::_invert))
ENGINE_REGISTER(C::HideIfValue, "Game.Scripts.Runtime.UI.HideIfConstructor+HideIfValue", "Game.Scripts.Runtime",
                .Base<C::HideIfElement>()
                .Field("_operation", &C::HideIfValue::_operation)
                .Field("_targetValue", &C::HideIfValue::_targetValue)
                .Field("_value", &C::HideIfValue::_value)
                .Field("_invert", &C::HideIfValue::_invert))
ENGINE_REGISTER(C::Processor, "Game.Scripts.Runtime.UI.HideIfConstructor+Processor", "Game.Scripts.Runtime",
                .Field("_invert", &C::Processor::_invert))
ENGINE_REGISTER(C::SceneObjectProcessor, "Game.Scripts.Runtime.UI.HideIfConstructor+SceneObjectProcessor",
                "Game.Scripts.Runtime", .Base<C::Processor>().Field("_target", &C::SceneObjectProcessor::_target))
ENGINE_REGISTER(C::CanvasGroupProcessor, "Game.Scripts.Runtime.UI.HideIfConstructor+CanvasGroupProcessor",
                "Game.Scripts.Runtime",
                .Base<C::Processor>().Field("_canvasGroup", &C::CanvasGroupProcessor::_canvasGroup))
ENGINE_REGISTER(C::MenuProcessor, "Game.Scripts.Runtime.UI.HideIfConstructor+MenuProcessor", "Game.Scripts.Runtime",
                .Base<C::Processor>().Field("_menu", &C::MenuProcessor::_menu))
ENGINE_REGISTER(C::InteractableProcessor, "Game.Scripts.Runtime.UI.HideIfConstructor+InteractableProcessor",
                "Game.Scripts.Runtime",
                .Base<C::Processor>().Field("_canvasGroup", &C::InteractableProcessor::_canvasGroup))
ENGINE_REGISTER(HideIfConstructor, "Game.Scripts.Runtime.UI.HideIfConstructor", "Game.Scripts.Runtime",
                .Field("_rules", &HideIfConstructor::_rules)
                .Field("_processorModifier", &HideIfConstructor::_processorModifier)
                .Field("_processors", &HideIfConstructor::_processors))

bool Holds(Operation operation, std::int32_t value, std::int32_t target) {
  // With value 3 and target 3, Equals, HigherEquals and LowerEquals hold while Higher and Lower do
  // not.
  switch (operation) {
    case Operation::Higher: return value > target;
    case Operation::Lower: return value < target;
    case Operation::Equals: return value == target;
    case Operation::HigherEquals: return value >= target;
    case Operation::LowerEquals: return value <= target;
  }
  // Reached when the stored number matches no enumerator. An inverted rule turns this false into
  // hide.
  return false;
}

void C::HideIfBool::Subscribe() {
  // The handler captures this rule, so the rule must stay at its address while subscribed; the
  // shared pointer in _rules keeps it there.
  subscription_.Subscribe(_value, nullptr, [this] { OnUpdateRequest(); });
}

// Copies the authored fields and leaves the subscription out, since its handler would point at the
// source rule. A new authored field has to be added here too, or the copy made in Awake loses it.
std::shared_ptr<C::HideIfElement> C::HideIfBool::Clone() const {
  auto copy = std::make_shared<HideIfBool>();
  copy->_value = _value;
  copy->_invert = _invert;
  return copy;
}

std::shared_ptr<C::HideIfElement> C::HideIfValue::Clone() const {
  auto copy = std::make_shared<HideIfValue>();
  copy->_operation = _operation;
  copy->_targetValue = _targetValue;
  copy->_value = _value;
  copy->_invert = _invert;
  return copy;
}

void C::HideIfValue::Subscribe() {
  // Either side of the comparison can change the outcome, so value and target each get their own
  // watcher with the same handler.
  valueSubscription_.Subscribe(_value, nullptr, [this] { OnUpdateRequest(); });
  // A constant target never changes: nothing to watch.
  if (_targetValue.InPropertyMode() && _targetValue.TypedProperty())
    targetSubscription_.Subscribe(*_targetValue.TypedProperty(), nullptr, [this] { OnUpdateRequest(); });
}

// Runs for a constant target too, whose subscription was never made.
void C::HideIfValue::Unsubscribe() {
  valueSubscription_.Unsubscribe();
  targetSubscription_.Unsubscribe();
}

// The flag arriving in these methods already includes the processor's _invert, applied by
// HideProcess. A missing target is passed over.
void C::SceneObjectProcessor::OnHideProcess(bool hide) {
  if (Engine::SceneObject* target = _target.Get()) target->SetActive(!hide);
}

void C::CanvasGroupProcessor::OnHideProcess(bool hide) {
  if (Engine::UI::CanvasGroup* group = _canvasGroup.Get()) {
    group->alpha = hide ? 0.f : 1.f;
    group->interactable = !hide;
  }
}

void C::MenuProcessor::OnHideProcess(bool hide) {
  Tarnwick::Components::Runtime::Menu* menu = _menu.Get();
  if (!menu) return;
  if (hide) menu->Close();
  else menu->Open();
}

void C::InteractableProcessor::OnHideProcess(bool hide) {
  if (Engine::UI::CanvasGroup* group = _canvasGroup.Get()) group->interactable = !hide;
}

// Null rules are kept as null and skipped when subscribing. Processors are not copied, so copies
// of one authored object may share them; they must not gain per-object state.
void HideIfConstructor::Awake() {
  for (auto& rule : _rules)
    if (rule) rule = rule->Clone();
  for (std::size_t i = 0; i < _processors.size(); ++i)
    if (!_processors[i] || !_processors[i]->HasTarget())
      Engine::Debug::LogError(fmt::format("HideIfConstructor: processor {0} has no target; it does nothing", i), this);
}

// The result is computed after the loop, once each rule is attached, so one push covers the whole
// list.
void HideIfConstructor::OnEnable() {
  for (const auto& rule : _rules) {
    if (!rule) continue;
    rule->Subscribe();
    rule->onUpdateRequest.Add(this, &HideIfConstructor::UpdateState);
  }
  UpdateState();
}

void HideIfConstructor::OnDisable() {
  for (const auto& rule : _rules) {
    if (!rule) continue;
    rule->Unsubscribe();
    rule->onUpdateRequest.Remove(this, &HideIfConstructor::UpdateState);
  }
}

// A null rule counts as not saying hide. With one hiding rule and one null entry, All gives false,
// Any gives true and Nothing gives true.
bool HideIfConstructor::IsHide() const {
  auto says = [](const std::shared_ptr<HideIfElement>& rule) { return rule && rule->HideState(); };
  switch (_processorModifier) {
    case ProcessorModifier::All: return std::all_of(_rules.begin(), _rules.end(), says);
    case ProcessorModifier::Any: return std::any_of(_rules.begin(), _rules.end(), says);
    case ProcessorModifier::Nothing: return !std::all_of(_rules.begin(), _rules.end(), says);
  }
  // UpdateState calls this before it stores or pushes anything, so the last result survives the
  // error.
  throw Engine::ArgumentOutOfRangeError(
      fmt::format("HideIfConstructor: {0} is not a combination mode", static_cast<std::int32_t>(_processorModifier)));
}

void HideIfConstructor::UpdateState() {
  const bool hide = IsHide();
  if (_lastHide && *_lastHide == hide) return;
  // Stored before the push, so that a processor whose effect leads back here with the same result
  // returns at once instead of pushing again.
  _lastHide = hide;
  for (const auto& processor : _processors)
    if (processor) processor->HideProcess(hide);
  onUpdateHideState.Raise(hide);
}

}  // namespace Game::Scripts::Runtime::UI
