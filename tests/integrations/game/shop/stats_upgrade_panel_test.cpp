// The stats panel: rows priced from their stats, paid and granted
// level-ups, and the one advertised row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.hpp"
#include "engine/ui/button.hpp"
#include "integrations/game/shop/stats_upgrade_panel.hpp"
#include "meta/common/random_extensions.hpp"
#include "meta/stats/stats_save.hpp"
#include "tests/meta/items/items_test_support.hpp"
#include "tests/meta/meta_test_support.hpp"

namespace {

using namespace Game::Scripts::Runtime::Stats;
using Game::Scripts::Integrations::RewardAdButton;
namespace Members = Tarnwick::MVVM::Runtime::Members;
using Entries = std::vector<Tarnwick::Saving::Runtime::AdaptableSave::Entry>;

// Price 100 x level.
Stat* MakeStat(const std::string& id) {
  // The id serves as name, guid and label alike. SavedLevel looks entries up by it, and the label
  // reappears in the ad placement.
  Stat* stat = Engine::Asset::CreateInstance<Stat>();
  stat->SetName(id);
  stat->_guid._guid = id;
  stat->_label = id;
  // A straight line from 100 at level 1 to 1000 at level 10, so level 3 costs 300.
  stat->_curvePrice = Engine::AnimationCurve::Linear(1.f, 100.f, 10.f, 1000.f);
  return stat;
}

// The parts of one stat row. At a given time it shows either its regular buy button or its ad
// button, and the helpers read which.
struct Row {
  StatUI* ui = nullptr;
  Engine::UI::Button* buy = nullptr;
  RewardAdButton* ad = nullptr;
  Engine::UI::CanvasGroup* group = nullptr;
  bool ShowsAd() const { return ad->gameObject()->activeSelf(); }
  bool ShowsRegular() const { return ui->_regButton->activeSelf(); }
  // The three signs of an unlocked row must agree: it takes input, it glows and its upgrade label
  // shows. A row that offers the ad counts as usable too, whatever the balance.
  bool Usable() const { return group->interactable && ui->_glow->activeSelf() && ui->_upgradeLabel->activeSelf(); }
};

struct Panel {
  std::vector<Stat*> stats;
  StatsSave* save = nullptr;
  Tarnwick::Saving::Runtime::SaveSystem* system = nullptr;
  std::shared_ptr<Members::IntProperty> money = std::make_shared<Members::IntProperty>();
  StatsUpgradePanel* panel = nullptr;
  std::vector<Row> rows;

  // The order matters: the stats go into the save, the save system is initialised, and only then
  // is the panel built under an inactive object. Panel and rows wake together at the end, with
  // currency, save system and stats already in place.
  explicit Panel(int count) {
    for (int i = 0; i < count; ++i) stats.push_back(MakeStat("Stat" + std::to_string(i + 1)));
    save = ItemsTest::MakeSave<StatsSave>("stats");
    for (Stat* stat : stats) save->_stats.emplace_back(stat);
    system = ItemsTest::MakeSystem({save});
    system->Init();
    auto* object = Engine::SceneObject::Create("Stats");
    object->SetActive(false);
    panel = object->AddComponent<StatsUpgradePanel>();
    panel->_currency = MetaTests::Bound<Tarnwick::MVVM::Runtime::Property<int>>(money);
    panel->_saveSystem = system;
    for (Stat* stat : stats) rows.push_back(MakeRow(object->transform(), stat));
    object->SetActive(true);
  }
  // Builds a row under the still inactive panel object, so its components don't start before every
  // field is set.
  Row MakeRow(Engine::Transform* parent, Stat* stat) {
    Row row;
    auto* object = Engine::SceneObject::Create(stat->name());
    object->transform()->SetParent(parent, false);
    auto child = [&](const char* name) {
      auto* c = Engine::SceneObject::Create(name);
      c->transform()->SetParent(object->transform(), false);
      return c;
    };
    row.group = object->AddComponent<Engine::UI::CanvasGroup>();
    row.ui = object->AddComponent<StatUI>();
    row.ui->_stat = stat;
    row.ui->_canvasGroup = row.group;
    row.ui->_upgradeLabel = child("label");
    row.ui->_glow = child("glow");
    row.ui->_priceText = child("price")->AddComponent<Engine::UI::Text>();
    auto* regular = child("buy");
    row.buy = regular->AddComponent<Engine::UI::Button>();
    row.ui->_buyButton = row.buy;
    row.ui->_regButton = regular;
    auto* adObject = child("ad");
    adObject->AddComponent<Engine::UI::Button>();
    row.ad = adObject->AddComponent<RewardAdButton>();
    row.ui->_adButton = row.ad;
    auto* params = object->AddComponent<Platform::Localization::LocalizationParamsManager>();
    params->parameters = {{"level", ""}};
    row.ui->_localizationParamsManager = params;
    return row;
  }
  // Reads the stored file and not the live stat, which is how the tests tell a level-up that was
  // saved from one that is only in memory. Gives -1 when the file has no entry for the id.
  std::int32_t SavedLevel(const std::string& id) {
    for (const auto& entry : Engine::FromValue<Entries>(system->LoadFile("stats")))
      if (entry.key == id) return Engine::FromValue<StatsSave::StatSave>(entry.value).Level;
    return -1;
  }
  int AdRows() const {
    int count = 0;
    for (const Row& row : rows) count += row.ShowsAd() ? 1 : 0;
    return count;
  }
};

class StatsPanelTest : public ::testing::Test {
 protected:
  void SetUp() override { RewardAdButton::SkipAdsForDevelopment = true; }
  void TearDown() override { RewardAdButton::SkipAdsForDevelopment = false; }
};

TEST_F(StatsPanelTest, RowsShowTheirLevelAndPriceAndUnlockWhenAffordable) {
  Panel p(2);
  // Changed after the panel was shown, so the row must follow the stat: its price text goes from
  // 100 to 300.
  p.stats[1]->SetLevel(3);
  // Covers the first row's 100 but falls one short of the second row's 300.
  p.money->SetValue(299);
  const Row& cheap = p.rows[0];
  const Row& dear = p.rows[1];
  EXPECT_EQ(cheap.ui->_priceText->text(), "100");
  EXPECT_EQ(dear.ui->_priceText->text(), "300");
  EXPECT_EQ(dear.ui->_localizationParamsManager->GetParameterValue("level"), "3");
  EXPECT_TRUE(cheap.Usable());
  p.money->SetValue(300);
  EXPECT_TRUE(dear.Usable()) << "exactly the price";
  EXPECT_TRUE(dear.ShowsRegular());
  EXPECT_FALSE(dear.ShowsAd()) << "an affordable row offers no ad";
  EXPECT_EQ(dear.ad->Placement(), "stat_upgrade_stat2") << "the prefix and the label in lower case";
}

TEST_F(StatsPanelTest, NoAdIsOfferedBeforeAnyStatWasUpgraded) {
  Panel p(3);
  p.money->SetValue(0);
  // Refreshed several times, so that a row picked only now and then would still be caught.
  for (int i = 0; i < 5; ++i) p.panel->UpdateStatUIs();
  EXPECT_EQ(p.AdRows(), 0);
  for (const Row& row : p.rows) {
    EXPECT_FALSE(row.Usable()) << row.ui->gameObject()->name();
    EXPECT_TRUE(row.ShowsRegular());
  }
}

TEST_F(StatsPanelTest, APaidLevelUpCostsThePriceAndWaitsForTheNextSave) {
  Panel p(2);
  // Writes level 1 to the file first; without it the lookup below would give -1, and not the old
  // level.
  p.system->SaveAll();
  p.money->SetValue(250);
  ASSERT_TRUE(p.rows[0].buy->Click());
  // 250 - 100. The next level is priced at 200.
  EXPECT_EQ(p.money->Value(), 150);
  EXPECT_EQ(p.stats[0]->Level(), 2);
  EXPECT_EQ(p.SavedLevel("Stat1"), 1) << "not saved yet";
  EXPECT_EQ(p.rows[0].ui->_priceText->text(), "200");
  p.system->SaveAll();
  EXPECT_EQ(p.SavedLevel("Stat1"), 2);
}

// Follows the ad through its whole course: a paid upgrade makes it appear on one of the other
// rows, the upgraded row is passed over while the panel stays open, and a grant raises the level
// for free.
TEST_F(StatsPanelTest, AfterAnUpgradeOneUnaffordableRowOffersTheAdAndItsGrantSavesAtOnce) {
  // Seeds the shared generator, so that the choices come out the same in each run.
  Game::Scripts::Runtime::RandomExtensions::Random() = Tarnwick::Core::Runtime::SystemRandom(5);
  Panel p(3);
  p.system->SaveAll();
  p.money->SetValue(100);
  ASSERT_TRUE(p.rows[0].buy->Click());  // Stat1 to level 2, balance 0
  EXPECT_EQ(p.money->Value(), 0);
  EXPECT_FALSE(p.rows[0].ShowsAd()) << "the row just upgraded is never the ad row";
  ASSERT_EQ(p.AdRows(), 1) << "exactly one of the unaffordable rows";
  // Either of the two may have been picked; the checks hold for both, so the test doesn't depend
  // on what the seed gives.
  const Row& adRow = p.rows[1].ShowsAd() ? p.rows[1] : p.rows[2];
  const Row& other = p.rows[1].ShowsAd() ? p.rows[2] : p.rows[1];
  // Unlocked although the balance is 0, because the ad takes the place of the price.
  EXPECT_TRUE(adRow.Usable());
  EXPECT_FALSE(adRow.ShowsRegular());
  EXPECT_TRUE(other.ShowsRegular());
  EXPECT_FALSE(other.Usable());
  // Many refreshes later the upgraded row is still passed over.
  for (int i = 0; i < 20; ++i) {
    p.panel->UpdateStatUIs();
    EXPECT_FALSE(p.rows[0].ShowsAd());
  }

  // Looked up again, since the refreshes above may have moved the ad to the other row.
  const Row& granted = p.rows[1].ShowsAd() ? p.rows[1] : p.rows[2];
  Stat* stat = granted.ui->StatSource();
  granted.ad->ButtonCallback();
  EXPECT_EQ(stat->Level(), 2);
  EXPECT_EQ(p.money->Value(), 0) << "granted, not bought";
  // No SaveAll comes before this, unlike after a paid level-up: an ad already watched must not be
  // lost if the game ends before the next save.
  EXPECT_EQ(p.SavedLevel(stat->name()), 2) << "saved at once";

  // Hidden and shown again: the first row may be offered again.
  bool firstOffered = false;
  // Hiding the panel makes it forget which row was upgraded last. The pick among the three
  // unaffordable rows is random, hence up to 40 tries.
  for (int i = 0; i < 40 && !firstOffered; ++i) {
    p.panel->gameObject()->SetActive(false);
    p.panel->gameObject()->SetActive(true);
    firstOffered = p.rows[0].ShowsAd();
  }
  EXPECT_TRUE(firstOffered);
}

TEST_F(StatsPanelTest, WithEveryRowAffordableNoAdIsOffered) {
  Panel p(3);
  // This row now costs 200 and the others 100. An upgraded stat is what allows ads at all, so
  // their absence here comes from the balance covering every row.
  p.stats[0]->SetLevel(2);
  p.money->SetValue(1000);
  EXPECT_EQ(p.AdRows(), 0);
  for (const Row& row : p.rows) EXPECT_TRUE(row.Usable());
}

TEST_F(StatsPanelTest, APaidLevelUpTheBalanceDoesNotCoverChangesNothing) {
  Panel p(1);
  p.money->SetValue(40);
  Engine::LogCapture log;
  // Called past the button, which would be locked at 40 coins, to reach the panel's own check of
  // the price. The `false` marks the level-up as paid, not granted.
  p.panel->LevelUpStat(p.stats[0], false);
  EXPECT_EQ(p.money->Value(), 40);
  EXPECT_EQ(p.stats[0]->Level(), 1);
  EXPECT_TRUE(log.Contains("nothing bought", Engine::LogLevel::Warning));
}

}  // namespace
