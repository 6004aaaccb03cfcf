#pragma once
// The Firebase adapter: the analytics service that checks the Firebase
// client's dependencies, sets its log level, announces readiness (remote
// configuration waits for it) and sends events as Firebase parameters; its
// installer, and the Firebase flavours of the game and advertising roles.

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "integrations/analytics/analytics_manager.hpp"
#include "integrations/sdk/settings.hpp"
#include "platform/firebase/analytics_client.hpp"

namespace VelmoraSDK::Module::Firebase {

using Analytics::EventProperties;
using Core::Ptr;

namespace FirebaseConstants {
inline constexpr std::string_view ServiceName = "Firebase";
inline constexpr std::string_view LevelAchieved = "af_level_achieved";
inline constexpr std::string_view AdInterstitial = "af_ad_interstitial", AdReward = "af_ad_reward";
inline constexpr std::string_view AdImpression = "ad_impression", CustomAdImpression = "custom_ad_impression";
inline constexpr std::string_view AdPlatform = "ad_platform", AdSource = "ad_source", AdUnitName = "ad_unit_name",
                                  AdFormat = "ad_format", Currency = "currency", Value = "value";
inline constexpr std::string_view Usd = "USD";
}  // namespace FirebaseConstants

// Properties as Firebase parameters, in the map's order: 64- and 32-bit
// integers as integers, doubles as floating point, everything else as its
// text (an absent value as the empty text).
std::vector<Platform::Firebase::Parameter> ToParameters(const EventProperties& properties);

class FirebaseAnalyticsService final : public Analytics::AbstractAnalyticsService,
                                       public Analytics::IFirebaseAnalytics,
                                       public Core::IResolvable {
 public:
  // Raised on the main thread once the dependency check has succeeded.
  static Engine::Event<>& OnFirebaseDependenciesReady();

  void Initialize(bool isTrackingEnabled) override;
  Analytics::IEventFilter* EventFilter() const override {
    return Analytics::AnalyticsFilter::FirebaseAnalyticsFilter.get();
  }
  std::string ServiceName() const override { return std::string(FirebaseConstants::ServiceName); }
  void ResolveDependencies(Core::IServiceLocator& serviceLocator) override;
  // The id on success; a failure is logged and the callback is not called.
  void GetAnalyticsInstanceId(std::function<void(std::optional<std::string>)> callback) override;

 protected:
  void SendEventToService(std::string_view eventName, const EventProperties* properties, bool force) override;

 private:
  void OnDependencies(Platform::Firebase::DependencyStatus status);
  Ptr<Core::LoggingSettings> _loggingSettings;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

 public:
  ~FirebaseAnalyticsService() override { *_alive = false; }
};

// "af_level_achieved" + the level for completed levels that are multiples
// of 5 up to 20; no start or fail event. Shared by the AppsFlyer role.
class LevelAchievedAnalyticsGame : public Analytics::AbstractAnalyticsGame {
 public:
  using AbstractAnalyticsGame::AbstractAnalyticsGame;
  bool IsSendFailedLevelEventsEnabled() const override { return false; }
  std::string_view LevelStartEventName() const override { return {}; }
  std::string_view LevelCompleteEventName() const override { return FirebaseConstants::LevelAchieved; }
  std::string_view LevelFailEventName() const override { return {}; }
  int NotifyEveryNEvent() const override { return 5; }
  int MaxNotifyLevel() const override { return 20; }
  void NotifyLevelStart(int, std::string_view, const EventProperties*) override {}

 protected:
  std::string_view GetLevelCompleteEventName(int level, bool completed) const override;

 private:
  mutable std::string _eventName;
};

class FirebaseAnalyticsGame final : public LevelAchievedAnalyticsGame {
 public:
  FirebaseAnalyticsGame(Ptr<Analytics::IAnalyticsGameService> gameService, Ptr<Analytics::IAnalytics> analytics)
      : LevelAchievedAnalyticsGame(std::move(gameService), std::move(analytics),
                                   Analytics::AnalyticsOverridableModule::Firebase) {}
};

// Milestones of fully watched ads; shared by the AppsFlyer role.
class MilestoneAds {
 public:
  explicit MilestoneAds(Analytics::AnalyticsOverridableModule module);
  // The milestone event for the type's current count, or none.
  std::optional<std::string> Milestone(Analytics::IAnalyticsMediationAdsService* service, Analytics::AdType type,
                                       std::string_view roleName) const;

 private:
  std::optional<std::set<int>> _rewardedEventsOverride;
  std::optional<std::set<int>> _interstitialEventsOverride;
};

class FirebaseAnalyticsMediationAds final : public Analytics::AbstractAnalyticsMediationAds {
 public:
  FirebaseAnalyticsMediationAds(Ptr<Analytics::IAnalyticsMediationAdsService> service,
                                Ptr<Analytics::IAnalytics> analytics);
  void SendAdFullyWatched(const Analytics::MediationAdActionParams& p) override;
  void SendAdImpressionReceived(const Analytics::MediationAdActionParams& p) override;

 private:
  MilestoneAds _milestones;
};

class FirebaseInstaller final : public Analytics::AbstractAnalyticsInstaller<Core::FirebaseSettings,
                                                                             FirebaseAnalyticsService> {
 public:
  // Binds the settings asset's Firebase section.
  FirebaseInstaller();

 protected:
  void InstallAnalyticsMediationAds(Ptr<Analytics::IAnalyticsMediationAdsService> service) override;
  void InstallAnalyticsGame(Ptr<Analytics::IAnalyticsGameService> service) override;
};

class FirebaseConfiguration {
 public:
  static void Configure();
};

}  // namespace VelmoraSDK::Module::Firebase
