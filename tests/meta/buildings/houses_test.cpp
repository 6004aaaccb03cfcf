// Prices, their split over the pieces, the layout of a house's progress, the
// build routine and the screen's controller.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>

#include "engine/log.hpp"
#include "meta/buildings/builds_manager.hpp"
#include "platform/services/call_record.hpp"
#include "tests/meta/buildings/buildings_test_support.hpp"

namespace BuildingsTest {
namespace {

using B::ConstructableHouse;

std::vector<std::int32_t> Split(std::int32_t price, int n, Engine::AnimationCurve curve) {
  return ConstructableHouse::SplitPrice(price, n, curve);
}

// Lists the held amounts in piece order, so a whole layout can be compared at once.
std::vector<std::int32_t> Held(const ConstructableHouse& house) {
  std::vector<std::int32_t> out;
  for (const auto& piece : house.GetAllObjects()) out.push_back(piece->CurrentResources);
  return out;
}

TEST_F(BuildingFixture, PriceIsTheCostTimesTheMultiplierRoundedToEven) {
  struct Case {
    std::int32_t cost;
    bool enabled;
    float multiplier;
    std::int32_t price;
  };
  // Ties go to the even number: 5 * 0.5 = 2.5 gives 2 and 7 * 0.5 = 3.5 gives 4. A disabled
  // multiplier of 3 is ignored, and 3 * 1e10 stops at the largest 32-bit value instead of
  // overflowing.
  const Case cases[] = {{1000, true, 1.25f, 1250}, {5, true, 0.5f, 2}, {7, true, 0.5f, 4},
                        {1000, false, 3.f, 1000},  {3, true, 1e10f, std::numeric_limits<std::int32_t>::max()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cost);
    B::House* house = HouseTemplate(c.cost, {1.f});
    auto* processor = Processor({house});
    processor->_priceMultiplier = {c.enabled, MVVM::ValueProvider<float>(c.multiplier)};
    EXPECT_EQ(Constructable(*house).MultipliedCost(), c.price);
    // Removed so that the next case is priced by its own processor and not by this one.
    Engine::Destroy(processor->gameObject());
  }
}

TEST_F(BuildingFixture, WithoutAProcessorPricesUseOneAndSayWhy) {
  Engine::LogCapture log;
  B::House* house = HouseTemplate(1000, {1.f});
  // The missing processor is not fatal: the price falls back to a multiplier of 1, and a single
  // error tells why.
  EXPECT_EQ(Constructable(*house).MultipliedCost(), 1000);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
}

TEST_F(BuildingFixture, AFollowedMultiplierReachesPriceSubscribersAtOnce) {
  auto* model = UiTests::Model("ab", {UiTests::Member<MVVM::Members::FloatProperty>("mult")});
  auto multiplier = std::make_shared<MVVM::Property<float>>(UiTests::Bound<MVVM::Property<float>>(*model, "mult"));
  multiplier->SetValue(2.f);
  B::House* house = HouseTemplate(100, {1.f});
  auto* processor = Processor({house});
  processor->_priceMultiplier = {true, MVVM::ValueProvider<float>(multiplier)};
  // The provider was assigned after the processor had been made, so the object is switched off and
  // on to let the processor take it up and follow its changes.
  processor->gameObject()->SetActive(false);
  processor->gameObject()->SetActive(true);
  std::vector<float> heard;
  // Subscribing reports the current multiplier at once, which is why the list starts with 2 before
  // any change is made.
  const auto token = B::BuildingProgressionProcessor::SubscribeOnPriceUpdate([&](float m) { heard.push_back(m); });
  multiplier->SetValue(0.5f);
  EXPECT_EQ(heard, (std::vector<float>{2.f, 0.5f}));
  // The last requested price follows the new multiplier as well: 100 * 0.5 = 50.
  EXPECT_EQ(B::BuildingProgressionProcessor::GetLastRequestedCount(), 50);
  // The callback writes to a local list, so it must be removed before that list goes out of scope.
  // The change to 1 afterwards must not be heard.
  B::BuildingProgressionProcessor::UnsubscribeOnPriceUpdate(token);
  multiplier->SetValue(1.f);
  EXPECT_EQ(heard.size(), 2u);
}

TEST(SplitPrice, PartsFollowTheCurveAndAlwaysAddUpToThePrice) {
  const Engine::AnimationCurve flat{{0.f, 1.f, 0.f, 0.f}};
  const Engine::AnimationCurve zero{{0.f, 0.f, 0.f, 0.f}};
  const Engine::AnimationCurve nothing;
  // Three parts sample the curve at 0, 0.5 and 1, giving weights 2, 3 and 5 out of 10.
  const Engine::AnimationCurve weighted{{0.f, 2.f, 0.f, 0.f}, {0.5f, 3.f, 0.f, 0.f}, {1.f, 5.f, 0.f, 0.f}};
  const Engine::AnimationCurve infinite{{0.f, std::numeric_limits<float>::infinity(), 0.f, 0.f}};
  // Three parts round up, which would leave the last one below zero.
  const Engine::AnimationCurve tinyLast{{0.f, 1.f, 0.f, 0.f}, {0.6f, 1.f, 0.f, 0.f}, {0.7f, 1.f, 0.f, 0.f},
                                        {1.f, 0.0001f, 0.f, 0.f}};
  struct Case {
    const char* what;
    std::int32_t price;
    int n;
    const Engine::AnimationCurve& curve;
    std::vector<std::int32_t> parts;
  };
  // The last piece takes what rounding leaves over: 1000 in thirds gives 333, 333 and 334. With
  // the tiny last weight, 5 / 3.0001 is about 1.67 and rounds to 2. Two such parts leave 1, so the
  // third is cut to 1 and the last gets 0.
  const Case cases[] = {
      {"equal thirds", 1000, 3, flat, {333, 333, 334}},
      {"weighted", 1000, 3, weighted, {200, 300, 500}},
      {"one piece takes all", 777, 1, zero, {777}},
      {"no pieces", 10, 0, flat, {}},
      {"zero weights count as equal", 9, 3, zero, {3, 3, 3}},
      {"a curve without keys counts as equal", 10, 2, nothing, {5, 5}},
      {"infinite weights count as equal", 10, 2, infinite, {5, 5}},
      {"no part below zero", 5, 4, tinyLast, {2, 2, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto parts = Split(c.price, c.n, c.curve);
    EXPECT_EQ(parts, c.parts);
    // With no pieces there is nothing to hold the price, so that sum is 0. Every other split must
    // add up exactly, or a finished house would cost more or less than its price.
    EXPECT_EQ(std::accumulate(parts.begin(), parts.end(), std::int64_t{0}), c.n == 0 ? 0 : c.price);
  }
}

TEST_F(BuildingFixture, LayoutFillsPiecesInOrderAndMarksTheFirstUnfinished) {
  struct Case {
    const char* what;
    std::vector<float> weights;
    float progress;
    std::vector<std::int32_t> targets;
    std::vector<std::int32_t> held;
    int building;
  };
  // Half of 1000 fills 200 and 300, so index 2 is the first unfinished piece. A full house has no
  // unfinished piece and stays on its last one. In the zero share case 500 fills the first piece,
  // and index 1, with a target of 0, is skipped for index 2.
  const Case cases[] = {
      {"half", {2.f, 3.f, 5.f}, 0.5f, {200, 300, 500}, {200, 300, 0}, 2},
      {"all", {2.f, 3.f, 5.f}, 1.f, {200, 300, 500}, {200, 300, 500}, 2},
      {"nothing", {2.f, 3.f, 5.f}, 0.f, {200, 300, 500}, {0, 0, 0}, 0},
      {"above one is all", {1.f, 1.f}, 7.f, {500, 500}, {500, 500}, 1},
      {"a zero share is passed over", {1.f, 0.f, 1.f}, 0.5f, {500, 0, 500}, {500, 0, 0}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    B::House* houseTemplate = HouseTemplate(1000, c.weights);
    auto* processor = Processor({houseTemplate});
    B::House* house = Engine::Instantiate(houseTemplate);
    ConstructableHouse& constructable = Constructable(*house);
    std::vector<float> reported;
    // Added before SetupProgress, because that call does the reporting. The price argument is not
    // recorded.
    constructable.onProgressChanged.Add([&](std::int32_t, std::int32_t invested, float p) {
      reported.push_back(static_cast<float>(invested));
      reported.push_back(p);
    });
    constructable.SetupProgress(c.progress);
    std::vector<std::int32_t> targets;
    for (const auto& piece : constructable.GetAllObjects()) targets.push_back(piece->TargetResources);
    EXPECT_EQ(targets, c.targets);
    EXPECT_EQ(Held(constructable), c.held);
    EXPECT_EQ(constructable.CurrentIndex(), c.building);
    // Exactly one piece is marked in every layout, also when the house is empty or full.
    int marked = 0;
    for (const auto& piece : constructable.GetAllObjects()) marked += piece->IsBuilding ? 1 : 0;
    EXPECT_EQ(marked, 1);
    const float invested = static_cast<float>(std::accumulate(c.held.begin(), c.held.end(), 0));
    // Comparing the whole list also proves that the layout reported once, with the invested sum
    // and its share of 1000.
    EXPECT_EQ(reported, (std::vector<float>{invested, invested / 1000.f}));
    Engine::Destroy(house->gameObject());
    Engine::Destroy(processor->gameObject());
  }
}

// A shown house under a processor, laid out at the progress.
struct ShownHouse {
  B::House* house;
  ConstructableHouse* constructable;
};

class BuildRoutine : public BuildingFixture {
 protected:
  ShownHouse Show(std::int32_t cost, const std::vector<float>& weights, float progress = 0.f) {
    B::House* houseTemplate = HouseTemplate(cost, weights);
    // The processor has to exist before the progress is laid out, as the targets are split from a
    // price and a price asked for without a processor logs an error.
    Processor({houseTemplate});
    B::House* house = Engine::Instantiate(houseTemplate);
    ConstructableHouse& constructable = Constructable(*house);
    constructable.SetupProgress(progress);
    return {house, &constructable};
  }
};

TEST_F(BuildRoutine, ABalanceOfSevenBuysOneStepOfSevenAndStops) {
  ShownHouse shown = Show(1000, {1.f});
  // Less than the usual step of 10, so the step shrinks to the 7 that are left.
  Balance().SetValue(7);
  int steps = 0;
  building.OnBuilding().Invoked().Add([&] { ++steps; });
  building.BuildingState().SetValue(true);
  Frames(30);
  EXPECT_EQ(Balance().Value(), 0);
  EXPECT_EQ(shown.constructable->InvestedHouseResources().GetValue(), 7);
  EXPECT_EQ(shown.constructable->GetAllObjects()[0]->CurrentResources, 7);
  EXPECT_EQ(steps, 1);
  // The control is still held here: the routine ended by itself when the balance ran out.
  EXPECT_FALSE(shown.constructable->IsBuildRunning());
}

TEST_F(BuildRoutine, AStepTakesAtMostWhatThePieceLacksAndTheHouseCompletesOnce) {
  ShownHouse shown = Show(30, {1.f, 1.f});  // pieces of 15 and 15; steps of 10
  Balance().SetValue(100);
  int completed = 0;
  shown.constructable->onBuildingCompleted.Add([&] { ++completed; });
  std::vector<std::int32_t> takes;
  int before = Balance().Value();
  // The balance is already reduced when the event fires, so the difference from the previous call
  // is what this step took.
  building.OnBuilding().Invoked().Add([&] {
    takes.push_back(before - Balance().Value());
    before = Balance().Value();
  });
  building.BuildingState().SetValue(true);
  Frames(120);
  // The second step is cut from 10 to the 5 the first piece lacks. The rest is not passed on to
  // the next piece, which starts with a full step of its own.
  EXPECT_EQ(takes, (std::vector<std::int32_t>{10, 5, 10, 5}));
  EXPECT_EQ(Balance().Value(), 70);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(Held(*shown.constructable), (std::vector<std::int32_t>{15, 15}));
}

TEST_F(BuildRoutine, AHouseWithAZeroSharePieceStillCompletes) {
  // The split is 10, 0 and 10. The middle piece can take nothing and never counts as completed, so
  // the routine has to step over it to reach the third.
  ShownHouse shown = Show(20, {1.f, 0.f, 1.f});
  Balance().SetValue(100);
  int completed = 0;
  shown.constructable->onBuildingCompleted.Add([&] { ++completed; });
  building.BuildingState().SetValue(true);
  Frames(120);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(Balance().Value(), 80);
}

TEST_F(BuildRoutine, ReleasingTheControlStopsAndPressingAgainStartsTheStepsOver) {
  ShownHouse shown = Show(1000, {1.f});
  // A straight line through (0, 1) and (100, 101): step n, counted from 0, takes n + 1.
  shown.constructable->_addCount = Engine::AnimationCurve{{0.f, 1.f, 1.f, 1.f}, {100.f, 101.f, 1.f, 1.f}};
  Balance().SetValue(1000);
  building.BuildingState().SetValue(true);
  Frames(20);  // steps of 1, 2, 3 ... every 0.1 s
  building.BuildingState().SetValue(false);
  const int spent = 1000 - Balance().Value();
  // More than 3 means at least three steps ran, since the first two take 1 + 2 = 3.
  EXPECT_GT(spent, 3);
  Frames(20);
  EXPECT_EQ(1000 - Balance().Value(), spent);
  // The first step runs inside this call, so the balance is checked without a frame in between.
  building.BuildingState().SetValue(true);
  EXPECT_EQ(1000 - Balance().Value(), spent + 1);  // the first step takes the first amount again
}

TEST_F(BuildRoutine, TheHapticPlaysAlsoOnAStepThatBuildsNothing) {
  ShownHouse shown = Show(1000, {1.f});
  shown.constructable->_addCount = Engine::AnimationCurve{{0.f, 0.4f, 0.f, 0.f}};  // rounds to 0
  shown.constructable->_buildingHaptic = {true, Platform::Haptics::HapticPreset::LightImpact};
  // A balance above zero is needed, as the routine stops without one. It must remain 5, since each
  // step rounds to nothing.
  Balance().SetValue(5);
  building.BuildingState().SetValue(true);
  Frames(20);
  building.BuildingState().SetValue(false);
  // More than one play shows that the routine keeps stepping even though no step spends or builds.
  EXPECT_GT(Platform::Services::CallRecord::Count("Haptics", "Play"), 1u);
  EXPECT_EQ(Balance().Value(), 5);
}

TEST_F(BuildRoutine, AnAmountBelowZeroNeverPaysThePlayer) {
  ShownHouse shown = Show(1000, {1.f});
  // Taking -5 from the balance unchecked would raise it from 5 to 10 and push the invested amount
  // below zero.
  shown.constructable->_addCount = Engine::AnimationCurve{{0.f, -5.f, 0.f, 0.f}};
  Balance().SetValue(5);
  building.BuildingState().SetValue(true);
  Frames(20);
  building.BuildingState().SetValue(false);
  EXPECT_EQ(Balance().Value(), 5);
  EXPECT_EQ(shown.constructable->InvestedHouseResources().GetValue(), 0);
}

}  // namespace
}  // namespace BuildingsTest
