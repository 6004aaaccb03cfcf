// The savable selector through its concrete item-tag selector: the repeat
// limit, cycles, validators, the frame cache and the saved progress.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/player.hpp"
#include "meta/items/item_extensions.hpp"
#include "meta/items/items_tag_selector.hpp"
#include "meta/items/weapon_item.hpp"
#include "tests/meta/items/items_test_support.hpp"

namespace {

using namespace Game::Scripts::Runtime::Items;
using namespace ItemsTest;
using Entries = std::vector<Saving::AdaptableSave::Entry>;
using Tag = ItemsTagSelector::Tag;

// Drives the weighted selector over a few item tags and checks which tag each pick returns, how
// often one may repeat, and what progress is kept. A shop builds tagged items, registers them and
// hands the selector its weighted entries; progress is then loaded, from defaults, from given
// entries or through a save system, before anything is picked. Picks draw from a pool of
// candidates that is built for a cycle and reused until the cycle ends, so items opened in between
// have no effect until the next rebuild. The switch counter and the list of selected indexes are
// the progress that is saved.
std::string NameOf(const Tag& tag) { return tag ? tag->name() : "none"; }

// Tags with the given numbers of items, all closed, and a selector over the
// tags in order with the given weights.
struct Shop {
  std::vector<ItemTag*> tags;
  std::map<std::string, std::vector<Item*>> itemsOf;
  ItemsSave* items = MakeSave<ItemsSave>("items");
  ItemsTagSelector* selector = MakeSave<ItemsTagSelector>("selector");

  // Each group is a tag name and a number of items: {"a", 2} makes a-0 and a-1, both tagged "a".
  // Weights are matched to the tags by position, and a tag beyond the end of the weights keeps the
  // entry's default weight.
  Shop(const std::vector<std::pair<std::string, int>>& groups, std::vector<int> weights = {}) {
    for (const auto& [name, count] : groups) {
      ItemTag* tag = MakeTag(name);
      tags.push_back(tag);
      for (int i = 0; i < count; ++i) {
        auto* item = MakeItem<WeaponItem>(name + "-" + std::to_string(i), tag);
        items->_items.emplace_back(item);
        itemsOf[name].push_back(item);
      }
    }
    // Called by hand because most of these tests start no save system that would do it. It has to
    // follow the loop above, since the items must be in the list first.
    items->BuildRegistry();
    selector->_itemsSave = items;
    for (std::size_t i = 0; i < tags.size(); ++i) {
      ItemsTagSelector::RandomWeightedSelectable entry;
      entry._selection = tags[i];
      if (i < weights.size()) entry._randomizeWeight = weights[i];
      selector->_selectableValues.push_back(entry);
    }
  }
  void OpenAll(const std::string& tag) {
    for (Item* item : itemsOf[tag]) ItemExtensions::SetOpenedState(*item, true);
  }
  // Writes one letter per pick, the first of the tag's name, so the groups of a shop need
  // different initials. A pick that returns nothing shows up as "n", from "none".
  std::string Picks(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += NameOf(selector->Select()).substr(0, 1);
    return out;
  }
};

TEST(SavableSelector, TheFirstPickStartsACycleWithAFullCounter) {
  Shop shop({{"a", 1}, {"b", 1}, {"c", 1}});
  shop.selector->LoadDefault();
  const Tag first = shop.selector->Select();
  ASSERT_TRUE(first);
  // The opening pick uses up none of the allowed repeats: the counter still stands at 2, and the
  // picked index is the only one recorded.
  EXPECT_EQ(shop.selector->DebugSwitchCounter(), 2);
  const std::int32_t index = static_cast<std::int32_t>(std::find(shop.tags.begin(), shop.tags.end(), first.Get()) -
                                                       shop.tags.begin());
  EXPECT_EQ(shop.selector->DebugSelectedIndexes(), std::vector<std::int32_t>{index});
}

TEST(SavableSelector, AValueDrawnOverAndOverIsReturnedAtMostTwiceInARow) {
  // "a" outweighs "b" a billion to one: it is drawn every time.
  Shop shop({{"a", 1}, {"b", 1}}, {1 << 30, 1});
  shop.selector->LoadDefault();
  // The first two draws of "a" are returned. The third would exceed the limit, so "b" takes its
  // place and a new run of "a" begins: three rounds of "aab" in nine picks.
  EXPECT_EQ(shop.Picks(9), "aabaabaab");
}

TEST(SavableSelector, NoValueRunsLongerThanTheLimitOverALongSequence) {
  // Equal weights: repeats are drawn often, and every repeat must be counted
  // against the value returned last.
  for (int limit : {1, 2, 3}) {
    SCOPED_TRACE(limit);
    Engine::Statics::ResetAll();
    Shop shop({{"a", 1}, {"b", 1}, {"c", 1}});
    // Set before LoadDefault, so the whole sequence runs under this limit.
    shop.selector->_maxSwitchValue = limit;
    shop.selector->LoadDefault();
    const std::string picks = shop.Picks(600);
    int run = 1;
    int longest = 1;
    for (std::size_t i = 1; i < picks.size(); ++i) {
      run = picks[i] == picks[i - 1] ? run + 1 : 1;
      longest = std::max(longest, run);
    }
    EXPECT_LE(longest, std::max(limit, 1)) << picks.substr(0, 80);
    // A selector that alternated between two tags would pass the run check, so every tag must also
    // turn up somewhere.
    for (char value : std::string("abc")) EXPECT_NE(picks.find(value), std::string::npos) << value;
  }
}

TEST(SavableSelector, TheValidatorCountsOnlyWhenThePoolIsRebuilt) {
  Shop shop({{"a", 2}, {"b", 2}}, {1 << 30, 1});
  shop.selector->LoadDefault();
  EXPECT_EQ(NameOf(shop.selector->Select()), "a");
  // The pool was built by the first pick, when both tags still had closed items. Opening
  // everything under "a" now does not take it out of that pool.
  shop.OpenAll("a");
  EXPECT_EQ(NameOf(shop.selector->Select()), "a") << "a pool built earlier still yields its candidates";
  shop.OpenAll("b");
  // This looks at the items as they are now, while the next pick still works from the old pool;
  // that is why it can be false just before "b" is returned.
  EXPECT_FALSE(shop.selector->HasAnyClosedItems());
  EXPECT_EQ(NameOf(shop.selector->Select()), "b") << "forced away from \"a\" to the rest of the old pool";
  // The cycle is complete: the pool is rebuilt with no valid tag, and
  // nothing is picked (and nothing logged).
  Engine::LogCapture log;
  EXPECT_FALSE(shop.selector->Select());
  EXPECT_FALSE(shop.selector->Select());
  EXPECT_FALSE(log.Contains("SavableSelector"));
}

TEST(SavableSelector, ClosedItemsCountPerTagOrAcrossTags) {
  Shop shop({{"a", 2}, {"b", 2}, {"c", 1}});
  shop.OpenAll("c");
  // The flag asks whether a single tag must reach the number. "a" and "b" have two closed items
  // each and "c" none, so the sum of 4 covers 3, but no tag alone does.
  EXPECT_TRUE(shop.selector->HasClosedItems(3, false)) << "two and two together";
  EXPECT_FALSE(shop.selector->HasClosedItems(3, true)) << "no single tag has three";
  EXPECT_TRUE(shop.selector->HasClosedItems(2, true));
  EXPECT_TRUE(shop.selector->HasAnyClosedItems());
}

TEST(SavableSelector, ACountedSelectKeepsOnlyTagsWithEnoughClosedItems) {
  Shop shop({{"a", 1}, {"b", 3}}, {1 << 30, 1});
  shop.selector->LoadDefault();
  // "a" has one closed item, too few for a request of two, so it is left out of the pool in spite
  // of its overwhelming weight.
  EXPECT_EQ(NameOf(shop.selector->SeparatedCountedSelect(2)), "b");
  EXPECT_EQ(NameOf(shop.selector->SeparatedCountedSelect(5)), "b")
      << "the pool is rebuilt only when needed; still the one from before";
}

TEST(SavableSelector, OneFrameSharesOnePickPerKey) {
  Shop shop({{"a", 1}, {"b", 1}, {"c", 1}});
  shop.selector->LoadDefault();
  Engine::LogCapture log;
  // Counts picks by their log messages and not by their results: with three equal tags, two
  // separate draws can agree by chance and would look like one shared pick.
  auto picks = [&] {
    std::size_t count = 0;
    for (const auto& entry : log.entries()) count += entry.message.starts_with("SavableSelector selector: picked");
    return count;
  };
  const Tag first = shop.selector->FrameSafeSelect("opener");
  EXPECT_EQ(shop.selector->FrameSafeSelect("opener"), first);
  EXPECT_EQ(picks(), 1u) << "the selector advanced once";
  shop.selector->FrameSafeSelect("chest");
  EXPECT_EQ(picks(), 2u) << "another key is a pick of its own";
  Engine::Player::Current().RunFrame();
  shop.selector->FrameSafeSelect("opener");
  EXPECT_EQ(picks(), 3u) << "the next frame picks anew";
}

TEST(SavableSelector, AFrameCacheOutlivedByItsSelectorIsHarmless) {
  Shop shop({{"a", 1}});
  shop.selector->LoadDefault();
  shop.selector->FrameSafeSelect("opener");
  // The pick made in this frame is still cached when its selector goes away, so the frames that
  // follow must cope with an entry whose owner no longer exists.
  Engine::Destroy(shop.selector);
  EXPECT_NO_THROW(Engine::Player::Current().RunFrames(2));
}

TEST(SavableSelector, ProgressComesBackFromTheSaveSystem) {
  std::vector<std::int32_t> indexes;
  int counter = 0;
  {
    Shop shop({{"a", 1}, {"b", 1}, {"c", 1}});
    Saving::SaveSystem* system = MakeSystem({shop.items, shop.selector});
    system->Init();
    // A few picks move the progress on, so the comparison after the reload is made against a real
    // sequence.
    shop.Picks(4);
    indexes = shop.selector->DebugSelectedIndexes();
    counter = shop.selector->DebugSwitchCounter();
    system->SaveAll();
    const auto entries = Engine::FromValue<Entries>(system->LoadFile("selector"));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].key, "selector.switch-counter");
    EXPECT_EQ(entries[0].value, Engine::Value(counter));
    EXPECT_EQ(entries[1].key, "selector.selected-indexes");
    EXPECT_EQ(Engine::FromValue<std::vector<std::int32_t>>(entries[1].value), indexes);
  }
  Engine::Statics::ResetAll();
  // Indexes are positions in the selector's list, so the second shop needs the same tags in the
  // same order for them to mean the same.
  Shop shop({{"a", 1}, {"b", 1}, {"c", 1}});
  MakeSystem({shop.items, shop.selector})->Init();
  EXPECT_EQ(shop.selector->DebugSelectedIndexes(), indexes);
  EXPECT_EQ(shop.selector->DebugSwitchCounter(), counter);
}

TEST(SavableSelector, ASavedFullCycleStartsOverFromItsLastIndex) {
  Shop shop({{"a", 1}, {"b", 1}, {"c", 1}});
  // All three indexes are present, so the saved cycle is complete and no candidate is left. The
  // next pick starts a new cycle that opens with index 2, the last one saved, and adds at most its
  // own index.
  shop.selector->Deserialize({{"selector.switch-counter", Engine::Value(std::int32_t{1})},
                              {"selector.selected-indexes", Engine::ToValue(std::vector<std::int32_t>{1, 0, 2})}});
  EXPECT_TRUE(shop.selector->DebugControlledValues().empty()) << "every index was selected";
  shop.selector->Select();
  const auto& indexes = shop.selector->DebugSelectedIndexes();
  ASSERT_FALSE(indexes.empty());
  EXPECT_EQ(indexes.front(), 2) << "only the last saved index is kept";
  EXPECT_LE(indexes.size(), 2u);
}

TEST(SavableSelector, UntrustedProgressIsCheckedOnLoad) {
  struct Case {
    const char* what;
    Entries file;
    int counter;
    std::vector<std::int32_t> indexes;
    std::size_t errors;
  };
  // With three tags the valid indexes are 0 to 2, so {0, 5, -1, 1} becomes {0, 1} with one error
  // for both bad entries. In {1, 0, 1} the earlier 1 is dropped without an error, which keeps the
  // latest pick last. A counter that is absent or unreadable falls back to 2.
  const Case cases[] = {
      {"indexes past a list that shrank",
       {{"selector.selected-indexes", Engine::ToValue(std::vector<std::int32_t>{0, 5, -1, 1})}}, 2, {0, 1}, 1},
      {"a repeated index keeps its last place",
       {{"selector.selected-indexes", Engine::ToValue(std::vector<std::int32_t>{1, 0, 1})}}, 2, {0, 1}, 0},
      {"values of the wrong kind",
       {{"selector.switch-counter", Engine::Value(std::string("two"))},
        {"selector.selected-indexes", Engine::Value(std::int32_t{3})}},
       2, {}, 2},
      {"a repeated key keeps the first",
       {{"selector.switch-counter", Engine::Value(std::int32_t{1})},
        {"selector.switch-counter", Engine::Value(std::int32_t{7})}},
       1, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine::Statics::ResetAll();
    Shop shop({{"a", 1}, {"b", 1}, {"c", 1}});
    Engine::LogCapture log;
    shop.selector->Deserialize(c.file);
    EXPECT_EQ(shop.selector->DebugSwitchCounter(), c.counter);
    EXPECT_EQ(shop.selector->DebugSelectedIndexes(), c.indexes);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), c.errors);
    // Whatever was loaded, the selector has to stay usable and not merely report the right
    // numbers.
    EXPECT_NO_THROW(shop.Picks(10));
  }
}

TEST(SavableSelector, RepeatedValuesAndEmptyWeightsAreNeverCandidates) {
  Shop shop({{"a", 1}, {"b", 1}, {"c", 1}}, {100, 0, 100});
  // Lands at index 3, behind the three regular entries. Were it accepted, "a" would stand in the
  // pool twice and be drawn with double weight.
  shop.selector->_selectableValues.push_back(shop.selector->_selectableValues[0]);  // "a" again
  Engine::LogCapture log;
  shop.selector->LoadDefault();
  EXPECT_TRUE(log.Contains("the value at index 3 repeats the one at index 0", Engine::LogLevel::Error));
  std::vector<std::string> pool;
  for (const Tag& tag : shop.selector->DebugControlledValues()) pool.push_back(NameOf(tag));
  EXPECT_EQ(pool, (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(shop.Picks(200).find('b'), std::string::npos);

  Shop empty({{"z", 1}}, {0});
  empty.selector->LoadDefault();
  EXPECT_FALSE(empty.selector->Select()) << "only empty weights: nothing to pick, nothing thrown";
}

}  // namespace
