// User analytics: "app_fg" with the time spent in the background, the
// device-information map, conversion data and its sources.
#include <gtest/gtest.h>

#include "engine/player.hpp"
#include "integrations/analytics/user_analytics.hpp"
#include "integrations/sdk/velmora.hpp"
#include "platform/native/app_utility_plugin.hpp"
#include "tests/integrations/analytics/support.hpp"

using namespace VelmoraSDK::Module::Analytics;
using AnalyticsTest::ManualClock;
using AnalyticsTest::RecordingAnalytics;
using VelmoraSDK::Velmora;
using VelmoraSDK::Module::Core::Ptr;

namespace {

// Runs the user analytics service against a recorder in place of a real analytics backend. The
// fixture joins the two through a user role; foreground and background reports enter at the native
// listener, cross to the main thread in a frame and come out as recorded events. Conversion data
// takes another path: a source raises its event, the service hands the data to each conversion
// role, and each role sends to its own recorder. The roles here add only inherited constructors,
// so the behaviour under test is that of their base classes.
struct User final : AbstractUserAnalytics {
  using AbstractUserAnalytics::AbstractUserAnalytics;
};
struct Conversion final : AbstractAnalyticsConversion {
  using AbstractAnalyticsConversion::AbstractAnalyticsConversion;
};

struct Fixture {
  std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
  // Built from `analytics`, so it must stay declared after it: members are initialised in the
  // order of declaration.
  Ptr<IAnalytics> ptr{std::shared_ptr<IAnalytics>(analytics)};
  AnalyticsUserService service;
  Fixture() {
    Velmora::Instance();  // the application state follows the native listener from here
    service.ResolveDependencies(Velmora::ServiceLocator());
    service.AddAnalyticsUser(std::make_shared<User>(ptr));
  }
  // Static because the report goes in through the native listener and not through the fixture. One
  // frame has run on return, so callers can read `sent` straight away.
  static void App(bool foreground) {
    Platform::Native::AppStateListenerControl()->Deliver(foreground);
    Engine::Player::Current().RunFrame();  // the listener's report reaches the main thread
  }
};

TEST(UserAnalytics, ForegroundAfter90SecondsReportsTheTimeInTheBackground) {
  // Declared before the fixture so that it is destroyed after it; the clock's destructor takes the
  // time source away.
  ManualClock clock;
  Fixture f;
  Fixture::App(true);
  EXPECT_TRUE(f.analytics->sent.empty()) << "no background time stored: nothing to report";
  Fixture::App(false);
  // The extra 4 ms must not show: the event carries a whole 90, not 90.004.
  clock.Advance(90.004);
  Fixture::App(true);
  ASSERT_EQ(f.analytics->sent.size(), 1u);
  EXPECT_EQ(f.analytics->sent[0].name, "app_fg");
  EXPECT_FALSE(f.analytics->sent[0].force);
  EXPECT_EQ(ToJson(f.analytics->sent[0].properties), R"({"time_in_bg":90})");
  Fixture::App(true);
  EXPECT_EQ(f.analytics->sent.size(), 1u) << "a second foreground without a background sends nothing";
}

TEST(UserAnalytics, UserInfoIsOneForcedEventWithTheGroupsInOrder) {
  Fixture f;
  f.service.SendUserInfo();
  ASSERT_EQ(f.analytics->sent.size(), 1u);
  const auto& event = f.analytics->sent[0];
  EXPECT_EQ(event.name, "application_start");
  EXPECT_TRUE(event.force);
  std::vector<std::string> keys;
  // The map iterates in insertion order, so comparing the vectors checks the order of the keys as
  // well as their presence. A new property has to be added to `expected` at its exact place.
  for (const auto& [key, value] : event.properties) keys.push_back(key);
  const std::vector<std::string> expected{
      "model", "battery_level", "battery_status", "is_rooted", "is_emulator", "gpu_name", "gpu_vendor", "graphics_api",
      "gpu_is_multithreaded", "gpu_size", "cpu_name", "cpu_type", "cpu_vendor", "cpu_cores", "cpu_frequency_max",
      "cpu_frequency_min", "ram_free", "ram_total", "screen_orientation", "dpi", "screen_width", "screen_height",
      "brightness", "storage_main_free", "storage_main_total", "storage_sd_free", "storage_sd_total", "locale", "time",
      "conn_carrier", "conn_type", "headphones_plugged", "is_gdpr_zone", "engine_version", "sdk_version",
      "volume_music_value", "volume_music_muted"};
  EXPECT_EQ(keys, expected) << "\"cpu_info\" only when the native name source is known";
  EXPECT_EQ(*event.properties.Find("sdk_version"), EventValue("2.1.0"));
  // The flag is sent as the text "False"; a Bool value would be of another kind and compare
  // unequal.
  EXPECT_EQ(*event.properties.Find("gpu_is_multithreaded"), EventValue("False"));
  // Only the length is checked, as the time varies: 10 characters for the date, a space and 8 for
  // the time make 19.
  EXPECT_EQ(event.properties.Find("time")->As<std::string>()->size(), 19u) << "yyyy-MM-dd HH:mm:ss";
}

class Source final : public IConversionSource {
 public:
  Engine::Event<IConversionSource*, const EventProperties&>& OnConversionDataReceived() override { return _event; }
  std::string ServiceName() const override { return "AppsFlyer"; }
  // Passes itself as the sender, the object whose ServiceName ends up in "_service".
  void Deliver(const EventProperties& data) { _event.Raise(this, data); }

 private:
  Engine::Event<IConversionSource*, const EventProperties&> _event;
};

TEST(UserAnalytics, ConversionDataReachesEveryRoleOncePerSource) {
  Fixture f;
  auto second = std::make_shared<RecordingAnalytics>();
  f.service.AddAnalyticsConversion(std::make_shared<Conversion>(f.ptr));
  f.service.AddAnalyticsConversion(std::make_shared<Conversion>(Ptr<IAnalytics>(std::shared_ptr<IAnalytics>(second))));
  auto source = std::make_shared<Source>();
  f.service.RegisterConversionSource(source);
  // Registering the same source again must not subscribe twice, or the single delivery below would
  // give each recorder two events.
  f.service.RegisterConversionSource(source);
  source->Deliver(EventProperties{{"af_status", "Organic"}, {"_service", "spoofed"}});
  ASSERT_EQ(f.analytics->sent.size(), 1u);
  ASSERT_EQ(second->sent.size(), 1u);
  EXPECT_EQ(f.analytics->sent[0].name, "conversion_info");
  EXPECT_TRUE(f.analytics->sent[0].force);
  EXPECT_EQ(ToJson(f.analytics->sent[0].properties), R"({"_service":"AppsFlyer","af_status":"Organic"})")
      << "\"_service\" comes first and names the source, whatever the data holds";

  // The source outlives the service's subscription and still raises its event, so only the
  // unsubscribing keeps the second count at 1.
  f.service.Dispose();
  source->Deliver(EventProperties{{"x", 1}});
  EXPECT_EQ(second->sent.size(), 1u) << "disposed: unsubscribed";
}

}  // namespace
