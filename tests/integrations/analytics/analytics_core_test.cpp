// The analytics core: the service base's checks, the level gates of the game
// roles with their overrides, the completion rules, the game service's
// stored level and its OnAnyEventSent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/application.hpp"
#include "engine/content.hpp"
#include "engine/log.hpp"
#include "engine/prefs.hpp"
#include "integrations/analytics/analytics.hpp"
#include "integrations/analytics/analytics_manager.hpp"
#include "tests/integrations/analytics/support.hpp"
#include "tests/integrations/sdk/support.hpp"

using namespace VelmoraSDK::Module::Analytics;
using AnalyticsTest::RecordingAnalytics;
using VelmoraSDK::Module::Core::Ptr;

namespace {

// A game role with a chosen step, maximum and flags.
class TestGame final : public AbstractAnalyticsGame {
 public:
  // The step, bound and flags are kept here and reach the base class through the virtual getters
  // below. The default module, None, names no module for the override settings to match, so such a
  // role depends on its step and bound alone.
  TestGame(Ptr<IAnalyticsGameService> service, Ptr<IAnalytics> analytics, int step, int max, bool ignoreLast,
           bool sendFailed, AnalyticsOverridableModule module = AnalyticsOverridableModule::None)
      : AbstractAnalyticsGame(std::move(service), std::move(analytics), module),
        _step(step), _max(max), _ignoreLast(ignoreLast), _sendFailed(sendFailed) {}
  bool IgnoreLastNotifiedLevelCompleteValue() const override { return _ignoreLast; }
  bool IsSendFailedLevelEventsEnabled() const override { return _sendFailed; }
  std::string_view LevelStartEventName() const override { return "start"; }
  std::string_view LevelCompleteEventName() const override { return "complete"; }
  std::string_view LevelFailEventName() const override { return "fail"; }
  int NotifyEveryNEvent() const override { return _step; }
  int MaxNotifyLevel() const override { return _max; }

 private:
  int _step, _max;
  bool _ignoreLast, _sendFailed;
};

// Add puts another role on the same service, and roles added this way share one recorder. A test
// that must tell two roles apart therefore has to give one of them a recorder of its own.
struct Fixture {
  std::shared_ptr<AnalyticsGameService> service = std::make_shared<AnalyticsGameService>();
  std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
  std::shared_ptr<TestGame> Add(int step, int max, bool ignoreLast = false, bool sendFailed = true,
                                AnalyticsOverridableModule module = AnalyticsOverridableModule::None) {
    auto game = std::make_shared<TestGame>(Ptr<IAnalyticsGameService>(std::shared_ptr<IAnalyticsGameService>(service)),
                                           Ptr<IAnalytics>(std::shared_ptr<IAnalytics>(analytics)), step, max,
                                           ignoreLast, sendFailed, module);
    service->AddAnalyticsGame(game);
    return game;
  }
  // Returns the levels from 0 to upTo, inclusive, whose start was reported. It compares the
  // recorder's size before and after the call, so earlier events do not matter and a level is
  // listed once however many roles report it.
  std::vector<int> StartedLevels(int upTo) {
    std::vector<int> out;
    for (int level = 0; level <= upTo; ++level) {
      const auto before = analytics->sent.size();
      service->NotifyLevelStart(level, "", nullptr);
      if (analytics->sent.size() > before) out.push_back(level);
    }
    return out;
  }
};

TEST(AnalyticsGameRoles, LevelGateTable) {
  struct Case {
    const char* what;
    int step, max;
    std::vector<int> reported;
  };
  // The levels run to 25 so that the bound shows as well as the step: 25 is a multiple of 5 but
  // above 20, and 20 is a multiple of 10 but above 15. A bound of 1 << 30 lies far above the
  // tested levels and so has no effect.
  const Case cases[] = {
      {"every 5 up to 20", 5, 20, {0, 5, 10, 15, 20}},
      {"every level without a bound", 1, 1 << 30, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18,
                                                    19, 20, 21, 22, 23, 24, 25}},
      {"a step of 0 accepts level 0 only", 0, 100, {0}},
      {"every 10 up to 15", 10, 15, {0, 10}},
  };
  for (const auto& c : cases) {
    // Each case needs a new fixture, since a role left over from an earlier case would add its own
    // levels to the result.
    Fixture f;
    f.Add(c.step, c.max);
    EXPECT_EQ(f.StartedLevels(25), c.reported) << c.what;
  }
}

TEST(AnalyticsGameRoles, AnOverrideReplacesTheStep) {
  const std::string dir = Engine::Application::persistentDataPath() + "/content";
  // The folders must exist before the stream is opened, because ofstream creates a file but not
  // its directories.
  std::filesystem::create_directories(dir + "/resources");
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // file is complete before SetFolder points the content at it. The list names 10 twice; the
  // repeat has no effect on the levels reported.
  std::ofstream(dir + "/resources/AnalyticsEventsOverrideSettings.json") << R"({
    "type": "VelmoraSDK.Module.Analytics.AnalyticsEventsOverrideSettings",
    "fields": {"ModulesToOverride": 10, "_overridableModulesData": [
      {"AnalyticsModule": "Ondrix", "GameEventsOverride": [5, 10, 10]}]}})";
  Engine::Content::SetFolder(dir);

  Fixture ondrix;
  // Step 1 with this bound would report 26 levels, 0 to 25. Getting just 5 and 10 shows that the
  // list replaces the gate: even level 0, which the step accepts, is dropped.
  ondrix.Add(1, 1 << 30, false, true, AnalyticsOverridableModule::Ondrix);
  EXPECT_EQ(ondrix.StartedLevels(25), (std::vector<int>{5, 10})) << "exactly the listed levels, whatever the step";

  Fixture notListed;
  // This module is not among the flags, so its step and bound still decide although the settings
  // are loaded.
  notListed.Add(5, 20, false, true, AnalyticsOverridableModule::Firebase);
  EXPECT_EQ(notListed.StartedLevels(20), (std::vector<int>{0, 5, 10, 15, 20}));

  // An override needs both the module's flag and its entry. With the flag alone the role falls
  // back to its step and a warning is logged, so the capture has to start before the role is used.
  Engine::LogCapture log;
  Fixture listedWithoutEntry;  // AppsFlyer (2) is in the flags, with no entry
  listedWithoutEntry.Add(5, 20, false, true, AnalyticsOverridableModule::AppsFlyer);
  EXPECT_EQ(listedWithoutEntry.StartedLevels(20), (std::vector<int>{0, 5, 10, 15, 20})) << "no entry: no override";
  EXPECT_TRUE(log.Contains("without an entry", Engine::LogLevel::Warning));

  // Built directly and not read from the file above. Game, rewarded and interstitial events have
  // separate default lists, ending at 20, 10 and 15.
  const AnalyticsEventsOverrideData defaults;
  EXPECT_EQ(defaults.GameEventsOverrideHash(), (std::set<int>{5, 10, 15, 20}));
  EXPECT_EQ(defaults.RewardedEventsOverrideHash(), (std::set<int>{5, 10}));
  EXPECT_EQ(defaults.InterstitialEventsOverrideHash(), (std::set<int>{5, 10, 15}));
}

TEST(AnalyticsGameRoles, CompletionsAreReportedOnceUnlessTheRoleIgnoresTheStoredLevel) {
  Fixture f;
  f.Add(1, 100);  // keeps to the stored level
  // The second role gets its own recorder, as both roles send the same event names. It is built by
  // hand because Add would tie it to the fixture's recorder.
  auto ignoring = std::make_shared<RecordingAnalytics>();
  auto other = std::make_shared<TestGame>(Ptr<IAnalyticsGameService>(std::shared_ptr<IAnalyticsGameService>(f.service)),
                                          Ptr<IAnalytics>(std::shared_ptr<IAnalytics>(ignoring)), 1, 100, true, true);
  f.service->AddAnalyticsGame(other);

  // The first win at 7 is reported and stored. The second win and the loss at 7 are not above the
  // stored 7, so the first role stays silent; the loss at 8 is above it and goes out as a fail.
  // The ignoring role reports all four calls.
  f.service->NotifyLevelCompleted(7, "", true, nullptr);
  f.service->NotifyLevelCompleted(7, "", true, nullptr);  // won twice
  f.service->NotifyLevelCompleted(7, "", false, nullptr);  // lost after won
  f.service->NotifyLevelCompleted(8, "", false, nullptr);
  EXPECT_EQ(f.analytics->Names(), (std::vector<std::string>{"complete", "fail"}));
  EXPECT_EQ(ignoring->Names(), (std::vector<std::string>{"complete", "complete", "fail", "fail"}));
  EXPECT_EQ(f.service->LastNotifiedLevelCompleteValue(), 7) << "a lost level stores nothing";
  EXPECT_EQ(Engine::PlayerPrefs::GetInt(AnalyticsGameService::CurrentNotifiedLevelCompleteKey), 7);

  Fixture noFailures;
  // This role ignores the stored level, so the 7 left in the preferences cannot be why level 3 is
  // silent; the flag for failures is.
  noFailures.Add(1, 100, true, false);
  noFailures.service->NotifyLevelCompleted(3, "", false, nullptr);
  EXPECT_TRUE(noFailures.analytics->sent.empty()) << "failures only where the role sends them";
}

TEST(AnalyticsGameRoles, TheStoredLevelIsReadOnceAndWrittenOnChange) {
  // Must be set before the service first needs the value, since it is read a single time and then
  // kept in memory. Level 4 is then not above the stored 4, so winning it sends nothing.
  Engine::PlayerPrefs::SetInt(AnalyticsGameService::CurrentNotifiedLevelCompleteKey, 4);
  Fixture f;
  f.Add(1, 100);
  f.service->NotifyLevelCompleted(4, "", true, nullptr);
  EXPECT_TRUE(f.analytics->sent.empty()) << "level 4 was reported in an earlier launch";
  // Deleting the key makes a write visible. The service still holds 4 in memory, so winning level
  // 4 again leaves the key absent; the change to 5 below brings it back.
  Engine::PlayerPrefs::DeleteKey(AnalyticsGameService::CurrentNotifiedLevelCompleteKey);
  f.service->NotifyLevelCompleted(4, "", true, nullptr);
  EXPECT_FALSE(Engine::PlayerPrefs::HasKey(AnalyticsGameService::CurrentNotifiedLevelCompleteKey))
      << "an unchanged value is not written again";
  f.service->NotifyLevelCompleted(5, "", true, nullptr);
  EXPECT_EQ(Engine::PlayerPrefs::GetInt(AnalyticsGameService::CurrentNotifiedLevelCompleteKey), 5);
}

TEST(AnalyticsGameRoles, OnAnyEventSentFollowsLevelEventsOnly) {
  Fixture f;
  f.Add(1, 100);
  int raised = 0;
  f.service->OnAnyEventSent().Add([&] { ++raised; });
  f.service->SendScreenShow("main", std::nullopt, nullptr);
  f.service->SendScreenAction("main", "close", 1, nullptr);
  EXPECT_EQ(raised, 0);
  // A start, a continue, a win and a loss raise the event once each, which gives 4. The two screen
  // calls go through the same service and leave the count at 0.
  f.service->NotifyLevelStart(1, "", nullptr);
  f.service->NotifyLevelContinue(1, "", nullptr);
  f.service->NotifyLevelCompleted(1, "", true, nullptr);
  f.service->NotifyLevelCompleted(2, "", false, nullptr);
  EXPECT_EQ(raised, 4);
}

TEST(AnalyticsGameRoles, RolesAreAddedOnceAndAGameServiceNeverIsARole) {
  Fixture f;
  auto game = f.Add(1, 100);
  // The same role object is offered again. Kept twice, it would turn the one level start below
  // into two events.
  f.service->AddAnalyticsGame(game);
  // A game service fits the parameter type of AddAnalyticsGame, so it compiles and has to be
  // turned away at run time.
  f.service->AddAnalyticsGame(std::make_shared<AnalyticsGameService>());
  f.service->NotifyLevelStart(1, "", nullptr);
  EXPECT_EQ(f.analytics->sent.size(), 1u);
}

TEST(AnalyticsService, BlankNamesAndFilteredEventsAreDropped) {
  struct BlockOne final : IEventFilter {
    bool CanSendEvent(std::string_view name) const override { return name != "blocked"; }
  };
  // Stored before the first send, because a filtered event is logged at Info level and the test
  // expects that line.
  SdkTest::StoreLogLevel("Info");
  Engine::LogCapture log;
  RecordingAnalytics service;
  service.SendEvent("", nullptr, false);
  service.SendEvent(" \t", nullptr, false);
  // Without a filter a named event goes straight through.
  service.SendEvent("free", nullptr, false);
  service.filter = std::make_shared<BlockOne>();
  // Forcing an event does not get it past the filter: this one is dropped, while the forced "free"
  // after it is sent.
  service.SendEvent("blocked", nullptr, true);
  service.SendEvent("free", nullptr, true);
  EXPECT_EQ(service.Names(), (std::vector<std::string>{"free", "free"}));
  // The two errors come from the empty name and the name of white space only. The filtered event
  // is logged as Info and does not add to them.
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2u);
  EXPECT_TRUE(log.Contains("Velmora:E: Recording : has empty event name", Engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("Velmora:I: Recording : blocked was blocked by filter", Engine::LogLevel::Info));
}

TEST(CommonEvents, ReachTheBoundGameServiceAndDoNothingWithoutOne) {
  CommonEvents::NotifyLevelStart(1, "none yet");  // nothing bound: no effect, no crash
  auto& locator = VelmoraSDK::Velmora::ServiceLocator();
  // The call made before this binding is not kept for later: the names checked at the end hold
  // just the two events of level 2.
  locator.Bind<IAnalyticsGameService>().AsSingleton<AnalyticsGameService>(true);
  auto service = locator.Resolve<IAnalyticsGameService>();
  auto analytics = std::make_shared<RecordingAnalytics>();
  // The role ignores the stored level, so the win at level 2 is reported whatever the preferences
  // hold. It is added to the resolved singleton, the same object that CommonEvents reaches.
  service->AddAnalyticsGame(std::make_shared<TestGame>(service, Ptr<IAnalytics>(std::shared_ptr<IAnalytics>(analytics)),
                                                       1, 100, true, true));
  CommonEvents::NotifyLevelStart(2, "x");
  CommonEvents::NotifyLevelCompleted(2, "x", true);
  EXPECT_EQ(analytics->Names(), (std::vector<std::string>{"start", "complete"}));
}

}  // namespace
