// Automatic saving: the timed count on scaled time, and the quit, focus and
// pause triggers.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/application.hpp"
#include "engine/player.hpp"
#include "engine/time.hpp"
#include "framework/saving/auto_saver.hpp"
#include "framework/saving/save_system.hpp"
#include "tests/framework/saving/saving_test_support.hpp"

namespace {

using namespace SavingTest;
using Saving::AutoSaver;
using Saving::AutosavingSettings;

// GoogleTest builds a new fixture for each test, so saves starts at zero every time. It counts
// raises of onBeforeAutoSave, not files written.
class AutoSaverTest : public ::testing::Test {
 protected:
  // The handler captures the fixture and is added after Initialize, so a save raised inside
  // Initialize would not be counted.
  AutoSaver* Make(const AutosavingSettings& settings) {
    auto* object = Engine::SceneObject::Create("autosaver");
    auto* saver = object->AddComponent<AutoSaver>();
    saver->Initialize(settings);
    saver->onBeforeAutoSave.Add([this] { ++saves; });
    return saver;
  }

  // Sets the interval alone; the event switches keep their defaults, so the save on quit stays on
  // unless a test turns it off.
  static AutosavingSettings Interval(float seconds, bool enabled = true) {
    AutosavingSettings settings;
    settings.autosaveInterval = {enabled, seconds};
    return settings;
  }

  Engine::Player& player = Engine::Player::Current();
  int saves = 0;
};

TEST_F(AutoSaverTest, DefaultsAreTwoMinutesAndQuit) {
  const AutosavingSettings settings;
  EXPECT_TRUE(settings.autosaveInterval.Enabled);
  EXPECT_EQ(settings.autosaveInterval.Value, 120.f);
  EXPECT_TRUE(settings.onApplicationQuit);
  EXPECT_FALSE(settings.onApplicationLooseFocus);
  EXPECT_FALSE(settings.onApplicationPause);
}

TEST_F(AutoSaverTest, SavesEveryIntervalOfGameTime) {
  AutoSaver* saver = Make(AutosavingSettings{});
  EXPECT_EQ(saver->gameObject()->scene(), Engine::SceneManager::PersistentScene());
  int first = 0;
  // The 100 frames beyond the expected 7200 leave room for rounding and still end the loop if no
  // save comes; first then stays 0 and the check below fails.
  for (int frame = 1; frame <= 7300 && first == 0; ++frame) {
    player.RunFrame();
    if (saves == 1) first = frame;
  }
  // 7200 frames of 1/60 s, give or take the sum's rounding.
  EXPECT_NEAR(first, 7200, 1);
  EXPECT_EQ(saver->timePassed(), 0.f);
  // Counting again from frame 1 shows that the second interval is a full one, measured from the
  // first save.
  int second = 0;
  for (int frame = 1; frame <= 7300 && second == 0; ++frame) {
    player.RunFrame();
    if (saves == 2) second = frame;
  }
  EXPECT_NEAR(second, 7200, 1);
}

TEST_F(AutoSaverTest, TheCountStopsWithTheTimeScaleAndDropsItsRemainder) {
  // The interval is shorter than a frame: 1/60 s is about 0.0167 s, so the 0.0067 s left over must
  // be dropped, not carried into the next frame.
  AutoSaver* saver = Make(Interval(0.01f));
  player.RunFrame();  // 1/60 s: one save, not one per 0.01 s
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(saver->timePassed(), 0.f);

  saves = 0;
  Engine::Time::SetTimeScale(0.f);
  player.RunFrames(600);
  EXPECT_EQ(saves, 0) << "paused game time counts nothing";
  EXPECT_EQ(saver->timePassed(), 0.f);
}

TEST_F(AutoSaverTest, ASaverNotAllowedToSaveStillRestartsItsCount) {
  AutoSaver* saver = Make(Interval(0.5f));
  saver->saveAllowed = false;
  // 40 frames are about 0.67 s, past the 0.5 s interval. A count that waited for permission would
  // stand at 0.67; a restarted one stands near 0.17.
  player.RunFrames(40);
  EXPECT_EQ(saves, 0);
  EXPECT_LT(saver->timePassed(), 0.5f);
  saver->InvokeSave();
  player.SetFocus(false);
  player.SetPause(true);
  EXPECT_EQ(saves, 0);
  saver->saveAllowed = true;
  saver->InvokeSave();
  EXPECT_EQ(saves, 1);
}

TEST_F(AutoSaverTest, ApplicationEventsSaveOnlyWhenSwitchedOn) {
  struct Case {
    const char* name;
    bool quit, focus, pause;
    // Running totals since the start of the case, not saves per step: "all" goes 1 on focus loss,
    // still 1 on gain, 2 on pause, still 2 on resume, 3 on quit.
    int afterFocusLoss, afterFocusGain, afterPause, afterResume, afterQuit;
  };
  const std::vector<Case> cases = {
      {"defaults", true, false, false, 0, 0, 0, 0, 1},
      {"focus", false, true, false, 1, 1, 1, 1, 1},
      {"pause", false, false, true, 0, 0, 1, 1, 1},
      {"all", true, true, true, 1, 1, 2, 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The handlers of all cases add to the same counter, so a saver left from the case before
    // would spoil the totals.
    Engine::Statics::ResetAll();
    saves = 0;
    // With the timer off, only the application events can raise a save.
    AutosavingSettings settings = Interval(120.f, false);
    settings.onApplicationQuit = c.quit;
    settings.onApplicationLooseFocus = c.focus;
    settings.onApplicationPause = c.pause;
    AutoSaver* saver = Make(settings);
    player.RunFrames(3);
    player.SetFocus(false);
    EXPECT_EQ(saves, c.afterFocusLoss);
    player.SetFocus(true);
    EXPECT_EQ(saves, c.afterFocusGain);
    player.SetPause(true);
    EXPECT_EQ(saves, c.afterPause);
    player.SetPause(false);
    EXPECT_EQ(saves, c.afterResume);
    EXPECT_EQ(saver->timePassed(), 0.f) << "a disabled interval does not count";
    player.Quit();
    EXPECT_EQ(saves, c.afterQuit);
  }
}

TEST_F(AutoSaverTest, TheSaveSystemSavesWhenTheApplicationQuits) {
  auto* a = MakeSave<KeyValueSave>("a");
  Saving::SaveSystem* system = MakeSystem({a});
  system->_autosavingSettings = Interval(1.f);
  system->Init();
  a->Set("x", std::int32_t{1});
  const std::string file = Engine::Application::persistentDataPath() + "/saves/save/a.save";
  player.RunFrames(30);
  EXPECT_FALSE(std::filesystem::exists(file));
  // 61 frames in all, one more than the 60 that make up a second, to allow for rounding of the
  // sum.
  player.RunFrames(31);
  system->WaitForWrites();  // the timed save is written on the writer thread
  EXPECT_TRUE(std::filesystem::exists(file)) << "the timed save";
  // Without the removal, the last check would pass on the timed save's file. There is no wait
  // after Quit: the file must be there when it returns.
  std::filesystem::remove(file);
  player.Quit();
  EXPECT_TRUE(std::filesystem::exists(file)) << "the save on quit";
}

}  // namespace
