/*
 * Drives hints that turn a list of scene objects on or off from one shown or hidden state.
 * Enabling the component leads to UpdateTutorialState, which weighs the saved completion, the
 * enabling value and the subclass's IsValidTutorial, then shows or hides. The subclasses run the
 * base OnEnable first and then subscribe to game values whose changes lead to CompleteTutorial or
 * to a fresh update. OnDisable hides the hint and drops the subscriptions, so the next OnEnable
 * evaluates everything anew.
 */
#include "meta/tutorials/simple_tutorial.hpp"

#include "engine/log.hpp"

namespace Game::Scripts::Runtime::Tutorials {

ENGINE_REGISTER(SimpleTutorial::SwitchableElement, "Game.Scripts.Runtime.Tutorials.SimpleTutorial+SwitchableElement",
                "Game.Scripts.Runtime",
                .Field("_element", &SimpleTutorial::SwitchableElement::_element)
                .Field("_invert", &SimpleTutorial::SwitchableElement::_invert))
ENGINE_REGISTER(SimpleTutorial, "Game.Scripts.Runtime.Tutorials.SimpleTutorial", "Game.Scripts.Runtime",
                .Field("_isEnable", &SimpleTutorial::_isEnable)
                .Field("_save", &SimpleTutorial::_save)
                .Field("_tutorialTargets", &SimpleTutorial::_tutorialTargets))
ENGINE_REGISTER(BuildingButtonCurrencyTutorial, "Game.Scripts.Runtime.Tutorials.BuildingButtonCurrencyTutorial",
                "Game.Scripts.Runtime",
                .Field("_currency", &BuildingButtonCurrencyTutorial::_currency)
                .Field("_completedHouses", &BuildingButtonCurrencyTutorial::_completedHouses))
ENGINE_REGISTER(BuildingStorageTutorial, "Game.Scripts.Runtime.Tutorials.BuildingStorageTutorial",
                "Game.Scripts.Runtime",
                .Field("_completedBuildingTutorial", &BuildingStorageTutorial::_completedBuildingTutorial)
                .Field("_storageFill", &BuildingStorageTutorial::_storageFill)
                .Field("_tutorialStorageFill", &BuildingStorageTutorial::_tutorialStorageFill)
                .Field("_collectStorage", &BuildingStorageTutorial::_collectStorage))

// --- the base ---

void SimpleTutorial::SwitchableElement::Switch(bool state) const {
  // With _invert set, Switch(true) turns the object off, since true != true is false.
  if (Engine::SceneObject* element = _element.Get()) element->SetActive(state != _invert);
}

bool SimpleTutorial::Enabled() const {
  if (_isEnable.InPropertyMode()) {
    const auto property = _isEnable.TypedProperty();
    if (!property || !property->HasReference()) return false;
  }
  return _isEnable.Value();
}

void SimpleTutorial::OnEnable() {
  if (Enabled()) {
    UpdateTutorialState();
    return;
  }
  // A constant false has nothing to follow, so only a bound property is subscribed to. This path
  // leaves the targets as they are.
  if (const auto property = _isEnable.TypedProperty(); _isEnable.InPropertyMode() && property)
    isEnableSubscription_.Subscribe(*property, this, [this] {
      if (Enabled()) UpdateTutorialState();
    });
}

void SimpleTutorial::OnDisable() {
  DisableTutorial();
  isEnableSubscription_.Unsubscribe();
}

void SimpleTutorial::UpdateTutorialState() {
  if (!IsCompleted() && Enabled() && IsValidTutorial()) EnableTutorial();
  else DisableTutorial();
}

void SimpleTutorial::SwitchTargets(bool state) {
  for (const SwitchableElement& target : _tutorialTargets) target.Switch(state);
}

void SimpleTutorial::EnableTutorial() {
  if (EnableState == State::Shown) return;
  isEnableSubscription_.Unsubscribe();
  SwitchTargets(true);
  EnableState = State::Shown;
}

void SimpleTutorial::DisableTutorial() {
  // NotSet passes this check, so the first hide switches the targets even if the hint was never
  // shown, and inverted targets come on.
  if (EnableState == State::Hidden) return;
  SwitchTargets(false);
  EnableState = State::Hidden;
}

void SimpleTutorial::CompleteTutorial() {
  // Saved first, so that IsCompleted can already answer true while the targets switch and
  // OnCompleted runs. A ReadOnlyProperty state is not written, and IsCompleted then keeps
  // following that property.
  _save.SetState(true);
  DisableTutorial();
  OnCompleted();
}

// --- the building button ---

void BuildingButtonCurrencyTutorial::OnEnable() {
  SimpleTutorial::OnEnable();
  if (IsCompleted()) return;
  currencySubscription_.Subscribe(_currency, this, [this](const std::int32_t&, const std::int32_t& amount) {
    if (!IsCompleted() && amount <= 0) Complete();
  });
  housesSubscription_.Subscribe(_completedHouses, this, [this](const std::int32_t& old, const std::int32_t& now) {
    // A falling count is ignored here: 3 to 2 fails the first test, while 1 to 2 passes both.
    if (now >= old && now >= 2) Complete();
  });
  // Two houses may already be completed when the component is enabled, with no change left to
  // report it.
  if (Read(_completedHouses, 0) >= 2) Complete();
}

void BuildingButtonCurrencyTutorial::OnDisable() {
  SimpleTutorial::OnDisable();
  StopListening();
}

void BuildingButtonCurrencyTutorial::Complete() {
  CompleteTutorial();
  StopListening();
}

void BuildingButtonCurrencyTutorial::StopListening() {
  currencySubscription_.Unsubscribe();
  housesSubscription_.Unsubscribe();
}

// --- the building storage ---

bool BuildingStorageTutorial::IsValidTutorial() const {
  // An unbound building flag reads as false and keeps the hint hidden; an unbound fill reads as 0,
  // which is below the default threshold of 0.5.
  return Read(_completedBuildingTutorial, false) && !IsCompleted() && Read(_storageFill, 0.f) >= _tutorialStorageFill;
}

void BuildingStorageTutorial::OnEnable() {
  SimpleTutorial::OnEnable();
  collectSubscription_.Subscribe(_collectStorage, this, [this] { OnCollected(); });
  if (IsCompleted()) return;
  fillSubscription_.Subscribe(_storageFill, this, [this](const float& previous, const float&) {
    // Kept for OnCollected: if the fill goes from 0.8 to 0 ahead of the collect event, 0.8 still
    // reaches a threshold of 0.5.
    previousFill_ = previous;
    if (!IsCompleted()) UpdateTutorialState();
  });
}

void BuildingStorageTutorial::OnDisable() {
  SimpleTutorial::OnDisable();
  fillSubscription_.Unsubscribe();
  collectSubscription_.Unsubscribe();
}

// Collecting too little does not count: with fills of 0.2 before and 0.3 now against a threshold
// of 0.5, the tutorial stays open.
void BuildingStorageTutorial::OnCollected() {
  // The collection may have emptied the storage before this event: the fill
  // before the last change counts too.
  if (previousFill_ >= _tutorialStorageFill || Read(_storageFill, 0.f) >= _tutorialStorageFill) CompleteTutorial();
}

}  // namespace Game::Scripts::Runtime::Tutorials
