#pragma once
// The selector of item groups: picks an item tag among the tags that still
// have closed (not opened) items. It decides from which group the next item
// is offered or opened.

#include "meta/items/items_save.hpp"
#include "meta/items/savable_selector.hpp"

namespace Game::Scripts::Runtime::Items {

class ItemsTagSelector final : public SavableSelector<Engine::Ref<ItemTag>> {
  ENGINE_OBJECT(ItemsTagSelector, Tarnwick::Saving::Runtime::AdaptableSave)
 public:
  using Tag = Engine::Ref<ItemTag>;

  // The closed items counted for a tag, read afresh at every check.
  class ItemsValidator : public SelectorValidator<Tag, ItemsTagSelector> {};

  class AnyClosedValidator final : public ItemsValidator {
   public:
    using ItemsValidator::ValidateSelection;
    bool ValidateSelection(ItemsTagSelector* selector, const Tag& selection) override;
  };

  class CountedClosedValidator final : public ItemsValidator {
   public:
    using ItemsValidator::ValidateSelection;
    explicit CountedClosedValidator(int requiredCount = 0) : RequiredCount(requiredCount) {}
    bool ValidateSelection(ItemsTagSelector* selector, const Tag& selection) override;
    // The closed items of all authored tags together (each counted once)
    // number at least RequiredCount.
    bool ValidateNotSeparated(const ItemsTagSelector& selector) const;

    int RequiredCount = 0;
  };

  SelectorValidator<Tag>& GetDefaultValidator() override { return _anyClosedValidator; }

  // Some authored tag has a closed item.
  bool HasAnyClosedItems() const;
  // Separated: some authored tag alone has at least requiredCount closed
  // items; otherwise all authored tags together do.
  bool HasClosedItems(int requiredCount, bool separated = true) const;
  Tag SeparatedCountedSelect(int requiredCount);

  // The closed items of the tag.
  int ClosedCount(const ItemTag* tag) const;

  // Authored.
  Engine::Ref<ItemsSave> _itemsSave;

 private:
  AnyClosedValidator _anyClosedValidator;
};

}  // namespace Game::Scripts::Runtime::Items
