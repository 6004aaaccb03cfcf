// The Ondrix adapter within the SDK start-up: the plugin calls in order, the
// roles it installs, level and screen properties, the attribution and
// Firebase identifiers, start-up and consent events, and identifiers masked
// in the SDK's log lines.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/prefs.hpp"
#include "integrations/analytics/analytics_manager.hpp"
#include "integrations/ondrix/ondrix_module.hpp"
#include "platform/services/call_record.hpp"
#include "tests/integrations/analytics/support.hpp"
#include "tests/integrations/sdk/support.hpp"

using namespace VelmoraSDK::Module;
using Analytics::EventProperties;
using Analytics::ToJson;
using AnalyticsTest::RecordingAnalytics;
using Core::Ptr;
using Ondrix::OndrixService;
using Platform::Services::CallRecord;
using VelmoraSDK::Velmora;

namespace {

const std::string Plugin(Platform::Ondrix::PluginClass);

std::vector<std::string> PluginMethods() {
  std::vector<std::string> out;
  for (const auto& call : CallRecord::Calls(Plugin)) out.push_back(call.method);
  return out;
}

// Events the plugin was given, as "name properties".
std::vector<std::string> PluginEvents() {
  std::vector<std::string> out;
  // A call recorded without properties falls back to an empty string, so it is listed as its name
  // followed by a single space.
  for (const auto& call : CallRecord::Calls(Plugin, "logEvent"))
    out.push_back(call.args["event"].get<std::string>() + " " + call.args.value("properties", std::string()));
  return out;
}

// Searching backwards from position 0 can match only at the start, which makes this a prefix test.
// A bare event name would also match a longer name beginning the same way, so add the opening
// brace where that matters.
bool HasEvent(std::string_view prefix) {
  for (const auto& e : PluginEvents())
    if (e.rfind(prefix, 0) == 0) return true;
  return false;
}

// Installers have to be added before Initialize, and tests that need extra bindings or a stored
// log level set them before calling this. The three frames give start-up work that is spread over
// frames the time to finish, so tests can read the events straight afterwards.
void StartSdk() {
  auto& locator = Velmora::ServiceLocator();
  locator.AddInstaller(std::make_shared<Analytics::AnalyticsModuleInstaller>());
  locator.AddInstaller(std::make_shared<Ondrix::OndrixInstaller>());
  Velmora::Initialize();
  Engine::Player::Current().RunFrames(3);
}

TEST(OndrixModule, StartUpCallsThePluginInOrderThenReportsTheDevice) {
  // Stored before the start because the adapter turns the SDK's log level into the plugin's debug
  // flag while starting; setting it later would not show in "setDebug".
  SdkTest::StoreLogLevel("Info");
  Engine::LogCapture log;
  StartSdk();
  ASSERT_TRUE(Velmora::IsInitialized());
  const auto methods = PluginMethods();
  // Guards the begin() + 12 below, which would run past the end of a shorter list.
  ASSERT_GE(methods.size(), 12u);
  // Server, debug flag and COPPA setting come before "init", and the first event only after it.
  // The comparison ends at that event, as what follows is checked through the events and the
  // forced sends.
  EXPECT_EQ(std::vector<std::string>(methods.begin(), methods.begin() + 12),
            (std::vector<std::string>{"setLibraryName", "setServer", "setDebug", "disableCoppaControl",
                                      "getLibraryVersion", "currentActivity", "init", "getApplication",
                                      "enableForegroundTracking", "release", "release", "logEvent"}));
  EXPECT_EQ(CallRecord::Calls(Plugin, "setServer")[0].args["serverName"], "EU1");
  EXPECT_EQ(CallRecord::Calls(Plugin, "setDebug")[0].args["isDebug"], true) << "the SDK logs at the info level";
  EXPECT_TRUE(log.Contains("Velmora:I: Initialize Ondrix"));
  const auto events = PluginEvents();
  ASSERT_EQ(events.size(), 2u);
  // Only the beginning is compared, since the device model and the start-up time differ from run
  // to run.
  EXPECT_EQ(events[0].rfind("application_start {\"model\":", 0), 0u) << events[0];
  EXPECT_EQ(events[1].rfind("vm_sdk_init {\"time_since_startup\":", 0), 0u) << events[1];
  EXPECT_EQ(CallRecord::Count(Plugin, "forceSendEvents"), 2u) << "both are forced";
  EXPECT_TRUE(log.Contains("Velmora:I: Ondrix: Force Send Events"));

  auto manager = Velmora::ServiceLocator().Resolve<Analytics::IAnalyticsManager>();
  ASSERT_TRUE(manager);
  // Services are looked up by role interface. With no Firebase service bound, the second lookup
  // gives an empty pointer and logs a line instead of failing.
  EXPECT_TRUE(manager->GetService<Analytics::IOndrix>());
  EXPECT_FALSE(manager->GetService<Analytics::IFirebaseAnalytics>());
  EXPECT_TRUE(log.Contains("Service with type IFirebaseAnalytics is empty"));
}

TEST(OndrixModule, APlayedLevelSendsStartAndCompletionThroughCommonEvents) {
  StartSdk();
  // An empty level id is replaced by the level number as text, so 7 is sent with "level_id":"7".
  Analytics::CommonEvents::NotifyLevelStart(7, "");
  Analytics::CommonEvents::NotifyLevelCompleted(7, "", true);
  Analytics::CommonEvents::NotifyLevelCompleted(7, "", true);
  // The last argument chooses the event: true sends "game_complete_level", false
  // "game_fail_level".
  Analytics::CommonEvents::NotifyLevelCompleted(7, "", false);
  const auto events = PluginEvents();
  // Two start-up events plus the four notifications above, which is why the level events begin at
  // index 2.
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(events[2], R"(game_start_level {"level_number":7,"level_id":"7"})");
  EXPECT_EQ(events[3], R"(game_complete_level {"level_number":7,"level_id":"7"})");
  EXPECT_EQ(events[4], events[3]) << "Ondrix reports every completion";
  EXPECT_EQ(events[5], R"(game_fail_level {"level_number":7,"level_id":"7"})");
}

// Gives back a reference for convenience while the caller's pointer keeps the object alive. That
// same pointer is what the tests wrap and pass to the role under test, so it must be filled before
// the role is built.
RecordingAnalytics& Recorder(std::shared_ptr<RecordingAnalytics>& keep) {
  keep = std::make_shared<RecordingAnalytics>();
  return *keep;
}

TEST(OndrixModule, LevelPropertiesKeepTheRealLevelAndLogCollisions) {
  Engine::LogCapture log;
  std::shared_ptr<RecordingAnalytics> keep;
  RecordingAnalytics& analytics = Recorder(keep);
  auto gameService = std::make_shared<Analytics::AnalyticsGameService>();
  // Built directly on the recorder without starting the SDK, so the list of sent events holds
  // nothing but what this object sends.
  Ondrix::OndrixGame game{Ptr<Analytics::IAnalyticsGameService>(std::shared_ptr<Analytics::IAnalyticsGameService>(gameService)),
                          Ptr<Analytics::IAnalytics>(std::shared_ptr<Analytics::IAnalytics>(keep))};
  // Two keys clash with those a level event sets itself and "mode" does not, so one map covers
  // both cases.
  const EventProperties data{{"level_number", 99}, {"mode", "hard"}, {"level_id", "fake"}};
  // The arguments win: 3 and "forest" are sent, 99 and "fake" are dropped with an error line each,
  // and "mode" is appended after the level keys.
  game.NotifyLevelStart(3, "forest", &data);
  // A blank id counts as missing just as an empty one does, so the level number 3 stands in for
  // it.
  game.NotifyLevelContinue(3, " ", nullptr);
  // Here the level number 4 replaces the 99 from the data. A screen event sets no level id of its
  // own, so "fake" does not clash and is passed through, unlike in the level start above.
  game.SendScreenShow("win", 4, &data);
  // Whether a missing level is worth a warning depends on the screen: "main" is accepted silently,
  // while "game" and "lose" below each log one. The events are sent in each case, just without a
  // level number.
  game.SendScreenShow("main", std::nullopt, nullptr);
  game.SendScreenShow("game", std::nullopt, nullptr);
  game.SendScreenAction("lose", "try_again", std::nullopt, nullptr);
  ASSERT_EQ(analytics.sent.size(), 6u);
  EXPECT_EQ(ToJson(analytics.sent[0].properties), R"({"level_number":3,"level_id":"forest","mode":"hard"})");
  EXPECT_TRUE(log.Contains("Velmora:E: OndrixGame already contain key level_number", Engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("Velmora:E: OndrixGame already contain key level_id", Engine::LogLevel::Error));
  EXPECT_EQ(analytics.sent[1].name, "game_continue_level");
  EXPECT_EQ(ToJson(analytics.sent[1].properties), R"({"level_number":3,"level_id":"3"})");
  EXPECT_EQ(analytics.sent[2].name, "screen_show");
  EXPECT_EQ(ToJson(analytics.sent[2].properties), R"({"screen":"win","level_number":4,"mode":"hard","level_id":"fake"})")
      << "a given level number replaces the data's";
  EXPECT_EQ(ToJson(analytics.sent[3].properties), R"({"screen":"main"})");
  EXPECT_EQ(ToJson(analytics.sent[5].properties), R"({"screen":"lose","action":"try_again"})");
  EXPECT_EQ(analytics.sent[5].name, "screen_action");
  EXPECT_TRUE(log.Contains("Velmora:W: SendScreenShow: Please pass level argument for game screen!"));
  EXPECT_TRUE(log.Contains("Velmora:W: SendScreenAction: Please pass level argument for lose screen!"));
  EXPECT_FALSE(log.Contains("for main screen"));
}

TEST(OndrixModule, AttributionIdIsSentForcedAndMaskedInLogLines) {
  SdkTest::StoreLogLevel("Info");
  StartSdk();
  // Capturing starts after the SDK has started, so the sweep at the end covers only lines written
  // from here on.
  Engine::LogCapture log;
  auto service = Velmora::ServiceLocator().Resolve<OndrixService>();
  ASSERT_TRUE(service);
  // Start-up has already forced some sends, so the check below works with the difference rather
  // than a total.
  const auto forcedBefore = CallRecord::Count(Plugin, "forceSendEvents");
  // The status selects the event name: Initialized gives "appsflyer_sdk_init", Updated gives
  // "appsflyer_id_changed". In both cases the plugin also receives the full id through its own
  // call.
  service->SetAppsFlyerId("1700000000000-7654321", Analytics::ServiceStatus::Initialized);
  service->SetAppsFlyerId("1700000000001-1111111", Analytics::ServiceStatus::Updated);
  EXPECT_TRUE(HasEvent(R"(appsflyer_sdk_init {"appsflyer_device_id":"1700000000000-7654321"})"));
  EXPECT_TRUE(HasEvent(R"(appsflyer_id_changed {"appsflyer_device_id":"1700000000001-1111111"})"));
  EXPECT_EQ(CallRecord::Count(Plugin, "forceSendEvents"), forcedBefore + 2);
  const auto ids = CallRecord::Calls(Plugin, "setAppsFlyerId");
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_EQ(ids[0].args["id"], "1700000000000-7654321");
  EXPECT_TRUE(log.Contains(R"(Velmora:I: Ondrix: appsflyer_sdk_init: {"appsflyer_device_id":"****4321"})"));
  // Both ids begin with these ten digits, so a single search finds either of them unmasked.
  for (const auto& e : log.entries()) EXPECT_EQ(e.message.find("1700000000"), std::string::npos) << e.message;
}

// A Firebase and an attribution service as the analytics layer sees them.
class FakeIds final : public Analytics::AbstractAnalyticsService,
                      public Analytics::IFirebaseAnalytics,
                      public Analytics::IAppsFlyerAnalytics {
 public:
  // Static so that the test can change the id without holding the object the locator creates.
  // Statics outlive a test, so the test resets them before use.
  static inline std::string userId;
  static inline int asked = 0;
  Analytics::IEventFilter* EventFilter() const override { return nullptr; }
  std::string ServiceName() const override { return "FakeIds"; }
  // Reports success within the call itself, so the service counts as started without waiting for a
  // later frame.
  void Initialize(bool tracking) override {
    AbstractInitializable::Initialize(tracking);
    InvokeOnServiceInitialized(Core::InitializationStatus::Success);
  }
  // Answers before returning, so the resulting event does not depend on further frames. The
  // counter shows whether the id was requested again.
  void GetAnalyticsInstanceId(std::function<void(std::optional<std::string>)> callback) override {
    ++asked;
    callback(std::string("app-instance-0001"));
  }
  std::string GetUserId() override { return userId; }

 protected:
  // Events routed to this fake are dropped; the checks read what the Ondrix plugin was given.
  void SendEventToService(std::string_view, const EventProperties*, bool) override {}
};

TEST(OndrixModule, FirebaseIdOncePerInstallAndTheAttributionIdEvery30Seconds) {
  FakeIds::userId.clear();
  FakeIds::asked = 0;
  // Bound before the start, so the analytics module finds it while starting its services. The one
  // object fills both the Firebase and the attribution role.
  Velmora::ServiceLocator().Bind<FakeIds>().AsSingleton<FakeIds>(true);
  StartSdk();
  EXPECT_TRUE(HasEvent(R"(sdk_fbs_app_instance_id {"app_instance_id":"app-instance-0001"})"));
  // The sent mark is kept in the player preferences, which is what makes the rule hold per
  // installation and not per run.
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("Velmora.Analytics.FirebaseIdSent"), 1);
  auto events = Velmora::ServiceLocator().Resolve<Analytics::AnalyticsServicesEvents>();
  ASSERT_TRUE(events);
  // With the mark set, this returns without even asking the service for the id, so the counter
  // stays at 1.
  events->SendFirebaseIdIfNeeded();
  EXPECT_EQ(FakeIds::asked, 1) << "sent once per installation";

  events->StartAppsFlyerIdCheck();
  auto& player = Engine::Player::Current();
  player.RunFrame(1.f);
  EXPECT_EQ(CallRecord::Count(Plugin, "setAppsFlyerId"), 0u) << "no id yet";
  // The id exists from now on, but the check polls: it looked once while the id was empty and
  // notices the new one only at its next look.
  FakeIds::userId = "af-1";
  for (int i = 0; i < 28; ++i) player.RunFrame(1.f);  // 29 s since the first look
  EXPECT_EQ(CallRecord::Count(Plugin, "setAppsFlyerId"), 0u) << "the next look is 30 s of real time later";
  // These two frames carry the wait past 30 seconds, so the second look happens and finds "af-1".
  player.RunFrame(1.f);
  player.RunFrame(1.f);
  EXPECT_EQ(CallRecord::Count(Plugin, "setAppsFlyerId"), 1u);
  EXPECT_TRUE(HasEvent("appsflyer_sdk_init"));
  // 31 frames of one second are longer than one interval, so at least one look falls within them
  // and compares the same id again.
  for (int i = 0; i < 31; ++i) player.RunFrame(1.f);
  EXPECT_EQ(CallRecord::Count(Plugin, "setAppsFlyerId"), 1u) << "an unchanged id is not passed again";
  // A different id after the first one is passed on as a change, so the event is
  // "appsflyer_id_changed" and not a second "appsflyer_sdk_init".
  FakeIds::userId = "af-2";
  for (int i = 0; i < 31; ++i) player.RunFrame(1.f);
  EXPECT_EQ(CallRecord::Count(Plugin, "setAppsFlyerId"), 2u);
  EXPECT_TRUE(HasEvent(R"(appsflyer_id_changed {"appsflyer_device_id":"af-2"})"));
}

class ThrowingService final : public Analytics::AbstractAnalyticsService {
 public:
  Analytics::IEventFilter* EventFilter() const override { return nullptr; }
  std::string ServiceName() const override { return "Throwing"; }
  // Leaves by exception without ever reporting a status, so the Failed status in the log has to
  // come from the code that starts the services.
  void Initialize(bool) override { throw std::runtime_error("native plugin missing"); }

 protected:
  void SendEventToService(std::string_view, const EventProperties*, bool) override {}
};

TEST(OndrixModule, AServiceWhoseStartThrowsFailsAndTheModuleStillCompletes) {
  SdkTest::StoreLogLevel("Info");
  Engine::LogCapture log;
  Velmora::ServiceLocator().Bind<ThrowingService>().AsSingleton<ThrowingService>(true);
  StartSdk();
  EXPECT_TRUE(Velmora::IsInitialized());
  // The line names the class, ThrowingService, and not the "Throwing" returned by ServiceName().
  EXPECT_TRUE(log.Contains("Velmora:E: Service ThrowingService initialized with status Failed"));
  auto manager = Velmora::ServiceLocator().Resolve<Analytics::IAnalyticsManager>();
  // The service is still bound in the locator, but the manager does not hand out one that failed
  // to start.
  EXPECT_FALSE(manager->GetService<ThrowingService>());
  EXPECT_TRUE(manager->GetService<OndrixService>());
  EXPECT_TRUE(HasEvent("application_start")) << "the other services go on";
}

TEST(OndrixModule, StartUpAndConsentEvents) {
  std::shared_ptr<RecordingAnalytics> keep;
  RecordingAnalytics& analytics = Recorder(keep);
  Ondrix::OndrixUser user{Ptr<Analytics::IAnalytics>(std::shared_ptr<Analytics::IAnalytics>(keep))};
  std::map<Core::ModuleType, Core::ModuleInfo> infos;
  // The flag on a step marks time spent waiting for the user. Of this module's 3 seconds, 2.5 are
  // such time, leaving an "init_time_no_user" of 0.5; the whole start-up likewise goes from 4 to
  // 1.5.
  infos[Core::ModuleType::PrivacyPolicy] =
      Core::ModuleInfo{"PrivacyPolicy", 3.f, {{"user_gdpr_time", 2.5f, true}, {"load", 0.25f, false}}};
  // No step here waits for the user, so this module's entry gets no "init_time_no_user" key.
  infos[Core::ModuleType::Analytics] = Core::ModuleInfo{"Analytics", 0.5f, {{"Ondrix", 0.5f, false}}};
  user.SendVelmoraSdkInited(Core::VelmoraInitInfo(1.5f, 4.f, infos));
  // The duration is sent as text rounded to two decimals, 3.456 becoming "3.46", while the count
  // stays a number.
  user.SendCmpClosed(Analytics::CmpInfo{"TCSTRING", "1~2.3", 2, 3.456f});
  user.SendTryShowUpdateCmp(3);
  ASSERT_EQ(analytics.sent.size(), 3u);
  EXPECT_EQ(analytics.sent[0].name, "vm_sdk_init");
  EXPECT_TRUE(analytics.sent[0].force);
  EXPECT_EQ(ToJson(analytics.sent[0].properties),
            R"({"time_since_startup":1.5,"sdk_init_time":4,"sdk_init_time_no_user":1.5,"modules_info":{)"
            R"("PrivacyPolicy":{"user_gdpr_time":2.5,"load":0.25,"init_time":3,"init_time_no_user":0.5},)"
            R"("Analytics":{"Ondrix":0.5,"init_time":0.5}}})");
  EXPECT_EQ(analytics.sent[1].name, "cmp_choice");
  EXPECT_TRUE(analytics.sent[1].force);
  EXPECT_EQ(ToJson(analytics.sent[1].properties),
            R"({"num":2,"tcf_string":"TCSTRING","addtl_consents":"1~2.3","time":"3.46"})");
  EXPECT_EQ(analytics.sent[2].name, "cmp_update_try_show");
  EXPECT_FALSE(analytics.sent[2].force);
  EXPECT_EQ(ToJson(analytics.sent[2].properties), R"({"num":3})");

  // With the map empty, "sdk_init_time_no_user" disappears together with the modules, as there is
  // no user time left to subtract.
  infos.erase(Core::ModuleType::PrivacyPolicy);
  infos.erase(Core::ModuleType::Analytics);
  user.SendVelmoraSdkInited(Core::VelmoraInitInfo(1.f, 2.f, infos));
  EXPECT_EQ(ToJson(analytics.sent[3].properties), R"({"time_since_startup":1,"sdk_init_time":2})")
      << "no modules timed: no \"modules_info\"";
}

}  // namespace

namespace {

TEST(OndrixModule, AdvertisingRolesJoinOnlyWhereAdvertisingIsSetUp) {
  auto& locator = Velmora::ServiceLocator();
  // Only the advertising section is bound, and before the start, because the roles are chosen
  // while the SDK starts.
  Analytics::BindSettingsSection(locator, &Core::Settings::AdvertisingSettings);
  StartSdk();
  auto manager = locator.Resolve<Analytics::IAnalyticsManager>();
  ASSERT_TRUE(manager);
  Analytics::MediationAdActionParams p;
  // The ad type becomes part of the event name: RewardedVideo is reported as "ad_reward_show". The
  // creative id is left unset and still appears, as an empty string.
  p.AdType = Analytics::AdType::RewardedVideo;
  p.MediationName = "Med";
  p.Placement = "shop";
  manager->AnalyticsMediationAdsService()->SendAdShow(p);
  manager->AnalyticsMediationAdsService()->SendMediationInit("Med", "1.0");
  Analytics::CrossPromoAdParams cp;
  cp.AdType = Analytics::AdType::Banner;
  // The call is valid without a cross-promotion role; it simply produces no plugin event.
  manager->AnalyticsCrossPromoAdsService()->SendAdShow(cp);
  EXPECT_TRUE(HasEvent(R"(ad_reward_show {"med":"Med","num":1,"placement":"shop","creative_id":""})"));
  EXPECT_TRUE(HasEvent(R"(med_sdk_init {"med":"Med","ver":"1.0"})"));
  EXPECT_FALSE(HasEvent("ad_banner_show_cp")) << "no cross-promotion section: no cross-promotion roles";
}

}  // namespace
