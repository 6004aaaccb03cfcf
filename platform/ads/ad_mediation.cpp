/*
 * Plays the life of an ad as a series of events, with answers read once at construction and
 * changeable through the controls. Show stores the placement and announces the attempt, then
 * PlayOut queues the opening, impression, reward and closing on the main thread. The same public
 * steps can be called directly when automatic play is off. Per-type state lies in small arrays
 * indexed by Slot, and Notification reads the last placement from there, so Show has to store it
 * before any event is raised.
 */
#include "platform/ads/ad_mediation.hpp"

#include <array>

#include "engine/main_thread.hpp"

namespace Platform::Ads {

namespace {
// The order here fixes the index into available_ and lastPlacement_, which hold four entries each;
// a further type needs both arrays enlarged.
constexpr std::array<AdType, 4> kTypes = {AdType::RewardedVideo, AdType::Interstitial, AdType::Banner,
                                          AdType::InGameAds};
// The enum values are flags and cannot serve as indexes: Banner is 4 but has slot 2. None and
// combined flags give -1, so callers test the slot before indexing.
int Slot(AdType type) {
  for (std::size_t i = 0; i < kTypes.size(); ++i)
    if (kTypes[i] == type) return static_cast<int>(i);
  return -1;
}
}  // namespace

std::string_view ToString(AdType type) {
  switch (type) {
    case AdType::RewardedVideo: return "RewardedVideo";
    case AdType::Interstitial: return "Interstitial";
    case AdType::Banner: return "Banner";
    case AdType::InGameAds: return "InGameAds";
    case AdType::None: break;
  }
  // Combined flags end up here too, since no case matches them.
  return "None";
}

AdType AdTypeFromName(std::string_view name) {
  for (AdType type : kTypes)
    if (ToString(type) == name) return type;
  return AdType::None;
}

std::string_view ToString(AdActionResultType result) {
  switch (result) {
    case AdActionResultType::Error: return "Error";
    case AdActionResultType::Success: return "Success";
    case AdActionResultType::Skip: return "Skip";
    case AdActionResultType::NoInternet: return "NoInternet";
    case AdActionResultType::NotAvailable: return "NotAvailable";
    case AdActionResultType::Unknown: break;
  }
  return "Unknown";
}

std::optional<AdActionResultType> ResultFromName(std::string_view name) {
  // The bounds are the first and last enum values, so a new result must extend them. The name
  // "Unknown" yields the value Unknown, while an unrecognised name yields no value.
  for (int i = 0; i <= 5; ++i) {
    const auto result = static_cast<AdActionResultType>(i);
    if (ToString(result) == name) return result;
  }
  return std::nullopt;
}

AdMediationStandIn::AdMediationStandIn() : StandIn(std::string(ClientName), "ad_mediation") {
  // The second argument is the default answer: every listed type but InGameAds is available unless
  // configured otherwise.
  for (AdType type : kTypes)
    available_[Slot(type)] = Answer<bool>({"available", ToString(type)}, type != AdType::InGameAds);
  autoPlay_ = Answer<bool>({"autoPlay"}, true);
  rewarded_ = Answer<bool>({"rewarded"}, true);
  // An unrecognised name leaves closeResult_ at its initial Success.
  if (auto result = ResultFromName(Answer<std::string>({"closeResult"}, "Success"))) closeResult_ = *result;
  bannerHeightDp_ = Answer<float>({"bannerHeightDp"}, 50.f);
  revenue_ = Answer<double>({"revenue"}, 0.0);
  network_ = Answer<std::string>({"network"}, "StandInNetwork");
}

AdNotification AdMediationStandIn::Notification(AdType type, AdActionResultType result) const {
  AdNotification n;
  n.type = type;
  n.result = result;
  // Success and Skip are not failures and keep code 0 with no message. NoInternet, value 3, gives
  // code 103 and its name as the message.
  if (result != AdActionResultType::Success && result != AdActionResultType::Skip) {
    n.errorCode = static_cast<int>(result) + 100;
    n.errorMessage = std::string(ToString(result));
  }
  const int slot = Slot(type);
  if (slot >= 0) n.placement = lastPlacement_[slot];
  n.creativeId = "stand-in-creative";
  n.typeName = std::string(ToString(type));
  return n;
}

bool AdMediationStandIn::IsAvailable(AdType type, std::string_view placement) {
  const int slot = Slot(type);
  // The placement is recorded but has no influence on the answer, which depends on the type alone.
  const bool available = slot >= 0 && available_[slot];
  Record("IsAvailable", {{"type", ToString(type)}, {"placement", placement}, {"answer", available}});
  return available;
}

void AdMediationStandIn::Show(AdType type, std::string_view placement) {
  Record("Show", {{"type", ToString(type)}, {"placement", placement}});
  const int slot = Slot(type);
  if (slot < 0) return;
  lastPlacement_[slot] = std::string(placement);
  // Raised inside the call, before anything is queued, so listeners hear of the attempt ahead of
  // the opening.
  OnTryShow.Raise(Notification(type, AdActionResultType::Success));
  if (autoPlay_) PlayOut(type);
}

void AdMediationStandIn::PlayOut(AdType type) {
  // The queued work holds a plain this pointer. alive_ is owned by the client, so the weak pointer
  // expires with it and the work returns before touching a destroyed object.
  std::weak_ptr<bool> alive = alive_;
  Engine::MainThread::Post([this, alive, type] {
    if (alive.expired()) return;
    Open(type);
    // A banner stays open until HideBanner or Close, and gets no automatic impression.
    if (type == AdType::Banner) return;
    Impression(type, revenue_);
    if (type == AdType::RewardedVideo && rewarded_) Reward();
    // Posted from within the first task so that closing comes after opening, impression and
    // reward. The client may be gone by then, so its life is checked again.
    Engine::MainThread::Post([this, alive, type] {
      if (!alive.expired()) Close(type, closeResult_);
    });
  });
}

void AdMediationStandIn::HideBanner() {
  Record("HideBanner");
  if (!bannerShown_) return;
  std::weak_ptr<bool> alive = alive_;
  Engine::MainThread::Post([this, alive] {
    // The flag is tested again when the task runs: two HideBanner calls in a row queue two tasks,
    // the first closes the banner and the second finds nothing to close.
    if (!alive.expired() && bannerShown_) Close(AdType::Banner);
  });
}

float AdMediationStandIn::AdaptiveBannerHeight(float widthPixels) {
  Record("AdaptiveBannerHeight", {{"width", widthPixels}});
  return bannerHeightDp_;
}

void AdMediationStandIn::SetAvailable(AdType type, bool available) {
  const int slot = Slot(type);
  if (slot >= 0) available_[slot] = available;
}

void AdMediationStandIn::Load(AdType type, AdActionResultType result) {
  // The request itself is reported as a success; a failed load shows only in the response.
  OnRequest.Raise(Notification(type, AdActionResultType::Success));
  OnRespond.Raise(Notification(type, result));
}

void AdMediationStandIn::Open(AdType type, AdActionResultType result) {
  // A banner that failed to open does not count as shown, so a later HideBanner raises no closing.
  if (type == AdType::Banner && result == AdActionResultType::Success) bannerShown_ = true;
  OnOpened.Raise(Notification(type, result));
}

void AdMediationStandIn::Close(AdType type, AdActionResultType result) {
  // Cleared before the event, so a listener asking BannerShown already gets false.
  if (type == AdType::Banner) bannerShown_ = false;
  OnClosed.Raise(Notification(type, result));
}

void AdMediationStandIn::Reward() { OnFullyWatched.Raise(Notification(AdType::RewardedVideo, AdActionResultType::Success)); }

void AdMediationStandIn::Click(AdType type) { OnClicked.Raise(Notification(type, AdActionResultType::Success)); }

void AdMediationStandIn::Impression(AdType type, double revenue) {
  ImpressionData data;
  data.type = type;
  const int slot = Slot(type);
  // The placement is that of the last Show for this type, and empty if there was none.
  if (slot >= 0) data.placement = lastPlacement_[slot];
  data.mediationName = "StandInMediation";
  data.adFormatName = std::string(ToString(type));
  data.adNetworkName = network_;
  data.countryCode = "ZZ";
  data.revenue = revenue;
  Record("Impression", {{"type", ToString(type)}, {"placement", data.placement}, {"revenue", revenue}});
  OnImpression.Raise(data);
}

std::string AdMediationStandIn::LastShownPlacement(AdType type) const {
  const int slot = Slot(type);
  return slot >= 0 ? lastPlacement_[slot] : std::string();
}

PLATFORM_STAND_IN(IAdMediation, AdMediationStandIn)

std::shared_ptr<AdMediationStandIn> AdMediationControl() {
  return std::dynamic_pointer_cast<AdMediationStandIn>(Services::Clients::Get<IAdMediation>());
}

}  // namespace Platform::Ads
