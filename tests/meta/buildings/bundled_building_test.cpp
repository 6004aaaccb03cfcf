// The bundled game's building screen: banked hammers build the first house
// while the build button is held, the house completes and hands over to the
// next, and the next run of the same data folder finds the progress.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "binding/models/data_model.hpp"
#include "engine/application.hpp"
#include "engine/content.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/prefs.hpp"
#include "engine/ui/pointer_events.hpp"
#include "engine/world.hpp"
#include "meta/buildings/builds_manager.hpp"
#include "meta/buildings/house.hpp"
#include "meta/models/building_model_interface.hpp"
#include "meta/ui/mvvm_toggle.hpp"
#include "tests/support/bundled_game.hpp"

namespace BundledBuildingTest {

namespace MVVM = Tarnwick::MVVM::Runtime;
namespace B = Game::Scripts::Runtime::Buildings;

// The id under which the hammer balance is kept in models/player. Hammers() links by it for both
// writing and reading.
constexpr const char* kAllHammers = "e2a50571-ad9f-4b77-bc97-7bc454ddf7c9";

void Boot() { TestSupport::BootBundledGame(); }
void Quit() { TestSupport::QuitBundledGame(); }

template <typename T>
T* Find(const char* name) {
  return TestSupport::FindNamed<T>(name);
}

// Each call links a fresh property to the same model entry, so a value set through one is read
// through the next. It loads the model anew, which lets it serve after the second Boot() too.
MVVM::Property<int> Hammers() {
  MVVM::Property<int> property;
  property.SetLink({Engine::Ref<MVVM::DataModel>(Engine::Content::Load<MVVM::DataModel>("models/player")), kAllHammers});
  return property;
}

TEST(BundledBuilding, HeldBuildingSpendsHammersOnTheFirstHouseAndTheNextRunKeepsIt) {
  Boot();
  // Capturing starts after Boot(), so the error count below covers the building and the handover
  // but not the start-up.
  Engine::LogCapture log;
  MVVM::BuildingModelInterface building(Engine::Content::Load<MVVM::DataModel>("models/building"));
  auto* manager = Find<B::BuildsManager>("Houses");
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(manager->CurrentHouse(), nullptr);
  EXPECT_EQ(manager->CurrentHouse()->HouseName(), "Cottage");
  EXPECT_EQ(building.AvailableBuildCount().Value(), 3);
  EXPECT_EQ(building.OpenedBuildsCount().Value(), 1);
  // Read before anything is spent and kept, because the checks after both runs need it: 1000 - 600
  // leaves 400.
  const int price = building.RequestedHouseResources().Value();
  EXPECT_EQ(price, 600);

  Hammers().SetValue(1000);
  auto* button = Find<Game::Scripts::Runtime::UI::MVVMHoldToggle>("BuildButton");
  ASSERT_NE(button, nullptr);
  Engine::UI::PointerEventData press;
  button->OnPointerDown(press);
  // The loop ends as soon as the second house opens, so the button is not held on into that house.
  // The limit of 1200 frames turns a stuck build into a failed check instead of a hang.
  for (int frame = 0; frame < 60 * 20 && building.OpenedBuildsCount().Value() < 2; ++frame)
    Engine::Player::Current().RunFrame();
  button->OnPointerUp(press);
  EXPECT_EQ(building.OpenedBuildsCount().Value(), 2);
  EXPECT_EQ(Hammers().Value(), 1000 - price);
  // The count rises before the manager moves on, so the handover gets 120 frames with the button
  // released.
  for (int frame = 0; frame < 120; ++frame) Engine::Player::Current().RunFrame();
  EXPECT_EQ(manager->CurrentHouse()->HouseName(), "Mill");
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
  Quit();

  Boot();
  // The model and the manager are looked up again, as the earlier ones belong to the run that has
  // quit.
  MVVM::BuildingModelInterface reloaded(Engine::Content::Load<MVVM::DataModel>("models/building"));
  EXPECT_EQ(reloaded.OpenedBuildsCount().Value(), 2);
  EXPECT_EQ(Find<B::BuildsManager>("Houses")->CurrentHouse()->HouseName(), "Mill");
  EXPECT_EQ(Hammers().Value(), 1000 - price);
  Quit();
}

}  // namespace BundledBuildingTest
