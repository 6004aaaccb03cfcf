/*
 * Connects the shared analytics layer to the AppsFlyer client in two stages: Install ends with
 * PreInitialize, which creates the listener and initializes the client, and Initialize later
 * starts it. Client callbacks arrive at the listener as a method name and text, pass through
 * handler functions that log and parse them, and leave as AppsFlyerEvents. The Hub behind those
 * events is shared static state, replaced as a whole by Reset. Outgoing events, ad revenue and
 * cross-promo clicks go from the role classes to the client, which is looked up on each use and
 * may be absent. Modules let further AppsFlyer parts join the same install, init and start steps.
 */
#include "integrations/appsflyer/appsflyer_module.hpp"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/application.hpp"
#include "engine/player.hpp"
#include "engine/prefs.hpp"
#include "integrations/consent/consent_manager.hpp"
#include "integrations/sdk/velmora.hpp"
#include "platform/browser/url_opener.hpp"
#include "platform/device/device_facts.hpp"
#include "platform/services/stand_in.hpp"

namespace VelmoraSDK::Module::AppsFlyer {

namespace C = AppsFlyerConstants;
namespace A = Analytics;
namespace AF = Platform::AppsFlyer;

ENGINE_REGISTER(AppsFlyerListener, "VelmoraSDK.Module.AppsFlyer.AppsFlyerListener", "VelmoraSDK.Module.AppsFlyer")

namespace {

// The result is not cached and can be null, so each user has to test it.
std::shared_ptr<AF::IAppsFlyerClient> Client() { return Platform::Services::Clients::Get<AF::IAppsFlyerClient>(); }

Core::ILogger& Log() { return Velmora::Logger(); }

// Empty text counts as blank too, because all_of is true for an empty range. The cast matters:
// isspace is undefined for negative char values.
bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // The sizes are compared first because this form of std::equal does not check the end of b and
  // would read past a shorter one.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Converts a parsed value recursively, keeping arrays and objects nested. Depth starts at 0 and
// containers are unpacked down to depth 16; one at depth 17 is kept as its JSON text, which bounds
// the recursion on deeply nested input.
A::EventValue FromJson(const nlohmann::ordered_json& json, int depth = 0) {
  switch (json.type()) {
    case nlohmann::json::value_t::boolean: return json.get<bool>();
    case nlohmann::json::value_t::number_integer: return json.get<std::int64_t>();
    case nlohmann::json::value_t::number_unsigned: return static_cast<std::int64_t>(json.get<std::uint64_t>());
    case nlohmann::json::value_t::number_float: return json.get<double>();
    case nlohmann::json::value_t::string: return json.get<std::string>();
    case nlohmann::json::value_t::array: {
      if (depth > 16) return json.dump();
      A::EventList list;
      for (const auto& item : json) list.push_back(FromJson(item, depth + 1));
      return list;
    }
    case nlohmann::json::value_t::object: {
      if (depth > 16) return json.dump();
      EventProperties map;
      for (const auto& [key, value] : json.items()) map.Set(key, FromJson(value, depth + 1));
      return map;
    }
    // JSON null ends up here and becomes a null event value, so its key is kept.
    default: return nullptr;
  }
}

}  // namespace

// Flattens the properties to text for the client. A null pointer gives an empty map, so callers
// need not check first.
AF::Texts ToTexts(const EventProperties* properties) {
  AF::Texts out;
  if (!properties) return out;
  for (const auto& [key, value] : *properties) out[key] = A::ToText(value);
  return out;
}

// ---- listener

void AppsFlyerListener::OnClientCallback(std::string_view method, const std::string& text) {
  // Routes by the exact method name and passes the text on unparsed. A name not in this chain is
  // ignored.
  if (method == "onConversionDataSuccess") _conversionDataSuccess.Raise(text);
  else if (method == "onConversionDataFail") _conversionDataFail.Raise(text);
  else if (method == "onAppOpenAttribution") _appOpenAttribution.Raise(text);
  else if (method == "onAppOpenAttributionFailure") _appOpenAttributionFailure.Raise(text);
  else if (method == "onInviteLinkGenerated") _inviteLinkGenerated.Raise(text);
  else if (method == "onInviteLinkGeneratedFailure") _inviteLinkGeneratedFailure.Raise(text);
  else if (method == "onOpenStoreLinkGenerated") _crossPromoLinkGenerated.Raise(text);
}

// Subscribes to the client's deep links on demand and at most once. The flag is set only after a
// client was found, so a call made without one can be repeated later with effect. After OnDestroy
// the call does nothing, which keeps a dead listener from subscribing again.
void AppsFlyerListener::EnableDeepLinkEvents() {
  if (_isDeepLinkEventsEnabled || _isDestroyed) return;
  auto client = Client();
  if (!client) return;
  _isDeepLinkEventsEnabled = true;
  _deepLinkToken = client->OnDeepLinkReceived().Add(this, [this](const DeepLinkEventArgs& args) {
    _deepLinkReceived.Raise(args);
  });
}

void AppsFlyerListener::OnDestroy() {
  for (auto* e : {&_appOpenAttribution, &_appOpenAttributionFailure, &_inviteLinkGenerated,
                  &_inviteLinkGeneratedFailure, &_conversionDataSuccess, &_conversionDataFail,
                  &_crossPromoLinkGenerated})
    e->Clear();
  _deepLinkReceived.Clear();
  // The client's event holds a lambda that captures this listener. Without the removal, a later
  // deep link would call into a destroyed object.
  if (auto client = Client(); client && _deepLinkToken) client->OnDeepLinkReceived().Remove(_deepLinkToken);
  _isDestroyed = true;
  _isDeepLinkEventsEnabled = false;
}

IAppsFlyerListener* AppsFlyerListenerFactory::CreateListener() {
  Engine::SceneObject* object = Engine::SceneObject::Create(std::string(C::ListenerObjectName));
  auto* listener = object->AddComponent<AppsFlyerListener>();
  // Callbacks can arrive at any time, so the object carrying the listener has to outlive the scene
  // it was created in.
  Engine::DontDestroyOnLoad(object);
  return listener;
}

// ---- hub

namespace {

// Holds the listener and the subscribers of AppsFlyerEvents in one object, so that Reset can drop
// them together.
struct Hub {
  Ptr<IAppsFlyerListener> listener;
  Engine::Event<> sdkInitCalled, sdkStartCalled;
  Engine::Event<const EventProperties&> appOpenAttribution, conversionDataSuccess;
  Engine::Event<const std::string&> appOpenAttributionFailure, inviteLinkGenerated, inviteLinkGeneratedFailure,
      crossPromoLinkGenerated, conversionDataFail;
  Engine::Event<const DeepLinkEventArgs&> deepLinkReceivedInternal;
};

// Returns the pointer itself by reference because Reset replaces the object behind it. Don't keep
// a Hub or event reference across a Reset; fetch it again through H() or the accessors, as
// AppsFlyerConversionSource does in its destructor.
Hub*& HubSlot() {
  static Hub* hub = new Hub();  // events may be raised while statics are torn down
  return hub;
}
Hub& H() { return *HubSlot(); }

std::string Tagged(std::string_view message) { return std::string(AppsFlyerEvents::Tag) + ": " + std::string(message); }

// Parses an attribution text; raises `event` with a non-empty map. A failed
// parse is logged without the text, which carries device identifiers.
void ParseAndRaise(const std::string& text, Engine::Event<const EventProperties&>& event, std::string_view line,
                   std::string_view what) {
  // With no subscriber the text is dropped unparsed. Nothing is stored for later, so a handler has
  // to be added before the callback arrives.
  if (!event.HasSubscribers() || IsBlank(text)) return;
  // The last argument turns exceptions off: bad input gives a discarded value, which the next
  // check catches.
  const nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    // For example, the text [1] parses but is not an object, so the log says that 3 characters
    // were withheld and no event is raised.
    Log().LogError(Tagged(fmt::format("Error while parsing {0}! {0}: <{1} characters withheld>; Exception: {2}", what,
                                      text.size(), parsed.is_discarded() ? "not valid JSON" : "not a JSON object")));
    return;
  }
  // An empty object is valid input but carries no data, so it ends here without a log line or an
  // event.
  if (parsed.empty()) return;
  EventProperties map;
  for (const auto& [key, value] : parsed.items()) map.Set(key, FromJson(value));
  Log().LogInfo(Tagged(line));
  event.Raise(map);
}

void OnAppOpenAttribution(const std::string& text) {
  ParseAndRaise(text, H().appOpenAttribution, "AppOpenAttribution", "AppOpenAttribution");
}
void OnConversionData(const std::string& text) {
  ParseAndRaise(text, H().conversionDataSuccess, "ConversionDataSuccess", "ConversionData");
}
// Failure texts are messages, not JSON objects, so this handler and the other failure handlers
// pass them on as they came.
void OnAppOpenAttributionFailure(const std::string& text) {
  Log().LogInfo(Tagged("AppOpenAttribution failed: " + text));
  H().appOpenAttributionFailure.Raise(text);
}
void OnInviteLink(const std::string& text) {
  // A blank link is only logged as a warning. Subscribers of the link events therefore never
  // receive an empty text from here.
  if (IsBlank(text)) return Log().LogWarning(Tagged("Empty Invite link generated: " + text));
  Log().LogInfo(Tagged("Invite link generated: " + text));
  H().inviteLinkGenerated.Raise(text);
}
void OnInviteLinkFailure(const std::string& text) {
  Log().LogInfo(Tagged("Invite link generation failed: " + text));
  H().inviteLinkGeneratedFailure.Raise(text);
}
void OnCrossPromoLink(const std::string& text) {
  if (IsBlank(text)) return Log().LogWarning(Tagged("Empty CrossPromo link generated: " + text));
  Log().LogInfo(Tagged("CrossPromo link generated: " + text));
  H().crossPromoLinkGenerated.Raise(text);
}
void OnConversionDataFail(const std::string& text) {
  Log().LogInfo(Tagged("Conversion data error: " + text));
  H().conversionDataFail.Raise(text);
}
// Raised for found, not found and error alike, so subscribers must look at args.status before they
// use the link.
void OnDeepLink(const DeepLinkEventArgs& args) {
  Log().LogInfo(Tagged(args.status == DeepLinkStatus::FOUND       ? "Deep link received"
                       : args.status == DeepLinkStatus::NOT_FOUND ? "Deep link not found"
                                                                  : "Deep link error"));
  H().deepLinkReceivedInternal.Raise(args);
}

}  // namespace

// Connects the listener's raw events to the handlers above. The first listener wins until Reset: a
// null or a second one is logged and ignored, which also keeps the handlers from being added twice
// and each callback from being reported twice.
void AppsFlyerEvents::SetAppsFlyerListener(IAppsFlyerListener* listener) {
  Hub& h = H();
  if (!listener) return Log().LogError(Tagged("AppsFlyerListener cannot be null"));
  if (h.listener) return Log().LogWarning(Tagged("AppsFlyerListener is already set. Setting ignored"));
  h.listener = Ptr<IAppsFlyerListener>::FromRaw(listener);
  listener->AppOpenAttribution().Add(&OnAppOpenAttribution);
  listener->AppOpenAttributionFailure().Add(&OnAppOpenAttributionFailure);
  listener->InviteLinkGenerated().Add(&OnInviteLink);
  listener->InviteLinkGeneratedFailure().Add(&OnInviteLinkFailure);
  listener->ConversionDataSuccess().Add(&OnConversionData);
  listener->ConversionDataFail().Add(&OnConversionDataFail);
  listener->CrossPromoLinkGenerated().Add(&OnCrossPromoLink);
  listener->DeepLinkReceived().Add(&OnDeepLink);
  // Covers handlers that were added through AddDeepLinkReceived before there was a listener to
  // enable.
  if (h.deepLinkReceivedInternal.HasSubscribers()) listener->EnableDeepLinkEvents();
}

// A one-time signal: subscribers are cleared after the raise. A handler added afterwards is not
// called for the init that has already happened.
void AppsFlyerEvents::InvokeInitCalled() {
  H().sdkInitCalled.Raise();
  H().sdkInitCalled.Clear();
}
void AppsFlyerEvents::InvokeStartCalled() {
  H().sdkStartCalled.Raise();
  H().sdkStartCalled.Clear();
}

Engine::Event<>& AppsFlyerEvents::SdkInitCalled() { return H().sdkInitCalled; }
Engine::Event<>& AppsFlyerEvents::SdkStartCalled() { return H().sdkStartCalled; }
Engine::Event<const EventProperties&>& AppsFlyerEvents::AppOpenAttribution() { return H().appOpenAttribution; }
Engine::Event<const std::string&>& AppsFlyerEvents::AppOpenAttributionFailure() {
  return H().appOpenAttributionFailure;
}
Engine::Event<const std::string&>& AppsFlyerEvents::InviteLinkGenerated() { return H().inviteLinkGenerated; }
Engine::Event<const std::string&>& AppsFlyerEvents::InviteLinkGeneratedFailure() {
  return H().inviteLinkGeneratedFailure;
}
Engine::Event<const std::string&>& AppsFlyerEvents::CrossPromoLinkGenerated() { return H().crossPromoLinkGenerated; }
Engine::Event<const EventProperties&>& AppsFlyerEvents::ConversionDataSuccess() { return H().conversionDataSuccess; }
Engine::Event<const std::string&>& AppsFlyerEvents::ConversionDataFail() { return H().conversionDataFail; }

// Works in either order. With a listener already set, deep links are enabled here; with none,
// SetAppsFlyerListener finds this handler later and enables them. Repeated calls are harmless
// because EnableDeepLinkEvents returns early once it is on.
Engine::EventToken AppsFlyerEvents::AddDeepLinkReceived(std::function<void(const DeepLinkEventArgs&)> handler) {
  const Engine::EventToken token = H().deepLinkReceivedInternal.Add(std::move(handler));
  if (IAppsFlyerListener* listener = H().listener.get()) listener->EnableDeepLinkEvents();
  return token;
}

// Removes only the handler; the listener stays subscribed to the client's deep links.
void AppsFlyerEvents::RemoveDeepLinkReceived(Engine::EventToken token) { H().deepLinkReceivedInternal.Remove(token); }

// Drops all subscribers and the listener at once. The new Hub has no listener, so
// SetAppsFlyerListener accepts one again.
void AppsFlyerEvents::Reset() {
  delete HubSlot();
  HubSlot() = new Hub();
}

ENGINE_STATIC_RESET(&AppsFlyerEvents::Reset)

// ---- conversion source

AppsFlyerConversionSource::AppsFlyerConversionSource() {
  // The handler captures this, so the destructor has to remove it by token before the object goes
  // away.
  _token = AppsFlyerEvents::ConversionDataSuccess().Add([this](const EventProperties& data) { OnConversionData(data); });
}

AppsFlyerConversionSource::~AppsFlyerConversionSource() { AppsFlyerEvents::ConversionDataSuccess().Remove(_token); }

// Tells "nothing stored yet" apart from a stored 0. An empty result never equals a computed hash,
// so the first data received always counts as new.
std::optional<int> AppsFlyerConversionSource::LastReceivedConversionHash() {
  if (!Engine::PlayerPrefs::HasKey(C::ConversionHashKey)) return std::nullopt;
  return Engine::PlayerPrefs::GetInt(C::ConversionHashKey);
}

void AppsFlyerConversionSource::SetLastReceivedConversionHash(std::optional<int> hash) {
  // An empty value leaves the stored hash as it is; it does not erase it.
  if (!hash) return;
  Engine::PlayerPrefs::SetInt(C::ConversionHashKey, *hash);
  Engine::PlayerPrefs::Save();
}

// Hashes the entries in iteration order, byte by byte, by xor and then multiply as in 32-bit
// FNV-1a. The unsigned type matters because the product is meant to wrap. Two entries a=1 and b=2
// are fed in as [a, 1][b, 2], and the brackets and comma mark where keys and values end. The
// result is compared with one saved by an earlier run, so a change to this format makes known data
// look new once.
int AppsFlyerConversionSource::ConversionHash(const EventProperties& data) {
  std::uint32_t hash = 2166136261u;
  auto add = [&hash](std::string_view text) {
    for (unsigned char c : text) hash = (hash ^ c) * 16777619u;
  };
  for (const auto& [key, value] : data) {
    // Left out so that a repeat of the same data that differs only in this flag gives the same
    // hash.
    if (EqualsIgnoreCase(key, C::IsFirstLaunch)) continue;
    add("[");
    add(key);
    add(", ");
    add(A::ToText(value));
    add("]");
  }
  return static_cast<int>(hash);
}

// Passes conversion data on only when it differs from the last data seen, also across app
// restarts, because the hash is kept in PlayerPrefs. Entries for the two advertising identifiers
// are not passed on, and data that holds nothing else is ignored.
void AppsFlyerConversionSource::OnConversionData(const EventProperties& data) {
  std::vector<const EventProperties::Pair*> kept;
  for (const auto& pair : data)
    if (!EqualsIgnoreCase(pair.first, C::Idfa) && !EqualsIgnoreCase(pair.first, C::AdvertisingId)) kept.push_back(&pair);
  if (kept.empty()) return;
  // Sorts by key without regard to case: b, A, c becomes A, b, c. Keys that differ only in case
  // keep their order of arrival. The sort moves pointers into data, which stays alive for the
  // whole call.
  std::stable_sort(kept.begin(), kept.end(), [](const auto* a, const auto* b) {
    return std::lexicographical_compare(a->first.begin(), a->first.end(), b->first.begin(), b->first.end(),
                                        [](char x, char y) {
                                          return std::toupper(static_cast<unsigned char>(x)) <
                                                 std::toupper(static_cast<unsigned char>(y));
                                        });
  });
  EventProperties sorted;
  for (const auto* pair : kept) sorted.Set(pair->first, pair->second);
  // Taken over the full map as it arrived, not over the filtered and sorted one.
  const int hash = ConversionHash(data);
  if (LastReceivedConversionHash() == hash) return;
  // Saved before the event is raised, so data that arrives again while handlers run already counts
  // as known.
  SetLastReceivedConversionHash(hash);
  _onConversionDataReceived.Raise(this, sorted);
}

// ---- service

void AppsFlyerAnalyticsService::ResolveDependencies(Core::IServiceLocator& serviceLocator) {
  // Only a pointer is kept, so the locator must outlive this service. When it is null, the methods
  // below fall back to the global locator.
  _serviceLocator = &serviceLocator;
  _appsFlyerSettings = serviceLocator.Resolve<Core::AppsFlyerSettings>();
  _loggingSettings = serviceLocator.Resolve<Core::LoggingSettings>();
}

IAppsFlyerListener* AppsFlyerAnalyticsService::Listener() const { return _appsFlyerListener.get(); }

// Prepares everything up to, but not including, the start of the SDK. Debug mode is set before
// initSDK, the listener exists before the client is given its component, and modules get the
// listener before their Init runs.
void AppsFlyerAnalyticsService::PreInitialize() {
  Log().LogInfo("PreInitialize AppsFlyer");
  static const Core::LoggingSettings defaultLogging;
  const bool isDebug = (_loggingSettings ? *_loggingSettings : defaultLogging).IsExternalSdkInfoLogEnabled();
  auto client = Client();
  if (client) client->setIsDebug(isDebug);
  for (const auto& module : _appsFlyerModules) module->SetDebug(isDebug);

  Core::IServiceLocator& locator = _serviceLocator ? *_serviceLocator : Velmora::ServiceLocator();
  Ptr<IAppsFlyerListenerFactory> factory = locator.Resolve<IAppsFlyerListenerFactory>();
  // The factory comes from the locator so that a project can bind its own; the default one keeps
  // startup going when none is bound.
  if (!factory) {
    Log().LogError("AppsFlyerListenerFactory must be non-null. Default factory will be used.");
    factory = Ptr<IAppsFlyerListenerFactory>(std::make_shared<AppsFlyerListenerFactory>());
  }
  IAppsFlyerListener* listener = factory->CreateListener();
  if (!listener) {
    Log().LogError("AppsFlyerListener must be non-null. Not valid factory was provided: " +
                   Core::TypeName(typeid(*factory)));
    // Ends before initSDK, so without a listener the modules are not initialized and the init
    // event is not raised.
    return;
  }
  _appsFlyerListener = Ptr<IAppsFlyerListener>::FromRaw(listener);
  // Makes the listener available to others; AppsFlyerCrossPromoClickProcessor resolves it from
  // here on the first click.
  locator.Bind<IAppsFlyerListener>().FromInstance(listener);

  static const Core::AppsFlyerSettings noSettings;
  const Core::AppsFlyerSettings& settings = _appsFlyerSettings ? *_appsFlyerSettings : noSettings;
  if (client) client->initSDK(settings._appsFlyerAndroidDevKey, settings._iosAppId, listener->ListenerComponent());
  AppsFlyerEvents::SetAppsFlyerListener(listener);
  for (const auto& module : _appsFlyerModules) {
    module->SetAppsFlyerListener(listener);
    module->Init();
  }
  AppsFlyerEvents::InvokeInitCalled();
  // With a consent manager the consent comes from the device's TCF values;
  // without one the user is outside GDPR.
  if (client) {
    // Done in this stage so that the consent choice is in place before Initialize calls startSDK.
    if (locator.Resolve<Core::IConsentManager>()) client->enableTCFDataCollection(true);
    else client->setConsentDataForNonGdprUser();
  }
}

// The second stage, which relies on PreInitialize for the listener and the client's setup. The
// client starts first, then the modules, then the start event is raised, and only after that is
// the service reported as initialized.
void AppsFlyerAnalyticsService::Initialize(bool isTrackingEnabled) {
  A::AbstractAnalyticsService::Initialize(isTrackingEnabled);
  Log().LogInfo("Initialize AppsFlyer (StartSdk)");
  Core::IServiceLocator& locator = _serviceLocator ? *_serviceLocator : Velmora::ServiceLocator();
  // Moves the listener's object under the analytics manager's parent. The step is skipped if the
  // settings, the listener, its component or the parent is missing.
  if (auto settings = locator.Resolve<A::IAnalyticsManagerSettings>(); settings && _appsFlyerListener)
    if (Engine::Component* component = _appsFlyerListener->ListenerComponent(); component && settings->Parent())
      component->transform()->SetParent(settings->Parent()->transform());
  if (auto client = Client()) client->startSDK();
  for (const auto& module : _appsFlyerModules) module->Start();
  AppsFlyerEvents::InvokeStartCalled();
  InvokeOnServiceInitialized(Core::InitializationStatus::Success);
  if (auto events = locator.Resolve<A::AnalyticsServicesEvents>()) events->StartAppsFlyerIdCheck();
}

std::string AppsFlyerAnalyticsService::GetUserId() {
  auto client = Client();
  return client ? client->getAppsFlyerId() : std::string();
}

// The client gets the full values as text. Only at Info level is a masked copy made for the log,
// so other levels skip that work.
void AppsFlyerAnalyticsService::SendEventToService(std::string_view eventName, const EventProperties* properties,
                                                   bool) {
  const AF::Texts values = ToTexts(properties);
  if (auto client = Client()) client->sendEvent(eventName, values);
  Core::ILogger& logger = Log();
  if (logger.GetLogLevel() != Core::LogLevel::Info) return;
  if (properties && !properties->empty()) {
    // The temporary properties live until the end of this statement, which is long enough because
    // ToTexts returns its own map.
    const AF::Texts masked = ToTexts(&*std::make_unique<EventProperties>(A::MaskedForLog(*properties)));
    logger.LogEvent(ServiceName(), eventName, &masked);
  } else {
    logger.LogEvent(ServiceName(), eventName, std::string_view());
  }
}

// ---- main module

bool MainAppsFlyerModule::TryGetMediationAdsAnalytics(A::AdType adType,
                                                      std::shared_ptr<A::IAnalyticsMediationAds>& analytics) {
  // Other ad types are refused. The three accepted ones share a single role object, created on the
  // first request.
  if (adType != A::AdType::Banner && adType != A::AdType::Interstitial && adType != A::AdType::RewardedVideo)
    return false;
  if (!_analyticsMediationAds)
    _analyticsMediationAds = std::make_shared<AppsFlyerAnalyticsMediationAds>(
        Ptr<A::IAnalyticsMediationAdsService>::FromRaw(AnalyticsMediationAdsService.get()),
        Ptr<A::IAnalytics>(Analytics));
  analytics = _analyticsMediationAds;
  return true;
}

bool MainAppsFlyerModule::TryGetCrossPromoAnalytics(A::AdType adType,
                                                    std::shared_ptr<A::IAnalyticsCrossPromoAds>& analytics) {
  if (adType != A::AdType::Banner && adType != A::AdType::InGameAds) return false;
  if (!_analyticsCrossPromoAds) _analyticsCrossPromoAds = std::make_shared<AppsFlyerAnalyticsCrossPromoAds>();
  analytics = _analyticsCrossPromoAds;
  return true;
}

bool MainAppsFlyerModule::TryGetGameAnalytics(std::shared_ptr<A::IAnalyticsGame>& analytics) {
  // Makes a new role on each call, unlike the ad roles above, which are cached.
  analytics = std::make_shared<AppsFlyerAnalyticsGame>(AnalyticsGameService, Ptr<A::IAnalytics>(Analytics));
  return true;
}

// Supplies no user role. It uses the call to register a conversion source and returns false, so
// the installer adds nothing. AnalyticsUserService must have been set before, or no source is
// registered.
bool MainAppsFlyerModule::TryGetUserAnalytics(std::shared_ptr<A::IAnalyticsUser>&) {
  if (AnalyticsUserService) AnalyticsUserService->RegisterConversionSource(std::make_shared<AppsFlyerConversionSource>());
  return false;
}

// ---- roles

AF::MediationNetwork ToMediationNetwork(std::string_view mediationName) {
  // The names must match exactly. "Editor" maps to Custom silently; any other unknown name also
  // maps to Custom but logs an error, so its revenue is still reported.
  if (mediationName == "IronSource") return AF::MediationNetwork::IronSource;
  if (mediationName == "AppLovin") return AF::MediationNetwork::ApplovinMax;
  if (mediationName != "Editor") Log().LogError("Not supported mediation: " + std::string(mediationName) + ".");
  return AF::MediationNetwork::Custom;
}

AppsFlyerAnalyticsMediationAds::AppsFlyerAnalyticsMediationAds(Ptr<A::IAnalyticsMediationAdsService> service,
                                                               Ptr<A::IAnalytics> analytics)
    : AbstractAnalyticsMediationAds(std::move(service), std::move(analytics)),
      _milestones(A::AnalyticsOverridableModule::AppsFlyer) {}

void AppsFlyerAnalyticsMediationAds::SendAdFullyWatched(const A::MediationAdActionParams& p) {
  const auto name =
      _milestones.Milestone(AnalyticsMediationAdsService.get(), p.AdType, "AppsFlyerAnalyticsMediationAds");
  // Milestone may give no name for this view, and then no event is sent.
  if (name && analytics) analytics->SendEvent(*name, nullptr, false);
}

void AppsFlyerAnalyticsMediationAds::SendAdImpressionReceived(const A::MediationAdActionParams& p) {
  AF::AdRevenueData data;
  data.monetizationNetwork = p.AdNetworkName;
  data.mediationNetwork = ToMediationNetwork(p.MediationName);
  // The amount is passed on unconverted under this currency code, so p.Revenue has to be in that
  // currency already.
  data.currencyIso4217Code = std::string(C::Usd);
  data.eventRevenue = p.Revenue;
  Log().LogEvent(C::ServiceName,
                 fmt::format("Revenue: Format: {0}, Mediation: {1}, AdNetwork: {2}, Revenue: {3}", p.AdTypeName,
                             p.MediationName, p.AdNetworkName, A::ToText(A::EventValue(p.Revenue))),
                 std::string_view());
  if (auto client = Client()) client->logAdRevenue(data, {});
}

namespace {
// Ordered pairs for the log line; the client takes a map.
using Pairs = std::vector<std::pair<std::string, std::string>>;

// The ordered JSON type keeps the pairs in the order given, so log lines read the same each time.
void LogPairs(std::string_view eventName, const Pairs& pairs) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  for (const auto& [key, value] : pairs) json[key] = value;
  Log().LogEvent(C::ServiceName, eventName, json);
}

AF::Texts ToMap(const Pairs& pairs) { return {pairs.begin(), pairs.end()}; }

// Percent-encodes text for a URL, leaving letters, digits and - _ . ~ as they are. A space is byte
// 0x20: the high half gives 2 and the low half 0, so it becomes %20. The loop variable is
// unsigned, which keeps both indexes within 0 to 15 for non-ASCII bytes too.
std::string UrlEncode(std::string_view text) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += Hex[c >> 4];
      out += Hex[c & 15];
    }
  }
  return out;
}
}  // namespace

void AppsFlyerAnalyticsCrossPromoAds::SendAdImpressionReceived(const A::CrossPromoAdParams& p) {
  AbstractAnalyticsCrossPromoAds::SendAdImpressionReceived(p);
  const Pairs parameters{{std::string(C::AdSet), p.AdTypeName},
                         {std::string(C::Ad), p.CreativeName},
                         {std::string(C::AdId), p.CreativeId},
                         {std::string(C::SiteId), std::string(Engine::Application::productName)}};
  if (auto client = Client()) client->recordCrossPromoteImpression(p.PlatformAppId, p.CampaignName, ToMap(parameters));
  // The client takes the app id and campaign as separate arguments, so they are put in front of
  // the parameters for the log only.
  Pairs logged{{std::string(C::AppId), p.PlatformAppId}, {std::string(C::Campaign), p.CampaignName}};
  logged.insert(logged.end(), parameters.begin(), parameters.end());
  LogPairs(C::CrossPromotionImpression, logged);
}

// The processor may be destroyed before the listener, so it takes its own handler off the
// listener's event.
AppsFlyerCrossPromoClickProcessor::~AppsFlyerCrossPromoClickProcessor() {
  if (IAppsFlyerListener* listener = _appsFlyerListener.get()) listener->CrossPromoLinkGenerated().Remove(_linkToken);
}

void AppsFlyerCrossPromoClickProcessor::OnClick(const A::CrossPromoAdParams& adData) {
  _lastClickedCrossPromoAdData = adData;
  const Pairs parameters{{std::string(C::AdSet), adData.AdTypeName},
                         {std::string(C::Ad), adData.CreativeName},
                         {std::string(C::AdId), adData.CreativeId},
                         {std::string(C::Campaign), adData.CampaignName},
                         {std::string(C::SiteId), std::string(Engine::Application::productName)}};
  // Resolved on the first click, since the listener is bound only during PreInitialize. Once found
  // it is kept, so the log handler is added a single time; if it is still missing, the next click
  // tries again.
  if (!_appsFlyerListener) {
    Core::IServiceLocator& locator = _serviceLocator ? *_serviceLocator : Velmora::ServiceLocator();
    _appsFlyerListener = locator.Resolve<IAppsFlyerListener>();
    if (IAppsFlyerListener* listener = _appsFlyerListener.get())
      _linkToken = listener->CrossPromoLinkGenerated().Add(
          [](const std::string& link) { Log().LogInfo("CrossPromo link: " + link); });
  }
  IAppsFlyerListener* listener = _appsFlyerListener.get();
  if (auto client = Client())
    client->attributeAndOpenStore(adData.PlatformAppId, adData.CampaignName, ToMap(parameters),
                                  listener ? listener->ListenerComponent() : nullptr);
  auto device = Platform::Services::Clients::Get<Platform::Device::IDeviceFacts>();
  // Runs only when device facts are available and report no connection. Keys and values are
  // encoded separately, so a product name such as My Game arrives as My%20Game and an & inside a
  // value cannot split the query.
  if (device && device->Reachability() == "NotReachable") {
    std::string url = std::string(C::AppLinkBaseUrl) + UrlEncode(adData.PlatformAppId) + "?";
    for (std::size_t i = 0; i < parameters.size(); ++i) {
      // Puts the separator before each pair except the first, giving a=1&b=2 with no stray & at
      // either end.
      if (i) url += '&';
      url += UrlEncode(parameters[i].first) + "=" + UrlEncode(parameters[i].second);
    }
    if (auto opener = Platform::Services::Clients::Get<Platform::Browser::IUrlOpener>()) opener->OpenURL(url);
  }
  LogPairs(C::CrossPromotion, parameters);
}

// ---- installer

AppsFlyerInstaller::AppsFlyerInstaller() {
  auto& locator = Velmora::ServiceLocator();
  A::BindSettingsSection(locator, &Core::Settings::AppsFlyerSettings);
  // Binds the default factory early, so PreInitialize finds one unless the binding is changed
  // before then.
  locator.Bind<IAppsFlyerListenerFactory>().FromInstance(
      Ptr<IAppsFlyerListenerFactory>(std::make_shared<AppsFlyerListenerFactory>()));
}

// Collects the modules, gives each the service, installs them and then runs PreInitialize. The
// main module comes first, so in later loops over the modules its steps run before those of the
// extra ones. A disabled installer or a missing service stops this before any module is made.
void AppsFlyerInstaller::Install() {
  AbstractAnalyticsInstaller::Install();
  if (!IsEnabled()) return;
  Ptr<AppsFlyerAnalyticsService> service = Service();
  if (!service) return;
  std::vector<Ptr<IAppsFlyerModule>> modules{Ptr<IAppsFlyerModule>(std::make_shared<MainAppsFlyerModule>())};
  for (const auto& extra : ServiceLocator().ResolveMany<IAppsFlyerModule>())
    modules.push_back(extra);
  for (const auto& module : modules) {
    module->SetAnalytics(Ptr<AppsFlyerAnalyticsService>::FromRaw(service.get()));
    module->Install();
  }
  // Must come before PreInitialize, which loops over the service's modules. The local list is
  // moved away here and must not be used afterwards.
  service->SetModules(std::move(modules));
  service->PreInitialize();
}

// Asks each module for a role for each ad type and adds those it supplies. The main module answers
// with the same object three times, so that object is added once per type.
void AppsFlyerInstaller::InstallAnalyticsMediationAds(Ptr<A::IAnalyticsMediationAdsService> service) {
  AbstractAnalyticsInstaller::InstallAnalyticsMediationAds(service);
  if (!Service() || !service) return;
  for (const auto& module : Service()->Modules()) {
    module->SetAnalyticsMediationAdsService(service);
    for (A::AdType type : {A::AdType::Banner, A::AdType::Interstitial, A::AdType::RewardedVideo}) {
      std::shared_ptr<A::IAnalyticsMediationAds> role;
      if (module->TryGetMediationAdsAnalytics(type, role) && role) AddAnalyticsAds(service, role, type);
    }
  }
}

void AppsFlyerInstaller::InstallAnalyticsGame(Ptr<A::IAnalyticsGameService> service) {
  AbstractAnalyticsInstaller::InstallAnalyticsGame(service);
  if (!Service() || !service) return;
  for (const auto& module : Service()->Modules()) {
    // Set before the role is requested, because the module builds its game role from this service.
    module->SetAnalyticsGameService(service);
    std::shared_ptr<A::IAnalyticsGame> role;
    if (module->TryGetGameAnalytics(role) && role) service->AddAnalyticsGame(role);
  }
}

void AppsFlyerInstaller::InstallAnalyticsUser(Ptr<A::IAnalyticsUserService> service) {
  AbstractAnalyticsInstaller::InstallAnalyticsUser(service);
  if (!Service() || !service) return;
  for (const auto& module : Service()->Modules()) {
    // Must come before TryGetUserAnalytics: the main module registers its conversion source with
    // this service during that call.
    module->SetAnalyticsUserService(service);
    std::shared_ptr<A::IAnalyticsUser> role;
    if (module->TryGetUserAnalytics(role) && role) service->AddAnalyticsUser(role);
  }
}

void AppsFlyerInstaller::InstallAnalyticsCrossPromoAds(Ptr<A::IAnalyticsCrossPromoAdsService> service) {
  AbstractAnalyticsInstaller::InstallAnalyticsCrossPromoAds(service);
  // Bound ahead of the checks below, so a click processor can be resolved even when there is no
  // AppsFlyer service.
  ServiceLocator().Bind<ICrossPromoClickProcessor>().AsSingleton<AppsFlyerCrossPromoClickProcessor>(true);
  if (!Service() || !service) return;
  for (const auto& module : Service()->Modules()) {
    module->SetAnalyticsCrossPromoService(service);
    for (A::AdType type : {A::AdType::Banner, A::AdType::InGameAds}) {
      // Declared anew for each type, so a role from the previous pass cannot be added under the
      // wrong type.
      std::shared_ptr<A::IAnalyticsCrossPromoAds> role;
      if (module->TryGetCrossPromoAnalytics(type, role) && role) AddCrossPromoAds(service, role, type);
    }
  }
}

// Creating the installer also binds the settings section and the listener factory, so both are in
// place before the locator holds the installer.
void AppsFlyerConfiguration::Configure() {
  Velmora::ServiceLocator().AddInstaller(std::make_shared<AppsFlyerInstaller>());
}

ENGINE_LOAD_HOOK(Engine::LoadPhase::BeforeFirstScene, &AppsFlyerConfiguration::Configure)

}  // namespace VelmoraSDK::Module::AppsFlyer
