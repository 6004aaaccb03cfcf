/*
 * Turns remote configuration values into block lists and places them in the static filter slots of
 * the analytics services. Init subscribes to the remote configuration event; when it fires, each
 * enabled key is read, parsed and checked, and the resulting filter replaces what its slot held.
 * Parsing is strict and throws, and the loop over the slots catches and logs, so errors stay with
 * one service.
 */
#include "integrations/analytics/event_filters.hpp"

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "integrations/firebase/remote_config.hpp"
#include "integrations/sdk/velmora.hpp"

namespace VelmoraSDK::Module::Analytics {

EventConfig EventConfig::Parse(std::string_view json) {
  // The last argument turns off the library's exceptions: bad text gives a discarded value, which
  // the next line reports as invalid_argument like the other format errors.
  const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
  if (parsed.is_discarded()) throw std::invalid_argument("the value is not valid JSON");
  if (!parsed.is_object()) throw std::invalid_argument("the value is not a JSON object");
  EventConfig config;
  auto member = parsed.find(BlockedEventsMember);
  // A missing member and an explicit null both leave the list unset. An empty array gives a list
  // with no names; either way nothing is blocked.
  if (member == parsed.end() || member->is_null()) return config;
  if (!member->is_array()) throw std::invalid_argument("\"BlockedEvents\" is not an array");
  std::vector<std::string> names;
  names.reserve(member->size());
  for (const auto& name : *member) {
    // One wrong entry rejects the whole value: ["a", 1] throws, and "a" is not blocked either.
    if (!name.is_string()) throw std::invalid_argument("\"BlockedEvents\" holds a value that is not a text");
    names.push_back(name.get<std::string>());
  }
  config.BlockedEvents = std::move(names);
  return config;
}

bool BlockedEventsFilter::CanSendEvent(std::string_view eventName) const {
  if (!_config.BlockedEvents) return true;
  const auto& names = *_config.BlockedEvents;
  return std::find(names.begin(), names.end(), eventName) == names.end();
}

}  // namespace VelmoraSDK::Module::Analytics

namespace Game::Scripts::Integrations {

namespace A = VelmoraSDK::Module::Analytics;
using VelmoraSDK::Module::Firebase::RemoteConfig::RemoteConfigService;

ENGINE_REGISTER(EventFilterResolver, "Game.Scripts.Integrations.EventFilterResolver", "Game.Scripts.Integrations",
                .Field("_facebookKey", &EventFilterResolver::_facebookKey)
                .Field("_firebaseKey", &EventFilterResolver::_firebaseKey)
                .Field("_ondrixKey", &EventFilterResolver::_ondrixKey)
                .Field("_gameAnalyticsKey", &EventFilterResolver::_gameAnalyticsKey)
                .Field("_appsFlyerKey", &EventFilterResolver::_appsFlyerKey)
                .Field("_appMetricaKey", &EventFilterResolver::_appMetricaKey))

void EventFilterResolver::Init() {
  // Both Awake and the hub's start lead here; the token makes the second call do nothing.
  if (_token) return;
  _token = RemoteConfigService::OnInitialized().Add(this, [this] { OnRemoteConfigInitialized(); });
}

void EventFilterResolver::OnDestroy() {
  // The handler holds a bare this, so it must be removed before the object goes. Clearing the
  // token lets Init subscribe again.
  RemoteConfigService::OnInitialized().Remove(_token);
  _token = {};
}

std::shared_ptr<A::IEventFilter> EventFilterResolver::CreateFilter(std::string_view remoteKey) {
  const std::string value = RemoteConfigService::GetString(remoteKey);
  // Tested before parsing because empty text is not valid JSON and would throw.
  if (value.empty()) return nullptr;
  return std::make_shared<A::BlockedEventsFilter>(A::EventConfig::Parse(value));
}

void EventFilterResolver::OnRemoteConfigInitialized() {
  const std::pair<const Optional<std::string>*, std::shared_ptr<A::IEventFilter>*> slots[] = {
      {&_facebookKey, &A::AnalyticsFilter::FacebookAnalyticsFilter},
      {&_firebaseKey, &A::AnalyticsFilter::FirebaseAnalyticsFilter},
      {&_ondrixKey, &A::AnalyticsFilter::OndrixAnalyticsFilter},
      {&_gameAnalyticsKey, &A::AnalyticsFilter::GameAnalyticsFilter},
      {&_appsFlyerKey, &A::AnalyticsFilter::AppsFlyerAnalyticsFilter},
      {&_appMetricaKey, &A::AnalyticsFilter::AppMetricaAnalyticsFilter}};
  for (const auto& [key, slot] : slots) {
    // A disabled key leaves its slot untouched. An enabled key with an empty or invalid value
    // stores null there, clearing any earlier filter.
    if (!key->Enabled) continue;
    std::shared_ptr<A::IEventFilter> filter;
    try {
      filter = CreateFilter(key->Value);
    } catch (const std::exception& e) {
      // One bad value leaves only its own service unfiltered.
      VelmoraSDK::Velmora::Logger().LogError("EventFilterResolver: invalid filter for remote key " + key->Value + ": " +
                                             e.what());
    }
    // The cast gives null for a null filter, so nothing is logged in that case.
    if (auto* blocked = dynamic_cast<A::BlockedEventsFilter*>(filter.get())) {
      std::string line = "EventFilterResolver: remote key " + key->Value + " blocks events:";
      if (blocked->Config().BlockedEvents)
        for (const std::string& name : *blocked->Config().BlockedEvents)
          line.append(EventFilterKeys::Separator).append(name);
      VelmoraSDK::Velmora::Logger().LogInfo(line);
    }
    *slot = std::move(filter);
  }
}

}  // namespace Game::Scripts::Integrations
