/*
 * Turns building-model changes into visual cues: two menu markers switched on by events, and a
 * badge recomputed from piggy-bank fill, currency and opened houses. Both components subscribe in
 * OnEnable and unsubscribe in OnDisable. On enabling, the menu hides both markers, whereas the
 * badge evaluates the current state at once. The badge takes its price from
 * BuildingProgressionProcessor and the invested amount from the save.
 */
#include "meta/buildings/building_menu.hpp"

#include "engine/math.hpp"
#include "meta/buildings/building_progression.hpp"
#include "meta/ui/no_thanks_button.hpp"

namespace Game::Scripts::Runtime::Buildings {

ENGINE_REGISTER(BuildingMenu, "Game.Scripts.Runtime.Buildings.BuildingMenu", "Game.Scripts.Runtime",
                .Field("_buildingModel", &BuildingMenu::_buildingModel)
                .Field("_builtNotifier", &BuildingMenu::_builtNotifier)
                .Field("_unlockedNotifier", &BuildingMenu::_unlockedNotifier))
ENGINE_REGISTER(BuildNotifier, "Game.Scripts.Runtime.Buildings.BuildNotifier", "Game.Scripts.Runtime",
                .Field("_piggyBankFill", &BuildNotifier::_piggyBankFill)
                .Field("_currency", &BuildNotifier::_currency)
                .Field("_buildingModel", &BuildNotifier::_buildingModel)
                .Field("_save", &BuildNotifier::_save)
                .Field("_requestedCurrencyPercent", &BuildNotifier::_requestedCurrencyPercent))

namespace {
void Show(const Engine::Ref<Engine::SceneObject>& marker, bool shown) {
  if (Engine::SceneObject* object = marker.Get()) object->SetActive(shown);
}
}  // namespace

void BuildingMenu::OnEnable() {
  Show(_builtNotifier, false);
  Show(_unlockedNotifier, false);
  builtSubscription_.Subscribe(_buildingModel.OnBuilt(), this, [this] { OnBuilt(); });
  unlockedSubscription_.Subscribe(_buildingModel.OnNewLocationUnlocked(), this,
                                  [this] { OnCompleteAnimationChanged(); });
}

void BuildingMenu::OnDisable() {
  builtSubscription_.Unsubscribe();
  unlockedSubscription_.Unsubscribe();
}

void BuildingMenu::OnBuilt() { Show(_builtNotifier, true); }

void BuildingMenu::OnCompleteAnimationChanged() {
  // A true flag leaves the marker as it is; hiding it is left to the next OnEnable.
  if (!_buildingModel.IsCompleteAnimation().Value()) Show(_unlockedNotifier, true);
}

bool BuildNotifier::Evaluate() {
  const float fill = _piggyBankFill.HasReference() ? _piggyBankFill.Value() : 0.f;
  // The approximate test accepts a fill that float arithmetic leaves just under 1. A full bank
  // lights the badge whatever the balance is.
  if (Engine::Math::Approximately(fill, 1.f) || fill > 1.f) return true;
  const std::int32_t opened = _buildingModel.OpenedBuildsCount().Value();
  // The opened count may be one past the last house, which means that every house is complete:
  // with 5 available, 6 opened ends here.
  if (_buildingModel.AvailableBuildCount().Value() < opened) return false;
  // Without an open house there is no record to read.
  if (opened < 1) return false;
  BuildingSave* save = _save.Get();
  const std::int32_t cost = BuildingProgressionProcessor::GetLastRequestedCount();
  // The opened count starts at 1 and the records at 0, so 3 opened houses read record 2.
  const std::int32_t invested = save ? save->GetOrCreateBuildData(opened - 1).InvestedResources : 0;
  const std::int32_t balance = _currency.HasReference() ? _currency.Value() : 0;
  // The subtraction is done in 64 bits so that it cannot wrap. A cost of 900 with 300 invested
  // lights the badge from a balance of 600.
  if (static_cast<std::int64_t>(balance) >= static_cast<std::int64_t>(cost) - invested) return true;
  // The share is taken of the full cost, not of what is left: at 0.33 and a cost of 900, a balance
  // of 300 is enough and 290 is not.
  return _requestedCurrencyPercent <= static_cast<float>(balance) / static_cast<float>(cost);
}

void BuildNotifier::UpdateState() {
  const bool lit = Evaluate();
  if (UI::CanvasGroupSwitch* target = switch_.Get()) target->SetActive(lit);
}

void BuildNotifier::Awake() { switch_ = gameObject()->GetComponent<UI::CanvasGroupSwitch>(); }

void BuildNotifier::OnEnable() {
  UpdateState();
  fillSubscription_.Subscribe(_piggyBankFill, this, [this] { UpdateState(); });
  currencySubscription_.Subscribe(_currency, this, [this] { UpdateState(); });
  openedSubscription_.Subscribe(_buildingModel.OpenedBuildsCount(), this, [this] { UpdateState(); });
}

void BuildNotifier::OnDisable() {
  fillSubscription_.Unsubscribe();
  currencySubscription_.Unsubscribe();
  openedSubscription_.Unsubscribe();
}

}  // namespace Game::Scripts::Runtime::Buildings
