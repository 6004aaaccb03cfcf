// A shop page: its price steps, the grid and its placeholders, cell clicks,
// and the opening roulette.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/errors.hpp"
#include "engine/time.hpp"
#include "meta/common/random_extensions.hpp"
#include "platform/haptics/haptics.hpp"
#include "platform/services/call_record.hpp"
#include "tests/meta/shop/shop_test_support.hpp"

namespace {

using namespace ShopTest;
using Tarnwick::Core::Runtime::Audio::AudioEvent;
using AudioEventReference = ItemsShop::AudioEventReference;

// The frame length for the page tests; moments that fall on frames are compared within one and a
// half of these, 0.015 s.
constexpr float kFrame = 0.01f;

// The expected prices follow 100 * (opened + 2), so five opened items give 700. Each case is read
// from the page's own property before the explicit calculation is called, so that call cannot be
// what brought the property up to date.
TEST(ItemsShop, ThePriceRisesByOneStepPerOpenedItem) {
  ShopScene scene(6, 1);
  scene.Build();
  ItemsShop& page = *scene.weaponsPage;
  struct Case {
    int opened;
    std::int32_t price;
  };
  // The first start opens one weapon.
  for (const Case& c : std::vector<Case>{{0, 200}, {1, 300}, {2, 400}, {5, 700}, {6, 800}}) {
    // All six flags are written for every case, so a case does not depend on what the one before
    // it left opened.
    for (int i = 0; i < 6; ++i) Items::ItemExtensions::SetOpenedState(*scene.weapons[i], i < c.opened);
    EXPECT_EQ(page.CurrentItemPrice().GetValue(), c.price) << c.opened << " opened, followed without a rebuild";
    EXPECT_EQ(page.CalcualteCurrentItemPrice(), c.price);
  }
  // A hidden page follows its items too.
  Items::ItemExtensions::SetOpenedState(*scene.weapons[0], false);
  // The last case left all six opened at 800; closing one takes a step off, with no call to the
  // page in between.
  EXPECT_EQ(page.CurrentItemPrice().GetValue(), 700);
}

TEST(ItemsShop, APageShowsAtLeastNineCells) {
  struct Case {
    int items;
    std::size_t cells;
    std::size_t placeholders;
  };
  // Cells and placeholders together make max(items, 9): four items leave five placeholders, and
  // twelve leave none.
  for (const Case& c : std::vector<Case>{{1, 1, 8}, {4, 4, 5}, {9, 9, 0}, {12, 12, 0}}) {
    // Must come before the scene is made, so that a case does not start from the engine state of
    // the previous one.
    Engine::Statics::ResetAll();
    ShopScene scene(c.items, 1);
    scene.Build();
    const ItemsShop& page = *scene.weaponsPage;
    EXPECT_EQ(page.ItemCells().size(), c.cells) << c.items << " items";
    EXPECT_EQ(page.ComingSoonCells().size(), c.placeholders) << c.items << " items";
    // The templates live outside the grid, so its children are exactly the cells and placeholders.
    EXPECT_EQ(page._itemsParent->children().size(), c.cells + c.placeholders);
    // Rebuilt on the next enable with the same cells, none lost or added.
    page.gameObject()->SetActive(false);
    page.gameObject()->SetActive(true);
    EXPECT_EQ(page._itemsParent->children().size(), c.cells + c.placeholders) << c.items << " items, again";
  }
}

TEST(ItemsShop, TheGridShowsItemsInRegistryOrderAndMarksTheEquippedOne) {
  ShopScene scene(3, 1);
  scene.Build();
  const ItemsShop& page = *scene.weaponsPage;
  // The registry starts with a hand, so this also shows that the page takes only its own kind.
  EXPECT_EQ(CellItems(page), (std::vector<std::string>{"weapon-1", "weapon-2", "weapon-3"}));
  EXPECT_TRUE(CellOf(page, scene.weapons[0])->IsSelected());
  EXPECT_FALSE(CellOf(page, scene.weapons[1])->IsSelected());
  // Three weapons less the one opened by the first start.
  EXPECT_EQ(page.GetClosedItems().size(), 2u);
}

// Two cells already sit in the grid when the page wakes. With three items it may add only one
// more, so both authored names must still be among the three.
TEST(ItemsShop, CellsAuthoredInAPageJoinThePool) {
  ShopScene scene(3, 1);
  scene.Build(2);
  std::vector<std::string> names;
  for (const auto& ref : scene.weaponsPage->ItemCells()) names.push_back(ref->gameObject()->name());
  EXPECT_EQ(names.size(), 3u);
  EXPECT_NE(std::find(names.begin(), names.end(), "authored-0"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "authored-1"), names.end());
}

// Records what a page plays, with the engine time of each selection and completion sound. The
// callbacks hold a pointer to this object, so it must stay where it was constructed and outlive
// whatever the page plays later.
struct SoundLog {
  std::shared_ptr<AudioEvent> selection, complete, equip;
  std::vector<double> selections, completes;
  int equips = 0;
  explicit SoundLog(ItemsShop& page) {
    auto* model = MetaTests::NewModel();
    selection = MetaTests::AddMember<AudioEvent>(*model, "selection");
    complete = MetaTests::AddMember<AudioEvent>(*model, "complete");
    equip = MetaTests::AddMember<AudioEvent>(*model, "equip");
    selection->Invoked().Add([this] { selections.push_back(Engine::Time::timeAsDouble()); });
    complete->Invoked().Add([this] { completes.push_back(Engine::Time::timeAsDouble()); });
    equip->Invoked().Add([this] { ++equips; });
    page._openingSelectionSound = {true, MetaTests::Bound<AudioEventReference>(selection)};
    page._openingCompleteSelectionSound = {true, MetaTests::Bound<AudioEventReference>(complete)};
    page._equipItemSound = {true, MetaTests::Bound<AudioEventReference>(equip)};
    page._openingSelectionHaptic = {true, Platform::Haptics::HapticPreset::Selection};
  }
};

// Runs frames until the page is idle, noting each newly highlighted cell's item.
std::vector<Item*> RunRoulette(ItemsShop& page, int maxFrames = 400) {
  // The list is right only while one cell is lit at a time: with two lit, each would differ from
  // the last noted one in turn and be added again every frame. A roulette that outlasts maxFrames
  // is simply left running, and the caller's own checks have to notice.
  std::vector<Item*> highlighted;
  ShopItemUI* lastLit = nullptr;
  auto note = [&] {
    for (const auto& ref : page.ItemCells())
      if (ref.Get() && ref->IsHighlighted() && ref.Get() != lastLit) {
        lastLit = ref.Get();
        // The item is kept rather than the cell, because it can still be compared after the
        // opening has rebuilt the grid.
        highlighted.push_back(ref->CurrentItem());
      }
  };
  // The first cell is lit inside BeginItemOpening, before any frame runs, so it has to be noted
  // here.
  note();
  for (int i = 0; i < maxFrames && page.IsOpeningItem().GetValue(); ++i) {
    MetaTests::Frames(1, kFrame);
    note();
  }
  return highlighted;
}

TEST(ItemsShop, TheRouletteVisitsEveryClosedCellFasterAndFasterThenOpensTheLast) {
  // A fixed seed makes the visiting order the same on every run.
  RandomExtensions::Random() = Tarnwick::Core::Runtime::SystemRandom(7);
  // Switched on before the opening so that the plays counted below reach the call record.
  Platform::Haptics::SetHapticsEnabled(true);
  ShopScene scene(4, 1);
  scene.Build();
  ItemsShop& page = *scene.weaponsPage;
  SoundLog sounds(page);
  scene.money->SetValue(1000);

  const double start = Engine::Time::timeAsDouble();
  page.BeginItemOpening(scene.Money());
  EXPECT_TRUE(page.IsOpeningItem().GetValue());
  // The price changes meanwhile; the charge is the one read at the start.
  page._baseItemPrice = 900;
  // With one item opened the price is now 900. Were this charged, 100 would be left of the 1000;
  // the 300 read at the start leaves 700.
  page.CalculateCurrentItemPrice();
  const std::vector<Item*> lit = RunRoulette(page);

  // Three closed cells give two selection sounds, and the last cell plays the completion sound
  // instead. The pauses after them are 0.5, 0.4 and 0.35 s, about 1.25 s in all.
  ASSERT_EQ(sounds.selections.size(), 2u);
  ASSERT_EQ(sounds.completes.size(), 1u);
  const double steps[] = {sounds.selections[0], sounds.selections[1], sounds.completes[0]};
  EXPECT_NEAR(steps[0] - start, 0.0, 1e-9) << "the first step runs at once";
  EXPECT_NEAR(steps[1] - steps[0], 0.5, 1.5 * kFrame);
  EXPECT_NEAR(steps[2] - steps[1], 0.4, 1.5 * kFrame);
  // RunRoulette returns on the frame that ends the opening, so the current time is the end of the
  // last pause.
  EXPECT_NEAR(Engine::Time::timeAsDouble() - steps[2], 0.35, 1.5 * kFrame) << "the third highlight";
  // One play for each of the three highlights, the last included, although that one has a
  // different sound.
  EXPECT_EQ(Platform::Services::CallRecord::Calls(Platform::Haptics::ClientName, "Play").size(), 3u);

  ASSERT_EQ(lit.size(), 3u);
  EXPECT_NE(lit[0], lit[1]);
  EXPECT_NE(lit[1], lit[2]);
  EXPECT_NE(lit[0], lit[2]);
  EXPECT_TRUE(Items::ItemExtensions::GetOpenedState(*lit[2]));
  EXPECT_FALSE(Items::ItemExtensions::GetOpenedState(*lit[0]));
  EXPECT_EQ(scene.EquippedWeapon(), lit[2]) << "the opened item is equipped";
  // The cell is looked up again by item, since a cell pointer from before the rebuild may no
  // longer show it.
  EXPECT_TRUE(CellOf(page, lit[2])->IsSelected()) << "the rebuilt grid marks it";
  EXPECT_EQ(scene.money->Value(), 700);
  EXPECT_FALSE(page.IsOpeningItem().GetValue());
  // The first opened item adds no step to the base: 900 + 100 * (2 - 1).
  EXPECT_EQ(page.CurrentItemPrice().GetValue(), 1000) << "900 + 100 for the second opened item";
}

TEST(ItemsShop, EveryClosedItemCanComeOutOfTheRoulette) {
  std::set<std::string> opened;
  // A separate generator with a fixed seed feeds the runs, so the twenty seeds are the same each
  // time and the resets in the loop leave it alone.
  Tarnwick::Core::Runtime::SystemRandom seeds(11);
  for (int run = 0; run < 20; ++run) {
    Engine::Statics::ResetAll();
    // Set after the reset, so that the reset cannot undo it.
    RandomExtensions::Random() = Tarnwick::Core::Runtime::SystemRandom(seeds.Next());
    ShopScene scene(4, 1);
    scene.Build();
    scene.money->SetValue(1000);
    scene.weaponsPage->BeginItemOpening(scene.Money());
    RunRoulette(*scene.weaponsPage);
    // Opening equips the item, so the equipped weapon names the winner; weapon-1 is open from the
    // start and must not turn up.
    opened.insert(NameOf(scene.EquippedWeapon()));
  }
  EXPECT_EQ(opened, (std::set<std::string>{"weapon-2", "weapon-3", "weapon-4"}));
}

TEST(ItemsShop, ASecondOpeningIsRefusedAndTheFirstGoesOn) {
  ShopScene scene(3, 1);
  scene.Build();
  ItemsShop& page = *scene.weaponsPage;
  scene.money->SetValue(1000);
  page.BeginItemOpening(scene.Money());
  // 0.03 s in, well inside the first pause of 0.5 s.
  MetaTests::Frames(3, kFrame);
  try {
    page.BeginItemOpening(scene.Money());
    // FAIL returns from the test rather than throwing, so the handler below cannot swallow it.
    FAIL() << "a second opening must be refused";
  } catch (const Engine::InvalidOperationError& error) {
    EXPECT_STREQ(error.what(), "ItemsShop: an item is already being opened");
  }
  // The refusal must leave the running opening's state alone, and the run below then finishes it.
  EXPECT_TRUE(page.IsOpeningItem().GetValue());
  RunRoulette(page);
  EXPECT_EQ(scene.money->Value(), 700) << "charged once";
  EXPECT_EQ(page.GetClosedItems().size(), 1u);
}

TEST(ItemsShop, ARouletteOverOneCellSoundsOnlyItsEndAndLastsTheFirstPause) {
  ShopScene scene(2, 1);
  scene.Build();
  ItemsShop& page = *scene.weaponsPage;
  SoundLog sounds(page);
  // Exactly the price with one item opened, so the balance must end at zero.
  scene.money->SetValue(300);
  const double start = Engine::Time::timeAsDouble();
  page.BeginItemOpening(scene.Money());
  RunRoulette(page);
  // The only highlight is also the last one, so it plays the completion sound and no selection
  // sound.
  EXPECT_TRUE(sounds.selections.empty());
  ASSERT_EQ(sounds.completes.size(), 1u);
  EXPECT_NEAR(Engine::Time::timeAsDouble() - start, 0.5, 1.5 * kFrame);
  EXPECT_EQ(scene.money->Value(), 0);
  EXPECT_EQ(NameOf(scene.EquippedWeapon()), "weapon-2");
}

TEST(ItemsShop, HidingThePageMidRouletteChargesAndOpensNothing) {
  ShopScene scene(4, 1);
  scene.Build();
  ItemsShop& page = *scene.weaponsPage;
  scene.money->SetValue(1000);
  page.BeginItemOpening(scene.Money());
  // 0.6 s is past the first pause, so the second of three cells is lit when the page is hidden.
  MetaTests::Frames(60, kFrame);
  page.gameObject()->SetActive(false);
  EXPECT_FALSE(page.IsOpeningItem().GetValue());
  // Two seconds are more than the 0.65 s the roulette had left, so a surviving one would have
  // charged by now.
  MetaTests::Frames(200, kFrame);
  EXPECT_EQ(scene.money->Value(), 1000);
  // Starts at 1 because the first start already opened weapon-1.
  for (int i = 1; i < 4; ++i) EXPECT_FALSE(Items::ItemExtensions::GetOpenedState(*scene.weapons[i]));

  page.gameObject()->SetActive(true);
  for (const auto& ref : page.ItemCells()) EXPECT_FALSE(ref->IsHighlighted()) << "no highlight left behind";
  page.BeginItemOpening(scene.Money());
  RunRoulette(page);
  EXPECT_EQ(scene.money->Value(), 700) << "a new roulette runs";
}

TEST(ItemsShop, WithNothingClosedAnOpeningEndsAtOnceAndChargesNothing) {
  ShopScene scene(2, 1);
  scene.Build();
  ItemsShop& page = *scene.weaponsPage;
  // Setting the flag opens the item without equipping it, which is why weapon-1 is still the
  // equipped one at the end.
  Items::ItemExtensions::SetOpenedState(*scene.weapons[1], true);
  scene.money->SetValue(1000);
  page.BeginItemOpening(scene.Money());
  EXPECT_FALSE(page.IsOpeningItem().GetValue());
  page.BeginItemOpening(scene.Money());  // idle again: not refused
  page.OpenRandomItem();
  EXPECT_EQ(scene.money->Value(), 1000);
  EXPECT_EQ(NameOf(scene.EquippedWeapon()), "weapon-1");
}

// Only one item is closed, so the result does not depend on the random draw. The balance of 50 is
// below the price of 300, which shows that this path neither checks nor takes money.
TEST(ItemsShop, OpenRandomItemOpensAClosedOneForNothing) {
  ShopScene scene(2, 1);
  scene.Build();
  scene.money->SetValue(50);
  scene.weaponsPage->OpenRandomItem();
  EXPECT_EQ(NameOf(scene.EquippedWeapon()), "weapon-2");
  EXPECT_EQ(scene.money->Value(), 50);
}

TEST(ItemsShop, ClicksEquipOpenedItemsOnly) {
  ShopScene scene(3, 1);
  scene.Build();
  ItemsShop& page = *scene.weaponsPage;
  SoundLog sounds(page);
  Items::ItemExtensions::SetOpenedState(*scene.weapons[2], true);

  // Each click finds its cell afresh, because equipping an item rebuilds the grid.
  Click(CellOf(page, scene.weapons[1]));
  EXPECT_EQ(NameOf(scene.EquippedWeapon()), "weapon-1") << "a closed cell ignores the click";
  Click(CellOf(page, scene.weapons[0]));
  // The count is still zero after two clicks, so the closed cell made no sound either.
  EXPECT_EQ(sounds.equips, 0) << "the equipped item again: silent";
  Click(CellOf(page, scene.weapons[2]));
  EXPECT_EQ(sounds.equips, 1);
  EXPECT_EQ(NameOf(scene.EquippedWeapon()), "weapon-3");
  EXPECT_TRUE(CellOf(page, scene.weapons[2])->IsSelected());
  EXPECT_FALSE(CellOf(page, scene.weapons[0])->IsSelected()) << "the selection moved with the rebuild";
}

}  // namespace
