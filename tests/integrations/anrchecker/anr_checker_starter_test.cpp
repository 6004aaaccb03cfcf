// The game's watchdog starter: one watchdog a frame after the first level
// load, none without auto start, the test event, and the stop when destroyed.
#include <gtest/gtest.h>

#include "engine/player.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "integrations/anrchecker/anr_checker_starter.hpp"
#include "platform/services/call_record.hpp"

using Game::Scripts::Integrations::AnrCheckerStarter;
using Platform::Services::CallRecord;
using Tarnwick::SceneManagement::Runtime::WorldGraphManager;

namespace {

// Drives the starter through its life and reads the results from the recorded calls to the native
// watchdog class. A level load is announced by raising the event by hand, frames are run to let
// the starter act, and the counts of "new", "start", "generateTestAnr" and "stop" tell what
// reached the native side.
constexpr std::string_view Native = Platform::AnrChecker::WatchdogClass;

void LevelLoaded() { WorldGraphManager::Level().AfterLoad.Raise(nullptr, nullptr, Engine::Scene()); }

AnrCheckerStarter* MakeStarter(bool autoStart) {
  auto* object = Engine::SceneObject::Create("Starter");
  // The object stays inactive while the component is added, so `_isAutoStart` has its value before
  // activation turns the starter on.
  object->SetActive(false);
  auto* starter = object->AddComponent<AnrCheckerStarter>();
  starter->_isAutoStart = autoStart;
  object->SetActive(true);
  return starter;
}

TEST(AnrCheckerStarter, StartsOneWatchdogAFrameAfterTheFirstLevelLoad) {
  AnrCheckerStarter::GenerateANR();  // no starter yet: nothing
  AnrCheckerStarter* starter = MakeStarter(true);
  AnrCheckerStarter::GenerateANR();  // no watchdog yet: nothing
  LevelLoaded();
  // The load alone creates nothing yet; the watchdog appears only once frames have run.
  EXPECT_EQ(starter->anrChecker, nullptr);
  Engine::Player::Current().RunFrames(2);
  ASSERT_NE(starter->anrChecker, nullptr);
  EXPECT_EQ(CallRecord::Count(Native, "start"), 1u);
  LevelLoaded();
  Engine::Player::Current().RunFrames(2);
  EXPECT_EQ(CallRecord::Count(Native, "new"), 1u) << "a second load does nothing";
  EXPECT_EQ(CallRecord::Count(Native, "generateTestAnr"), 0u);

  AnrCheckerStarter::GenerateANR();
  EXPECT_EQ(CallRecord::Count(Native, "generateTestAnr"), 1u);
  starter->SetEnabled(false);
  AnrCheckerStarter::GenerateANR();
  EXPECT_EQ(CallRecord::Count(Native, "generateTestAnr"), 1u) << "only enabled starters";

  Engine::Destroy(starter->gameObject());
  // The destruction is given a frame to take effect before the stop is counted.
  Engine::Player::Current().RunFrame();
  EXPECT_EQ(CallRecord::Count(Native, "stop"), 1u) << "stopped with its starter";
}

TEST(AnrCheckerStarter, WithoutAutoStartNoWatchdogIsMade) {
  AnrCheckerStarter* starter = MakeStarter(false);
  LevelLoaded();
  Engine::Player::Current().RunFrames(2);
  EXPECT_EQ(starter->anrChecker, nullptr);
  EXPECT_EQ(CallRecord::Count(Native, "new"), 0u);
}

}  // namespace
