// Upgradable stats: level changes and their notification, the price curve,
// and the stats save through the save system.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/log.hpp"
#include "engine/player.hpp"
#include "meta/stats/stats_save.hpp"
#include "tests/meta/items/items_test_support.hpp"

namespace {

using namespace Game::Scripts::Runtime::Stats;
using Entries = std::vector<Tarnwick::Saving::Runtime::AdaptableSave::Entry>;

// The id serves as name, identity and label, so tests can use plain names as save keys. The
// default curve runs from 100 at level 1 to 1000 at level 10, which prices level 2 at 200.
Stat* MakeStat(const std::string& id, Engine::AnimationCurve curve = Engine::AnimationCurve::Linear(1.f, 100.f, 10.f, 1000.f)) {
  Stat* stat = Engine::Asset::CreateInstance<Stat>();
  stat->SetName(id);
  stat->_guid._guid = id;
  stat->_label = id;
  stat->_curvePrice = std::move(curve);
  return stat;
}

// The stored form of one stat, as the save writes it under the stat's identity.
Engine::Value Record(std::int32_t level) {
  StatsSave::StatSave record;
  record.Level = level;
  return Engine::ToValue(record);
}

// Collects the names of the stats announced as risen. The listener keeps a pointer to this object,
// so it must neither move nor end while levels still change.
struct Raised {
  std::vector<std::string> stats;
  Raised() {
    Stat::onStatChanged().Add([this](Stat* stat) { stats.push_back(stat->name()); });
  }
};

TEST(Stats, OnlyARiseOfTheLevelIsAnnounced) {
  Stat* stat = MakeStat("damage");
  Raised raised;
  struct Step {
    std::int32_t level;
    // A running total, not a count per step: it stays at 1 when the level falls back from 2 to 1.
    std::size_t announced;
  };
  // 1 -> 2 announces; back to 1, or 2 again when it is 2, does not; a jump up does.
  for (const Step& step : std::vector<Step>{{2, 1}, {1, 1}, {2, 2}, {2, 2}, {5, 3}}) {
    stat->SetLevel(step.level);
    EXPECT_EQ(stat->Level(), step.level);
    EXPECT_EQ(raised.stats.size(), step.announced) << "after setting " << step.level;
  }
  // Both ways to set a level silently are used, and the total of 3 from the steps above must
  // stand.
  Stat::SetLevelWithoutCalllback(*stat, 9);
  StatExtensions::SetLevelWithoutCalllback(*stat, 10);
  EXPECT_EQ(stat->Level(), 10);
  EXPECT_EQ(raised.stats.size(), 3u) << "the silent setters announce nothing";
}

// Truncation goes towards zero, so -20.7 becomes -20 and not -21. Level 7 lies past the last key
// and keeps that key's value.
TEST(Stats, ThePriceIsTheCurveAtTheLevelTruncated) {
  // Keys at levels 1, 3 and 4: 149.9 at level 3 prices it at 149.
  Stat* stat = MakeStat("health", Engine::AnimationCurve({{1.f, 100.f, 0.f, 0.f}, {3.f, 149.9f, 0.f, 0.f},
                                                          {4.f, -20.7f, 0.f, 0.f}}));
  struct Case {
    std::int32_t level;
    std::int32_t price;
  };
  for (const Case& c : std::vector<Case>{{1, 100}, {3, 149}, {4, -20}, {7, -20}}) {
    Stat::SetLevelWithoutCalllback(*stat, c.level);
    EXPECT_EQ(stat->GetPrice(), c.price) << "level " << c.level;
  }
}

TEST(Stats, APriceBeyondTheIntegerRangeSaturates) {
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    float value;
    std::int32_t price;
  };
  // Converting a float outside the integer range, or NaN, is undefined in C++, so the price has to
  // be limited before the cast: 1e12 gives the largest value, -1e12 the smallest and NaN gives 0.
  for (const Case& c : std::vector<Case>{{1e12f, kMax}, {-1e12f, kMin}, {std::numeric_limits<float>::quiet_NaN(), 0}}) {
    // One key is enough, because a new stat is at level 1.
    Stat* stat = MakeStat("big", Engine::AnimationCurve({{1.f, c.value, 0.f, 0.f}}));
    EXPECT_EQ(stat->GetPrice(), c.price) << c.value;
  }
}

TEST(Stats, AStatWithoutAnIdentityGetsOneWhenEnabled) {
  Stat* stat = Engine::Asset::CreateInstance<Stat>();
  EXPECT_FALSE(stat->GetGUID().empty());
}

struct StatsGame {
  Stat* damage = nullptr;
  Stat* health = nullptr;
  StatsSave* save = nullptr;
  Tarnwick::Saving::Runtime::SaveSystem* system = nullptr;

  StatsGame() { Build(); }
  // Separate from the constructor so that a test can reset the statics and build the same setup
  // again, with new objects under the same ids, as a restarted game would.
  void Build() {
    damage = MakeStat("damage");
    health = MakeStat("health");
    save = ItemsTest::MakeSave<StatsSave>("stats");
    // The order of this list is also the order of the entries in the file.
    save->_stats = {damage, health};
    system = ItemsTest::MakeSystem({save});
  }
  Entries File() { return Engine::FromValue<Entries>(system->LoadFile("stats")); }
};

TEST(Stats, TwoStatsKeepTheirOwnLevelsThroughASaveAndALoad) {
  StatsGame game;
  game.system->Init();
  EXPECT_EQ(game.damage->Level(), 1);
  game.damage->SetLevel(4);
  game.health->SetLevel(2);
  game.system->SaveAll();

  // Stands for a restart: the rebuilt stats begin at level 1, so the levels 4 and 2 found after
  // Init can only come from the saved file.
  Engine::Statics::ResetAll();
  game.Build();
  // Created after the levels were set by hand, so it records only what the load announces.
  Raised raised;
  game.system->Init();
  EXPECT_EQ(game.damage->Level(), 4);
  EXPECT_EQ(game.health->Level(), 2);
  EXPECT_TRUE(raised.stats.empty()) << "loading announces nothing";
  std::vector<std::string> keys;
  for (const auto& entry : game.File()) keys.push_back(entry.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"damage", "health"})) << "keyed by identity, in list order";
}

TEST(Stats, LoadingAnnouncesNothing) {
  StatsGame game;
  game.save->SetFile({});
  Raised raised;
  game.save->Deserialize({{"damage", Record(6)}});
  EXPECT_EQ(game.damage->Level(), 6);
  EXPECT_TRUE(raised.stats.empty());
  // The default goes back to level 1 even though a higher level was loaded just before.
  game.save->LoadDefault();
  EXPECT_EQ(game.damage->Level(), 1);
}

TEST(Stats, MissingAndDamagedEntriesLoadAtLevelOne) {
  StatsGame game;
  // The stats start at 7 so that a 1 afterwards proves that loading reset them and did not merely
  // leave them alone.
  game.damage->_level = 7;
  game.health->_level = 7;
  Stat* speed = MakeStat("speed");
  speed->_level = 7;
  game.save->_stats.emplace_back(speed);
  Engine::LogCapture log;
  // Three kinds of bad data: a bare number where a record belongs, a record with a level below 1,
  // and a record whose stat is not in the list. The stat speed has no entry at all.
  game.save->Deserialize({{"damage", Engine::Value(std::int32_t{3})},
                          {"health", Record(-4)},
                          {"retired", Record(9)}});
  EXPECT_EQ(game.damage->Level(), 1) << "an entry of the wrong kind";
  EXPECT_EQ(game.health->Level(), 1) << "a level below 1";
  EXPECT_EQ(speed->Level(), 1) << "no entry";
  EXPECT_TRUE(log.Contains("the level of the stat damage cannot be read", Engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("the stat health is saved at level -4", Engine::LogLevel::Error));

  std::vector<std::string> keys;
  // Serialize goes by the list of stats and not by what was loaded, so "retired" disappears and
  // speed gains an entry.
  for (const auto& entry : game.save->Serialize()) keys.push_back(entry.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"damage", "health", "speed"})) << "a stat no longer listed drops out";
}

}  // namespace
