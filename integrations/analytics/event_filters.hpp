#pragma once
// Event filters from remote configuration: for each analytics service a
// remote key names a JSON value {"BlockedEvents": [names]} listing the events
// that service must not send.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.hpp"
#include "engine/event.hpp"
#include "framework/core/optional.hpp"
#include "integrations/analytics/analytics.hpp"
#include "integrations/game/integration_manager.hpp"

namespace VelmoraSDK::Module::Analytics {

struct EventConfig {
  static constexpr std::string_view BlockedEventsMember = "BlockedEvents";
  // Absent when the JSON object has no "BlockedEvents" member.
  std::optional<std::vector<std::string>> BlockedEvents;

  // Throws std::invalid_argument for a text that is not a JSON object, or
  // whose "BlockedEvents" is not an array of strings.
  static EventConfig Parse(std::string_view json);
};

class BlockedEventsFilter final : public IEventFilter {
 public:
  explicit BlockedEventsFilter(EventConfig config) : _config(std::move(config)) {}
  // Exact, case-sensitive; a config without a list blocks nothing.
  bool CanSendEvent(std::string_view eventName) const override;
  const EventConfig& Config() const { return _config; }

 private:
  EventConfig _config;
};

}  // namespace VelmoraSDK::Module::Analytics

namespace Game::Scripts::Integrations {

namespace EventFilterKeys {
inline constexpr std::string_view Facebook = "facebook_blocked_events", Firebase = "firebase_blocked_events",
                                  Ondrix = "ondrix_blocked_events", GameAnalytics = "gameanalytics_blocked_events",
                                  AppsFlyer = "appsflyer_blocked_events", AppMetrica = "appmetrica_blocked_events";
// Put before each blocked event in the log line.
inline constexpr std::string_view Separator = "\n - ";
}  // namespace EventFilterKeys

// Fills the services' filter slots when remote configuration is ready.
class EventFilterResolver final : public IntegrationService {
  ENGINE_OBJECT(EventFilterResolver, IntegrationService)
 public:
  template <typename T>
  using Optional = Tarnwick::Core::Runtime::Optional<T>;

  Optional<std::string> _facebookKey{false, std::string(EventFilterKeys::Facebook)};
  Optional<std::string> _firebaseKey{false, std::string(EventFilterKeys::Firebase)};
  Optional<std::string> _ondrixKey{false, std::string(EventFilterKeys::Ondrix)};
  Optional<std::string> _gameAnalyticsKey{false, std::string(EventFilterKeys::GameAnalytics)};
  Optional<std::string> _appsFlyerKey{false, std::string(EventFilterKeys::AppsFlyer)};
  Optional<std::string> _appMetricaKey{false, std::string(EventFilterKeys::AppMetrica)};

  // Subscribes to remote configuration's initialised event (once).
  void Init();
  // The hub's start: the same as waking on its own.
  void Init(NEW::IntegrationManager&) override { Init(); }
  // A filter over the key's remote value; none for an empty value. Throws
  // std::invalid_argument for a value that is not a valid filter.
  static std::shared_ptr<VelmoraSDK::Module::Analytics::IEventFilter> CreateFilter(std::string_view remoteKey);

  void Awake() override { Init(); }
  void OnDestroy() override;

 private:
  void OnRemoteConfigInitialized();
  Engine::EventToken _token;
};

}  // namespace Game::Scripts::Integrations
