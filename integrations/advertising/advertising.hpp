/*
 * Splits advertising into a replaceable manager interface, its implementation, and a static front
 * that holds no lock or display state of its own. Calls go from the front through
 * IAdvertisingManager to the mediation client. Notifications return as full AdNotification objects
 * at the manager and as a bare AdType, or nothing for the reward, at the front. The configuration
 * class registers the installer, which binds the manager, initialises it and then starts the
 * relay. Locks, placements and the banner wish live in the manager, so they last as long as it
 * does.
 */
#pragma once
// The SDK's advertising: the manager that keeps lock reasons per ad type and
// asks the ad mediation client for availability and display, the static
// facade VelmoraAdvertising that game code calls, and the module that
// installs them.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.hpp"
#include "integrations/sdk/modules.hpp"
#include "integrations/sdk/service_locator.hpp"
#include "platform/ads/ad_mediation.hpp"

namespace VelmoraSDK::Module::Advertising {

using AdType = Platform::Ads::AdType;
using AdActionResultType = Platform::Ads::AdActionResultType;
using AdNotification = Platform::Ads::AdNotification;
using AdResultCallback = std::function<void(AdActionResultType)>;
using NotificationEvent = Engine::Event<const AdNotification&>;

// What the facade and the installer depend on; they reach the manager only through this interface.
class IAdvertisingManager {
 public:
  virtual ~IAdvertisingManager() = default;
  virtual NotificationEvent& OnAdRequest() = 0;
  virtual NotificationEvent& OnAdRespond() = 0;
  virtual NotificationEvent& OnAdTryShow() = 0;
  virtual NotificationEvent& OnAdOpened() = 0;
  virtual NotificationEvent& OnAdClosed() = 0;
  virtual NotificationEvent& OnAdClicked() = 0;
  virtual NotificationEvent& OnAdsFullyWatch() = 0;
  virtual bool IsInitialized() const = 0;
  virtual bool IsFullScreenAdShowing() const = 0;
  virtual bool IsBannerShowing() const = 0;
  virtual void Initialize() = 0;
  // Answers for this moment only: locks, a full-screen ad on display or the client can change the
  // result.
  virtual bool IsAdTypeAvailable(AdType type, std::string_view placement) = 0;
  virtual std::string GetPlacementForAdType(AdType type) const = 0;
  // The callback receives NotAvailable when the request is refused. Progress of an accepted
  // request is reported through the events.
  virtual void TryShowAdByModule(AdType type, std::string_view placement, const AdResultCallback& callback) = 0;
  // Works for banners only; other types answer NotAvailable.
  virtual void TryHideAdByModule(AdType type, const AdResultCallback& callback) = 0;
  // A type stays locked until each added reason has been removed by an equal string.
  virtual void LockAd(AdType type, std::string_view reason) = 0;
  virtual void UnlockAd(AdType type, std::string_view reason) = 0;
};

// Keeps the display state by listening to the client, not by assuming that a requested ad
// appeared.
class AdvertisingManager final : public IAdvertisingManager {
 public:
  AdvertisingManager();
  ~AdvertisingManager() override;

  NotificationEvent& OnAdRequest() override { return _onAdRequest; }
  NotificationEvent& OnAdRespond() override { return _onAdRespond; }
  NotificationEvent& OnAdTryShow() override { return _onAdTryShow; }
  NotificationEvent& OnAdOpened() override { return _onAdOpened; }
  NotificationEvent& OnAdClosed() override { return _onAdClosed; }
  NotificationEvent& OnAdClicked() override { return _onAdClicked; }
  NotificationEvent& OnAdsFullyWatch() override { return _onAdsFullyWatch; }
  bool IsInitialized() const override { return _isInitialized; }
  // The stored type doubles as the flag: None means that no full-screen ad is up.
  bool IsFullScreenAdShowing() const override { return _fullScreenShowing != AdType::None; }
  bool IsBannerShowing() const override { return _isBannerShowing; }
  // Connects to the ad mediation client; without one every type reads unavailable.
  void Initialize() override;
  bool IsAdTypeAvailable(AdType type, std::string_view placement) override;
  std::string GetPlacementForAdType(AdType type) const override;
  void TryShowAdByModule(AdType type, std::string_view placement, const AdResultCallback& callback) override;
  void TryHideAdByModule(AdType type, const AdResultCallback& callback) override;
  void LockAd(AdType type, std::string_view reason) override;
  void UnlockAd(AdType type, std::string_view reason) override;

  // The reasons held for a type, in the order they were added.
  const std::vector<std::string>& LockReasons(AdType type) const;

 private:
  // Null for None and other types without a slot.
  std::vector<std::string>* Reasons(AdType type);
  // Called after a banner lock or unlock to show or hide the banner accordingly.
  void UpdateBanner();
  void Subscribe();
  void Unsubscribe();

  // Null until Initialize, and afterwards too if no client is registered, so uses are guarded.
  std::shared_ptr<Platform::Ads::IAdMediation> _mediation;
  // Indexed by Slot(), like _placements; a new ad type needs a larger size in both and in
  // Relay::opened.
  std::vector<std::string> _lockAdReasons[4];
  // Last placement asked for per type, kept even when the request was refused.
  std::string _placements[4];
  // What the game wants, as opposed to what is on screen. It is set by a banner request and
  // cleared by a hide request, and locks leave it alone.
  bool _isNeedShowBanner = false;
  bool _isBannerShowing = false;
  // Set when the client is asked for a banner, to stop a second request before the first one
  // opens.
  bool _isBannerRequested = false;
  bool _isInitialized = false;
  AdType _fullScreenShowing = AdType::None;
  // One token per client handler, in the order Subscribe added them.
  std::vector<Engine::EventToken> _tokens;
  NotificationEvent _onAdRequest, _onAdRespond, _onAdTryShow, _onAdOpened, _onAdClosed, _onAdClicked,
      _onAdsFullyWatch;
};

// Static entry point with no instances. Calls made before a manager exists are logged or answered
// with false.
class VelmoraAdvertising {
 public:
  static constexpr std::string_view AdvertisingNotInitialisedMessage = "Advertising not initialised.";

  static bool IsAdAvailable(AdType type, std::string_view placement);
  static void ShowRewardVideo(std::string_view placement, const AdResultCallback& callback = {});
  static void ShowInterstitialVideo(std::string_view placement, const AdResultCallback& callback = {});
  static void DisplayBanner(std::string_view placement, const AdResultCallback& callback = {});
  static void HideBanner(const AdResultCallback& callback = {});
  static void LockAd(AdType type, std::string_view reason);
  static void UnlockAd(AdType type, std::string_view reason);
  // Edits the settings' loadable types; needs no manager.
  static void SetAdLoadingStatus(AdType type, bool enabled);
  static bool IsVideoAdsShowing();

  static Engine::Event<AdType>& OnAdLoaded();
  static Engine::Event<AdType>& OnAdTryShow();
  static Engine::Event<AdType>& OnAdOpened();
  static Engine::Event<AdType>& OnAdClosed();
  static Engine::Event<AdType>& OnAdClicked();
  static Engine::Event<AdType>& OnAdShowFailed();
  static Engine::Event<>& OnRewardedVideoAdRewarded();

  // Made by the advertising module once its manager has initialised: from
  // then on the manager's notifications are relayed.
  static void CreateInstance(Core::Ptr<IAdvertisingManager> manager);
  // Ends the relay and clears the static events.
  static void Dispose();
  // Dispose plus dropping the cached manager.
  static void Reset();

 private:
  // Resolves the manager on first need and caches it once found.
  static Core::Ptr<IAdvertisingManager> Manager();
  // Logs the not-initialised error when there is no manager.
  static IAdvertisingManager* ManagerOrLog();
};

class AdvertisingModuleInstaller final : public Core::AbstractModuleInstaller {
 public:
  Core::ModuleType Module() const override { return Core::ModuleType::Advertising; }
  Engine::Routine Initialize() override;

 protected:
  void InstallModule() override;
  // With advertising disabled in the settings, the module asks not to be installed.
  bool IsModuleNeedToBeInstalled() override { return CoreSettings().IsAdvertisingEnabled; }
};

class AdvertisingModuleConfiguration {
 public:
  static void Configure();
};

}  // namespace VelmoraSDK::Module::Advertising
