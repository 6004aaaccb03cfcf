/*
 * Supplies house prices, their multiplier and the enabled state of the building entry. The
 * processor that woke last and the price subscribers sit in one static record, so the static
 * functions also answer, with fallbacks, when no processor exists. Awake has to run before
 * OnEnable, because it bounds the opened count and finds the block flag that OnEnable listens to.
 * While enabled, changes of flag, balance or entry price recompute the entry state, and a change
 * of a bound multiplier is pushed to the subscribers.
 */
#include "meta/buildings/building_progression.hpp"

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "engine/log.hpp"
#include "engine/player.hpp"
#include "meta/buildings/building_currency.hpp"
#include "meta/buildings/house.hpp"
#include "meta/economy/currency_definition.hpp"
#include "meta/ui/menu_mode_flag.hpp"

namespace Game::Scripts::Runtime::Buildings {

ENGINE_REGISTER(BuildingProgression, "Game.Scripts.Runtime.Buildings.BuildingProgression", "Game.Scripts.Runtime",
                .Field("_houses", &BuildingProgression::_houses))
ENGINE_REGISTER(BuildingProgressionProcessor, "Game.Scripts.Runtime.Buildings.BuildingProgressionProcessor",
                "Game.Scripts.Runtime",
                .Field("_save", &BuildingProgressionProcessor::_save)
                .Field("_buildingModel", &BuildingProgressionProcessor::_buildingModel)
                .Field("_buildingProgression", &BuildingProgressionProcessor::_buildingProgression)
                .Field("_priceMultiplier", &BuildingProgressionProcessor::_priceMultiplier)
                .Field("_overrideEntryPrice", &BuildingProgressionProcessor::_overrideEntryPrice)
                .Field("_blockEntryMenuFlagKey", &BuildingProgressionProcessor::_blockEntryMenuFlagKey)
                .Field("_currency", &BuildingProgressionProcessor::_currency)
                .Field("_entryEnabled", &BuildingProgressionProcessor::_entryEnabled))

namespace {
// Subscribers belong to this record and not to a processor, so they stay when another processor
// takes over. Tokens start at 1 because 0 is the answer to an empty callback.
struct Statics {
  Engine::Ref<BuildingProgressionProcessor> instance;
  std::map<BuildingProgressionProcessor::PriceToken, BuildingProgressionProcessor::PriceCallback> subscribers;
  BuildingProgressionProcessor::PriceToken nextToken = 1;
  bool missingLogged = false;
};
Statics& S() {
  // Built on first use, so it is ready however early a static call comes.
  static Statics statics;
  return statics;
}
}  // namespace

// Drops the subscribers too and starts the tokens at 1 again. A token from before must not be used
// afterwards, since it may by then name another subscriber.
void BuildingProgressionProcessor::Reset() { S() = Statics{}; }
ENGINE_STATIC_RESET(&BuildingProgressionProcessor::Reset)

ConstructableHouse* BuildingProgression::HouseCost(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= _houses.size()) return nullptr;
  const House* house = _houses[static_cast<std::size_t>(index)].Get();
  // Null stands alike for a bad index, an empty entry and a house without the component;
  // GetLastRequestedCount turns it into a price of 0.
  return house ? house->gameObject()->GetComponentInChildren<ConstructableHouse>(true) : nullptr;
}

BuildingProgressionProcessor* BuildingProgressionProcessor::Instance() { return S().instance.Get(); }

float BuildingProgressionProcessor::Multiplier() const {
  if (!_priceMultiplier.Enabled) return 1.f;
  try {
    return _priceMultiplier.Value.Value();
  } catch (const std::exception& error) {
    Engine::Debug::LogError(
        fmt::format("BuildingProgressionProcessor {0}: the price multiplier cannot be read ({1}); prices use 1",
                    name(), error.what()),
        this);
    return 1.f;
  }
}

float BuildingProgressionProcessor::GetMultiplier() {
  if (const BuildingProgressionProcessor* instance = Instance()) {
    // Finding a processor rearms the error, so it is logged once for each stretch without one and
    // not on each price read.
    S().missingLogged = false;
    return instance->Multiplier();
  }
  if (!S().missingLogged) {
    S().missingLogged = true;
    Engine::Debug::LogError("BuildingProgressionProcessor: no processor is alive; house prices use the multiplier 1");
  }
  return 1.f;
}

BuildingProgressionProcessor::PriceToken BuildingProgressionProcessor::SubscribeOnPriceUpdate(PriceCallback onUpdate) {
  if (!onUpdate) return 0;
  const PriceToken token = S().nextToken++;
  auto& callback = S().subscribers.emplace(token, std::move(onUpdate)).first->second;
  // The subscriber gets the current multiplier at once, before it has its token, so it cannot
  // unsubscribe by token from within this first call.
  callback(GetMultiplier());
  return token;
}

void BuildingProgressionProcessor::UnsubscribeOnPriceUpdate(PriceToken token) { S().subscribers.erase(token); }

void BuildingProgressionProcessor::UpdatePrices() {
  const float multiplier = GetMultiplier();
  // A callback may unsubscribe itself or others.
  std::vector<PriceToken> tokens;
  tokens.reserve(S().subscribers.size());
  for (const auto& [token, callback] : S().subscribers) tokens.push_back(token);
  for (PriceToken token : tokens) {
    // Looked up again because an earlier callback may have removed it. Subscribers added during
    // the round are not in the list, but they received the multiplier on subscribing.
    auto found = S().subscribers.find(token);
    if (found == S().subscribers.end()) continue;
    // The copy keeps the function alive when the callback erases its own entry while running.
    PriceCallback callback = found->second;
    callback(multiplier);
  }
}

std::int32_t BuildingProgressionProcessor::GetLastRequestedCount() {
  const BuildingProgressionProcessor* instance = Instance();
  const BuildingProgression* progression = instance ? instance->_buildingProgression.Get() : nullptr;
  if (!progression || progression->Houses().empty()) return 0;
  const int last = static_cast<int>(progression->Houses().size()) - 1;
  const int opened = instance->_buildingModel.OpenedBuildsCount().Value();
  // The opened count starts at 1 and the index at 0: with 5 houses, 3 opened gives index 2, and 6
  // opened, all complete, stays at 4. The first test keeps the subtraction from overflowing at the
  // smallest int.
  const int index = std::clamp(opened <= std::numeric_limits<int>::min() ? 0 : opened - 1, 0, last);
  const ConstructableHouse* house = progression->HouseCost(index);
  return house ? house->MultipliedCost() : 0;
}

void BuildingProgressionProcessor::UpdateEntryState() {
  if (BuildingProgressionProcessor* instance = Instance()) instance->RecomputeEntryState();
}

void BuildingProgressionProcessor::RecomputeEntryState() {
  if (!_entryEnabled.HasReference()) return;
  // A raised flag blocks the entry outright. Otherwise the price matters only at the first house
  // with nothing invested: a price of 100 and a balance of 80 disable the entry, but once any
  // record holds an investment or a second house is open, it is enabled whatever the balance.
  bool enabled = true;
  if (blockFlag_ && blockFlag_->GetValue()) {
    enabled = false;
  } else if (_buildingModel.OpenedBuildsCount().Value() <= 1) {
    bool invested = false;
    if (const BuildingSave* save = _save.Get())
      for (const auto& record : save->BuildSaveDatas()) invested = invested || record->InvestedResources > 0;
    if (!invested) enabled = BalanceValue(_currency.Get()) >= _buildingModel.EntryPrice().Value();
  }
  _entryEnabled.SetValue(enabled);
}

void BuildingProgressionProcessor::Awake() {
  S().instance = this;
  const BuildingProgression* progression = _buildingProgression.Get();
  const std::size_t houses = progression ? progression->Houses().size() : 0;
  if (houses == 0)
    Engine::Debug::LogError(fmt::format("BuildingProgressionProcessor {0}: the progression holds no house", name()),
                            this);
  _buildingModel.AvailableBuildCount().SetValue(static_cast<std::int32_t>(houses));
  // A damaged save may hold any count: at least the first house is open, and
  // at most every house is complete.
  auto& opened = _buildingModel.OpenedBuildsCount();
  // With 5 houses the range is 1 to 6, so a saved 0 becomes 1 and 9 becomes 6. Without houses it
  // is 1 to 1, which keeps the bounds in the order std::clamp requires.
  const std::int32_t bounded = std::clamp<std::int32_t>(opened.Value(), 1, static_cast<std::int32_t>(houses) + 1);
  if (bounded != opened.Value()) {
    // Logged before the value is replaced, so that the message still shows the saved count.
    Engine::Debug::LogError(fmt::format("BuildingProgressionProcessor {0}: {1} opened houses is not a count of this "
                                        "progression; {2} is used",
                                        name(), opened.Value(), bounded),
                            this);
    opened.SetValue(bounded);
  }
  // Without this option blockFlag_ stays null, which the other methods take as not blocked.
  if (_blockEntryMenuFlagKey.Enabled) {
    UI::MenuModeFlag::ForceReleaseFlag(_blockEntryMenuFlagKey.Value);
    blockFlag_ = UI::MenuModeFlag::MenuMode().at(_blockEntryMenuFlagKey.Value);
  }
}

void BuildingProgressionProcessor::OnEnable() {
  if (blockFlag_) blockFlagToken_ = blockFlag_->VoidValueChanged().Add(this, [this] { RecomputeEntryState(); });
  if (auto* balance = BalanceOf(_currency.Get()))
    balanceSubscription_.Subscribe(*balance, this, [this] { RecomputeEntryState(); });
  entryPriceSubscription_.Subscribe(_buildingModel.EntryPrice(), this, [this] { RecomputeEntryState(); });
  // Covers whatever changed while the component was disabled, as no subscription was active then.
  RecomputeEntryState();
  // A multiplier that is not in property mode has no property to watch, so subscribers then get it
  // only on subscribing or through an explicit UpdatePrices.
  if (_priceMultiplier.Enabled && _priceMultiplier.Value.InPropertyMode()) {
    if (auto property = _priceMultiplier.Value.TypedProperty())
      multiplierSubscription_.Subscribe(*property, this, [] { UpdatePrices(); });
  }
  // Written after the entry price was subscribed to, so that a changed price also recomputes the
  // entry state.
  if (_overrideEntryPrice.Enabled) _buildingModel.EntryPrice().SetValue(_overrideEntryPrice.Value);
}

void BuildingProgressionProcessor::OnDisable() {
  // Only the registration ends here. blockFlag_ is kept for the next OnEnable, and the static
  // instance is left in place, so static calls still reach a disabled processor.
  if (blockFlag_) blockFlag_->VoidValueChanged().Remove(blockFlagToken_);
  blockFlagToken_ = {};
  balanceSubscription_.Unsubscribe();
  entryPriceSubscription_.Unsubscribe();
  multiplierSubscription_.Unsubscribe();
}

}  // namespace Game::Scripts::Runtime::Buildings
