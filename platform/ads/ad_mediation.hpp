#pragma once
// The ad mediation client behind the SDK's advertising manager: availability
// per ad type and placement, show and hide, the adaptive banner height, and
// the notifications of each ad's life (request, respond, try-show, opened,
// closed, clicked, fully watched, impression), raised on the main thread.
//
// Stand-in answers: platform/ad_mediation.json
//   { "available": {"RewardedVideo": true, "Interstitial": true, "Banner": true},
//     "autoPlay": true, "closeResult": "Success", "rewarded": true,
//     "bannerHeightDp": 50, "revenue": 0.002, "network": "StandInNetwork" }
// With autoPlay a shown rewarded or interstitial ad opens in the next frame
// (impression, and the full watch for a rewarded one) and closes with
// closeResult in the frame after; a banner opens in the next frame and closes
// when hidden. Tests turn autoPlay off and drive each step through the
// controls of AdMediationStandIn.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/event.hpp"
#include "platform/services/stand_in.hpp"

namespace Platform::Ads {

inline constexpr std::string_view ClientName = "AdMediation";

// Flags, shared with the SDK.
enum class AdType { None = 0, RewardedVideo = 1, Interstitial = 2, Banner = 4, InGameAds = 8 };
std::string_view ToString(AdType type);
// None for an unknown name.
AdType AdTypeFromName(std::string_view name);

enum class AdActionResultType { Error = 0, Success = 1, Skip = 2, NoInternet = 3, NotAvailable = 4, Unknown = 5 };
std::string_view ToString(AdActionResultType result);
std::optional<AdActionResultType> ResultFromName(std::string_view name);

struct AdNotification {
  AdType type = AdType::None;
  AdActionResultType result = AdActionResultType::Success;
  int errorCode = 0;
  std::string errorMessage;
  std::string placement;
  std::string creativeId;
  std::string typeName;
};

struct ImpressionData {
  AdType type = AdType::None;
  std::string placement;
  std::string mediationName;
  std::string adFormatName;
  std::string adNetworkName;
  std::string countryCode;
  double revenue = 0.0;  // USD
};

class IAdMediation {
 public:
  virtual ~IAdMediation() = default;
  virtual bool IsAvailable(AdType type, std::string_view placement) = 0;
  virtual void Show(AdType type, std::string_view placement) = 0;
  virtual void HideBanner() = 0;
  // Density-independent units for a banner as wide as the given pixels.
  virtual float AdaptiveBannerHeight(float widthPixels) = 0;

  Engine::Event<const AdNotification&> OnRequest;
  Engine::Event<const AdNotification&> OnRespond;
  Engine::Event<const AdNotification&> OnTryShow;
  Engine::Event<const AdNotification&> OnOpened;
  Engine::Event<const AdNotification&> OnClosed;
  Engine::Event<const AdNotification&> OnClicked;
  Engine::Event<const AdNotification&> OnFullyWatched;
  Engine::Event<const ImpressionData&> OnImpression;
};

class AdMediationStandIn final : public IAdMediation, Services::StandIn {
 public:
  AdMediationStandIn();

  bool IsAvailable(AdType type, std::string_view placement) override;
  void Show(AdType type, std::string_view placement) override;
  void HideBanner() override;
  float AdaptiveBannerHeight(float widthPixels) override;

  // Controls; each raises its notification at once on the calling thread.
  void SetAvailable(AdType type, bool available);
  void SetAutoPlay(bool autoPlay) { autoPlay_ = autoPlay; }
  void Load(AdType type, AdActionResultType result = AdActionResultType::Success);
  void Open(AdType type, AdActionResultType result = AdActionResultType::Success);
  void Close(AdType type, AdActionResultType result = AdActionResultType::Success);
  void Reward();
  void Click(AdType type);
  void Impression(AdType type, double revenue);

  // The placement of the last show of a type, empty before one.
  std::string LastShownPlacement(AdType type) const;
  bool BannerShown() const { return bannerShown_; }

 private:
  AdNotification Notification(AdType type, AdActionResultType result) const;
  void PlayOut(AdType type);

  bool available_[4] = {true, true, true, false};
  bool autoPlay_ = true;
  bool rewarded_ = true;
  AdActionResultType closeResult_ = AdActionResultType::Success;
  float bannerHeightDp_ = 50.f;
  double revenue_ = 0.0;
  std::string network_;
  std::string lastPlacement_[4];
  bool bannerShown_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The stand-in in use; none when a test put another client in its place.
std::shared_ptr<AdMediationStandIn> AdMediationControl();

}  // namespace Platform::Ads
