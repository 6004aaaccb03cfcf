// The audio-ad integrator over the audio-ad stand-in: the start rule and its
// retry, what the client is told once it is ready, the gates of the audio
// interstitial with the cool-down on the local clock, the placement map, the
// anchor and pause forwarding.
#include <gtest/gtest.h>

#include "engine/log.hpp"
#include "platform/native/app_utility_plugin.hpp"
#include "engine/time.hpp"
#include "integrations/game/banner_offseter.hpp"
#include "tests/integrations/analytics/support.hpp"
#include "tests/integrations/game/analytics_support.hpp"

using namespace GameIntTest;
using Platform::Odeeo::AudioAdsStandIn;
using Entry = OdeeoAudioIntegrator::InterstitialPlacementEntry;

namespace {

// Returns the recorded method names in call order, starting at index from. A test that reads the
// size of the record before an action and passes it here compares only the calls of that action; a
// start at or past the end gives an empty list.
std::vector<std::string> ClientMethods(std::size_t from = 0) {
  std::vector<std::string> out;
  const auto calls = CallRecord::Calls(Platform::Odeeo::ClientName);
  for (std::size_t i = from; i < calls.size(); ++i) out.push_back(calls[i].method);
  return out;
}
std::size_t Shows() { return CallRecord::Count(Platform::Odeeo::ClientName, "showAd"); }

// A hub with the audio integrator over a fresh client driven by hand; the
// SDK is ready, so the ads manager starts the integrator at once.
struct Audio {
  std::shared_ptr<AudioAdsStandIn> client;
  std::unique_ptr<Hub> hub;

  // The params text has three fields split by semicolons: the minimum number of completed levels,
  // the cool-down in seconds and the allowed placements split by a bar, where * lists them all.
  // The default reads as level 0, 30 seconds and the two placements level_end and revive.
  explicit Audio(std::string params = "0;30;level_end|revive", bool anchor = true) {
    // The reset comes before the control is fetched, so that the client held here belongs to the
    // fresh set that the hub will use.
    Platform::Services::Clients::Reset();
    client = Platform::Odeeo::AudioAdsControl();
    // Both settings must be in place before the hub exists, because building the hub starts the
    // integrator at once. With "none" a start stays under way until the test calls Succeed or
    // Fail, and without auto play an ad opens and closes only by hand.
    client->SetAutoPlay(false);
    client->SetInitialization("none");
    // The guard lets one test body build several fixtures in turn, as the table of gates does,
    // without starting the SDK again.
    if (!VelmoraSDK::Velmora::IsInitialized()) StartSdk();
    hub = std::make_unique<Hub>(Hub::Options{.withAudio = true, .audioParams = std::move(params), .withAnchor = anchor});
  }
  // The frame after Destroy lets the destruction take effect, so that the integrator has let go of
  // its subscriptions before another fixture is built.
  ~Audio() {
    if (hub->hub) Engine::Destroy(hub->hub->gameObject());
    Frames(1);
  }
  // The destructor destroys the hub's game object, which must happen once per fixture, so copies
  // are ruled out.
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;
  OdeeoAudioIntegrator& Integrator() { return hub->Audio(); }
  // The callers dereference the result without a check, so they ask only after the client has
  // succeeded and the icon ad has been set up.
  Entry* Interstitial() { return Integrator().TryGetEntry<Entry>(); }
  // Success has to come first: it makes the integrator create the icon ad, and only then is there
  // an ad whose availability can be reported.
  void Ready() {
    client->Succeed();
    client->SetAvailable("icon_inter", true, 2.0);
  }
};

}  // namespace

TEST(AudioAds, ANegativeMinimumLevelKeepsTheClientOffUntilARemoteValueAllowsIt) {
  Audio audio("-1;30;*");
  // The integrator and its client have separate states. The integrator counts as initialized while
  // the client has not been told to initialize, and it still listens for new parameters.
  EXPECT_TRUE(audio.Integrator().IsIntegratorInitialized());
  EXPECT_EQ(CallRecord::Count(Platform::Odeeo::ClientName, "initialize"), 0u);
  // A changed value alone is not enough: -5 is still below zero, so the count stays at 0. The next
  // value, 0, is the lowest one that starts the client.
  audio.hub->audioParams->SetValue("-5;10;*");
  EXPECT_EQ(CallRecord::Count(Platform::Odeeo::ClientName, "initialize"), 0u);
  audio.hub->audioParams->SetValue("0;30;*");
  // The comparison covers order as well as content: the log level has to reach the client before
  // it initializes.
  EXPECT_EQ(ClientMethods(), (std::vector<std::string>{"setLogLevel", "initialize"}));
  EXPECT_EQ(CallRecord::Calls(Platform::Odeeo::ClientName, "setLogLevel")[0].args["level"], "Debug");
  // The test compares the name under which the key was recorded, not the key itself.
  EXPECT_EQ(CallRecord::Calls(Platform::Odeeo::ClientName, "initialize")[0].secretArgs,
            std::vector<std::string>{"appKey"});
  // The client has neither succeeded nor failed yet, so the start from the value before is still
  // pending. A second initialize here would mean that the parameter change ignored IsInitializing.
  audio.hub->audioParams->SetValue("1;30;*");
  EXPECT_EQ(CallRecord::Count(Platform::Odeeo::ClientName, "initialize"), 1u) << "a start is under way";
}

TEST(AudioAds, AMalformedRemoteTextIsLoggedAndKeepsTheLastParameters) {
  Audio audio("0;30;*");
  Engine::LogCapture log;
  // This text has two fields instead of three, and words where numbers belong. It must be refused
  // as a whole, so the 0 and 30 of the constructor text are still in force below.
  audio.hub->audioParams->SetValue("zero;thirty");
  EXPECT_TRUE(log.Contains(std::string(OdeeoAudioIntegrator::ParamsRejectedLine), Engine::LogLevel::Error));
  EXPECT_EQ(audio.Integrator().Params().MinInterLevel(), 0);
  EXPECT_EQ(audio.Integrator().Params().InterCooldown(), 30.f);
}

TEST(AudioAds, AFailedStartIsLoggedAndARetryReusesItsEntryAndSubscriptions) {
  Audio audio;
  std::vector<std::string> initialized;
  // Subscribed before the failure and kept over both attempts, so an integrator that subscribed to
  // the client again on the retry would show up as two ids in the list.
  audio.Integrator().onAdInitialized.Add([&](const std::string& id) { initialized.push_back(id); });
  // The capture spans the failure and the retry, so the single error counted further down is the
  // failed start itself; the second attempt may add none.
  Engine::LogCapture log;
  audio.client->Fail(7, "no network");
  EXPECT_TRUE(log.Contains("code 7: no network", Engine::LogLevel::Error));
  EXPECT_FALSE(audio.Integrator().IsInitializing());

  // The new parameter text is what sets off the second start. It can do so because the failure has
  // cleared IsInitializing.
  audio.hub->audioParams->SetValue("0;45;*");
  EXPECT_EQ(CallRecord::Count(Platform::Odeeo::ClientName, "initialize"), 2u);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u) << "the entry of the first attempt is kept";
  EXPECT_EQ(audio.Integrator().Entries().GetEnumerator().size(), 1u);
  audio.client->Succeed();
  EXPECT_EQ(initialized, std::vector<std::string>{"icon_inter"}) << "ready once, not once per attempt";
  EXPECT_EQ(CallRecord::Count(Platform::Odeeo::ClientName, "createAudioIconAd"), 1u);
}

TEST(AudioAds, OnceReadyTheClientHearsTheConsentAndTheIconAdIsSetUp) {
  Audio audio;
  // Stored before Succeed, because the setup that runs on success reads the string and hands it to
  // the client as consentString.
  Platform::Native::NativePreferences::Set("IABTCF_TCString", "CPtcf-string");
  // Taken after the hub has started the client, so setLogLevel and initialize fall outside the
  // comparison.
  const std::size_t from = CallRecord::Calls(Platform::Odeeo::ClientName).size();
  audio.client->Succeed();
  // The order matters: the three privacy calls come before the icon ad is created, and the ad
  // exists before its position, size and anchor are set.
  EXPECT_EQ(ClientMethods(from), (std::vector<std::string>{"setGdprConsent", "setDoNotSell", "setIsChildDirected",
                                                           "createAudioIconAd", "setIconPosition", "setIconSize",
                                                           "linkIconToAnchor"}));
  const auto consent = CallRecord::Calls(Platform::Odeeo::ClientName, "setGdprConsent")[0];
  EXPECT_EQ(consent.args["consent"], true) << "no consent manager";
  EXPECT_EQ(consent.args["consentString"], "CPtcf-string");
  EXPECT_EQ(CallRecord::Calls(Platform::Odeeo::ClientName, "setDoNotSell")[0].args["doNotSell"], false);
  EXPECT_EQ(CallRecord::Calls(Platform::Odeeo::ClientName, "setIsChildDirected")[0].args["childDirected"], false);
  const auto position = CallRecord::Calls(Platform::Odeeo::ClientName, "setIconPosition")[0].args;
  EXPECT_EQ(position["position"], "BottomRight");
  EXPECT_EQ(position["offsetX"], 10);
  EXPECT_EQ(position["offsetY"], 60);
  EXPECT_EQ(CallRecord::Calls(Platform::Odeeo::ClientName, "setIconSize")[0].args["size"], 80);
  EXPECT_EQ(CallRecord::Calls(Platform::Odeeo::ClientName, "linkIconToAnchor")[0].args["anchor"], "IconAnchor");
  // The setup itself writes the default placement for the ad, so a lookup by its id finds an entry
  // before anything has been played.
  EXPECT_EQ(OdeeoAudioIntegrator::PlacementsByID().at("icon_inter"), OdeeoAudioIntegrator::DefaultPlacement);

  audio.client->SetAvailable("icon_inter", true, 2.0);
  EXPECT_TRUE(audio.Interstitial()->IsAvailability().GetValue());
}

TEST(AudioAds, TheInterstitialPlaysOnlyWhenEveryGatePasses) {
  // One row of the table: the parameter text, the number of completed levels given to the level
  // manager, the placement asked for and whether showAd is expected.
  struct Case {
    const char* name;
    std::string params;
    int completedLevels;
    std::string placement;
    bool plays;
  };
  // The first row sits on the boundary: a minimum of 1 with 1 completed level passes. Each
  // refusing row fails one gate and meets the others, so the reason for its refusal is clear; the
  // last one has 1 completed level against a minimum of 2 while the wildcard admits its placement.
  const Case cases[] = {
      {"every gate passes", "1;30;level_end", 1, "level_end", true},
      {"the wildcard lists every placement", "0;30;*", 0, "revive", true},
      {"an empty placement, even with the wildcard", "0;30;*", 5, "", false},
      {"a placement not listed", "0;30;level_end", 5, "revive", false},
      {"placements are case-sensitive", "0;30;level_end", 5, "Level_End", false},
      {"fewer completed levels than the minimum", "2;30;*", 1, "level_end", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The level manager is declared before the fixture, so it is there when the integrator asks
    // for it and is destroyed after it. A new fixture for each row also keeps the cool-down of one
    // play from blocking the next row.
    LevelManager levels(c.completedLevels);
    Audio audio(c.params);
    audio.Ready();
    // Taking the difference makes the check independent of any shows that earlier rows left in the
    // record.
    const std::size_t shows = Shows();
    audio.Integrator().TryPlayInterstitial(c.placement);
    EXPECT_EQ(Shows() - shows, c.plays ? 1u : 0u);
  }
}

TEST(AudioAds, NoPlayBeforeTheIntegratorStartsOrWithoutALevelManager) {
  Audio audio;
  audio.Ready();
  // The default minimum is 0, yet even that is not met by default: with no level manager to ask,
  // the gate refuses.
  audio.Integrator().TryPlayInterstitial("level_end");
  EXPECT_EQ(Shows(), 0u) << "no level manager: the level gate cannot pass";

  // An integrator the ads manager never started.
  LevelManager levels(3);
  // This component is added by hand and no ads manager starts it. A level manager with 3 levels
  // exists now, so the level gate is not what refuses the play.
  Engine::SceneObject* object = Engine::SceneObject::Create("Unstarted");
  auto* unstarted = object->AddComponent<OdeeoAudioIntegrator>();
  unstarted->TryPlayInterstitial("level_end");
  EXPECT_EQ(Shows(), 0u);
}

TEST(AudioAds, TheCoolDownRunsOnTheLocalClockNotOnGameTime) {
  // Declared first, so the manual clock already drives local time when the integrator is built and
  // records its play.
  AnalyticsTest::ManualClock clock;
  LevelManager levels(3);
  Audio audio("0;30;*");
  audio.Ready();
  audio.Integrator().TryPlayInterstitial("level_end");
  ASSERT_EQ(Shows(), 1u);
  // TryPlayInterstitial has only asked for the ad. With auto play off, this call is what makes the
  // client report it as playing.
  audio.client->Show("icon_inter");
  audio.Integrator().TryPlayInterstitial("level_end");
  EXPECT_EQ(Shows(), 1u) << "refused while it plays";
  audio.client->Close("icon_inter", Platform::Odeeo::CloseReason::Completed);
  // The ad is made available again so that the refusals below come from the cool-down and not from
  // a missing ad.
  audio.client->SetAvailable("icon_inter", true, 2.0);
  EXPECT_EQ(audio.Interstitial()->LastPlayTime(), clock.now);

  // Game time runs on, the wall clock does not: still cooling down.
  Engine::Time::SetTimeScale(1.f);
  // These are 120 frames of one second each, four times the 30-second cool-down in game time. A
  // cool-down measured on game time would let the next play through.
  for (int i = 0; i < 120; ++i) Engine::Player::Current().RunFrame(1.f);
  audio.Integrator().TryPlayInterstitial("level_end");
  EXPECT_EQ(Shows(), 1u);
  // 29.5 of the 30 seconds have passed, so the play is refused. The refused attempt does not
  // restart the wait: half a second later the total is exactly 30 and the play goes through, so
  // reaching the limit is enough.
  clock.Advance(29.5);
  audio.Integrator().TryPlayInterstitial("level_end");
  EXPECT_EQ(Shows(), 1u);
  // Game time stopped (an ad, a pause), the wall clock moves on.
  Engine::Time::SetTimeScale(0.f);
  clock.Advance(0.5);
  audio.Integrator().TryPlayInterstitial("revive");
  EXPECT_EQ(Shows(), 2u);
  // The time scale is shared engine state; left at 0 it would stop game time for whatever runs
  // next.
  Engine::Time::SetTimeScale(1.f);
}

TEST(AudioAds, ThePlacementMapHoldsTheDefaultUntilAPlayNamesAPlacement) {
  LevelManager levels(3);
  // A cool-down of 0 allows the second play right after the first one has closed.
  Audio audio("0;0;*");
  audio.Ready();
  EXPECT_EQ(OdeeoAudioIntegrator::PlacementsByID().at("icon_inter"), OdeeoAudioIntegrator::DefaultPlacement);
  // An empty placement is refused by the gates, and a refused play must leave the map as it was.
  audio.Integrator().TryPlayInterstitial("");
  EXPECT_EQ(OdeeoAudioIntegrator::PlacementsByID().at("icon_inter"), OdeeoAudioIntegrator::DefaultPlacement);
  audio.Integrator().TryPlayInterstitial("level_end");
  EXPECT_EQ(OdeeoAudioIntegrator::PlacementsByID().at("icon_inter"), "level_end");
  // The first play has to open and close here, since a second one is refused while an ad is
  // playing.
  audio.client->Show("icon_inter");
  audio.client->Close("icon_inter", Platform::Odeeo::CloseReason::Completed);
  audio.Integrator().TryPlayInterstitial("revive");
  EXPECT_EQ(OdeeoAudioIntegrator::PlacementsByID().at("icon_inter"), "revive");
}

TEST(AudioAds, AMissingAnchorIsReportedWhenRegisteringAndPlayingButNotOnBannerChanges) {
  LevelManager levels(3);
  Audio audio("0;0;*", /*anchor=*/false);
  // The fixture exists already but its client has not succeeded, so the capture sees the errors of
  // the setup that Ready sets off.
  Engine::LogCapture log;
  audio.Ready();
  EXPECT_TRUE(log.Contains("icon anchor of placement icon_inter is missing", Engine::LogLevel::Error));
  // Without the anchor this event would fail to link as well, but it stays silent: the count
  // remains 1 here and reaches 2 only with the play. Banner changes can come often, and each would
  // otherwise add an error.
  BannerOffseter::sOnAnyChange().Raise();
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
  audio.Integrator().TryPlayInterstitial("level_end");
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2u);
  EXPECT_EQ(Shows(), 1u) << "the icon keeps its last place";
}

TEST(AudioAds, BannerChangesRelinkTheIconAndPausesReachTheClient) {
  Audio audio;
  audio.Ready();
  // The setup has already linked the icon, so the test counts from there and expects one more link
  // per event.
  const std::size_t links = CallRecord::Count(Platform::Odeeo::ClientName, "linkIconToAnchor");
  // The event is static, so it can be raised without a BannerOffseter in the scene.
  BannerOffseter::sOnAnyChange().Raise();
  EXPECT_EQ(CallRecord::Count(Platform::Odeeo::ClientName, "linkIconToAnchor"), links + 1);
  audio.Integrator().OnApplicationPause(true);
  audio.Integrator().OnApplicationPause(false);
  const auto pauses = CallRecord::Calls(Platform::Odeeo::ClientName, "onApplicationPause");
  ASSERT_EQ(pauses.size(), 2u);
  EXPECT_EQ(pauses[0].args["paused"], true);
  EXPECT_EQ(pauses[1].args["paused"], false);
}

namespace {
// A consent manager driven by the test: its coroutines finish at once without doing anything, and
// the only answer that changes is whether consent is mutable.
class ConsentManager final : public VelmoraSDK::Module::Core::IConsentManager {
 public:
  bool mutableConsent = true;
  // The closed form has an event of its own, while the two events that this test does not raise
  // share the other one. The check for remaining subscribers therefore looks at the closed form
  // alone.
  Engine::Event<> closed, other;
  Engine::Event<>& OnConsentStatusUpdate() override { return other; }
  Engine::Event<>& OnConsentFormShowed() override { return other; }
  Engine::Event<>& OnConsentFormClosed() override { return closed; }
  std::string_view PluginVersion() const override { return "test"; }
  bool IsUserConsentRequired() override { return true; }
  bool IsUserConsentMutable() override { return mutableConsent; }
  bool IsConsentFormAvailable() override { return false; }
  Engine::Routine Initialize() override { co_return; }
  Engine::Routine LoadConsentForm() override { co_return; }
  Engine::Routine ShowInitialConsentForm() override { co_return; }
  void TryShowUpdateConsentForm() override {}
  void ResetConsentStatus() override {}
};
}  // namespace

TEST(AudioAds, WithAConsentManagerTheFlagFollowsWhetherConsentCanChangeAndEveryClosedForm) {
  auto consent = std::make_shared<ConsentManager>();
  // Bound before the fixture is built, so the manager can be found from the moment the integrator
  // starts. The test keeps its own shared pointer in order to raise the event and to inspect it
  // after the integrator is gone.
  VelmoraSDK::Velmora::ServiceLocator().Bind<VelmoraSDK::Module::Core::IConsentManager>().FromInstance(
      std::shared_ptr<VelmoraSDK::Module::Core::IConsentManager>(consent));
  Audio audio;
  audio.client->Succeed();
  // Changing the answer sends nothing by itself; the closed form makes the integrator ask again
  // and send a second setGdprConsent.
  consent->mutableConsent = false;
  consent->closed.Raise();
  const auto calls = CallRecord::Calls(Platform::Odeeo::ClientName, "setGdprConsent");
  ASSERT_EQ(calls.size(), 2u);
  // The flag is the opposite of IsUserConsentMutable: the first call was made while it was true
  // and carries false, the second came after it turned false and carries true.
  EXPECT_EQ(calls[0].args["consent"], false);
  EXPECT_EQ(calls[1].args["consent"], true);

  Engine::Destroy(audio.Integrator().gameObject());
  Frames(1);
  EXPECT_FALSE(consent->closed.HasSubscribers());
  // What the client still raises reaches nothing of the destroyed integrator.
  audio.client->Succeed();
  audio.client->Show("icon_inter");
  audio.client->Close("icon_inter", Platform::Odeeo::CloseReason::Completed);
}
