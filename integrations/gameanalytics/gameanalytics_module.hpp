#pragma once
// The GameAnalytics module: starts the GameAnalytics client as one of the
// SDK's analytics services. Events go to the client directly, never through
// the SDK's analytics interface.

#include <string>
#include <string_view>

#include "integrations/analytics/analytics_manager.hpp"
#include "integrations/sdk/settings.hpp"

namespace VelmoraSDK::Module::GameAnalytics {

using Analytics::EventProperties;
using Core::Ptr;

namespace GameAnalyticsConstants {
inline constexpr std::string_view ServiceName = "GameAnalytics";
inline constexpr std::string_view ObjectName = "GameAnalytics";
}  // namespace GameAnalyticsConstants

class GameAnalyticsService final : public Analytics::AbstractAnalyticsService, public Core::IResolvable {
 public:
  void Initialize(bool isTrackingEnabled) override;
  Analytics::IEventFilter* EventFilter() const override {
    return Analytics::AnalyticsFilter::GameAnalyticsFilter.get();
  }
  std::string ServiceName() const override { return std::string(GameAnalyticsConstants::ServiceName); }
  // Refused without asking the filter.
  void SendEvent(std::string_view eventName, const EventProperties* properties, bool force) override {
    SendEventToService(eventName, properties, force);
  }
  void ResolveDependencies(Core::IServiceLocator& serviceLocator) override;

 protected:
  void SendEventToService(std::string_view eventName, const EventProperties* properties, bool force) override;

 private:
  Core::IServiceLocator* _serviceLocator = nullptr;
  Ptr<Core::LoggingSettings> _loggingSettings;
  Ptr<Core::GameAnalyticsSettings> _gameAnalyticsSettings;
};

// Adds no analytics roles.
class GameAnalyticsInstaller final
    : public Analytics::AbstractAnalyticsInstaller<Core::GameAnalyticsSettings, GameAnalyticsService> {
 public:
  // Binds the settings asset's GameAnalytics section.
  GameAnalyticsInstaller();
};

class GameAnalyticsConfiguration {
 public:
  static void Configure();
};

}  // namespace VelmoraSDK::Module::GameAnalytics
