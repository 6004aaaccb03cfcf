// The authored post-level menus: each prefab builds without a content error
// and works as a player would meet it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/content.hpp"
#include "engine/log.hpp"
#include "integrations/game/menus/win_menu.hpp"
#include "integrations/game/rewards/bonus_carousel_panel.hpp"
#include "meta/menus/rate_us.hpp"
#include "meta/menus/skip_rv_panel.hpp"
#include "tests/integrations/game/ads_support.hpp"

using namespace AdsTest;

namespace {

namespace MVVM = Tarnwick::MVVM::Runtime;
using namespace Game::Scripts::Runtime::Menus;
namespace Rewards = Game::Scripts::Runtime::Rewards;

// Loads the real content folder and spawns the shipped prefabs, so a broken reference in the
// authored data shows up here as well as an error in the code.
class MenuPrefabs : public ::testing::Test {
 protected:
  void SetUp() override {
    // The content is looked for under TW_SOURCE_DIR, or under the working directory when the
    // variable is not set.
    const char* source = std::getenv("TW_SOURCE_DIR");
    Engine::Content::SetFolder(std::filesystem::path(source ? source : ".") / "content");
    // Loading a path again yields the same model, so values written by one test would carry over
    // into the next without this reset.
    for (const char* path : {"models/post_level_menus", "models/progress", "models/player", "models/bonus_carousel"})
      Engine::Content::Load<MVVM::DataModel>(path)->SetDefaultState();
  }
  // Returns null, with a recorded failure, when the prefab does not load; the tests assert on
  // that. The single frame lets the new components start before they are examined.
  Engine::SceneObject* Spawn(const char* path) {
    auto* prefab = Engine::Content::Load<Engine::Prefab>(path);
    EXPECT_NE(prefab, nullptr) << path;
    Engine::SceneObject* object = prefab ? Engine::Instantiate(prefab) : nullptr;
    Frames(1);
    return object;
  }
  // Finds a member by name and returns a handle bound to it, so that reading and writing go to the
  // model the menus use. A name that is not found leaves the handle unbound.
  template <typename T>
  static MVVM::Property<T> Member(const char* model, const char* name) {
    MVVM::Property<T> property;
    for (const auto& member : *Engine::Content::Load<MVVM::DataModel>(model))
      if (member && member->name() == name) property.SetReference(member);
    return property;
  }
};

TEST_F(MenuPrefabs, TheWinMenuOffersTheMultiplierOnTheChosenLevels) {
  Engine::LogCapture log;
  // The level and the money are set before the prefab is spawned, because the menu picks its group
  // as it comes up.
  Member<int>("models/progress", "CurrentLevelNumber").SetValue(2);
  Member<int>("models/player", "LevelMoney").SetValue(25);
  Engine::SceneObject* root = Spawn("prefabs/menus/win_menu");
  ASSERT_NE(root, nullptr);
  auto* menu = root->GetComponent<WinMenu>();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->_multiplierGroup->gameObject()->activeSelf()) << "level 2 of \"2;0;1\", no bar to wait for";
  auto* button = root->GetComponentInChildren<WinMultiplierButton>(true);
  ASSERT_TRUE(button->RewardButton()->IsFreeClickMode());
  // In free click mode the click grants the reward without an ad. The 25 earned on the level
  // become 50, and the menu moves on to its regular group.
  button->GetComponent<Engine::UI::Button>()->Click();
  EXPECT_EQ(Member<int>("models/player", "LevelMoney").Value(), 50);
  EXPECT_TRUE(menu->_regularGroup->gameObject()->activeSelf());
  EXPECT_EQ(log.Count(Engine::LogLevel::Exception), 0u);
}

TEST_F(MenuPrefabs, TheSkipPanelWaitsClosedForASelection) {
  Engine::SceneObject* root = Spawn("prefabs/menus/skip_rv_panel");
  ASSERT_NE(root, nullptr);
  // The instance can be reached although its object is inactive, which is what lets a caller open
  // the closed panel through BeginSelection.
  SkipRVPanel* panel = SkipRVPanel::Instance();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  Member<int>("models/player", "SkipRV").SetValue(1);
  int skipped = 0;
  // The first callback counts the skips and the second does nothing. Clicking the button must run
  // the first exactly once and close the panel.
  panel->BeginSelection([&] { ++skipped; }, [] {});
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  panel->_skipItButton->Click();
  EXPECT_EQ(skipped, 1);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
}

TEST_F(MenuPrefabs, TheRateUsDialogOpensOnRequestWithItsFiveStars) {
  Engine::SceneObject* root = Spawn("prefabs/menus/rate_us");
  ASSERT_NE(root, nullptr);
  auto* point = root->GetComponentInChildren<RateUsMenu>(true);
  point->InitializeSequencePoints();
  EXPECT_FALSE(point->ValidAutoOpenSubMenu()) << "level 0";
  // Forcing the menu open bypasses the check that has just refused to open it by itself at level
  // 0.
  point->ForceOpenMenu();
  Frames(1);
  auto* panel = root->GetComponentInChildren<RateUsPanel>(true);
  // Asserted, not expected, since the lines below index the first and the fifth star.
  ASSERT_EQ(panel->Stars().size(), 5u);
  EXPECT_EQ(panel->Stars()[0]->gameObject()->name(), "Star0");
  // Index 4 is the fifth star. The rating is chosen first and then confirmed, and after the
  // confirmation the model holds the game as rated.
  panel->Stars()[4]->Click();
  panel->_confirmButton->Click();
  EXPECT_TRUE(Member<bool>("models/post_level_menus", "GameIsRated").Value());
}

TEST_F(MenuPrefabs, TheBonusCarouselOpensWithSevenSlotsAndClaimsTheFirst) {
  Member<int>("models/progress", "CompletedLevelsCount").SetValue(4);
  Engine::SceneObject* root = Spawn("prefabs/menus/bonus_carousel");
  ASSERT_NE(root, nullptr);
  auto* point = root->GetComponentInChildren<Rewards::BonusCarouselMenu>(true);
  point->InitializeSequencePoints();
  // The current level is set after the sequence points are initialised, so the check below has to
  // take the value of this moment.
  Member<int>("models/progress", "CurrentLevelNumber").SetValue(4);
  EXPECT_TRUE(point->ValidAutoOpenSubMenu());
  point->ShowSubMenu(nullptr);
  Frames(1);
  auto* panel = root->GetComponentInChildren<Rewards::BonusCarouselPanel>(true);
  ASSERT_EQ(panel->Slots().size(), 7u);
  // The total is read before the claim, so the test checks the gain of 100 from the first slot and
  // not an absolute amount.
  const int before = Member<int>("models/player", "AllMoney").Value();
  ASSERT_TRUE(panel->_claimButton->Click());
  EXPECT_EQ(Member<int>("models/player", "AllMoney").Value(), before + 100);
}

}  // namespace
