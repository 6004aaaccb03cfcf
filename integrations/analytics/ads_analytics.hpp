/*
 * Turns calls from the ad layer into analytics events through two parallel services, one for
 * mediation ads and one for cross-promotion. Adapters derive roles from the abstract bases and
 * register them with a service, ad roles under an AdType; the service then hands each call and its
 * parameters on to them. The counting roles take their event names from virtual methods, so a new
 * ad type or adapter overrides names rather than sending logic. Counters live in the role object,
 * not in the service, so they last only as long as that role. Register roles before the first call
 * they should see, since neither service has a member that keeps past calls.
 */
#pragma once
// Advertising analytics: the role services that fan each step of an ad's
// life out to the roles the adapters registered per ad type, the role bases
// with their counters, retries and the ad-needed de-duplication, and the
// stored counts of fully watched ads.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.hpp"
#include "integrations/analytics/analytics.hpp"

namespace VelmoraSDK::Module::Analytics {

// The values are separate bits, but the services use them as plain map keys. A combined value such
// as 3 (RewardedVideo | Interstitial) would be a key of its own and would not match the roles
// registered under 1 or 2.
enum class AdType { None = 0, RewardedVideo = 1, Interstitial = 2, Banner = 4, InGameAds = 8 };
std::string_view ToString(AdType type);
// Zero is Error, not a neutral value, so a zeroed variable reads as a failure. Code that has no
// result yet must say Unknown (-1) explicitly, as MediationAdActionParams does.
enum class AdActionResultType { Error = 0, Success = 1, Skip = 2, NoInternet = 3, NotAvailable = 4, Unknown = -1 };

// What the ad layer passes with every ad call.
struct MediationAdActionParams {
  std::string MediationName;
  std::string AdFormatName;
  std::string AdNetworkName;
  std::string CountryCode;
  double Revenue = 0.0;
  EventProperties ImpressionParameters;
  // The member has the same name as the enum and hides it inside the struct, so the type is
  // written with its namespace. Dropping the qualifier would give the name AdType two meanings in
  // one class, which C++ does not allow.
  Analytics::AdType AdType = Analytics::AdType::None;
  // Starts as Unknown so that a caller who leaves the result unset is not mistaken for one
  // reporting Error, which is 0.
  AdActionResultType ActionResultType = AdActionResultType::Unknown;
  int ErrorCode = 0;
  std::string ErrorMessage;
  std::string Placement;
  std::string CreativeId;
  std::string AdTypeName;
  // Hands out a reference to the member without copying. It is valid only while this struct lives,
  // so a role that keeps the properties beyond the call must copy them.
  const EventProperties& GetImpressionParameters() const { return ImpressionParameters; }
};

// One struct serves all four stages of a custom adapter request. ErrorCode and ErrorMessage keep
// their defaults, 0 and empty, unless the caller fills them in.
struct CustomAdapterRequestAdData {
  std::string Mediation;
  std::string Adapter;
  Analytics::AdType AdType = Analytics::AdType::None;
  float Time = 0.f;
  int ErrorCode = 0;
  std::string ErrorMessage;
  EventProperties Data;
};

namespace AdAnalyticsEvents {
// These views point at string literals, which live for the whole program, so the name methods
// below can return them by value without any lifetime concern. Being inline, each constant is one
// object however many sources include the header.
inline constexpr std::string_view RewardRequest = "ad_reward_request", InterRequest = "ad_inter_request",
                                  BannerRequest = "ad_banner_request";
inline constexpr std::string_view RewardResponse = "ad_reward_response", InterResponse = "ad_inter_response",
                                  BannerResponse = "ad_banner_response";
inline constexpr std::string_view RewardResponseError = "ad_reward_response_error",
                                  InterResponseError = "ad_inter_response_error",
                                  BannerResponseError = "ad_banner_response_error";
inline constexpr std::string_view RewardNeeded = "ad_reward_needed", InterNeeded = "ad_inter_needed";
inline constexpr std::string_view RewardTryShow = "ad_reward_try_show", InterTryShow = "ad_inter_try_show";
inline constexpr std::string_view RewardShow = "ad_reward_show", InterShow = "ad_inter_show",
                                  BannerVisible = "ad_banner_visible";
inline constexpr std::string_view RewardShowError = "ad_reward_show_error", InterShowError = "ad_inter_show_error";
inline constexpr std::string_view RewardFull = "ad_reward_full";
inline constexpr std::string_view RewardClose = "ad_reward_close", InterClose = "ad_inter_close";
inline constexpr std::string_view RewardClick = "ad_reward_click", InterClick = "ad_inter_click",
                                  BannerClick = "ad_banner_click";
inline constexpr std::string_view RewardIlrd = "ad_reward_ilrd", InterIlrd = "ad_inter_ilrd",
                                  BannerIlrd = "ad_banner_ilrd";
inline constexpr std::string_view MediationInit = "med_sdk_init", MediationInitSuccess = "med_sdk_init_success",
                                  MediationInitError = "med_sdk_init_error";
// These four are templates, not finished event names: {0} must be replaced before sending. With
// the word "reward" in its place, the first becomes "custom_ad_reward_request".
inline constexpr std::string_view CustomAdRequest = "custom_ad_{0}_request", CustomAdResponse = "custom_ad_{0}_response",
                                  CustomAdResponseError = "custom_ad_{0}_response_error",
                                  CustomAdResponseTimeout = "custom_ad_{0}_response_timeout";
// Parameter keys, as opposed to the event names above. The counting roles reach many of them
// through virtual methods, so an adapter can rename a key for itself without touching the shared
// constant.
inline constexpr std::string_view Mediation = "med", Adapter = "adapter", Time = "time", Version = "ver",
                                  Number = "num", Retry = "retry", ErrorCode = "errcode", ErrorText = "errtext",
                                  Visible = "visible", AdInCache = "ad_in_cache", Placement = "placement",
                                  AdNetwork = "ad_network", CreativeId = "creative_id",
                                  VolumeMusicValue = "volume_music_value", VolumeMusicMuted = "volume_music_muted";
inline constexpr std::string_view On = "on", Off = "off";
// "reward", "inter", "banner", "ingameads", else "unknown".
std::string_view AdTypeWord(AdType type);
}  // namespace AdAnalyticsEvents

namespace CrossPromoEvents {
inline constexpr std::string_view CreativeId = "creative_id", Source = "source", Error = "error", Retry = "retry",
                                  Timeout = "timeout";
}  // namespace CrossPromoEvents

// The device's media volume (0..1) and mute state.
struct DeviceVolume {
  float Volume = 1.f;
  bool IsMuted = false;
};
// Returns the state by value, a snapshot that does not follow later volume changes. Call it again
// for each event that needs the current level.
DeviceVolume ReadDeviceVolume();

// ---- mediation roles

class IAnalyticsAdMediations {
 public:
  virtual ~IAnalyticsAdMediations() = default;
  // Both arguments are views into the caller's text and are only sure to be valid during the call.
  // An implementation that stores them or uses them later must make its own string.
  virtual void SendMediationInit(std::string_view mediationName, std::string_view version) = 0;
  virtual void SendMediationInitSuccess(std::string_view mediationName) = 0;
  virtual void SendMediationInitFail(std::string_view mediationName) = 0;
};

// Kept apart from IAnalyticsAdMediations so that a role can report mediation start-up without
// handling custom adapters. AnalyticsMediationAdsService holds the roles with this interface in a
// separate list.
class IAnalyticsCustomAdapters {
 public:
  virtual ~IAnalyticsCustomAdapters() = default;
  virtual void SendCustomAdapterAdRequestStart(const CustomAdapterRequestAdData& data) = 0;
  virtual void SendCustomAdapterAdRequestSuccess(const CustomAdapterRequestAdData& data) = 0;
  virtual void SendCustomAdapterAdRequestFail(const CustomAdapterRequestAdData& data) = 0;
  virtual void SendCustomAdapterAdRequestTimeout(const CustomAdapterRequestAdData& data) = 0;
};

// Joins two unrelated interfaces in one object, so a single role can stand in both lists of the
// mediation service.
class AbstractAnalyticsAdMediations : public IAnalyticsAdMediations, public IAnalyticsCustomAdapters {
 public:
  // The parameter and the member share a name: the initializer moves the parameter into the
  // member. Inside the constructor body the plain name would mean the emptied parameter, so code
  // added there should use this->analytics.
  explicit AbstractAnalyticsAdMediations(Ptr<IAnalytics> analytics) : analytics(std::move(analytics)) {}
  void SendCustomAdapterAdRequestStart(const CustomAdapterRequestAdData& data) override;
  void SendCustomAdapterAdRequestSuccess(const CustomAdapterRequestAdData& data) override;
  void SendCustomAdapterAdRequestFail(const CustomAdapterRequestAdData& data) override;
  void SendCustomAdapterAdRequestTimeout(const CustomAdapterRequestAdData& data) override;
  void SendMediationInit(std::string_view mediationName, std::string_view version) override;
  void SendMediationInitSuccess(std::string_view mediationName) override;
  void SendMediationInitFail(std::string_view mediationName) override;

 protected:
  Ptr<IAnalytics> analytics;

 private:
  // Passed to SendCustom next to the name template, because the stage cannot be read from the
  // template text alone. Template and step must agree at each call; the compiler does not check
  // the pairing.
  enum class Step { Request, Response, Error, Timeout };
  void SendCustom(std::string_view nameTemplate, const CustomAdapterRequestAdData& data, Step step);
};

// ---- ad roles

class IAnalyticsMediationAds {
 public:
  virtual ~IAnalyticsMediationAds() = default;
  virtual void SendAdRequested(const MediationAdActionParams& p) = 0;
  virtual void SendAdLoaded(const MediationAdActionParams& p) = 0;
  virtual void SendAdLoadFailed(const MediationAdActionParams& p) = 0;
  virtual void SendAdTryShow(const MediationAdActionParams& p) = 0;
  virtual void SendAdShow(const MediationAdActionParams& p) = 0;
  virtual void SendAdShowFailed(const MediationAdActionParams& p) = 0;
  virtual void SendAdNeeded(const MediationAdActionParams& p) = 0;
  virtual void SendAdFullyWatched(const MediationAdActionParams& p) = 0;
  virtual void SendAdClosed(const MediationAdActionParams& p) = 0;
  virtual void SendAdClicked(const MediationAdActionParams& p) = 0;
  virtual void SendAdImpressionReceived(const MediationAdActionParams& p) = 0;
};

// Declared ahead because the role base below holds a pointer to the service, while the service
// interface itself derives from IAnalyticsMediationAds and can only be defined later.
class IAnalyticsMediationAdsService;

// For adapters that send only milestones: every operation does nothing here.
class AbstractAnalyticsMediationAds : public IAnalyticsMediationAds {
 public:
  // Takes the service as well as the analytics target, so that a derived role can ask it for
  // GetFullViewsCount when it decides whether a milestone is reached.
  AbstractAnalyticsMediationAds(Ptr<IAnalyticsMediationAdsService> service, Ptr<IAnalytics> analytics)
      : AnalyticsMediationAdsService(std::move(service)), analytics(std::move(analytics)) {}
  // The empty bodies let a derived role override just the steps it reports. A misspelled method in
  // a derived class would leave the empty one in force without any error, so mark each one
  // override.
  void SendAdRequested(const MediationAdActionParams&) override {}
  void SendAdLoaded(const MediationAdActionParams&) override {}
  void SendAdLoadFailed(const MediationAdActionParams&) override {}
  void SendAdTryShow(const MediationAdActionParams&) override {}
  void SendAdShow(const MediationAdActionParams&) override {}
  void SendAdShowFailed(const MediationAdActionParams&) override {}
  void SendAdNeeded(const MediationAdActionParams&) override {}
  void SendAdFullyWatched(const MediationAdActionParams&) override {}
  void SendAdClosed(const MediationAdActionParams&) override {}
  void SendAdClicked(const MediationAdActionParams&) override {}
  void SendAdImpressionReceived(const MediationAdActionParams&) override {}

  // With an override set, exactly its values; else multiples of 5 up to max.
  static bool IsShouldNotify(int value, int max, const std::set<int>* override);
  static const AnalyticsEventsOverrideData* GetConstantsOverride(AnalyticsOverridableModule module);

 protected:
  Ptr<IAnalyticsMediationAdsService> AnalyticsMediationAdsService;
  Ptr<IAnalytics> analytics;
};

// What is remembered about an earlier ad-needed event, for comparison with the next one. TimeStamp
// is wall-clock time and has to be compared with system_clock, not with a steady clock.
struct AdNeededEventLog {
  std::chrono::system_clock::time_point TimeStamp;
  std::string Mediation;
  std::string Placement;
  bool IsAdCached = false;
};

// Holds the sending logic and counters common to banner and full-screen ads, and leaves the event
// names to derived classes. It derives straight from the interface, not from
// AbstractAnalyticsMediationAds, so it has neither a service pointer nor the milestone helpers.
class AbstractAnalyticsMediationAdsWithCounters : public IAnalyticsMediationAds {
 public:
  AbstractAnalyticsMediationAdsWithCounters(Ptr<IAnalyticsGameService> gameService, Ptr<IAnalytics> analytics);
  ~AbstractAnalyticsMediationAdsWithCounters() override;

  // An adapter overrides this and the methods below to use its own parameter keys. They return
  // views, so an override must return a literal or other long-lived text; a view of a local string
  // would dangle as soon as the method returns.
  virtual std::string_view MediationParameter() const { return AdAnalyticsEvents::Mediation; }
  virtual std::string_view RetryParameter() const { return AdAnalyticsEvents::Retry; }
  virtual std::string_view NumberParameter() const { return AdAnalyticsEvents::Number; }
  virtual std::string_view ErrorCodeParameter() const { return AdAnalyticsEvents::ErrorCode; }
  virtual std::string_view ErrorMessageParameter() const { return AdAnalyticsEvents::ErrorText; }
  virtual std::string_view IsAdCachedParameter() const { return AdAnalyticsEvents::AdInCache; }
  virtual std::string_view PlacementParameter() const { return AdAnalyticsEvents::Placement; }
  virtual std::string_view CreativeIdParameter() const { return AdAnalyticsEvents::CreativeId; }
  virtual std::string_view AdNetworkParameter() const { return AdAnalyticsEvents::AdNetwork; }
  virtual std::string_view DeviceVolumeParameter() const { return AdAnalyticsEvents::VolumeMusicValue; }
  virtual std::string_view DeviceIsMutedParameter() const { return AdAnalyticsEvents::VolumeMusicMuted; }
  // Pure, as are the next three, because loading, impressions and clicks exist for banner and
  // full-screen ads alike and have no common default name.
  virtual std::string_view LoadedEventName() const = 0;
  virtual std::string_view LoadFailedEventName() const = 0;
  virtual std::string_view ImpressionEventName() const = 0;
  virtual std::string_view ClickedEventName() const = 0;
  // An empty name by default, not a pure method, because banners have no such event. The rewarded
  // and interstitial classes override it; the banner class leaves it empty and turns SendAdNeeded
  // into a no-op. The same holds for TryShowEventName.
  virtual std::string_view NeededEventName() const { return {}; }
  virtual std::string_view TryShowEventName() const { return {}; }
  // Length of the ad-needed de-duplication window in seconds. Interstitials shorten it to 15.
  virtual int AdNeededEventDelaySeconds() const { return 60; }

  void SendAdLoadFailed(const MediationAdActionParams& p) override;
  void SendAdImpressionReceived(const MediationAdActionParams& p) override;
  void SendAdClicked(const MediationAdActionParams& p) override;
  void SendAdNeeded(const MediationAdActionParams& p) override;
  // Empty here because the event name for a request is first declared in the derived classes. Both
  // the full-screen and the banner class override this method.
  void SendAdRequested(const MediationAdActionParams&) override {}
  void SendAdLoaded(const MediationAdActionParams& p) override;
  void SendAdTryShow(const MediationAdActionParams& p) override;
  void SendAdShow(const MediationAdActionParams&) override {}
  // The full-screen class overrides this. The banner class does not, so a failed banner show sends
  // nothing from here.
  void SendAdShowFailed(const MediationAdActionParams&) override {}
  // Only the rewarded class overrides this, so interstitial and banner counting roles send nothing
  // when an ad has been watched to its end.
  void SendAdFullyWatched(const MediationAdActionParams&) override {}
  void SendAdClosed(const MediationAdActionParams&) override {}

  // Retry and Number are public and per object. A role object registered under two ad types would
  // mix their counts, so use one object for each type.
  int Retry = 0;
  // Starts at 1, while the cross-promotion roles start theirs at 0. Check where each is increased
  // before merging the two or changing a start value, or the numbers sent will shift by one.
  int Number = 1;

 protected:
  // Const, so building parameters cannot advance Retry or Number; counting has to happen in the
  // send methods. The two flags sit side by side and have the same type, so a swapped pair
  // compiles: the first is for impression data, the second for the mediation name.
  EventProperties CreateParameters(const MediationAdActionParams& p, bool includeImpressionData,
                                   bool includeMediation) const;
  // Sends the event with "num", "placement", "creative_id" after "med".
  void SendNumbered(std::string_view eventName, const MediationAdActionParams& p, bool force);
  Ptr<IAnalytics> analytics;

 private:
  // Keyed by a number rather than by text; the mediation and placement strings are kept in the
  // entry itself. The map belongs to the role, so two roles do not suppress each other's ad-needed
  // events.
  std::map<std::size_t, AdNeededEventLog> lastAdNeededLogByMediation;
  Ptr<IAnalyticsGameService> _gameService;
  // Members are destroyed in reverse order of declaration, so this token goes first, while
  // _gameService and the log map still exist. Keep it last, so that nothing tied to it can outlive
  // the members above.
  Engine::EventToken _anyEventToken;
};

// Rewarded and interstitial ads share their table rows.
class AbstractAnalyticsMediationFullscreenAdsWithCounters : public AbstractAnalyticsMediationAdsWithCounters {
 public:
  using AbstractAnalyticsMediationAdsWithCounters::AbstractAnalyticsMediationAdsWithCounters;
  // These four names are pure here rather than in the counting base, because banners report
  // showing and closing through a single visibility event instead.
  virtual std::string_view RequestedEventName() const = 0;
  virtual std::string_view ShowRequestedEventName() const = 0;
  virtual std::string_view ShowFailedEventName() const = 0;
  virtual std::string_view ClosedEventName() const = 0;

  void SendAdRequested(const MediationAdActionParams& p) override;
  void SendAdShow(const MediationAdActionParams& p) override;
  void SendAdShowFailed(const MediationAdActionParams& p) override;
  void SendAdClosed(const MediationAdActionParams& p) override;
};

// Supplies only names and a delay; all sending is inherited. It does not override
// SendAdFullyWatched, so that step stays the empty one from the counting base.
class AbstractAnalyticsMediationInterAdsWithCounters : public AbstractAnalyticsMediationFullscreenAdsWithCounters {
 public:
  using AbstractAnalyticsMediationFullscreenAdsWithCounters::AbstractAnalyticsMediationFullscreenAdsWithCounters;
  std::string_view RequestedEventName() const override { return AdAnalyticsEvents::InterRequest; }
  std::string_view ShowRequestedEventName() const override { return AdAnalyticsEvents::InterShow; }
  std::string_view ShowFailedEventName() const override { return AdAnalyticsEvents::InterShowError; }
  std::string_view ClosedEventName() const override { return AdAnalyticsEvents::InterClose; }
  std::string_view LoadedEventName() const override { return AdAnalyticsEvents::InterResponse; }
  std::string_view LoadFailedEventName() const override { return AdAnalyticsEvents::InterResponseError; }
  std::string_view ImpressionEventName() const override { return AdAnalyticsEvents::InterIlrd; }
  std::string_view ClickedEventName() const override { return AdAnalyticsEvents::InterClick; }
  std::string_view NeededEventName() const override { return AdAnalyticsEvents::InterNeeded; }
  std::string_view TryShowEventName() const override { return AdAnalyticsEvents::InterTryShow; }
  // Shorter than the 60 seconds of the base and of rewarded ads. Two ad-needed calls 20 seconds
  // apart fall inside the rewarded window but outside this one.
  int AdNeededEventDelaySeconds() const override { return 15; }
};

class AbstractAnalyticsMediationRewardedAdsWithCounters : public AbstractAnalyticsMediationFullscreenAdsWithCounters {
 public:
  using AbstractAnalyticsMediationFullscreenAdsWithCounters::AbstractAnalyticsMediationFullscreenAdsWithCounters;
  std::string_view RequestedEventName() const override { return AdAnalyticsEvents::RewardRequest; }
  std::string_view ShowRequestedEventName() const override { return AdAnalyticsEvents::RewardShow; }
  std::string_view ShowFailedEventName() const override { return AdAnalyticsEvents::RewardShowError; }
  std::string_view ClosedEventName() const override { return AdAnalyticsEvents::RewardClose; }
  // First declared at this level because no other ad type has a full-view event. Unlike the names
  // around it, it overrides nothing.
  virtual std::string_view FullyWatchedEventName() const { return AdAnalyticsEvents::RewardFull; }
  std::string_view LoadedEventName() const override { return AdAnalyticsEvents::RewardResponse; }
  std::string_view LoadFailedEventName() const override { return AdAnalyticsEvents::RewardResponseError; }
  std::string_view ImpressionEventName() const override { return AdAnalyticsEvents::RewardIlrd; }
  std::string_view ClickedEventName() const override { return AdAnalyticsEvents::RewardClick; }
  std::string_view NeededEventName() const override { return AdAnalyticsEvents::RewardNeeded; }
  std::string_view TryShowEventName() const override { return AdAnalyticsEvents::RewardTryShow; }
  // Repeats the base value on purpose of effect: changing the default in the counting base leaves
  // rewarded ads at 60.
  int AdNeededEventDelaySeconds() const override { return 60; }
  void SendAdFullyWatched(const MediationAdActionParams& p) override;
};

// Derives directly from the counting base and skips the full-screen layer, so it needs no names
// for show errors, closing or try-show.
class AbstractAnalyticsMediationBannerAdsWithCounters : public AbstractAnalyticsMediationAdsWithCounters {
 public:
  using AbstractAnalyticsMediationAdsWithCounters::AbstractAnalyticsMediationAdsWithCounters;
  virtual std::string_view VisibilityParameter() const { return AdAnalyticsEvents::Visible; }
  // A separate virtual method from the one of the same name in the full-screen class; the counting
  // base declares neither. It therefore cannot be called through a pointer to that base.
  virtual std::string_view RequestedEventName() const { return AdAnalyticsEvents::BannerRequest; }
  // A single name covers both appearing and disappearing. The state travels as a parameter under
  // VisibilityParameter, so a reader of the events must look at that value to tell them apart.
  virtual std::string_view VisibilityEventName() const { return AdAnalyticsEvents::BannerVisible; }
  std::string_view LoadedEventName() const override { return AdAnalyticsEvents::BannerResponse; }
  std::string_view LoadFailedEventName() const override { return AdAnalyticsEvents::BannerResponseError; }
  std::string_view ImpressionEventName() const override { return AdAnalyticsEvents::BannerIlrd; }
  std::string_view ClickedEventName() const override { return AdAnalyticsEvents::BannerClick; }

  void SendAdRequested(const MediationAdActionParams& p) override;
  // Banners replace the inherited handling of a loaded ad, while the full-screen classes keep it.
  // A change to SendAdLoaded in the counting base has to be checked against this override too.
  void SendAdLoaded(const MediationAdActionParams& p) override;
  void SendAdShow(const MediationAdActionParams& p) override;
  void SendAdClosed(const MediationAdActionParams& p) override;
  // Banners have no needed or try-show events.
  void SendAdNeeded(const MediationAdActionParams&) override {}
  void SendAdTryShow(const MediationAdActionParams&) override {}

 private:
  // The flag tells whether the banner is now on screen. It is what separates a show from a close,
  // since both use the same event name.
  void SendVisibility(const MediationAdActionParams& p, bool visible);
};

// ---- mediation role service

// The role service takes the same calls as its roles and fans them out.
class IAnalyticsMediationAdsService : public IAnalyticsMediationAds,
                                      public IAnalyticsCustomAdapters,
                                      public IAnalyticsAdMediations {
 public:
  // Storage keys for the counts that outlive a session. Renaming one would leave earlier totals
  // under the old key, and counting would start again from nothing.
  static constexpr std::string_view InterstitialVideoCountKey = "Velmora.InterstitialVideoCount";
  static constexpr std::string_view RewardedVideoCountKey = "Velmora.RewardedVideoCount";

  // Takes only the mediation interface. There is no separate call for registering a custom adapter
  // role, although the implementation keeps such roles in a list of their own.
  virtual void AddAnalyticsAdMediations(std::shared_ptr<IAnalyticsAdMediations> role) = 0;
  // The service type is itself an IAnalyticsMediationAds and would be accepted as a role. Never
  // register a service with itself, as each call would then come back to it without end.
  virtual void AddAnalyticsAds(std::shared_ptr<IAnalyticsMediationAds> role, AdType adType) = 0;
  virtual int GetFullViewsCount(AdType adType) = 0;
};

class AnalyticsMediationAdsService final : public IAnalyticsMediationAdsService {
 public:
  void AddAnalyticsAdMediations(std::shared_ptr<IAnalyticsAdMediations> role) override;
  void AddAnalyticsAds(std::shared_ptr<IAnalyticsMediationAds> role, AdType adType) override;
  int GetFullViewsCount(AdType adType) override;
  // The pointer names a virtual method of the interface, so calling through it reaches each role's
  // own override. This lets one FanOut serve all the ad steps that need no extra work in the
  // service.
  void SendAdRequested(const MediationAdActionParams& p) override { FanOut(p, &IAnalyticsMediationAds::SendAdRequested); }
  void SendAdLoaded(const MediationAdActionParams& p) override { FanOut(p, &IAnalyticsMediationAds::SendAdLoaded); }
  void SendAdLoadFailed(const MediationAdActionParams& p) override {
    FanOut(p, &IAnalyticsMediationAds::SendAdLoadFailed);
  }
  void SendAdTryShow(const MediationAdActionParams& p) override { FanOut(p, &IAnalyticsMediationAds::SendAdTryShow); }
  void SendAdShow(const MediationAdActionParams& p) override { FanOut(p, &IAnalyticsMediationAds::SendAdShow); }
  void SendAdShowFailed(const MediationAdActionParams& p) override {
    FanOut(p, &IAnalyticsMediationAds::SendAdShowFailed);
  }
  void SendAdNeeded(const MediationAdActionParams& p) override { FanOut(p, &IAnalyticsMediationAds::SendAdNeeded); }
  // The one ad step here that is not a bare call to FanOut, because the service also keeps the
  // full-view counts. Replacing it with the one-line form would leave the milestone roles with
  // counts that no longer grow.
  void SendAdFullyWatched(const MediationAdActionParams& p) override;
  void SendAdClosed(const MediationAdActionParams& p) override { FanOut(p, &IAnalyticsMediationAds::SendAdClosed); }
  void SendAdClicked(const MediationAdActionParams& p) override { FanOut(p, &IAnalyticsMediationAds::SendAdClicked); }
  void SendAdImpressionReceived(const MediationAdActionParams& p) override {
    FanOut(p, &IAnalyticsMediationAds::SendAdImpressionReceived);
  }
  // Custom adapter calls go through their own list, which is not split by ad type. The type is
  // still available to each role in data.AdType.
  void SendCustomAdapterAdRequestStart(const CustomAdapterRequestAdData& data) override {
    FanOutCustom(data, &IAnalyticsCustomAdapters::SendCustomAdapterAdRequestStart);
  }
  void SendCustomAdapterAdRequestSuccess(const CustomAdapterRequestAdData& data) override {
    FanOutCustom(data, &IAnalyticsCustomAdapters::SendCustomAdapterAdRequestSuccess);
  }
  void SendCustomAdapterAdRequestFail(const CustomAdapterRequestAdData& data) override {
    FanOutCustom(data, &IAnalyticsCustomAdapters::SendCustomAdapterAdRequestFail);
  }
  void SendCustomAdapterAdRequestTimeout(const CustomAdapterRequestAdData& data) override {
    FanOutCustom(data, &IAnalyticsCustomAdapters::SendCustomAdapterAdRequestTimeout);
  }
  // The mediation start-up calls take plain text instead of a parameter struct, so they do not fit
  // the signature of either fan-out helper and have their own bodies.
  void SendMediationInit(std::string_view mediationName, std::string_view version) override;
  void SendMediationInitSuccess(std::string_view mediationName) override;
  void SendMediationInitFail(std::string_view mediationName) override;

  int InterstitialWatchedCount() const;
  int RewardedVideoWatchedCount() const;

 private:
  // Accepts only methods that take the parameter struct and return nothing. A step with a further
  // argument needs its own loop, as SendAdVisibilityChanged does in the cross-promotion service.
  void FanOut(const MediationAdActionParams& p, void (IAnalyticsMediationAds::*op)(const MediationAdActionParams&));
  void FanOutCustom(const CustomAdapterRequestAdData& data,
                    void (IAnalyticsCustomAdapters::*op)(const CustomAdapterRequestAdData&));

  // The shared pointers keep each role alive for as long as the service, so an adapter may drop
  // its own pointer after registering.
  std::map<AdType, std::vector<std::shared_ptr<IAnalyticsMediationAds>>> _analyticsAdsByAdType;
  std::vector<std::shared_ptr<IAnalyticsAdMediations>> _analyticsAdMediations;
  // Holds pointers of a different interface type, so a role with both interfaces can appear here
  // and in the list above as one shared object. Code that removes such a role must clear both
  // lists.
  std::vector<std::shared_ptr<IAnalyticsCustomAdapters>> _analyticsAdMediationsWithCustomAdapters;
};

// ---- cross-promotion

struct CrossPromoAdParams {
  Analytics::AdType AdType = Analytics::AdType::None;
  std::string MediationName;
  std::string Placement;
  std::string CreativeId;
  std::string Source;
  std::string Error;
  // Supplied by the caller with each call, whereas the mediation counting roles keep their own
  // Retry member.
  int Retry = 0;
  float Timeout = 0.f;
  std::string AdTypeName;
  std::string CreativeName;
  std::string CampaignName;
  std::string PlatformAppId;  // the promoted app's store id
};

class IAnalyticsCrossPromoAds {
 public:
  virtual ~IAnalyticsCrossPromoAds() = default;
  // Visibility is a call of its own with a flag, unlike mediation banners, where showing and
  // closing stand for the two states.
  virtual void SendAdVisibilityChanged(const CrossPromoAdParams& p, bool isVisible) = 0;
  virtual void SendAdClicked(const CrossPromoAdParams& p) = 0;
  virtual void SendAdShow(const CrossPromoAdParams& p) = 0;
  virtual void SendAdImpressionReceived(const CrossPromoAdParams& p) = 0;
  virtual void SendAdClosed(const CrossPromoAdParams& p) = 0;
  virtual void SendAdPlayError(const CrossPromoAdParams& p) = 0;
  virtual void SendAdLoadingTimeout(const CrossPromoAdParams& p) = 0;
};

// Empty bodies for roles that need only some steps. The counting class below overrides all of them
// except SendAdImpressionReceived, so its roles send nothing for an impression unless a derived
// class adds it.
class AbstractAnalyticsCrossPromoAds : public IAnalyticsCrossPromoAds {
 public:
  void SendAdVisibilityChanged(const CrossPromoAdParams&, bool) override {}
  void SendAdClicked(const CrossPromoAdParams&) override {}
  void SendAdShow(const CrossPromoAdParams&) override {}
  void SendAdImpressionReceived(const CrossPromoAdParams&) override {}
  void SendAdClosed(const CrossPromoAdParams&) override {}
  void SendAdPlayError(const CrossPromoAdParams&) override {}
  void SendAdLoadingTimeout(const CrossPromoAdParams&) override {}
};

// The banner and in-game counting roles differ in their event names only
// (an empty name: no event).
class AbstractAnalyticsCrossPromoAdsWithCounters : public AbstractAnalyticsCrossPromoAds {
 public:
  explicit AbstractAnalyticsCrossPromoAdsWithCounters(Ptr<IAnalytics> analytics) : Analytics(std::move(analytics)) {}
  // Filled by position in the classes below, in the order Visible, Show, Click, Hide, ShowError,
  // Timeout. All six have the same type, so a swapped or forgotten entry compiles and sends the
  // wrong event. Add new fields at the end, or update each initializer.
  struct Names {
    std::string_view Visible, Show, Click, Hide, ShowError, Timeout;
    bool ClickHasMediation = false;
  };
  // Returned by value, but the views inside must still point at lasting text such as literals.
  virtual Names EventNames() const = 0;

  void SendAdVisibilityChanged(const CrossPromoAdParams& p, bool isVisible) override;
  void SendAdClicked(const CrossPromoAdParams& p) override;
  void SendAdShow(const CrossPromoAdParams& p) override;
  void SendAdClosed(const CrossPromoAdParams& p) override;
  void SendAdPlayError(const CrossPromoAdParams& p) override;
  void SendAdLoadingTimeout(const CrossPromoAdParams& p) override;

  Ptr<IAnalytics> Analytics;
  int Number = 0;

 private:
  // Static, so it can use only the given ad and cannot read Number. It adds to the caller's
  // properties in place, so the order of calls decides where these entries land among the others.
  static void AddAdParameters(EventProperties& properties, const CrossPromoAdParams& p);
};

class AbstractAnalyticsCrossPromoBannerAdsWithCounters : public AbstractAnalyticsCrossPromoAdsWithCounters {
 public:
  using AbstractAnalyticsCrossPromoAdsWithCounters::AbstractAnalyticsCrossPromoAdsWithCounters;
  Names EventNames() const override {
    // The empty sixth entry is Timeout, so a loading timeout sends no event for banners. The final
    // true sets ClickHasMediation. The visible and click names equal those of mediation banners;
    // the names ending in _cp do not occur there.
    return {"ad_banner_visible", "ad_banner_show_cp", "ad_banner_click", "ad_banner_hide_cp",
            "ad_banner_show_error_cp", {}, true};
  }
};

class AbstractAnalyticsCrossPromoInGameAdsWithCounters : public AbstractAnalyticsCrossPromoAdsWithCounters {
 public:
  using AbstractAnalyticsCrossPromoAdsWithCounters::AbstractAnalyticsCrossPromoAdsWithCounters;
  Names EventNames() const override {
    // The empty entry is the fourth, Hide, so closing an in-game ad sends no event, while a
    // timeout has a name here. Keep the {} in place: without it the show-error name would move
    // into Hide and the timeout name into ShowError.
    return {"ad_ingameads_visible", "ad_ingameads_show_cp", "ad_ingameads_click", {},
            "ad_ingameads_show_error_cp", "ad_ingameads_timeout_cp", false};
  }
};

// Has neither full-view counts nor custom adapter calls, unlike its mediation counterpart. It
// keeps its own mediation roles, so a role that should hear start-up from both services must be
// registered with both.
class IAnalyticsCrossPromoAdsService : public IAnalyticsCrossPromoAds, public IAnalyticsAdMediations {
 public:
  virtual void AddAnalyticsCrossPromoAds(std::shared_ptr<IAnalyticsCrossPromoAds> role, AdType adType) = 0;
  virtual void AddAnalyticsAdMediations(std::shared_ptr<IAnalyticsAdMediations> role) = 0;
};

class AnalyticsCrossPromoAdsService final : public IAnalyticsCrossPromoAdsService {
 public:
  void AddAnalyticsCrossPromoAds(std::shared_ptr<IAnalyticsCrossPromoAds> role, AdType adType) override;
  void AddAnalyticsAdMediations(std::shared_ptr<IAnalyticsAdMediations> role) override;
  // Cannot use FanOut, because the extra flag does not match the method pointer type taken there.
  // A change to how FanOut picks its roles must be repeated in this method.
  void SendAdVisibilityChanged(const CrossPromoAdParams& p, bool isVisible) override;
  void SendAdClicked(const CrossPromoAdParams& p) override { FanOut(p, &IAnalyticsCrossPromoAds::SendAdClicked); }
  void SendAdShow(const CrossPromoAdParams& p) override { FanOut(p, &IAnalyticsCrossPromoAds::SendAdShow); }
  void SendAdImpressionReceived(const CrossPromoAdParams& p) override {
    FanOut(p, &IAnalyticsCrossPromoAds::SendAdImpressionReceived);
  }
  void SendAdClosed(const CrossPromoAdParams& p) override { FanOut(p, &IAnalyticsCrossPromoAds::SendAdClosed); }
  void SendAdPlayError(const CrossPromoAdParams& p) override { FanOut(p, &IAnalyticsCrossPromoAds::SendAdPlayError); }
  void SendAdLoadingTimeout(const CrossPromoAdParams& p) override {
    FanOut(p, &IAnalyticsCrossPromoAds::SendAdLoadingTimeout);
  }
  void SendMediationInit(std::string_view mediationName, std::string_view version) override;
  void SendMediationInitSuccess(std::string_view mediationName) override;
  void SendMediationInitFail(std::string_view mediationName) override;

 private:
  void FanOut(const CrossPromoAdParams& p, void (IAnalyticsCrossPromoAds::*op)(const CrossPromoAdParams&));

  // Separate from the map in the mediation service, so the same AdType, such as Banner, can have
  // different roles for cross-promotion and for mediation ads.
  std::map<AdType, std::vector<std::shared_ptr<IAnalyticsCrossPromoAds>>> _analyticsByAdType;
  std::vector<std::shared_ptr<IAnalyticsAdMediations>> _analyticsAdMediations;
};

}  // namespace VelmoraSDK::Module::Analytics
