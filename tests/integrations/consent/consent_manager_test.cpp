// The consent manager over the consent stand-in: the start-up form and its
// number, the re-opened form from the privacy button, failed loads, and the
// form info kept until the analytics module is ready.
#include <gtest/gtest.h>

#include "engine/main_thread.hpp"
#include "engine/player.hpp"
#include "engine/prefs.hpp"
#include "integrations/consent/admob_consent_manager.hpp"
#include "integrations/sdk/velmora.hpp"
#include "platform/services/call_record.hpp"
#include "tests/integrations/consent/support.hpp"
#include "tests/integrations/sdk/support.hpp"

using namespace VelmoraSDK::Module::Core;
using VelmoraSDK::Module::AdMob::AdMobConfiguration;
using VelmoraSDK::Module::AdMob::AdMobConsentManager;
using VelmoraSDK::Velmora;
using Platform::Consent::ConsentControl;
using Platform::Consent::ConsentStatus;
using Platform::Services::CallRecord;

namespace {

constexpr const char* RequiredAnswers = R"({
  "status": "Required", "statusAfterForm": "Obtained", "formAvailable": true,
  "deviceValues": {"IABTCF_TCString": "CP-tcf", "IABTCF_AddtlConsent": "1~2.3"}
})";

class ConsentManagerTest : public ::testing::Test {
 protected:
  // Returns void because gtest's ASSERT macros need that. The answers are written before the SDK
  // is touched, and analytics is bound before the manager is resolved, so the manager can find
  // both.
  void Start(std::string_view answers) {
    ConsentTest::WriteAnswers("consent", answers);
    SdkTest::StoreLogLevel("Info");
    Velmora::Instance();
    AdMobConfiguration::Configure();
    // The binding shares the fixture's fake, so whatever the manager sends can be read from
    // analytics afterwards.
    Velmora::ServiceLocator().Bind<ICmpAnalytics>().FromInstance(std::shared_ptr<ICmpAnalytics>(analytics));
    // dynamic_cast gives null if another implementation is bound, which the next line catches. The
    // raw pointer owns nothing and is valid only while the binding keeps the manager alive.
    manager = dynamic_cast<AdMobConsentManager*>(Velmora::ServiceLocator().Resolve<IConsentManager>().get());
    ASSERT_NE(manager, nullptr);
    runner = Velmora::ServiceLocator().Resolve<IRoutineRunner>();
    ASSERT_TRUE(runner);
  }
  // The routine is moved into the runner; the handle that comes back is used only to ask whether
  // it is still running.
  Engine::RoutineHandle Run(Engine::Routine routine) { return runner->Run(std::move(routine)); }
  void Frames(int n) { Engine::Player::Current().RunFrames(n); }
  // Initialises the manager and waits for the client's answer.
  void Initialized() {
    auto handle = Run(manager->Initialize());
    Frames(2);
    ASSERT_FALSE(handle.IsRunning());
  }

  // gtest builds a new fixture for each test, so both lists of the fake start empty.
  std::shared_ptr<ConsentTest::FakeCmpAnalytics> analytics = std::make_shared<ConsentTest::FakeCmpAnalytics>();
  AdMobConsentManager* manager = nullptr;
  Ptr<IRoutineRunner> runner;
};

// Follows the number through one form: nothing is stored while the form is open, and closing form
// 1 stores 2, the number of the next one.
TEST_F(ConsentManagerTest, FirstStartShowsFormNumberOneAndStoresTwo) {
  Start(RequiredAnswers);
  Engine::LogCapture log;
  Initialized();
  EXPECT_TRUE(log.Contains("Velmora:I: Start initializing AdMobConsentManager"));
  EXPECT_TRUE(log.Contains("Velmora:I: AdMobConsentManager: OnInitializeConsentInfo: Success with Status: Required"));
  auto update = CallRecord::Calls("ConsentInformation", "Update");
  ASSERT_EQ(update.size(), 1u);
  EXPECT_EQ(update[0].args["TagForUnderAgeOfConsent"], false);
  // Index 0 matters: the switch to main-thread events has to be the client's first call, ahead of
  // Update.
  EXPECT_EQ(CallRecord::Calls("ConsentInformation")[0].method, "RaiseAdEventsOnUnityMainThread");
  EXPECT_TRUE(manager->IsUserConsentRequired());
  EXPECT_TRUE(manager->IsUserConsentMutable());
  EXPECT_FALSE(manager->IsInitialConsentFormPassed());

  int closed = 0, statusUpdates = 0;
  manager->OnConsentFormClosed().Add([&] { ++closed; });
  // The check sits inside the handler, so it sees the value of closed at the moment of the status
  // update. Comparing the counts afterwards would not show the order.
  manager->OnConsentStatusUpdate().Add([&] { EXPECT_EQ(closed, 1) << "closed first"; ++statusUpdates; });
  auto show = Run(manager->ShowInitialConsentForm());
  Frames(3);
  EXPECT_TRUE(manager->IsConsentFormAvailable());
  EXPECT_TRUE(log.Contains("Velmora:I: AdMobConsentManager: OnConsentFormLoaded: Success with ConsentStatus: Required"));
  ASSERT_TRUE(ConsentControl()->IsFormShowing());
  EXPECT_TRUE(show.IsRunning()) << "waits for the user";
  // A form that is open but not yet closed has not used up its number.
  EXPECT_FALSE(Engine::PlayerPrefs::HasKey(AdMobConsentManager::FormNumberKey));

  ASSERT_TRUE(ConsentControl()->CloseForm());
  Frames(2);
  EXPECT_FALSE(show.IsRunning());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(statusUpdates, 1);
  EXPECT_TRUE(log.Contains("Velmora:I: AdMobConsentManager: OnCloseInitialConsentForm: ConsentStatus: Obtained"));
  // The default of 0 keeps a missing key apart from the expected 2.
  EXPECT_EQ(Engine::PlayerPrefs::GetInt(AdMobConsentManager::FormNumberKey, 0), 2);
  EXPECT_TRUE(analytics->closed.empty()) << "kept until the analytics module is ready";

  // A second start neither shows nor counts again.
  auto again = Run(manager->ShowInitialConsentForm());
  // No frame runs between Run and this check, so the routine has to end without waiting. The
  // status is Obtained since the first form was closed.
  EXPECT_FALSE(again.IsRunning());
  EXPECT_EQ(CallRecord::Count("ConsentInformation", "ShowPrivacyOptionsForm"), 1u);
}

// Tries both ways to a form, the start-up routine and the privacy button. Neither may even load
// one, and analytics hears of no attempt.
TEST_F(ConsentManagerTest, NotRequiredShowsNothing) {
  Start(R"({"status": "NotRequired"})");
  Initialized();
  EXPECT_FALSE(manager->IsUserConsentMutable());
  auto show = Run(manager->ShowInitialConsentForm());
  EXPECT_FALSE(show.IsRunning()) << "ends at once";
  manager->TryShowUpdateConsentForm();
  Frames(3);
  EXPECT_EQ(CallRecord::Count("ConsentInformation", "ShowPrivacyOptionsForm"), 0u);
  EXPECT_EQ(CallRecord::Count("ConsentInformation", "ConsentForm.Load"), 0u);
  EXPECT_FALSE(manager->IsUpdateConsentFormShowing());
  EXPECT_TRUE(analytics->tryShow.empty());
}

TEST_F(ConsentManagerTest, ObtainedPassesTheStartUpFormAtOnce) {
  Start(R"({"status": "Obtained"})");
  Initialized();
  EXPECT_TRUE(manager->IsInitialConsentFormPassed());
  // Checked straight after Run with no frame in between, so start-up loses no time when consent is
  // already there.
  EXPECT_FALSE(Run(manager->ShowInitialConsentForm()).IsRunning());
}

// Traces the number 5: the first request reports 5, the repeat reports nothing, closing stores 6,
// and the next request reports 6.
TEST_F(ConsentManagerTest, SecondUpdateRequestWhileShowingIsIgnored) {
  Start(R"({"status": "Obtained", "deviceValues": {"IABTCF_TCString": "CP-new"}})");
  Engine::PlayerPrefs::SetInt(AdMobConsentManager::FormNumberKey, 5);
  Initialized();
  int showed = 0;
  manager->OnConsentFormShowed().Add([&] { ++showed; });
  manager->TryShowUpdateConsentForm();
  Frames(3);
  ASSERT_TRUE(ConsentControl()->IsFormShowing());
  // Comes while the form is open. The show count, the showed event and the analytics list below
  // must all stay at one entry.
  manager->TryShowUpdateConsentForm();
  Frames(3);
  EXPECT_EQ(CallRecord::Count("ConsentInformation", "ShowPrivacyOptionsForm"), 1u);
  EXPECT_EQ(showed, 1);
  EXPECT_EQ(analytics->tryShow, std::vector<int>{5});

  ConsentControl()->CloseForm();
  Frames(2);
  EXPECT_FALSE(manager->IsUpdateConsentFormShowing());
  EXPECT_EQ(Engine::PlayerPrefs::GetInt(AdMobConsentManager::FormNumberKey), 6);

  // Once closed, the button works again.
  manager->TryShowUpdateConsentForm();
  Frames(3);
  EXPECT_EQ(CallRecord::Count("ConsentInformation", "ShowPrivacyOptionsForm"), 2u);
  EXPECT_EQ(analytics->tryShow, (std::vector<int>{5, 6}));
}

TEST_F(ConsentManagerTest, FailedLoadAllowsALaterRequest) {
  Start(R"({"status": "Required", "loadError": {"code": 3, "message": "offline"}})");
  Engine::LogCapture log;
  Initialized();
  manager->TryShowUpdateConsentForm();
  Frames(3);
  EXPECT_TRUE(log.Contains(
      "Velmora:I: AdMobConsentManager: OnConsentFormLoaded: Form failed to load: Code: 3 Message: offline "
      "ConsentStatus: Required"));
  EXPECT_FALSE(manager->IsConsentFormAvailable());
  EXPECT_FALSE(manager->IsUpdateConsentFormShowing()) << "no form shown, so the flag is cleared";
  EXPECT_EQ(CallRecord::Count("ConsentInformation", "ShowPrivacyOptionsForm"), 0u);

  // Removes the error so that the next load succeeds. The load count of 2 below shows that the
  // failed request neither blocked the button nor left a form behind.
  ConsentControl()->SetLoadError(std::nullopt);
  manager->TryShowUpdateConsentForm();
  Frames(3);
  EXPECT_EQ(CallRecord::Count("ConsentInformation", "ConsentForm.Load"), 2u);
  EXPECT_TRUE(ConsentControl()->IsFormShowing());
}

TEST_F(ConsentManagerTest, UpdateErrorIsLoggedAndTheFlowGoesOn) {
  // The answer names Required, but the update fails, so that status is never taken over and the
  // manager does not ask for consent.
  Start(R"({"status": "Required", "updateError": {"code": 2, "message": "no network"}})");
  Engine::LogCapture log;
  Initialized();
  EXPECT_TRUE(log.Contains(
      "Velmora:I: AdMobConsentManager: OnInitializeConsentInfo: Failed with ErrorCode: 2 and Message: no network"));
  EXPECT_FALSE(manager->IsUserConsentRequired()) << "the status stays unknown";
  // The start-up routine must end here too, or a device without network would be held up at the
  // consent step.
  EXPECT_FALSE(Run(manager->ShowInitialConsentForm()).IsRunning());
}

TEST_F(ConsentManagerTest, CallbacksAfterTheManagerIsGoneAreDropped) {
  Start(RequiredAnswers);
  Run(manager->Initialize());
  // Makes sure that an answer is really waiting in the main-thread queue. With an empty queue the
  // test would pass without proving anything.
  ASSERT_EQ(Engine::MainThread::Pending(), 1u);
  // From here on the fixture's manager pointer dangles and must not be used.
  Velmora::ServiceLocator().UnBind<IConsentManager>();  // the singleton goes with its binding
  // Runs the queued answer, which now has no manager to go to. Getting past this line without a
  // crash is the whole check.
  Frames(1);
  SUCCEED();
}

// A privacy module that runs the consent start-up, as the privacy-policy
// module does, then the analytics module.
class ConsentModule final : public AbstractModuleInstaller {
 public:
  ModuleType Module() const override { return ModuleType::PrivacyPolicy; }
  // The second co_await ends only when the user has closed the form, so the module does not report
  // itself initialised before that.
  Engine::Routine Initialize() override {
    auto consent = Velmora::ServiceLocator().Resolve<IConsentManager>();
    co_await consent->Initialize();
    co_await consent->ShowInitialConsentForm();
    SetInitialized(true);
  }

 protected:
  void InstallModule() override {}
};

// An analytics module that takes two frames to start.
class SlowAnalyticsModule final : public AbstractModuleInstaller {
 public:
  ModuleType Module() const override { return ModuleType::Analytics; }
  // The two frames open a gap between closing the form and analytics being ready, and in that gap
  // the form info has to be kept.
  Engine::Routine Initialize() override {
    co_await Engine::NextFrame{};
    co_await Engine::NextFrame{};
    SetInitialized(true);
  }

 protected:
  void InstallModule() override {}
};

// After closing, one frame is still too early for analytics and three more are enough. The info
// must then arrive once, with the number the form had when it was shown.
TEST_F(ConsentManagerTest, FormClosedBeforeAnalyticsIsSentOnceAnalyticsIsReady) {
  Start(RequiredAnswers);
  auto& locator = Velmora::ServiceLocator();
  locator.AddInstaller(std::make_shared<ConsentModule>());
  locator.AddInstaller(std::make_shared<SlowAnalyticsModule>());
  Velmora::Initialize();
  Frames(4);
  ASSERT_TRUE(ConsentControl()->IsFormShowing());
  ConsentControl()->CloseForm();
  Frames(1);
  EXPECT_TRUE(analytics->closed.empty());
  Frames(3);
  ASSERT_EQ(analytics->closed.size(), 1u);
  EXPECT_EQ(analytics->closed[0].num, 1);
  // This text and the next come from deviceValues in RequiredAnswers, so they show that the info
  // carries what the form left on the device.
  EXPECT_EQ(analytics->closed[0].tcf, "CP-tcf");
  EXPECT_EQ(analytics->closed[0].addtl, "1~2.3");
  // Only the lower bound is checked, because the time the form was open is not fixed by the test.
  EXPECT_GE(analytics->closed[0].time, 0.f);
  EXPECT_TRUE(Velmora::IsInitialized());

  // Later forms go straight to analytics.
  manager->TryShowUpdateConsentForm();
  Frames(3);
  ConsentControl()->CloseForm();
  Frames(2);
  ASSERT_EQ(analytics->closed.size(), 2u);
  // The number is 2 because closing the first form stored it. Analytics is ready by now, so
  // nothing has to be held back.
  EXPECT_EQ(analytics->closed[1].num, 2);
}

}  // namespace
