// The attribution module over its client stand-in: start-up calls, events
// as texts, the callback hub, the conversion source's change detection and
// dropped identifiers, level milestones, ad revenue and cross-promotion.
#include <gtest/gtest.h>

#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/prefs.hpp"
#include "integrations/appsflyer/appsflyer_module.hpp"
#include "integrations/consent/consent_manager.hpp"
#include "platform/browser/url_opener.hpp"
#include "platform/services/call_record.hpp"
#include "tests/integrations/analytics/support.hpp"
#include "tests/integrations/firebase/support.hpp"
#include "tests/integrations/sdk/support.hpp"

using namespace VelmoraSDK::Module;
using namespace VelmoraSDK::Module::AppsFlyer;
using Analytics::EventProperties;
using Platform::Services::CallRecord;
using VelmoraSDK::Velmora;

namespace {

// These tests drive the module in two directions. For outgoing traffic they start the whole module
// through Velmora's service locator or call one role directly, then read what reached the client
// from CallRecord under this name. For incoming traffic they take a listener from SetListener,
// feed OnClientCallback a method name with raw text, and watch what the hub or a conversion source
// raises. Tests of the whole module add their installers and settings before Velmora::Initialize
// and run frames before checking anything.
const std::string Client = "AppsFlyer";

// Keeps just the method names, in recorded order, so that a sequence of client calls can be
// compared as one vector.
std::vector<std::string> ClientMethods() {
  std::vector<std::string> out;
  for (const auto& call : CallRecord::Calls(Client)) out.push_back(call.method);
  return out;
}

// A listener made by the default factory, handed to the hub.
AppsFlyerListener* SetListener() {
  // static_cast checks nothing at run time, so this relies on the default factory really creating
  // an AppsFlyerListener.
  auto* listener = static_cast<AppsFlyerListener*>(AppsFlyerListenerFactory().CreateListener());
  AppsFlyerEvents::SetAppsFlyerListener(listener);
  return listener;
}

// The result shares the recording object with the caller, so a test can hand it to a role and
// afterwards read the names the role sent from its own pointer.
Core::Ptr<Analytics::IAnalytics> AsAnalytics(const std::shared_ptr<AnalyticsTest::RecordingAnalytics>& r) {
  return Core::Ptr<Analytics::IAnalytics>(std::static_pointer_cast<Analytics::IAnalytics>(r));
}

}  // namespace

// No consent manager is bound here, so the third client call is setConsentData. The key is
// followed to three places: the arguments in memory, their JSON form and the log.
TEST(AppsFlyerModule, StartUpInitialisesThenStartsTheClientAndKeepsTheKeyOutOfTheRecordFile) {
  // Stored before anything starts, because the test looks for Info lines written during start-up.
  SdkTest::StoreLogLevel("Info");
  Engine::LogCapture log;
  auto& locator = Velmora::ServiceLocator();
  locator.AddInstaller(std::make_shared<Analytics::AnalyticsModuleInstaller>());
  locator.AddInstaller(std::make_shared<AppsFlyerInstaller>());
  // Has to be set before Initialize, since start-up passes this value to initSDK as devKey.
  if (Core::Settings* settings = Velmora::Settings()) settings->AppsFlyerSettings._appsFlyerAndroidDevKey = "dev-key-1234";
  Velmora::Initialize();
  Engine::Player::Current().RunFrames(3);

  const auto methods = ClientMethods();
  // Guards the begin() + 4 below: with fewer than four calls that iterator would run past the end.
  // ASSERT leaves the test at once, where EXPECT would go on.
  ASSERT_GE(methods.size(), 4u);
  // Compares the first four calls only, so further client calls after startSDK do not break the
  // test.
  EXPECT_EQ(std::vector<std::string>(methods.begin(), methods.begin() + 4),
            (std::vector<std::string>{"setIsDebug", "initSDK", "setConsentData", "startSDK"}));
  const auto init = CallRecord::Calls(Client, "initSDK");
  ASSERT_EQ(init.size(), 1u);
  EXPECT_EQ(init[0].args["devKey"], "dev-key-1234");
  // The record holds the raw argument in memory, and ToJson gives the masked text. Both are
  // checked, so masking the value too early would fail the line above.
  EXPECT_EQ(init[0].ToJson()["args"]["devKey"], Platform::Services::Mask("dev-key-1234"));
  EXPECT_TRUE(log.Contains("Velmora:I: PreInitialize AppsFlyer"));
  EXPECT_TRUE(log.Contains("Velmora:I: Initialize AppsFlyer (StartSdk)"));
  // Goes through every captured message, not only those of this module, because the key must not
  // turn up in another component's line either.
  for (const auto& e : log.entries()) EXPECT_EQ(e.message.find("dev-key-1234"), std::string::npos) << e.message;
  EXPECT_TRUE(locator.Resolve<IAppsFlyerListener>());
  EXPECT_TRUE(locator.Resolve<ICrossPromoClickProcessor>());
}

namespace {
// A consent manager that is there and does nothing.
class PresentConsentManager final : public Core::IConsentManager {
 public:
  // All three accessors return the same event, so a handler added through one is added for all.
  // That is enough here, as this class never raises it.
  Engine::Event<>& OnConsentStatusUpdate() override { return event_; }
  Engine::Event<>& OnConsentFormShowed() override { return event_; }
  Engine::Event<>& OnConsentFormClosed() override { return event_; }
  std::string_view PluginVersion() const override { return "test"; }
  bool IsUserConsentRequired() override { return true; }
  bool IsUserConsentMutable() override { return true; }
  bool IsConsentFormAvailable() override { return false; }
  // The bare co_return is what makes this body a coroutine. It awaits nothing, so a caller that
  // awaits it is not held up by a form or an answer.
  Engine::Routine Initialize() override { co_return; }
  Engine::Routine LoadConsentForm() override { co_return; }
  Engine::Routine ShowInitialConsentForm() override { co_return; }
  void TryShowUpdateConsentForm() override {}
  void ResetConsentStatus() override {}

 private:
  Engine::Event<> event_;
};
}  // namespace

// Binding a consent manager changes the third start-up call from setConsentData to
// enableTCFDataCollection; the calls around it keep their places.
TEST(AppsFlyerModule, WithAConsentManagerTheConsentComesFromTheDevicesTcfValues) {
  auto& locator = Velmora::ServiceLocator();
  // Bound before Initialize, so that it can already be resolved when start-up chooses the consent
  // call. The explicit shared_ptr type hands over the interface, not the test class.
  locator.Bind<Core::IConsentManager>().FromInstance(
      std::shared_ptr<Core::IConsentManager>(std::make_shared<PresentConsentManager>()));
  locator.AddInstaller(std::make_shared<Analytics::AnalyticsModuleInstaller>());
  locator.AddInstaller(std::make_shared<AppsFlyerInstaller>());
  Velmora::Initialize();
  Engine::Player::Current().RunFrames(3);

  const auto methods = ClientMethods();
  ASSERT_GE(methods.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(methods.begin(), methods.begin() + 4),
            (std::vector<std::string>{"setIsDebug", "initSDK", "enableTCFDataCollection", "startSDK"}));
  // at(0) throws when there is no such call, which gtest reports as a failure, while operator[] on
  // an empty vector would be undefined.
  EXPECT_EQ(CallRecord::Calls(Client, "enableTCFDataCollection").at(0).args["enable"], true);
}

TEST(AppsFlyerModule, EventsGoAsTextsAndAbsentValuesAsEmptyTexts) {
  AppsFlyerAnalyticsService service;
  // One value for each conversion: 7 becomes "7", 1.5f becomes "1.5", false becomes "False" with a
  // capital, and nullptr becomes "" while its key stays.
  const EventProperties properties{{"n", 7}, {"f", 1.5f}, {"b", false}, {"none", nullptr}};
  service.SendEvent("evt", &properties, true);
  service.SendEvent("bare", nullptr, false);
  const auto calls = CallRecord::Calls(Client, "sendEvent");
  ASSERT_EQ(calls.size(), 2u);
  // The keys are expected in alphabetical order, not in the order n, f, b, none in which they were
  // given.
  EXPECT_EQ(calls[0].args["eventValues"].dump(), R"({"b":"False","f":"1.5","n":"7","none":""})");
  // A null properties pointer still sends eventValues, as an empty object; the argument is not
  // left out.
  EXPECT_EQ(calls[1].args["eventValues"].dump(), "{}");
}

// Three deliveries are made. The first is reported, the second differs only in is_first_launch and
// is not, and the third has another media_source and is, so the count goes 1, 1, 2.
TEST(AppsFlyerModule, ConversionDataIsReportedOnceWithoutIdentifiersInKeyOrder) {
  AppsFlyerListener* listener = SetListener();
  AppsFlyerConversionSource source;
  std::vector<std::string> received;
  source.OnConversionDataReceived().Add([&received](Analytics::IConversionSource*, const EventProperties& data) {
    received.push_back(Analytics::ToJson(data));
  });
  listener->OnClientCallback("onConversionDataSuccess",
                             R"({"media_source":"ads","IDFA":"A-1","is_first_launch":true,"Af_status":"Non-organic",)"
                             R"("advertising_id":"G-2","campaign":"c"})");
  ASSERT_EQ(received.size(), 1u);
  // Six keys go in and four come out, without IDFA and advertising_id. is_first_launch is still
  // reported, although a change in it alone does not count as new data.
  EXPECT_EQ(received[0], R"({"Af_status":"Non-organic","campaign":"c","is_first_launch":true,"media_source":"ads"})");
  EXPECT_TRUE(Engine::PlayerPrefs::HasKey(AppsFlyerConstants::ConversionHashKey)) << "stored at once";

  // A later start delivers the same attribution with only "is_first_launch" changed.
  listener->OnClientCallback("onConversionDataSuccess",
                             R"({"media_source":"ads","IDFA":"A-1","is_first_launch":false,"Af_status":"Non-organic",)"
                             R"("advertising_id":"G-2","campaign":"c"})");
  EXPECT_EQ(received.size(), 1u);
  listener->OnClientCallback("onConversionDataSuccess", R"({"media_source":"other"})");
  EXPECT_EQ(received.size(), 2u);
}

// Both keys are identifiers, so nothing is left after they are dropped. Their letter case differs
// from the previous test's IDFA and advertising_id, which shows that case does not matter when
// they are matched.
TEST(AppsFlyerModule, ConversionDataOfIdentifiersOnlyRaisesNothingAndStoresNoHash) {
  AppsFlyerListener* listener = SetListener();
  AppsFlyerConversionSource source;
  int received = 0;
  source.OnConversionDataReceived().Add([&received](Analytics::IConversionSource*, const EventProperties&) { ++received; });
  listener->OnClientCallback("onConversionDataSuccess", R"({"idfa":"A-1","Advertising_Id":"G-2"})");
  EXPECT_EQ(received, 0);
  EXPECT_FALSE(Engine::PlayerPrefs::HasKey(AppsFlyerConstants::ConversionHashKey));
}

TEST(AppsFlyerModule, TheHubKeepsItsFirstListenerAndLogsNoRawConversionText) {
  SdkTest::StoreLogLevel("Info");
  Engine::LogCapture log;
  auto* first = SetListener();
  // Even the very pointer that is already set is refused with the warning; the hub does not treat
  // it as a harmless repeat.
  AppsFlyerEvents::SetAppsFlyerListener(first);
  EXPECT_TRUE(log.Contains("Velmora:W: AppsFlyerEvents: AppsFlyerListener is already set. Setting ignored"));
  // Null gets an error of its own although a listener is already set at this point.
  AppsFlyerEvents::SetAppsFlyerListener(nullptr);
  EXPECT_TRUE(log.Contains("Velmora:E: AppsFlyerEvents: AppsFlyerListener cannot be null"));

  int raised = 0;
  AppsFlyerEvents::ConversionDataSuccess().Add([&raised](const EventProperties&) { ++raised; });
  // The text breaks off after the identifier and is not valid JSON, so parsing fails. The event is
  // not raised, and the error line must not quote the text it failed on.
  first->OnClientCallback("onConversionDataSuccess", R"({"idfa":"SECRET-IDFA", broken)");
  EXPECT_EQ(raised, 0);
  EXPECT_TRUE(log.Contains("Velmora:E: AppsFlyerEvents: Error while parsing ConversionData! ConversionData: "));
  for (const auto& e : log.entries()) EXPECT_EQ(e.message.find("SECRET-IDFA"), std::string::npos) << e.message;

  // Two blanks count as an empty link, so this is a warning and not a generated link.
  first->OnClientCallback("onInviteLinkGenerated", "  ");
  EXPECT_TRUE(log.Contains("Velmora:W: AppsFlyerEvents: Empty Invite link generated: "));
  first->OnClientCallback("onOpenStoreLinkGenerated", "https://store/x");
  EXPECT_TRUE(log.Contains("Velmora:I: AppsFlyerEvents: CrossPromo link generated: https://store/x"));
}

TEST(AppsFlyerModule, DeepLinksAreSwitchedOnOnlyWhenSomebodyListens) {
  FirebaseTest::AnswersFolder folder;
  // The answer has to be in place before SetListener, because that is the call that makes the
  // client subscribe.
  folder.Answers("appsflyer", R"({"deepLink": {"status": 0, "deepLink": "game://level/3"}})");
  std::vector<std::string> links;
  AppsFlyerEvents::AddDeepLinkReceived([&links](const DeepLinkEventArgs& args) { links.push_back(args.deepLink); });
  // Adding a handler does not reach the client while the hub has no listener; the subscription
  // follows once both are there.
  EXPECT_EQ(CallRecord::Count(Client, "subscribeDeepLink"), 0u);
  SetListener();
  EXPECT_EQ(CallRecord::Count(Client, "subscribeDeepLink"), 1u) << "switched on when the listener is set";
  Engine::Player::Current().RunFrames(2);
  EXPECT_EQ(links, (std::vector<std::string>{"game://level/3"}));
}

TEST(AppsFlyerModule, LevelMilestonesAreCompletedMultiplesOfFiveUpToTwenty) {
  auto recording = std::make_shared<AnalyticsTest::RecordingAnalytics>();
  AppsFlyerAnalyticsGame game(nullptr, AsAnalytics(recording));
  // 10 and 20 pass. 12 is no multiple of five, and 25 is one but lies above the limit of twenty.
  for (int level : {10, 12, 25, 20}) game.NotifyLevelCompleted(level, "", true, nullptr);
  // Level 5 would be a milestone, but the level was not completed, so no af_level_achieved5 is
  // expected.
  game.NotifyLevelCompleted(5, "", false, nullptr);
  EXPECT_EQ(recording->Names(), (std::vector<std::string>{"af_level_achieved10", "af_level_achieved20"}));
}

TEST(AppsFlyerModule, RevenueMapsTheMediationName) {
  SdkTest::StoreLogLevel("Info");
  // error marks a mediation name that has no mapping: it is still sent, as Custom, but with an
  // error in the log.
  struct Case {
    const char* mediation;
    const char* network;
    bool error;
  };
  // Both pointers may be null here, because ad revenue goes straight to the client as logAdRevenue
  // and is read from the call record.
  AppsFlyerAnalyticsMediationAds ads(nullptr, nullptr);
  // IronSource keeps its name, AppLovin becomes ApplovinMax, and Editor becomes Custom silently.
  // Unity also becomes Custom, but is reported as not supported.
  for (const Case& c : {Case{"IronSource", "IronSource", false}, Case{"AppLovin", "ApplovinMax", false},
                        Case{"Editor", "Custom", false}, Case{"Unity", "Custom", true}}) {
    SCOPED_TRACE(c.mediation);
    // Without this the second round would find two logAdRevenue calls and fail the size check.
    CallRecord::Clear();
    Engine::LogCapture log;
    Analytics::MediationAdActionParams p;
    p.MediationName = c.mediation;
    p.AdNetworkName = "Meta";
    p.AdTypeName = "Banner";
    p.Revenue = 0.5;
    ads.SendAdImpressionReceived(p);
    const auto calls = CallRecord::Calls(Client, "logAdRevenue");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args["mediationNetwork"], c.network);
    EXPECT_EQ(calls[0].args["monetizationNetwork"], "Meta");
    EXPECT_EQ(calls[0].args["currencyIso4217Code"], "USD");
    EXPECT_EQ(calls[0].args["eventRevenue"], 0.5);
    // Comparing the two bools checks both ways: the message must appear for Unity and must be
    // absent for the other three.
    EXPECT_EQ(log.Contains(std::string("Not supported mediation: ") + c.mediation + "."), c.error);
    EXPECT_TRUE(log.Contains(std::string("Velmora:I: AppsFlyer: Revenue: Format: Banner, Mediation: ") + c.mediation +
                             ", AdNetwork: Meta, Revenue: 0.5"));
  }
}

TEST(AppsFlyerModule, WatchedAdMilestones) {
  auto recording = std::make_shared<AnalyticsTest::RecordingAnalytics>();
  // Declared before the module, so it is destroyed after it. FromRaw is given a plain pointer, and
  // the service has to outlive whatever uses that pointer.
  auto service = std::make_shared<Analytics::AnalyticsMediationAdsService>();
  MainAppsFlyerModule module;
  module.SetAnalyticsMediationAdsService(Core::Ptr<Analytics::IAnalyticsMediationAdsService>::FromRaw(service.get()));
  std::shared_ptr<Analytics::IAnalyticsMediationAds> banner, inter, rewarded, other;
  ASSERT_TRUE(module.TryGetMediationAdsAnalytics(Analytics::AdType::Banner, banner));
  ASSERT_TRUE(module.TryGetMediationAdsAnalytics(Analytics::AdType::Interstitial, inter));
  EXPECT_EQ(banner, inter) << "one object serves the three types";
  EXPECT_FALSE(module.TryGetMediationAdsAnalytics(Analytics::AdType::InGameAds, other));
  // A second role is built by hand with the recording analytics, so that the names of its events
  // can be read back.
  auto role = std::make_shared<AppsFlyerAnalyticsMediationAds>(
      Core::Ptr<Analytics::IAnalyticsMediationAdsService>::FromRaw(service.get()), AsAnalytics(recording));
  // One role object is registered under two types. The service picks the role by p.AdType, and the
  // role has to keep a separate count for each type.
  service->AddAnalyticsAds(role, Analytics::AdType::Interstitial);
  service->AddAnalyticsAds(role, Analytics::AdType::RewardedVideo);
  Analytics::MediationAdActionParams p;
  p.AdType = Analytics::AdType::RewardedVideo;
  // Fifteen rewarded ads give events at 5 and 10 but none at 15, so the rewarded milestones end at
  // ten.
  for (int i = 0; i < 15; ++i) service->SendAdFullyWatched(p);
  p.AdType = Analytics::AdType::Interstitial;
  // The interstitial count starts from zero despite the fifteen rewarded ads before it. Events
  // come at 5, 10 and 15, and the twentieth ad gives none.
  for (int i = 0; i < 20; ++i) service->SendAdFullyWatched(p);
  EXPECT_EQ(recording->Names(), (std::vector<std::string>{"af_ad_reward5", "af_ad_reward10", "af_ad_interstitial5",
                                                          "af_ad_interstitial10", "af_ad_interstitial15"}));
  Engine::LogCapture log;
  p.AdType = Analytics::AdType::Banner;
  // Called on the role itself, because the service has no role registered for Banner and would not
  // pass the call on.
  role->SendAdFullyWatched(p);
  EXPECT_TRUE(log.Contains("AppsFlyerAnalyticsMediationAds: Not supported AdType (Banner)", Engine::LogLevel::Warning));
}

TEST(AppsFlyerModule, CrossPromoImpressionAndClicksOnlineAndOffline) {
  Analytics::CrossPromoAdParams ad;
  ad.AdTypeName = "Banner";
  ad.CreativeName = "hero video";
  ad.CreativeId = "c1";
  ad.CampaignName = "spring";
  ad.PlatformAppId = "com.example.other";
  AppsFlyerAnalyticsCrossPromoAds().SendAdImpressionReceived(ad);
  const auto impression = CallRecord::Calls(Client, "recordCrossPromoteImpression");
  ASSERT_EQ(impression.size(), 1u);
  // CreativeName goes to af_ad, CreativeId to af_ad_id and AdTypeName to af_adset. The campaign is
  // not part of an impression, and af_siteid is not taken from the ad.
  EXPECT_EQ(impression[0].args["parameters"].dump(),
            R"({"af_ad":"hero video","af_ad_id":"c1","af_adset":"Banner","af_siteid":"Ropegun"})");

  for (const char* reachability : {"ReachableViaLocalAreaNetwork", "NotReachable"}) {
    SCOPED_TRACE(reachability);
    FirebaseTest::AnswersFolder folder;
    folder.Answers("device", std::string(R"({"reachability": ")") + reachability + "\"}");
    // Clears the calls of the previous round, so that the counts below belong to one reachability
    // value.
    CallRecord::Clear();
    AppsFlyerCrossPromoClickProcessor processor;
    processor.OnClick(ad);
    // The client is asked to attribute and open the store in both cases; only the extra link
    // differs.
    EXPECT_EQ(CallRecord::Count(Client, "attributeAndOpenStore"), 1u);
    const auto opened = CallRecord::Calls(std::string(Platform::Browser::ClientName), "OpenURL");
    // The string_view makes == compare characters; two const char* values would be compared by
    // address.
    if (std::string_view(reachability) == "NotReachable") {
      ASSERT_EQ(opened.size(), 1u);
      // Offline, the processor opens a link of its own: PlatformAppId forms the path, the campaign
      // is added, and the blank in "hero video" is encoded as %20.
      EXPECT_EQ(opened[0].args["url"],
                "https://app.appsflyer.com/com.example.other?af_adset=Banner&af_ad=hero%20video&af_ad_id=c1&"
                "af_campaign=spring&af_siteid=Ropegun");
    } else {
      EXPECT_TRUE(opened.empty());
    }
    // The click is remembered whether or not the device is online.
    ASSERT_TRUE(processor.LastClicked());
  }
}
