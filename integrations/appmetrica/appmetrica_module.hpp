/*
 * Declares how AppMetrica fits the shared analytics framework, which drives these classes through
 * their overrides. The service receives its settings through ResolveDependencies and uses them in
 * Initialize, so resolving has to come first for the configured values to apply. The game role
 * supplies its own event names and level rules, while the ad roles take their behaviour unchanged
 * from the shared base classes. The installer creates the roles and ties them to the service.
 */
#pragma once
// The AppMetrica adapter: the analytics service that activates the client and
// flushes after every event, its installer and the AppMetrica roles.

#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "integrations/analytics/analytics_manager.hpp"
#include "integrations/sdk/settings.hpp"

namespace VelmoraSDK::Module::AppMetrica {

using Analytics::EventProperties;
using Core::Ptr;

namespace AppMetricaConstants {
inline constexpr std::string_view ServiceName = "AppMetrica";
// The first three names reach the base class through the overrides in AppMetricaAnalyticsGame;
// LevelContinue is sent directly by NotifyLevelContinue. Reports are keyed by these texts, so a
// changed name starts a separate event.
inline constexpr std::string_view LevelStart = "game_start_level", LevelComplete = "game_complete_level",
                                  LevelFail = "game_fail_level", LevelContinue = "game_continue_level";
}  // namespace AppMetricaConstants

class AppMetricaAnalyticsService final : public Analytics::AbstractAnalyticsService, public Core::IResolvable {
 public:
  void Initialize(bool isTrackingEnabled) override;
  // Returns a bare pointer to the shared filter, which stays owned by AnalyticsFilter; the caller
  // must not delete it.
  Analytics::IEventFilter* EventFilter() const override {
    return Analytics::AnalyticsFilter::AppMetricaAnalyticsFilter.get();
  }
  std::string ServiceName() const override { return std::string(AppMetricaConstants::ServiceName); }
  void ResolveDependencies(Core::IServiceLocator& serviceLocator) override;

 protected:
  void SendEventToService(std::string_view eventName, const EventProperties* properties, bool force) override;

 private:
  // Both pointers may be null. Initialize then passes an empty key or uses default logging
  // settings.
  Ptr<Core::AppMetricaSettings> _appMetricaSettings;
  Ptr<Core::LoggingSettings> _loggingSettings;
};

// Adds level properties to the caller's data before an event goes out. Its overrides tell the base
// class which names to use and which levels to report.
class AppMetricaAnalyticsGame final : public Analytics::AbstractAnalyticsGame {
 public:
  AppMetricaAnalyticsGame(Ptr<Analytics::IAnalyticsGameService> gameService, Ptr<Analytics::IAnalytics> analytics)
      : AbstractAnalyticsGame(std::move(gameService), std::move(analytics),
                              Analytics::AnalyticsOverridableModule::AppMetrica) {}
  bool IgnoreLastNotifiedLevelCompleteValue() const override { return true; }
  bool IsSendFailedLevelEventsEnabled() const override { return true; }
  std::string_view LevelStartEventName() const override { return AppMetricaConstants::LevelStart; }
  std::string_view LevelCompleteEventName() const override { return AppMetricaConstants::LevelComplete; }
  std::string_view LevelFailEventName() const override { return AppMetricaConstants::LevelFail; }
  int NotifyEveryNEvent() const override { return 1; }
  // No int is greater than this value, so a level number can never exceed the limit.
  int MaxNotifyLevel() const override { return std::numeric_limits<int>::max(); }

  void NotifyLevelStart(int level, std::string_view levelId, const EventProperties* data) override;
  void NotifyLevelCompleted(int level, std::string_view levelId, bool completed, const EventProperties* data) override;
  void NotifyLevelContinue(int level, std::string_view levelId, const EventProperties* data) override;
};

// This role and the five below add no behaviour; they inherit the base constructors and give
// AppMetrica its own type for each role.
class AppMetricaAnalyticsAdMediations final : public Analytics::AbstractAnalyticsAdMediations {
 public:
  using AbstractAnalyticsAdMediations::AbstractAnalyticsAdMediations;
};
class AppMetricaAnalyticsMediationBannerAds final : public Analytics::AbstractAnalyticsMediationBannerAdsWithCounters {
 public:
  using AbstractAnalyticsMediationBannerAdsWithCounters::AbstractAnalyticsMediationBannerAdsWithCounters;
};
class AppMetricaAnalyticsMediationInterAds final : public Analytics::AbstractAnalyticsMediationInterAdsWithCounters {
 public:
  using AbstractAnalyticsMediationInterAdsWithCounters::AbstractAnalyticsMediationInterAdsWithCounters;
};
class AppMetricaAnalyticsMediationRewardedAds final
    : public Analytics::AbstractAnalyticsMediationRewardedAdsWithCounters {
 public:
  using AbstractAnalyticsMediationRewardedAdsWithCounters::AbstractAnalyticsMediationRewardedAdsWithCounters;
};
class AppMetricaCrossPromoBannerAds final : public Analytics::AbstractAnalyticsCrossPromoBannerAdsWithCounters {
 public:
  using AbstractAnalyticsCrossPromoBannerAdsWithCounters::AbstractAnalyticsCrossPromoBannerAdsWithCounters;
};
class AppMetricaCrossPromoInGameAds final : public Analytics::AbstractAnalyticsCrossPromoInGameAdsWithCounters {
 public:
  using AbstractAnalyticsCrossPromoInGameAdsWithCounters::AbstractAnalyticsCrossPromoInGameAdsWithCounters;
};

// The template arguments tie the AppMetrica settings to the service type that Service() returns.
// Each override calls the base version first and then adds the AppMetrica roles.
class AppMetricaInstaller final
    : public Analytics::AbstractAnalyticsInstaller<Core::AppMetricaSettings, AppMetricaAnalyticsService> {
 public:
  // Binds the settings asset's AppMetrica section.
  AppMetricaInstaller();

 protected:
  void InstallAnalyticsMediationAds(Ptr<Analytics::IAnalyticsMediationAdsService> service) override;
  void InstallAnalyticsGame(Ptr<Analytics::IAnalyticsGameService> service) override;
  void InstallAnalyticsCrossPromoAds(Ptr<Analytics::IAnalyticsCrossPromoAdsService> service) override;

 private:
  // Converts the concrete service pointer to the interface type that the role constructors take.
  Ptr<Analytics::IAnalytics> ServiceAsAnalytics() { return Ptr<Analytics::IAnalytics>(Service()); }
  std::shared_ptr<AppMetricaAnalyticsAdMediations> analyticsAdMediations();
  // Empty until analyticsAdMediations() is first called; read it through that method, not
  // directly.
  std::shared_ptr<AppMetricaAnalyticsAdMediations> _analyticsAdMediations;
};

class AppMetricaConfiguration {
 public:
  static void Configure();
};

}  // namespace VelmoraSDK::Module::AppMetrica
