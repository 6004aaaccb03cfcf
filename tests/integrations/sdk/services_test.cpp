// The services initialiser, the settings, the utilities and the app state.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/clock.hpp"
#include "engine/content.hpp"
#include "engine/main_thread.hpp"
#include "engine/player.hpp"
#include "engine/prefs.hpp"
#include "engine/ui/screen.hpp"
#include "integrations/sdk/app_state.hpp"
#include "integrations/sdk/services_initializer.hpp"
#include "integrations/sdk/utilities.hpp"
#include "integrations/sdk/velmora.hpp"
#include "platform/services/call_record.hpp"
#include "tests/integrations/sdk/support.hpp"

using namespace VelmoraSDK::Module::Core;
using VelmoraSDK::Velmora;

namespace {

// Tests the group initialiser with a configurable service that reports its status at once or when
// told to, then turns to settings, formatting, JSON, screen insets, cached values and app state.
// Services run in order inside Group, which records the callbacks before and after completion. The
// later tests change engine-wide state such as the content folder, the safe area and the clock,
// and the last two are put back at the end of the test that changed them.
class Service : public AbstractInitializable {
 public:
  Service(InitializationStatus answer, int priority, bool atOnce, std::vector<std::string>* order, std::string name)
      : answer_(answer), priority_(priority), atOnce_(atOnce), order_(order), name_(std::move(name)) {}
  int Priority() const override { return priority_; }
  // The name is logged before the answer is given, so the order also lists services that fail.
  // Without atOnce the group is left waiting until Report is called.
  void Initialize(bool tracking) override {
    AbstractInitializable::Initialize(tracking);
    if (order_) order_->push_back(name_);
    if (atOnce_) InvokeOnServiceInitialized(answer_);
  }
  void Report() { InvokeOnServiceInitialized(answer_); }

 private:
  InitializationStatus answer_;
  int priority_;
  bool atOnce_;
  std::vector<std::string>* order_;
  std::string name_;
};
struct FailingService final : Service {
  explicit FailingService(std::vector<std::string>* order)
      : Service(InitializationStatus::Failed, 0, true, order, "failing") {}
};
// Shares priority 0 with FailingService, so only the type name can decide between the two.
struct AlphaService final : Service {
  AlphaService(InitializationStatus s, bool atOnce, std::vector<std::string>* order)
      : Service(s, 0, atOnce, order, "alpha") {}
};
struct BetaService final : Service {
  explicit BetaService(std::vector<std::string>* order) : Service(InitializationStatus::Success, 10, true, order, "beta") {}
};
// Throws before it can report anything, so the group has to supply the status itself or it would
// wait forever.
struct ThrowingService final : AbstractInitializable {
  void Initialize(bool) override { throw std::runtime_error("native plugin missing"); }
};

// Records the status passed to the two hooks, to compare with what subscribers of the event
// receive.
struct Group final : ServicesInitializer {
  std::vector<InitializationStatus> before, after;
  void BeforeInitializationCallback(InitializationStatus s) override { before.push_back(s); }
  void AfterInitializationCallback(InitializationStatus s) override { after.push_back(s); }
};

TEST(SdkServices, GroupWithAFailedServiceCompletesAsFailed) {
  std::vector<std::string> order;
  auto failing = std::make_shared<FailingService>(&order);
  auto late = std::make_shared<AlphaService>(InitializationStatus::Success, false, &order);
  auto beta = std::make_shared<BetaService>(&order);
  Group group;
  std::vector<InitializationStatus> reported;
  group.OnInitialized().Add([&](InitializationStatus s) { reported.push_back(s); });
  Engine::LogCapture log;
  // The late service is passed twice but initialised once, as "alpha" appears a single time in the
  // order. Beta leads with priority 10, and AlphaService sorts before FailingService.
  group.Initialize({failing, late, beta, late}, true);
  EXPECT_EQ(order, (std::vector<std::string>{"beta", "alpha", "failing"})) << "priority first, then type name";
  EXPECT_TRUE(reported.empty()) << "one service has not reported yet";
  late->Report();
  // One failure is enough to fail the group, even though the last service to report succeeded.
  EXPECT_EQ(reported, std::vector<InitializationStatus>{InitializationStatus::Failed});
  EXPECT_EQ(group.before, reported);
  EXPECT_EQ(group.after, reported);
  EXPECT_TRUE(group.IsInitialized());
  EXPECT_TRUE(log.Contains("Velmora:E: Service FailingService initialized with status Failed", Engine::LogLevel::Error));
  // Beta and the late service; the failed one is not counted as available.
  ASSERT_EQ(group.AvailableServices().size(), 2u);
  late->Report();
  EXPECT_EQ(reported.size(), 1u) << "later reports change only the available services";
}

// There is no service whose report could complete the group, so Initialize has to do it before
// returning, with Success.
TEST(SdkServices, EmptyGroupCompletesAtOnce) {
  Group group;
  std::vector<InitializationStatus> reported;
  group.OnInitialized().Add([&](InitializationStatus s) { reported.push_back(s); });
  group.Initialize({}, true);
  EXPECT_EQ(reported, std::vector<InitializationStatus>{InitializationStatus::Success});
}

// The exception stays inside Initialize: the group still completes, and the message ends up in the
// log.
TEST(SdkServices, ThrowingServiceCountsAsFailed) {
  Group group;
  std::vector<InitializationStatus> reported;
  group.OnInitialized().Add([&](InitializationStatus s) { reported.push_back(s); });
  Engine::LogCapture log;
  group.Initialize({std::make_shared<ThrowingService>()}, true);
  EXPECT_EQ(reported, std::vector<InitializationStatus>{InitializationStatus::Failed});
  EXPECT_TRUE(log.Contains("native plugin missing"));
}

TEST(SdkUtilities, ToStringInvariant) {
  struct Case {
    float value;
    int decimals;
    bool round;
    const char* text;
  };
  // Without the round flag a tie moves away from zero (2.5 gives 3), with it to the even neighbour
  // (2.5 gives 2). The ties 2.5, 0.125 and -1.25 are exact in binary, so they are real ties. A
  // negative value that rounds to zero loses its sign, and negative decimals count as 0.
  const Case cases[] = {
      {1.5f, 2, false, "1.50"}, {1.5f, 0, false, "2"},     {2.5f, 0, false, "3"},     {2.5f, 0, true, "2"},
      {0.125f, 2, false, "0.13"}, {0.125f, 2, true, "0.12"}, {-1.25f, 1, false, "-1.3"}, {-0.001f, 2, false, "0.00"},
      {9.999f, 2, false, "10.00"}, {3.f, -1, false, "3"},     {1234567.f, 1, false, "1234567.0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CSharpUtility::ToStringInvariant(c.value, c.decimals, c.round), c.text)
        << c.value << " " << c.decimals << " " << c.round;
}

TEST(SdkUtilities, MapsAndJson) {
  std::map<std::string, int> to{{"a", 1}, {"b", 2}};
  // False keeps values already present: b stays 2 and only c is added.
  CSharpUtility::Add(to, std::map<std::string, int>{{"b", 20}, {"c", 3}}, false);
  EXPECT_EQ(to, (std::map<std::string, int>{{"a", 1}, {"b", 2}, {"c", 3}}));
  CSharpUtility::Add(to, std::map<std::string, int>{{"b", 20}}, true);
  EXPECT_EQ(to.at("b"), 20);
  // When a key occurs twice in the list, the later entry wins.
  EXPECT_EQ((CSharpUtility::ToDictionary<std::string, int>({{"k", 1}, {"k", 2}}).at("k")), 2);

  // The ordered type keeps insertion order, so z is written before a; a sorted map would swap
  // them.
  nlohmann::ordered_json value = {{"z", 1}, {"a", {1, 2}}, {"m", {{"x", true}}}};
  EXPECT_EQ(JsonUtility::Serialize(value), "{\"z\":1,\"a\":[1,2],\"m\":{\"x\":true}}");
  auto parsed = JsonUtility::Deserialize(std::string("{\"b\":1,\"a\":\"x\"}"));
  ASSERT_TRUE(parsed);
  // Parsing keeps the order of the text as well.
  EXPECT_EQ(parsed->begin().key(), "b");
  EXPECT_FALSE(JsonUtility::Deserialize(std::nullopt));
  Engine::LogCapture log;
  // Broken text gives an empty result and an error in the log instead of an exception.
  EXPECT_FALSE(JsonUtility::Deserialize(std::string("{broken")));
  EXPECT_TRUE(log.Contains("is not JSON", Engine::LogLevel::Error));
}

// Falls back to the working directory when the variable is not set.
std::string SourceContent() {
  const char* root = std::getenv("TW_SOURCE_DIR");
  return std::string(root ? root : ".") + "/content";
}

TEST(SdkSettings, BundledAssetLoadsWithItsSections) {
  Engine::Content::SetFolder(SourceContent());
  Settings* settings = Settings::Instance();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->name(), "VelmoraSDKSettings");
  EXPECT_TRUE(settings->CoreSettings.UseInAppWebPresenter);
  EXPECT_EQ(settings->LoggingSettings.ReleaseBuildLogLevel, LogLevel::Warning);
  EXPECT_EQ(settings->OndrixSettings.PlatformServerName(), "EU1");
  auto core = Velmora::ServiceLocator().Resolve<CoreSettings>();
  ASSERT_TRUE(core);
  // The locator hands out the section inside the asset and not a copy, so a change made through
  // one is seen through the other.
  EXPECT_EQ(core.get(), &settings->CoreSettings);
  int changes = 0;
  CoreSettings::OnDebugAvailabilityStatusChanged().Add([&](bool) { ++changes; });
  settings->CoreSettings.SetIsDebugEnabled(false);
  settings->CoreSettings.SetIsDebugEnabled(true);
  settings->CoreSettings.SetIsDebugEnabled(true);
  // Three calls, one notice: the value starts as false, so only the first switch to true changes
  // anything.
  EXPECT_EQ(changes, 1);
}

TEST(SdkSettings, MissingAssetsAndTexts) {
  // A folder without the settings asset.
  Engine::Content::SetFolder(::testing::TempDir());
  EXPECT_EQ(Settings::Instance(), nullptr);
  // Unlike Settings, which answers null here, this kind of asset falls back to an instance with
  // its default values, and later calls return the same one.
  struct Tuning final : SingletonSettingsAsset<Tuning> {
    int value = 3;
  };
  Engine::LogCapture log;
  Tuning* tuning = Tuning::Instance();
  ASSERT_NE(tuning, nullptr);
  EXPECT_EQ(tuning, Tuning::Instance());
  EXPECT_TRUE(log.Contains("Velmora:W: No instance of Tuning found, using default values"));
  // Blank means empty or only spaces. A blank required text is logged but kept as given, while the
  // optional one takes over the TCF text.
  PrivacyPolicyTexts texts("Header", " ", "tcf", "", "terms", "Continue", "");
  EXPECT_TRUE(log.Contains("Velmora:E: Invalid text! Argument: defaultDescription"));
  EXPECT_TRUE(log.Contains("Velmora:E: Invalid text! Argument: privacyPolicyLinkText"));
  EXPECT_FALSE(log.Contains("Argument: header"));
  EXPECT_EQ(texts.DefaultToTcfDescription, "tcf");
  EXPECT_EQ(texts.DefaultDescription, " ");
  auto* prefab = ResourcesUtility::LoadAndInstantiatePrefab<Engine::Transform>("Nowhere", nullptr);
  EXPECT_EQ(prefab, nullptr);
  EXPECT_TRUE(log.Contains("Velmora:E: Prefab [path: Nowhere] with type [Transform] not found"));
}

TEST(SdkUtilities, InsetsTakeNativeValuesAboveZero) {
  Engine::Screen::SetSafeArea(Engine::Rect{10.f, 40.f, 1060.f, 1800.f});
  // The fields run top, right, bottom, left, and the rectangle is measured from the lower left. On
  // a screen of 1080 by 1920 the top is 1920 - 40 - 1800 = 80 and the right is 1080 - 10 - 1060 =
  // 10.
  const Insets safe{80, 10, 40, 10};
  EXPECT_EQ(DefaultScreenUtility().GetScreenInsets(), safe);
  struct Native final : Platform::Native::INativeScreenUtility {
    void UpdateWindowInsets() override {}
    int GetWindowInsetTop() override { return 120; }
    int GetWindowInsetRight() override { return 0; }
    int GetWindowInsetBottom() override { return -1; }
    int GetWindowInsetLeft() override { return 7; }
  };
  // Only 120 and 7 are above zero and replace the safe-area values; for 0 and -1 the 10 and 40
  // remain.
  const Insets native{120, 10, 40, 7};
  EXPECT_EQ(AndroidScreenUtility(std::make_shared<Native>()).GetScreenInsets(), native);
  ScreenUtility utility;  // the stand-in plugin answers 0 everywhere
  EXPECT_EQ(utility.GetScreenInsets(), safe);
  // Only the last utility reaches the plugin, which it asks to refresh once before the insets are
  // read.
  EXPECT_EQ(Platform::Services::CallRecord::Count("com.customsdk.apputility.ScreenUtility", "UpdateWindowInsets"), 1u);
  // The safe area is global and would otherwise carry over into later tests.
  Engine::Screen::ResetSafeArea();
}

TEST(SdkUtilities, CachedValuesAndNativePause) {
  AppUtility utility;
  EXPECT_EQ(utility.GetCachedStringValue("IABTCF_TCString"), "");
  EXPECT_EQ(utility.GetCachedIntValue("IABTCF_gdprApplies"), -1);
  auto calls = Platform::Services::CallRecord::Calls("com.customsdk.apputility.AppUtility", "GetPreferenceInt");
  ASSERT_EQ(calls.size(), 1u);
  // The -1 for a missing number is passed to the plugin as its default.
  EXPECT_EQ(calls[0].args["defaultValue"], -1);
  Engine::PlayerPrefs::SetString("k", "v");
  // This variant reads the engine's own preferences, with the same answers for missing keys.
  EXPECT_EQ(DefaultAppUtility().GetCachedStringValue("k"), "v");
  EXPECT_EQ(DefaultAppUtility().GetCachedIntValue("missing"), -1);

  Engine::LogCapture log;
  AppNativePauseUtility::SetNativePause(true);
  AppNativePauseUtility::SetNativePause(true);
  AppNativePauseUtility::SetNativePause(false);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2u);
}

TEST(SdkAppState, NativeNoticesReachTheMainThreadInTheNextFrame) {
  SdkTest::StoreLogLevel("Info");
  auto now = Engine::LocalClock::TimePoint{} + std::chrono::hours(1000);
  // The source reads the local variable by reference, so the test moves time forward by changing
  // it.
  Engine::LocalClock::SetSource([&] { return now; });
  // Creates the SDK instance, which registers the listener fetched on the next line.
  Velmora::Instance();
  auto listener = Platform::Native::AppStateListenerControl();
  ASSERT_TRUE(listener);
  std::vector<bool> seen;  // true: on the main thread
  AppState::OnBackground().Add([&] { seen.push_back(Engine::MainThread::IsMainThread()); });
  AppState::OnForeground().Add([&] { seen.push_back(Engine::MainThread::IsMainThread()); });
  Engine::LogCapture log;

  listener->Deliver(false);
  EXPECT_TRUE(seen.empty()) << "nothing runs on the native thread";
  // The notice was only queued; the frame hands it to the subscribers on the main thread.
  Engine::Player::Current().RunFrame();
  EXPECT_EQ(seen, std::vector<bool>{true});
  EXPECT_TRUE(log.Contains("Velmora:I: AppStateListenerAndroid: App state: Background"));
  // Time moves on before the return is delivered, so 2500 ms are measured as 2.5 seconds in the
  // background.
  now += std::chrono::milliseconds(2500);
  listener->Deliver(true);
  Engine::Player::Current().RunFrame();
  EXPECT_EQ(seen, (std::vector<bool>{true, true}));
  EXPECT_TRUE(log.Contains("Velmora:I: AppStateListenerAndroid: App state: Foreground"));
  EXPECT_FLOAT_EQ(AppState::TimeInBackground(), 2.5f);
  auto notices = Platform::Services::CallRecord::Calls("com.customsdk.apputility.AppStateListener", "onBackground");
  ASSERT_EQ(notices.size(), 1u);
  // Confirms that the notice really came in on another thread, without which the checks above
  // would show nothing.
  EXPECT_FALSE(notices[0].mainThread);
  // Needed because the clock source refers to a local variable that ends with this test.
  Engine::LocalClock::Reset();
}

}  // namespace
