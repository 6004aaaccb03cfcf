// The piggy bank on a clock the test moves, the tables of values by stage,
// and the building and piggy bank saves through the save file format.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/log.hpp"
#include "framework/saving/save_core.hpp"
#include "framework/saving/save_serializer.hpp"
#include "meta/buildings/building_math.hpp"
#include "meta/buildings/piggy_bank.hpp"
#include "tests/meta/buildings/buildings_test_support.hpp"

namespace BuildingsTest {
namespace {

using Entries = std::vector<Tarnwick::Saving::Runtime::AdaptableSaveEntry>;

// Through the bytes of a save file and back.
Entries ThroughFile(const Entries& entries) {
  // Writing to bytes and reading back gives a loading object what it would find in a file, with no
  // object shared with the one that saved.
  auto& serializer = Tarnwick::Saving::Runtime::SaveSystemCore::Serializer();
  return Engine::FromValue<Entries>(serializer.Deserialize(serializer.Serialize(Engine::ToValue(entries))));
}

// Builds a table in array mode, where each stage has its own value and no curve is involved.
B::LeveledProgressionData* Table(std::vector<float> targets) {
  auto* data = Engine::Asset::CreateInstance<B::LeveledProgressionData>();
  data->_progression = B::LeveledProgressionData::ProgressionType::Array;
  data->_levelTargets = std::move(targets);
  return data;
}

TEST(LeveledProgressionData, ArraysClampTheirIndexAndEmptyTablesGiveZero) {
  auto* data = Table({5.f, 10.f, 20.f});
  // Indices outside the table take the nearest entry: -3 reads the first and 7 the last.
  EXPECT_EQ(data->Get(-3), 5.f);
  EXPECT_EQ(data->Get(1), 10.f);
  EXPECT_EQ(data->Get(7), 20.f);
  EXPECT_EQ(data->Length(), 3);
  EXPECT_EQ(data->GetLast(), 20.f);
  data->_levelTargets.clear();
  EXPECT_EQ(data->Get(0), 0.f);
  EXPECT_EQ(data->GetLast(), 0.f);
  // The mode alone changes here. The curve has no keys yet, so length and last value are 0 just as
  // for the empty array.
  data->_progression = B::LeveledProgressionData::ProgressionType::Curve;
  EXPECT_EQ(data->Length(), 0);
  EXPECT_EQ(data->GetLast(), 0.f);
  // The line rises by 10 per stage, so Get(1) is 10. The length comes from the time of the last
  // key, 2.5.
  data->_levelCurve = Engine::AnimationCurve::Linear(0.f, 0.f, 2.5f, 25.f);
  EXPECT_EQ(data->Length(), 2);  // 2.5 rounds to even
  EXPECT_FLOAT_EQ(data->Get(1), 10.f);
}

class PiggyBank : public BuildingFixture {
 protected:
  void SetUp() override {
    BuildingFixture::SetUp();
    stage = UiTests::Model("stage", {UiTests::Member<MVVM::Members::IntProperty>("level")});
    // The level and the capacities must be ready before NewCore() runs, because it hands both to
    // the capacity rule. Level 1 reads the first entry, 10, and level 2 the second, 15.
    level = UiTests::Bound<MVVM::Property<int>>(*stage, "level");
    level.SetValue(1);
    capacities = Table({10.f, 15.f});
    core = NewCore();
  }
  // Each core has its own clock state but shares the level and the capacity table, so a second one
  // can stand for the game opened again.
  B::PiggyBankSavableCore* NewCore() {
    auto* made = Engine::Asset::CreateInstance<B::PiggyBankSavableCore>();
    made->_currencyMath = std::make_shared<B::SimpleCurrencyMath>();
    auto capacity = std::make_shared<B::PiggyBankLeveledCapacity>();
    capacity->_level = level;
    capacity->_progressionData = capacities;
    made->_capacityMath = capacity;
    made->LoadDefault();
    return made;
  }
  B::BuildingPiggyBankProcessor* Processor() {
    UiTests::Building build;
    auto* processor = Engine::SceneObject::Create("bank")->AddComponent<B::BuildingPiggyBankProcessor>();
    processor->_piggyBank = core;
    // Read by house number: 1 gives 7.5 and 2 gives 12.
    processor->_capacitiesRewards = Table({0.f, 7.5f, 12.f});
    processor->_currency = currency;
    processor->_buildingModel = building;
    processor->_piggyBankModel = piggy;
    return processor;
  }

  // A member, so it is in place before SetUp() makes the first core and every time in these tests
  // comes from it.
  FakeClock clock;
  MVVM::DataModel* stage = nullptr;
  MVVM::Property<int> level;
  B::LeveledProgressionData* capacities = nullptr;
  B::PiggyBankSavableCore* core = nullptr;
};

TEST_F(PiggyBank, FillsOneUnitPerMinuteUpToItsCapacityAndThenStands) {
  building.OpenedBuildsCount().SetValue(2);
  Processor();
  EXPECT_TRUE(core->IsStarted());
  // At 60 s a unit, 125 s make 2.083 units. The display drops the fraction and shows 2, while the
  // fill keeps it: 2.083 / 10 = 0.2083.
  clock.Advance(125);
  Frames(1);
  EXPECT_EQ(piggy.CollectedCurrency().Value(), 2);
  EXPECT_EQ(piggy.Capacity().Value(), 10);
  EXPECT_NEAR(piggy.Fill().Value(), 0.2083f, 1e-4f);
  // 700 s in all, 100 more than the 600 s that fill a capacity of 10. The stored time is cut to
  // 600 and the clock stops.
  clock.Advance(575);
  Frames(1);
  EXPECT_EQ(piggy.CollectedCurrency().Value(), 10);
  EXPECT_FALSE(core->IsStarted());
  EXPECT_FLOAT_EQ(core->CachedTime(), 600.f);
  clock.Advance(3600);
  Frames(1);
  EXPECT_FLOAT_EQ(core->CachedTime(), 600.f);
  EXPECT_EQ(piggy.CollectedCurrency().Value(), 10);
}

TEST_F(PiggyBank, AClaimPaysTheContentsAndStartsFromZero) {
  building.OpenedBuildsCount().SetValue(2);
  Processor();
  Balance().SetValue(5);
  clock.Advance(700);
  Frames(1);
  piggy.ClaimCollectedCurrencies().Invoke();
  // 5 held plus the 10 collected.
  EXPECT_EQ(Balance().Value(), 15);
  EXPECT_EQ(piggy.CollectedCurrency().Value(), 0);
  // The full bank had stopped its clock, so the claim has to start it again.
  EXPECT_TRUE(core->IsStarted());
  clock.Advance(60);
  Frames(1);
  // The 100 s past the full mark do not carry over, so one minute after the claim gives one unit.
  EXPECT_EQ(piggy.CollectedCurrency().Value(), 1);
}

TEST_F(PiggyBank, AGrownCapacityRestartsAFullBankFromItsStoredTime) {
  building.OpenedBuildsCount().SetValue(2);
  Processor();
  clock.Advance(700);
  Frames(1);
  ASSERT_FALSE(core->IsStarted());
  // The capacity grows from 10 to 15, so a full bank has room again.
  level.SetValue(2);
  Frames(1);
  EXPECT_TRUE(core->IsStarted());
  clock.Advance(60);
  Frames(1);
  // Filling goes on from the stored 600 s: 660 s make 11. Counting the 100 s spent full as well
  // would give 760 s and 12 units.
  EXPECT_EQ(piggy.CollectedCurrency().Value(), 11);
}

TEST_F(PiggyBank, TheStageRewardReadsTheHouseNumber) {
  building.CurrentBuildNumber().SetValue(1);
  Processor();
  // 7.5 is cut to 7. Rounding to even would have given 8.
  EXPECT_EQ(piggy.SelectionCapacityReward().Value(), 7);
  building.CurrentBuildNumber().SetValue(2);
  EXPECT_EQ(piggy.SelectionCapacityReward().Value(), 12);
}

TEST_F(PiggyBank, TwoHoursClosedAccrueTheCappedAmount) {
  // There is no processor in this test to work out the capacity, so it is done by hand before the
  // clock starts.
  core->_capacityMath->CalculateCapacity();
  core->Play();
  clock.Advance(30);
  const Entries file = ThroughFile(core->Serialize());
  clock.Advance(2 * 3600);
  auto* reopened = NewCore();
  reopened->Deserialize(file);
  EXPECT_TRUE(reopened->IsStarted());
  // The recorded time is the raw 7230 s. The cap applies to the result and the fill, which stop at
  // 10 and 1.
  EXPECT_NEAR(reopened->RecordedTime(), 2 * 3600 + 30, 1e-2);
  EXPECT_EQ(reopened->ResultValue(), 10.f);
  EXPECT_EQ(reopened->Fill(), 1.f);
}

TEST_F(PiggyBank, AStartDateInTheFutureBecomesNow) {
  // These 90 s are earned before the clock starts, so they are saved as stored time, apart from
  // the start date.
  core->AddSeconds(90);
  clock.Advance(3600);
  core->Play();
  const Entries file = ThroughFile(core->Serialize());
  // The clock now stands two hours before the saved start, so the plain difference would be
  // negative. The start moves to the present instead, the 90 s survive, and a further minute makes
  // 150.
  clock.Advance(-7200);  // the phone's clock was set back
  auto* reopened = NewCore();
  reopened->Deserialize(file);
  EXPECT_NEAR(reopened->RecordedTime(), 90.f, 1e-3);
  clock.Advance(60);
  EXPECT_NEAR(reopened->RecordedTime(), 150.f, 1e-3);
}

TEST_F(PiggyBank, ASaveWhilePausedKeepsTheClockPaused) {
  core->Play();
  clock.Advance(120);
  core->SetPause(true);
  EXPECT_NEAR(core->RecordedTime(), 120.f, 1e-3);
  const Entries file = ThroughFile(core->Serialize());
  clock.Advance(300);
  // Saving must not resume the running core: it only writes a form that runs on.
  EXPECT_TRUE(core->IsPaused());
  EXPECT_NEAR(core->RecordedTime(), 120.f, 1e-3) << "no time counts while paused, saved or not";
  // The saved form runs from the moment of saving.
  auto* reopened = NewCore();
  reopened->Deserialize(file);
  EXPECT_FALSE(reopened->IsPaused());
  // 120 s from before the pause plus the 300 s since the save. The core that stayed paused still
  // has 120.
  EXPECT_NEAR(reopened->RecordedTime(), 420.f, 1e-2);
}

TEST_F(PiggyBank, ClockMisuseOnlyLogs) {
  Engine::LogCapture log;
  core->SetPause(true);  // stopped
  core->Play();
  core->Play();           // running
  core->SetPause(false);  // no change
  // Four calls but three warnings, since the first Play() is valid. The refused calls leave the
  // clock running and not paused.
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 3u);
  EXPECT_TRUE(core->IsStarted());
  EXPECT_FALSE(core->IsPaused());
}

TEST_F(PiggyBank, DamagedSaveEntriesLeaveTheDefaults) {
  struct Case {
    const char* what;
    Entries file;
  };
  // The whole number in the first case is not converted to the float the stored time needs, and
  // its date is plain text. One core loads all the cases in turn, so each must leave the defaults
  // untouched for the next.
  const Case cases[] = {
      {"mistyped", {{"CachedTime", Engine::Value(std::int32_t{50})}, {"LastDateTime", Engine::Value("yesterday")}}},
      {"not a number", {{"CachedTime", Engine::Value(std::numeric_limits<float>::quiet_NaN())}}},
      {"negative", {{"CachedTime", Engine::Value(-5.f)}}},
      {"unknown keys", {{"Other", Engine::Value(3.f)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    core->Deserialize(c.file);
    EXPECT_FALSE(core->IsStarted());
    EXPECT_EQ(core->RecordedTime(), 0.f);
  }
}

TEST_F(PiggyBank, AZeroCapacityKeepsTheBankClosedAndAClaimPaysNothing) {
  // Level 1 has no capacity and level 2 has 3.
  capacities->_levelTargets = {0.f, 3.f};
  building.OpenedBuildsCount().SetValue(1);
  Processor();
  EXPECT_FALSE(core->IsStarted());
  Balance().SetValue(4);
  // Unlike a claim on a full bank, this one must not start the clock, as there is still no room
  // for a unit.
  piggy.ClaimCollectedCurrencies().Invoke();
  EXPECT_EQ(Balance().Value(), 4);
  EXPECT_FALSE(core->IsStarted());
  level.SetValue(2);
  Frames(1);
  EXPECT_TRUE(core->IsStarted()) << "a capacity of 1 or more starts the bank at once";
}

TEST_F(PiggyBank, ARoundedUpCapacityShowsItsCeiling) {
  capacities->_levelTargets = {12.2f};
  // The cast holds because NewCore() installs exactly this rule.
  auto& rule = static_cast<B::PiggyBankLeveledCapacity&>(*core->_capacityMath);
  EXPECT_FLOAT_EQ(rule.CalculateCapacity(), 12.2f);
  Processor();
  EXPECT_EQ(piggy.Capacity().Value(), 12);
  // Without this flag 12.2 is kept as it is and shown as 12. With it the capacity itself becomes
  // 13, and the next frame carries that to the model.
  rule._isCeil = true;
  EXPECT_EQ(rule.CalculateCapacity(), 13.f);
  Frames(1);
  EXPECT_EQ(piggy.Capacity().Value(), 13);
}

TEST_F(BuildingFixture, TheBuildingSaveKeepsEachHouseAtItsPlace) {
  save->GetOrCreateBuildData(0).InvestedResources = 1000;
  // House 1 is never touched but still gets an entry. Without one, house 2 would move up to place
  // 1 on loading.
  save->GetOrCreateBuildData(2).InvestedResources = 37;
  const Entries file = ThroughFile(save->Serialize());
  ASSERT_EQ(file.size(), 3u);
  auto* loaded = Engine::Asset::CreateInstance<B::BuildingSave>();
  loaded->Deserialize(file);
  ASSERT_EQ(loaded->BuildSaveDatas().size(), 3u);
  EXPECT_EQ(loaded->GetOrCreateBuildData(0).InvestedResources, 1000);
  EXPECT_EQ(loaded->GetOrCreateBuildData(1).InvestedResources, 0);
  EXPECT_EQ(loaded->GetOrCreateBuildData(2).InvestedResources, 37);
}

TEST_F(BuildingFixture, TheBuildingSaveSkipsForeignEntriesAndSplitsSharedRecords) {
  auto shared = std::make_shared<B::BuildSaveData>();
  shared->InvestedResources = 5;
  // One record stands under four entries. The foreign key and the plain number are dropped, so two
  // houses remain and the entry numbered 2 becomes house 1.
  const Entries file = {{"BuildSaveData_0", Engine::ToValue(shared)},
                        {"Other", Engine::ToValue(shared)},
                        {"BuildSaveData_1", Engine::Value(std::int32_t{4})},
                        {"BuildSaveData_2", Engine::ToValue(shared)}};
  save->Deserialize(ThroughFile(file));
  ASSERT_EQ(save->BuildSaveDatas().size(), 2u);
  // Changing one house after loading shows whether the other still shares its record.
  save->GetOrCreateBuildData(0).InvestedResources = 9;
  EXPECT_EQ(save->GetOrCreateBuildData(1).InvestedResources, 5) << "one house's record is not another's";
}

}  // namespace
}  // namespace BuildingsTest

namespace BuildingsTest {
namespace {

TEST(BuildingMath, RoundingGoesToEvenAndBothRulesSaturate) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Ties go to the even neighbour, a value that is not a number gives 0, and the rest is held to
  // the 32-bit range, because a plain cast of such a float is undefined in C++.
  const std::pair<float, std::int32_t> rounded[] = {{2.5f, 2},  {3.5f, 4},  {-2.5f, -2}, {0.49f, 0},
                                                     {nan, 0},   {1e20f, kMax}, {-1e20f, kMin}, {inf, kMax}};
  for (const auto& [value, expected] : rounded) EXPECT_EQ(B::RoundToEvenSaturated(value), expected) << value;
  // Truncation goes towards zero on both sides, so -2.9 becomes -2 and not -3.
  const std::pair<double, std::int32_t> truncated[] = {{2.9, 2}, {-2.9, -2}, {nan, 0}, {3e9, kMax}, {-3e9, kMin}};
  for (const auto& [value, expected] : truncated) EXPECT_EQ(B::TruncateSaturated(value), expected) << value;
}

TEST_F(PiggyBank, AddedSecondsOnAPausedClockKeepItPaused) {
  core->Play();
  core->SetPause(true);
  core->AddSeconds(30);
  clock.Advance(600);
  EXPECT_TRUE(core->IsPaused());
  // A paused clock has no running start date. The added 30 s go to the stored time and the 600 s
  // that pass do not count.
  EXPECT_FALSE(core->ActualizedDateTime().has_value());
  EXPECT_NEAR(core->RecordedTime(), 30.f, 1e-3);
}

TEST_F(PiggyBank, ARateThatIsNoPositiveNumberFillsNothing) {
  // Dividing 120 s by these rates would give infinity, -2 and no number at all. Each must come out
  // as 0 in both the result and the fill.
  for (float rate : {0.f, -60.f, std::numeric_limits<float>::quiet_NaN()}) {
    auto math = std::make_shared<B::SimpleCurrencyMath>();
    math->_secondsForCurrency = MVVM::ValueProvider<float>(rate);
    core->_currencyMath = math;
    // Drops the time left by the previous rate before the clock is started with the new rule.
    core->Clear();
    core->Play();
    clock.Advance(120);
    EXPECT_EQ(core->ResultValue(), 0.f) << rate;
    EXPECT_EQ(core->Fill(), 0.f) << rate;
  }
}

}  // namespace
}  // namespace BuildingsTest
