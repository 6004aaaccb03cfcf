// SDK start-up: module order and its lines, OnInitialized once after the end
// of a frame, a second start, InvokeAfterInitialize, and the stored log level.
#include <gtest/gtest.h>

#include "engine/player.hpp"
#include "engine/prefs.hpp"
#include "integrations/att/att_module.hpp"
#include "integrations/sdk/init_observer.hpp"
#include "integrations/sdk/utilities.hpp"
#include "integrations/sdk/velmora.hpp"
#include "integrations/webpresenter/in_app_web_presenter.hpp"
#include "tests/integrations/sdk/support.hpp"

using namespace VelmoraSDK::Module::Core;
using VelmoraSDK::Velmora;
using SdkTest::FakeModule;

namespace {

using Privacy = FakeModule<ModuleType::PrivacyPolicy>;
using Analytics = FakeModule<ModuleType::Analytics>;
using Advertising = FakeModule<ModuleType::Advertising>;

// The installers go in as web presenter, advertising, tracking, analytics, privacy, which differs
// from the expected sequence, so a pass shows that the start order does not follow the order of
// adding.
TEST(SdkStartup, ModulesStartInTypeOrderWithoutTheTrackingModule) {
  // With no key stored the level is Warning, at which none of the information lines compared below
  // would be written.
  SdkTest::StoreLogLevel("Info");
  std::vector<ModuleType> order;
  // Each FakeModule instantiation has its own static order pointer, so all three must be aimed at
  // the same vector before the start.
  Privacy::order = Analytics::order = Advertising::order = &order;
  // The capture has to be in place before Initialize, because the very first start-up line is
  // checked too.
  Engine::LogCapture log;
  auto& locator = Velmora::ServiceLocator();
  locator.AddInstaller(std::make_shared<VelmoraSDK::Module::WebPresenter::WebPresenterModuleInstaller>());
  locator.AddInstaller(std::make_shared<Advertising>());
  locator.AddInstaller(std::make_shared<VelmoraSDK::Module::AppTrackingTransparency::AttModuleInstaller>());
  locator.AddInstaller(std::make_shared<Analytics>());
  locator.AddInstaller(std::make_shared<Privacy>());

  Velmora::Initialize();
  Engine::Player::Current().RunFrames(2);

  // The web presenter module is the real one and does not write to the vector, so it is missing
  // here and shows up only in the log lines below.
  EXPECT_EQ(order, (std::vector<ModuleType>{ModuleType::PrivacyPolicy, ModuleType::Analytics, ModuleType::Advertising}));
  std::vector<std::string> starts;
  // The word "Module" in the filter keeps out lines such as "Analytics Initialization time: (+".
  // As the whole list is compared, a start line from the tracking module would fail the test as an
  // extra entry.
  for (const auto& line : SdkTest::SdkLines(log))
    if (line.find("Module Initialization") != std::string::npos) starts.push_back(line);
  EXPECT_EQ(starts, (std::vector<std::string>{"Velmora:I: PrivacyPolicyModule Initialization",
                                              "Velmora:I: AnalyticsModule Initialization",
                                              "Velmora:I: AdvertisingModule Initialization",
                                              "Velmora:I: WebPresenterModule Initialization"}));
  const auto lines = SdkTest::SdkLines(log);
  // An ASSERT, since calling front() on an empty vector is undefined behaviour.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "Velmora:I: Start VelmoraSDK initialization");
  // Both texts stop before the measured time, which differs from run to run.
  EXPECT_TRUE(log.Contains("Velmora:I: Analytics Initialization time: (+"));
  EXPECT_TRUE(log.Contains("Velmora:I: VelmoraSDK initialization time "));
  auto modules = Velmora::ModulesInitializer();
  ASSERT_TRUE(modules);
  // Its installer was added above, yet the tracking module counts as not initialized and its
  // service does not resolve.
  EXPECT_FALSE(modules->IsModuleInitialized(ModuleType::Att));
  EXPECT_TRUE(modules->IsModuleInitialized(ModuleType::WebPresenter));
  EXPECT_FALSE(locator.Resolve<VelmoraSDK::Module::AppTrackingTransparency::IAttService>());
  // A privacy module is already present, so this add would be refused as a duplicate as well. The
  // log line checked next is what shows that the refusal came from the finished start-up.
  EXPECT_FALSE(modules->AddInitializer(std::make_shared<Privacy>()));
  EXPECT_TRUE(log.Contains("Velmora:E: Cannot add module initializer, when modules already initialized."));
  // The vector is local to this test. Without the reset the static pointers would dangle, and the
  // next fake module to start would push into a dead vector.
  Privacy::order = Analytics::order = Advertising::order = nullptr;
}

TEST(SdkStartup, ModuleInitializerConflicts) {
  Engine::LogCapture log;
  // A separate initializer that is never started, so the adds reach the duplicate and null checks
  // and are not turned away because start-up is over.
  ModulesInitializer modules;
  modules.ResolveDependencies(Velmora::ServiceLocator());
  EXPECT_TRUE(modules.AddInitializer(std::make_shared<Analytics>()));
  // This is a different object of the same type, so the conflict is decided by module type and not
  // by pointer.
  EXPECT_FALSE(modules.AddInitializer(std::make_shared<Analytics>()));
  EXPECT_FALSE(modules.AddInitializer(nullptr));
  EXPECT_TRUE(log.Contains("Velmora:E: Analytics initializer already added!", Engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("Velmora:E: Initializer cannot be null.", Engine::LogLevel::Error));
}

// Start-up has two stages here: the modules finish inside Initialize, while OnInitialized, the
// deferred actions and IsInitialized wait for the end of the next frame.
TEST(SdkStartup, OnInitializedIsRaisedOnceAfterTheEndOfTheFrame) {
  int raised = 0, started = 0, after = 0;
  Velmora::OnInitializationStarted().Add([&] { ++started; });
  Velmora::OnInitialized().Add([&] { ++raised; });
  // Registered before the start, so the action is held back. The check inside it shows that the
  // flag is already true when held actions run.
  Velmora::InvokeAfterInitialize([&] {
    EXPECT_TRUE(Velmora::IsInitialized());
    ++after;
  });
  auto& player = Engine::Player::Current();
  player.RunFrame();
  Velmora::Initialize();
  // OnInitializationStarted is raised within the Initialize call itself, with no frame in between.
  EXPECT_EQ(started, 1);
  EXPECT_EQ(raised, 0) << "the modules are done, but the frame has not ended";
  // The flag changes together with the event. Code that polls IsInitialized right after Initialize
  // still sees false.
  EXPECT_FALSE(Velmora::IsInitialized());
  player.RunFrame();
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(Velmora::IsInitialized());
  // More frames must not raise the event again; the count stays at 1.
  player.RunFrames(3);
  EXPECT_EQ(raised, 1);
  EXPECT_FALSE(Velmora::OnInitialized().HasSubscribers()) << "cleared after it was raised";

  int now = 0;
  // No frame runs between this call and the check, so the action must have run inside the call.
  Velmora::InvokeAfterInitialize([&] { ++now; });
  EXPECT_EQ(now, 1) << "after start-up the action runs at once";
}

// Two different warnings tell the states apart: "already begun" while the first start is in
// progress, "already initialized" once it has ended.
TEST(SdkStartup, SecondInitializeInOneFrameWaitsForTheFirst) {
  SdkTest::StoreLogLevel("Warning");
  Engine::LogCapture log;
  Velmora::Initialize();
  // No frame has run since the first call, so that start is still open. This call warns and leaves
  // a routine waiting for it.
  Velmora::Initialize();
  EXPECT_TRUE(log.Contains("Velmora:W: Velmora initialization has already begun", Engine::LogLevel::Warning));
  Engine::Player::Current().RunFrames(3);
  EXPECT_TRUE(Velmora::IsInitialized());
  // Counting the running routines shows that the waiting one came to an end and does not go on for
  // the life of the program.
  EXPECT_EQ(Engine::Routines::RunningCount(), 0u) << "the waiting second start ended with the first";
  Velmora::Initialize();
  EXPECT_TRUE(log.Contains("Velmora:W: Velmora already initialized", Engine::LogLevel::Warning));
}

TEST(SdkStartup, InitializeEnumeratorCanBeAwaited) {
  // StartCoroutine is called on a component, so the test needs one of its own to host the waiter.
  struct Host final : Engine::Component {};
  auto* host = Engine::SceneObject::Create("host")->AddComponent<Host>();
  bool done = false;
  // A coroutine lambda reaches its captures through the closure object, which must outlive the
  // routine. The lambda is therefore kept in a variable and not called as a temporary.
  auto waiter = [&]() -> Engine::Routine {
    co_await Velmora::InitializeEnumerator();
    done = true;
  };
  host->StartCoroutine(waiter());
  // Starting the routine is not enough to finish it; the awaited start-up needs the frame that
  // follows.
  EXPECT_FALSE(done);
  Engine::Player::Current().RunFrame();
  EXPECT_TRUE(done);
  EXPECT_TRUE(Velmora::IsInitialized());
}

// Initialize is not called here: the root object and these services are there as soon as the
// instance is.
TEST(SdkStartup, RootHoldsItsComponentsOnOnePersistentObject) {
  Velmora& velmora = Velmora::Instance();
  Engine::SceneObject* root = velmora.RootObject();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name(), "Velmora");
  auto& locator = Velmora::ServiceLocator();
  EXPECT_TRUE(locator.Resolve<IRoutineRunner>());
  EXPECT_TRUE(locator.Resolve<IAppEventsDispatcher>());
  EXPECT_TRUE(locator.Resolve<IScreenOrientationService>());
  EXPECT_TRUE(locator.Resolve<MainThreadDispatcher>());
  EXPECT_TRUE(locator.Resolve<ScreenUtility>());
  EXPECT_TRUE(locator.Resolve<AppUtility>());
  EXPECT_TRUE(locator.Resolve<ILocalizationManager>());
  EXPECT_TRUE(locator.Resolve<ILogger>());
  EXPECT_TRUE(locator.Resolve<LoggingSettings>());
  ASSERT_TRUE(Velmora::WebPresenter());
  // No web presenter module has been installed in this test, so the native presenter is the one in
  // place.
  EXPECT_NE(dynamic_cast<NativeWebPresenter*>(Velmora::WebPresenter().get()), nullptr);
}

// The stored level decides what the logger writes; the table's last column
// is whether an information line, a warning and an event line appear.
TEST(SdkLogging, StoredLevelOverride) {
  struct Case {
    const char* stored;  // nullptr: no key
    bool info, warning, event;
  };
  // "NONE" shows that case is ignored, while "7" and "loud" are not accepted as levels and act
  // like a missing key, which means Warning. Event lines are information lines, so their column
  // equals the first in each row.
  const Case cases[] = {
      {"none", false, false, false}, {"NONE", false, false, false}, {"info", true, true, true},
      {"Error", false, false, false}, {nullptr, false, true, false}, {"7", false, true, false},
      {"loud", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(deleted)");
    // The preference would otherwise carry over from the row before, and the row without a key
    // depends on its absence.
    Engine::PlayerPrefs::DeleteKey(LoggingSettings::LogLevelKey);
    if (c.stored) SdkTest::StoreLogLevel(c.stored);
    // Settings and logger are made anew after the key is written, so they work from this row's
    // value.
    LoggingSettings settings;
    Logger logger(settings.CurrentLogLevel());
    Engine::LogCapture log;
    logger.LogInfo("hello");
    logger.LogWarning("careful");
    logger.LogEvent("Ondrix", "level_start", std::string_view("{\"n\":1}"));
    EXPECT_EQ(log.Contains("Velmora:I: hello"), c.info);
    EXPECT_EQ(log.Contains("Velmora:W: careful"), c.warning);
    EXPECT_EQ(log.Contains("Velmora:I: Ondrix: level_start: {\"n\":1}"), c.event);
    // At None even errors are silent. The null test comes first so that ParseLogLevel is not
    // handed a null pointer.
    if (c.stored && ParseLogLevel(c.stored) == LogLevel::None) {
      logger.LogError("even errors");
      EXPECT_TRUE(SdkTest::SdkLines(log).empty());
    }
  }
}

TEST(SdkLogging, SettingTheOverride) {
  LoggingSettings settings;
  // The override is kept as the level's name and takes effect on the same settings object without
  // reloading.
  settings.SetOverridenLogLevel(LogLevel::Error);
  EXPECT_EQ(Engine::PlayerPrefs::GetString(LoggingSettings::LogLevelKey), "Error");
  EXPECT_EQ(settings.CurrentLogLevel(), LogLevel::Error);
  settings.SetOverridenLogLevel(LogLevel::Warning);
  EXPECT_FALSE(Engine::PlayerPrefs::HasKey(LoggingSettings::LogLevelKey)) << "the release level deletes the key";
  settings.SetOverridenLogLevel(LogLevel::None);
  EXPECT_EQ(Engine::PlayerPrefs::GetString(LoggingSettings::LogLevelKey), "None");
  // An empty optional removes the stored "None", and the level falls back to Warning.
  settings.SetOverridenLogLevel(std::nullopt);
  EXPECT_FALSE(Engine::PlayerPrefs::HasKey(LoggingSettings::LogLevelKey));
  EXPECT_EQ(settings.CurrentLogLevel(), LogLevel::Warning);
  EXPECT_FALSE(settings.IsExternalSdkInfoLogEnabled());
}

TEST(SdkLogging, LineShapes) {
  Logger logger(LogLevel::Info);
  Engine::LogCapture log;
  // The colour tag wraps the entire line, prefix included, so SdkLines, which looks for "Velmora:"
  // at the start, would not return such a line.
  logger.LogError("bad", LogColor::Red);
  logger.LogEvent("AppsFlyer", "af_level_achieved", std::string_view("  "));
  // A map is written as compact JSON after the event name: level and 5 become {"level":5}.
  const std::map<std::string, int> props{{"level", 5}};
  logger.LogEvent("Firebase", "progress", &props);
  // Typed as the same pointer as &props, so this call takes the same overload and tries it with
  // null: the event is still logged by its name.
  const std::map<std::string, int>* none = nullptr;
  logger.LogEvent("Firebase", "empty", none);
  // A value with no matching level gives an error that quotes the number.
  logger.Log(static_cast<LogLevel>(7), "odd");
  EXPECT_TRUE(log.Contains("<color=#FF0000>Velmora:E: bad</color>", Engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("Velmora:I: AppsFlyer: af_level_achieved", Engine::LogLevel::Info));
  EXPECT_TRUE(log.Contains("Velmora:I: Firebase: progress: {\"level\":5}"));
  EXPECT_TRUE(log.Contains("Velmora:I: Firebase: empty"));
  EXPECT_TRUE(log.Contains("Velmora:E: Unsupported LogLevel", Engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("Unsupported LogLevel, 7", Engine::LogLevel::Error));
}

// The mask has four stars whatever the length, so it does not give the length away. Of the 16
// characters the last four stay readable; of "abc" nothing does.
TEST(SdkLogging, SecretsAreMasked) {
  EXPECT_EQ(MaskSecret("abc"), "****");
  EXPECT_EQ(MaskSecret("0123456789abcdef"), "****cdef");
  // An address without a query passes unchanged. In the next one the parameter names stay, while
  // each value and the whole fragment are masked.
  EXPECT_EQ(MaskUrl("https://example.com/privacy"), "https://example.com/privacy");
  EXPECT_EQ(MaskUrl("https://example.com/p?token=secret&lang=en#frag"), "https://example.com/p?token=****&lang=****#****");
}

}  // namespace
