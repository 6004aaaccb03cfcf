// The Ondrix client: instances by name, the calls the plugin receives and
// their order, the JSON texts, and the diagnostic lines.
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "engine/log.hpp"
#include "integrations/ondrix/ondrix_client.hpp"
#include "platform/services/call_record.hpp"
#include "platform/services/stand_in.hpp"

using OndrixSDK::Ondrix;
using Platform::Services::CallRecord;
using VelmoraSDK::Module::Analytics::EventProperties;

namespace {

// The string form of the plugin's class name, under which the CallRecord queries below look up its
// calls.
const std::string Plugin(Platform::Ondrix::PluginClass);

// Drops the arguments and keeps the method names in recorded order. The tests compare the whole
// vector, so an extra, missing or swapped call fails them just as a wrong name does.
std::vector<std::string> Methods() {
  std::vector<std::string> out;
  for (const auto& call : CallRecord::Calls(Plugin)) out.push_back(call.method);
  return out;
}

// The counts below assume that the test starts with no Ondrix objects and an empty call record: an
// object left from an earlier test would not send "setLibraryName" again.
TEST(OndrixClient, EmptyAndAbsentNamesAreTheDefaultInstanceWhichPassesNoName) {
  Ondrix& a = Ondrix::GetInstance();
  Ondrix& b = Ondrix::GetInstance(std::string());
  Ondrix& c = Ondrix::Instance();
  Ondrix& named = Ondrix::GetInstance(std::string("second"));
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(&a, &c);
  EXPECT_NE(&a, &named);
  // Compared by address: asking again for a known name must give the same object, not an equal
  // copy.
  EXPECT_EQ(&named, &Ondrix::GetInstance(std::string("second")));
  EXPECT_FALSE(a.Name().has_value());

  a.SendEvent("e");
  named.SendEvent("e");
  const auto calls = CallRecord::Calls(Plugin, "logEvent");
  ASSERT_EQ(calls.size(), 2u);
  // The default instance arrives as a JSON null rather than an empty string, which keeps it
  // distinct from a named one.
  EXPECT_TRUE(calls[0].args["instanceName"].is_null());
  EXPECT_EQ(calls[1].args["instanceName"], "second");
  EXPECT_EQ(CallRecord::Count(Plugin, "setLibraryName"), 2u) << "each new object names the library once";
}

TEST(OndrixClient, GetInstanceFromManyThreadsMakesOneObject) {
  std::vector<std::thread> threads;
  std::vector<Ondrix*> seen(8);
  // The vector is sized to 8 beforehand and each thread writes only its own slot, so no lock is
  // needed. The index is captured by value because the loop goes on changing it while the threads
  // run.
  for (int i = 0; i < 8; ++i) threads.emplace_back([&seen, i] { seen[i] = &Ondrix::GetInstance(std::string("t")); });
  // Joining first makes the writes to the slots visible here; reading them earlier would be a data
  // race.
  for (auto& t : threads) t.join();
  for (Ondrix* p : seen) EXPECT_EQ(p, seen[0]);
}

TEST(OndrixClient, PropertiesReachThePluginAsCompactJson) {
  Ondrix& ondrix = Ondrix::Instance();
  ondrix.SendEvent("no_map", nullptr);
  // One value for each kind tested: integer, boolean, float and string. 1.5 has an exact binary
  // form, so its text has no rounding digits.
  const EventProperties props{{"a", 1}, {"b", true}, {"c", 1.5f}, {"d", "x"}};
  ondrix.SendEvent("with_map", &props);
  ondrix.SendEvent("out", &props, true);
  ondrix.SetAbProperties("ab", nullptr);
  const auto logged = CallRecord::Calls(Plugin, "logEvent");
  ASSERT_EQ(logged.size(), 3u);
  EXPECT_EQ(logged[0].args["properties"], "{}") << "an absent map is an empty object, not null";
  // The plugin receives text, not a JSON object, so spacing and key order are part of what is
  // compared.
  EXPECT_EQ(logged[1].args["properties"], R"({"a":1,"b":true,"c":1.5,"d":"x"})");
  EXPECT_EQ(logged[2].args["outOfSession"], true);
  EXPECT_EQ(CallRecord::Calls(Plugin, "setAbProperties").at(0).args["properties"], "{}");
  // A std::map iterates in key order, which puts "city" before "ip" in the text whatever order
  // they are written in.
  const std::map<std::string, bool> options{{"city", false}, {"ip", true}};
  // Unlike the event and AB properties above, where null becomes "{}", a null here makes no plugin
  // call at all, so just the second call is recorded.
  ondrix.SetTrackingOptions(nullptr);
  ondrix.SetTrackingOptions(&options);
  const auto tracking = CallRecord::Calls(Plugin, "setTrackingOptions");
  ASSERT_EQ(tracking.size(), 1u) << "an absent options map is ignored";
  EXPECT_EQ(tracking[0].args["trackingOptions"], R"({"city":false,"ip":true})");
}

TEST(OndrixClient, CoppaAndForwardingCalls) {
  Ondrix& ondrix = Ondrix::Instance();
  // The plugin has no flag parameter for this: true becomes "enableCoppaControl" and false becomes
  // "disableCoppaControl".
  ondrix.SetPrivacyRestrictionCoppa(true);
  ondrix.SetPrivacyRestrictionCoppa(false);
  // 2 to the power 40 is 1099511627776, beyond 32 bits, so a narrowing anywhere on the way to the
  // plugin would change the recorded value. The shift needs the 64-bit operand, as a plain int
  // cannot hold the result.
  ondrix.SetMinTimeBetweenSessionsMillis(std::int64_t{1} << 40);
  ondrix.RemoveAbProperties();
  ondrix.ForceSendEvents();
  EXPECT_EQ(Methods(), (std::vector<std::string>{"setLibraryName", "enableCoppaControl", "disableCoppaControl",
                                                 "setMinTimeBetweenSessionsMillis", "clearAbProperties",
                                                 "forceSendEvents"}));
  EXPECT_EQ(CallRecord::Calls(Plugin, "setMinTimeBetweenSessionsMillis")[0].args["milliseconds"],
            std::int64_t{1} << 40);
}

TEST(OndrixClient, LinesOnlyWhileLoggingIsOnAndIdentifiersMasked) {
  // Capturing starts before the instance is fetched, so a line written while the object is created
  // would also break the check for zero entries.
  Engine::LogCapture log;
  Ondrix& ondrix = Ondrix::Instance();
  EXPECT_FALSE(ondrix.IsLogEnabled()) << "a release build starts silent";
  ondrix.SendEvent("quiet");
  ondrix.SetServer("EU1");
  EXPECT_EQ(log.entries().size(), 0u);
  EXPECT_EQ(CallRecord::Count(Plugin, "logEvent"), 1u) << "calls are forwarded all the same";

  ondrix.EnableLog(true);
  EXPECT_FALSE(log.Contains("EnableLog")) << "the line is written under the old setting";
  // The first call switched logging on without a line of its own; this repeat runs under the new
  // setting and so produces one.
  ondrix.EnableLog(true);
  EXPECT_TRUE(log.Contains("ONDRIX: EnableLog True", Engine::LogLevel::Info));
  ondrix.SetServer("EU1");
  EXPECT_TRUE(log.Contains("ONDRIX:  SetServer EU1"));
  // Masking keeps the last four characters, so "1700000000000-1234567" is logged as "****4567",
  // while the ordinary property "n" stays readable.
  const EventProperties props{{"appsflyer_device_id", "1700000000000-1234567"}, {"n", 2}};
  ondrix.SendEvent("loud", &props);
  ondrix.SetAppsFlyerId("1700000000000-1234567");
  ondrix.Init("secret-api-key-0000");
  ondrix.SetMinTimeBetweenSessionsMillis(5);
  // Passing the flag explicitly, even as false, adds the outOfSession part to the line; the
  // two-argument call above logs the properties alone.
  ondrix.SendEvent("oos", nullptr, false);
  EXPECT_TRUE(log.Contains(R"(ONDRIX sendEvent loud with properties {"appsflyer_device_id":"****4567","n":2})"));
  EXPECT_TRUE(log.Contains("ONDRIX: Set AppsFlyerId: ****4567"));
  EXPECT_TRUE(log.Contains("ONDRIX:  minTimeBetweenSessionsMillis 5"));
  EXPECT_TRUE(log.Contains("ONDRIX sendEvent oos with properties {} and outOfSession False"));
  EXPECT_TRUE(log.Contains("ONDRIX Native library version: 1.9.0"));
  // Goes through each captured line, not just those matched above, so an identifier or key that
  // slips into some other message is found too.
  for (const auto& e : log.entries()) {
    EXPECT_EQ(e.message.find("1700000000000"), std::string::npos) << e.message;
    EXPECT_EQ(e.message.find("secret-api-key"), std::string::npos) << e.message;
  }
  EXPECT_EQ(CallRecord::Calls(Plugin, "setAppsFlyerId")[0].args["id"], "1700000000000-1234567")
      << "the plugin gets the id itself";

  log.Clear();
  ondrix.EnableLog(false);
  EXPECT_TRUE(log.Contains("ONDRIX: EnableLog False")) << "the line is written before logging stops";
  ondrix.SetServer("US1");
  EXPECT_FALSE(log.Contains("US1"));
}

TEST(OndrixClient, InitPassesTheActivityThenTracksTheApplicationAndReleasesBoth) {
  Ondrix::Instance().Init("key");
  // The version is requested although logging was not switched on here. Both native objects are
  // released last, once the foreground tracking that uses the application has been started.
  EXPECT_EQ(Methods(), (std::vector<std::string>{"setLibraryName", "getLibraryVersion", "currentActivity", "init",
                                                 "getApplication", "enableForegroundTracking", "release", "release"}));
  const auto init = CallRecord::Calls(Plugin, "init").at(0);
  EXPECT_EQ(init.args["activity"], 1);
  EXPECT_EQ(init.args["apiKey"], "key");
  // The record's args still hold the plain key, as the check above shows; secretArgs merely names
  // the arguments to mask on writing.
  EXPECT_EQ(init.secretArgs, std::vector<std::string>{"apiKey"}) << "the key is masked when the record is written";
  EXPECT_EQ(CallRecord::Calls(Plugin, "enableForegroundTracking").at(0).args["application"], 2);
}

// A plugin whose "init" fails, as a missing native method would.
class FailingInitPlugin final : public Platform::Ondrix::IOndrixPlugin {
 public:
  // Releases are stored with the object's id, so the test can tell which object was given back.
  std::vector<std::string> calls;
  using Name = Platform::Ondrix::InstanceName;
  using Object = Platform::Ondrix::NativeObject;
  // The comma operator records the call first and then yields the object. The ids 7 and 8 differ
  // so that activity and application cannot be confused.
  Object CurrentActivity() override { return calls.push_back("currentActivity"), Object{7}; }
  Object GetApplication(Object) override { return calls.push_back("getApplication"), Object{8}; }
  void Release(Object o) override { calls.push_back("release " + std::to_string(o.id)); }
  // Throws without recording anything, so "init" never appears in the list of calls.
  void Init(const Name&, Object, std::string_view) override { throw std::runtime_error("no such method: init"); }
  void EnableForegroundTracking(const Name&, Object) override { calls.push_back("enableForegroundTracking"); }
  void SetDebug(const Name&, bool) override {}
  void SetTrackingOptions(const Name&, std::string_view) override {}
  void LogEvent(const Name&, std::string_view) override {}
  void LogEvent(const Name&, std::string_view, std::string_view) override {}
  void LogEvent(const Name&, std::string_view, std::string_view, bool) override {}
  void SetAbProperties(const Name&, std::string_view, std::string_view) override {}
  void ClearAbProperties(const Name&) override {}
  void SetServer(const Name&, std::string_view) override {}
  void SetMinTimeBetweenSessionsMillis(const Name&, std::int64_t) override {}
  // Left unrecorded, like GetLibraryVersion, which keeps the expected list down to the calls that
  // matter for releasing.
  void SetLibraryName(const Name&, std::string_view) override {}
  std::string GetLibraryVersion(const Name&) override { return "x"; }
  void EnableCoppaControl(const Name&) override {}
  void DisableCoppaControl(const Name&) override {}
  void SetAppsFlyerId(const Name&, std::string_view) override {}
  void ForceSendEvents(const Name&) override {}
};

TEST(OndrixClient, AFailingInitReleasesTheActivityAndPassesTheErrorOn) {
  auto plugin = std::make_shared<FailingInitPlugin>();
  Platform::Services::Clients::Set<Platform::Ondrix::IOndrixPlugin>(plugin);
  EXPECT_THROW(Ondrix::Instance().Init("key"), std::runtime_error);
  // The exact list shows that the error stops the sequence: the application is never requested,
  // tracking is not started, and the activity, id 7, is released before the exception reaches the
  // caller.
  EXPECT_EQ(plugin->calls, (std::vector<std::string>{"currentActivity", "release 7"}));
}

TEST(OndrixClient, WithoutThePluginTheDummyAnswersItsOwnVersion) {
  Platform::Services::Clients::Set<Platform::Ondrix::IOndrixPlugin>(nullptr);
  Engine::LogCapture log;
  Ondrix& ondrix = Ondrix::Instance();
  // Without this the version line below would not be written.
  ondrix.EnableLog(true);
  ondrix.Init("key");
  ondrix.SendEvent("e");
  EXPECT_TRUE(log.Contains("ONDRIX Native library version: 1.9.0"));
  // The dummy's version equals the one logged with the recorded plugin, so the line alone cannot
  // tell them apart; the empty record shows that the plugin was not reached.
  EXPECT_TRUE(CallRecord::Calls(Plugin).empty());
}

}  // namespace
