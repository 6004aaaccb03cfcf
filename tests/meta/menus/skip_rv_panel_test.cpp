// The ad-skip panel: tickets, unlimited skips, the dimmed skip button and
// the instance handle.
#include <gtest/gtest.h>

#include "engine/time.hpp"
#include "meta/menus/skip_rv_panel.hpp"
#include "tests/meta/meta_test_support.hpp"

namespace {

using namespace MetaTests;
using Game::Scripts::Runtime::Menus::SkipRVPanel;

// Checks how the ad-skip panel spends tickets, runs one of two callbacks and closes itself. The
// fixture puts the menu, canvas group and panel on one object, so that object's active flag tells
// whether the panel is open. Select hands over a skip and a watch callback that only count, and
// the tests then call the panel's actions directly. Ticket and unlimited-skip values live in a
// model, so a test can change them while the panel is open.
class SkipPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    model = NewModel();
    tickets = AddMember<Members::IntProperty>(*model, "tickets");
    infinite = AddMember<Members::BoolProperty>(*model, "infinite");
    object = Engine::SceneObject::Create("SkipPanel");
    object->SetActive(false);
    object->AddComponent<Tarnwick::Components::Runtime::Menu>();
    group = object->AddComponent<Engine::UI::CanvasGroup>();
    panel = object->AddComponent<SkipRVPanel>();
    panel->_rvSkips = Bound<MVVM::Property<int>>(tickets);
    panel->_infinityRVSkips = Bound<MVVM::Property<bool>>(infinite);
    panel->_skipItCanvasGroup = group;
    // As its menu group does: awake, then closed until a selection.
    object->SetActive(true);
    object->SetActive(false);
  }
  // Selecting opens the menu; each action counts.
  void Select() {
    panel->BeginSelection([this] { ++skipped; }, [this] { ++watched; });
  }

  MVVM::DataModel* model = nullptr;
  std::shared_ptr<Members::IntProperty> tickets;
  std::shared_ptr<Members::BoolProperty> infinite;
  Engine::SceneObject* object = nullptr;
  Engine::UI::CanvasGroup* group = nullptr;
  SkipRVPanel* panel = nullptr;
  int skipped = 0;
  int watched = 0;
};

TEST_F(SkipPanel, ATicketIsSpentForTheRewardAndThePanelCloses) {
  // One ticket is the smallest number that allows a skip, so spending it also shows the panel
  // becoming unusable.
  tickets->SetValue(1);
  EXPECT_TRUE(panel->IsCanUse());
  Select();
  ASSERT_TRUE(object->activeSelf());
  EXPECT_EQ(SkipRVPanel::Instance(), panel);
  EXPECT_EQ(group->alpha, 1.f);
  panel->TrySkipRV();
  EXPECT_EQ(skipped, 1);
  EXPECT_EQ(tickets->Value(), 0);
  EXPECT_FALSE(object->activeSelf());
  EXPECT_FALSE(panel->IsCanUse());
}

TEST_F(SkipPanel, UnlimitedSkipsSpendNothing) {
  // Tickets stay at zero, so the skip rests on the unlimited flag alone, and a wrongly spent
  // ticket would show as -1.
  infinite->SetValue(true);
  Select();
  panel->TrySkipRV();
  EXPECT_EQ(skipped, 1);
  EXPECT_EQ(tickets->Value(), 0);
}

TEST_F(SkipPanel, WithoutTicketsSkipDoesNothingButWatchingWorks) {
  tickets->SetValue(1);
  Select();
  // The skip has to read the count when pressed, not remember it from the opening; otherwise the
  // reward would be given and the count would drop below zero.
  tickets->SetValue(0);  // spent elsewhere while the panel is open
  panel->TrySkipRV();
  EXPECT_EQ(skipped, 0);
  EXPECT_TRUE(object->activeSelf());
  panel->WatchAd();
  EXPECT_EQ(watched, 1);
  EXPECT_FALSE(object->activeSelf());
}

TEST_F(SkipPanel, TheSkipButtonIsDimmedWithoutTicketsAndWatchBeforeASelectionIsHarmless) {
  // Activated directly instead of through Select, so no callbacks have been handed over. Both
  // actions must then do nothing and leave the panel open.
  object->SetActive(true);
  EXPECT_EQ(group->alpha, 0.5f);
  panel->WatchAd();
  panel->TrySkipRV();
  EXPECT_EQ(watched + skipped, 0);
  EXPECT_TRUE(object->activeSelf());
  panel->StopTime();
  EXPECT_EQ(Engine::Time::timeScale(), 0.f);
  // The time scale is global, so this also restores normal time for the tests that run later.
  panel->EnableTime();
  EXPECT_EQ(Engine::Time::timeScale(), 1.f);
  EXPECT_EQ(panel->GetUsedMembers().size(), 1u);
}

TEST_F(SkipPanel, TheInstanceReadsNoneOnceThePanelIsDestroyed) {
  object->SetActive(true);
  ASSERT_EQ(SkipRVPanel::Instance(), panel);
  // The instance must read null at once, without a frame in between.
  Engine::Destroy(object);
  EXPECT_EQ(SkipRVPanel::Instance(), nullptr);
}

}  // namespace
