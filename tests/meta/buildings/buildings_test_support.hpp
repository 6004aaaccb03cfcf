/*
 * Builds the world that the building tests run in, without scenes or authored houses. SetUp loads
 * the models, then makes the wallet, the currency and the save; the helpers hand these same
 * objects to each house and processor, so a change through the model or the balance reaches all of
 * them. Houses come first, then Processor, which gathers them into the progression kept in the
 * fixture for later use. The clock is separate: it replaces the engine's time source for as long
 * as it exists.
 */
#pragma once
// The building screen's tests share the authored building and piggy bank
// models, a currency whose balance lives in a small model of its own, a
// clock the test moves, and houses built in code.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "binding/models/data_model.hpp"
#include "binding/models/members.hpp"
#include "engine/clock.hpp"
#include "engine/content.hpp"
#include "engine/player.hpp"
#include "meta/buildings/building_progression.hpp"
#include "meta/buildings/building_save.hpp"
#include "meta/buildings/house.hpp"
#include "meta/economy/currency_definition.hpp"
#include "meta/models/building_model_interface.hpp"
#include "meta/models/building_piggy_bank_model_interface.hpp"
#include "tests/binding/ui/ui_test_support.hpp"

namespace BuildingsTest {

namespace MVVM = Tarnwick::MVVM::Runtime;
namespace B = Game::Scripts::Runtime::Buildings;
using Game::Scripts::Runtime::Economy::CurrencyDefinition;

// A clock that stands until the test moves it.
class FakeClock {
 public:
  // The source reads this object through a captured pointer, which is why copying is deleted: a
  // copy would not be the clock that the engine reads.
  FakeClock() {
    Engine::LocalClock::SetSource([this] { return now_; });
    // A fixed offset of zero keeps results independent of the time zone of the machine.
    Engine::LocalClock::SetUtcOffset([](Engine::LocalClock::TimePoint) { return 0L; });
  }
  // Takes the source out again, so the engine does not call into a destroyed clock.
  ~FakeClock() { Engine::LocalClock::Reset(); }
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;
  // Accepts fractions of a second; the cast drops whatever is finer than the clock's own tick.
  void Advance(double seconds) {
    now_ += std::chrono::duration_cast<Engine::LocalClock::TimePoint::duration>(std::chrono::duration<double>(seconds));
  }

 private:
  // Starts 50 years of 365 days, or 18250 days, after the epoch, so a test can also step back
  // without reaching time zero.
  Engine::LocalClock::TimePoint now_ = Engine::LocalClock::TimePoint(std::chrono::hours(24 * 365 * 50));
};

class BuildingFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without the variable the content folder is looked for in the working directory.
    const char* source = std::getenv("TW_SOURCE_DIR");
    Engine::Content::SetFolder(std::filesystem::path(source ? source : ".") / "content");
    buildingModel = Engine::Content::Load<MVVM::DataModel>("models/building");
    piggyModel = Engine::Content::Load<MVVM::DataModel>("models/piggy_bank");
    // The saved members start as a new game has them.
    buildingModel->SetDefaultState();
    // The interfaces are bound after the reset, so tests begin from the default values.
    building = MVVM::BuildingModelInterface(buildingModel);
    piggy = MVVM::BuildingPiggyBankModelInterface(piggyModel);
    wallet = UiTests::Model("wallet", {UiTests::Member<MVVM::Members::IntProperty>("hammers")});
    currency = Engine::Asset::CreateInstance<CurrencyDefinition>();
    // The currency has no amount of its own; it is bound to the wallet's member.
    currency->_currency = UiTests::Bound<MVVM::Property<int>>(*wallet, "hammers");
    save = Engine::Asset::CreateInstance<B::BuildingSave>();
  }

  // Returns the currency's own property, so setting it is seen by everything that watches this
  // currency.
  MVVM::Property<int>& Balance() { return currency->_currency; }

  // A house template whose pieces are weighted by a curve through the
  // weights (flat at each); the template is inactive.
  B::House* HouseTemplate(std::int32_t cost, const std::vector<float>& weights, const std::string& name = "House") {
    UiTests::Building build;
    auto* holder = Engine::SceneObject::Create("templates");
    // Switched off before the house is added, so the template itself does not come to life.
    holder->SetActive(false);
    auto* root = UiTests::Child(holder, name);
    auto* house = root->AddComponent<B::House>();
    house->_houseName = name;
    auto* constructable = root->AddComponent<B::ConstructableHouse>();
    constructable->_currency = currency;
    constructable->_buildingModel = building;
    constructable->_houseDefaultCost = cost;
    std::vector<Engine::Keyframe> keys;
    // Keys are spread evenly from 0 to 1: three weights sit at 0, 0.5 and 1. A single weight is
    // placed at 0, because dividing by size - 1 would then divide by zero.
    for (std::size_t i = 0; i < weights.size(); ++i)
      keys.push_back({weights.size() == 1 ? 0.f : static_cast<float>(i) / static_cast<float>(weights.size() - 1),
                      weights[i], 0.f, 0.f});
    constructable->_hpDistribution = Engine::AnimationCurve(keys);
    // Single-key curves give constants: each step pays in 10, and steps are 0.1 s apart. A house
    // costing 20 therefore takes two steps.
    constructable->_addCount = Engine::AnimationCurve{{0.f, 10.f, 0.f, 0.f}};
    constructable->_delay = MVVM::ValueProvider<Engine::AnimationCurve>(Engine::AnimationCurve{{0.f, 0.1f, 0.f, 0.f}});
    // One piece for each weight, in the same order, so that curve and pieces match.
    for (std::size_t i = 0; i < weights.size(); ++i) {
      auto* piece = UiTests::Child(root, "piece " + std::to_string(i));
      constructable->_buildingObjects.emplace_back(piece->AddComponent<B::ClipBuildingObject>());
    }
    return house;
  }

  // The flag includes inactive objects, without which nothing would be found in a template. The
  // house must have such a component, as the result is dereferenced at once.
  static B::ConstructableHouse& Constructable(B::House& house) {
    return *house.gameObject()->GetComponentInChildren<B::ConstructableHouse>(true);
  }

  // A processor (multiplier switched off) over the houses.
  B::BuildingProgressionProcessor* Processor(const std::vector<B::House*>& houses) {
    // Each call replaces the fixture's progression, so whatever uses that field afterwards gets
    // the latest list. The order of the houses given is their building order.
    progression = Engine::Asset::CreateInstance<B::BuildingProgression>();
    for (B::House* house : houses) progression->_houses.emplace_back(house);
    UiTests::Building build;
    auto* object = Engine::SceneObject::Create("processor");
    auto* processor = object->AddComponent<B::BuildingProgressionProcessor>();
    processor->_save = save;
    processor->_buildingModel = building;
    processor->_buildingProgression = progression;
    processor->_currency = currency;
    return processor;
  }

  MVVM::DataModel* buildingModel = nullptr;
  MVVM::DataModel* piggyModel = nullptr;
  MVVM::DataModel* wallet = nullptr;
  MVVM::BuildingModelInterface building;
  MVVM::BuildingPiggyBankModelInterface piggy;
  CurrencyDefinition* currency = nullptr;
  B::BuildingSave* save = nullptr;
  B::BuildingProgression* progression = nullptr;
};

// At the default step 60 calls make one second of game time.
inline void Frames(int count, float delta = 1.f / 60.f) { UiTests::Frames(count, delta); }

}  // namespace BuildingsTest
