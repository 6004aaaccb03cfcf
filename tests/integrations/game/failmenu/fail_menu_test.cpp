// The fail menu on the hero's death: the revive offer with its countdown,
// the revive for a rewarded ad and the refusal that fails the level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binding/components/menu_group.hpp"
#include "engine/content.hpp"
#include "engine/player.hpp"
#include "engine/time.hpp"
#include "engine/ui/button.hpp"
#include "framework/packages/sdf_image.hpp"
#include "gameplay/characters/character.hpp"
#include "gameplay/hero/player.hpp"
#include "gameplay/hero/player_weapon_controller.hpp"
#include "integrations/game/failmenu/revive_panel.hpp"
#include "integrations/game/reward_ad_button.hpp"
#include "meta/failmenu/fail_menu_panel.hpp"

namespace FailMenuTest {

using namespace Game::Scripts::Runtime;
using Tarnwick::Components::Runtime::Menu;
using Tarnwick::Components::Runtime::MenuGroup;

// Whoever hits the hero: any damagable of another team.
class Killer final : public Engine::Component, public Characters::IDamagable {
  ENGINE_OBJECT(Killer, Engine::Component)
 public:
  // Has to differ from the hero's team; SetUp gives the two sides separate Team objects.
  Engine::Ref<Characters::Team> team;
  bool Dead() const override { return false; }
  Characters::Team* GetTeam() const override { return team.Get(); }
  Engine::Vector3 GetDamagablePosition() const override { return Engine::Vector3(0.f); }
  Characters::DamageResult TakeDamage(const Characters::Damage& d) override {
    // Every hit on the killer is reported as failed, so it cannot die or change during a test.
    return Characters::DamageResult::Fail(d);
  }
};

}  // namespace FailMenuTest

// The macro stands at global scope with fully qualified names, so the namespace is closed before
// it and opened again after.
ENGINE_REGISTER(FailMenuTest::Killer, "Game.Scripts.Runtime.UI.Test.Killer", "Tests",
                .Implements<Game::Scripts::Runtime::Characters::IDamagable>())

namespace FailMenuTest {
namespace {

// A quarter second has an exact binary form, so the frame times add up without rounding: 40 frames
// are exactly 10 s. The countdown test needs this to name the very frame on which the time ends.
void Frames(int count, float delta = 0.25f) {
  for (int i = 0; i < count; ++i) Engine::Player::Current().RunFrame(delta);
}

Engine::SceneObject* Child(Engine::SceneObject* parent, const char* name) {
  Engine::SceneObject* o = Engine::SceneObject::Create(name);
  o->transform()->SetParent(parent->transform(), false);
  return o;
}

class FailMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* heroes = Engine::Asset::CreateInstance<Characters::Team>();
    auto* enemies = Engine::Asset::CreateInstance<Characters::Team>();
    Engine::SceneObject* heroObject = Engine::SceneObject::Create("Hero");
    heroObject->AddComponent<Characters::Character>();
    hero = heroObject->AddComponent<Hero::Player>();
    hero->_team = heroes;
    killer = Engine::SceneObject::Create("Enemy")->AddComponent<Killer>();
    killer->team = enemies;
    // The hero's static events and the section hook write to one log, so tests can check the order
    // between them as well as the number of calls.
    Hero::Player::sReviveRejected.Add([this] { log.push_back("rejected"); });
    Hero::Player::sRevived.Add([this] { log.push_back("revived"); });
    // Takes the place of the level's own clearing. Returning true reports an active section; one
    // test swaps in a version that returns false.
    UI::ReviveLevelRun::KillAllOnPlayerRevive() = [this](Hero::Player&) {
      log.push_back("section cleared");
      return true;
    };

    // Fail menu (root menu, group, panel) > revive group > panel; fail group.
    Engine::SceneObject* root = Engine::SceneObject::Create("FailMenu");
    root->SetActive(false);
    rootMenu = root->AddComponent<Menu>();
    Engine::SceneObject* revive = Child(root, "Revive");
    reviveGroup = revive->AddComponent<Menu>();
    reviveGroup->_type = Tarnwick::Components::Runtime::MenuType::Main;
    Engine::SceneObject* fail = Child(root, "Fail");
    failGroup = fail->AddComponent<Menu>();
    failGroup->_type = Tarnwick::Components::Runtime::MenuType::Main;
    MenuGroup* group = root->AddComponent<MenuGroup>();
    group->_closeAllAtStart = false;
    // Called once both child menus exist, so that the group can pick them up as its items.
    group->RefreshItems();
    failPanel = root->AddComponent<UI::FailMenuPanel>();
    failPanel->_reviveGroup = reviveGroup;
    failPanel->_failGroup = failGroup;

    Engine::SceneObject* panelObject = Child(revive, "Panel");
    image = Child(panelObject, "Fill")->AddComponent<Pellory::SDF::Runtime::SDFImage>();
    Engine::SceneObject* adObject = Child(panelObject, "ReviveButton");
    adObject->AddComponent<Engine::UI::Button>();
    adButton = adObject->AddComponent<Game::Scripts::Integrations::RewardAdButton>();
    noThanks = Child(panelObject, "NoThanks")->AddComponent<Engine::UI::Button>();
    panel = panelObject->AddComponent<UI::RevivePanel>();
    panel->_reviveImage = image;
    panel->_reviveButton = adButton;
    panel->_noThanksButton = noThanks;
    panel->_failGroup = failGroup;
    panel->_rootMenu = rootMenu;
    root->SetActive(true);
    // Waking the root may leave it open, so it is closed here and each test starts from a closed
    // menu that Die() opens.
    rootMenu->Close();
    Frames(1);
  }
  // The flag is static and set by WatchAd, so without this reset it would carry over into later
  // tests.
  void TearDown() override { Game::Scripts::Integrations::RewardAdButton::SkipAdsForDevelopment = false; }

  void Die() {
    hero->TakeDamage(Characters::Damage(500.f, false, Engine::Vector3(0.f), killer, false));
    // In a helper this assertion returns only from Die(), not from the test; if the hero survived,
    // the menu would stay closed and the checks after it would fail.
    ASSERT_TRUE(hero->Dead());
    rootMenu->Open();
  }
  void WatchAd() {
    // With the flag set, the callback gives the reward at once, so tests check the revive without
    // running a frame.
    Game::Scripts::Integrations::RewardAdButton::SkipAdsForDevelopment = true;
    adButton->ButtonCallback();
  }

  Hero::Player* hero = nullptr;
  Killer* killer = nullptr;
  Menu* rootMenu = nullptr;
  Menu* reviveGroup = nullptr;
  Menu* failGroup = nullptr;
  UI::FailMenuPanel* failPanel = nullptr;
  UI::RevivePanel* panel = nullptr;
  Pellory::SDF::Runtime::SDFImage* image = nullptr;
  Game::Scripts::Integrations::RewardAdButton* adButton = nullptr;
  Engine::UI::Button* noThanks = nullptr;
  std::vector<std::string> log;
};

TEST_F(FailMenu, TheFirstDeathOffersTheReviveAndTheAdRevivesClearsTheSectionAndCloses) {
  Die();
  EXPECT_TRUE(reviveGroup->_opened());
  EXPECT_FALSE(failGroup->_opened());
  EXPECT_EQ(adButton->Placement(), "revive");
  WatchAd();
  EXPECT_FALSE(hero->Dead());
  EXPECT_EQ(hero->ReviveCount(), 1);
  EXPECT_FALSE(rootMenu->_opened());
  // The hero is alive again before the section is cleared, and the order of the two entries proves
  // it.
  EXPECT_EQ(log, (std::vector<std::string>{"revived", "section cleared"}));

  // No revive is left: the second death goes straight to the fail screen.
  Die();
  EXPECT_FALSE(reviveGroup->_opened());
  EXPECT_TRUE(failGroup->_opened());
}

TEST_F(FailMenu, TheCountdownEmptiesOverTheTimerAndRefusesOnceOnTheFirstFrameAtTheEnd) {
  Die();
  EXPECT_EQ(image->FillAmount(), 1.f);
  // 20 frames of 0.25 s are half of the 10 s timer, hence the fill of 0.5. Frame 39 ends at 9.75 s
  // with no refusal yet, and frame 40 reaches 10 s and refuses.
  Frames(20);  // 5 s
  EXPECT_NEAR(image->FillAmount(), 0.5f, 1e-5f);
  Frames(19);
  EXPECT_TRUE(log.empty()) << "9.75 s: not yet";
  Frames(1);
  EXPECT_EQ(image->FillAmount(), 0.f);
  EXPECT_EQ(log, (std::vector<std::string>{"rejected"}));
  EXPECT_TRUE(failGroup->_opened());
  EXPECT_FALSE(reviveGroup->_opened());
  // Two more seconds past the end: the refusal must not repeat while the time stays used up.
  Frames(8);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(FailMenu, TheCountdownRunsOnScaledTimeAndStartsAfreshEachShowing) {
  Die();
  Engine::Time::SetTimeScale(0.f);
  // 100 frames would be 25 s of unscaled time, well past the timer, so a full image proves that
  // the countdown follows the scaled clock.
  Frames(100);
  EXPECT_EQ(image->FillAmount(), 1.f) << "time stops while an ad plays";
  Engine::Time::SetTimeScale(1.f);
  // Uses up half of the timer first; otherwise the zero after reopening would prove nothing.
  Frames(20);
  rootMenu->Close();
  rootMenu->Open();
  EXPECT_EQ(panel->Elapsed(), 0.f);
  EXPECT_EQ(image->FillAmount(), 1.f);
}

TEST_F(FailMenu, RefusingFailsTheLevelOnceAndALateRewardRevivesNobody) {
  Die();
  noThanks->Click();
  // The second click finds the offer already answered and must not add another "rejected".
  noThanks->Click();
  EXPECT_EQ(log, (std::vector<std::string>{"rejected"}));
  EXPECT_TRUE(failGroup->_opened());
  panel->Revive();  // a reward arriving after the refusal
  EXPECT_TRUE(hero->Dead());
  EXPECT_EQ(log, (std::vector<std::string>{"rejected"}));
}

TEST_F(FailMenu, WithoutAHeroOrAnActiveSectionNothingBreaks) {
  // This version writes nothing to the log, so "revived" is the only entry the last check expects.
  UI::ReviveLevelRun::KillAllOnPlayerRevive() = [](Hero::Player&) { return false; };
  Die();
  WatchAd();
  EXPECT_FALSE(hero->Dead()) << "revived though no section was active";
  EXPECT_FALSE(rootMenu->_opened());

  // Destruction takes effect with the next frame, hence the Frames(1). From here on `hero` points
  // to a destroyed object and must not be used.
  Engine::Destroy(hero->gameObject());
  Frames(1);
  ASSERT_EQ(Hero::Player::Instance().GetValue().Get(), nullptr);
  rootMenu->Open();
  EXPECT_TRUE(failGroup->_opened()) << "no hero: the fail screen";
  EXPECT_FALSE(reviveGroup->_opened());

  // The offer shown anyway (by content): its answers only act on the menus.
  reviveGroup->Open();
  // With no hero there is nobody to reject the revive, so the fail screen opens but the log gets
  // no "rejected".
  noThanks->Click();
  EXPECT_TRUE(failGroup->_opened());
  rootMenu->Close();
  rootMenu->Open();
  reviveGroup->Open();
  // Now the hero and the hook are both absent: Revive has to skip each of them and still close the
  // root menu.
  UI::ReviveLevelRun::KillAllOnPlayerRevive() = nullptr;
  panel->Revive();
  EXPECT_FALSE(rootMenu->_opened()) << "the revive still closes the menu";
  EXPECT_EQ(log, (std::vector<std::string>{"revived"}));
}

}  // namespace
}  // namespace FailMenuTest

namespace FailMenuTest {
namespace {

// The authored fail menu: the same flow through the content's wiring.
TEST_F(FailMenu, TheAuthoredMenuOffersTheReviveAndARefusalOpensTheFailScreen) {
  auto* prefab = Engine::Content::Load<Engine::Prefab>("prefabs/menus/fail_menu");
  ASSERT_NE(prefab, nullptr);
  Engine::SceneObject* authored = Engine::Instantiate(prefab);
  auto* authoredRoot = authored->GetComponent<Menu>();
  auto* authoredPanel = authored->GetComponentInChildren<UI::RevivePanel>(true);
  ASSERT_NE(authoredPanel, nullptr);
  // Both menus follow the same static hero, so this one death serves the authored menu too. Die()
  // also opens the fixture's menu, which is why it is closed right after.
  Die();
  rootMenu->Close();  // the fixture's own menu stays out of the way
  authoredRoot->Open();
  EXPECT_TRUE(authoredPanel->_failGroup->gameObject()->activeSelf() == false);
  EXPECT_TRUE(authoredPanel->gameObject()->activeInHierarchy()) << "the revive offer shows";
  authoredPanel->_noThanksButton->Click();
  EXPECT_EQ(log, (std::vector<std::string>{"rejected"}));
  EXPECT_TRUE(authoredPanel->_failGroup->_opened());
  // Asked through the hierarchy because the panel can be hidden by a parent group being switched
  // off while its own flag stays on.
  EXPECT_FALSE(authoredPanel->gameObject()->activeInHierarchy());
}

}  // namespace
}  // namespace FailMenuTest
