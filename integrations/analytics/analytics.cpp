/*
 * Turns level and screen notifications from the game into analytics events and decides which of
 * them go out. A CommonEvents call reaches the cached game service, which passes it to its roles
 * in the order they were added. A role tests the level, picks an event name and sends through its
 * IAnalytics, where the service base checks the name and the filter. The filter slots and the
 * cached service are static, and the last completed level is kept in the player preferences. That
 * level is written after the roles have run, because they compare against the old value.
 */
#include "integrations/analytics/analytics.hpp"

#include <algorithm>
#include <cctype>
#include <limits>

#include <fmt/format.h>

#include "engine/player.hpp"
#include "engine/prefs.hpp"
#include "engine/resources.hpp"
#include "integrations/analytics/analytics_manager.hpp"
#include "integrations/sdk/velmora.hpp"

namespace VelmoraSDK::Module::Analytics {

#define LIB "VelmoraSDK.Module.Analytics"
// The names and numbers repeat the enum of the header by hand, so a new flag has to be entered in
// both places with the same value.
ENGINE_REGISTER_ENUM(AnalyticsOverridableModule, "VelmoraSDK.Module.Analytics.AnalyticsOverridableModule", LIB,
                     {"None", 0}, {"AppMetrica", 1}, {"AppsFlyer", 2}, {"Firebase", 4}, {"Ondrix", 8})
ENGINE_REGISTER(AnalyticsEventsOverrideData, "VelmoraSDK.Module.Analytics.AnalyticsEventsOverrideData", LIB,
                .Field("AnalyticsModule", &AnalyticsEventsOverrideData::AnalyticsModule)
                .Field("GameEventsOverride", &AnalyticsEventsOverrideData::GameEventsOverride)
                .Field("RewardedEventsOverride", &AnalyticsEventsOverrideData::RewardedEventsOverride)
                .Field("InterstitialEventsOverride", &AnalyticsEventsOverrideData::InterstitialEventsOverride))
ENGINE_REGISTER(AnalyticsEventsOverrideSettings, "VelmoraSDK.Module.Analytics.AnalyticsEventsOverrideSettings", LIB,
                .Field("ModulesToOverride", &AnalyticsEventsOverrideSettings::ModulesToOverride)
                .Field("_overridableModulesData", &AnalyticsEventsOverrideSettings::_overridableModulesData))
#undef LIB

// ---- filters

std::shared_ptr<IEventFilter> AnalyticsFilter::OndrixAnalyticsFilter;
std::shared_ptr<IEventFilter> AnalyticsFilter::AppMetricaAnalyticsFilter;
std::shared_ptr<IEventFilter> AnalyticsFilter::GameAnalyticsFilter;
std::shared_ptr<IEventFilter> AnalyticsFilter::FacebookAnalyticsFilter;
std::shared_ptr<IEventFilter> AnalyticsFilter::FirebaseAnalyticsFilter;
std::shared_ptr<IEventFilter> AnalyticsFilter::AppsFlyerAnalyticsFilter;

void AnalyticsFilter::Reset() {
  // The slots are listed by address, so a new slot has to join this list too, or its filter would
  // survive the reset.
  for (auto* slot : {&OndrixAnalyticsFilter, &AppMetricaAnalyticsFilter, &GameAnalyticsFilter,
                     &FacebookAnalyticsFilter, &FirebaseAnalyticsFilter, &AppsFlyerAnalyticsFilter})
    slot->reset();
}
ENGINE_STATIC_RESET(&AnalyticsFilter::Reset)

// ---- service base

void AbstractAnalyticsService::SendEvent(std::string_view eventName, const EventProperties* properties, bool force) {
  // `force` is handed on but not consulted here: a forced event with a blank name, or one the
  // filter refuses, is dropped as well.
  if (ShouldSendEvent(eventName)) SendEventToService(eventName, properties, force);
}

bool AbstractAnalyticsService::ShouldSendEvent(std::string_view eventName) {
  // all_of is true for an empty range, so "" counts as blank just like "  ". The cast matters
  // because isspace is undefined for negative char values, which the bytes of non-ASCII text can
  // produce.
  const bool blank = std::all_of(eventName.begin(), eventName.end(),
                                 [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
  if (blank) {
    Velmora::Logger().LogError(ServiceName() + " : has empty event name");
    return false;
  }
  IEventFilter* filter = EventFilter();
  if (!filter || filter->CanSendEvent(eventName)) return true;
  // A refused event is normal operation, hence an info line here against the error for a blank
  // name.
  Velmora::Logger().LogInfo(ServiceName() + " : " + std::string(eventName) + " was blocked by filter");
  return false;
}

// ---- overrides

AnalyticsEventsOverrideSettings* AnalyticsEventsOverrideSettings::Find() {
  // The reference is kept between calls, so a loaded asset is not looked up again. A missing asset
  // is not remembered: Exists is asked again on the next call.
  static Engine::Ref<AnalyticsEventsOverrideSettings> cached;
  if (AnalyticsEventsOverrideSettings* found = cached.Get()) return found;
  if (!Engine::Resources::Exists(AssetName)) return nullptr;
  cached = Engine::Resources::Load<AnalyticsEventsOverrideSettings>(AssetName);
  return cached.Get();
}

bool AnalyticsEventsOverrideSettings::IsModuleOverridden(AnalyticsOverridableModule module) const {
  const int flags = static_cast<int>(module);
  // Comparing with `flags` rather than with 0 demands the complete set of bits. With
  // ModulesToOverride = 5 (1 + 4), AppMetrica gives 5 & 1 = 1 and passes, while AppsFlyer gives 5
  // & 2 = 0 and does not.
  return (ModulesToOverride & flags) == flags;
}

const AnalyticsEventsOverrideData* AnalyticsEventsOverrideSettings::GetOverrideSettings(
    AnalyticsOverridableModule module) const {
  // The first match wins if a module has two entries. The result points into the vector, so it is
  // good only until the vector changes or the asset goes away.
  for (const auto& data : _overridableModulesData)
    if (data.AnalyticsModule == module) return &data;
  Velmora::Logger().LogWarning(fmt::format("{0} lists the module {1} without an entry; its events are not overridden",
                                           AssetName, static_cast<int>(module)));
  return nullptr;
}

const AnalyticsEventsOverrideData* AnalyticsEventsOverrideSettings::OverrideFor(AnalyticsOverridableModule module) {
  AnalyticsEventsOverrideSettings* settings = Find();
  // The flag is tested before the entry is searched, so an entry whose flag is not set is ignored
  // without a warning.
  if (!settings || !settings->IsModuleOverridden(module)) return nullptr;
  return settings->GetOverrideSettings(module);
}

// ---- game roles

AbstractAnalyticsGame::AbstractAnalyticsGame(Ptr<IAnalyticsGameService> analyticsGameService,
                                             Ptr<IAnalytics> analytics, AnalyticsOverridableModule module)
    // The game service owns its roles: a role's way back must not keep it alive.
    : analyticsGameService(Ptr<IAnalyticsGameService>::FromRaw(analyticsGameService.get())),
      analytics(std::move(analytics)) {
  // The level list is copied into the role once, here, so later changes to the asset do not reach
  // an existing role. Without an entry the optional stays empty and the step rule of
  // IsShouldNotify applies.
  if (const AnalyticsEventsOverrideData* data = AnalyticsEventsOverrideSettings::OverrideFor(module))
    _levelNotificationOverride = data->GameEventsOverrideHash();
}

bool AbstractAnalyticsGame::IgnoreLastNotifiedLevelCompleteValue() const {
  // Without a game service this is false, but NotifyLevelCompleted then skips the comparison
  // anyway, having no saved value to compare with.
  return analyticsGameService && analyticsGameService->IsLegacyEventSystemEnabled();
}

bool AbstractAnalyticsGame::IsShouldNotify(int level, int maxLevel) const {
  // An override replaces the step rule completely, including `maxLevel`: with the list {5, 30}
  // level 30 passes even if the role's top level is 20.
  if (_levelNotificationOverride) return _levelNotificationOverride->contains(level);
  const int step = NotifyEveryNEvent();
  // Step 0 is handled apart because `level % 0` is undefined; it lets level 0 alone through. With
  // step 5 and top level 20, levels 0, 5, 10, 15 and 20 pass, while 7 and 25 do not.
  if (step == 0) return level == 0;
  return level % step == 0 && level <= maxLevel;
}

std::string_view AbstractAnalyticsGame::GetLevelStartEventName(int) const { return LevelStartEventName(); }

std::string_view AbstractAnalyticsGame::GetLevelCompleteEventName(int, bool completed) const {
  // A failed level gets the complete name when failure events are disabled, so a caller has to
  // drop that case first, as NotifyLevelCompleted does.
  return !completed && IsSendFailedLevelEventsEnabled() ? LevelFailEventName() : LevelCompleteEventName();
}

void AbstractAnalyticsGame::NotifyLevelStart(int level, std::string_view, const EventProperties* data) {
  if (!IsShouldNotify(level, MaxNotifyLevel()) || !analytics) return;
  analytics->SendEvent(GetLevelStartEventName(level), data, false);
}

void AbstractAnalyticsGame::NotifyLevelCompleted(int level, std::string_view, bool completed,
                                                 const EventProperties* data) {
  if (!IsShouldNotify(level, MaxNotifyLevel()) || !analytics) return;
  if (!completed && !IsSendFailedLevelEventsEnabled()) return;
  // With 10 saved, completing level 5 or 10 again sends nothing and level 15 goes out. A failed
  // attempt passes through the same test, so failing level 10 after it was completed is not
  // reported either.
  if (!IgnoreLastNotifiedLevelCompleteValue() && analyticsGameService &&
      analyticsGameService->LastNotifiedLevelCompleteValue() >= level)
    return;
  analytics->SendEvent(GetLevelCompleteEventName(level, completed), data, false);
}

EventProperties CreateLevelProperties(std::string_view roleName, int level, std::string_view levelId,
                                      const EventProperties* data) {
  const bool blank =
      std::all_of(levelId.begin(), levelId.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
  // The fixed keys go in first, and TryAdd does not overwrite, so a caller's own "level_number"
  // loses. Level 7 with the id " " gives the number 7 and the text "7".
  EventProperties properties{{std::string(CommonEventsConstants::LevelNumberParameter), level},
                             {"level_id", blank ? std::to_string(level) : std::string(levelId)}};
  if (data)
    for (const auto& [key, value] : *data)
      if (!properties.TryAdd(key, value))
        Velmora::Logger().LogError(std::string(roleName) + " already contain key " + key);
  return properties;
}

// ---- game service

void AnalyticsGameService::ResolveDependencies(Core::IServiceLocator& serviceLocator) {
  // The settings bound in the container win over the settings asset, which serves when none are
  // bound yet. With neither, the flag keeps its default of false.
  if (auto settings = serviceLocator.Resolve<IAnalyticsManagerSettings>())
    _isLegacyEventSystemEnabled = settings->UseLegacyEventSystem();
  else if (Core::Settings* asset = Velmora::Settings())
    _isLegacyEventSystemEnabled = asset->AnalyticsSettings.UseLegacyEventSystem;
}

void AnalyticsGameService::NotifyLevelStart(int level, std::string_view levelId, const EventProperties* data) {
  ForEachRole([&](IAnalyticsGame& role) { role.NotifyLevelStart(level, levelId, data); });
  // Raised even if no role let the level through: it marks a notification from the game, not a
  // delivered event.
  _onAnyEventSent.Raise();
}

void AnalyticsGameService::NotifyLevelContinue(int level, std::string_view levelId, const EventProperties* data) {
  ForEachRole([&](IAnalyticsGame& role) { role.NotifyLevelContinue(level, levelId, data); });
  _onAnyEventSent.Raise();
}

void AnalyticsGameService::NotifyLevelCompleted(int level, std::string_view levelId, bool completed,
                                                const EventProperties* data) {
  ForEachRole([&](IAnalyticsGame& role) { role.NotifyLevelCompleted(level, levelId, completed, data); });
  // After every role has seen the value from before this level.
  if (completed) SetLastNotifiedLevelCompleteValue(level);
  _onAnyEventSent.Raise();
}

void AnalyticsGameService::SendScreenShow(std::string_view screenName, std::optional<int> levelNumber,
                                          const EventProperties* data) {
  // Unlike the three level calls, the screen calls do not raise OnAnyEventSent.
  ForEachRole([&](IAnalyticsGame& role) { role.SendScreenShow(screenName, levelNumber, data); });
}

void AnalyticsGameService::SendScreenAction(std::string_view screenName, std::string_view screenActionName,
                                            std::optional<int> levelNumber, const EventProperties* data) {
  ForEachRole([&](IAnalyticsGame& role) { role.SendScreenAction(screenName, screenActionName, levelNumber, data); });
}

int AnalyticsGameService::LastNotifiedLevelCompleteValue() {
  // -1 stands for "not read yet", so the preferences are normally read once. A player with nothing
  // saved starts at 0.
  if (_currentNotifiedLevelCompleteValue == -1)
    _currentNotifiedLevelCompleteValue = Engine::PlayerPrefs::GetInt(CurrentNotifiedLevelCompleteKey, 0);
  return _currentNotifiedLevelCompleteValue;
}

void AnalyticsGameService::SetLastNotifiedLevelCompleteValue(int value) {
  // The getter loads the saved value first, so an unchanged level causes no write to the
  // preferences.
  if (LastNotifiedLevelCompleteValue() == value) return;
  _currentNotifiedLevelCompleteValue = value;
  Engine::PlayerPrefs::SetInt(CurrentNotifiedLevelCompleteKey, value);
}

void AnalyticsGameService::AddAnalyticsGame(std::shared_ptr<IAnalyticsGame> game) {
  // The game service is an IAnalyticsGame itself; added to its own list, it would make ForEachRole
  // call it without end.
  if (!game || dynamic_cast<IAnalyticsGameService*>(game.get())) return;
  // Roles are compared by pointer: the same object is called once per notification, but two
  // objects of one class both stay.
  if (std::find(_analyticsGame.begin(), _analyticsGame.end(), game) != _analyticsGame.end()) return;
  _analyticsGame.push_back(std::move(game));
}

// ---- facade

namespace {
// Returns a reference to the static, so that GameService fills and CommonEvents::Reset clears the
// same pointer.
Ptr<IAnalyticsGameService>& CachedGameService() {
  static Ptr<IAnalyticsGameService> cached;
  return cached;
}

IAnalyticsGame* GameService() {
  Ptr<IAnalyticsGameService>& cached = CachedGameService();
  // A failed lookup leaves the cache empty, so calls made before the service is bound are dropped
  // and a later call tries again.
  if (!cached) cached = Velmora::ServiceLocator().Resolve<IAnalyticsGameService>();
  // The two interfaces are unrelated, so the cast goes across through the concrete object. A null
  // pointer stays null, which the facade methods test.
  return dynamic_cast<IAnalyticsGame*>(cached.get());
}
}  // namespace

void CommonEvents::NotifyLevelStart(int level, std::string_view levelId, const EventProperties* data) {
  if (IAnalyticsGame* game = GameService()) game->NotifyLevelStart(level, levelId, data);
}
void CommonEvents::NotifyLevelContinue(int level, std::string_view levelId, const EventProperties* data) {
  if (IAnalyticsGame* game = GameService()) game->NotifyLevelContinue(level, levelId, data);
}
void CommonEvents::NotifyLevelCompleted(int level, std::string_view levelId, bool completed,
                                        const EventProperties* data) {
  if (IAnalyticsGame* game = GameService()) game->NotifyLevelCompleted(level, levelId, completed, data);
}
void CommonEvents::SendScreenShow(std::string_view screenName, std::optional<int> levelNumber,
                                  const EventProperties* data) {
  if (IAnalyticsGame* game = GameService()) game->SendScreenShow(screenName, levelNumber, data);
}
void CommonEvents::SendScreenAction(std::string_view screenName, std::string_view screenActionName,
                                    std::optional<int> levelNumber, const EventProperties* data) {
  if (IAnalyticsGame* game = GameService()) game->SendScreenAction(screenName, screenActionName, levelNumber, data);
}
// The next facade call resolves the service anew; without this it would go on using the one it
// already holds.
void CommonEvents::Reset() { CachedGameService() = nullptr; }
ENGINE_STATIC_RESET(&CommonEvents::Reset)

}  // namespace VelmoraSDK::Module::Analytics
