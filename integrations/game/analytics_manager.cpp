/*
 * Turns game events into analytics reports. Level, menu and audio-ad handlers gather names and
 * numbers and as a rule hand a closure to WaitForVelmora, which runs it at once when the SDK is
 * ready or queues it for a coroutine that keeps the order. Screens that need a level number first
 * pass through a second queue until a level manager exists. OnEnable and OnDisable pair the
 * gameplay subscriptions, while audio subscriptions are made when the SDK becomes ready and last
 * until OnDestroy. MenuLogReceiver listens to a menu and feeds MenuShown.
 */
#include "integrations/game/analytics_manager.hpp"

#include <limits>

#include "binding/components/menu.hpp"
#include "engine/log.hpp"
#include "framework/core/coroutine_ext.hpp"
#include "framework/core/string_ext.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "gameplay/hero/gun_component.hpp"
#include "integrations/analytics/analytics.hpp"
#include "integrations/appsflyer/appsflyer_module.hpp"
#include "integrations/firebase/firebase_analytics.hpp"
#include "integrations/game/ads_manager.hpp"
#include "integrations/game/analytics_texts.hpp"
#include "integrations/game/odeeo_audio_integrator.hpp"
#include "integrations/ondrix/ondrix_module.hpp"
#include "integrations/sdk/velmora.hpp"
#include "platform/appsflyer/appsflyer_client.hpp"
#include "platform/gameanalytics/gameanalytics_client.hpp"

namespace Game::Scripts::Integrations {

namespace T = AnalyticsTexts;
using Tarnwick::Core::Runtime::CoroutineExt;
using Tarnwick::Core::Runtime::StringExt;
using Tarnwick::SceneManagement::Runtime::SceneHandle;
using Tarnwick::SceneManagement::Runtime::WorldGraphManager;
using VelmoraSDK::Velmora;
using VelmoraSDK::Module::Analytics::CommonEvents;
using GAStatus = Platform::GameAnalytics::ProgressionStatus;

ENGINE_REGISTER(AnalyticsManager, "Game.Scripts.Integrations.AnalyticsManager", "Game.Scripts.Integrations",
                .Field("_levelStarted", &AnalyticsManager::_levelStarted)
                .Field("_currentLevelNumber", &AnalyticsManager::_currentLevelNumber))
ENGINE_REGISTER(MenuLogReceiver, "Game.Scripts.Integrations.MenuLogReceiver", "Game.Scripts.Integrations",
                .Field("_name", &MenuLogReceiver::_name)
                .Field("_isLogLevelNumber", &MenuLogReceiver::_isLogLevelNumber))

namespace {

// May return null, in which case Progression and Design drop their event without a log.
std::shared_ptr<Platform::GameAnalytics::IGameAnalyticsClient> GameAnalyticsClient() {
  return Platform::Services::Clients::Get<Platform::GameAnalytics::IGameAnalyticsClient>();
}

void Progression(GAStatus status, int level) {
  if (auto client = GameAnalyticsClient()) client->NewProgressionEvent(status, AnalyticsManager::ProgressionName(level));
}

void Design(std::string_view name, const Platform::GameAnalytics::DesignFields& fields) {
  if (auto client = GameAnalyticsClient()) client->NewDesignEvent(name, fields);
}

// Counters stop at their largest value.
void Increment(int& counter) {
  if (counter < std::numeric_limits<int>::max()) ++counter;
}

}  // namespace

std::string AnalyticsManager::ProgressionName(int level) {
  return std::string(T::ProgressionPrefix) + std::string(T::ProgressionSeparator) + std::to_string(level);
}

// Start-up and lifetime.

void AnalyticsManager::Init(IntegrationManager&) {
  if (Velmora::IsInitialized()) OnVelmoraInitialized();
  else {
    Velmora::OnInitialized().Add(this, &AnalyticsManager::OnVelmoraInitialized);
    _waitingForSdk = true;
  }
}

void AnalyticsManager::OnVelmoraInitialized() {
  if (_waitingForSdk) Velmora::OnInitialized().Remove(this, &AnalyticsManager::OnVelmoraInitialized);
  _waitingForSdk = false;
  if (_isSdkReady) return;
  // The guard above lets this run once, so the audio integrator has to be registered by now; if
  // the lookup fails, it isn't repeated.
  SubscribeAudioEvents();
  _isSdkReady = true;
}

void AnalyticsManager::OnEnable() {
  if (_levelStarted.HasReference()) _levelStarted.Invoked().Add(this, &AnalyticsManager::OnLevelStarted);
  WorldGraphManager::Level().AfterLoad.Add(this, &AnalyticsManager::OnLevelLoaded);
  Runtime::Hero::GunComponent::sShooted.Add(this, &AnalyticsManager::OnShot);
  Runtime::Characters::DamagableCharacter::sDied.Add(this, &AnalyticsManager::OnCharacterDied);
  WorldGraphManager::BeforeLevelCompletion().Add(this, &AnalyticsManager::OnBeforeLevelCompletion);
  WorldGraphManager::BeforeLevelReload().Add(this, &AnalyticsManager::OnBeforeLevelReload);
  _listening = true;
  // Events queued while the component was disabled have no coroutine yet, because ResumeWaits
  // starts none in that state.
  ResumeWaits();
}

void AnalyticsManager::OnDisable() {
  // Each handler added in OnEnable needs its removal below: several of these events are static and
  // outlive this component, so one left behind would still be called.
  if (!_listening) return;
  _listening = false;
  if (_levelStarted.HasReference()) _levelStarted.Invoked().Remove(this, &AnalyticsManager::OnLevelStarted);
  WorldGraphManager::Level().AfterLoad.Remove(this, &AnalyticsManager::OnLevelLoaded);
  Runtime::Hero::GunComponent::sShooted.Remove(this, &AnalyticsManager::OnShot);
  Runtime::Characters::DamagableCharacter::sDied.Remove(this, &AnalyticsManager::OnCharacterDied);
  WorldGraphManager::BeforeLevelCompletion().Remove(this, &AnalyticsManager::OnBeforeLevelCompletion);
  WorldGraphManager::BeforeLevelReload().Remove(this, &AnalyticsManager::OnBeforeLevelReload);
}

void AnalyticsManager::OnDestroy() {
  if (_waitingForSdk) Velmora::OnInitialized().Remove(this, &AnalyticsManager::OnVelmoraInitialized);
  _waitingForSdk = false;
  // The integrator may be gone already, so the reference is tested first.
  if (OdeeoAudioIntegrator* integrator = _audioIntegrator.Get()) {
    integrator->onStartInitialize.Remove(_startToken);
    integrator->onAdInitialized.Remove(_adInitializedToken);
    integrator->onTryShowAd.Remove(_tryShowToken);
  }
  if (_audioClient) {
    _audioClient->OnInitializationSuccess.Remove(_audioSuccessToken);
    _audioClient->OnInitializationFailed.Remove(_audioFailureToken);
    // Each unit's callbacks go too: the client outlives this manager.
    for (const UnitSubscription& unit : _unitSubscriptions) {
      // Token positions follow the order of the Add calls in OnAdInitialized: 0 availability, 1
      // show, 2 failed show, 3 close, 4 impression, 5 click. A callback inserted there shifts the
      // indexes here.
      Platform::Odeeo::PlacementEvents& events = _audioClient->Callbacks(unit.id);
      events.OnAvailabilityChanged.Remove(unit.tokens[0]);
      events.OnShow.Remove(unit.tokens[1]);
      events.OnShowFailed.Remove(unit.tokens[2]);
      events.OnClose.Remove(unit.tokens[3]);
      events.OnImpression.Remove(unit.tokens[4]);
      events.OnClick.Remove(unit.tokens[5]);
    }
  }
  _unitSubscriptions.clear();
  _audioClient.reset();
  // Reports not yet sent are dropped, since some of their closures capture this manager's pointer.
  _heldEvents.clear();
  _pendingScreenLogs.clear();
}

// Held events.

void AnalyticsManager::WaitForVelmora(std::function<void()> action) {
  if (!action) return;
  // Runs at once only if nothing is held, so a new event can't overtake older ones still in the
  // queue. On this path an exception goes to the caller, while the coroutine logs it.
  if (_isSdkReady && _heldEvents.empty()) {
    action();
    return;
  }
  _heldEvents.push_back(std::move(action));
  ResumeWaits();
}

void AnalyticsManager::ResumeWaits() {
  // While the component is disabled the queues keep their content, and OnEnable calls this again.
  // The running checks allow one coroutine per queue, so two don't pop from the same one.
  if (!isActiveAndEnabled()) return;
  if (!_heldEvents.empty() && !_sdkWait.IsRunning()) _sdkWait = StartCoroutine(SendWhenSdkReady());
  if (!_pendingScreenLogs.empty() && !_levelManagerWait.IsRunning())
    _levelManagerWait = StartCoroutine(SendWhenLevelManagerExists());
}

Engine::Routine AnalyticsManager::SendWhenSdkReady() {
  co_await Engine::Until([this] { return _isSdkReady; });
  // One action at a time: an action that holds a new one appends it behind.
  while (!_heldEvents.empty()) {
    // Moved out and popped before the call, so the entry is gone even if the action throws, and
    // one pushed during the call doesn't disturb it. A failed action doesn't stop those behind it.
    std::function<void()> action = std::move(_heldEvents.front());
    _heldEvents.pop_front();
    try {
      action();
    } catch (const std::exception& error) {
      Engine::Debug::LogException(error, this);
    }
  }
}

// Level events.

int AnalyticsManager::CurrentLevelNumber() const {
  // Without a bound property the level is reported as 0.
  return _currentLevelNumber.HasReference() ? _currentLevelNumber.Value() : 0;
}

void AnalyticsManager::OnLevelStarted() {
  SceneHandle* level = WorldGraphManager::Level().Handle();
  // Stored before LevelStart, because the report may be sent within that call and reads the name.
  // With no level handle the name is empty.
  _levelName = level ? level->name() : std::string();
  LevelStart();
}

// A level load is what permits the next LevelStart; LevelFailed and LevelWin leave the flag set.
void AnalyticsManager::OnLevelLoaded(WorldGraphManager*, SceneHandle*, Engine::Scene) { _isLevelStarted = false; }
void AnalyticsManager::OnShot() { Increment(_shotsCount); }
void AnalyticsManager::OnKill() { Increment(_killsCount); }
void AnalyticsManager::OnBeforeLevelCompletion(WorldGraphManager*, SceneHandle*, Engine::Scene) { LevelWin(); }
// A reload counts as a failed run, with the restart flag set.
void AnalyticsManager::OnBeforeLevelReload(WorldGraphManager*, SceneHandle*, Engine::Scene) { LevelFailed(true); }

void AnalyticsManager::LevelStart() {
  if (_isLevelStarted) {
    Engine::Debug::LogError(std::string(T::StartInsideRunError));
    return;
  }
  _isLevelStarted = true;
  // The number is copied into the closure, so a report held until the SDK is ready still names the
  // level that was started, not the one current at sending.
  const int level = CurrentLevelNumber();
  _shotsCount = 0;
  _killsCount = 0;
  WaitForVelmora([this, level] {
    CommonEvents::NotifyLevelStart(level, _levelName);
    Progression(GAStatus::Start, level);
  });
  Engine::Debug::Log(StringExt::Yellow(std::string(T::LevelStartedLine) + std::to_string(level)));
}

void AnalyticsManager::LevelFailed(bool isRestart) {
  if (!_isLevelStarted) {
    Engine::Debug::LogError(std::string(T::FailOutsideRunError));
    return;
  }
  const int level = CurrentLevelNumber();
  WaitForVelmora([this, level, isRestart] {
    // A restart sends its own design event first, then the same two failure reports as a plain
    // loss.
    if (isRestart) Design(T::RestartDesignEvent, {{std::string(T::LevelKey), std::int64_t{level}}});
    CommonEvents::NotifyLevelCompleted(level, _levelName, false);
    Progression(GAStatus::Fail, level);
  });
  if (isRestart) Engine::Debug::Log(StringExt::Orange(std::string(T::LevelRestartLine) + std::to_string(level)));
  Engine::Debug::Log(StringExt::Red(std::string(T::LevelFailedLine) + std::to_string(level)));
}

void AnalyticsManager::LevelWin() {
  if (!_isLevelStarted) {
    Engine::Debug::LogError(std::string(T::WinOutsideRunError));
    return;
  }
  const int level = CurrentLevelNumber();
  // Copied because the next LevelStart sets the counters to 0, which may happen before a held
  // report is sent.
  const int kills = _killsCount;
  // Whole-number division drops the remainder: 7 counted shots are reported as 3, and 1 as 0.
  const int shots = _shotsCount / 2;
  WaitForVelmora([this, level, kills, shots] {
    CommonEvents::NotifyLevelCompleted(level, _levelName, true);
    NotifySingleLevelAchieved(level);
    Progression(GAStatus::Complete, level);
    Design(T::WinDesignEvent, {{std::string(T::LevelKey), std::int64_t{level}},
                               {std::string(T::KillsKey), std::int64_t{kills}},
                               {std::string(T::ShotsKey), std::int64_t{shots}}});
  });
  Engine::Debug::Log(StringExt::Green(std::string(T::LevelWonLine) + std::to_string(level)));
}

void AnalyticsManager::NotifySingleLevelAchieved(int level) {
  using VelmoraSDK::Module::AppsFlyer::AppsFlyerAnalyticsService;
  if (auto appsFlyer = Velmora::ServiceLocator().Resolve<AppsFlyerAnalyticsService>()) {
    const EventProperties properties{{std::string(T::SingleLevelAchievedKey), level}};
    appsFlyer->SendEvent(T::SingleLevelAchievedEvent, &properties, false);
  }
}

// A/B values.

void AnalyticsManager::SendABValues(const EventProperties& values) {
  // Holds a copy of the values, since the caller's object may be gone when the report is sent.
  WaitForVelmora([values] {
    if (auto ondrix = Velmora::ServiceLocator().Resolve<VelmoraSDK::Module::Ondrix::OndrixService>())
      ondrix->SetAbProperties(T::AbEventName, &values);
  });
}

// Screens.

void AnalyticsManager::MenuShown(std::string_view menuName, bool sendLevelNumber) {
  ScreenLog log{std::string(menuName), sendLevelNumber};
  // Only a screen that wants the level number needs the level manager; the others are reported
  // without that wait and may pass screens still pending.
  if (!sendLevelNumber || WorldGraphManager::CurrentManager()) {
    ReportScreen(log);
    return;
  }
  _pendingScreenLogs.push_back(std::move(log));
  ResumeWaits();
}

Engine::Routine AnalyticsManager::SendWhenLevelManagerExists() {
  co_await Engine::Until([] { return WorldGraphManager::CurrentManager() != nullptr; });
  while (!_pendingScreenLogs.empty()) {
    ScreenLog log = std::move(_pendingScreenLogs.front());
    _pendingScreenLogs.pop_front();
    ReportScreen(log);
  }
}

void AnalyticsManager::ReportScreen(const ScreenLog& log) {
  std::optional<int> level;
  if (log.sendLevelNumber) {
    WorldGraphManager* manager = WorldGraphManager::CurrentManager();
    const auto number = manager ? manager->Data().CurrentLevelNumber : nullptr;
    // Read now, not when the menu opened, so a screen that waited gets the number found once the
    // manager exists. An unset level means none was asked for; 0 also covers a number that was
    // asked for but has no source.
    level = number ? number->Value() : 0;
  }
  WaitForVelmora([name = log.name, level] { CommonEvents::SendScreenShow(name, level); });
}

// Audio ads.

void AnalyticsManager::SubscribeAudioEvents() {
  ComponentRegistry* registry = IntegrationManager::ServiceLocator();
  AdsManager* ads = nullptr;
  OdeeoAudioIntegrator* integrator = nullptr;
  // The audio integrator is registered with the ads manager, not with the hub, so the lookup takes
  // two registries. A missing link at any step ends in the warning, and no audio events are
  // followed.
  if (!registry || !registry->TryGet(ads) || !ads->AdditionalIntegrationServiceLocator() ||
      !ads->AdditionalIntegrationServiceLocator()->TryGet(integrator)) {
    Engine::Debug::LogWarning(std::string(T::NoAudioIntegrator));
    return;
  }
  _audioIntegrator = integrator;
  _audioClient = Platform::Services::Clients::Get<Platform::Odeeo::IAudioAdsClient>();
  _startToken = integrator->onStartInitialize.Add(this, [this] {
    EventProperties properties = AudioProperties();
    properties.Set(std::string(T::AudioInitStartKey), T::AudioInitStartValue);
    SendOndrix(T::AudioInitStartEvent, std::move(properties));
  });
  _adInitializedToken = integrator->onAdInitialized.Add(this, [this](const std::string& id) { OnAdInitialized(id); });
  // Without a client the start report above still works, but there are no unit callbacks to
  // follow, and OnAdInitialized adds none.
  if (!_audioClient) return;
  _audioSuccessToken =
      _audioClient->OnInitializationSuccess.Add(this, [this] { SendOndrix(T::AudioInitializedEvent, AudioProperties()); });
  _audioFailureToken = _audioClient->OnInitializationFailed.Add(this, [this](int code, const std::string& text) {
    EventProperties properties = AudioProperties();
    properties.Set(std::string(T::ErrorCodeKey), code);
    properties.Set(std::string(T::ErrorTextKey), text);
    SendOndrix(T::AudioInitFailedEvent, std::move(properties));
  });
}

void AnalyticsManager::OnAdInitialized(const std::string& adUnitId) {
  // A unit reported twice is followed once, or each callback would send twice.
  for (const UnitSubscription& unit : _unitSubscriptions)
    if (unit.id == adUnitId) return;
  if (!_audioClient) return;
  Platform::Odeeo::PlacementEvents& events = _audioClient->Callbacks(adUnitId);
  // OnDestroy removes these tokens by position, so the order of the pushes below has to stay in
  // step with it.
  UnitSubscription unit{adUnitId, {}};
  unit.tokens.push_back(events.OnAvailabilityChanged.Add(this, [this](bool available, const Platform::Odeeo::AdData& data) {
    EventProperties properties = AudioProperties();
    properties.Set(std::string(T::AvailabilityKey), available);
    properties.Set(std::string(T::EcpmKey), data.eCPM);
    SendOndrix(T::AudioAvailabilityEvent, std::move(properties));
  }));
  unit.tokens.push_back(events.OnShow.Add(this, [this] { SendOndrix(T::AudioShowEvent, AudioShowProperties()); }));
  unit.tokens.push_back(events.OnShowFailed.Add(
      this, [this](const std::string&, Platform::Odeeo::ShowErrorReason reason, const std::string& text) {
        // A failed show reports the counter without raising it, so the next attempt carries the
        // same number.
        EventProperties properties = AudioProperties();
        properties.Set(std::string(T::CounterKey), _audioAdCounter);
        properties.Set(std::string(T::ErrorCodeKey), Platform::Odeeo::ToString(reason));
        properties.Set(std::string(T::ErrorTextKey), text);
        properties.Set(std::string(T::PlacementKey), interstitialPlacement());
        properties.Set(std::string(T::PlacementTypeKey), T::AudioPlacementType);
        SendOndrix(T::AudioShowFailedEvent, std::move(properties));
      }));
  unit.tokens.push_back(events.OnClose.Add(this, [this](Platform::Odeeo::CloseReason reason) {
    // The properties are built before the counter goes up: with the counter at 3, the show and the
    // close both carry 3 and the next attempt carries 4.
    EventProperties properties = AudioShowProperties();
    properties.Set(std::string(T::CloseReasonKey), Platform::Odeeo::ToString(reason));
    SendOndrix(T::AudioCloseEvent, std::move(properties));
    Increment(_audioAdCounter);
  }));
  unit.tokens.push_back(
      events.OnImpression.Add(this, [this](const Platform::Odeeo::ImpressionData& data) { OnAudioImpression(data); }));
  unit.tokens.push_back(events.OnClick.Add(this, [this] { SendOndrix(T::AudioClickEvent, AudioShowProperties()); }));
  _unitSubscriptions.push_back(std::move(unit));

  OdeeoAudioIntegrator* integrator = _audioIntegrator.Get();
  // One handler serves all units, as the event passes the unit's id; the token already held keeps
  // later units from adding another, which would send each attempt twice.
  if (_tryShowToken || !integrator) return;
  _tryShowToken = integrator->onTryShowAd.Add(this, [this](Platform::Odeeo::PlacementType, const std::string& id) {
    const auto& placements = OdeeoAudioIntegrator::PlacementsByID();
    auto it = placements.find(id);
    EventProperties properties = AudioProperties();
    properties.Set(std::string(T::CounterKey), _audioAdCounter);
    // An id without a known placement is still reported, with an empty name.
    properties.Set(std::string(T::PlacementKey), it == placements.end() ? std::string() : it->second);
    properties.Set(std::string(T::PlacementTypeKey), T::AudioPlacementType);
    SendOndrix(T::AudioTryShowEvent, std::move(properties));
  });
}

std::string AnalyticsManager::interstitialPlacement() const {
  OdeeoAudioIntegrator* integrator = _audioIntegrator.Get();
  if (!integrator) return {};
  const auto* entry = integrator->TryGetEntry<OdeeoAudioIntegrator::InterstitialPlacementEntry>();
  // The entry's id wins if it has one; otherwise the integrator's own field is used. With an empty
  // entry id and "x" in the field, the result is the placement listed under "x", or empty text if
  // none is listed.
  const std::string& id = entry && !entry->AdapterID().empty() ? entry->AdapterID() : integrator->_interstitialID;
  const auto& placements = OdeeoAudioIntegrator::PlacementsByID();
  auto it = placements.find(id);
  return it == placements.end() ? std::string() : it->second;
}

AnalyticsManager::EventProperties AnalyticsManager::AudioProperties() const {
  return EventProperties{{std::string(T::AudioNetworkKey), T::AudioNetworkName}};
}

// Shared by show, close and click, which therefore carry the same counter and placement fields.
AnalyticsManager::EventProperties AnalyticsManager::AudioShowProperties() const {
  EventProperties properties = AudioProperties();
  properties.Set(std::string(T::CounterKey), _audioAdCounter);
  properties.Set(std::string(T::PlacementKey), interstitialPlacement());
  properties.Set(std::string(T::PlacementTypeKey), T::AudioPlacementType);
  return properties;
}

void AnalyticsManager::OnAudioImpression(const Platform::Odeeo::ImpressionData& data) {
  namespace FB = VelmoraSDK::Module::Firebase::FirebaseConstants;
  // AppsFlyer and Firebase are called directly, without the queue that SendOndrix uses, and a
  // missing one skips only its own report.
  if (auto appsFlyer = Platform::Services::Clients::Get<Platform::AppsFlyer::IAppsFlyerClient>()) {
    Platform::AppsFlyer::AdRevenueData revenue;
    revenue.monetizationNetwork = std::string(T::AudioNetworkName);
    revenue.mediationNetwork = Platform::AppsFlyer::MediationNetwork::Custom;
    revenue.currencyIso4217Code = std::string(T::AudioCurrency);
    revenue.eventRevenue = data.PayableAmount;
    appsFlyer->logAdRevenue(revenue, {});
  }
  if (auto firebase = Velmora::ServiceLocator().Resolve<VelmoraSDK::Module::Firebase::FirebaseAnalyticsService>()) {
    const EventProperties parameters{{std::string(FB::AdPlatform), T::AudioNetworkName},
                                     {std::string(FB::AdSource), T::AudioNetworkName},
                                     {std::string(FB::AdUnitName), T::AudioPlacementType},
                                     {std::string(FB::AdFormat), T::AudioPlacementType},
                                     {std::string(FB::Currency), T::AudioCurrency},
                                     {std::string(FB::Value), data.PayableAmount}};
    // The same parameters go out under two event names.
    firebase->SendEvent(FB::AdImpression, &parameters, false);
    firebase->SendEvent(FB::CustomAdImpression, &parameters, false);
  }
  EventProperties properties = AudioProperties();
  properties.Set(std::string(T::CounterKey), _audioAdCounter);
  properties.Set(std::string(T::PlacementKey), interstitialPlacement());
  properties.Set(std::string(T::RevenueKey), data.PayableAmount);
  properties.Set(std::string(T::CountryKey), data.Country);
  properties.Set(std::string(T::PlacementTypeKey), T::AudioPlacementType);
  SendOndrix(T::AudioImpressionEvent, std::move(properties));
}

void AnalyticsManager::SendOndrix(std::string_view eventName, EventProperties properties) {
  // The closure owns the name and the properties, because the caller's view and locals may end
  // before a held report is sent. The service is looked up only when the closure runs, and without
  // it the event is dropped.
  WaitForVelmora([name = std::string(eventName), properties = std::move(properties)] {
    if (auto ondrix = Velmora::ServiceLocator().Resolve<VelmoraSDK::Module::Ondrix::OndrixService>())
      ondrix->SendEvent(name, &properties, false);
  });
}

// Menus.

void MenuLogReceiver::Awake() {
  if (ComponentRegistry* registry = IntegrationManager::ServiceLocator()) {
    AnalyticsManager* manager = nullptr;
    // Looked up once: if the manager isn't registered when this object wakes, the menu's openings
    // aren't reported.
    if (registry->TryGet(manager)) _analyticsManager = manager;
  }
  if (auto* menu = GetComponent<Tarnwick::Components::Runtime::Menu>()) {
    menu->onOpened.Add(this, &MenuLogReceiver::OnOpened);
    menu->onClosed.Add(this, &MenuLogReceiver::OnClosed);
  }
}

void MenuLogReceiver::OnDestroy() {
  if (auto* menu = GetComponent<Tarnwick::Components::Runtime::Menu>()) {
    menu->onOpened.Remove(this, &MenuLogReceiver::OnOpened);
    menu->onClosed.Remove(this, &MenuLogReceiver::OnClosed);
  }
}

void MenuLogReceiver::OnOpened() {
  if (_name.empty()) return;
  // Reopening replaces the waiting report, so one menu has at most one pending.
  CoroutineExt::StopCoroutine(*this, _pending);
  // The report is delayed and OnClosed cancels it, so a menu opened and closed again before the
  // wait ends isn't counted as shown.
  _pending = CoroutineExt::WaitForFrame(*this, [this] {
    // The wait is over, so the handle is cleared before reporting and a later open or close finds
    // nothing to stop. The manager is tested only now, as it may have been destroyed meanwhile.
    _pending.Reset();
    if (AnalyticsManager* manager = _analyticsManager.Get()) manager->MenuShown(_name, _isLogLevelNumber);
  });
}

void MenuLogReceiver::OnClosed() { CoroutineExt::StopCoroutine(*this, _pending); }

}  // namespace Game::Scripts::Integrations
