// Items, the items save and the inventory: first start, saving and loading
// through the save system, equipping and previews, queries.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/player.hpp"
#include "meta/items/inventory_save.hpp"
#include "meta/items/item_extensions.hpp"
#include "tests/meta/items/items_test_support.hpp"

namespace {

using namespace Game::Scripts::Runtime::Items;
using namespace ItemsTest;
using Entries = std::vector<Saving::AdaptableSave::Entry>;

// Runs the items save and the inventory together on a small registry of two hands and three
// weapons, mostly through a real save system. A test builds the game, may change the item list or
// write a save file, and only then starts it, because the start is when the lists and files are
// read. From there it equips, previews or opens items and compares the slots, the opened flags,
// the raised events, the logged errors or the file written. Static state is reset between runs
// while the saved files stay, which is how a later run sees what an earlier one saved.
std::string NameOf(const Item* item) { return item ? item->name() : "none"; }

// The bundled shape of the game: hands and weapons mixed in the registry,
// so "the first of its class" is not simply the first item.
struct Game {
  ItemTag* rifles = nullptr;
  ItemTag* pistols = nullptr;
  ItemTag* hands = nullptr;
  HandItem* hand1 = nullptr;
  WeaponItem* weapon1 = nullptr;
  WeaponItem* weapon2 = nullptr;
  WeaponItem* weapon3 = nullptr;
  HandItem* hand2 = nullptr;
  ItemsSave* items = nullptr;
  InventorySave* inventory = nullptr;
  Saving::SaveSystem* system = nullptr;

  explicit Game(bool itemsFirst = true) { Build(itemsFirst); }

  // Makes every object anew but starts nothing, so a test can still replace the item list or plant
  // a file before Start. The order of the saves is a parameter because the inventory's restore
  // marks items opened, and those marks last only if the items save has loaded before it.
  void Build(bool itemsFirst = true) {
    rifles = MakeTag("rifles");
    pistols = MakeTag("pistols");
    hands = MakeTag("hands");
    hand1 = MakeItem<HandItem>("hand-1", hands);
    weapon1 = MakeItem<WeaponItem>("weapon-1", rifles);
    weapon2 = MakeItem<WeaponItem>("weapon-2", rifles);
    weapon3 = MakeItem<WeaponItem>("weapon-3", pistols);
    hand2 = MakeItem<HandItem>("hand-2", hands);
    items = MakeSave<ItemsSave>("items");
    // This order is the registry order that queries, restores and the saved file follow. The first
    // weapon sits at index 1, behind hand-1, so taking index 0 for the weapon slot would be
    // caught.
    items->_items = {hand1, weapon1, weapon2, weapon3, hand2};
    inventory = MakeSave<InventorySave>("inventory");
    inventory->_itemsSave = items;
    if (itemsFirst) system = MakeSystem({items, inventory});
    else system = MakeSystem({inventory, items});
  }
  void Start() { system->Init(); }
  // A new run over the same data folder.
  void Restart() {
    // Static state goes first, then Build reassigns every field. A pointer copied out of the
    // struct before the restart still names an object of the previous run.
    Engine::Statics::ResetAll();
    Build();
    Start();
  }
  // Walks the registry, so the names come out in registry order and not in the order the items
  // were opened. Items that were refused registration never appear here, whatever their flag.
  std::vector<std::string> Opened() const {
    std::vector<std::string> out;
    for (Item* item : items->RegisteredItems())
      if (ItemExtensions::GetOpenedState(*item)) out.push_back(item->name());
    return out;
  }
  // Reads the file and not the live items, so it shows a change only after SaveAll.
  Entries ItemsFile() { return Engine::FromValue<Entries>(system->LoadFile("items")); }
};

// Records a slot's Changed events as "previous>new".
struct ChangeLog {
  std::vector<std::string> changes;
  // The handler captures this and is never removed, so a log must stay where it was built and
  // outlive the last change its slot raises.
  explicit ChangeLog(RuntimeItemBase& slot) {
    slot.Changed.Add([this](RuntimeItemBase*, Item* previous, Item* next) {
      changes.push_back(NameOf(previous) + ">" + NameOf(next));
    });
  }
};

TEST(Items, AFirstStartOpensAndEquipsTheFirstWeaponAndTheFirstHand) {
  Game game;
  game.Start();
  EXPECT_EQ(NameOf(game.inventory->Equipped().Weapon->Value()), "weapon-1");
  EXPECT_EQ(NameOf(game.inventory->Equipped().Hand->Value()), "hand-1");
  EXPECT_EQ(game.inventory->Equipped().Weapon->ID, "weapon-1");
  EXPECT_EQ(game.Opened(), (std::vector<std::string>{"hand-1", "weapon-1"}));
}

TEST(Items, OpenedFlagsAndTheEquippedItemsComeBackInTheNextRun) {
  Game game;
  game.Start();
  // Opened but never equipped, so its flag can only come back through the items file. weapon-2 and
  // hand-2 are opened by being equipped, hand-1 and weapon-1 by the first start, which together
  // makes all five.
  ItemExtensions::SetOpenedState(*game.weapon3, true);
  ItemExtensions::Equip(game.weapon2, *game.inventory);
  ItemExtensions::Equip(game.hand2, *game.inventory);
  game.system->SaveAll();

  game.Restart();
  EXPECT_EQ(NameOf(game.inventory->Equipped().Weapon->Value()), "weapon-2");
  EXPECT_EQ(NameOf(game.inventory->Equipped().Hand->Value()), "hand-2");
  EXPECT_EQ(game.Opened(), (std::vector<std::string>{"hand-1", "weapon-1", "weapon-2", "weapon-3", "hand-2"}));
}

TEST(Items, TheItemsFileFollowsTheGamesItemsNotTheOtherWayRound) {
  {
    // An earlier version of the game: weapon-2 did not exist, "retired" did.
    Game game;
    auto* retired = MakeItem<WeaponItem>("retired", game.rifles);
    // Replaced before Start, so this first run registers three items. weapon-2 exists as an object
    // but is unknown to the save.
    game.items->_items = {game.hand1, game.weapon1, retired};
    game.Start();
    ItemExtensions::SetOpenedState(*retired, true);
    game.system->SaveAll();
  }
  // The first game is out of scope, so the reset is done by hand here instead of through Restart;
  // the files it saved are what the second game loads.
  Engine::Statics::ResetAll();
  Game game;
  game.Start();
  EXPECT_FALSE(ItemExtensions::GetOpenedState(*game.weapon2)) << "an item new to the game loads as not opened";
  EXPECT_EQ(game.Opened(), (std::vector<std::string>{"hand-1", "weapon-1"}));
  game.system->SaveAll();
  std::vector<std::string> keys;
  for (const auto& entry : game.ItemsFile()) keys.push_back(entry.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"hand-1", "weapon-1", "weapon-2", "weapon-3", "hand-2"}))
      << "one entry per registered item in registry order; the retired one is gone";
}

TEST(Items, ADamagedEntryCostsOnlyItsOwnItem) {
  Game game;
  using Engine::Value;
  // Written before Start so that the load meets it: weapon-2 carries a bare integer where a state
  // belongs, and weapon-3 appears twice, first opened and then closed. No inventory file exists,
  // so hand-1 and weapon-1 are opened by the restore and not by this file.
  game.system->SaveFile(Engine::ToValue(Entries{{"weapon-2", Value(std::int32_t{1})},
                                                {"weapon-3", Engine::ToValue(ItemPersistentState{true})},
                                                {"weapon-3", Engine::ToValue(ItemPersistentState{false})}}),
                        "items");
  Engine::LogCapture log;
  game.Start();
  EXPECT_EQ(game.Opened(), (std::vector<std::string>{"hand-1", "weapon-1", "weapon-3"}))
      << "weapon-2's state is unreadable (closed); weapon-3's first entry holds";
  EXPECT_TRUE(log.Contains("the state of the item weapon-2 cannot be read", Engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("names the item weapon-3 twice", Engine::LogLevel::Error));
}

TEST(Items, AStateChangeRaisesTheStaticEventBeforeTheItemsOwn) {
  Game game;
  std::vector<std::string> raised;
  Item::sPersistenStateChanged().Add([&](Item* item, ItemPersistentState from, ItemPersistentState to) {
    raised.push_back("static " + item->name() + " " + std::to_string(from.Opened) + ">" + std::to_string(to.Opened));
  });
  game.weapon2->PersistenStateChanged.Add([&](Item*, ItemPersistentState, ItemPersistentState) {
    raised.push_back("own");
  });
  // Items start closed, so this sets the flag to the value it already has and must stay silent.
  ItemExtensions::SetOpenedState(*game.weapon2, false);
  EXPECT_TRUE(raised.empty()) << "the same state raises nothing";
  ItemExtensions::SetOpenedState(*game.weapon2, true);
  EXPECT_EQ(raised, (std::vector<std::string>{"static weapon-2 0>1", "own"}));
}

TEST(Items, SettingAnItemOfAnotherClassEmptiesTheSlot) {
  Game game;
  game.Start();
  RuntimeItem<WeaponItem>& weapon = *game.inventory->Equipped().Weapon;
  ChangeLog log(weapon);
  // The slot takes weapons only. A hand is not ignored but clears both the value and the saved ID,
  // so the log shows one change from weapon-1 to none.
  weapon.SetItem(game.hand2);
  EXPECT_EQ(weapon.Value(), nullptr);
  EXPECT_FALSE(weapon.ID.has_value());
  EXPECT_EQ(log.changes, (std::vector<std::string>{"weapon-1>none"}));
}

TEST(Items, APreviewRaisesChangedAndChangesNothingUntilTheItemIsEquipped) {
  Game game;
  game.Start();
  RuntimeItem<WeaponItem>& weapon = *game.inventory->Equipped().Weapon;
  ChangeLog log(weapon);
  ItemExtensions::TempEquip(game.weapon3, *game.inventory);
  EXPECT_EQ(NameOf(weapon.Value()), "weapon-1");
  EXPECT_EQ(weapon.ID, "weapon-1");
  EXPECT_FALSE(ItemExtensions::GetOpenedState(*game.weapon3)) << "a preview opens nothing";
  ItemExtensions::Equip(game.weapon3, *game.inventory);
  // Both entries name weapon-1 as the previous item. The first comes from the preview, which
  // stored nothing; had it filled the slot, the equip could not have reported weapon-1 as the item
  // it replaced.
  EXPECT_EQ(log.changes, (std::vector<std::string>{"weapon-1>weapon-3", "weapon-1>weapon-3"}));
  EXPECT_EQ(weapon.ID, "weapon-3");
}

TEST(Items, EquippingTheItemInTheSlotOnlyMarksItOpened) {
  Game game;
  game.Start();
  // The first start opened weapon-1. Closing it again gives Equip something to do, while the slot
  // already holds the item and so has no change to raise.
  ItemExtensions::SetOpenedState(*game.weapon1, false);
  ChangeLog log(*game.inventory->Equipped().Weapon);
  ItemExtensions::Equip(game.weapon1, *game.inventory);
  EXPECT_TRUE(ItemExtensions::GetOpenedState(*game.weapon1));
  EXPECT_TRUE(log.changes.empty());
}

TEST(Items, AnItemThatFitsNoSlotIsRefusedAndNothingChanges) {
  Game game;
  game.Start();
  // A plain Item is neither a weapon nor a hand, so no slot of the inventory fits it.
  auto* trinket = MakeItem<Item>("trinket");
  ChangeLog weaponLog(*game.inventory->Equipped().Weapon);
  ChangeLog handLog(*game.inventory->Equipped().Hand);
  Engine::LogCapture log;
  ItemExtensions::Equip(trinket, *game.inventory);
  // Names the weapon slot directly, so even an item that has a slot of its own is refused when it
  // is offered to the wrong one.
  ItemExtensions::Equip(game.hand2, *game.inventory->Equipped().Weapon);
  ItemExtensions::Equip(nullptr, *game.inventory);
  // One error for each of the three calls. The fit is decided before the item is marked, so the
  // trinket and hand-2 stay closed.
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 3u);
  EXPECT_FALSE(ItemExtensions::GetOpenedState(*trinket));
  EXPECT_FALSE(ItemExtensions::GetOpenedState(*game.hand2));
  EXPECT_TRUE(weaponLog.changes.empty());
  EXPECT_TRUE(handLog.changes.empty());
  EXPECT_EQ(NameOf(game.inventory->Equipped().Weapon->Value()), "weapon-1");
}

TEST(Items, ASlotWhoseItemIsGoneOrOfAnotherClassIsRestored) {
  struct Case {
    const char* savedWeapon;
    const char* equipped;
    bool opened;  // a resolved item keeps the flag of the items file (none here)
  };
  // A reference that resolves is taken as it is, and weapon-3 stays closed because no items file
  // says otherwise. One that fails falls back to the first registered weapon, which the restore
  // also marks opened, hence the true beside weapon-1.
  const Case cases[] = {
      {"weapon-3", "weapon-3", false},  // resolved
      {"retired", "weapon-1", true},    // no longer in the game
      {"hand-2", "weapon-1", true},     // names a hand
      {"", "weapon-1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.savedWeapon);
    Engine::Statics::ResetAll();
    Game game;
    auto record = std::make_shared<EquippedItems>();
    // Only the weapon is given an ID. The hand slot of the same record stays without one, so each
    // case also covers the restore of a single missing slot beside a saved one.
    record->Weapon->ID = c.savedWeapon;
    game.system->SaveFile(Engine::ToValue(record), "inventory");
    game.Start();
    EXPECT_EQ(NameOf(game.inventory->Equipped().Weapon->Value()), c.equipped);
    EXPECT_EQ(ItemExtensions::GetOpenedState(*game.inventory->Equipped().Weapon->Value()), c.opened);
    EXPECT_EQ(NameOf(game.inventory->Equipped().Hand->Value()), "hand-1") << "a missing hand is restored";
  }
}

TEST(Items, WithoutAnyHandItemTheHandSlotStaysEmptyAndNothingIsMarked) {
  Game game;
  // With no hand registered there is nothing to fall back on: the hand slot stays null and an
  // error names the class, while the weapon slot is still restored to weapon-1.
  game.items->_items = {game.weapon1, game.weapon2};
  Engine::LogCapture log;
  game.Start();
  EXPECT_EQ(game.inventory->Equipped().Hand->Value(), nullptr);
  EXPECT_EQ(game.Opened(), (std::vector<std::string>{"weapon-1"}));
  EXPECT_TRUE(log.Contains("no registered item of Game.Scripts.Runtime.Items.HandItem", Engine::LogLevel::Error));
}

TEST(Items, AnInventoryListedBeforeItsItemsSaveIsReported) {
  Game game(/*itemsFirst=*/false);
  Engine::LogCapture log;
  game.Start();
  EXPECT_TRUE(log.Contains("the items save items must be listed before it", Engine::LogLevel::Error));
  // What the order costs: the restore's opened marks are overwritten by the
  // items save loading afterwards.
  EXPECT_TRUE(game.Opened().empty());
}

TEST(Items, ADuplicateIdentityKeepsTheFirstItem) {
  Game game;
  // Shares its identity with weapon-2 but carries the pistols tag. weapon-3 is left out of the
  // list below, so a query for pistols could return nothing but this twin.
  auto* twin = MakeItem<WeaponItem>("weapon-2", game.pistols);
  game.items->_items = {game.hand1, game.weapon1, game.weapon2, twin};
  Engine::LogCapture log;
  game.Start();
  EXPECT_TRUE(log.Contains("an item with the identity weapon-2 is already registered", Engine::LogLevel::Error));
  WeaponItem* found = nullptr;
  ASSERT_TRUE(game.items->TryGetItem("weapon-2", found));
  EXPECT_EQ(found, game.weapon2);
  EXPECT_TRUE(game.items->QueryAllFiltered(game.pistols).empty()) << "the later item is out of every query";
  // The flag can still be set on the unregistered object, but the save writes one entry per
  // registered item: hand-1, weapon-1 and weapon-2, three for a list of four.
  ItemExtensions::SetOpenedState(*twin, true);
  game.system->SaveAll();
  EXPECT_EQ(game.ItemsFile().size(), 3u);
}

TEST(Items, AnItemWithoutAnIdentityStaysOutOfTheRegistry) {
  Game game;
  auto* nameless = MakeItem<WeaponItem>("nameless", game.rifles);
  // MakeItem gives every item an identity, so it has to be taken away again here.
  nameless->_guid._guid.reset();
  // The nameless weapon comes first and a null last. Both are skipped with an error and two items
  // remain, so weapon-1 counts as the first weapon although it stands at index 1.
  game.items->_items = {nameless, game.weapon1, game.hand1, nullptr};
  Engine::LogCapture log;
  game.Start();
  EXPECT_TRUE(log.Contains("the item nameless has no identity", Engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("the item at index 3 is missing", Engine::LogLevel::Error));
  EXPECT_EQ(game.items->RegisteredItems().size(), 2u);
  EXPECT_EQ(NameOf(game.inventory->Equipped().Weapon->Value()), "weapon-1");
}

TEST(Items, ASavedReferenceThatIsNotAnIdentityReadsAsEmpty) {
  RuntimeItem<WeaponItem> slot;
  const Engine::FieldInfo* id = RuntimeItem<WeaponItem>::StaticType().FindField("ID");
  ASSERT_NE(id, nullptr);
  // Goes through the field's registered setter, which receives an untyped value and has to check
  // its kind; a plain assignment to ID would bypass that check.
  id->set(&slot, Engine::Value(std::string("weapon-2")));
  EXPECT_EQ(slot.ID, "weapon-2");
  Engine::LogCapture log;
  id->set(&slot, Engine::Value(std::int32_t{7}));
  EXPECT_FALSE(slot.ID.has_value()) << "the slot is then restored like an empty one";
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1u);
  id->set(&slot, Engine::Value());
  EXPECT_FALSE(slot.ID.has_value());
}

TEST(Items, TryGetItemFindsOnlyRegisteredItemsOfTheAskedClass) {
  Game game;
  game.Start();
  struct Case {
    const char* id;
    bool asWeapon;
    bool asItem;
  };
  const Case cases[] = {{"", false, false}, {"nothing", false, false}, {"hand-1", false, true}, {"weapon-3", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Both results start out as a valid item, so a failed lookup passes only if it overwrites them
    // with null. For hand-1 the weapon lookup fails while the item lookup succeeds: being
    // registered is not enough, the class must match too.
    WeaponItem* weapon = game.weapon1;
    Item* item = game.weapon1;
    EXPECT_EQ(game.items->TryGetItem(c.id, weapon), c.asWeapon);
    EXPECT_EQ(game.items->TryGetItem(c.id, item), c.asItem);
    EXPECT_EQ(weapon != nullptr, c.asWeapon) << "a failed lookup gives none";
  }
}

TEST(Items, QueriesFollowTheRegistryOrderWhateverTheOpenedFlags) {
  Game game;
  game.Start();
  auto names = [](const std::vector<Item*>& items) {
    std::vector<std::string> out;
    for (Item* item : items) out.push_back(item->name());
    return out;
  };
  EXPECT_EQ(names(game.items->QueryAllFiltered(game.rifles)), (std::vector<std::string>{"weapon-1", "weapon-2"}));
  // Several tags act as one filter over the registry. Collecting tag by tag would have put hand-2
  // before weapon-3.
  EXPECT_EQ(names(game.items->QueryAllFiltered(std::vector<const ItemTag*>{game.hands, game.pistols})),
            (std::vector<std::string>{"hand-1", "weapon-3", "hand-2"}));
  EXPECT_EQ(names(game.items->QueryAll(Engine::TypeOf<HandItem>())), (std::vector<std::string>{"hand-1", "hand-2"}));
  EXPECT_EQ(game.items->Query<WeaponItem>(), game.weapon1);
  // Every item is an Item, so the first match is index 0, hand-1, while the weapon query above has
  // to step past it to index 1.
  EXPECT_EQ(game.items->Query<Item>(), game.hand1);
  EXPECT_EQ(game.items->QueryAll<Item>().size(), 5u);
}

TEST(Items, ASlotAnswersForItsClassAndItsBases) {
  Game game;
  game.Start();
  const RuntimeItemBase& weapon = *game.inventory->Equipped().Weapon;
  EXPECT_TRUE(weapon.IsItemOfType(Engine::TypeOf<WeaponItem>()));
  EXPECT_TRUE(weapon.IsItemOfType(Engine::TypeOf<Item>()));
  EXPECT_FALSE(weapon.IsItemOfType(Engine::TypeOf<HandItem>()));
  EXPECT_TRUE(weapon.IsItemOfType<WeaponItem>());
  EXPECT_FALSE(weapon.IsItemOfType<HandItem>());
  // Fitting goes by class and not by content: hand-2 is not in the slot, yet the hand slot is the
  // answer. The pointer returned is the slot itself, still owned by the equipped record.
  EXPECT_EQ(game.inventory->Equipped().GetFittingItem(game.hand2), game.inventory->Equipped().Hand.get());
}

}  // namespace
