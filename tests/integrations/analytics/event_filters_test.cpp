// Event filters from remote configuration: which slots the resolver fills,
// with what, and what a bad or empty remote value does.
#include <gtest/gtest.h>

#include "engine/log.hpp"
#include "engine/object.hpp"
#include "engine/player.hpp"
#include "integrations/analytics/event_filters.hpp"
#include "integrations/firebase/remote_config.hpp"
#include "tests/integrations/sdk/support.hpp"

using namespace VelmoraSDK::Module::Analytics;
using Game::Scripts::Integrations::EventFilterResolver;
using VelmoraSDK::Module::Firebase::RemoteConfig::RemoteConfigService;

namespace {

// Serves `values` as the remote configuration and lets it finish.
void ServeRemoteConfig(const std::map<std::string, std::string>& values) {
  RemoteConfigService::Initialize(values);
  Engine::Player::Current().RunFrames(5);
  // A failed ASSERT leaves only this helper, since it returns void; the calling test goes on with
  // its own checks after it.
  ASSERT_TRUE(RemoteConfigService::IsInitialized());
}

EventFilterResolver* MakeResolver() {
  auto* resolver = Engine::SceneObject::Create("filters")->AddComponent<EventFilterResolver>();
  // Turns on all six keys. Without this a key is skipped: the test below that enables only the
  // Firebase key sees its Ondrix slot left as it was. The callers make the resolver before they
  // serve values or run frames, so it is in place when the configuration finishes.
  for (auto* key : {&resolver->_facebookKey, &resolver->_firebaseKey, &resolver->_ondrixKey,
                    &resolver->_gameAnalyticsKey, &resolver->_appsFlyerKey, &resolver->_appMetricaKey})
    key->Enabled = true;
  return resolver;
}

// An empty slot lets every event through, so this gives true both for no filter and for a filter
// that does not block `name`. A test that must tell the two apart has to look at the slot itself.
bool Passes(const std::shared_ptr<IEventFilter>& slot, std::string_view name) {
  return !slot || slot->CanSendEvent(name);
}

}  // namespace

TEST(EventFilters, EachEnabledKeyFillsItsOwnSlot) {
  // One check below expects a "Velmora:I:" line, so the level is stored, and the capture opened,
  // before the resolver exists.
  SdkTest::StoreLogLevel("Info");
  Engine::LogCapture log;
  MakeResolver();
  // Fills the one slot whose key gets no entry in the map below. Without this old filter, the
  // later check for an empty slot would also pass if the resolver never touched it.
  AnalyticsFilter::AppMetricaAnalyticsFilter = std::make_shared<BlockedEventsFilter>(EventConfig{{{"old"}}});
  // Each key gets a different case: a good list, an object without the list, broken JSON, a list
  // holding a number, and an array where an object is expected. AppMetrica's key is left out
  // altogether.
  ServeRemoteConfig({
      {"firebase_blocked_events", R"({"BlockedEvents": ["ad_impression", "screen_show"], "Other": 1})"},
      {"ondrix_blocked_events", R"({"Other": ["x"]})"},
      {"facebook_blocked_events", "{not json"},
      {"gameanalytics_blocked_events", R"({"BlockedEvents": [1]})"},
      {"appsflyer_blocked_events", R"(["af_level_achieved5"])"},
  });

  const auto& firebase = AnalyticsFilter::FirebaseAnalyticsFilter;
  ASSERT_TRUE(firebase);
  EXPECT_FALSE(firebase->CanSendEvent("ad_impression"));
  EXPECT_FALSE(firebase->CanSendEvent("screen_show"));
  EXPECT_TRUE(firebase->CanSendEvent("Screen_Show")) << "names are compared exactly";
  EXPECT_TRUE(firebase->CanSendEvent("screen_action"));
  // The names blocked for Firebase must pass in the five other slots, which catches a list that
  // lands in the wrong slot.
  for (const auto* other : {&AnalyticsFilter::OndrixAnalyticsFilter, &AnalyticsFilter::FacebookAnalyticsFilter,
                            &AnalyticsFilter::GameAnalyticsFilter, &AnalyticsFilter::AppsFlyerAnalyticsFilter,
                            &AnalyticsFilter::AppMetricaAnalyticsFilter})
    EXPECT_TRUE(Passes(*other, "ad_impression") && Passes(*other, "screen_show"));

  EXPECT_TRUE(AnalyticsFilter::OndrixAnalyticsFilter) << "a value without the list makes a filter that blocks nothing";
  EXPECT_FALSE(AnalyticsFilter::AppMetricaAnalyticsFilter) << "an empty remote value empties the slot";
  // Bad values are logged per key; their slots stay empty and the keys after them go on.
  EXPECT_FALSE(AnalyticsFilter::FacebookAnalyticsFilter);
  EXPECT_FALSE(AnalyticsFilter::GameAnalyticsFilter);
  EXPECT_FALSE(AnalyticsFilter::AppsFlyerAnalyticsFilter);
  for (const char* key : {"facebook_blocked_events", "gameanalytics_blocked_events", "appsflyer_blocked_events"})
    EXPECT_TRUE(log.Contains(std::string("Velmora:E: EventFilterResolver: invalid filter for remote key ") + key))
        << key;
  EXPECT_TRUE(log.Contains(
      "Velmora:I: EventFilterResolver: remote key firebase_blocked_events blocks events:\n - ad_impression\n - "
      "screen_show"));
}

// The Ondrix key has a valid remote value but is not enabled, so its slot must still hold the very
// same object. EXPECT_EQ compares the shared pointers, so a new filter with equal contents would
// fail too.
TEST(EventFilters, DisabledKeysLeaveTheirSlotsAsTheyWere) {
  auto* resolver = Engine::SceneObject::Create("filters")->AddComponent<EventFilterResolver>();
  resolver->_firebaseKey.Enabled = true;
  auto kept = std::make_shared<BlockedEventsFilter>(EventConfig{{{"kept"}}});
  AnalyticsFilter::OndrixAnalyticsFilter = kept;
  ServeRemoteConfig({{"firebase_blocked_events", R"({"BlockedEvents": ["a"]})"},
                     {"ondrix_blocked_events", R"({"BlockedEvents": ["b"]})"}});
  EXPECT_EQ(AnalyticsFilter::OndrixAnalyticsFilter, kept);
  ASSERT_TRUE(AnalyticsFilter::FirebaseAnalyticsFilter);
  EXPECT_FALSE(AnalyticsFilter::FirebaseAnalyticsFilter->CanSendEvent("a"));
}

// The resolver goes before the configuration finishes. The empty slot shows that no callback ran,
// and the listener count of zero shows that the subscription itself was removed, not just ignored.
TEST(EventFilters, ADestroyedResolverIsNotCalledBack) {
  auto* resolver = MakeResolver();
  Engine::DestroyImmediate(resolver->gameObject());
  ServeRemoteConfig({{"firebase_blocked_events", R"({"BlockedEvents": ["a"]})"}});
  EXPECT_FALSE(AnalyticsFilter::FirebaseAnalyticsFilter);
  EXPECT_EQ(RemoteConfigService::OnInitialized().Count(), 0u);
}

// Here every key is enabled but Initialize is not called, so frames alone must not fill a slot.
TEST(EventFilters, WithoutRemoteConfigNoFilterIsSet) {
  MakeResolver();
  Engine::Player::Current().RunFrames(3);
  for (const auto* slot : {&AnalyticsFilter::OndrixAnalyticsFilter, &AnalyticsFilter::FirebaseAnalyticsFilter,
                           &AnalyticsFilter::FacebookAnalyticsFilter, &AnalyticsFilter::GameAnalyticsFilter,
                           &AnalyticsFilter::AppsFlyerAnalyticsFilter, &AnalyticsFilter::AppMetricaAnalyticsFilter})
    EXPECT_FALSE(*slot);
}

// A missing list and a null list both parse to no list at all, while an empty array gives a list
// of size zero. Other shapes throw std::invalid_argument: empty text, a number, a string, an array
// at the top, a list that is a string, or a null inside the list.
TEST(EventFilters, ConfigParsing) {
  EXPECT_FALSE(EventConfig::Parse(R"({})").BlockedEvents);
  EXPECT_FALSE(EventConfig::Parse(R"({"BlockedEvents": null})").BlockedEvents);
  EXPECT_EQ(EventConfig::Parse(R"({"BlockedEvents": []})").BlockedEvents->size(), 0u);
  for (const char* bad : {"", "3", "\"x\"", "[]", R"({"BlockedEvents": "a"})", R"({"BlockedEvents": [null]})"})
    EXPECT_THROW(EventConfig::Parse(bad), std::invalid_argument) << bad;
  EXPECT_TRUE(BlockedEventsFilter(EventConfig{}).CanSendEvent("anything"));
}
