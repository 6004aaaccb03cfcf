// The weapon trial's menus and carousel: the paused menu, the spin that waits
// for a full-screen ad to close and stops with its winner in front, the
// preview on Continue, keeping the weapon, and the guards around them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/log.hpp"
#include "engine/player.hpp"
#include "integrations/game/time_scale_controller.hpp"
#include "integrations/game/weapontrial/try_weapon_menu.hpp"
#include "platform/services/call_record.hpp"
#include "meta/items/item_extensions.hpp"
#include "tests/binding/models/model_helpers.hpp"
#include "tests/integrations/game/ads_support.hpp"
#include "tests/meta/items/items_test_support.hpp"
#include "tests/meta/weapontrial/trial_weapons.hpp"

namespace WeaponTrialTest {

using namespace Game::Scripts::Runtime::WeaponTrial;
using namespace Game::Scripts::Runtime::Items;
using namespace ItemsTest;
namespace Integrations = Game::Scripts::Integrations;
namespace MVVM = Tarnwick::MVVM::Runtime;
namespace Members = MVVM::Members;
using Tarnwick::Components::Runtime::Menu;

// Tests turn frame counts into seconds with this step, so a change here shifts every frame limit
// in the file.
constexpr float kDt = 1.f / 60.f;

// Drives the player with a fixed step, so timings do not depend on how fast the machine runs.
void Frames(int count, float dt = kDt) {
  for (int i = 0; i < count; ++i) Engine::Player::Current().RunFrame(dt);
}

// Stands in for the game's time control and just remembers who holds a pause. With a set, the same
// locker added twice is still released by one removal, and an empty set means that the game may
// run. The pointers serve as keys and are not dereferenced.
struct FakeTime final : Integrations::ITimeScaleController {
  std::unordered_set<const void*> lockers;
  void AddTimeLocker(const void* locker) override { lockers.insert(locker); }
  void RemoveTimeLocker(const void* locker) override { lockers.erase(locker); }
};

Engine::SceneObject* Child(Engine::SceneObject* parent, const char* name) {
  auto* child = Engine::SceneObject::Create(name);
  child->transform()->SetParent(parent->transform(), false);
  return child;
}

// One tag of `count` weapons, the first `opened` the player's (and the first
// in any case: the inventory's default equips it); the trial
// point with its menu, carousel and buttons, and the keep menu beside it.
struct Trial : TrialTest::TrialWeapons {
  std::shared_ptr<FakeTime> time = std::make_shared<FakeTime>();
  InventorySave* inventory = MakeSave<InventorySave>("inventory");
  TryWeaponProcessor* processor = nullptr;
  TryWeaponMenu* point = nullptr;
  Menu* menu = nullptr;
  ItemsCaroussel* caroussel = nullptr;
  Integrations::RewardAdButton* tryButton = nullptr;
  Engine::UI::Button* continueButton = nullptr;
  Engine::UI::Button* noThanks = nullptr;
  TryWeaponGetMenu* keep = nullptr;
  Menu* keepMenu = nullptr;
  // Counts calls of the continuation that Open passes, which tells a menu that lets the queue go
  // on from one that ends it.
  int continued = 0;
  std::vector<Item*> previews;

  // From level 0, every level, one free try.
  explicit Trial(int count = 4, int opened = 0) : TrialWeapons(count, opened, "0;1;1") {
    // Installed before the menu is built, so the pauses taken in a test land in the fake, where
    // they can be inspected.
    Integrations::TimeScaleControllerSlot::SetController(time);
    inventory->_itemsSave = items;
    inventory->LoadDefault();
    // Subscribed after LoadDefault, so equipping the default weapon is not recorded and the list
    // holds just what a test causes.
    inventory->Equipped().Weapon->Changed.Add([this](RuntimeItemBase*, Item*, Item* item) { previews.push_back(item); });

    auto* cellTemplate = Engine::SceneObject::Create("Cell");
    // The template stays inactive, as it is a pattern for the cells and not one of them.
    cellTemplate->SetActive(false);
    auto* cellGroup = cellTemplate->AddComponent<Engine::UI::CanvasGroup>();
    cellTemplate->AddComponent<CarousselElement>()->_canvasGroup = cellGroup;

    auto* root = Engine::SceneObject::Create("WeaponTrial");
    // The root stays inactive while its components are wired, so that activating it at the end
    // starts them with their references in place.
    root->SetActive(false);
    processor = root->AddComponent<TryWeaponProcessor>();
    processor->_itemsSave = items;
    processor->_inventorySave = inventory;
    processor->_itemsTagSelector = selector;
    processor->_rawParams = raw;
    point = root->AddComponent<TryWeaponMenu>();
    auto* menuObject = Child(root, "Menu");
    menuObject->SetActive(false);
    menu = menuObject->AddComponent<Menu>();
    point->_menuReference._directReference = menu;
    auto* carousselObject = Child(menuObject, "Caroussel");
    caroussel = carousselObject->AddComponent<ItemsCaroussel>();
    caroussel->_carousselElementTemplate = cellTemplate->GetComponent<CarousselElement>();
    caroussel->_elementsParent = Child(carousselObject, "Elements")->transform();
    // In degrees per second. At 60 frames a second a cell moves 400 / 60, about 6.7 degrees, in
    // one frame.
    caroussel->_angularSpeed = 400.f;
    auto* tryObject = Child(menuObject, "Try");
    tryObject->AddComponent<Engine::UI::Button>();
    tryButton = tryObject->AddComponent<Integrations::RewardAdButton>();
    // Lets the rule's one free try start the spin directly, without a reward ad.
    tryButton->_useFreeClicks = true;
    auto* continueObject = Child(menuObject, "Continue");
    continueButton = continueObject->AddComponent<Engine::UI::Button>();
    auto* noThanksObject = Child(menuObject, "NoThanks");
    noThanksObject->AddComponent<Engine::UI::CanvasGroup>();
    noThanks = noThanksObject->AddComponent<Engine::UI::Button>();
    auto* decline = noThanksObject->AddComponent<Game::Scripts::Runtime::UI::NoThanksButton>();
    // Without a delay the decline button is usable at once, so tests need not wait for it.
    decline->_noThanksAppearTime = MVVM::ValueProvider<float>(0.f);
    point->_caroussel = caroussel;
    point->_tryWeapon = tryButton;
    point->_continueButton = continueButton;
    point->_noThanksButton = decline;

    auto* keepObject = Engine::SceneObject::Create("Keep");
    keepObject->SetActive(false);
    keepMenu = keepObject->AddComponent<Menu>();
    keep = keepObject->AddComponent<TryWeaponGetMenu>();
    // The keep menu has no winner of its own. It reads the last one from the trial point, which
    // therefore has to remember it after closing.
    keep->_firstMenu = point;
    keep->_inventorySave = inventory;

    root->SetActive(true);
    // Comes after activation and before Open, whose gate depends on the parameters being set up.
    point->InitializeSequencePoints();
  }

  void Open() {
    // Shows the menu only when its rule allows it. A fatal failure here leaves this method but not
    // the calling test.
    ASSERT_TRUE(point->ValidAutoOpenSubMenu());
    point->ShowSubMenu([this] { ++continued; });
  }
  bool Shown(Engine::Component* c) const { return c->gameObject()->activeSelf(); }
  // Opens the trial and spins it to its end; the weapon won.
  Item* SpinToEnd() {
    Open();
    tryButton->ButtonCallback();
    // Null stands for a spin that did not end within the limit as well as for one without a
    // winner, so callers assert on the result before using it.
    return RunSpin() > 0 ? point->LastItem() : nullptr;
  }
  // Frames until the rotation ends; the count, or -1 when it never did.
  int RunSpin(int limit = 2000) {
    // The frame runs before the check, so a spin that ends reports at least 1 and callers can test
    // for more than 0. The default limit of 2000 frames is about 33 seconds of game time.
    for (int frame = 1; frame <= limit; ++frame) {
      Frames(1);
      if (!caroussel->IsRotating()) return frame;
    }
    return -1;
  }
  std::vector<std::string> CellNames() const {
    std::vector<std::string> names;
    // A cell without an item is named too, so that it shows up in a failed comparison instead of
    // crashing the test.
    for (const auto& cell : caroussel->Elements()) names.push_back(cell->Item() ? cell->Item()->name() : "none");
    return names;
  }
};

TEST(TryWeaponMenu, OpeningPausesTheGameAndShowsTheClosedWeaponsUntilItCloses) {
  Trial trial(8, 1);
  trial.Open();
  EXPECT_EQ(trial.time->lockers.count(trial.point), 1u);
  // Of eight weapons the player has gun-0, which leaves seven closed ones. The carousel stops at
  // six cells, so gun-7 is left out.
  EXPECT_EQ(trial.CellNames(), (std::vector<std::string>{"gun-1", "gun-2", "gun-3", "gun-4", "gun-5", "gun-6"}));
  for (const auto& cell : trial.caroussel->Elements()) {
    EXPECT_EQ(cell->transform()->parent(), trial.caroussel->_elementsParent.Get());
  }
  EXPECT_TRUE(trial.Shown(trial.tryButton));
  EXPECT_FALSE(trial.Shown(trial.continueButton));
  EXPECT_EQ(trial.tryButton->MaxFreeClicksCount(), 1) << "the free tries of the rule";
  trial.noThanks->Click();
  EXPECT_FALSE(trial.menu->_opened());
  EXPECT_TRUE(trial.time->lockers.empty());
  // The continuation is the queue's way on to its next point, so not calling it is what stops the
  // queue.
  EXPECT_EQ(trial.continued, 0) << "declining ends the queue";
}

TEST(TryWeaponMenu, TheSpinWaitsForTheAdToCloseThenStopsWithTheWinnerExactlyInFront) {
  AdsTest::Sdk sdk;
  Trial trial(5);
  trial.Open();
  int ended = 0;
  trial.caroussel->RotationEnded.Add([&](CarousselElement*) { ++ended; });
  // The ad has to be open before the tap. The tap then hides the try button at once, but the
  // rotation is held back until the ad closes.
  AdsTest::VelmoraAdvertising::ShowInterstitialVideo("p");
  sdk.mediation->Open(AdsTest::AdType::Interstitial);
  trial.tryButton->ButtonCallback();
  EXPECT_FALSE(trial.Shown(trial.tryButton));
  Frames(30);
  const Engine::Vector3 before = trial.caroussel->Elements()[0]->transform()->localPosition();
  // The first cell starts in front, at z = -400. Half a second of frames must not move it.
  EXPECT_NEAR(before.z, -400.f, 1e-3f) << "nothing turns while the ad is on screen";
  sdk.mediation->Close(AdsTest::AdType::Interstitial);
  ASSERT_GT(trial.RunSpin(), 0);
  ASSERT_EQ(ended, 1);
  Item* won = trial.point->LastItem();
  ASSERT_NE(won, nullptr);
  CarousselElement* front = nullptr;
  // Looks the winner up by item, because the cell that stops in front is not known beforehand.
  for (const auto& cell : trial.caroussel->Elements())
    if (cell->Item() == won) front = cell.Get();
  ASSERT_NE(front, nullptr);
  EXPECT_NEAR(front->transform()->localPosition().x, 0.f, 1e-2f);
  // The front of the ring is x = 0 and z = -400. The small tolerance means that the settle has to
  // finish there and not just near it.
  EXPECT_NEAR(front->transform()->localPosition().z, -400.f, 1e-2f);
  EXPECT_EQ(front->_canvasGroup->alpha, 1.f);
  EXPECT_EQ(front->transform()->GetSiblingIndex(), static_cast<int>(trial.caroussel->Elements().size()) - 1)
      << "the front cell is drawn last";
  EXPECT_TRUE(trial.Shown(trial.continueButton));
  EXPECT_FALSE(trial.Shown(trial.tryButton));
}

TEST(TryWeaponMenu, TheSettleBringsTheWinnerForwardWithinItsTime) {
  Trial trial(6);
  // Equal ends take the chance out of the duration, so the length of the spin can be checked.
  trial.caroussel->_durationRange = {2.f, 2.f};
  trial.Open();
  trial.tryButton->ButtonCallback();
  Frames(1);  // the first step runs at the end of this frame
  const int frames = trial.RunSpin();
  ASSERT_GT(frames, 0);
  // 2 s of spin and at most 0.5 s of settle, a frame or two for the waits.
  EXPECT_LE(frames * kDt, 2.f + 0.5f + 3 * kDt);
  // With the upper bound above, the accepted time runs from 2.5 s less two frames to 2.5 s plus
  // three, which is about 148 to 153 frames.
  EXPECT_GE(frames * kDt, 2.f + 0.5f - 2 * kDt);
}

TEST(TryWeaponMenu, EveryNewFrontCellTicksOnceAndTheEndOfTheSpinCompletesOnce) {
  Trial trial(6);
  // Two different presets let the recorded calls be sorted into ticks and completions afterwards.
  trial.caroussel->_tickHaptic = {true, Platform::Haptics::HapticPreset::Selection};
  trial.caroussel->_completeHaptic = {true, Platform::Haptics::HapticPreset::Success};
  trial.Open();
  trial.tryButton->ButtonCallback();
  int fronts = 0;
  // Starts as null, so the first cell seen in front counts as new, just as the carousel ticks for
  // it.
  const CarousselElement* shown = nullptr;
  for (int frame = 0; frame < 2000; ++frame) {
    Frames(1);
    // Full alpha marks the front cell. Six weapons give five cells 72 degrees apart and a frame
    // turns about 6.7 degrees, so looking once a frame cannot skip a front cell.
    for (const auto& cell : trial.caroussel->Elements())
      if (cell->_canvasGroup->alpha == 1.f && cell.Get() != shown) {
        shown = cell.Get();
        ++fronts;
      }
    // The check comes after the cells are looked at, so a change of front in the last frame is
    // still counted.
    if (!trial.caroussel->IsRotating()) break;
  }
  ASSERT_GE(fronts, 2) << "400 degrees a second turns past several cells";
  std::size_t ticks = 0;
  std::size_t completes = 0;
  for (const auto& call : Platform::Services::CallRecord::Calls(Platform::Haptics::ClientName, "Play")) {
    if (call.args["preset"] == "Selection") ++ticks;
    if (call.args["preset"] == "Success") ++completes;
  }
  // An extra tick would mean that the settle had moved another cell to the front after the spin.
  EXPECT_EQ(ticks, static_cast<std::size_t>(fronts)) << "the settle keeps the winner in front";
  EXPECT_EQ(completes, 1u);
}

TEST(TryWeaponMenu, ASecondTapWhileSpinningIsRefusedAndTheRunningSpinGoesOn) {
  Trial trial(4);
  trial.Open();
  int ended = 0;
  trial.caroussel->RotationEnded.Add([&](CarousselElement*) { ++ended; });
  trial.tryButton->ButtonCallback();
  Frames(10);
  ASSERT_TRUE(trial.caroussel->IsRotating());
  // Capturing starts after the first tap, so what it counts comes from the refused attempts and
  // not from the start of the spin.
  Engine::LogCapture log;
  // Called directly, a second start throws. Through the button the same refusal ends up in the
  // log, and neither way disturbs the running spin.
  EXPECT_THROW(trial.caroussel->StartRotation(), Engine::InvalidOperationError);
  trial.tryButton->ButtonCallback();  // the button logs the refusal
  EXPECT_GE(log.Count(Engine::LogLevel::Error) + log.Count(Engine::LogLevel::Exception), 1u);
  EXPECT_TRUE(trial.caroussel->IsRotating());
  ASSERT_GT(trial.RunSpin(), 0);
  // A refused start must not add a second end event to the first spin.
  EXPECT_EQ(ended, 1);
}

TEST(TryWeaponMenu, ContinuePreviewsTheWonWeaponWithoutSavingAndTheNextLevelForgetsIt) {
  Trial trial(4);
  // Read before the spin, so that it can be compared after the preview.
  Item* equipped = trial.inventory->Equipped().Weapon->GetItem();
  Item* won = trial.SpinToEnd();
  ASSERT_NE(won, nullptr);
  trial.continueButton->Click();
  EXPECT_EQ(trial.previews, std::vector<Item*>{won});
  // The slot announced the won weapon, yet its stored item and the weapon's opened state are
  // unchanged.
  EXPECT_EQ(trial.inventory->Equipped().Weapon->GetItem(), equipped) << "a preview stores nothing";
  EXPECT_FALSE(ItemExtensions::GetOpenedState(*won));
  EXPECT_FALSE(trial.menu->_opened());
  EXPECT_EQ(trial.continued, 0) << "continuing ends the queue too";
  EXPECT_TRUE(trial.time->lockers.empty());
  EXPECT_EQ(trial.point->LastItem(), won) << "kept for the keep menu";
  // Loading a level is what drops the winner. Until then it has to survive the closed menu,
  // because the keep menu still needs it.
  AdsTest::LevelLoaded();
  EXPECT_EQ(trial.point->LastItem(), nullptr);
}

TEST(TryWeaponMenu, ContinueAndKeepWithoutATriedWeaponOnlyClose) {
  Trial trial(4);
  ASSERT_NE(trial.SpinToEnd(), nullptr);
  // Clears the winner while the trial menu is still open, so both menus below have to work with a
  // null item.
  AdsTest::LevelLoaded();  // while the ad for keeping was on screen, say
  trial.keepMenu->Open();
  EXPECT_FALSE(trial.keepMenu->_opened()) << "nothing to keep: closed at once";
  EXPECT_NO_THROW(trial.keep->Keep());
  EXPECT_NO_THROW(trial.continueButton->Click());
  EXPECT_TRUE(trial.previews.empty());
  EXPECT_FALSE(trial.menu->_opened());
  for (Item* weapon : trial.weapons)
    EXPECT_TRUE(weapon == trial.weapons[0] || !ItemExtensions::GetOpenedState(*weapon)) << weapon->name();
}

TEST(TryWeaponGetMenu, KeepingMakesTheTriedWeaponThePlayersAndEquipsIt) {
  Trial trial(4);
  Item* won = trial.SpinToEnd();
  ASSERT_NE(won, nullptr);
  // Continue closes the trial but keeps its winner, so the keep menu can open afterwards and find
  // it.
  trial.continueButton->Click();
  trial.keepMenu->Open();
  ASSERT_TRUE(trial.keepMenu->_opened());
  trial.keep->Keep();
  // Unlike the preview, keeping changes both stored facts: the weapon is opened for the player and
  // becomes the equipped one.
  EXPECT_TRUE(ItemExtensions::GetOpenedState(*won));
  EXPECT_EQ(trial.inventory->Equipped().Weapon->GetItem(), won);
  EXPECT_FALSE(trial.keepMenu->_opened());
}

TEST(TryWeaponMenu, AnEmptyCarouselSpinsNothingAndLetsThePlayerGoOn) {
  Trial trial(4);
  trial.Open();
  // Every weapon became the player's while the menu was open (a stale selector pool shows the same).
  for (Item* weapon : trial.weapons) ItemExtensions::SetOpenedState(*weapon, true);
  // Rebuilds the cells from what is closed now. With every weapon opened nothing is left to show.
  trial.caroussel->SetupItems();
  ASSERT_TRUE(trial.caroussel->Elements().empty());
  int ended = 0;
  trial.caroussel->RotationEnded.Add([&](CarousselElement*) { ++ended; });
  // Nothing can turn, so no end event will arrive to bring up the Continue button. The tap itself
  // has to show it, or the player would be stuck in the menu.
  trial.tryButton->ButtonCallback();
  Frames(5);
  EXPECT_FALSE(trial.caroussel->IsRotating());
  EXPECT_EQ(ended, 0);
  EXPECT_EQ(trial.point->LastItem(), nullptr);
  EXPECT_TRUE(trial.Shown(trial.continueButton));
  trial.continueButton->Click();
  EXPECT_TRUE(trial.previews.empty());
  EXPECT_FALSE(trial.menu->_opened());
}

TEST(TryWeaponMenu, ARewardAfterTheMenuClosedSpinsNothing) {
  Trial trial(4);
  trial.Open();
  trial.noThanks->Click();
  // A reward can arrive after the player has left, so Spin is called directly on the closed menu
  // and has to do nothing.
  trial.point->Spin();
  Frames(3);
  EXPECT_FALSE(trial.caroussel->IsRotating());
}

TEST(TryWeaponMenu, DestroyedWhileOpenItLetsTheGameGoOn) {
  Trial trial(4);
  trial.Open();
  ASSERT_FALSE(trial.time->lockers.empty());
  Engine::Destroy(trial.point->gameObject());
  // The destruction is given a frame to take effect. The pause has to be released along with the
  // object, since no button is left that could do it.
  Frames(1);
  EXPECT_TRUE(trial.time->lockers.empty());
}

TEST(ItemsCaroussel, TheFrontCellIsHighlightedAndDrawnAfterTheDeeperOnes) {
  Trial trial(5);
  trial.Open();
  // Four cells are 90 degrees apart and cell i sits at i x 90 + 90, which gives 90, 180, 270 and
  // 360. A full turn is the front, so cell 3 is expected.
  const auto [front, index] = trial.caroussel->UpdateItemsPositions(90.f);
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(index, 3) << "cell 3 sits at 3 x 90 + 90 = 360 degrees";
  // One place for each of the four cells that five weapons leave once the equipped one is taken
  // out. The sibling index is used as the subscript, so the cells' parent must hold nothing else.
  std::vector<const CarousselElement*> byDrawOrder(4);
  for (const auto& cell : trial.caroussel->Elements())
    byDrawOrder[static_cast<std::size_t>(cell->transform()->GetSiblingIndex())] = cell.Get();
  // The front has the smallest z, so z must not rise along the drawing order. Otherwise a deeper
  // cell would cover a nearer one.
  for (std::size_t i = 1; i < byDrawOrder.size(); ++i)
    EXPECT_GE(byDrawOrder[i - 1]->transform()->localPosition().z, byDrawOrder[i]->transform()->localPosition().z);
  EXPECT_EQ(byDrawOrder.back(), front);
  for (const auto& cell : trial.caroussel->Elements())
    EXPECT_EQ(cell->_canvasGroup->alpha, cell.Get() == front ? 1.f : 0.5f);
}

}  // namespace WeaponTrialTest
