// The ads manager: the start-up gate, the availability cache, the
// interstitial gate in its order, the rewarded flow and time stopped while a
// full-screen ad shows.
#include <gtest/gtest.h>

#include "binding/components/safe_area_fitter.hpp"
#include "binding/tweening/tween_engines.hpp"
#include "engine/animation_curve.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/time.hpp"
#include "gameplay/presentation/time_scale_controller.hpp"
#include "integrations/game/integration_texts.hpp"
#include "platform/network/reachability.hpp"
#include "platform/services/call_record.hpp"
#include "tests/integrations/game/ads_support.hpp"

using namespace AdsTest;
using Platform::Services::CallRecord;

namespace {

// Each test gets a fresh SDK and hub. sdk is declared before hub, so it is built first and
// destroyed last, and exists for as long as the hub does.
class AdsManagerTest : public ::testing::Test {
 protected:
  // SDK ready and the first level loaded: nothing locked.
  void Running() {
    // The order matters: the start-up lock is placed when the SDK becomes ready, and it is the
    // first level load after that which lifts it.
    SdkReady();
    LevelLoaded();
  }
  // Counts the show calls of one type that reached the ads client. A request the manager turns
  // down itself leaves no call, which is how the tests tell a refusal from an ad that failed
  // later.
  std::size_t Shows(AdType type) {
    std::size_t n = 0;
    for (const auto& call : CallRecord::Calls(Platform::Ads::ClientName, "Show"))
      if (call.args["type"] == Platform::Ads::ToString(type)) ++n;
    return n;
  }
  Sdk sdk;
  Hub hub;
};

TEST_F(AdsManagerTest, AdsStayLockedUntilTheFirstLevelLoadAfterTheSdkIsReady) {
  auto& ads = hub.Ads();
  int changes = 0;
  ads.TrackAdAvailabilityChange("chest", AdType::RewardedVideo, nullptr, [&] { ++changes; });
  EXPECT_EQ(changes, 1);  // called once at once
  EXPECT_TRUE(ads.IsTrackedAdAvailable("chest", AdType::RewardedVideo));  // SDK not ready: not locked yet

  SdkReady();
  // All three types are locked, each for the start-up reason and no other.
  for (AdType type : {AdType::RewardedVideo, AdType::Interstitial, AdType::Banner})
    EXPECT_EQ(sdk.manager->LockReasons(type), std::vector<std::string>{std::string(Texts::StartupLockReason)});
  EXPECT_FALSE(ads.IsTrackedAdAvailable("chest", AdType::RewardedVideo));
  EXPECT_EQ(changes, 2);
  bool granted = false;
  // A show while locked never reaches the client and leaves no pending request. A request left
  // behind here would block the rewarded shows after it.
  ads.ShowRewardedVideo("chest", [&] { granted = true; });
  EXPECT_EQ(Shows(AdType::RewardedVideo), 0u);
  EXPECT_FALSE(ads.IsRewardedRequestPending());

  LevelLoaded();
  EXPECT_TRUE(sdk.manager->LockReasons(AdType::RewardedVideo).empty());
  EXPECT_EQ(Shows(AdType::Banner), 1u);
  EXPECT_EQ(sdk.mediation->LastShownPlacement(AdType::Banner), Texts::BannerPlacement);
  EXPECT_FALSE(ads.IsTrackedAdAvailable("chest", AdType::RewardedVideo));  // unlocking does not refresh
  // A load notification makes the manager read availability again, and the cached answer turns to
  // yes.
  sdk.mediation->Load(AdType::RewardedVideo);
  EXPECT_TRUE(ads.IsTrackedAdAvailable("chest", AdType::RewardedVideo));
  LevelLoaded();  // only the first load unlocks and shows the banner
  EXPECT_EQ(Shows(AdType::Banner), 1u);
}

TEST_F(AdsManagerTest, TrackersShareOneEntryPerKey) {
  auto& ads = hub.Ads();
  Running();
  auto* a = Engine::SceneObject::Create("a");
  auto* b = Engine::SceneObject::Create("b");
  int aCalls = 0, bCalls = 0;
  // Tracking calls the callback once straight away, so both counters stand at 1 before any
  // refresh.
  ads.TrackAdAvailabilityChange("shop", AdType::RewardedVideo, a, [&] { ++aCalls; });
  ads.TrackAdAvailabilityChange("shop", AdType::RewardedVideo, b, [&] { ++bCalls; });
  // The entry is shared, so it has to survive a leaving while b still tracks it. The refresh then
  // reaches b alone: aCalls stays at 1 and bCalls goes to 2.
  ads.StopTrackAdAvailabilityChange("shop", AdType::RewardedVideo, a);
  EXPECT_TRUE(ads.IsTrackedAdContains("shop", AdType::RewardedVideo));
  ads.UpdateAvailable(AdType::RewardedVideo);
  EXPECT_EQ(aCalls, 1);
  EXPECT_EQ(bCalls, 2);
  ads.StopTrackAdAvailabilityChange("shop", AdType::RewardedVideo, b);
  // The entry goes away with its last tracker.
  EXPECT_FALSE(ads.IsTrackedAdContains("shop", AdType::RewardedVideo));
  ads.StopTrackAdAvailabilityChange("shop", AdType::RewardedVideo, b);  // no count: nothing

  int raised = 0;
  AdsManager::sOnRewardedVideoChanged().Add([&] { ++raised; });
  ads.UpdateAvailable(AdType::Interstitial);  // no key of the type: still raised
  EXPECT_EQ(raised, 1);

  Engine::LogCapture log;
  // A placement that is empty or holds a dot is rejected with one error each, and no entry is made
  // for it.
  for (const char* bad : {"", "level.end"}) {
    ads.TrackAdAvailabilityChange(bad, AdType::RewardedVideo, a, [] {});
    EXPECT_FALSE(ads.IsTrackedAdContains(bad, AdType::RewardedVideo)) << bad;
  }
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2u);
  EXPECT_TRUE(log.Contains(Texts::BadPlacement));
}

TEST_F(AdsManagerTest, RefreshTriggers) {
  auto& ads = hub.Ads();
  Running();
  Frames(1);  // the refresh scheduled when the first frame saw a connection
  ads.TrackAdAvailabilityChange("x", AdType::RewardedVideo, nullptr, [] {});
  // Changing what the client would answer does not touch the cache. Losing focus keeps the old
  // yes, and only gaining focus reads the new answer.
  sdk.mediation->SetAvailable(AdType::RewardedVideo, false);
  ads.OnApplicationFocus(false);
  EXPECT_TRUE(ads.IsTrackedAdAvailable("x", AdType::RewardedVideo));
  ads.OnApplicationFocus(true);
  EXPECT_FALSE(ads.IsTrackedAdAvailable("x", AdType::RewardedVideo));

  sdk.mediation->SetAvailable(AdType::RewardedVideo, true);
  // The change is noticed in one frame and the refresh runs in the next, so the cached no lasts
  // exactly one frame longer.
  Platform::Network::Reachability::Set(Platform::Network::NetworkReachability::NotReachable);
  Frames(1);  // seen offline; refresh scheduled for the next frame
  EXPECT_FALSE(ads.IsTrackedAdAvailable("x", AdType::RewardedVideo));
  Frames(1);
  EXPECT_TRUE(ads.IsTrackedAdAvailable("x", AdType::RewardedVideo));
}

TEST_F(AdsManagerTest, InterstitialGateOrder) {
  auto& ads = hub.Ads();
  Running();
  // One question to the gate. params holds the lowest level, the cool-down in seconds and the
  // allowed placements, parted by semicolons; an empty reason means the gate should pass.
  struct Row {
    int level;
    const char* params;
    bool closeFirst;  // an ad closed just now: the cool-down runs
    const char* placement;
    std::string_view reason;
  };
  // The first row breaks both the level and the cool-down rule and must name the level, which
  // fixes the order of the checks. Level 3 against a minimum of 3 passes, so the second row stops
  // at the cool-down. A star allows any placement, and the last row shows that names are compared
  // with case.
  const std::vector<Row> rows = {
      {2, "3;1;level_end", true, "level_end", Texts::InterLevelReason},  // level before cool-down
      {3, "3;1;level_end", true, "level_end", Texts::InterCooldownReason},
      {3, "3;1;level_end", false, "revive", Texts::InterPlacementReason},
      {3, "3;1;level_end", false, "level_end", ""},
      {3, "3;1;*", false, "any", ""},
      {3, "3;1;level_end", false, "Level_End", Texts::InterPlacementReason},
  };
  for (const auto& row : rows) {
    hub.level->SetValue(row.level);
    hub.params->SetValue(row.params);
    // Either the cool-down starts now, or five frames pass. The next test shows four frames making
    // one second, so five are enough for the cool-down of 1.
    if (row.closeFirst) ads.ResetInterTimer();
    else Frames(5);
    std::string reason;
    const bool passed = ads.IsLocalPassInterstitial(row.placement, reason);
    EXPECT_EQ(passed, row.reason.empty()) << row.level << " " << row.params << " " << row.placement;
    EXPECT_EQ(reason, row.reason) << row.level << " " << row.params << " " << row.placement;
  }
}

TEST_F(AdsManagerTest, CoolDownPassesAtExactlyItsLength) {
  auto& ads = hub.Ads();
  Running();
  // No level limit, a cool-down of one second and any placement, so time alone decides.
  hub.params->SetValue("0;1;*");
  EXPECT_TRUE(ads.IsLocalPassInterstitial("p"));  // initial last time: never refused
  ads.TryToShowInterstitial("p");
  sdk.mediation->Open(AdType::Interstitial);
  EXPECT_EQ(Engine::Time::timeScale(), 0.f);
  Engine::Time::SetTimeScale(1.f);  // let the clock run for the test; the lock stays held
  sdk.mediation->Close(AdType::Interstitial);
  const float closed = ads.LastInterTime();
  EXPECT_EQ(closed, Engine::Time::time());
  Frames(3);
  // Three quarters of a second have passed, which is still too early.
  EXPECT_FALSE(ads.IsLocalPassInterstitial("p"));
  Frames(1);
  // The exact comparison makes sure the check below falls on the limit itself. At exactly one
  // second the gate passes, so the cool-down includes its end.
  ASSERT_EQ(Engine::Time::time() - closed, 1.f);
  EXPECT_TRUE(ads.IsLocalPassInterstitial("p"));
}

TEST_F(AdsManagerTest, UnparsedOrRejectedParametersRefuseTheGate) {
  Engine::LogCapture log;
  Sdk other;
  // Rejected from the start, so there are no earlier good values to fall back on and the gate has
  // to refuse.
  Hub broken("3;oops;x;y");
  EXPECT_TRUE(log.Contains(Texts::ParamsRejected, Engine::LogLevel::Error));
  std::string reason;
  EXPECT_FALSE(broken.Ads().IsLocalPassInterstitial("x", reason));
  EXPECT_EQ(reason, Texts::InterNotParsedReason);
  // The first good text opens the gate without a new hub, since the manager follows the property
  // while it runs.
  broken.params->SetValue("0;0;x");
  EXPECT_TRUE(broken.Ads().IsLocalPassInterstitial("x"));
  broken.params->SetValue("nonsense");  // keeps the last good values
  EXPECT_TRUE(broken.Ads().IsLocalPassInterstitial("x"));
}

TEST_F(AdsManagerTest, InterstitialCycleStopsTimeAndReportsItsState) {
  auto& ads = hub.Ads();
  Running();
  // No level limit, no cool-down and any placement, so the gate never stands in the way of the
  // cycle under test.
  hub.params->SetValue("0;0;*");
  std::vector<bool> states;
  ads.onChangedInterState.Add([&](bool s) { states.push_back(s); });
  ads.TryToShowInterstitial("level_end");
  // Requested and showing are separate states. A successful opening turns the first into the
  // second, and the two are not true together.
  EXPECT_TRUE(ads.IsRequestedShowingInterstitial());
  EXPECT_EQ(Shows(AdType::Interstitial), 1u);
  sdk.mediation->Open(AdType::Interstitial);
  EXPECT_TRUE(ads.IsShowingInterstitial());
  EXPECT_FALSE(ads.IsRequestedShowingInterstitial());
  EXPECT_EQ(Engine::Time::timeScale(), 0.f);
  sdk.mediation->Close(AdType::Interstitial);
  EXPECT_FALSE(ads.IsShowingInterstitial());
  // Time has to run again as soon as the ad closes, or the game would stay frozen.
  EXPECT_EQ(Engine::Time::timeScale(), 1.f);
  EXPECT_EQ(states, (std::vector<bool>{true, false}));

  // A failure raises false without the ad ever showing.
  states.clear();
  ads.ShowInterstitial("level_end");
  sdk.mediation->Open(AdType::Interstitial, AdActionResultType::Error);
  // Listeners get the same pair as for an ad that was shown, so whatever they paused on true is
  // released on false.
  EXPECT_EQ(states, (std::vector<bool>{true, false}));
  EXPECT_FALSE(ads.IsRequestedShowingInterstitial());

  // A close with an error after the ad opened ends it as a failure and time runs again.
  states.clear();
  ads.ShowInterstitial("level_end");
  sdk.mediation->Open(AdType::Interstitial);
  EXPECT_EQ(Engine::Time::timeScale(), 0.f);
  sdk.mediation->Close(AdType::Interstitial, AdActionResultType::Error);
  EXPECT_EQ(Engine::Time::timeScale(), 1.f);
  EXPECT_FALSE(ads.IsShowingInterstitial());
  EXPECT_EQ(states, (std::vector<bool>{true, false}));

  // Not available: nothing requested.
  sdk.mediation->SetAvailable(AdType::Interstitial, false);
  states.clear();
  ads.ShowInterstitial("level_end");
  // With nothing requested there is no true, and so no false that would need to follow it.
  EXPECT_TRUE(states.empty());
}

// The ad locks time through the level run's controller: a kill slow motion
// under way waits behind the ad and goes on once it closes.
TEST_F(AdsManagerTest, AnAdHoldsAKillSlowMotionUntilItCloses) {
  namespace Tweening = Tarnwick::Tweening::Runtime;
  using Game::Scripts::Runtime::Level::TimeScaleController;
  // The slow motion runs on the tweening engines, which are started here by hand with a settings
  // asset created first.
  Engine::Asset::CreateInstance<Tweening::TweeningProjectSettings>();
  Tweening::TweenEngines::InitRuntimeEngines();
  Running();
  hub.params->SetValue("0;0;*");
  // The curve rises from 0 to 1 over one second, so the time scale equals the seconds elapsed.
  // Three frames of 0.1 give 0.3, which also shows that the curve advances by the whole frame and
  // not by the slowed time.
  TimeScaleController::Start(1.f, Engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f));
  for (int i = 0; i < 3; ++i) Engine::Player::Current().RunFrame(0.1f);
  EXPECT_NEAR(Engine::Time::timeScale(), 0.3f, 1e-4f);
  hub.Ads().ShowInterstitial("level_end");
  sdk.mediation->Open(AdType::Interstitial);
  EXPECT_TRUE(TimeScaleController::Paused());
  // Half a second passes behind the ad. Had the curve gone on, it would be near 0.8 by now.
  for (int i = 0; i < 5; ++i) Engine::Player::Current().RunFrame(0.1f);
  EXPECT_EQ(Engine::Time::timeScale(), 0.f);
  sdk.mediation->Close(AdType::Interstitial);
  EXPECT_FALSE(TimeScaleController::Paused());
  Engine::Player::Current().RunFrame(0.1f);
  // One more frame takes it from 0.3 to 0.4, so it went on from where it was held.
  EXPECT_NEAR(Engine::Time::timeScale(), 0.4f, 1e-4f);
}

TEST_F(AdsManagerTest, RewardedFlowAcceptsOneRequestAtATime) {
  auto& ads = hub.Ads();
  Running();
  // The rewarded show goes by the cached availability of its key, so the key is tracked first and
  // the load then brings its entry up to date.
  ads.TrackAdAvailabilityChange("keys", AdType::RewardedVideo, nullptr, [] {});
  sdk.mediation->Load(AdType::RewardedVideo);
  int first = 0, second = 0;
  ads.ShowRewardedVideo("keys", [&] { ++first; });
  // Dropped, not queued: the client sees one show, and the second callback does not run even after
  // the first request has ended.
  ads.ShowRewardedVideo("keys", [&] { ++second; });
  EXPECT_EQ(Shows(AdType::RewardedVideo), 1u);
  sdk.mediation->Open(AdType::RewardedVideo);
  EXPECT_EQ(Engine::Time::timeScale(), 0.f);
  sdk.mediation->Reward();
  sdk.mediation->Close(AdType::RewardedVideo);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(Engine::Time::timeScale(), 1.f);
  EXPECT_EQ(ads.LastInterTime(), Engine::Time::time());  // a rewarded close restarts the cool-down

  // Closed without the reward: the request ends, nothing granted.
  ads.ShowRewardedVideo("keys", [&] { ++second; });
  sdk.mediation->Open(AdType::RewardedVideo);
  // Skip closes the ad without a reward before it. The request still has to end, or later ones
  // would be refused.
  sdk.mediation->Close(AdType::RewardedVideo, AdActionResultType::Skip);
  EXPECT_EQ(second, 0);
  EXPECT_FALSE(ads.IsRewardedRequestPending());
}

TEST_F(AdsManagerTest, AFailedOrRefusedRewardedShowFreesTheRequest) {
  auto& ads = hub.Ads();
  Running();
  ads.TrackAdAvailabilityChange("keys", AdType::RewardedVideo, nullptr, [] {});
  sdk.mediation->Load(AdType::RewardedVideo);
  int granted = 0;
  ads.ShowRewardedVideo("keys", [&] { ++granted; });
  // The ad never opened, so no close will follow; the failed opening has to free the request
  // itself.
  sdk.mediation->Open(AdType::RewardedVideo, AdActionResultType::Error);
  EXPECT_FALSE(ads.IsRewardedRequestPending());

  // Opened, then an error: time runs again and the request is free.
  sdk.mediation->Load(AdType::RewardedVideo);
  ads.ShowRewardedVideo("keys", [&] { ++granted; });
  sdk.mediation->Open(AdType::RewardedVideo);
  // The reward arrives, but the close that follows is an error. granted is still 0 further down,
  // so the callback runs only when the ad also closes without one.
  sdk.mediation->Reward();
  sdk.mediation->Close(AdType::RewardedVideo, AdActionResultType::Error);
  EXPECT_EQ(Engine::Time::timeScale(), 1.f);
  EXPECT_FALSE(ads.IsRewardedRequestPending());

  // The cache said yes, the client says no on the spot.
  sdk.mediation->Load(AdType::RewardedVideo);
  // The load left the cache at yes, and changing the client's answer does not refresh it. The
  // request therefore gets past the manager and is turned down by the client.
  sdk.mediation->SetAvailable(AdType::RewardedVideo, false);
  ads.ShowRewardedVideo("keys", [&] { ++granted; });
  EXPECT_FALSE(ads.IsRewardedRequestPending());
  EXPECT_EQ(granted, 0);

  // A client that plays the ad out within the show call still grants it.
  sdk.mediation->SetAvailable(AdType::RewardedVideo, true);
  sdk.mediation->Load(AdType::RewardedVideo);
  // Opening, reward and close all happen before the show call returns. The manager must have
  // stored the request and its callback before it calls the client, or the reward would find
  // nothing to grant.
  auto token = sdk.mediation->OnTryShow.Add([&](const Platform::Ads::AdNotification&) {
    sdk.mediation->Open(AdType::RewardedVideo);
    sdk.mediation->Reward();
    sdk.mediation->Close(AdType::RewardedVideo);
  });
  ads.ShowRewardedVideo("keys", [&] { ++granted; });
  // The handler holds the test's state by reference and would answer any later show too, so it is
  // taken off again.
  sdk.mediation->OnTryShow.Remove(token);
  EXPECT_EQ(granted, 1);
}

TEST_F(AdsManagerTest, BannerStateFollowsTheFacade) {
  auto& ads = hub.Ads();
  Running();
  sdk.mediation->Open(AdType::Banner);
  EXPECT_TRUE(ads.IsShowingBanner());
  // The safe area makes room at the bottom for as long as the banner shows, so both flags have to
  // change together.
  EXPECT_TRUE(Tarnwick::Components::Runtime::SafeAreaFitter::IsUpdateBottomArea());
  ads.SetBannerVisibility(false, "");
  // The hiding is checked only after a frame has run.
  Frames(1);
  EXPECT_FALSE(ads.IsShowingBanner());
  EXPECT_FALSE(Tarnwick::Components::Runtime::SafeAreaFitter::IsUpdateBottomArea());
}

}  // namespace

namespace {

// Presenter and view in one object. Showing only raises the event and opens nothing; the events
// are public so the test can raise the close itself and count the subscribers left.
class FakeWebView final : public VelmoraSDK::Module::Core::IWebPresenter, public VelmoraSDK::Module::Core::IWebView {
 public:
  void Show(std::string_view) override { showed.Raise(); }
  void OpenURL(std::string_view) override {}
  Engine::Event<>& OnShowed() override { return showed; }
  Engine::Event<>& OnClosed() override { return closed; }
  Engine::Event<> showed, closed;
};

TEST(AdsManagerWebView, TheBannerIsLockedWhileTheInAppWebViewIsOpen) {
  auto view = std::make_shared<FakeWebView>();
  // Bound before the hub is built, so the ads manager finds this presenter when it subscribes.
  VelmoraSDK::Velmora::ServiceLocator().Bind<VelmoraSDK::Module::Core::IWebPresenter>().FromInstance(
      std::static_pointer_cast<VelmoraSDK::Module::Core::IWebPresenter>(view));
  Sdk sdk;
  Hub hub;
  SdkReady();
  LevelLoaded();
  view->Show("https://example.invalid/privacy");
  // The first level load has already lifted the start-up lock, so the web view's reason has to be
  // the only one.
  EXPECT_EQ(sdk.manager->LockReasons(AdType::Banner), std::vector<std::string>{std::string(Texts::WebPresenterLockReason)});
  view->closed.Raise();
  EXPECT_TRUE(sdk.manager->LockReasons(AdType::Banner).empty());
  // Destroying takes effect with the next frame, after which the view, kept alive by the test,
  // must have no subscriber that points at the manager.
  Engine::Destroy(hub.ads.Get());
  Frames(1);
  EXPECT_EQ(view->showed.Count(), 0u);  // a destroyed manager leaves no subscription behind
}

}  // namespace
