/*
 * Declares the types that lead analytics calls to the Ondrix client, with the event names and keys
 * they send. The installer builds the roles and gives them the service as an IAnalytics pointer;
 * OndrixService alone touches the client. OndrixGame and OndrixUser shape their own events, while
 * the ad and conversion roles take their whole behaviour from their base classes.
 * ResolveDependencies has to run before Initialize for the resolved settings to take effect.
 */
#pragma once
// The Ondrix adapter: the analytics service that configures the Ondrix
// client and sends every Ondrix event through it, its installer, and the
// Ondrix flavours of the analytics roles.

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "integrations/analytics/analytics_manager.hpp"
#include "integrations/ondrix/ondrix_client.hpp"
#include "integrations/sdk/logger.hpp"
#include "integrations/sdk/settings.hpp"

namespace VelmoraSDK::Module::Ondrix {

using Analytics::EventProperties;
using Core::Ptr;

namespace OndrixConstants {
// The strings in this namespace leave the program as event names and property keys, so editing one
// changes the data that is sent. They view literals, which live as long as the program.
inline constexpr std::string_view ServiceName = "Ondrix";
// The first three are returned by OndrixGame's event-name overrides; LevelContinue is sent
// directly by NotifyLevelContinue.
inline constexpr std::string_view LevelStart = "game_start_level", LevelComplete = "game_complete_level",
                                  LevelFail = "game_fail_level", LevelContinue = "game_continue_level";
inline constexpr std::string_view LevelNumber = "level_number", LevelId = "level_id";
inline constexpr std::string_view AppsFlyerSdkInit = "appsflyer_sdk_init", AppsFlyerIdChanged = "appsflyer_id_changed",
                                  AppsFlyerDeviceId = "appsflyer_device_id";
// The two NoUser keys are written only when the matching user-dependent time is above zero, so
// readers of the event must accept their absence.
inline constexpr std::string_view SdkInit = "vm_sdk_init", TimeSinceStartup = "time_since_startup",
                                  SdkInitTime = "sdk_init_time", SdkInitTimeNoUser = "sdk_init_time_no_user",
                                  ModulesInfo = "modules_info", InitTime = "init_time",
                                  InitTimeNoUser = "init_time_no_user";
// Num is a key in both consent events: "cmp_choice" and "cmp_update_try_show".
inline constexpr std::string_view CmpChoice = "cmp_choice", CmpUpdateTryShow = "cmp_update_try_show", Num = "num",
                                  TcfString = "tcf_string", AdditionalConsents = "addtl_consents", Time = "time";
}  // namespace OndrixConstants

// Sits between the roles and the client singleton. As an IResolvable it receives its settings
// through ResolveDependencies, and it works on defaults if they are null.
class OndrixService final : public Analytics::AbstractAnalyticsService,
                            public Analytics::IOndrix,
                            public Core::IResolvable {
 public:
  int Priority() const override { return 10; }
  void Initialize(bool isTrackingEnabled) override;
  // The returned pointer is borrowed: the static OndrixAnalyticsFilter keeps ownership, so callers
  // must not delete it.
  Analytics::IEventFilter* EventFilter() const override {
    return Analytics::AnalyticsFilter::OndrixAnalyticsFilter.get();
  }
  // Doubles as the tag in the service's log lines.
  std::string ServiceName() const override { return std::string(OndrixConstants::ServiceName); }
  void ForceSendEvents() override;
  void SetAppsFlyerId(std::string_view userId, Analytics::ServiceStatus status) override;
  void ResolveDependencies(Core::IServiceLocator& serviceLocator) override;

  // Goes straight to the client without passing through SendEvent, so this class logs nothing for
  // it; a null `properties` is handed on as it is.
  void SetAbProperties(std::string_view evt, const EventProperties* properties);
  void RemoveAbProperties();
  void SetMinTimeBetweenSessionsMillis(std::int64_t milliseconds);

 protected:
  // Not public: the roles and SetAppsFlyerId call SendEvent instead of this.
  void SendEventToService(std::string_view eventName, const EventProperties* properties, bool force) override;

 private:
  // Borrowed from the client's own singleton and never deleted here. Null until Initialize or the
  // first method that needs the client fills it.
  OndrixSDK::Ondrix* _ondrix = nullptr;
  // Null until resolved, and possibly after; test before use, as Initialize does. The same holds
  // for the logging settings.
  Ptr<Core::OndrixSettings> _ondrixSettings;
  Ptr<Core::LoggingSettings> _loggingSettings;
};

// Level start and completion are left to the base class, with merged properties; level continue
// and the screen events are sent by this class first and then passed to the base with the caller's
// own data.
class OndrixGame final : public Analytics::AbstractAnalyticsGame {
 public:
  OndrixGame(Ptr<Analytics::IAnalyticsGameService> gameService, Ptr<Analytics::IAnalytics> analytics)
      : AbstractAnalyticsGame(std::move(gameService), std::move(analytics),
                              Analytics::AnalyticsOverridableModule::Ondrix) {}
  bool IgnoreLastNotifiedLevelCompleteValue() const override { return true; }
  // Goes with LevelFailEventName, which supplies a separate name for a failed level.
  bool IsSendFailedLevelEventsEnabled() const override { return true; }
  std::string_view LevelStartEventName() const override { return OndrixConstants::LevelStart; }
  std::string_view LevelCompleteEventName() const override { return OndrixConstants::LevelComplete; }
  std::string_view LevelFailEventName() const override { return OndrixConstants::LevelFail; }
  // A step of 1 skips nothing, and no int level lies above the MaxNotifyLevel below, so neither
  // value holds a level back.
  int NotifyEveryNEvent() const override { return 1; }
  int MaxNotifyLevel() const override { return std::numeric_limits<int>::max(); }

  void NotifyLevelStart(int level, std::string_view levelId, const EventProperties* data) override;
  void NotifyLevelCompleted(int level, std::string_view levelId, bool completed, const EventProperties* data) override;
  void NotifyLevelContinue(int level, std::string_view levelId, const EventProperties* data) override;
  void SendScreenShow(std::string_view screenName, std::optional<int> levelNumber,
                      const EventProperties* data) override;
  void SendScreenAction(std::string_view screenName, std::string_view actionName, std::optional<int> levelNumber,
                        const EventProperties* data) override;

  // "level_number", "level_id" (the level in decimal when blank), then the
  // data's pairs; a key already present is logged and dropped.
  static EventProperties CreateLevelProperties(int level, std::string_view levelId, const EventProperties* data);

 private:
  static void LogWarningForLevelParameter(std::string_view methodName, std::string_view screenName);
  // `actionName` is a pointer so that null can mean "no action": the key is then left out, whereas
  // an empty string would still be sent. `methodName` serves only the missing-level warning.
  void SendScreen(std::string_view eventName, std::string_view methodName, std::string_view screenName,
                  const std::string_view* actionName, std::optional<int> levelNumber, const EventProperties* data);
};

// Each override calls its base method first, then stops if there is no analytics pointer. The init
// report and the consent choice are sent with force set, the update attempt without.
class OndrixUser final : public Analytics::AbstractUserAnalytics {
 public:
  using AbstractUserAnalytics::AbstractUserAnalytics;
  void SendVelmoraSdkInited(const Core::IVelmoraInitInfo& initInfo) override;
  void SendCmpClosed(const Analytics::CmpInfo& info) override;
  void SendTryShowUpdateCmp(int formNumber) override;
};

// One instance serves both the mediation and the cross-promo service; the installer keeps it.
class OndrixAdMediations final : public Analytics::AbstractAnalyticsAdMediations {
 public:
  using AbstractAnalyticsAdMediations::AbstractAnalyticsAdMediations;
};
// This class and the two mediation classes after it add no code beyond inherited constructors. The
// installer passes them the game service, which may be null, and then the analytics pointer.
class OndrixMediationBannerAds final : public Analytics::AbstractAnalyticsMediationBannerAdsWithCounters {
 public:
  using AbstractAnalyticsMediationBannerAdsWithCounters::AbstractAnalyticsMediationBannerAdsWithCounters;
};
class OndrixMediationInterAds final : public Analytics::AbstractAnalyticsMediationInterAdsWithCounters {
 public:
  using AbstractAnalyticsMediationInterAdsWithCounters::AbstractAnalyticsMediationInterAdsWithCounters;
};
class OndrixMediationRewardedAds final : public Analytics::AbstractAnalyticsMediationRewardedAdsWithCounters {
 public:
  using AbstractAnalyticsMediationRewardedAdsWithCounters::AbstractAnalyticsMediationRewardedAdsWithCounters;
};
// Unlike the mediation ads, the cross-promo roles are built from the analytics pointer alone.
class OndrixCrossPromoBannerAds final : public Analytics::AbstractAnalyticsCrossPromoBannerAdsWithCounters {
 public:
  using AbstractAnalyticsCrossPromoBannerAdsWithCounters::AbstractAnalyticsCrossPromoBannerAdsWithCounters;
};
class OndrixCrossPromoInGameAds final : public Analytics::AbstractAnalyticsCrossPromoInGameAdsWithCounters {
 public:
  using AbstractAnalyticsCrossPromoInGameAdsWithCounters::AbstractAnalyticsCrossPromoInGameAdsWithCounters;
};
// Registered beside OndrixUser, on the same user service.
class OndrixConversion final : public Analytics::AbstractAnalyticsConversion {
 public:
  using AbstractAnalyticsConversion::AbstractAnalyticsConversion;
};

// Each Install override runs its base version first, even for a null service, and adds the Ondrix
// roles only when the service exists.
class OndrixInstaller final : public Analytics::AbstractAnalyticsInstaller<Core::OndrixSettings, OndrixService> {
 public:
  // Binds the settings asset's Ondrix section.
  OndrixInstaller();

 protected:
  void InstallAnalyticsMediationAds(Ptr<Analytics::IAnalyticsMediationAdsService> service) override;
  void InstallAnalyticsGame(Ptr<Analytics::IAnalyticsGameService> service) override;
  void InstallAnalyticsUser(Ptr<Analytics::IAnalyticsUserService> service) override;
  void InstallAnalyticsCrossPromoAds(Ptr<Analytics::IAnalyticsCrossPromoAdsService> service) override;

 private:
  Ptr<Analytics::IAnalytics> ServiceAsAnalytics();
  // Use this rather than the field below, which is empty until the first call here.
  std::shared_ptr<OndrixAdMediations> analyticsAdMediations();
  std::shared_ptr<OndrixAdMediations> _analyticsAdMediations;
};

// Holds no state; Configure is static so that the load hook can take its address as a plain
// function.
class OndrixConfiguration {
 public:
  static void Configure();
};

}  // namespace VelmoraSDK::Module::Ondrix
