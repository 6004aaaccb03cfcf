// The Firebase adapter over its client stand-in: the dependency check and
// the log-level map, properties as Firebase parameters, the instance id, and
// the game and advertising roles' events.
#include <gtest/gtest.h>

#include "engine/log.hpp"
#include "engine/player.hpp"
#include "integrations/analytics/event_filters.hpp"
#include "integrations/firebase/firebase_analytics.hpp"
#include "platform/services/call_record.hpp"
#include "tests/integrations/analytics/support.hpp"
#include "tests/integrations/firebase/support.hpp"
#include "tests/integrations/sdk/support.hpp"

using namespace VelmoraSDK::Module;
using Analytics::EventProperties;
using Firebase::FirebaseAnalyticsService;
using Platform::Services::CallRecord;

namespace {

const std::string Client = "FirebaseAnalytics";

// Holds what the handlers write to. They capture it by reference, so it has to stay alive for as
// long as one of them can still be called.
struct Started {
  std::shared_ptr<FirebaseAnalyticsService> service = std::make_shared<FirebaseAnalyticsService>();
  std::vector<std::string> order;
};

void Start(Started& s) {
  // Added before Initialize so that no notice is missed. This event belongs to the class and not
  // to the service object, unlike the one below.
  FirebaseAnalyticsService::OnFirebaseDependenciesReady().Add([&s] { s.order.push_back("ready"); });
  s.service->OnServiceInitialized().Add([&s](Core::IInitializable*, Core::InitializationStatus status) {
    // Every status other than Success is noted as "Failed".
    s.order.push_back(status == Core::InitializationStatus::Success ? "Success" : "Failed");
  });
  s.service->Initialize(true);
  Engine::Player::Current().RunFrames(3);
}

}  // namespace

TEST(FirebaseAnalytics, AvailableDependenciesSetTheLogLevelThenAnnounceReadiness) {
  struct Case {
    const char* sdkLevel;
    const char* clientLevel;  // none: left unchanged
  };
  // Info is the level whose name changes, to Debug. None has no counterpart: the client's level is
  // left alone and an error is logged, yet start-up still ends in Success.
  for (const Case& c : {Case{"Info", "Debug"}, Case{"Warning", "Warning"}, Case{"Error", "Error"}, Case{"None", nullptr}}) {
    SCOPED_TRACE(c.sdkLevel);
    // Each round expects exactly one setLogLevel and one defaultInstance call, so the calls of the
    // round before have to go.
    CallRecord::Clear();
    SdkTest::StoreLogLevel(c.sdkLevel);
    Engine::LogCapture log;
    Started s;
    Start(s);
    EXPECT_EQ(s.order, (std::vector<std::string>{"ready", "Success"}));
    const auto levels = CallRecord::Calls(Client, "setLogLevel");
    if (c.clientLevel) {
      ASSERT_EQ(levels.size(), 1u);
      EXPECT_EQ(levels[0].args["level"], c.clientLevel);
    } else {
      EXPECT_TRUE(levels.empty());
      EXPECT_TRUE(log.Contains("Unsupported LogLevel", Engine::LogLevel::Error));
    }
    EXPECT_EQ(CallRecord::Count(Client, "defaultInstance"), 1u);
    // The handler in the static event refers to this round's Started, which ends with the loop
    // body. Left in place, it would write to a dead object in the next round.
    FirebaseAnalyticsService::OnFirebaseDependenciesReady().Clear();
  }
}

TEST(FirebaseAnalytics, UnavailableDependenciesFailWithTheStatusName) {
  SdkTest::StoreLogLevel("Info");
  FirebaseTest::AnswersFolder folder;
  // The status name is spelled as in the expected log line and comes back unchanged, so the two
  // must be edited together.
  folder.Answers("firebase_analytics", R"({"dependencyStatus": "UnavilableMissing"})");
  Engine::LogCapture log;
  Started s;
  Start(s);
  // No "ready" comes first: readiness is announced only when the dependencies are available.
  EXPECT_EQ(s.order, (std::vector<std::string>{"Failed"}));
  EXPECT_TRUE(log.Contains("Velmora:I: Initialize Firebase"));
  EXPECT_TRUE(log.Contains("Velmora:E: Could not resolve all Firebase dependencies: UnavilableMissing"));
  EXPECT_EQ(CallRecord::Count(Client, "setLogLevel"), 0u);
}

TEST(FirebaseAnalytics, PropertiesBecomeParametersByType) {
  SdkTest::StoreLogLevel("Info");
  Engine::LogCapture log;
  FirebaseAnalyticsService service;
  // One value for each supported type. 1 << 40 is 1099511627776, too large for 32 bits, so a
  // narrowing on the way would show.
  const EventProperties properties{{"float", 1.5f},        {"int", 7},       {"double", 1.5},
                                   {"long", std::int64_t{1} << 40}, {"bool", true}, {"text", "t"},
                                   {"absent", nullptr},    {"char", 'c'}};
  service.SendEvent("mixed", &properties, false);
  service.SendEvent("bare", nullptr, false);
  const EventProperties none;
  service.SendEvent("empty", &none, true);

  const auto calls = CallRecord::Calls(Client, "logEvent");
  ASSERT_EQ(calls.size(), 3u);
  // The float goes out as the text "1.5" but the double as the number 1.5. Whole numbers stay
  // numbers, true becomes "True", the char becomes text, and nullptr becomes "" with its key kept.
  // The order is that of the properties.
  EXPECT_EQ(calls[0].args["parameters"].dump(),
            R"({"float":"1.5","int":7,"double":1.5,"long":1099511627776,"bool":"True","text":"t","absent":"","char":"c"})");
  // A null pointer leaves the parameters out altogether, and so does the empty map in the next
  // check.
  EXPECT_FALSE(calls[1].args.contains("parameters"));
  EXPECT_FALSE(calls[2].args.contains("parameters")) << "an empty map is logged by name only";
  const auto parameters = Firebase::ToParameters(properties);
  // std::get throws if the variant holds another type, so this also proves that a plain int is
  // widened to 64 bits. The indexes follow the order of the properties.
  EXPECT_EQ(std::get<std::int64_t>(parameters[1].Value), 7);
  EXPECT_EQ(std::get<double>(parameters[2].Value), 1.5);
  EXPECT_EQ(std::get<std::string>(parameters[0].Value), "1.5");
  EXPECT_TRUE(log.Contains("Velmora:I: Firebase: bare"));
  // The log shows the properties before conversion: here the float is the number 1.5, not the text
  // that was sent.
  EXPECT_TRUE(log.Contains("Velmora:I: Firebase: mixed: {\"float\":1.5,\"int\":7"));
}

TEST(FirebaseAnalytics, TheFilterSlotBlocksEvents) {
  // The filter sits in a static slot, not in a service object. It blocks by event name, so of the
  // two events below only "other" reaches the client.
  Analytics::AnalyticsFilter::FirebaseAnalyticsFilter = std::make_shared<Analytics::BlockedEventsFilter>(
      Analytics::EventConfig{{{"ad_impression"}}});
  FirebaseAnalyticsService service;
  service.SendEvent("ad_impression", nullptr, false);
  service.SendEvent("other", nullptr, false);
  const auto calls = CallRecord::Calls(Client, "logEvent");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args["name"], "other");
}

TEST(FirebaseAnalytics, InstanceIdIsDeliveredOrTheFailureLogged) {
  FirebaseAnalyticsService service;
  std::vector<std::string> ids;
  service.GetAnalyticsInstanceId([&ids](std::optional<std::string> id) { ids.push_back(id.value_or("none")); });
  Engine::Player::Current().RunFrames(2);
  ASSERT_EQ(ids.size(), 1u);
  // Only checks that there is an id, because its value is not fixed by the test.
  EXPECT_FALSE(ids[0].empty());

  FirebaseTest::AnswersFolder folder;
  // A null id stands for a failed query. A new service asks for it, so an id obtained earlier
  // cannot hide the failure.
  folder.Answers("firebase_analytics", R"({"appInstanceId": null})");
  Engine::LogCapture log;
  FirebaseAnalyticsService failing;
  failing.GetAnalyticsInstanceId([&ids](std::optional<std::string> id) { ids.push_back(id.value_or("none")); });
  Engine::Player::Current().RunFrames(2);
  // Both callbacks append to the same list, so a size still at 1 means that the second one was
  // never called.
  EXPECT_EQ(ids.size(), 1u) << "a failed query does not call back";
  EXPECT_TRUE(log.Contains("Velmora:E: Failed to get analytics instance id"));
}

TEST(FirebaseAnalytics, LevelMilestonesAreCompletedMultiplesOfFiveUpToTwenty) {
  auto recording = std::make_shared<AnalyticsTest::RecordingAnalytics>();
  Core::Ptr<Analytics::IAnalytics> analytics(std::static_pointer_cast<Analytics::IAnalytics>(recording));
  Firebase::FirebaseAnalyticsGame game(nullptr, analytics);
  // 5, 10 and 20 pass. 4, 12 and 21 are no multiples of five, and 25 is one but lies above twenty.
  for (int level : {4, 5, 10, 12, 20, 21, 25}) game.NotifyLevelCompleted(level, "", true, nullptr);
  // 15 is within the range but was not completed, and merely starting level 5 counts for nothing.
  game.NotifyLevelCompleted(15, "", false, nullptr);
  game.NotifyLevelStart(5, "", nullptr);
  EXPECT_EQ(recording->Names(),
            (std::vector<std::string>{"af_level_achieved5", "af_level_achieved10", "af_level_achieved20"}));
}

TEST(FirebaseAnalytics, WatchedAdMilestonesAndImpressions) {
  auto recording = std::make_shared<AnalyticsTest::RecordingAnalytics>();
  Core::Ptr<Analytics::IAnalytics> analytics(std::static_pointer_cast<Analytics::IAnalytics>(recording));
  auto ads = std::make_shared<Analytics::AnalyticsMediationAdsService>();
  // Here each type gets a role object of its own, and both send to the same recording.
  ads->AddAnalyticsAds(std::make_shared<Firebase::FirebaseAnalyticsMediationAds>(
                           Core::Ptr<Analytics::IAnalyticsMediationAdsService>::FromRaw(ads.get()), analytics),
                       Analytics::AdType::Interstitial);
  ads->AddAnalyticsAds(std::make_shared<Firebase::FirebaseAnalyticsMediationAds>(
                           Core::Ptr<Analytics::IAnalyticsMediationAdsService>::FromRaw(ads.get()), analytics),
                       Analytics::AdType::RewardedVideo);
  Analytics::MediationAdActionParams inter;
  inter.AdType = Analytics::AdType::Interstitial;
  // Twenty interstitials give events at 5, 10 and 15, and none at 20.
  for (int i = 0; i < 20; ++i) ads->SendAdFullyWatched(inter);
  Analytics::MediationAdActionParams rewarded;
  rewarded.AdType = Analytics::AdType::RewardedVideo;
  // Fifteen rewarded ads give events at 5 and 10 only; this type stops one milestone earlier.
  for (int i = 0; i < 15; ++i) ads->SendAdFullyWatched(rewarded);
  EXPECT_EQ(recording->Names(), (std::vector<std::string>{"af_ad_interstitial5", "af_ad_interstitial10",
                                                          "af_ad_interstitial15", "af_ad_reward5", "af_ad_reward10"}));

  // Drops the milestone events, so that the names and indexes below refer to the impression alone.
  recording->sent.clear();
  Analytics::MediationAdActionParams impression;
  impression.AdType = Analytics::AdType::Interstitial;
  impression.MediationName = "AppLovin";
  impression.AdNetworkName = "Meta";
  impression.AdTypeName = "Interstitial";
  impression.AdFormatName = "INTER";
  impression.Revenue = 0.0125;
  ads->SendAdImpressionReceived(impression);
  // One impression gives two events under different names. They come from the interstitial role
  // only; if both roles answered there would be four.
  ASSERT_EQ(recording->Names(), (std::vector<std::string>{"ad_impression", "custom_ad_impression"}));
  EXPECT_EQ(recording->sent[0].properties, recording->sent[1].properties);
  // AdTypeName goes to ad_unit_name and AdFormatName to ad_format. The currency is not set by the
  // test; the role adds USD itself.
  EXPECT_EQ(Analytics::ToJson(recording->sent[0].properties),
            R"({"ad_platform":"AppLovin","ad_source":"Meta","ad_unit_name":"Interstitial","ad_format":"INTER","currency":"USD","value":0.0125})");
}
