// Advertising analytics: the counters and retries of the counting roles, the
// ad-needed de-duplication windows and their reset, the stored view counts,
// banner numbering, mediation events and the fan-out by ad type.
#include <gtest/gtest.h>

#include "engine/log.hpp"
#include "engine/prefs.hpp"
#include "integrations/analytics/ads_analytics.hpp"
#include "tests/integrations/analytics/support.hpp"

using namespace VelmoraSDK::Module::Analytics;
using AnalyticsTest::ManualClock;
using AnalyticsTest::RecordingAnalytics;
using VelmoraSDK::Module::Core::Ptr;

namespace {

// Adds nothing to the counting role but a concrete type that can be created. The constructors are
// inherited and no member is overridden, so the event names and numbers checked below come from
// the base class.
struct RewardedRole final : AbstractAnalyticsMediationRewardedAdsWithCounters {
  using AbstractAnalyticsMediationRewardedAdsWithCounters::AbstractAnalyticsMediationRewardedAdsWithCounters;
};
struct InterRole final : AbstractAnalyticsMediationInterAdsWithCounters {
  using AbstractAnalyticsMediationInterAdsWithCounters::AbstractAnalyticsMediationInterAdsWithCounters;
};
struct BannerRole final : AbstractAnalyticsMediationBannerAdsWithCounters {
  using AbstractAnalyticsMediationBannerAdsWithCounters::AbstractAnalyticsMediationBannerAdsWithCounters;
};
struct Mediations final : AbstractAnalyticsAdMediations {
  using AbstractAnalyticsAdMediations::AbstractAnalyticsAdMediations;
};

// Keeps the game service and the recorder under their concrete types, so a test can raise level
// events and read what was sent, while the roles receive the same two objects through interface
// pointers. Both views share ownership, so nothing is duplicated.
struct Fixture {
  std::shared_ptr<AnalyticsGameService> game = std::make_shared<AnalyticsGameService>();
  std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
  AnalyticsMediationAdsService service;
  Ptr<IAnalyticsGameService> gamePtr{std::shared_ptr<IAnalyticsGameService>(game)};
  Ptr<IAnalytics> analyticsPtr{std::shared_ptr<IAnalytics>(analytics)};

  template <typename Role>
  std::shared_ptr<Role> Add(AdType type) {
    auto role = std::make_shared<Role>(gamePtr, analyticsPtr);
    // Roles of different ad types write to one recorder, so `sent` is a single sequence and an
    // index into it depends on the order of the calls in the test.
    service.AddAnalyticsAds(role, type);
    return role;
  }
  // Fills in more fields than a given event uses, so the exact JSON comparisons also show which
  // ones an event leaves out. A result of Success means that SendAdNeeded reports ad_in_cache as
  // true.
  static MediationAdActionParams Params(AdType type, std::string placement = "menu") {
    MediationAdActionParams p;
    p.AdType = type;
    p.MediationName = "Med";
    p.Placement = std::move(placement);
    p.CreativeId = "cr";
    p.AdNetworkName = "net";
    p.ActionResultType = AdActionResultType::Success;
    return p;
  }
  // `at` throws for an event that was not sent, but the property is dereferenced directly: the key
  // must be present in that event and hold a 32-bit integer.
  int Int(std::size_t event, std::string_view key) const {
    return *analytics->sent.at(event).properties.Find(key)->As<std::int32_t>();
  }
};

// The number belongs to the ad and not to the call: the show and the close of the first ad both
// carry 1, and the show after that close, at index 3, carries 2. The params are the same both
// times, so the change comes from the role's own counter.
TEST(AdAnalytics, TwoRewardedAdsWatchedAndClosedCountOneAndTwo) {
  Fixture f;
  f.Add<RewardedRole>(AdType::RewardedVideo);
  const auto p = Fixture::Params(AdType::RewardedVideo);
  for (int i = 0; i < 2; ++i) {
    f.service.SendAdShow(p);
    f.service.SendAdFullyWatched(p);
    f.service.SendAdClosed(p);
  }
  EXPECT_EQ(f.analytics->Names(), (std::vector<std::string>{"ad_reward_show", "ad_reward_full", "ad_reward_close",
                                                            "ad_reward_show", "ad_reward_full", "ad_reward_close"}));
  EXPECT_EQ(f.Int(0, "num"), 1);
  EXPECT_EQ(f.Int(2, "num"), 1);
  EXPECT_EQ(f.Int(3, "num"), 2);
  EXPECT_EQ(f.Int(5, "num"), 2);
  // Whole strings are compared, so the order of the properties counts too. The network name set in
  // the params is absent, as this event does not report it.
  EXPECT_EQ(ToJson(f.analytics->sent[1].properties), R"({"med":"Med","num":1,"placement":"menu","creative_id":"cr"})");
  // Two fully watched ads give 2, and the total also reaches the preferences under a key for the
  // ad type. Types are counted apart, so interstitials stay at 0.
  EXPECT_EQ(f.service.GetFullViewsCount(AdType::RewardedVideo), 2);
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("Velmora.RewardedVideoCount"), 2);
  EXPECT_EQ(f.service.GetFullViewsCount(AdType::Interstitial), 0);
}

TEST(AdAnalytics, FailedLoadsCountRetriesUntilTheAdCloses) {
  Fixture f;
  f.Add<InterRole>(AdType::Interstitial);
  auto p = Fixture::Params(AdType::Interstitial);
  // The error fields stay set for the later calls as well, yet the successful response at index 3
  // has no errcode or errtext: the event decides which fields are sent.
  p.ErrorCode = 3;
  p.ErrorMessage = "no fill";
  f.service.SendAdRequested(p);
  // A failure reports the retries made before it: the first sends 0, the second 1, and the load
  // that then succeeds sends 2.
  f.service.SendAdLoadFailed(p);
  f.service.SendAdLoadFailed(p);
  f.service.SendAdLoaded(p);
  f.service.SendAdClosed(p);
  f.service.SendAdRequested(p);
  EXPECT_EQ(f.analytics->Names(),
            (std::vector<std::string>{"ad_inter_request", "ad_inter_response_error", "ad_inter_response_error",
                                      "ad_inter_response", "ad_inter_close", "ad_inter_request"}));
  EXPECT_EQ(f.Int(1, "retry"), 0);
  EXPECT_EQ(f.Int(2, "retry"), 1);
  EXPECT_EQ(ToJson(f.analytics->sent[2].properties), R"({"med":"Med","num":1,"retry":1,"errcode":3,"errtext":"no fill"})");
  EXPECT_EQ(ToJson(f.analytics->sent[3].properties),
            R"({"med":"Med","num":1,"retry":2,"ad_network":"net","creative_id":"cr"})");
  EXPECT_EQ(f.Int(5, "retry"), 0) << "a closed ad resets the retries";
  EXPECT_EQ(f.Int(5, "num"), 2);
}

TEST(AdAnalytics, NeededIsSentOncePerWindowAndALevelEventOpensANewOne) {
  // Time moves only through Advance, so the test crosses the windows without waiting. Declared
  // before the fixture, the clock also outlives it.
  ManualClock clock;
  Fixture f;
  f.Add<InterRole>(AdType::Interstitial);  // window 15 s
  f.Add<RewardedRole>(AdType::RewardedVideo);  // window 60 s
  const auto inter = Fixture::Params(AdType::Interstitial, "level_end");
  f.service.SendAdNeeded(inter);
  // The event is sent at 0 s, dropped at 10 s and sent again at 20 s. A dropped call does not
  // restart the window: if it did, the call at 20 s would come just 10 s later and fall inside the
  // 15 s.
  clock.Advance(10);
  f.service.SendAdNeeded(inter);
  EXPECT_EQ(f.analytics->sent.size(), 1u) << "10 s apart: one event";
  clock.Advance(10);
  f.service.SendAdNeeded(inter);
  EXPECT_EQ(f.analytics->sent.size(), 2u) << "20 s after the first send: a second";

  // The clock stands still from here until the rewarded part, so a further interstitial event can
  // pass only as a different entry or after a reset, not because time went by.
  auto missing = inter;
  missing.ActionResultType = AdActionResultType::NotAvailable;
  f.service.SendAdNeeded(missing);
  EXPECT_EQ(f.analytics->sent.size(), 3u) << "another cached state is another entry";
  EXPECT_EQ(*f.analytics->sent[2].properties.Find("ad_in_cache"), EventValue(false));
  f.service.SendAdNeeded(Fixture::Params(AdType::Interstitial, "shop"));
  EXPECT_EQ(f.analytics->sent.size(), 4u) << "another placement is another entry";

  // No game role is registered, so the level start adds no event of its own. The count goes from 4
  // to 5 through the repeated `missing` alone, which was last sent at this same clock time.
  f.game->NotifyLevelStart(3, "", nullptr);
  f.service.SendAdNeeded(missing);
  EXPECT_EQ(f.analytics->sent.size(), 5u) << "a level start clears the log";

  const auto rewarded = Fixture::Params(AdType::RewardedVideo);
  f.service.SendAdNeeded(rewarded);
  // The 20 s that let an interstitial through lie inside the rewarded window, so just the first
  // call is sent. Its num is 1 because no ad has been closed yet.
  clock.Advance(20);
  f.service.SendAdNeeded(rewarded);
  EXPECT_EQ(f.analytics->sent.size(), 6u) << "rewarded ads wait 60 s";
  EXPECT_EQ(ToJson(f.analytics->sent[5].properties), R"({"med":"Med","num":1,"ad_in_cache":true,"placement":"menu"})");
}

TEST(AdAnalytics, BannersNumberTheirImpressionsFromTheLoadBefore) {
  Fixture f;
  f.Add<BannerRole>(AdType::Banner);
  auto p = Fixture::Params(AdType::Banner, "bottom");
  // The impression parameters are merged into the event under their own keys: revenue and currency
  // land between med and num in the JSON below.
  p.ImpressionParameters = EventProperties{{"revenue", 0.002}, {"currency", "USD"}};
  f.service.SendAdRequested(p);
  // One load precedes the impression, so the impression carries num 1. The request sent before it
  // has neither num nor retry, unlike an interstitial request.
  f.service.SendAdLoaded(p);
  f.service.SendAdImpressionReceived(p);
  // Show and close give the same event name and differ in its `visible` value, on or off. Neither
  // carries med or a number.
  f.service.SendAdShow(p);
  f.service.SendAdClosed(p);
  f.service.SendAdClicked(p);
  EXPECT_EQ(f.analytics->Names(), (std::vector<std::string>{"ad_banner_request", "ad_banner_response", "ad_banner_ilrd",
                                                            "ad_banner_visible", "ad_banner_visible", "ad_banner_click"}));
  EXPECT_EQ(ToJson(f.analytics->sent[0].properties), R"({"med":"Med"})");
  EXPECT_EQ(ToJson(f.analytics->sent[2].properties),
            R"({"med":"Med","revenue":0.002,"currency":"USD","num":1,"creative_id":"cr"})");
  EXPECT_EQ(ToJson(f.analytics->sent[3].properties), R"({"visible":"on","placement":"bottom"})");
  EXPECT_EQ(ToJson(f.analytics->sent[4].properties), R"({"visible":"off","placement":"bottom"})");
  EXPECT_TRUE(f.analytics->sent[5].force) << "clicks are sent at once";
}

TEST(AdAnalytics, TryShowCarriesTheDeviceVolume) {
  Fixture f;
  f.Add<RewardedRole>(AdType::RewardedVideo);
  // The test sets no volume, so it expects the engine's starting state. The volume is sent as the
  // text "1", while the muted flag is a real boolean.
  f.service.SendAdTryShow(Fixture::Params(AdType::RewardedVideo));
  EXPECT_EQ(ToJson(f.analytics->sent.at(0).properties),
            R"({"med":"Med","num":1,"placement":"menu","creative_id":"cr","volume_music_value":"1","volume_music_muted":false})");
}

TEST(AdAnalytics, FanOutByTypeAndMediationEvents) {
  // Created before the service is used, so the error logged by the count query at the end is
  // captured.
  Engine::LogCapture log;
  Fixture f;
  auto rewarded = f.Add<RewardedRole>(AdType::RewardedVideo);
  // Were the role kept twice, the single show below would be recorded twice. The show for a type
  // without a role is dropped and adds nothing to the count of 1.
  f.service.AddAnalyticsAds(rewarded, AdType::RewardedVideo);  // a second add is ignored
  f.service.SendAdShow(Fixture::Params(AdType::RewardedVideo));
  f.service.SendAdShow(Fixture::Params(AdType::Interstitial));  // no role for that type
  EXPECT_EQ(f.analytics->sent.size(), 1u);

  auto mediations = std::make_shared<Mediations>(f.analyticsPtr);
  f.service.AddAnalyticsAdMediations(mediations);
  // Seven events are expected in total: one show, three init events and three adapter events. A
  // mediation role kept twice would give 1 + 12 = 13.
  f.service.AddAnalyticsAdMediations(mediations);
  f.service.SendMediationInit("Med", "8.1");
  f.service.SendMediationInitSuccess("Med");
  f.service.SendMediationInitFail("Med");
  // One object serves the three adapter calls and holds the error code, text and time from the
  // start; the request event leaves them out and the failure reports them. 1.25 has an exact
  // binary form, so its text needs no rounding. The extra properties come last.
  CustomAdapterRequestAdData data{"Med", "custom", AdType::InGameAds, 1.25f, 7, "late", EventProperties{{"x", 1}}};
  f.service.SendCustomAdapterAdRequestStart(data);
  f.service.SendCustomAdapterAdRequestFail(data);
  // The ad type appears in the event name in lower case, as in "ingameads"; None becomes
  // "unknown".
  data.AdType = AdType::None;
  f.service.SendCustomAdapterAdRequestTimeout(data);
  const auto& sent = f.analytics->sent;
  // Stops the test on a wrong count, because the lines after it index up to 6 directly.
  ASSERT_EQ(sent.size(), 7u);
  EXPECT_EQ(sent[1].name, "med_sdk_init");
  EXPECT_EQ(ToJson(sent[1].properties), R"({"med":"Med","ver":"8.1"})");
  EXPECT_TRUE(sent[1].force && sent[2].force && sent[3].force) << "start-up events are forced";
  EXPECT_EQ(sent[4].name, "custom_ad_ingameads_request");
  EXPECT_EQ(ToJson(sent[4].properties), R"({"med":"Med","adapter":"custom","x":1})");
  EXPECT_EQ(ToJson(sent[5].properties), R"({"med":"Med","adapter":"custom","errcode":7,"errtext":"late","time":"1.25","x":1})");
  EXPECT_EQ(sent[6].name, "custom_ad_unknown_response_timeout");
  EXPECT_FALSE(sent[4].force);

  // A type without full view counting returns 0 and logs an error, so the value alone looks like a
  // type with no views yet.
  EXPECT_EQ(f.service.GetFullViewsCount(AdType::Banner), 0);
  EXPECT_TRUE(log.Contains("Counting full AdType(Banner) views not implemented", Engine::LogLevel::Error));
}

TEST(AdAnalytics, MilestoneGate) {
  // Without an override, a number must fit both the step and the bound in the second argument. 20
  // is twice the accepted 10, so the bound of 15 rejects it; 7 is below the bound, so the step
  // does.
  EXPECT_TRUE(AbstractAnalyticsMediationAds::IsShouldNotify(10, 15, nullptr));
  EXPECT_FALSE(AbstractAnalyticsMediationAds::IsShouldNotify(20, 15, nullptr));
  EXPECT_FALSE(AbstractAnalyticsMediationAds::IsShouldNotify(7, 15, nullptr));
  const std::set<int> override{7};
  // A non-null set replaces both checks: 7 passes with a bound of 0, and 5 fails under a bound of
  // 15 because it is not listed.
  EXPECT_TRUE(AbstractAnalyticsMediationAds::IsShouldNotify(7, 0, &override));
  EXPECT_FALSE(AbstractAnalyticsMediationAds::IsShouldNotify(5, 15, &override));
}

TEST(CrossPromoAnalytics, CountingRoles) {
  struct Banner final : AbstractAnalyticsCrossPromoBannerAdsWithCounters {
    using AbstractAnalyticsCrossPromoBannerAdsWithCounters::AbstractAnalyticsCrossPromoBannerAdsWithCounters;
  };
  struct InGame final : AbstractAnalyticsCrossPromoInGameAdsWithCounters {
    using AbstractAnalyticsCrossPromoInGameAdsWithCounters::AbstractAnalyticsCrossPromoInGameAdsWithCounters;
  };
  auto analytics = std::make_shared<RecordingAnalytics>();
  Ptr<IAnalytics> ptr{std::shared_ptr<IAnalytics>(analytics)};
  AnalyticsCrossPromoAdsService service;
  service.AddAnalyticsCrossPromoAds(std::make_shared<Banner>(ptr), AdType::Banner);
  service.AddAnalyticsCrossPromoAds(std::make_shared<InGame>(ptr), AdType::InGameAds);
  CrossPromoAdParams banner{AdType::Banner, "Med", "top", "c1", "src", "", 0, 0.f, "", "", "", ""};
  CrossPromoAdParams inGame{AdType::InGameAds, "", "wall", "c2", "src", "", 2, 5.f, "", "", "", ""};
  service.SendAdShow(banner);
  service.SendAdClicked(banner);
  service.SendAdClosed(banner);
  // The silent close leaves no gap in the list: the timeout follows the banner's hide at index 3
  // and still carries num 1.
  service.SendAdClosed(inGame);  // no hide event for in-game ads
  service.SendAdLoadingTimeout(inGame);
  service.SendAdVisibilityChanged(inGame, true);
  EXPECT_EQ(analytics->Names(), (std::vector<std::string>{"ad_banner_show_cp", "ad_banner_click", "ad_banner_hide_cp",
                                                          "ad_ingameads_timeout_cp", "ad_ingameads_visible"}));
  EXPECT_EQ(ToJson(analytics->sent[0].properties), R"({"num":1,"creative_id":"c1","source":"src"})");
  // The click shares its event name with mediation banners, without the _cp ending, and carries
  // med and placement, which the show event lacks.
  EXPECT_EQ(ToJson(analytics->sent[1].properties),
            R"({"med":"Med","num":1,"placement":"top","creative_id":"c1","source":"src"})");
  EXPECT_TRUE(analytics->sent[1].force);
  // The timeout of 5.f is written as the number 5, not as text like the time of a custom adapter
  // event.
  EXPECT_EQ(ToJson(analytics->sent[3].properties), R"({"num":1,"creative_id":"c2","source":"src","retry":2,"timeout":5})");
}

}  // namespace
