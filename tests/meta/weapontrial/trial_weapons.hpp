/*
 * Building the struct runs the whole setup in its constructor: the rule text goes into a model
 * through a linked property, the weapons are made and listed, the registry is built, and the
 * selector is then pointed at that save. The members stay public, so a test can hand them to a
 * component and change the text later through `raw`.
 */
#pragma once
// One tag of weapons for the weapon trial's tests: the items save, its tag
// selector and a parameter text in a model, the first `opened` weapons
// already the player's.

#include <string>
#include <vector>

#include "binding/models/members.hpp"
#include "meta/items/item_extensions.hpp"
#include "meta/items/items_tag_selector.hpp"
#include "tests/binding/models/model_helpers.hpp"
#include "tests/meta/items/items_test_support.hpp"

namespace TrialTest {

struct TrialWeapons {
  Tarnwick::MVVM::Runtime::DataModel* model =
      ModelTests::Model("trial", {ModelTests::Member<Tarnwick::MVVM::Runtime::Members::StringProperty>("raw")});
  Tarnwick::MVVM::Runtime::Property<std::string> raw;
  Game::Scripts::Runtime::Items::ItemsSave* items = ItemsTest::MakeSave<Game::Scripts::Runtime::Items::ItemsSave>("items");
  Game::Scripts::Runtime::Items::ItemsTagSelector* selector =
      ItemsTest::MakeSave<Game::Scripts::Runtime::Items::ItemsTagSelector>("selector");
  std::vector<Game::Scripts::Runtime::Items::Item*> weapons;

  TrialWeapons(int count, int opened, const std::string& params) {
    using namespace Game::Scripts::Runtime::Items;
    // Linked before the value is set, so the text lands in the model's member, which copies of
    // `raw` also follow.
    raw.SetLink({Engine::Ref<Tarnwick::MVVM::Runtime::DataModel>(model), "raw"});
    raw.SetValue(params);
    ItemTag* tag = ItemsTest::MakeTag("guns");
    for (int i = 0; i < count; ++i) {
      weapons.push_back(ItemsTest::MakeItem<WeaponItem>("gun-" + std::to_string(i), tag));
      items->_items.emplace_back(weapons.back());
      // With count 4 and opened 1, gun-0 is opened and gun-1 to gun-3 stay closed.
      if (i < opened) ItemExtensions::SetOpenedState(*weapons.back(), true);
    }
    items->BuildRegistry();
    selector->_itemsSave = items;
    ItemsTagSelector::RandomWeightedSelectable entry;
    entry._selection = tag;
    selector->_selectableValues.push_back(entry);
    selector->LoadDefault();
  }
};

}  // namespace TrialTest
