#pragma once
// The game's advertising service between game code and the SDK facade: the
// start-up lock until the first level has loaded, the availability cache that
// buttons track, the interstitial gate (level, cool-down, placement), the
// rewarded flow, the banner, and game time stopped while a full-screen ad
// shows. It owns a second registry of ad integrators.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "binding/models/member_reference.hpp"
#include "engine/event.hpp"
#include "engine/routine.hpp"
#include "engine/scene.hpp"
#include "integrations/advertising/advertising.hpp"
#include "integrations/game/integration_manager.hpp"
#include "integrations/game/typed_param_list.hpp"
#include "integrations/sdk/root_components.hpp"

namespace Tarnwick::SceneManagement::Runtime {
class WorldGraphManager;
class SceneHandle;
}  // namespace Tarnwick::SceneManagement::Runtime

namespace Game::Scripts::Integrations {

using AdType = VelmoraSDK::Module::Advertising::AdType;

class AdsManager;

// An extra ad source placed under the ads manager, started once the SDK is ready.
class AdIntegrator : public Engine::Component {
  ENGINE_OBJECT(AdIntegrator, Engine::Component)
 public:
  virtual void InitializeIntegrator(AdsManager& manager) = 0;
  // What to tell an ad service about consent: the device's TCF consent text,
  // and a flag that holds without a consent manager and otherwise while the
  // user cannot change their consent.
  void ColledGDPRConcentValues(bool& value, std::string& tcf) const;
};

class AdsManager final : public IntegrationService {
  ENGINE_OBJECT(AdsManager, IntegrationService)
 public:
  // Authored: the interstitial parameters as remote text.
  Tarnwick::MVVM::Runtime::Property<std::string> _rawParams;

  // "<type name>.<placement>"
  static std::string AdAvailableKey(std::string_view placement, AdType adType);
  static Engine::Event<>& sOnRewardedVideoChanged();

  // Tracking: `owner` identifies the subscription its Stop call ends. A
  // placement that is empty or holds a full stop is refused with an error.
  void TrackAdAvailabilityChange(std::string_view placement, AdType adType, const Engine::Object* owner,
                                 std::function<void()> changedCallback);
  void StopTrackAdAvailabilityChange(std::string_view placement, AdType adType, const Engine::Object* owner);
  bool IsTrackedAdAvailable(std::string_view placement, AdType adType) const;
  bool IsTrackedAdContains(std::string_view placement, AdType adType) const;
  void UpdateAvailable(AdType adType);
  void UpdateAvailable();

  // Interstitials.
  bool IsLocalPassInterstitial(std::string_view placement, std::string& reason) const;
  bool IsLocalPassInterstitial(std::string_view placement) const;
  void TryToShowInterstitial(std::string_view placement);
  void ShowInterstitial(std::string_view placement);
  void ResetInterTimer();
  Engine::Event<bool> onChangedInterState;
  bool IsShowingInterstitial() const { return _isShowingInterstitial; }
  bool IsRequestedShowingInterstitial() const { return _isRequestedShowingInterstitial; }
  float LastInterTime() const { return lastInterTime; }

  // Rewarded: refused while a request is pending; onSuccess runs after a watched ad closes.
  void ShowRewardedVideo(std::string_view placement, std::function<void()> onSuccess);
  bool IsRewardedRequestPending() const { return static_cast<bool>(rewardedVideoCallback); }

  // Banner.
  void SetBannerVisibility(bool isShow, std::string_view placement);
  bool IsShowingBanner() const { return _isShowingBanner; }

  ComponentRegistry* AdditionalIntegrationServiceLocator() const { return _integrators.get(); }
  const InterstitialParams& Params() const { return interstitialParams; }
  bool IsSdkInitialized() const { return isSdkInitialized; }

  void Init(IntegrationManager& root) override;
  void Start() override;
  void Update() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnDestroy() override;

  static void Reset();

 private:
  void ParseParams(const std::string& raw);
  void OnRawParamsChanged(const std::string& oldValue, const std::string& newValue);
  void OnVelmoraInitialized();
  void OnAfterLevelLoad(Tarnwick::SceneManagement::Runtime::WorldGraphManager* manager,
                        Tarnwick::SceneManagement::Runtime::SceneHandle* handle, Engine::Scene scene);
  void OnAdOpened(AdType type);
  void OnAdClosed(AdType type);
  void OnAdLoaded(AdType type);
  void OnAdShowFailed(AdType type);
  void OnRewarded();
  void EndRewardedRequest();
  void EndInterstitialRequest();
  void StopTime();
  void ResumeTime();
  Engine::Routine UpdateAvailableNextFrame();
  void SetAvailability(const std::string& key);

  std::map<std::string, bool> availabilityByKey;
  std::map<std::string, int> trackersByKey;
  std::multimap<std::pair<std::string, const Engine::Object*>, Engine::EventToken> subscriptions;
  bool isInternetReachable = false;
  bool _isShowingBanner = false;
  Engine::Ref<IntegrationManager> root;
  bool isSdkInitialized = false;
  InterstitialParams interstitialParams;
  std::unique_ptr<ComponentRegistry> _integrators;
  float lastInterTime = -2147483648.f;
  bool _isShowingInterstitial = false;
  bool _isRequestedShowingInterstitial = false;
  bool isRewardedVideoRewarded = false;
  std::function<void()> rewardedVideoCallback;
  bool _awaitingFirstLevel = false;
  bool _paramsSubscribed = false;
  bool _timeLocked = false;
  VelmoraSDK::Module::Core::Ptr<VelmoraSDK::Module::Core::IWebPresenter> _webPresenter;
  Engine::EventToken _webShowedToken, _webClosedToken;
};

}  // namespace Game::Scripts::Integrations
