// Item opening by level progress: the record's progress rule, the save with
// its migration from the legacy save, and the observer over completions and
// level loads, with good and bad remote parameters.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <fmt/format.h>
#include <vector>

#include "binding/models/members.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "meta/itemopening/adaptable_items_opening_save.hpp"
#include "meta/itemopening/item_opener.hpp"
#include "meta/itemopening/item_opener_ui.hpp"
#include "meta/items/item_extensions.hpp"
#include "tests/binding/models/model_helpers.hpp"
#include "tests/meta/items/items_test_support.hpp"
#include "tests/meta/meta_test_support.hpp"

namespace ItemOpeningTest {

using namespace Game::Scripts::Runtime::ItemOpening;
using namespace Game::Scripts::Runtime::Items;
using namespace ItemsTest;
namespace MVVM = Tarnwick::MVVM::Runtime;
namespace Members = MVVM::Members;
using Entries = std::vector<Saving::AdaptableSave::Entry>;

// Makes a reference of type R that points at the model member with this id; the model must already
// contain that member.
template <typename R>
R Link(MVVM::DataModel* model, const std::string& guid) {
  R reference;
  reference.SetLink({Engine::Ref<MVVM::DataModel>(model), guid});
  return reference;
}

// ProgressChanged is raised for each SetProgress, even when clamping leaves the value as it was:
// -0.5 becomes 0 and reports 0->0. Opened follows the change that reaches 1 and is not repeated
// when 1 is set again.
TEST(TaggedOpenableItem, ProgressClampsAndOpensOnceWithEventsInOrder) {
  TaggedOpenableItem record(0.f);
  std::vector<std::string> seen;
  record.ProgressChanged.Add([&](TaggedOpenableItem&, float from, float to) {
    seen.push_back(fmt::format("changed {}->{}", from, to));
  });
  // Reads the progress inside the handler, which shows that the new value is stored before Opened
  // is raised.
  record.Opened.Add([&](TaggedOpenableItem& r) { seen.push_back(fmt::format("opened at {}", r.Progress())); });
  record.SetProgress(-0.5f);
  record.SetProgress(1.7f);
  record.SetProgress(1.f);
  EXPECT_EQ(seen, (std::vector<std::string>{"changed 0->0", "changed 0->1", "opened at 1", "changed 1->1"}));
  EXPECT_TRUE(record.IsOpened());
  // Besides zeroing the progress, a reset clears the opened state, so the same record can be
  // filled and opened again.
  record.ResetProgress();
  EXPECT_FALSE(record.IsOpened());
  EXPECT_EQ(record.Progress(), 0.f);
  EXPECT_EQ(record.LastProgress(), 1.f) << "a reset leaves the last progress";
  EXPECT_TRUE(TaggedOpenableItem(1.f).IsOpened()) << "a migrated full progress is born opened";
}

// A save with (optionally) a legacy save whose weapon stands at a progress.
struct Saves {
  ItemsOpeningSave* legacy = MakeSave<ItemsOpeningSave>("legacy");
  AdaptableItemsOpeningSave* save = MakeSave<AdaptableItemsOpeningSave>("opening");

  // The legacy save is attached in either case and the flag alone switches it on. Its progress is
  // set here because migration reads it later, when the new save is loaded.
  explicit Saves(bool withLegacy, float legacyProgress = 0.f) {
    legacy->File()->Weapon->SetProgress(legacyProgress);
    save->_obsoleteSave = {withLegacy, legacy};
  }
  float LegacyProgress() const { return legacy->File()->Weapon->Progress(); }
};

TEST(AdaptableItemsOpeningSave, WritesItsKeysInOrderAndReadsThemBack) {
  Saves saves(false);
  saves.save->LoadDefault();
  saves.save->OpenedItem()->SetProgress(0.68f);
  auto* item = MakeItem<WeaponItem>("w1");
  saves.save->OpenedItem()->RuntimeItem->SetItem(item);
  const Entries entries = saves.save->Serialize();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].key, "opening-item");
  EXPECT_EQ(entries[1].key, "old-save.marked-obsolete");

  // A second pair of saves starts without the first one's state, so the progress and item id
  // checked below must come from the entries.
  Saves again(false);
  again.save->Deserialize(entries);
  ASSERT_TRUE(again.save->OpenedItem());
  EXPECT_EQ(again.save->OpenedItem()->Progress(), 0.68f);
  EXPECT_FALSE(again.save->OpenedItem()->IsOpened());
  EXPECT_EQ(again.save->OpenedItem()->RuntimeItem->ID, std::optional<std::string>("w1"));
}

TEST(AdaptableItemsOpeningSave, MigratesTheLegacyProgressOnceAndKeepsItInStep) {
  Saves saves(true, 0.5f);
  saves.save->LoadDefault();
  ASSERT_TRUE(saves.save->OpenedItem());
  // Migration carries over the progress alone: the new record has no item yet, and the save is
  // marked so that this happens once.
  EXPECT_EQ(saves.save->OpenedItem()->Progress(), 0.5f);
  EXPECT_FALSE(saves.save->OpenedItem()->IsValidItem());
  EXPECT_TRUE(saves.save->ObsoleteSaveMarked());

  saves.save->OpenedItem()->SetProgress(0.75f);
  // The entries keep 0.75 and the mark. They are loaded again below, after the legacy record was
  // moved to 0.1, to show which of the two sources wins.
  const Entries entries = saves.save->Serialize();
  EXPECT_EQ(saves.LegacyProgress(), 0.75f) << "the legacy record follows the new progress";

  // A save that carries the mark ignores whatever the legacy save holds now.
  saves.legacy->File()->Weapon->SetProgress(0.1f);
  saves.save->Deserialize(entries);
  EXPECT_EQ(saves.save->OpenedItem()->Progress(), 0.75f);

  // Without the legacy save enabled nothing is migrated nor marked.
  Saves off(false, 0.5f);
  off.save->LoadDefault();
  EXPECT_EQ(off.save->OpenedItem()->Progress(), 0.f);
  EXPECT_FALSE(off.save->ObsoleteSaveMarked());
  // The returned entries are dropped on purpose: what matters is that serializing leaves a
  // disabled legacy save at 0.5.
  off.save->Serialize();
  EXPECT_EQ(off.LegacyProgress(), 0.5f);
}

TEST(ItemsOpeningSave, ReadsBackTheFileItWrote) {
  {
    Saves saves(true);
    auto* system = MakeSystem({saves.legacy});
    system->Init();
    saves.legacy->File()->Weapon->SetProgress(0.75f);
    system->SaveAll();
  }
  // Drops the state in memory but not the written file, so the second system has to read its data
  // from there.
  Engine::Statics::ResetAll();
  // Must exist before the second Init, or errors logged while reading the file would be missed.
  Engine::LogCapture log;
  Saves again(true);
  MakeSystem({again.legacy})->Init();
  // The new legacy record was set to 0 on construction, so 0.75 can come from the file alone.
  EXPECT_EQ(again.LegacyProgress(), 0.75f);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u) << "the file is not moved aside as damaged";
}

TEST(AdaptableItemsOpeningSave, DamagedEntriesLoadWithoutFailing) {
  struct Case {
    const char* name;
    Entries entries;
    // False just for the row whose record entry has the wrong kind, which leaves no record at all.
    // A missing record entry, as in the other two rows, gives a fresh record at 0.
    bool hasRecord;
    float progress;
  };
  const std::vector<Case> cases = {
      {"a record of another kind", {{"opening-item", Engine::ToValue(std::string("x"))}}, false, 0.f},
      {"a mark of another kind", {{"old-save.marked-obsolete", Engine::ToValue(std::string("yes"))}}, true, 0.f},
      {"a repeated key", {{"old-save.marked-obsolete", Engine::ToValue(true)}, {"old-save.marked-obsolete", Engine::ToValue(false)}}, true, 0.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Saves saves(false);
    EXPECT_NO_THROW(saves.save->Deserialize(c.entries));
    EXPECT_EQ(saves.save->OpenedItem() != nullptr, c.hasRecord);
    if (saves.save->OpenedItem()) {
      EXPECT_EQ(saves.save->OpenedItem()->Progress(), c.progress);
    }
    // Saving must also work in the state without a record that the first row leaves behind.
    EXPECT_NO_THROW(saves.save->Serialize());
  }
}

// An opener over one tag of closed weapons, with its parameter text in a model.
struct Opener {
  // The parameters are kept as text in a model so that a test can change them after Init, as a
  // remote update would.
  MVVM::DataModel* model = ModelTests::Model("opening", {ModelTests::Member<Members::StringProperty>("raw")});
  MVVM::Property<std::string> raw = Link<MVVM::Property<std::string>>(model, "raw");
  ItemsSave* items = MakeSave<ItemsSave>("items");
  ItemsTagSelector* selector = MakeSave<ItemsTagSelector>("selector");
  Saves saves{false};
  ItemOpener* opener = nullptr;
  std::vector<Item*> weapons;

  explicit Opener(const std::string& params, int weaponCount = 3) {
    raw.SetValue(params);
    ItemTag* tag = MakeTag("guns");
    for (int i = 0; i < weaponCount; ++i) {
      weapons.push_back(MakeItem<WeaponItem>("gun-" + std::to_string(i), tag));
      items->_items.emplace_back(weapons.back());
    }
    // Called after the loop, when the save holds all the weapons.
    items->BuildRegistry();
    selector->_itemsSave = items;
    ItemsTagSelector::RandomWeightedSelectable entry;
    entry._selection = tag;
    // With a single selectable tag the random choice always falls on "guns", so the chosen item is
    // one of the weapons above.
    selector->_selectableValues.push_back(entry);
    selector->LoadDefault();
    saves.save->_selector = selector;
    auto* host = Engine::SceneObject::Create("opener");
    opener = host->AddComponent<ItemOpener>();
    opener->_openingSave = saves.save;
    opener->_itemsSave = items;
    opener->_rawParams = raw;
    // Comes last, as the opener needs its saves and the parameter text in place by then.
    opener->Init();
  }
  // Dereferences the record, so it may be called only while the save has one.
  TaggedOpenableItem& Record() const { return *opener->ItemOpening(); }
};

TEST(ItemOpener, ThreeCompletionsOfAThirdOpenAClosedItemAndTheNextLoadResets) {
  // The first number is the progress added per completed level, the second the free tries.
  Opener level("0.34;2");
  level.opener->OnAfterLevelCompletion();
  level.opener->OnAfterLevelCompletion();
  // Doubling a float is exact, so 0.34 + 0.34 can be compared with 0.68f without a tolerance. No
  // item is chosen while the record is below 1.
  EXPECT_EQ(level.Record().Progress(), 0.68f);
  EXPECT_FALSE(level.Record().IsValidItem());
  int opened = 0;
  level.Record().Opened.Add([&](TaggedOpenableItem&) { ++opened; });
  level.opener->OnAfterLevelCompletion();
  EXPECT_EQ(level.Record().Progress(), 1.f) << "clamped, not 1.02";
  EXPECT_EQ(level.Record().LastProgress(), 0.68f);
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(level.Record().IsValidAndClosedItem()) << "chosen, and not the player's until claimed";

  // Taken before the load resets the record, so the item's own state can still be checked
  // afterwards.
  Item* chosen = level.Record().RuntimeItem->GetItem();
  level.opener->OnBeforeLevelLoad();
  EXPECT_EQ(level.Record().Progress(), 0.f);
  EXPECT_FALSE(level.Record().IsOpened());
  EXPECT_FALSE(ItemExtensions::GetOpenedState(*chosen)) << "an unclaimed item stays closed";

  // A record below 1 keeps its progress over a level load.
  level.opener->OnAfterLevelCompletion();
  level.opener->OnBeforeLevelLoad();
  EXPECT_EQ(level.Record().Progress(), 0.34f);
}

TEST(ItemOpener, NothingIsAddedWhenEveryItemIsOpened) {
  Opener level("0.5;2");
  // With no closed weapon left there is nothing to work towards, so the completion must not add
  // its 0.5.
  for (Item* weapon : level.weapons) ItemExtensions::SetOpenedState(*weapon, true);
  level.opener->OnAfterLevelCompletion();
  EXPECT_EQ(level.Record().Progress(), 0.f);
}

TEST(ItemOpener, ABadParameterTextKeepsTheLastGoodValues) {
  Opener level("0.25;2");
  int changes = 0;
  // Starts at a value no parameter text here gives, so a handler that did not run would be
  // noticed.
  float seenAtChange = -1.f;
  level.opener->onParamChanged().Add([&] {
    ++changes;
    seenAtChange = level.opener->AddToItemOpeningProgress();
  });
  level.raw.SetValue("0.5;3");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(seenAtChange, 0.5f) << "raised after the new values are in place";
  // In turn: too few parts, a part that is not a number, too many parts, and two empty parts. Each
  // must be rejected as a whole, keeping both 0.5 and 3.
  for (const char* bad : {"0.5", "half;3", "0.5;3;1", ";"}) {
    SCOPED_TRACE(bad);
    level.raw.SetValue(bad);
    EXPECT_EQ(level.opener->AddToItemOpeningProgress(), 0.5f);
    EXPECT_EQ(level.opener->openingParams().FreeTries, 3);
  }
  EXPECT_NO_THROW(level.opener->OnAfterLevelCompletion());
  // The completion uses the last good step of 0.5, neither the initial 0.25 nor zero.
  EXPECT_EQ(level.Record().Progress(), 0.5f);

  // Before any good text a level adds nothing, and nothing throws.
  Opener fresh("nonsense");
  EXPECT_NO_THROW(fresh.opener->OnAfterLevelCompletion());
  EXPECT_EQ(fresh.Record().Progress(), 0.f);
}

// The bar over an opener's save; events are logged with the frame they came in.
struct Bar {
  // A reference, so the opener has to outlive the bar.
  Opener& level;
  ItemOpenerUI* ui = nullptr;
  Engine::UI::CanvasGroup* group = nullptr;
  std::vector<std::string> events;
  int frame = 0;

  explicit Bar(Opener& opener) : level(opener) {
    auto* host = Engine::SceneObject::Create("bar");
    // Switched off before the components are added, so the save, the delay and both handlers are
    // in place when Show enables the UI. Anything it raises while being enabled is therefore
    // logged, with frame 0.
    host->SetActive(false);
    group = host->AddComponent<Engine::UI::CanvasGroup>();
    ui = host->AddComponent<ItemOpenerUI>();
    ui->_save = level.saves.save;
    ui->_menuOpenDelay = 0.5f;
    ui->BarLerpCompleted().Add([this] { events.push_back(fmt::format("completed@{}", frame)); });
    ui->ItemOpened().Add([this] { events.push_back(fmt::format("opened@{}", frame)); });
  }
  void Show() { ui->gameObject()->SetActive(true); }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      // Counted up before the frame runs, so an event carries the number of the frame that raised
      // it.
      ++frame;
      MetaTests::Frames(1, 0.1f);
    }
  }
};

TEST(ItemOpenerUI, CompletesAfterTheDelayThenReportsTheOpenedItem) {
  Opener level("0.34;2");
  // Three steps of 0.34 fill the record, so there is an opened item to report after the bar
  // completes.
  for (int i = 0; i < 3; ++i) level.opener->OnAfterLevelCompletion();
  Bar bar(level);
  bar.Show();
  EXPECT_TRUE(bar.ui->HasItemToShow());
  EXPECT_EQ(bar.group->alpha, 1.f);
  // Ten frames of 0.1 s make one second, twice the 0.5 s delay; the delay itself spans five
  // frames.
  bar.Run(10);
  ASSERT_EQ(bar.events.size(), 2u);
  EXPECT_EQ(bar.events[0].substr(0, 10), "completed@");
  EXPECT_EQ(bar.events[1].substr(0, 7), "opened@");
  // The prefixes are 10 and 7 characters long, so this compares the frame numbers: both events
  // come in the same frame, completion first.
  EXPECT_EQ(bar.events[0].substr(10), bar.events[1].substr(7)) << "one after the other";
  EXPECT_GE(std::stoi(bar.events[0].substr(10)), 5) << "not before the delay";
}

TEST(ItemOpenerUI, WithNothingToOpenItIsHiddenAndCompletesAtOnce) {
  Opener level("0.34;2");
  for (Item* weapon : level.weapons) ItemExtensions::SetOpenedState(*weapon, true);
  Bar bar(level);
  bar.Show();
  EXPECT_EQ(bar.group->alpha, 0.f);
  // Frame 0 means the event came during Show itself, without waiting for the delay, and no opened
  // event follows.
  EXPECT_EQ(bar.events, std::vector<std::string>{"completed@0"});
}

TEST(ItemOpenerUI, DisablingStopsThePendingEvents) {
  Opener level("0.34;2");
  level.opener->OnAfterLevelCompletion();
  Bar bar(level);
  bar.Show();
  // Two frames are 0.2 s, still within the 0.5 s delay, so the events are pending when the UI is
  // disabled. The 20 frames after that would be ample for them to fire.
  bar.Run(2);
  bar.ui->gameObject()->SetActive(false);
  bar.Run(20);
  EXPECT_TRUE(bar.events.empty());
}

}  // namespace ItemOpeningTest
