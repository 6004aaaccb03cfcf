// The waits on the SDK's side of start-up: the remote values (online only,
// and only with an A/B manager in the hub) and consent with the privacy
// policy (a missing service counts as passing, with an error).
#include "integrations/game/startup/sdk_preloaders.hpp"

#include <gtest/gtest.h>

#include "engine/log.hpp"
#include "engine/player.hpp"
#include "platform/network/reachability.hpp"
#include "platform/web/web_request.hpp"
#include "tests/integrations/game/startup/sdk_fakes.hpp"

using namespace StartupSdkTests;
using Game::Scripts::Runtime::Preloading::InternetConnectionPreloader;
using Game::Scripts::Runtime::Preloading::PrivacyPolicyPreloader;
using Game::Scripts::Runtime::Preloading::RemoteConfigPreloader;
using Tarnwick::SceneManagement::Runtime::PreloadingModulesManager;

namespace StartupSdkTests {
// Registered in this source and not in the header, since another test includes that header too and
// would register the class a second time.
ENGINE_REGISTER(FakeAbManager, "StartupSdkTests.FakeAbManager", "Tests")
}  // namespace StartupSdkTests

namespace {

void Frame() { Engine::Player::Current().RunFrame(); }

// A web client that answers every GET after a number of frames.
class OneFrameWeb final : public Platform::Web::IWebClient {
 public:
  explicit OneFrameWeb(Platform::Web::Result result, int frames = 1) : result_(result), frames_(frames) {}
  Platform::Web::Reply Get(const std::string&) override {
    Platform::Web::Reply reply;
    // The reply takes this many frames to arrive, so a test can keep a connectivity check running
    // while something else waits for it.
    reply.frames = frames_;
    // The status is 200 even for a connection error, so only the result tells online from offline.
    reply.answer = Platform::Web::Answer{result_, 200, "", ""};
    return reply;
  }

 private:
  Platform::Web::Result result_;
  int frames_;
};

// A hub whose only service is an A/B manager.
FakeAbManager* HubWithAbManager() {
  auto* root = Engine::SceneObject::Create("Integrations");
  // The hub stays inactive until its child carries the A/B manager, so the service is already in
  // place when the hub wakes.
  root->SetActive(false);
  root->AddComponent<Game::Scripts::Integrations::IntegrationManager>();
  auto* child = Engine::SceneObject::Create("ABTests");
  child->transform()->SetParent(root->transform());
  auto* ab = child->AddComponent<FakeAbManager>();
  root->SetActive(true);
  return ab;
}

// Runs frames, setting the A/B values ready before frame `readyAt` (0:
// never); the frame in which the routine ended, or -1 within `limit`.
int EndFrame(const Engine::RoutineHandle& load, FakeAbManager* ab, int readyAt, int limit = 120) {
  for (int frame = 1; frame <= limit; ++frame) {
    // The flag is set before the frame runs, so the routine can see it in that same frame. Frames
    // count from 1, which means a readyAt of 0 never matches.
    if (ab && frame == readyAt) ab->ready = true;
    Frame();
    if (!load.IsRunning()) return frame;
  }
  return -1;
}

// Only a hub with an A/B manager, a connection and a connectivity module together make the routine
// wait; if one is missing it ends in frame 1. When it does wait, it ends one frame after the
// values are ready: ready at 10 ends at 11, ready at 1 ends at 2.
TEST(RemoteConfigPreloader, WaitsForTheRemoteValuesOnlyWhenOnlineWithAnAbManager) {
  struct Case {
    const char* name;
    bool abManager;
    bool online;
    bool connectionModule;
    int readyAt;
    // -1 means the routine is still running after the 120 frames EndFrame allows.
    int endsAt;
  };
  const Case cases[] = {
      // The wait always lets its first frame pass.
      {"no A/B manager", false, true, true, 0, 1},
      {"offline", true, false, true, 0, 1},
      {"online, ready at frame 10", true, true, true, 10, 11},
      {"online, ready at once", true, true, true, 1, 2},
      {"online, never ready", true, true, true, 0, -1},
      {"no connectivity check", true, true, false, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Statics::ResetAll();
    using Platform::Web::Result;
    Platform::Services::Clients::Set<Platform::Web::IWebClient>(
        std::make_shared<OneFrameWeb>(c.online ? Result::Success : Result::ConnectionError));
    FakeAbManager* ab = c.abManager ? HubWithAbManager() : nullptr;
    auto* owner = Engine::SceneObject::Create("modules[preloader]")->AddComponent<PreloadingModulesManager>();
    if (c.connectionModule) {
      auto* connection = owner->AddNewModule<InternetConnectionPreloader>();
      // The check is run to its end before the remote module is added, so that these cases measure
      // only the wait for the values.
      const Engine::RoutineHandle check = owner->StartCoroutine(connection->Load());
      while (check.IsRunning()) Frame();
      EXPECT_EQ(connection->IsPreloadingReachability(), c.online);
    }
    Engine::LogCapture log;
    auto* module = owner->AddNewModule<RemoteConfigPreloader>();
    // Checked before Load is started, so the error for a missing connectivity module has to come
    // from adding the remote one.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), c.connectionModule ? 0u : 1u);
    const Engine::RoutineHandle load = owner->StartCoroutine(module->Load());
    EXPECT_EQ(EndFrame(load, ab, c.readyAt), c.endsAt);
  }
}

TEST(RemoteConfigPreloader, WaitsForARunningConnectivityCheckFirst) {
  Platform::Services::Clients::Set<Platform::Web::IWebClient>(
      std::make_shared<OneFrameWeb>(Platform::Web::Result::Success, 5));
  FakeAbManager* ab = HubWithAbManager();
  // The values are ready from the start, so the connectivity check is the only thing left that can
  // hold the routine back.
  ab->ready = true;
  auto* owner = Engine::SceneObject::Create("modules[preloader]")->AddComponent<PreloadingModulesManager>();
  auto* connection = owner->AddNewModule<InternetConnectionPreloader>();
  // Added after the connectivity module, which it has to find among its owner's modules; the next
  // line checks that it did.
  auto* module = owner->AddNewModule<RemoteConfigPreloader>();
  EXPECT_EQ(module->ConnectionPreloader(), connection);
  owner->StartCoroutine(connection->Load());
  const Engine::RoutineHandle load = owner->StartCoroutine(module->Load());
  EXPECT_EQ(EndFrame(load, nullptr, 0), 6) << "the check's answer in frame 5, then one frame";
  EXPECT_TRUE(connection->IsPreloadingReachability());
}

// --- consent --------------------------------------------------------------------------------

// Frames until the routine ends, or -1.
int FramesToEnd(const Engine::RoutineHandle& load, int limit = 120) {
  // Looks at the routine before running a frame, so 0 means it had already ended. EndFrame runs
  // the frame first and starts at 1.
  for (int frame = 0; frame <= limit; ++frame) {
    if (!load.IsRunning()) return frame;
    Frame();
  }
  return -1;
}

// Starts the wait at once, so the services and their first answers must be set before this call.
Engine::RoutineHandle StartPrivacyWait() {
  auto* owner = Engine::SceneObject::Create("modules[preloader]")->AddComponent<PreloadingModulesManager>();
  auto* module = owner->AddNewModule<PrivacyPolicyPreloader>();
  return owner->StartCoroutine(module->Load());
}

TEST(PrivacyPolicyPreloader, WaitsForConsentAndThePolicy) {
  Services sdk;
  sdk.consent->formAvailable = true;
  sdk.consent->required = true;
  const Engine::RoutineHandle load = StartPrivacyWait();
  // Both conditions are open at first. They are then met one at a time, and the wait may end only
  // after the second, which shows that neither is enough alone.
  EXPECT_EQ(FramesToEnd(load, 30), -1);
  sdk.privacy->accepted = true;
  EXPECT_EQ(FramesToEnd(load, 30), -1) << "the consent form is still due";
  sdk.consent->required = false;
  // The routine is still suspended when the last flag changes, so it needs at least one more frame
  // to notice.
  EXPECT_GE(FramesToEnd(load, 3), 1);
}

TEST(PrivacyPolicyPreloader, PassesWhatNeedsNoWait) {
  struct Case {
    const char* name;
    bool formAvailable, required, accepted;
  };
  // In the first case consent is still required but no form exists to give it with, so waiting
  // would never end. In the second the form exists and consent is no longer required.
  for (const Case& c : {Case{"no form", false, true, true}, Case{"consent given", true, false, true}}) {
    SCOPED_TRACE(c.name);
    Engine::Statics::ResetAll();
    Services sdk;
    sdk.consent->formAvailable = c.formAvailable;
    sdk.consent->required = c.required;
    sdk.privacy->accepted = c.accepted;
    Engine::LogCapture log;
    const int frames = FramesToEnd(StartPrivacyWait(), 10);
    EXPECT_GE(frames, 2) << "two ends of frame, then the check";
    EXPECT_LE(frames, 4);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
  }
}

// Each missing service logs one error and counts as passed, so with both missing there are two
// errors and start-up still goes on.
TEST(PrivacyPolicyPreloader, MissingServicesPassWithAnError) {
  struct Case {
    bool consent, privacy;
    std::size_t errors;
  };
  for (const Case& c : {Case{false, false, 2}, Case{true, false, 1}, Case{false, true, 1}}) {
    SCOPED_TRACE(std::to_string(c.consent) + std::to_string(c.privacy));
    Engine::Statics::ResetAll();
    Services sdk(c.consent, c.privacy);
    sdk.consent->formAvailable = true;
    sdk.consent->required = true;
    sdk.privacy->accepted = true;
    // A bound consent fake must not hold the wait, so its requirement is cleared. When it is not
    // bound its flags cannot be reached and may stay set.
    if (c.consent) sdk.consent->required = false;
    Engine::LogCapture log;
    // -1 would mean the wait was still running at the limit, so any count from 0 up shows that it
    // ended.
    EXPECT_GE(FramesToEnd(StartPrivacyWait(), 10), 0) << "start-up goes on";
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), c.errors);
  }
}

}  // namespace
