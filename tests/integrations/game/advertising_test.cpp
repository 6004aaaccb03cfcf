// The SDK's advertising: lock reasons per type, the banner re-evaluation, the
// relay of the mediation's notifications, and calls without a manager.
#include <gtest/gtest.h>

#include "engine/log.hpp"
#include "engine/prefs.hpp"
#include "integrations/sdk/velmora.hpp"
#include "platform/services/call_record.hpp"
#include "tests/integrations/game/ads_support.hpp"

using namespace AdsTest;
using Platform::Services::CallRecord;

namespace {

// Lock reasons behave as a counted list, not a set. One type is driven through lock and unlock
// steps and its availability is read after each, while a second type that is never locked must
// stay available throughout.
TEST(AdvertisingLocks, LockTable) {
  struct Step {
    bool lock;
    const char* reason;
    bool availableAfter;
  };
  // Steps 0 and 1 put "a" on the list twice, so the unlock in step 2 leaves one "a" and the ad
  // stays unavailable. Step 4 adds "b", step 5 takes the last "a", and step 6 takes "b" and
  // empties the list. Step 7 unlocks an empty list, which must change nothing.
  const std::vector<Step> steps = {
      {true, "a", false},  {true, "a", false},  {false, "a", false},  // locked twice, unlocked once
      {false, "x", false},                                            // never used: no change
      {true, "b", false},  {false, "a", false}, {false, "b", true},   // every lock undone
      {false, "b", true},
  };
  Sdk sdk;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].lock) VelmoraAdvertising::LockAd(AdType::Interstitial, steps[i].reason);
    else VelmoraAdvertising::UnlockAd(AdType::Interstitial, steps[i].reason);
    EXPECT_EQ(VelmoraAdvertising::IsAdAvailable(AdType::Interstitial, "p"), steps[i].availableAfter) << "step " << i;
    // Other types keep their own lists.
    EXPECT_TRUE(VelmoraAdvertising::IsAdAvailable(AdType::RewardedVideo, "p"));
  }
}

// A banner request outlives a lock: DisplayBanner records the wish and its placement, a lock hides
// the banner, and removing the last lock shows it again as long as HideBanner has not withdrawn
// the wish. Show and HideBanner counts add up over the test, so each check includes the earlier
// calls.
TEST(AdvertisingLocks, BannerFollowsLocksWhileWanted) {
  Sdk sdk;
  VelmoraAdvertising::LockAd(AdType::Banner, "web");
  // The lock is already in place, so this request reaches no client call. Its placement must be
  // kept, because the unlock below shows "bottom" without being told it again.
  VelmoraAdvertising::DisplayBanner("bottom");
  EXPECT_EQ(CallRecord::Count(Platform::Ads::ClientName, "Show"), 0u);
  VelmoraAdvertising::UnlockAd(AdType::Banner, "never");  // removes nothing: no re-evaluation
  EXPECT_EQ(CallRecord::Count(Platform::Ads::ClientName, "Show"), 0u);
  VelmoraAdvertising::UnlockAd(AdType::Banner, "web");
  ASSERT_EQ(CallRecord::Count(Platform::Ads::ClientName, "Show"), 1u);
  EXPECT_EQ(sdk.mediation->LastShownPlacement(AdType::Banner), "bottom");
  // Sdk switches automatic playing off, so the test itself has to open the banner before it can
  // count as showing.
  sdk.mediation->Open(AdType::Banner);
  EXPECT_TRUE(sdk.manager->IsBannerShowing());
  VelmoraAdvertising::LockAd(AdType::Banner, "web");
  EXPECT_EQ(CallRecord::Count(Platform::Ads::ClientName, "HideBanner"), 1u);
  VelmoraAdvertising::HideBanner();
  VelmoraAdvertising::UnlockAd(AdType::Banner, "web");  // no longer wanted
  // Still the single Show from the first unlock. A second one would mean that the unlock ignored
  // HideBanner.
  EXPECT_EQ(CallRecord::Count(Platform::Ads::ClientName, "Show"), 1u);
}

// An open interstitial blocks the rewarded type too, although that type has no lock of its own.
// Closing the interstitial must lift the block, or no further ad could be offered.
TEST(AdvertisingLocks, NothingIsAvailableWhileAFullScreenAdShows) {
  Sdk sdk;
  VelmoraAdvertising::ShowInterstitialVideo("p");
  sdk.mediation->Open(AdType::Interstitial);
  EXPECT_TRUE(VelmoraAdvertising::IsVideoAdsShowing());
  EXPECT_FALSE(VelmoraAdvertising::IsAdAvailable(AdType::RewardedVideo, "p"));
  sdk.mediation->Close(AdType::Interstitial);
  EXPECT_FALSE(VelmoraAdvertising::IsVideoAdsShowing());
  EXPECT_TRUE(VelmoraAdvertising::IsAdAvailable(AdType::RewardedVideo, "p"));

  sdk.mediation->SetAvailable(AdType::RewardedVideo, false);
  // Starting from Success makes a callback that never runs fail the check below. The result is
  // read without running a frame, so the refusal must arrive before ShowRewardVideo returns.
  AdActionResultType result = AdActionResultType::Success;
  VelmoraAdvertising::ShowRewardVideo("p", [&](AdActionResultType r) { result = r; });
  EXPECT_EQ(result, AdActionResultType::NotAvailable);
}

// Each handler writes one line into a shared list, so the final comparison checks the order of the
// events as well as their number.
TEST(AdvertisingRelay, NotificationsBecomeFacadeEvents) {
  Sdk sdk;
  std::vector<std::string> seen;
  // The inner lambda copies the text pointer, since the parameter of the outer one is gone once it
  // returns. The list is taken by reference and must outlive the subscriptions' use.
  auto note = [&](const char* what) { return [&seen, what](AdType t) { seen.push_back(std::string(what) + ":" + std::string(Platform::Ads::ToString(t))); }; };
  VelmoraAdvertising::OnAdLoaded().Add(note("loaded"));
  VelmoraAdvertising::OnAdTryShow().Add(note("try"));
  VelmoraAdvertising::OnAdOpened().Add(note("opened"));
  VelmoraAdvertising::OnAdClosed().Add(note("closed"));
  VelmoraAdvertising::OnAdClicked().Add(note("clicked"));
  VelmoraAdvertising::OnAdShowFailed().Add(note("failed"));
  VelmoraAdvertising::OnRewardedVideoAdRewarded().Add([&] { seen.push_back("rewarded"); });

  auto& m = *sdk.mediation;
  m.Load(AdType::Interstitial);
  m.Load(AdType::Interstitial, AdActionResultType::Error);  // load failures raise nothing
  // This is the one show asked for through the facade, hence the one "try" entry. The interstitial
  // below is opened directly on the mediation and gets none.
  VelmoraAdvertising::ShowRewardVideo("p");
  m.Open(AdType::RewardedVideo);
  m.Click(AdType::RewardedVideo);
  m.Reward();
  // A skipped ad still counts as closed, whereas an error result on an opened ad is reported as
  // failed.
  m.Close(AdType::RewardedVideo, AdActionResultType::Skip);
  // An open that carries an error becomes "failed" and leaves the ad unopened, which is why the
  // close after it adds no entry.
  m.Open(AdType::Interstitial, AdActionResultType::NoInternet);
  m.Close(AdType::Interstitial, AdActionResultType::Error);  // never opened: nothing
  m.Open(AdType::Interstitial);
  m.Close(AdType::Interstitial, AdActionResultType::Error);  // opened, then an error: a show failure
  EXPECT_EQ(seen, (std::vector<std::string>{"loaded:Interstitial", "try:RewardedVideo", "opened:RewardedVideo",
                                            "clicked:RewardedVideo", "rewarded", "closed:RewardedVideo",
                                            "failed:Interstitial", "opened:Interstitial", "failed:Interstitial"}));
  // Dispose has to cut both ends: the handlers of the facade's events and the link to the
  // mediation. The list therefore stays at nine entries after one more open.
  VelmoraAdvertising::Dispose();
  EXPECT_FALSE(VelmoraAdvertising::OnAdOpened().HasSubscribers());
  m.Open(AdType::Interstitial);  // no relay after Dispose
  EXPECT_EQ(seen.size(), 9u);
}

// No Sdk object is built here, so the facade has no manager. Asking for availability answers false
// without an error, while showing and locking log one error each, which gives the count of two.
TEST(AdvertisingFacade, WithoutAManagerCallsOnlyLog) {
  Engine::PlayerPrefs::SetString(VelmoraSDK::Module::Core::LoggingSettings::LogLevelKey, "Info");
  Engine::LogCapture log;
  EXPECT_FALSE(VelmoraAdvertising::IsAdAvailable(AdType::RewardedVideo, "p"));
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
  VelmoraAdvertising::ShowRewardVideo("p");
  VelmoraAdvertising::LockAd(AdType::Banner, "r");
  EXPECT_TRUE(log.Contains("Velmora:E: Advertising not initialised."));
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2u);

  // Loading switches need no manager.
  auto* settings = VelmoraSDK::Velmora::Settings();
  ASSERT_NE(settings, nullptr);
  // The setting packs the ad types as flags in one integer. From 0, rewarded video and banner are
  // added and rewarded video is taken out again, so the banner's flag alone must remain.
  settings->AdvertisingSettings.ActiveLoadingAdModules = 0;
  VelmoraAdvertising::SetAdLoadingStatus(AdType::RewardedVideo, true);
  VelmoraAdvertising::SetAdLoadingStatus(AdType::Banner, true);
  VelmoraAdvertising::SetAdLoadingStatus(AdType::RewardedVideo, false);
  EXPECT_EQ(settings->AdvertisingSettings.ActiveLoadingAdModules, static_cast<int>(AdType::Banner));
}

}  // namespace
