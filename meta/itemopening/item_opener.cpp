/*
 * Advances the opening record by a configured step after each completed level and picks a random
 * closed item once the progress is full. The record lives in the opening save, while the step
 * comes from a raw string that is parsed at Init and again whenever it changes. A full record
 * keeps its progress and item until the next level load resets the progress.
 */
#include "meta/itemopening/item_opener.hpp"

#include <exception>
#include <vector>

#include <fmt/format.h>

#include "engine/log.hpp"
#include "meta/common/random_extensions.hpp"
#include "meta/items/item_extensions.hpp"

namespace Game::Scripts::Runtime::ItemOpening {

ENGINE_REGISTER(ItemOpener, "Game.Scripts.Runtime.ItemOpening.ItemOpener", "Game.Scripts.Runtime",
                .Field("_openingSave", &ItemOpener::_openingSave)
                .Field("_itemsSave", &ItemOpener::_itemsSave)
                .Field("_rawParams", &ItemOpener::_rawParams))

bool ReadItemOpeningParams(const std::string& raw, ItemOpeningValues& values, const Engine::Object* owner) {
  if (raw.empty()) return false;
  try {
    // Assigned only once Read has returned, so an exception there leaves the previous values
    // untouched.
    values = ItemOpeningParamsReader::Read(raw);
    return true;
  } catch (const std::exception& error) {
    Engine::Debug::LogError(fmt::format("{0}: the item-opening parameters \"{1}\" cannot be read ({2}); the last good "
                                        "ones stay",
                                        owner ? owner->name() : std::string("item opening"), raw, error.what()),
                            owner);
    return false;
  }
}

void ItemOpener::Init() {
  AdaptableItemsOpeningSave* save = _openingSave.Get();
  if (!save) {
    Engine::Debug::LogError(fmt::format("ItemOpener {0}: no opening save is set; no item opens", name()), this);
  } else if (!save->OpenedItem()) {
    save->LoadDefault();
  }
  // The flag keeps a repeated Init from adding the handler twice.
  if (_rawParams.HasReference() && !subscribed_) {
    _rawParams.VoidValueChanged().Add(this, &ItemOpener::RawParamsOnValueChanged);
    subscribed_ = true;
  }
  // The value already present is read here, without waiting for a change.
  UpdateABTestParams();
}

void ItemOpener::OnDestroy() {
  if (subscribed_ && _rawParams.HasReference()) _rawParams.VoidValueChanged().Remove(this, &ItemOpener::RawParamsOnValueChanged);
  subscribed_ = false;
}

float ItemOpener::OpeningProgress() const {
  const TaggedOpenableItem* record = ItemOpening();
  return record ? record->Progress() : 0.f;
}

void ItemOpener::UpdateABTestParams() {
  if (_rawParams.HasReference()) ReadItemOpeningParams(_rawParams.Value(), openingParams_, this);
}

void ItemOpener::RawParamsOnValueChanged() {
  // Parameters come first, so listeners of the event find the new values.
  UpdateABTestParams();
  onParamChanged_.Raise();
}

void ItemOpener::OnBeforeLevelLoad() {
  // Only a full record is reset; partial progress such as 0.68 carries into the next level.
  if (TaggedOpenableItem* record = ItemOpening(); record && record->IsOpened()) record->ResetProgress();
}

void ItemOpener::OnAfterLevelCompletion() {
  TaggedOpenableItem* record = ItemOpening();
  Items::ItemsTagSelector* selector = _openingSave ? _openingSave->Selector() : nullptr;
  // With nothing left to open, the progress stands still.
  if (!record || !selector || !selector->HasAnyClosedItems()) return;
  const float progress = record->Progress();
  const float added = openingParams_.AddToItemOpeningProgress;
  // Single precision, as stored: 0.34 three times reaches 1.
  const float next = progress + added;
  if (next >= 1.f) {
    Items::Item* chosen = nullptr;
    if (const Items::ItemsTagSelector::Tag tag = selector->Select(); tag && _itemsSave) {
      std::vector<Items::Item*> candidates = _itemsSave->QueryAllFiltered(tag.Get());
      // The query goes by tag, so opened items and nulls are dropped before the draw.
      std::erase_if(candidates, [](const Items::Item* item) { return !item || Items::ItemExtensions::GetOpenedState(*item); });
      chosen = RandomExtensions::SelectRandomOrDefault(candidates);
    }
    if (!chosen)
      Engine::Debug::LogWarning(fmt::format("ItemOpener {0}: the progress is full but no closed item was found", name()),
                                this);
    // A null choice is stored too, replacing the item of an earlier opening.
    record->RuntimeItem->SetItem(chosen);
  }
  // Set after the item, so whoever reacts to full progress finds the item in place.
  record->SetProgress(next);
}

}  // namespace Game::Scripts::Runtime::ItemOpening
