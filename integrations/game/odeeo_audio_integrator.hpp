#pragma once
// The audio-ad integrator: an ad integrator under the ads manager that starts
// the audio-ad client once the remote parameters allow it (a negative
// minimum level keeps audio ads off), passes the user's consent, creates one
// interstitial-like icon ad and plays it at a placement under a level gate
// and a cool-down on the device's local clock. It keeps the icon on its
// anchor when the banner offset changes and publishes the events and the
// placement map the game's analytics report.

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "binding/models/local_property.hpp"
#include "binding/models/member_reference.hpp"
#include "binding/ui/component_reference.hpp"
#include "engine/event.hpp"
#include "framework/core/service_locator.hpp"
#include "integrations/consent/consent_manager.hpp"
#include "integrations/game/ads_manager.hpp"
#include "integrations/game/typed_param_list.hpp"
#include "platform/odeeo/audio_ads_client.hpp"

namespace Game::Scripts::Integrations {

class OdeeoAudioIntegrator final : public AdIntegrator {
  ENGINE_OBJECT(OdeeoAudioIntegrator, AdIntegrator)
 public:
  using AudioClient = Platform::Odeeo::IAudioAdsClient;
  using IconAnchor = Platform::Odeeo::IconAnchor;
  using AnchorReference = Tarnwick::MVVM::Runtime::ComponentReference<IconAnchor>;
  using PlacementType = Platform::Odeeo::PlacementType;

  // Until the first play request names one, each entry maps to this placement.
  static constexpr std::string_view DefaultPlacement = "audio_default";
  static constexpr int IconOffsetX = 10;
  static constexpr int IconOffsetY = 60;
  static constexpr int IconSize = 80;

  static constexpr std::string_view InitializedLine = "Audio ads: client initialised";
  static constexpr std::string_view InitFailedLine = "Audio ads: client start failed, code {}: {}";
  static constexpr std::string_view MissingAnchorLine = "Audio ads: the icon anchor of placement {} is missing";
  static constexpr std::string_view NoClientLine = "Audio ads: no audio-ad client on this platform";
  static constexpr std::string_view ParamsRejectedLine = "Audio ads: parameters rejected: ";

  // One audio-ad placement of the client.
  class PlacementEntry {
    ENGINE_TYPE(PlacementEntry)
   public:
    PlacementEntry(std::string adapterId, AnchorReference anchor) : iconAnchor(std::move(anchor)), adapterID(std::move(adapterId)) {}
    virtual ~PlacementEntry();
    PlacementEntry(const PlacementEntry&) = delete;
    PlacementEntry& operator=(const PlacementEntry&) = delete;
    virtual const Engine::TypeInfo& GetType() const { return StaticType(); }

    Tarnwick::MVVM::Runtime::IReadOnlyProperty<bool>& IsAvailability() { return isAvailability; }
    Tarnwick::MVVM::Runtime::IReadOnlyProperty<bool>& IsPlaying() { return isPlaying; }
    const std::string& AdapterID() const { return adapterID; }

    // Raised by TryPlay just before the ad shows.
    static Engine::Event<PlacementType, const std::string&>& sBeforePlay();

    // Creates the ad and follows its notifications.
    void Register(const std::shared_ptr<AudioClient>& client);
    // Stops following them; clears the availability and the id.
    void Unregister();
    void UpdateAnchor(bool reportErrors);
    // Shows the ad when the placement exists and it is not playing; no gates.
    void TryPlay();

   protected:
    virtual void CreateAd(AudioClient& client) = 0;

    Tarnwick::MVVM::Runtime::LocalProperty<bool> isAvailability{false};
    Tarnwick::MVVM::Runtime::LocalProperty<bool> isPlaying{false};
    AnchorReference iconAnchor;
    std::string adapterID;

   private:
    bool PlacementExists() const;
    void Unfollow();

    std::shared_ptr<AudioClient> client_;
    Engine::EventToken shown_, closed_, availability_;
  };

  class InterstitialPlacementEntry final : public PlacementEntry {
    ENGINE_TYPE(InterstitialPlacementEntry)
   public:
    using PlacementEntry::PlacementEntry;
    const Engine::TypeInfo& GetType() const override { return StaticType(); }
    // Local wall-clock time the ad last stopped playing; the minimum before.
    std::chrono::system_clock::time_point LastPlayTime() const { return lastPlayTime; }

   protected:
    void CreateAd(AudioClient& client) override;

   private:
    std::chrono::system_clock::time_point lastPlayTime = std::chrono::system_clock::time_point::min();
  };

  // Authored.
  std::string _appKey;
  Tarnwick::MVVM::Runtime::Property<std::string> _rawInterParams;
  std::string _interstitialID;
  AnchorReference _interAnchorRef;
  Platform::Odeeo::LogLevel _logLevel = Platform::Odeeo::LogLevel::Debug;

  // The client's placement id -> the game placement of the last play request.
  static const std::map<std::string, std::string, std::less<>>& PlacementsByID();

  Engine::Event<> onStartInitialize;
  Engine::Event<const std::string&> onAdInitialized;
  Engine::Event<PlacementType, const std::string&> onTryShowAd;

  // The placement entries, keyed by their concrete class.
  const Tarnwick::Core::Runtime::ServiceLocatorPattern::ServiceLocator& Entries() const { return entries; }
  template <typename T>
  T* TryGetEntry() {
    Tarnwick::Core::Runtime::ServiceLocatorPattern::Service service;
    if (!entries.TryGet(&Engine::TypeOf<T>(), service)) return nullptr;
    return dynamic_cast<T*>(static_cast<PlacementEntry*>(service.object.get()));
  }

  const InterstitialParams& Params() const { return interstitialParams; }
  bool IsIntegratorInitialized() const { return isIntegratorInitialized; }
  bool IsInitializing() const { return isInitializing; }

  void InitializeIntegrator(AdsManager& manager) override;
  // Plays the audio interstitial when every gate passes; nothing otherwise.
  void TryPlayInterstitial(std::string_view placement);

  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

  static void Reset();

 private:
  void ParseParams(const std::string& raw);
  void OnRawParamsChanged(const std::string& oldValue, const std::string& newValue);
  void OnBeforePlay(PlacementType type, const std::string& adapterId);
  void TryStart();
  void OnInitializationSuccess();
  void OnInitializationFailed(int code, const std::string& message);
  void UpdateGDPRConsent();
  void UpdateAllAnchors();
  std::vector<PlacementEntry*> AllEntries() const;

  InterstitialParams interstitialParams;
  bool isIntegratorInitialized = false;
  bool isInitializing = false;
  Tarnwick::Core::Runtime::ServiceLocatorPattern::ServiceLocator entries;
  std::shared_ptr<AudioClient> client;
  bool startSubscribed = false;
  VelmoraSDK::Module::Core::Ptr<VelmoraSDK::Module::Core::IConsentManager> consentManager;
  bool listening = false;
  Engine::EventToken successToken, failureToken, consentToken;
};

}  // namespace Game::Scripts::Integrations
