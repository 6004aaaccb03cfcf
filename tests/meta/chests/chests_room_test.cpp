// The chests room: filling, the best reward, opening and granting, and the
// 3D chests that follow the cells.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log.hpp"
#include "engine/time.hpp"
#include "meta/items/inventory_save.hpp"
#include "meta/items/item_extensions.hpp"
#include "meta/items/weapon_item.hpp"
#include "tests/meta/chests/chests_room.hpp"
#include "tests/meta/items/items_test_support.hpp"

namespace {

using namespace ChestsTests;
using MetaTests::Frames;

TEST(ChestsRoom, IsFilledAFrameAfterItIsEnabledWithTheFirstGreatestAsBestReward) {
  Room room;
  room.Amounts({1});
  // Room::Wake cannot be used here: it also runs the frame that fills the cells, and Give has to
  // come between enabling the room and that frame.
  room.world.Wake();
  room.root->SetActive(true);
  room.Give({5, 40, 7, 40, 1, 2, 3, 4, 6});
  int appear = 0;
  // Subscribing after the room is enabled is early enough, because the request is raised in the
  // following frame. The counter also shows that it is raised once, not once per cell.
  room.controller->ChestsAppearRequested.Add([&] { ++appear; });
  EXPECT_EQ(appear, 0) << "not in the frame it is enabled";
  Frames(1);
  EXPECT_EQ(appear, 1);
  std::vector<int> amounts;
  for (Chest* chest : room.chests) amounts.push_back(chest->Content()->CurrencyAmount());
  EXPECT_EQ(amounts, (std::vector<int>{5, 40, 7, 40, 1, 2, 3, 4, 6}));
  EXPECT_EQ(room.controller->BestRewardChest(), room.chests[1]) << "ties keep the earlier chest";
  EXPECT_EQ(room.chests[1]->_currencyAmountText->text(), "40");
  // activeSelf reports an object's own flag and ignores its parents. The currency panel can
  // therefore be switched on already while the content panel above it keeps it out of sight.
  EXPECT_TRUE(room.chests[1]->_currencyPanel->activeSelf());
  EXPECT_FALSE(room.chests[1]->_contentPanel->activeSelf()) << "hidden until opened";
}

TEST(ChestsRoom, ABrokenSetUpIsReportedAndTheRoomStaysUnusable) {
  struct Case {
    const char* name;
    int cells;
    bool world;
    bool canvas;
    const char* message;
  };
  for (const Case& c : {Case{"eight cells", 8, true, true, "needs 9 chests"},
                        Case{"no 3D scene", 9, false, true, "3D chests scene"},
                        Case{"no canvas", 9, true, false, "no canvas"}}) {
    // Clears the static state left by the previous case. Otherwise a 3D scene woken there could
    // still be registered and would hide the missing scene in the second case.
    Engine::Statics::ResetAll();
    Room room(c.cells);
    // Taking the room out from under the canvas object leaves it without a canvas among its
    // parents, which is the third fault tested.
    if (!c.canvas) room.root->transform()->SetParent(nullptr, true);
    if (c.world) room.world.Wake();
    // The capture has to start before the room is enabled, since that call is what logs the
    // exception. The exception ends up in the log and does not reach the test as a throw.
    Engine::LogCapture log;
    room.root->SetActive(true);
    EXPECT_TRUE(log.Contains(c.message, Engine::LogLevel::Exception)) << c.name;
  }
}

TEST(ChestsRoom, AChestWithoutContentIsAnError) {
  Room room;
  room.Amounts({10});
  room.world.Wake();
  room.root->SetActive(true);
  room.controller->ChestContentHandler = [](Chest&) {};  // leaves the cells empty
  Engine::LogCapture log;
  Frames(1);
  EXPECT_TRUE(log.Contains("was given no content", Engine::LogLevel::Exception));
  // Filling stops before a best chest is chosen, so users of BestRewardChest must expect null
  // after a failed fill.
  EXPECT_EQ(room.controller->BestRewardChest(), nullptr);
}

class OpenRoom : public ::testing::Test {
 protected:
  // Wake has already run the filling frame, so the tests start with nine closed chests holding 10
  // each and a balance of 0.
  void SetUp() override {
    room.Amounts({10});
    room.Wake();
  }
  Room room;
};

TEST_F(OpenRoom, AClickOpensTheChestAndGrantsItsContentWhenTheTweenEnds) {
  std::vector<std::string> events;
  room.controller->ChestOpeningStarted.Add([&](Chest*) { events.push_back("started"); });
  room.controller->ChestOpeningEnded.Add([&](Chest*) { events.push_back("ended"); });
  room.Click(4);
  // The chest counts as opened as soon as it is clicked, before any frame runs. The money and the
  // ended event follow when the opening finishes.
  EXPECT_TRUE(room.chests[4]->Opened());
  EXPECT_EQ(events, std::vector<std::string>{"started"});
  EXPECT_EQ(room.Money(), 0);
  Frames(6);  // 0.1 s
  EXPECT_FALSE(room.chests[4]->_contentPanel->activeSelf()) << "the content shows 0.2 s later";
  Room::Settle();
  EXPECT_TRUE(room.chests[4]->_contentPanel->activeSelf());
  EXPECT_EQ(room.Money(), 10);
  EXPECT_EQ(events, (std::vector<std::string>{"started", "ended"}));

  // Settling again gives a wrongly started second opening the time to grant, so the unchanged
  // balance is real evidence.
  room.Click(4);
  Room::Settle();
  EXPECT_EQ(room.Money(), 10) << "a second click on an opened chest does nothing";
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(OpenRoom, ARefusedClickOpensNothing) {
  // The handler is asked before the opening begins. Returning false leaves the chest closed, and
  // it can be clicked again later.
  room.controller->ChestOpenHandler = [](Chest&) { return false; };
  room.Click(0);
  Room::Settle();
  EXPECT_FALSE(room.chests[0]->Opened());
  EXPECT_EQ(room.Money(), 0);
}

TEST_F(OpenRoom, ClosingTheRoomWhileAChestOpensStillGrantsIt) {
  struct Case {
    const char* name;
    int frames;  // after the click, before the room closes
  };
  // At 60 frames a second, 3 frames are 0.05 s, well inside the 0.2 s delay. 14 frames are about
  // 0.23 s, just past the delay and into the tween.
  for (const Case& c : {Case{"during the delay", 3}, Case{"during the tween", 14}}) {
    // Changes nothing in the first pass. In the second it reopens the room closed by the first,
    // and the frame after it refills the cells so that chest 2 can be clicked again.
    room.root->SetActive(true);
    Frames(1);
    // The balance carries over from one pass to the next, so the check is on the difference and
    // not on a fixed sum.
    const int before = room.Money();
    room.Click(2);
    Frames(c.frames);
    room.root->SetActive(false);
    // No frame runs between closing and this check: the grant has to happen inside the
    // deactivation itself.
    EXPECT_EQ(room.Money(), before + 10) << c.name;
    EXPECT_FALSE(room.chests[2]->Opening()) << c.name;
    // A delay or tween that survived the closing would finish in this time and grant a second 10.
    Room::Settle();
    EXPECT_EQ(room.Money(), before + 10) << c.name << ": granted once";
  }
}

TEST_F(OpenRoom, SwapMovesTheBestRewardToAnotherClosedChest) {
  Chest* best = room.controller->BestRewardChest();
  ASSERT_NE(best, nullptr);
  room.chests[3]->SetContent(std::make_shared<ChestContent>(500, MetaTests::Bound<MVVM::Property<int>>(room.money),
                                                            Pellory::SDF::Runtime::SDFSpriteReference(), nullptr));
  // The best chest is named by hand here, after the cell has been given its larger content.
  room.controller->SetBestRewardChest(room.chests[3]);
  ASSERT_TRUE(room.controller->SwapBestRewardChest());
  Chest* moved = room.controller->BestRewardChest();
  EXPECT_NE(moved, room.chests[3]);
  EXPECT_EQ(moved->Content()->CurrencyAmount(), 500);
  // The swap exchanges contents: the 500 moves to another closed chest and that chest's 10 comes
  // back to chest 3.
  EXPECT_EQ(room.chests[3]->Content()->CurrencyAmount(), 10);

  // Only the best chest left closed: nothing to swap with.
  for (Chest* chest : room.chests)
    if (chest != moved) room.Click(chest->Index());
  // No frame has run since the clicks, so chests that are still opening must already be ruled out
  // as partners for the swap.
  EXPECT_FALSE(room.controller->SwapBestRewardChest());
  EXPECT_EQ(room.controller->BestRewardChest(), moved);
}

TEST(ChestsRoomItems, AWonItemIsMarkedOpenedAndEquipped) {
  Room room;
  room.Amounts({10});
  auto* tag = ItemsTest::MakeTag("rifles");
  auto* starter = ItemsTest::MakeItem<Game::Scripts::Runtime::Items::WeaponItem>("starter", tag);
  // Both weapons share one tag, so the last check can tell the won rifle from the other weapon of
  // its kind.
  auto* rifle = ItemsTest::MakeItem<Game::Scripts::Runtime::Items::WeaponItem>("rifle", tag);
  auto* items = ItemsTest::MakeSave<Game::Scripts::Runtime::Items::ItemsSave>("items");
  items->_items = {starter, rifle};
  auto* inventory = ItemsTest::MakeSave<Game::Scripts::Runtime::Items::InventorySave>("inventory");
  inventory->_itemsSave = items;
  ItemsTest::MakeSystem({items, inventory})->Init();
  // Has to be set before the room wakes, like the other fields wired by hand.
  room.controller->_inventorySave = inventory;
  room.Wake();
  // Replacing the content after the fill must also switch the cell's panels over from currency to
  // item.
  room.chests[6]->SetContent(std::make_shared<ChestContent>(rifle));
  EXPECT_TRUE(room.chests[6]->_itemPanel->activeSelf());
  EXPECT_FALSE(room.chests[6]->_currencyPanel->activeSelf());
  room.Click(6);
  Room::Settle();
  EXPECT_TRUE(Game::Scripts::Runtime::Items::ItemExtensions::GetOpenedState(*rifle));
  EXPECT_EQ(inventory->Equipped().Weapon->GetItem(), rifle);
}

}  // namespace
