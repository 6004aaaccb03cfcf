/*
 * Decides which item tags still have closed items, reading the opened flags through _itemsSave.
 * Both validators and the Has queries come down to ClosedCount or CountClosed, so nothing is
 * cached here. Loading the selector already runs the default validator, so the first pool reflects
 * the flags as they stand at that moment.
 */
#include "meta/items/items_tag_selector.hpp"

#include <algorithm>

#include "meta/items/item_extensions.hpp"

namespace Game::Scripts::Runtime::Items {

// The first two fields belong to the SavableSelector template, which registers no fields of its
// own, so the concrete class lists them.
ENGINE_REGISTER(ItemsTagSelector, "Game.Scripts.Runtime.Items.ItemsTagSelector", "Game.Scripts.Runtime",
                .Field("_maxSwitchValue", &ItemsTagSelector::_maxSwitchValue)
                .Field("_selectableValues", &ItemsTagSelector::_selectableValues)
                .Field("_itemsSave", &ItemsTagSelector::_itemsSave))

namespace {
int CountClosed(const std::vector<Item*>& items) {
  return static_cast<int>(
      std::count_if(items.begin(), items.end(), [](const Item* item) { return !ItemExtensions::GetOpenedState(*item); }));
}
}  // namespace

// Without an items save every tag counts as having 0 closed items, so AnyClosedValidator rejects
// it.
int ItemsTagSelector::ClosedCount(const ItemTag* tag) const {
  const ItemsSave* items = _itemsSave.Get();
  return items ? CountClosed(items->QueryAllFiltered(tag)) : 0;
}

bool ItemsTagSelector::AnyClosedValidator::ValidateSelection(ItemsTagSelector* selector, const Tag& selection) {
  return selector && selector->ClosedCount(selection.Get()) > 0;
}

bool ItemsTagSelector::CountedClosedValidator::ValidateSelection(ItemsTagSelector* selector, const Tag& selection) {
  return selector && selector->ClosedCount(selection.Get()) >= RequiredCount;
}

bool ItemsTagSelector::CountedClosedValidator::ValidateNotSeparated(const ItemsTagSelector& selector) const {
  const ItemsSave* items = selector._itemsSave.Get();
  // No save means 0 closed items, which meets only a required count of 0 or less.
  if (!items) return RequiredCount <= 0;
  std::vector<const ItemTag*> tags;
  for (const Tag& tag : selector.GetSelectableValues()) tags.push_back(tag.Get());
  return CountClosed(items->QueryAllFiltered(tags)) >= RequiredCount;
}

bool ItemsTagSelector::HasAnyClosedItems() const {
  for (const Tag& tag : GetSelectableValues())
    if (ClosedCount(tag.Get()) > 0) return true;
  return false;
}

// With two tags holding 2 and 1 different closed items, a required count of 3 fails separated but
// passes together.
bool ItemsTagSelector::HasClosedItems(int requiredCount, bool separated) const {
  CountedClosedValidator validator(requiredCount);
  if (!separated) return validator.ValidateNotSeparated(*this);
  for (const Tag& tag : GetSelectableValues())
    if (ClosedCount(tag.Get()) >= requiredCount) return true;
  return false;
}

ItemsTagSelector::Tag ItemsTagSelector::SeparatedCountedSelect(int requiredCount) {
  // A local is enough, as Select uses the validator only during the call.
  CountedClosedValidator validator(requiredCount);
  return Select(validator);
}

}  // namespace Game::Scripts::Runtime::Items
