/*
 * Decides from remotely set parameters and the item selector whether a weapon trial opens, and
 * supplies its items. Enabling subscribes to the raw text and reads it at once; ReadParams keeps
 * the parsed values that ShouldOpen tests later. GetItems and TempEquip work from the authored
 * saves and do not depend on those parameters.
 */
#include "meta/weapontrial/try_weapon_processor.hpp"

#include <exception>

#include <fmt/format.h>

#include "engine/log.hpp"
#include "meta/items/item_extensions.hpp"

namespace Game::Scripts::Runtime::WeaponTrial {

ENGINE_REGISTER(TryWeaponProcessor, "Game.Scripts.Runtime.WeaponTrial.TryWeaponProcessor", "Game.Scripts.Runtime",
                .Field("_itemsSave", &TryWeaponProcessor::_itemsSave)
                .Field("_inventorySave", &TryWeaponProcessor::_inventorySave)
                .Field("_itemsTagSelector", &TryWeaponProcessor::_itemsTagSelector)
                .Field("_minItemsCount", &TryWeaponProcessor::_minItemsCount)
                .Field("_maxItemsCount", &TryWeaponProcessor::_maxItemsCount)
                .Field("_rawParams", &TryWeaponProcessor::_rawParams))

namespace {
// Start 5 with step 3 matches levels 5, 8, 11 and so on; step 0 matches level 5 alone and must be
// handled before the modulo, which cannot divide by zero. A negative start matches no level.
bool LevelMatches(int startLevel, int levelStep, int level) {
  if (startLevel < 0 || level < startLevel) return false;
  const long long d = static_cast<long long>(level) - startLevel;
  if (levelStep == 0) return d == 0;
  return d % levelStep == 0;
}
}  // namespace

TryWeaponProcessor* TryWeaponProcessor::Find() {
  TryWeaponProcessor* processor = nullptr;
  if (UI::SceneServiceRegistry::TryGet(processor)) return processor;
  std::vector<TryWeaponProcessor*> found;
  Engine::FindObjectsOfType(found);
  return found.empty() ? nullptr : found.front();
}

void TryWeaponProcessor::OnEnable() {
  if (!_rawParams.HasReference()) return;
  // Only later changes reach the handler, so the text already present is read right after.
  _rawParams.VoidValueChanged().Add(this, &TryWeaponProcessor::ReadParams);
  ReadParams();
}

void TryWeaponProcessor::OnDisable() {
  if (_rawParams.HasReference()) _rawParams.VoidValueChanged().Remove(this, &TryWeaponProcessor::ReadParams);
}

void TryWeaponProcessor::ReadParams() {
  const std::string& raw = _rawParams.Value();
  if (!raw.empty()) {
    try {
      // If Read throws, neither assignment happens: params_ keeps its earlier values and
      // paramsRead_ its earlier state. Once true, paramsRead_ is not reset by empty or bad text.
      params_ = Keys::AdFeatureParamsReader::Read(raw);
      paramsRead_ = true;
    } catch (const std::exception& error) {
      Engine::Debug::LogError(fmt::format("TryWeaponProcessor {0}: the trial parameters \"{1}\" cannot be read ({2}); "
                                          "the last good ones stay",
                                          name(), raw, error.what()),
                              this);
    }
  }
  // Raised after empty or unreadable text as well, so listeners cannot take it as proof of new
  // values.
  onUpdatedParams_.Raise();
}

std::vector<Items::Item*> TryWeaponProcessor::GetItems() {
  std::vector<Items::Item*> items;
  Items::ItemsTagSelector* selector = _itemsTagSelector.Get();
  Items::ItemsSave* itemsSave = _itemsSave.Get();
  // Tested before the selector is asked, so a call that can return nothing does not advance it.
  // The limit must be positive because the loop below checks it only after adding an item.
  if (!selector || !itemsSave || _maxItemsCount <= 0) return items;
  const Items::ItemsTagSelector::Tag tag = selector->SeparatedCountedSelect(_minItemsCount);
  if (!tag) return items;
  for (Items::Item* item : itemsSave->QueryAllFiltered(tag.Get())) {
    // Opened items are passed over before counting, so they do not use up the maximum.
    if (!item || Items::ItemExtensions::GetOpenedState(*item)) continue;
    items.push_back(item);
    if (static_cast<int>(items.size()) >= _maxItemsCount) break;
  }
  return items;
}

void TryWeaponProcessor::TempEquip(Items::Item* item) {
  if (!item) return;
  if (Items::InventorySave* inventory = _inventorySave.Get()) Items::ItemExtensions::TempEquip(item, *inventory);
}

bool TryWeaponProcessor::ShouldOpen(int levelNumber) const {
  // The level rule comes first; the selector is asked only for levels that match, and through a
  // const pointer, unlike in GetItems.
  if (!paramsRead_ || !LevelMatches(params_.StartLevel, params_.LevelStep, levelNumber)) return false;
  const Items::ItemsTagSelector* selector = _itemsTagSelector.Get();
  return selector && selector->HasClosedItems(_minItemsCount);
}

}  // namespace Game::Scripts::Runtime::WeaponTrial
