// Remote configuration over the client stand-in: the status sequence and its
// log lines online, offline and with failing tasks, the defaults served, and
// who hears OnInitialized.
#include <gtest/gtest.h>

#include "engine/log.hpp"
#include "engine/player.hpp"
#include "integrations/firebase/firebase_analytics.hpp"
#include "integrations/firebase/remote_config.hpp"
#include "platform/services/call_record.hpp"
#include "tests/integrations/firebase/support.hpp"
#include "tests/integrations/sdk/support.hpp"

using namespace VelmoraSDK::Module::Firebase::RemoteConfig;
using Platform::Services::CallRecord;
using VelmoraSDK::Module::Firebase::FirebaseAnalyticsService;

namespace {

// The key greeting is listed twice on purpose: the first value, "hello", is the one served, and
// the second only causes a warning. Values are all text, so lives becomes a number only when
// GetLong reads it.
constexpr std::string_view Defaults = R"({"type": "VelmoraSDK.Module.Firebase.RemoteConfig.RemoteConfigDefaults",
  "name": "RemoteConfigDefaults",
  "fields": {"_pairs": [{"Key": "greeting", "Value": "hello"}, {"Key": "lives", "Value": "3"},
                        {"Key": "greeting", "Value": "twice"}]}})";

// Two records of the same run. statuses holds the status changes alone, while order mixes them
// with OnInitialized in the sequence they were raised, which is the only way to see that
// "initialized" falls between two statuses.
struct Sequence {
  std::vector<RemoteConfigStatus> statuses;
  std::vector<std::string> order;
  int initialized = 0;
};

// Starts as the start-up hook would: when the Firebase dependencies are ready.
void Start(Sequence& run) {
  // Both subscriptions come before Configure and the ready event, so the first status cannot be
  // missed. The lambdas hold run by reference, so run has to live as long as the service may still
  // raise these events.
  RemoteConfigService::StatusChanged().Add([&run](RemoteConfigStatus s) {
    run.statuses.push_back(s);
    run.order.push_back(std::string("status ") + std::string(ToString(s)));
  });
  RemoteConfigService::OnInitialized().Add([&run] {
    ++run.initialized;
    run.order.push_back("initialized");
  });
  RemoteConfigService::Configure();
  FirebaseAnalyticsService::OnFirebaseDependenciesReady().Raise();
  // The expectations are read straight after these five frames, so setting the defaults, fetching
  // and activating must all finish within them.
  Engine::Player::Current().RunFrames(5);
}

}  // namespace

TEST(RemoteConfig, OnlineGoesDefaultsThenRemotesAfterOnInitialized) {
  SdkTest::StoreLogLevel("Info");
  FirebaseTest::AnswersFolder folder;
  folder.Resource("RemoteConfigDefaults", Defaults);
  // The keys cover each origin: greeting is in both places and the remote value wins, lives is
  // only in the defaults, ratio and on are only remote. Numbers and booleans arrive as text and
  // are read by the typed getters.
  folder.Answers("firebase_remote_config", R"({"values": {"greeting": "hi", "ratio": "0.25", "on": "true"}})");
  Engine::LogCapture log;
  Sequence run;
  Start(run);

  EXPECT_EQ(run.order, (std::vector<std::string>{"status Defaults", "initialized", "status Remotes"}));
  EXPECT_TRUE(RemoteConfigService::IsInitialized());
  EXPECT_EQ(RemoteConfigService::RemotesStatus(), RemoteConfigStatus::Remotes);
  EXPECT_EQ(RemoteConfigService::GetString("greeting"), "hi");
  EXPECT_EQ(RemoteConfigService::GetLong("lives"), 3) << "defaults stay for keys the server leaves out";
  EXPECT_DOUBLE_EQ(RemoteConfigService::GetDouble("ratio"), 0.25);
  EXPECT_TRUE(RemoteConfigService::GetBool("on"));
  // A key known to neither the server nor the defaults reads as the empty value of its type
  // instead of failing.
  EXPECT_FALSE(RemoteConfigService::GetBool("missing"));
  EXPECT_EQ(RemoteConfigService::GetString("missing"), "");
  EXPECT_TRUE(RemoteConfigService::GetBytes("missing").empty());

  // The current values are one merged list sorted by key, so lives: 3 from the defaults stands
  // among the remote ones. The fetch line stops before the time itself, which differs from run to
  // run.
  for (const char* line : {"Velmora:I: Initialize Firebase RemoteConfig", "Velmora:I: [RemoteConfig] Defaults are set",
                           "Velmora:I: [RemoteConfig] Fetching is completed",
                           "Velmora:I: [RemoteConfig] Remote data loaded and ready for use. Last fetch time ",
                           "Velmora:I: [RemoteConfig] Current values:\ngreeting: hi\nlives: 3\non: true\nratio: 0.25",
                           "Velmora:W: [RemoteConfig] Default key listed twice, the first value is kept: greeting"})
    EXPECT_TRUE(log.Contains(line)) << line;
  const auto fetch = CallRecord::Calls("FirebaseRemoteConfig", "fetchAsync");
  // An assertion rather than an expectation, since the next line indexes the first call.
  ASSERT_EQ(fetch.size(), 1u);
  // Zero seconds makes Firebase treat cached values as expired at once, so the fetch goes to the
  // server.
  EXPECT_EQ(fetch[0].args["cacheExpirationSeconds"], 0);
  EXPECT_EQ(CallRecord::Calls("FirebaseRemoteConfig", "setDefaultsAsync")[0].args["defaults"]["greeting"], "hello");

  // Raised once: a later subscriber is never called, and readiness again starts nothing.
  int late = 0;
  RemoteConfigService::OnInitialized().Add([&late] { ++late; });
  FirebaseAnalyticsService::OnFirebaseDependenciesReady().Raise();
  Engine::Player::Current().RunFrames(5);
  EXPECT_EQ(late, 0);
  EXPECT_EQ(run.initialized, 1);
  EXPECT_EQ(CallRecord::Count("FirebaseRemoteConfig", "fetchAsync"), 1u);
}

TEST(RemoteConfig, FailuresKeepTheDefaultsAndNeverRaiseOnInitialized) {
  struct Case {
    const char* answers;
    const char* errorLine;
  };
  // The first three rows fail while fetching, the last two while activating. A faulted and a
  // cancelled fetch share one log line; activation has a line for each. The faulted activation
  // also carries a remote greeting, so reading "hello" below proves that fetched but unactivated
  // values are not served.
  const Case cases[] = {
      {R"({"online": false})", "Velmora:E: [RemoteConfig] Fetching failed (Failure) reason: Error"},
      {R"({"fetchTask": "faulted"})", "Velmora:E: [RemoteConfig] Fetching is not completed."},
      {R"({"fetchTask": "cancelled"})", "Velmora:E: [RemoteConfig] Fetching is not completed."},
      {R"({"activateTask": "faulted", "values": {"greeting": "hi"}})", "Velmora:E: [RemoteConfig] Activation failed."},
      {R"({"activateTask": "cancelled"})", "Velmora:E: [RemoteConfig] Activation was cancelled."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    Engine::Player::Current().RunFrames(1);
    // The service's state is static. Without the reset a row would inherit the status and
    // subscribers of the row before it.
    RemoteConfigService::Reset();
    FirebaseTest::AnswersFolder folder;
    folder.Resource("RemoteConfigDefaults", Defaults);
    folder.Answers("firebase_remote_config", c.answers);
    Engine::LogCapture log;
    Sequence run;
    Start(run);
    // The failure status comes second, after the defaults are in place, so a listener reacting to
    // it can already read usable values.
    EXPECT_EQ(run.statuses, (std::vector<RemoteConfigStatus>{RemoteConfigStatus::Defaults,
                                                             RemoteConfigStatus::RemoteFailedUsingDefault}));
    EXPECT_EQ(run.initialized, 0);
    EXPECT_FALSE(RemoteConfigService::IsInitialized());
    EXPECT_EQ(RemoteConfigService::GetString("greeting"), "hello");
    EXPECT_TRUE(log.Contains(c.errorLine));
    EXPECT_FALSE(log.Contains("Remote data loaded"));
  }
}

TEST(RemoteConfig, ACompletedActivationWithNothingNewIsStillReady) {
  FirebaseTest::AnswersFolder folder;
  // No defaults resource is written here. An activation result of false means only that there was
  // nothing new to activate, not that it failed, so the service must still end as ready.
  folder.Answers("firebase_remote_config", R"({"activateResult": false})");
  Sequence run;
  Start(run);
  EXPECT_EQ(run.initialized, 1);
  EXPECT_EQ(RemoteConfigService::RemotesStatus(), RemoteConfigStatus::Remotes);
}

TEST(RemoteConfig, StatusChangedIsRaisedAlsoForTheSameStatus) {
  std::vector<RemoteConfigStatus> seen;
  RemoteConfigService::StatusChanged().Add([&seen](RemoteConfigStatus s) { seen.push_back(s); });
  // Setting Defaults twice gives two calls. The setter does not compare with the current status,
  // so subscribers have to tolerate repeats.
  RemoteConfigService::SetRemotesStatus(RemoteConfigStatus::Defaults);
  RemoteConfigService::SetRemotesStatus(RemoteConfigStatus::Defaults);
  EXPECT_EQ(seen.size(), 2u);
}
