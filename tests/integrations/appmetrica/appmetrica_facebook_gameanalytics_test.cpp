// The AppMetrica, Facebook and GameAnalytics adapters over their client
// stand-ins: AppMetrica's flush after every event and its level events, and
// the Facebook and GameAnalytics services' start-up and refusals.
#include <gtest/gtest.h>

#include "engine/log.hpp"
#include "engine/player.hpp"
#include "integrations/analytics/event_filters.hpp"
#include "integrations/appmetrica/appmetrica_module.hpp"
#include "integrations/facebook/facebook_module.hpp"
#include "integrations/gameanalytics/gameanalytics_module.hpp"
#include "platform/services/call_record.hpp"
#include "tests/integrations/analytics/support.hpp"
#include "tests/integrations/firebase/support.hpp"
#include "tests/integrations/sdk/support.hpp"

using namespace VelmoraSDK::Module;
using Analytics::EventProperties;
using Platform::Services::CallRecord;

namespace {

// Checks three analytics adapters by the calls they leave in the call record, in order and with
// their arguments. Methods lists what one client was asked to do, and Started takes a service
// through Initialize and returns the status it reports. AppMetrica passes events on and flushes
// after each one, while the Facebook and GameAnalytics services start their clients but answer
// each event with an error in the log. Level events go to a recorder, so their names and
// properties can be read without a client.
std::vector<std::string> Methods(std::string_view client) {
  std::vector<std::string> out;
  for (const auto& call : CallRecord::Calls(client)) out.push_back(call.method);
  return out;
}

// The handler is added before Initialize so that a report made during the call is not missed, and
// two frames follow for a later one. As the result starts as Failed, `reported` is what tells a
// real failure from no answer at all.
Core::InitializationStatus Started(Core::IInitializable& service, bool tracking) {
  Core::InitializationStatus result = Core::InitializationStatus::Failed;
  bool reported = false;
  service.OnServiceInitialized().Add([&](Core::IInitializable*, Core::InitializationStatus s) {
    result = s;
    reported = true;
  });
  service.Initialize(tracking);
  Engine::Player::Current().RunFrames(2);
  EXPECT_TRUE(reported);
  return result;
}

}  // namespace

TEST(AppMetrica, ActivatesAndFlushesAfterEveryEvent) {
  AppMetrica::AppMetricaAnalyticsService service;
  EXPECT_EQ(Started(service, false), Core::InitializationStatus::Success);
  const EventProperties properties{{"level_number", 3}, {"level_id", "3"}};
  service.SendEvent("game_start_level", &properties, false);
  service.SendEvent("bare", nullptr, false);
  // One activation, then a report and a flush for each of the two events; a single flush at the
  // end would not match.
  EXPECT_EQ(Methods("AppMetrica"),
            (std::vector<std::string>{"activate", "reportEvent", "sendEventsBuffer", "reportEvent", "sendEventsBuffer"}));
  const auto reports = CallRecord::Calls("AppMetrica", "reportEvent");
  EXPECT_EQ(reports[0].args["json"], R"({"level_number":3,"level_id":"3"})");
  // Null properties leave the "json" argument out altogether; it is not sent as "{}".
  EXPECT_FALSE(reports[1].args.contains("json"));
  // The record lists the key by its argument name, among the secret arguments.
  EXPECT_EQ(CallRecord::Calls("AppMetrica", "activate")[0].secretArgs, std::vector<std::string>{"apiKey"});
}

TEST(AppMetrica, LevelEventsForEveryLevelWithLevelProperties) {
  SdkTest::StoreLogLevel("Info");
  Engine::LogCapture log;
  auto recording = std::make_shared<AnalyticsTest::RecordingAnalytics>();
  AppMetrica::AppMetricaAnalyticsGame game(
      nullptr, Core::Ptr<Analytics::IAnalytics>(std::static_pointer_cast<Analytics::IAnalytics>(recording)));
  // Its "level_id" clashes with the one the adapter sets itself. The adapter's value wins, the
  // clash is logged as an error, and "extra" is still added.
  const EventProperties data{{"level_id", "dup"}, {"extra", 1}};
  // A blank level id is replaced by the level number: 7 and " " give "level_number":7 and
  // "level_id":"7", a number and a text.
  game.NotifyLevelStart(7, " ", &data);
  // The flag alone decides the name: false sends "game_fail_level" and true sends
  // "game_complete_level".
  game.NotifyLevelCompleted(7, "boss", false, nullptr);
  game.NotifyLevelCompleted(7, "boss", true, nullptr);
  game.NotifyLevelContinue(7, "boss", nullptr);
  EXPECT_EQ(recording->Names(), (std::vector<std::string>{"game_start_level", "game_fail_level", "game_complete_level",
                                                          "game_continue_level"}));
  EXPECT_EQ(Analytics::ToJson(recording->sent[0].properties), R"({"level_number":7,"level_id":"7","extra":1})");
  EXPECT_TRUE(log.Contains("Velmora:E: AppMetricaAnalyticsGame already contain key level_id"));
}

TEST(Facebook, StartsWithLimitedDataUseAndRefusesEveryEvent) {
  SdkTest::StoreLogLevel("Info");
  Engine::LogCapture log;
  Facebook::FacebookAnalyticsService service;
  EXPECT_EQ(Started(service, false), Core::InitializationStatus::Success);
  // The order matters here: the data options and both advertiser settings come after "init" and
  // before "activateApp", so the limits are set by the time the app is activated.
  EXPECT_EQ(Methods("Facebook"), (std::vector<std::string>{"init", "setDataProcessingOptions",
                                                           "setAdvertiserTrackingEnabled",
                                                           "setAdvertiserIDCollectionEnabled", "activateApp"}));
  EXPECT_EQ(CallRecord::Calls("Facebook", "setDataProcessingOptions")[0].args.dump(),
            R"({"options":["LDU"],"country":0,"state":0})");
  EXPECT_EQ(CallRecord::Calls("Facebook", "setAdvertiserTrackingEnabled")[0].args["enabled"], false);
  EXPECT_TRUE(log.Contains("Velmora:I: Enable Facebook Core LDU"));

  // Blocks "x" to show that the refusal comes first: the blocked, forced "x" and the free,
  // unforced "y" each log the same error, and no line mentions the filter.
  Analytics::AnalyticsFilter::FacebookAnalyticsFilter =
      std::make_shared<Analytics::BlockedEventsFilter>(Analytics::EventConfig{{{"x"}}});
  service.SendEvent("x", nullptr, true);
  service.SendEvent("y", nullptr, false);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2u);
  EXPECT_TRUE(log.Contains("Velmora:E: Facebook Analytics event sending not supported"));
  EXPECT_FALSE(log.Contains("was blocked by filter")) << "the filter is not asked";
}

TEST(Facebook, AClientThatIsNotInitialisedFails) {
  FirebaseTest::AnswersFolder folder;
  // Makes the client answer that it is not initialised. The service must report Failed, not stay
  // silent, and must not go on to activate the app.
  folder.Answers("facebook", R"({"initialized": false})");
  Engine::LogCapture log;
  Facebook::FacebookAnalyticsService service;
  EXPECT_EQ(Started(service, true), Core::InitializationStatus::Failed);
  EXPECT_TRUE(log.Contains("Facebook SDK is not initialized", Engine::LogLevel::Error));
  EXPECT_EQ(CallRecord::Count("Facebook", "activateApp"), 0u);
}

TEST(Facebook, TheAdsAdapterInitialisesOnce) {
  SdkTest::StoreLogLevel("Info");
  Engine::LogCapture log;
  Facebook::FacebookAdsAdapter adapter;
  adapter.Initialize();
  // The second call adds nothing to the record: one "initialize" is expected for both.
  adapter.Initialize();
  adapter.SetDataProcessingOptions();
  EXPECT_EQ(Methods("AudienceNetwork"), (std::vector<std::string>{"initialize", "setDataProcessingOptions"}));
  EXPECT_TRUE(log.Contains("Velmora:I: Initializing Facebook Ads Adapter: 6.17.0"));
  EXPECT_TRUE(log.Contains("Velmora:I: Enable Facebook Audience Network LDU"));
}

TEST(GameAnalytics, StartsTheClientAndRefusesEveryEvent) {
  struct Case {
    const char* level;
    bool infoLog;
  };
  // The client's info log follows the stored log level: on for "Info", off for "Warning". The
  // level is stored before the service is made, and the record is cleared so that each pass sees
  // only its own calls.
  for (const Case& c : {Case{"Info", true}, Case{"Warning", false}}) {
    SCOPED_TRACE(c.level);
    CallRecord::Clear();
    SdkTest::StoreLogLevel(c.level);
    GameAnalytics::GameAnalyticsService service;
    EXPECT_EQ(Started(service, true), Core::InitializationStatus::Success);
    EXPECT_EQ(Methods("GameAnalytics"),
              (std::vector<std::string>{"setEnabledInfoLogBuild", "initialize", "subscribeToImpressionRevenue"}));
    EXPECT_EQ(CallRecord::Calls("GameAnalytics", "setEnabledInfoLogBuild")[0].args["enabled"], c.infoLog);
  }
  Engine::LogCapture log;
  // This service is never initialised, and the level left by the last pass is "Warning"; the
  // refusal must still be logged as an error.
  GameAnalytics::GameAnalyticsService service;
  service.SendEvent("design", nullptr, false);
  EXPECT_TRUE(log.Contains("GameAnalytics event sending not supported", Engine::LogLevel::Error));
}
