/*
 * Connects the SDK's analytics to the Firebase client. Start-up runs in stages: Initialize asks
 * for a dependency check, OnDependencies configures the client, and the result is queued to the
 * main thread, where readiness is raised and the service status reported. The game and advertising
 * roles turn levels and ad views into event names and send them through the analytics interface
 * they were given. The load hook registers the installer, which attaches those roles to their
 * services. The client is fetched anew for each operation, so callers test it for null.
 */
#include "integrations/firebase/firebase_analytics.hpp"

#include <fmt/format.h>

#include "engine/log.hpp"
#include "engine/player.hpp"
#include "integrations/sdk/root_components.hpp"
#include "integrations/sdk/velmora.hpp"
#include "platform/services/stand_in.hpp"

namespace VelmoraSDK::Module::Firebase {

namespace C = FirebaseConstants;
namespace A = Analytics;
namespace FB = Platform::Firebase;

namespace {
std::shared_ptr<FB::IFirebaseAnalyticsClient> Client() {
  return Platform::Services::Clients::Get<FB::IFirebaseAnalyticsClient>();
}
}  // namespace

// Tries the types in turn and takes the first match. A 32-bit integer is widened, so a value of 7
// goes out as the 64-bit integer 7 and not as the text "7".
std::vector<FB::Parameter> ToParameters(const EventProperties& properties) {
  std::vector<FB::Parameter> out;
  out.reserve(properties.size());
  for (const auto& [key, value] : properties) {
    if (const auto* v = value.As<std::int64_t>())
      out.push_back({key, *v});
    else if (const auto* d = value.As<double>())
      out.push_back({key, *d});
    else if (const auto* i = value.As<std::int32_t>())
      out.push_back({key, static_cast<std::int64_t>(*i)});
    else
      out.push_back({key, A::ToText(value)});
  }
  return out;
}

// ---- service

Engine::Event<>& FirebaseAnalyticsService::OnFirebaseDependenciesReady() {
  // A function-local static is built on first use, so listeners can subscribe before any service
  // object exists, and all service instances share the one event.
  static Engine::Event<> event;
  return event;
}

namespace {
// The event outlives each service object, so its listeners stay attached until they are cleared
// here.
void ResetEvents() { FirebaseAnalyticsService::OnFirebaseDependenciesReady().Clear(); }
}  // namespace
ENGINE_STATIC_RESET(&ResetEvents)

void FirebaseAnalyticsService::ResolveDependencies(Core::IServiceLocator& serviceLocator) {
  _loggingSettings = serviceLocator.Resolve<Core::LoggingSettings>();
}

// Without a client, failure is reported before this returns; otherwise the status comes later, by
// way of OnDependencies.
void FirebaseAnalyticsService::Initialize(bool isTrackingEnabled) {
  A::AbstractAnalyticsService::Initialize(isTrackingEnabled);
  Velmora::Logger().LogInfo("Initialize Firebase");
  auto client = Client();
  if (!client) {
    Velmora::Logger().LogError("Could not resolve all Firebase dependencies: " +
                               std::string(FB::ToString(FB::DependencyStatus::UnavailableOther)));
    InvokeOnServiceInitialized(Core::InitializationStatus::Failed);
    return;
  }
  // The callback may outlive the service, so the shared flag is copied in and tested before this
  // is used.
  client->CheckAndFixDependencies([this, alive = _alive](FB::DependencyStatus status) {
    if (*alive) OnDependencies(status);
  });
}

void FirebaseAnalyticsService::OnDependencies(FB::DependencyStatus status) {
  if (status != FB::DependencyStatus::Available) {
    // The failure is handed to the main thread. The flag is tested again there because the service
    // can be destroyed between queueing and running.
    Core::MainThreadDispatcher::Enqueue([this, alive = _alive, status] {
      if (!*alive) return;
      Velmora::Logger().LogError(fmt::format("Could not resolve all Firebase dependencies: {0}", FB::ToString(status)));
      InvokeOnServiceInitialized(Core::InitializationStatus::Failed);
    });
    return;
  }
  auto client = Client();
  if (client) {
    client->DefaultApp();
    static const Core::LoggingSettings defaultLogging;
    // Falls back to default-constructed settings when none were resolved, so the switch always has
    // a level to read.
    const Core::LoggingSettings& logging = _loggingSettings ? *_loggingSettings : defaultLogging;
    switch (logging.CurrentLogLevel()) {
      case Core::LogLevel::Error: client->SetLogLevel(FB::LogLevel::Error); break;
      case Core::LogLevel::Warning: client->SetLogLevel(FB::LogLevel::Warning); break;
      // Info maps to the client's more detailed Debug level. A level outside the three cases logs
      // an error and leaves the client's level alone, and start-up carries on.
      case Core::LogLevel::Info: client->SetLogLevel(FB::LogLevel::Debug); break;
      default: Velmora::Logger().LogError("Unsupported LogLevel"); break;
    }
  }
  Core::MainThreadDispatcher::Enqueue([this, alive = _alive] {
    if (!*alive) return;
    // Readiness is raised before the status is reported, so its listeners run ahead of whatever
    // reacts to Success. Swapping the two lines would reverse that order.
    OnFirebaseDependenciesReady().Raise();
    InvokeOnServiceInitialized(Core::InitializationStatus::Success);
  });
}

void FirebaseAnalyticsService::GetAnalyticsInstanceId(std::function<void(std::optional<std::string>)> callback) {
  auto client = Client();
  if (!client) {
    Velmora::Logger().LogError("Failed to get analytics instance id");
    return;
  }
  // The callback is moved into the lambda so that it lives until the client answers. It may be
  // empty, hence the test before the call.
  client->GetAnalyticsInstanceId([callback = std::move(callback)](std::optional<std::string> id, std::string error) {
    if (!id) {
      Velmora::Logger().LogError("Failed to get analytics instance id");
      if (!error.empty()) Engine::Debug::LogError(error);
      return;
    }
    if (callback) callback(std::move(id));
  });
}

void FirebaseAnalyticsService::SendEventToService(std::string_view eventName, const EventProperties* properties,
                                                  bool) {
  auto client = Client();
  // A null pointer and an empty map are treated alike: both use the LogEvent overload without
  // parameters.
  const bool hasParameters = properties && !properties->empty();
  if (client) {
    if (hasParameters)
      client->LogEvent(eventName, ToParameters(*properties));
    else
      client->LogEvent(eventName);
  }
  Core::ILogger& logger = Velmora::Logger();
  // The JSON text is built only at Info level, which spares the work otherwise. The log gets the
  // properties after MaskedForLog, while the client above receives them as passed in. The
  // temporary string lasts until the call ends, so the view into it stays valid for that long.
  if (logger.GetLogLevel() == Core::LogLevel::Info)
    logger.LogEvent(ServiceName(), eventName,
                    std::string_view(hasParameters ? A::ToJson(A::MaskedForLog(*properties)) : std::string()));
}

// ---- game

std::string_view LevelAchievedAnalyticsGame::GetLevelCompleteEventName(int level, bool) const {
  // The name is kept in a member because the function returns a view: level 10 gives
  // "af_level_achieved10". The next call overwrites it, so a caller must use or copy the view
  // before then.
  _eventName = std::string(LevelCompleteEventName()) + std::to_string(level);
  return _eventName;
}

// ---- advertising

MilestoneAds::MilestoneAds(A::AnalyticsOverridableModule module) {
  // With no override data for the module both sets stay empty, and Milestone then passes a null
  // override.
  if (const A::AnalyticsEventsOverrideData* data = A::AbstractAnalyticsMediationAds::GetConstantsOverride(module)) {
    _rewardedEventsOverride = data->RewardedEventsOverrideHash();
    _interstitialEventsOverride = data->InterstitialEventsOverrideHash();
  }
}

// Picks the settings by ad type, then lets IsShouldNotify decide on the current count. A rewarded
// count of 20 that is accepted gives "af_ad_reward20"; a refused count gives no name. Types other
// than rewarded and interstitial are turned away with a warning, and roleName serves only to label
// that warning.
std::optional<std::string> MilestoneAds::Milestone(A::IAnalyticsMediationAdsService* service, A::AdType type,
                                                   std::string_view roleName) const {
  const bool rewarded = type == A::AdType::RewardedVideo;
  if (!rewarded && type != A::AdType::Interstitial) {
    Velmora::Logger().LogWarning(fmt::format("{0}: Not supported AdType ({1})", roleName, A::ToString(type)));
    return std::nullopt;
  }
  if (!service) return std::nullopt;
  const int count = service->GetFullViewsCount(type);
  const auto& override = rewarded ? _rewardedEventsOverride : _interstitialEventsOverride;
  // The thresholds differ by type, 10 for rewarded and 15 for interstitial. An override set is
  // passed by pointer, with null meaning there is none.
  if (!A::AbstractAnalyticsMediationAds::IsShouldNotify(count, rewarded ? 10 : 15, override ? &*override : nullptr))
    return std::nullopt;
  return std::string(rewarded ? C::AdReward : C::AdInterstitial) + std::to_string(count);
}

FirebaseAnalyticsMediationAds::FirebaseAnalyticsMediationAds(Ptr<A::IAnalyticsMediationAdsService> service,
                                                             Ptr<A::IAnalytics> analytics)
    : AbstractAnalyticsMediationAds(std::move(service), std::move(analytics)),
      _milestones(A::AnalyticsOverridableModule::Firebase) {}

void FirebaseAnalyticsMediationAds::SendAdFullyWatched(const A::MediationAdActionParams& p) {
  // The count comes from the service and not from p, so the service must have counted this view
  // already for the name to include it.
  const auto name = _milestones.Milestone(AnalyticsMediationAdsService.get(), p.AdType, "FirebaseAnalyticsMediationAds");
  if (name && analytics) analytics->SendEvent(*name, nullptr, false);
}

void FirebaseAnalyticsMediationAds::SendAdImpressionReceived(const A::MediationAdActionParams& p) {
  if (!analytics) return;
  // Both impression events carry the same properties. The currency is a fixed "USD", so p.Revenue
  // has to be an amount in dollars.
  const EventProperties properties{{std::string(C::AdPlatform), p.MediationName},
                                   {std::string(C::AdSource), p.AdNetworkName},
                                   {std::string(C::AdUnitName), p.AdTypeName},
                                   {std::string(C::AdFormat), p.AdFormatName},
                                   {std::string(C::Currency), C::Usd},
                                   {std::string(C::Value), p.Revenue}};
  analytics->SendEvent(C::AdImpression, &properties, false);
  analytics->SendEvent(C::CustomAdImpression, &properties, false);
}

// ---- installer

FirebaseInstaller::FirebaseInstaller() {
  A::BindSettingsSection(Velmora::ServiceLocator(), &Core::Settings::FirebaseSettings);
}

void FirebaseInstaller::InstallAnalyticsMediationAds(Ptr<A::IAnalyticsMediationAdsService> service) {
  // The base step runs even for a null service; only the Firebase role is skipped in that case.
  AbstractAnalyticsInstaller::InstallAnalyticsMediationAds(service);
  if (!service) return;
  auto role = std::make_shared<FirebaseAnalyticsMediationAds>(
      Ptr<A::IAnalyticsMediationAdsService>::FromRaw(service.get()), Ptr<A::IAnalytics>(Service()));
  // One role object serves all three types, so the override sets are read once. Milestone refuses
  // banners, which leaves them with impression events only.
  for (A::AdType type : {A::AdType::Banner, A::AdType::Interstitial, A::AdType::RewardedVideo})
    AddAnalyticsAds(service, role, type);
}

void FirebaseInstaller::InstallAnalyticsGame(Ptr<A::IAnalyticsGameService> service) {
  AbstractAnalyticsInstaller::InstallAnalyticsGame(service);
  if (service) service->AddAnalyticsGame(std::make_shared<FirebaseAnalyticsGame>(service, Ptr<A::IAnalytics>(Service())));
}

// Registers the installer only; the dependency check waits for the service's Initialize.
void FirebaseConfiguration::Configure() {
  Velmora::ServiceLocator().AddInstaller(std::make_shared<FirebaseInstaller>());
}

ENGINE_LOAD_HOOK(Engine::LoadPhase::BeforeFirstScene, &FirebaseConfiguration::Configure)

}  // namespace VelmoraSDK::Module::Firebase
