/*
 * Sets the contracts between the game, the level roles and the analytics services, with two bases
 * that adapters derive from. AbstractAnalyticsGame asks its subclass for event names, a step and a
 * top level; AbstractAnalyticsService asks for a filter and the actual send. AnalyticsGameService
 * is both a role and the owner of the roles, which lets the facade drive it through
 * IAnalyticsGame. Event data travels as borrowed pointers that may be null, so a receiver that
 * needs it after the call has to copy it.
 */
#pragma once
// The analytics module's core: the service base every adapter sends through
// (empty names and filtered events dropped), the per-service event filter
// slots, the game roles with their level gates, the game role service and
// the CommonEvents facade, the level-gate override settings and the event
// vocabulary.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/asset.hpp"
#include "engine/event.hpp"
#include "integrations/analytics/event_value.hpp"
#include "integrations/sdk/service_locator.hpp"
#include "integrations/sdk/services_initializer.hpp"

namespace VelmoraSDK::Module::Analytics {

using Core::Ptr;

namespace CommonEventsConstants {
inline constexpr std::string_view ScreenShowEvent = "screen_show";
inline constexpr std::string_view ScreenActionEvent = "screen_action";
inline constexpr std::string_view ScreenParameter = "screen";
inline constexpr std::string_view ActionParameter = "action";
// CreateLevelProperties writes this key first, so a pair of the same name in the caller's data is
// dropped.
inline constexpr std::string_view LevelNumberParameter = "level_number";
}  // namespace CommonEventsConstants

namespace SdkEventsConstants {
inline constexpr std::string_view FirebaseAppInstanceIdEvent = "sdk_fbs_app_instance_id";
inline constexpr std::string_view AppInstanceIdParameter = "app_instance_id";
// A key of the player preferences, not an event parameter: the value 1 records that the id event
// was sent. Renaming it would make existing installs send the event once more.
inline constexpr std::string_view FirebaseIdSentKey = "Velmora.Analytics.FirebaseIdSent";
}  // namespace SdkEventsConstants

namespace ScreenNamePresets {
// Ready-made values for `screenName`. The parameter is a plain string_view, so a game can pass
// names of its own as well.
inline constexpr std::string_view Main = "main", Game = "game", Win = "win", Lose = "lose", Meta = "meta",
                                  Store = "store", Liveops = "liveops", Settings = "settings", MoneyBox = "money_box",
                                  DailyBonus = "daily_bonus", Boss = "boss", BossWin = "boss_win", RateUs = "rate_us";
}  // namespace ScreenNamePresets

namespace ScreenActionPresets {
// Ready-made values for `screenActionName`, open to other strings in the same way.
inline constexpr std::string_view Close = "close", Store = "store", Meta = "meta", Settings = "settings",
                                  Claim = "claim", Continue = "continue", GetMoney = "get_money",
                                  GetRewarded = "get_rewarded", LoseIt = "lose_it", Open = "open",
                                  OpenZone = "open_zone", ScrollPages = "scroll_pages", SelectWeapon = "select_weapon",
                                  TryAgain = "try_again", VibrationOn = "vibration_on", VibrationOff = "vibration_off";
}  // namespace ScreenActionPresets

namespace CurrencyNamePresets {
inline constexpr std::string_view Coins = "coins", Dollars = "dollars", Diamonds = "diamonds",
                                  Banknotes = "banknotes", Stars = "stars", Hammers = "hammers";
}  // namespace CurrencyNamePresets

// ---- event filters

class IEventFilter {
 public:
  virtual ~IEventFilter() = default;
  // Asked after the blank-name check, so an implementation called through the service base does
  // not see empty names. False drops the event, forced or not.
  virtual bool CanSendEvent(std::string_view eventName) const = 0;
};

// One slot per service; empty means every event passes.
class AnalyticsFilter {
 public:
  // The slots share ownership of their filter, so one filter object can sit in several slots at
  // once.
  static std::shared_ptr<IEventFilter> OndrixAnalyticsFilter;
  static std::shared_ptr<IEventFilter> AppMetricaAnalyticsFilter;
  static std::shared_ptr<IEventFilter> GameAnalyticsFilter;
  static std::shared_ptr<IEventFilter> FacebookAnalyticsFilter;
  static std::shared_ptr<IEventFilter> FirebaseAnalyticsFilter;
  static std::shared_ptr<IEventFilter> AppsFlyerAnalyticsFilter;
  static void Reset();
};

// ---- services

class IAnalytics {
 public:
  virtual ~IAnalytics() = default;
  // Used as the prefix of the log lines and as the name under which the service is announced to
  // the initialisation observer.
  virtual std::string ServiceName() const = 0;
  // `properties` may be null and can point to a local of the caller, so an implementation that
  // queues events has to copy the pairs. The level roles pass `force` as false; the Firebase id
  // event passes true.
  virtual void SendEvent(std::string_view eventName, const EventProperties* properties, bool force) = 0;
};

class AbstractAnalyticsService : public Core::AbstractInitializable, public IAnalytics {
 public:
  // Returns a borrowed pointer that the caller does not delete; null lets every event with a
  // non-blank name pass.
  virtual IEventFilter* EventFilter() const = 0;
  std::string ServiceName() const override = 0;
  void SendEvent(std::string_view eventName, const EventProperties* properties, bool force) override;

 protected:
  // SendEvent calls this once the name and the filter have been checked. Calling it directly skips
  // both checks.
  virtual void SendEventToService(std::string_view eventName, const EventProperties* properties, bool force) = 0;
  // An override replaces the blank-name check as well as the filter, so it has to call this
  // version to keep them.
  virtual bool ShouldSendEvent(std::string_view eventName);
};

// The values are distinct powers of two because ModulesToOverride combines them in one int; the
// next module would take 16.
enum class AnalyticsOverridableModule { None = 0, AppMetrica = 1, AppsFlyer = 2, Firebase = 4, Ondrix = 8 };
ENGINE_ENUM_TYPE(AnalyticsOverridableModule)

enum class ServiceStatus { Initialized = 0, Updated = 1 };

// ---- level-gate overrides

struct AnalyticsEventsOverrideData {
  ENGINE_TYPE(AnalyticsEventsOverrideData)
 public:
  AnalyticsOverridableModule AnalyticsModule = AnalyticsOverridableModule::None;
  // Exact level numbers, not a step: with the default list, level 20 passes and level 25 does not.
  // An empty list in an active entry silences the role's gated level events.
  std::vector<int> GameEventsOverride{5, 10, 15, 20};
  std::vector<int> RewardedEventsOverride{5, 10};
  std::vector<int> InterstitialEventsOverride{5, 10, 15};

  // Duplicates collapse and the order of the list stops mattering. The set is built anew on each
  // call, so a caller that tests often should keep it, as AbstractAnalyticsGame does.
  std::set<int> GameEventsOverrideHash() const { return {GameEventsOverride.begin(), GameEventsOverride.end()}; }
  std::set<int> RewardedEventsOverrideHash() const {
    return {RewardedEventsOverride.begin(), RewardedEventsOverride.end()};
  }
  std::set<int> InterstitialEventsOverrideHash() const {
    return {InterstitialEventsOverride.begin(), InterstitialEventsOverride.end()};
  }
};

// The optional settings asset "AnalyticsEventsOverrideSettings" of the resources.
class AnalyticsEventsOverrideSettings final : public Engine::Asset {
  ENGINE_OBJECT(AnalyticsEventsOverrideSettings, Engine::Asset)
 public:
  // Both the resource lookup and the warning text use this name, so the asset has to be called
  // exactly this.
  static constexpr std::string_view AssetName = "AnalyticsEventsOverrideSettings";
  // None when the asset is missing.
  static AnalyticsEventsOverrideSettings* Find();

  // The first entry of the module; none (with a warning) when the asset lists
  // the module without an entry.
  const AnalyticsEventsOverrideData* GetOverrideSettings(AnalyticsOverridableModule module) const;
  // Every flag of `module` is in ModulesToOverride (None always is).
  bool IsModuleOverridden(AnalyticsOverridableModule module) const;
  // The module's entry when the asset exists and lists the module.
  static const AnalyticsEventsOverrideData* OverrideFor(AnalyticsOverridableModule module);

  // An int because a combination such as 5 (AppMetrica and Firebase) is not an enumerator.
  int ModulesToOverride = 0;  // flags of AnalyticsOverridableModule
  // An entry takes effect only while its module's flag is set above: a Firebase entry is ignored
  // as long as bit 4 is missing.
  std::vector<AnalyticsEventsOverrideData> _overridableModulesData;
};

// ---- game roles

class IAnalyticsGame {
 public:
  virtual ~IAnalyticsGame() = default;
  // `levelId` may be blank; CreateLevelProperties then falls back to the level number. `data` may
  // be null.
  virtual void NotifyLevelStart(int level, std::string_view levelId, const EventProperties* data) = 0;
  virtual void NotifyLevelContinue(int level, std::string_view levelId, const EventProperties* data) = 0;
  virtual void NotifyLevelCompleted(int level, std::string_view levelId, bool completed,
                                    const EventProperties* data) = 0;
  virtual void SendScreenShow(std::string_view screenName, std::optional<int> levelNumber,
                              const EventProperties* data) = 0;
  virtual void SendScreenAction(std::string_view screenName, std::string_view screenActionName,
                                std::optional<int> levelNumber, const EventProperties* data) = 0;
};

// Kept separate from IAnalyticsGame, so a role sees the shared level state without the notify
// calls. Code that holds this interface and wants to notify has to cast across.
class IAnalyticsGameService {
 public:
  virtual ~IAnalyticsGameService() = default;
  virtual Engine::Event<>& OnAnyEventSent() = 0;
  virtual bool IsLegacyEventSystemEnabled() const = 0;
  // Not const, because the first call may load the value from the preferences.
  virtual int LastNotifiedLevelCompleteValue() = 0;
  virtual void AddAnalyticsGame(std::shared_ptr<IAnalyticsGame> game) = 0;
};

// Base for a role that reports level starts and completions to one service. The subclass supplies
// names and limits, while the gate, the check for repeated completions and the send are done here.
class AbstractAnalyticsGame : public IAnalyticsGame {
 public:
  AbstractAnalyticsGame(Ptr<IAnalyticsGameService> analyticsGameService, Ptr<IAnalytics> analytics,
                        AnalyticsOverridableModule module);

  // True lets a completion through although the level was already reported. The default follows
  // the legacy switch of the game service; a subclass may decide for itself.
  virtual bool IgnoreLastNotifiedLevelCompleteValue() const;
  // When false, a failed level sends nothing and LevelFailEventName is not used.
  virtual bool IsSendFailedLevelEventsEnabled() const = 0;
  // The names are returned as views, so they must refer to storage that outlives the call, such as
  // a literal; a local std::string would dangle.
  virtual std::string_view LevelStartEventName() const = 0;
  virtual std::string_view LevelCompleteEventName() const = 0;
  virtual std::string_view LevelFailEventName() const = 0;
  // The step between reported levels; 0 reports level 0 alone. An override list makes both this
  // and MaxNotifyLevel irrelevant.
  virtual int NotifyEveryNEvent() const = 0;
  virtual int MaxNotifyLevel() const = 0;

  void NotifyLevelStart(int level, std::string_view levelId, const EventProperties* data) override;
  void NotifyLevelCompleted(int level, std::string_view levelId, bool completed, const EventProperties* data) override;
  // The base sends nothing for continues and screens; a role that wants them overrides these
  // three.
  void NotifyLevelContinue(int, std::string_view, const EventProperties*) override {}
  void SendScreenShow(std::string_view, std::optional<int>, const EventProperties*) override {}
  void SendScreenAction(std::string_view, std::string_view, std::optional<int>, const EventProperties*) override {}

  // The top level is a parameter, so a subclass can apply the same rule to other events with a
  // different limit.
  bool IsShouldNotify(int level, int maxLevel) const;

 protected:
  // The level is passed so that a subclass can choose a name per level; the defaults ignore it.
  virtual std::string_view GetLevelStartEventName(int level) const;
  virtual std::string_view GetLevelCompleteEventName(int level, bool completed) const;

  // Does not own the service, which owns this role: an owning pointer would form a cycle and
  // neither would be freed.
  Ptr<IAnalyticsGameService> analyticsGameService;
  Ptr<IAnalytics> analytics;

 private:
  // No value and an empty set differ: the first means the step rule applies, the second that no
  // level passes.
  std::optional<std::set<int>> _levelNotificationOverride;
};

class AnalyticsGameService final : public IAnalyticsGame, public IAnalyticsGameService, public Core::IResolvable {
 public:
  // The preferences key of the saved level. Changing it would make existing players start again
  // from 0.
  static constexpr std::string_view CurrentNotifiedLevelCompleteKey = "CurrentNotifiedLevelCompleteKey";

  void ResolveDependencies(Core::IServiceLocator& serviceLocator) override;

  void NotifyLevelStart(int level, std::string_view levelId, const EventProperties* data) override;
  void NotifyLevelContinue(int level, std::string_view levelId, const EventProperties* data) override;
  void NotifyLevelCompleted(int level, std::string_view levelId, bool completed, const EventProperties* data) override;
  void SendScreenShow(std::string_view screenName, std::optional<int> levelNumber,
                      const EventProperties* data) override;
  void SendScreenAction(std::string_view screenName, std::string_view screenActionName,
                        std::optional<int> levelNumber, const EventProperties* data) override;

  Engine::Event<>& OnAnyEventSent() override { return _onAnyEventSent; }
  bool IsLegacyEventSystemEnabled() const override { return _isLegacyEventSystemEnabled; }
  int LastNotifiedLevelCompleteValue() override;
  // Absent from IAnalyticsGameService, so roles can read the saved level through that interface
  // but not move it.
  void SetLastNotifiedLevelCompleteValue(int value);
  void AddAnalyticsGame(std::shared_ptr<IAnalyticsGame> game) override;

 private:
  template <typename F>
  void ForEachRole(F&& f) const {
    // The copy also holds the roles' shared pointers, so each stays alive through the loop. A role
    // added meanwhile gets its first call with the next notification.
    const auto roles = _analyticsGame;  // a role may add another while it is called
    for (const auto& role : roles) f(*role);
  }

  std::vector<std::shared_ptr<IAnalyticsGame>> _analyticsGame;
  int _currentNotifiedLevelCompleteValue = -1;
  bool _isLegacyEventSystemEnabled = false;
  Engine::Event<> _onAnyEventSent;
};

// "level_number", "level_id" (the level in decimal when blank), then the
// data's pairs; a key already present is logged as `roleName` + " already
// contain key " + key and dropped.
EventProperties CreateLevelProperties(std::string_view roleName, int level, std::string_view levelId,
                                      const EventProperties* data);

// The game's entry point for level and screen events; the game service is
// resolved from the SDK container on first use.
class CommonEvents {
 public:
  // The default of nullptr for `data` is passed down to the roles as it is, so they have to accept
  // null.
  static void NotifyLevelStart(int level, std::string_view levelId, const EventProperties* data = nullptr);
  static void NotifyLevelContinue(int level, std::string_view levelId, const EventProperties* data = nullptr);
  static void NotifyLevelCompleted(int level, std::string_view levelId, bool completed,
                                   const EventProperties* data = nullptr);
  static void SendScreenShow(std::string_view screenName, std::optional<int> levelNumber = std::nullopt,
                             const EventProperties* data = nullptr);
  static void SendScreenAction(std::string_view screenName, std::string_view screenActionName,
                               std::optional<int> levelNumber = std::nullopt, const EventProperties* data = nullptr);
  static void Reset();
};

}  // namespace VelmoraSDK::Module::Analytics
