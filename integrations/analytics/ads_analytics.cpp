/*
 * Turns ad, mediation and cross-promotion steps into analytics events. The two services hold lists
 * of roles, by ad type or for mediation as a whole, and pass each call on to the roles registered
 * for it. A role builds the properties and sends the event under a name supplied by its subclass,
 * where an empty name can switch some events off. Counting roles stamp events with Number and
 * Retry, so the order of calls decides which load or show an event belongs to. The fully watched
 * totals are kept apart from those counters, in PlayerPrefs.
 */
#include "integrations/analytics/ads_analytics.hpp"

#include <algorithm>
#include <charconv>
#include <functional>

#include <fmt/format.h>

#include "engine/clock.hpp"
#include "engine/prefs.hpp"
#include "integrations/sdk/velmora.hpp"
#include "platform/device/device_facts.hpp"
#include "platform/services/stand_in.hpp"

namespace VelmoraSDK::Module::Analytics {

namespace E = AdAnalyticsEvents;

// Readable name for log messages; AdTypeWord gives the separate words used in event names. A value
// outside the enum falls through to "Unknown".
std::string_view ToString(AdType type) {
  switch (type) {
    case AdType::None: return "None";
    case AdType::RewardedVideo: return "RewardedVideo";
    case AdType::Interstitial: return "Interstitial";
    case AdType::Banner: return "Banner";
    case AdType::InGameAds: return "InGameAds";
  }
  return "Unknown";
}

// These words become part of the event names built by SendCustom, so changing one renames events.
// None shares "unknown" with unlisted values.
std::string_view AdAnalyticsEvents::AdTypeWord(AdType type) {
  switch (type) {
    case AdType::RewardedVideo: return "reward";
    case AdType::Interstitial: return "inter";
    case AdType::Banner: return "banner";
    case AdType::InGameAds: return "ingameads";
    default: return "unknown";
  }
}

// Without a device service the result keeps the defaults of DeviceVolume.
DeviceVolume ReadDeviceVolume() {
  DeviceVolume out;
  if (auto facts = Platform::Services::Clients::Get<Platform::Device::IDeviceFacts>()) {
    out.Volume = facts->MediaVolume();
    out.IsMuted = facts->MediaMuted();
  }
  return out;
}

namespace {

// to_chars ignores the locale, so 0.5 is always written "0.5" and never with a comma. It writes
// the shortest text that reads back as the same float; if conversion failed, the result would be
// empty.
std::string InvariantText(float value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, ec == std::errc() ? end : buffer);
}

// Refuses null and anything already in the list. Shared pointers compare by address, so two
// separate roles of the same class are both accepted.
template <typename List, typename T>
bool AddOnce(List& list, const T& item) {
  if (!item || std::find(list.begin(), list.end(), item) != list.end()) return false;
  list.push_back(item);
  return true;
}

}  // namespace

// ---- mediation roles

void AbstractAnalyticsAdMediations::SendCustom(std::string_view nameTemplate, const CustomAdapterRequestAdData& data,
                                               Step step) {
  if (!analytics) return;
  EventProperties properties{{std::string(E::Mediation), data.Mediation}, {std::string(E::Adapter), data.Adapter}};
  // Elapsed time goes with a response, a timeout and an error, but not with the request, which has
  // nothing to measure yet.
  const std::string time = InvariantText(data.Time);
  if (step == Step::Response || step == Step::Timeout) properties.Set(std::string(E::Time), time);
  if (step == Step::Error) {
    properties.Set(std::string(E::ErrorCode), data.ErrorCode);
    properties.Set(std::string(E::ErrorText), data.ErrorMessage);
    properties.Set(std::string(E::Time), time);
  }
  // The adapter's own extra entries go in after the standard ones.
  for (const auto& [key, value] : data.Data) properties.Set(key, value);
  // The type's word fills the placeholder: a template "x_{}" with RewardedVideo becomes
  // "x_reward". The template is known only at run time, so fmt cannot check it while compiling,
  // and a malformed one throws.
  analytics->SendEvent(fmt::format(fmt::runtime(nameTemplate), E::AdTypeWord(data.AdType)), &properties, false);
}

void AbstractAnalyticsAdMediations::SendCustomAdapterAdRequestStart(const CustomAdapterRequestAdData& data) {
  SendCustom(E::CustomAdRequest, data, Step::Request);
}
void AbstractAnalyticsAdMediations::SendCustomAdapterAdRequestSuccess(const CustomAdapterRequestAdData& data) {
  SendCustom(E::CustomAdResponse, data, Step::Response);
}
void AbstractAnalyticsAdMediations::SendCustomAdapterAdRequestFail(const CustomAdapterRequestAdData& data) {
  SendCustom(E::CustomAdResponseError, data, Step::Error);
}
void AbstractAnalyticsAdMediations::SendCustomAdapterAdRequestTimeout(const CustomAdapterRequestAdData& data) {
  SendCustom(E::CustomAdResponseTimeout, data, Step::Timeout);
}

void AbstractAnalyticsAdMediations::SendMediationInit(std::string_view mediationName, std::string_view version) {
  if (!analytics) return;
  EventProperties properties{{std::string(E::Mediation), mediationName}, {std::string(E::Version), version}};
  // The three mediation init events pass true as the last argument, where the custom adapter
  // events pass false.
  analytics->SendEvent(E::MediationInit, &properties, true);
}
void AbstractAnalyticsAdMediations::SendMediationInitSuccess(std::string_view mediationName) {
  if (!analytics) return;
  EventProperties properties{{std::string(E::Mediation), mediationName}};
  analytics->SendEvent(E::MediationInitSuccess, &properties, true);
}
void AbstractAnalyticsAdMediations::SendMediationInitFail(std::string_view mediationName) {
  if (!analytics) return;
  EventProperties properties{{std::string(E::Mediation), mediationName}};
  analytics->SendEvent(E::MediationInitError, &properties, true);
}

// ---- plain ad roles

bool AbstractAnalyticsMediationAds::IsShouldNotify(int value, int max, const std::set<int>* override) {
  // An override set replaces the standard rule entirely, max included. Without one, multiples of
  // five up to max qualify: with max 20, the values 5 and 20 pass while 7 and 25 do not. Zero
  // passes as well when max is not negative.
  if (override) return override->contains(value);
  return value % 5 == 0 && value <= max;
}

const AnalyticsEventsOverrideData* AbstractAnalyticsMediationAds::GetConstantsOverride(
    AnalyticsOverridableModule module) {
  return AnalyticsEventsOverrideSettings::OverrideFor(module);
}

// ---- counting ad roles

AbstractAnalyticsMediationAdsWithCounters::AbstractAnalyticsMediationAdsWithCounters(
    Ptr<IAnalyticsGameService> gameService, Ptr<IAnalytics> analytics)
    : analytics(std::move(analytics)), _gameService(std::move(gameService)) {
  // A level event starts a new de-duplication window.
  if (_gameService) _anyEventToken = _gameService->OnAnyEventSent().Add([this] { lastAdNeededLogByMediation.clear(); });
}

// The handler captures this, so it has to be removed before the map it clears is destroyed.
AbstractAnalyticsMediationAdsWithCounters::~AbstractAnalyticsMediationAdsWithCounters() {
  if (_gameService) _gameService->OnAnyEventSent().Remove(_anyEventToken);
}

// Common start of the counting roles' events. Callers add the number, placement and other fields
// afterwards; impression data is copied only when asked for, as SendAdImpressionReceived does.
EventProperties AbstractAnalyticsMediationAdsWithCounters::CreateParameters(const MediationAdActionParams& p,
                                                                            bool includeImpressionData,
                                                                            bool includeMediation) const {
  EventProperties properties;
  if (includeMediation) properties.Set(std::string(MediationParameter()), p.MediationName);
  if (includeImpressionData)
    for (const auto& [key, value] : p.GetImpressionParameters()) properties.Set(key, value);
  return properties;
}

// Shared body for clicked, show, closed and fully watched events. It reads Number without changing
// it, so a caller that advances the counter must do so afterwards.
void AbstractAnalyticsMediationAdsWithCounters::SendNumbered(std::string_view eventName,
                                                             const MediationAdActionParams& p, bool force) {
  if (!analytics) return;
  EventProperties properties = CreateParameters(p, false, true);
  properties.Set(std::string(NumberParameter()), Number);
  properties.Set(std::string(PlacementParameter()), p.Placement);
  properties.Set(std::string(CreativeIdParameter()), p.CreativeId);
  analytics->SendEvent(eventName, &properties, force);
}

// Reports the counters and leaves them alone; the banner role overrides this to advance them after
// a load.
void AbstractAnalyticsMediationAdsWithCounters::SendAdLoaded(const MediationAdActionParams& p) {
  if (!analytics) return;
  EventProperties properties = CreateParameters(p, false, true);
  properties.Set(std::string(NumberParameter()), Number);
  properties.Set(std::string(RetryParameter()), Retry);
  properties.Set(std::string(AdNetworkParameter()), p.AdNetworkName);
  properties.Set(std::string(CreativeIdParameter()), p.CreativeId);
  analytics->SendEvent(LoadedEventName(), &properties, false);
}

void AbstractAnalyticsMediationAdsWithCounters::SendAdLoadFailed(const MediationAdActionParams& p) {
  if (analytics) {
    EventProperties properties = CreateParameters(p, false, true);
    properties.Set(std::string(NumberParameter()), Number);
    properties.Set(std::string(RetryParameter()), Retry);
    properties.Set(std::string(ErrorCodeParameter()), p.ErrorCode);
    properties.Set(std::string(ErrorMessageParameter()), p.ErrorMessage);
    analytics->SendEvent(LoadFailedEventName(), &properties, false);
  }
  // Counted after sending, and even without analytics. Starting from 0, two failures report 0 and
  // 1, and a load that then succeeds reports 2.
  ++Retry;
}

void AbstractAnalyticsMediationAdsWithCounters::SendAdImpressionReceived(const MediationAdActionParams& p) {
  if (!analytics) return;
  EventProperties properties = CreateParameters(p, true, true);
  const bool banner = p.AdType == AdType::Banner;
  // A banner's Number has already moved on when it loaded, so one is taken off to name the banner
  // on screen: loaded as 3, the counter stands at 4 and the impression reports 3. Full-screen
  // types advance on close, so theirs still fits.
  properties.Set(std::string(NumberParameter()), banner ? Number - 1 : Number);
  properties.Set(std::string(CreativeIdParameter()), p.CreativeId);
  analytics->SendEvent(ImpressionEventName(), &properties, false);
}

void AbstractAnalyticsMediationAdsWithCounters::SendAdClicked(const MediationAdActionParams& p) {
  // Clicks are the only numbered events here sent with force set.
  SendNumbered(ClickedEventName(), p, true);
}

// Drops repeats, since the need for an ad may be reported many times in a row. An event is skipped
// when mediation, placement and cached state match the last one sent and the delay has not passed.
// A level event empties the log, so the next call is sent regardless.
void AbstractAnalyticsMediationAdsWithCounters::SendAdNeeded(const MediationAdActionParams& p) {
  if (!analytics || NeededEventName().empty()) return;
  // Any result other than NotAvailable counts as a cached ad.
  AdNeededEventLog entry{Engine::LocalClock::Now(), p.MediationName, p.Placement,
                         p.ActionResultType != AdActionResultType::NotAvailable};
  // Two different pairs can share a hash, which is why the strings are compared again below. On
  // such a clash the newer entry replaces the older one.
  const std::size_t key = std::hash<std::string>{}(entry.Mediation) * 31u + std::hash<std::string>{}(entry.Placement);
  auto it = lastAdNeededLogByMediation.find(key);
  if (it != lastAdNeededLogByMediation.end()) {
    const AdNeededEventLog& last = it->second;
    const auto elapsed = std::chrono::duration<double>(entry.TimeStamp - last.TimeStamp).count();
    // Time runs from the last event sent, not the last call. With a delay of 10 seconds, calls at
    // 0, 6 and 12 send the first and third. A change in cached state is sent at once.
    if (last.Mediation == entry.Mediation && last.Placement == entry.Placement && last.IsAdCached == entry.IsAdCached &&
        elapsed <= AdNeededEventDelaySeconds())
      return;
  }
  EventProperties properties = CreateParameters(p, false, true);
  properties.Set(std::string(NumberParameter()), Number);
  properties.Set(std::string(IsAdCachedParameter()), entry.IsAdCached);
  properties.Set(std::string(PlacementParameter()), p.Placement);
  analytics->SendEvent(NeededEventName(), &properties, false);
  // Stored only when an event was sent, so skipped repeats do not extend the window. The move
  // comes last because entry is still read above.
  lastAdNeededLogByMediation[key] = std::move(entry);
}

void AbstractAnalyticsMediationAdsWithCounters::SendAdTryShow(const MediationAdActionParams& p) {
  if (!analytics || TryShowEventName().empty()) return;
  // Volume is read at the moment of the attempt, and only after the checks show that the event
  // will be sent.
  const DeviceVolume volume = ReadDeviceVolume();
  EventProperties properties = CreateParameters(p, false, true);
  properties.Set(std::string(NumberParameter()), Number);
  properties.Set(std::string(PlacementParameter()), p.Placement);
  properties.Set(std::string(CreativeIdParameter()), p.CreativeId);
  properties.Set(std::string(DeviceVolumeParameter()), InvariantText(volume.Volume));
  properties.Set(std::string(DeviceIsMutedParameter()), volume.IsMuted);
  analytics->SendEvent(TryShowEventName(), &properties, false);
}

// Carries Retry along with Number, so repeated requests for the same ad can be told apart after
// load failures.
void AbstractAnalyticsMediationFullscreenAdsWithCounters::SendAdRequested(const MediationAdActionParams& p) {
  if (!analytics) return;
  EventProperties properties = CreateParameters(p, false, true);
  properties.Set(std::string(NumberParameter()), Number);
  properties.Set(std::string(RetryParameter()), Retry);
  analytics->SendEvent(RequestedEventName(), &properties, false);
}

void AbstractAnalyticsMediationFullscreenAdsWithCounters::SendAdShow(const MediationAdActionParams& p) {
  SendNumbered(ShowRequestedEventName(), p, false);
}

// Leaves both counters as they are; a full-screen ad's Number advances only in SendAdClosed.
void AbstractAnalyticsMediationFullscreenAdsWithCounters::SendAdShowFailed(const MediationAdActionParams& p) {
  if (!analytics) return;
  EventProperties properties = CreateParameters(p, false, true);
  properties.Set(std::string(NumberParameter()), Number);
  properties.Set(std::string(PlacementParameter()), p.Placement);
  properties.Set(std::string(ErrorCodeParameter()), p.ErrorCode);
  properties.Set(std::string(ErrorMessageParameter()), p.ErrorMessage);
  properties.Set(std::string(CreativeIdParameter()), p.CreativeId);
  analytics->SendEvent(ShowFailedEventName(), &properties, false);
}

// The close is reported under the current number before the counters move on. With Number 4 and
// Retry 2 the event says 4, and the next request then carries 5 and 0. The counters advance even
// when analytics is absent.
void AbstractAnalyticsMediationFullscreenAdsWithCounters::SendAdClosed(const MediationAdActionParams& p) {
  SendNumbered(ClosedEventName(), p, false);
  Retry = 0;
  ++Number;
}

void AbstractAnalyticsMediationRewardedAdsWithCounters::SendAdFullyWatched(const MediationAdActionParams& p) {
  SendNumbered(FullyWatchedEventName(), p, false);
}

// Unlike the full-screen request, this carries neither Number nor Retry.
void AbstractAnalyticsMediationBannerAdsWithCounters::SendAdRequested(const MediationAdActionParams& p) {
  if (!analytics) return;
  EventProperties properties = CreateParameters(p, false, true);
  analytics->SendEvent(RequestedEventName(), &properties, false);
}

// For banners a load, not a close, ends the cycle. The base method must run first so that the
// event carries the number and retries of this load.
void AbstractAnalyticsMediationBannerAdsWithCounters::SendAdLoaded(const MediationAdActionParams& p) {
  AbstractAnalyticsMediationAdsWithCounters::SendAdLoaded(p);
  ++Number;
  Retry = 0;
}

// Showing and closing a banner share one event that differs only in its on or off value, and
// neither touches the counters.
void AbstractAnalyticsMediationBannerAdsWithCounters::SendVisibility(const MediationAdActionParams& p, bool visible) {
  if (!analytics) return;
  EventProperties properties{{std::string(VisibilityParameter()), visible ? E::On : E::Off},
                             {std::string(PlacementParameter()), p.Placement}};
  analytics->SendEvent(VisibilityEventName(), &properties, false);
}

void AbstractAnalyticsMediationBannerAdsWithCounters::SendAdShow(const MediationAdActionParams& p) {
  SendVisibility(p, true);
}
void AbstractAnalyticsMediationBannerAdsWithCounters::SendAdClosed(const MediationAdActionParams& p) {
  SendVisibility(p, false);
}

// ---- mediation role service

void AnalyticsMediationAdsService::AddAnalyticsAdMediations(std::shared_ptr<IAnalyticsAdMediations> role) {
  if (!AddOnce(_analyticsAdMediations, role)) return;
  if (auto custom = std::dynamic_pointer_cast<IAnalyticsCustomAdapters>(role))
    AddOnce(_analyticsAdMediationsWithCustomAdapters, custom);
}

void AnalyticsMediationAdsService::AddAnalyticsAds(std::shared_ptr<IAnalyticsMediationAds> role, AdType adType) {
  // The list for a type is created by its first registration. Adding null leaves it empty, which
  // FanOut handles as no roles.
  AddOnce(_analyticsAdsByAdType[adType], role);
}

// The count comes from PlayerPrefs and reads 0 until a first view has been stored.
int AnalyticsMediationAdsService::InterstitialWatchedCount() const {
  return Engine::PlayerPrefs::GetInt(InterstitialVideoCountKey, 0);
}
int AnalyticsMediationAdsService::RewardedVideoWatchedCount() const {
  return Engine::PlayerPrefs::GetInt(RewardedVideoCountKey, 0);
}

// Only the two full-screen types are counted; others log an error and give 0.
int AnalyticsMediationAdsService::GetFullViewsCount(AdType adType) {
  switch (adType) {
    case AdType::RewardedVideo: return RewardedVideoWatchedCount();
    case AdType::Interstitial: return InterstitialWatchedCount();
    default:
      Velmora::Logger().LogError("Counting full AdType(" + std::string(ToString(adType)) + ") views not implemented");
      return 0;
  }
}

// The stored count goes up before the roles are told, so a role that reads it includes this view:
// with 9 stored, it sees 10. Other types are passed on without being counted.
void AnalyticsMediationAdsService::SendAdFullyWatched(const MediationAdActionParams& p) {
  if (p.AdType == AdType::RewardedVideo)
    Engine::PlayerPrefs::SetInt(RewardedVideoCountKey, RewardedVideoWatchedCount() + 1);
  else if (p.AdType == AdType::Interstitial)
    Engine::PlayerPrefs::SetInt(InterstitialVideoCountKey, InterstitialWatchedCount() + 1);
  FanOut(p, &IAnalyticsMediationAds::SendAdFullyWatched);
}

// Calls one method, chosen by the member pointer, on the roles for the ad's type. A type without
// roles is ignored.
void AnalyticsMediationAdsService::FanOut(const MediationAdActionParams& p,
                                          void (IAnalyticsMediationAds::*op)(const MediationAdActionParams&)) {
  auto it = _analyticsAdsByAdType.find(p.AdType);
  if (it == _analyticsAdsByAdType.end()) return;
  // The loop runs on a copy, so a role that registers another one during the call cannot
  // invalidate the iteration. The copied pointers also keep the roles alive until it ends.
  const auto roles = it->second;
  for (const auto& role : roles) ((*role).*op)(p);
}

void AnalyticsMediationAdsService::FanOutCustom(
    const CustomAdapterRequestAdData& data, void (IAnalyticsCustomAdapters::*op)(const CustomAdapterRequestAdData&)) {
  // Copied for the same reason as in FanOut, but not split by ad type.
  const auto roles = _analyticsAdMediationsWithCustomAdapters;
  for (const auto& role : roles) ((*role).*op)(data);
}

namespace {
// Serves both services below, each with its own list; it also loops over a copy so that
// registrations during a call do no harm.
template <typename List>
void ForEachMediation(const List& list, const std::function<void(IAnalyticsAdMediations&)>& f) {
  const auto roles = list;
  for (const auto& role : roles) f(*role);
}
}  // namespace

void AnalyticsMediationAdsService::SendMediationInit(std::string_view mediationName, std::string_view version) {
  ForEachMediation(_analyticsAdMediations, [&](auto& r) { r.SendMediationInit(mediationName, version); });
}
void AnalyticsMediationAdsService::SendMediationInitSuccess(std::string_view mediationName) {
  ForEachMediation(_analyticsAdMediations, [&](auto& r) { r.SendMediationInitSuccess(mediationName); });
}
void AnalyticsMediationAdsService::SendMediationInitFail(std::string_view mediationName) {
  ForEachMediation(_analyticsAdMediations, [&](auto& r) { r.SendMediationInitFail(mediationName); });
}

// ---- cross-promotion

void AbstractAnalyticsCrossPromoAdsWithCounters::AddAdParameters(EventProperties& properties,
                                                                 const CrossPromoAdParams& p) {
  properties.Set(std::string(CrossPromoEvents::CreativeId), p.CreativeId);
  properties.Set(std::string(CrossPromoEvents::Source), p.Source);
}

// As in the other cross-promotion events, an empty name in EventNames means that this role does
// not send it.
void AbstractAnalyticsCrossPromoAdsWithCounters::SendAdVisibilityChanged(const CrossPromoAdParams& p, bool isVisible) {
  const Names names = EventNames();
  if (!Analytics || names.Visible.empty()) return;
  EventProperties properties{{std::string(E::Visible), isVisible ? E::On : E::Off},
                             {std::string(E::Placement), p.Placement}};
  Analytics->SendEvent(names.Visible, &properties, false);
}

void AbstractAnalyticsCrossPromoAdsWithCounters::SendAdShow(const CrossPromoAdParams& p) {
  const Names names = EventNames();
  // Advanced before the checks, so a show counts even if its event is not sent. From 0, the show
  // reports 1, and clicks or play errors that follow report 1 too.
  ++Number;
  if (!Analytics || names.Show.empty()) return;
  EventProperties properties{{std::string(E::Number), Number}};
  AddAdParameters(properties, p);
  Analytics->SendEvent(names.Show, &properties, false);
}

void AbstractAnalyticsCrossPromoAdsWithCounters::SendAdClicked(const CrossPromoAdParams& p) {
  const Names names = EventNames();
  if (!Analytics || names.Click.empty()) return;
  EventProperties properties;
  // Set by the role's names, so that only some roles' clicks carry the mediation.
  if (names.ClickHasMediation) properties.Set(std::string(E::Mediation), p.MediationName);
  properties.Set(std::string(E::Number), Number);
  properties.Set(std::string(E::Placement), p.Placement);
  AddAdParameters(properties, p);
  Analytics->SendEvent(names.Click, &properties, true);
}

void AbstractAnalyticsCrossPromoAdsWithCounters::SendAdClosed(const CrossPromoAdParams&) {
  const Names names = EventNames();
  if (!Analytics || names.Hide.empty()) return;
  // The hide event has no properties, hence the null pointer.
  Analytics->SendEvent(names.Hide, nullptr, false);
}

// Reports the number of the current show without advancing it.
void AbstractAnalyticsCrossPromoAdsWithCounters::SendAdPlayError(const CrossPromoAdParams& p) {
  const Names names = EventNames();
  if (!Analytics || names.ShowError.empty()) return;
  EventProperties properties{{std::string(E::Number), Number}};
  AddAdParameters(properties, p);
  properties.Set(std::string(CrossPromoEvents::Error), p.Error);
  Analytics->SendEvent(names.ShowError, &properties, false);
}

void AbstractAnalyticsCrossPromoAdsWithCounters::SendAdLoadingTimeout(const CrossPromoAdParams& p) {
  const Names names = EventNames();
  // Checked before counting, so a role without a timeout event keeps its Number. Otherwise a
  // timeout uses up a number like a show: from 2 it reports 3, and the next show reports 4.
  if (names.Timeout.empty()) return;
  ++Number;
  if (!Analytics) return;
  EventProperties properties{{std::string(E::Number), Number}};
  AddAdParameters(properties, p);
  properties.Set(std::string(CrossPromoEvents::Retry), p.Retry);
  properties.Set(std::string(CrossPromoEvents::Timeout), p.Timeout);
  Analytics->SendEvent(names.Timeout, &properties, false);
}

void AnalyticsCrossPromoAdsService::AddAnalyticsCrossPromoAds(std::shared_ptr<IAnalyticsCrossPromoAds> role,
                                                              AdType adType) {
  AddOnce(_analyticsByAdType[adType], role);
}

// This list is separate from the one in AnalyticsMediationAdsService, so a role has to be added
// here as well to hear this service's init events. Custom adapter support is not looked for.
void AnalyticsCrossPromoAdsService::AddAnalyticsAdMediations(std::shared_ptr<IAnalyticsAdMediations> role) {
  AddOnce(_analyticsAdMediations, role);
}

// Written out because the visibility flag does not fit the one-parameter method pointer that
// FanOut takes.
void AnalyticsCrossPromoAdsService::SendAdVisibilityChanged(const CrossPromoAdParams& p, bool isVisible) {
  auto it = _analyticsByAdType.find(p.AdType);
  if (it == _analyticsByAdType.end()) return;
  const auto roles = it->second;
  for (const auto& role : roles) role->SendAdVisibilityChanged(p, isVisible);
}

// Looks up roles by the promotion's ad type and, like its counterpart above, works on a copy of
// the list.
void AnalyticsCrossPromoAdsService::FanOut(const CrossPromoAdParams& p,
                                           void (IAnalyticsCrossPromoAds::*op)(const CrossPromoAdParams&)) {
  auto it = _analyticsByAdType.find(p.AdType);
  if (it == _analyticsByAdType.end()) return;
  const auto roles = it->second;
  for (const auto& role : roles) ((*role).*op)(p);
}

// Init events go to the mediation roles whatever ad types the promotion roles were registered for.
void AnalyticsCrossPromoAdsService::SendMediationInit(std::string_view mediationName, std::string_view version) {
  ForEachMediation(_analyticsAdMediations, [&](auto& r) { r.SendMediationInit(mediationName, version); });
}
void AnalyticsCrossPromoAdsService::SendMediationInitSuccess(std::string_view mediationName) {
  ForEachMediation(_analyticsAdMediations, [&](auto& r) { r.SendMediationInitSuccess(mediationName); });
}
void AnalyticsCrossPromoAdsService::SendMediationInitFail(std::string_view mediationName) {
  ForEachMediation(_analyticsAdMediations, [&](auto& r) { r.SendMediationInitFail(mediationName); });
}

}  // namespace VelmoraSDK::Module::Analytics
