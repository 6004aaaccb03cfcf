/*
 * Carries ad requests from game code down to the mediation client and the client's notifications
 * back up. A call on VelmoraAdvertising finds the manager and forwards to it; the manager checks
 * its locks and the client's availability before asking for a display. On the way back the manager
 * first updates its showing flags and raises its own events, and the Relay then turns those into
 * the static events kept in S(). The installer initialises the manager before it creates the
 * relay. A banner request is remembered even when refused, so lifting a lock later can still bring
 * the banner up.
 */
#include "integrations/advertising/advertising.hpp"

#include <algorithm>

#include "engine/player.hpp"
#include "integrations/sdk/velmora.hpp"
#include "platform/services/stand_in.hpp"

namespace VelmoraSDK::Module::Advertising {

namespace {
// Index of a type in the four-element arrays _lockAdReasons, _placements and Relay::opened. None
// and values outside the enum give -1, so callers test the sign before indexing.
int Slot(AdType type) {
  switch (type) {
    case AdType::Banner: return 0;
    case AdType::Interstitial: return 1;
    case AdType::RewardedVideo: return 2;
    case AdType::InGameAds: return 3;
    case AdType::None: break;
  }
  return -1;
}
bool IsFullScreen(AdType type) { return type == AdType::RewardedVideo || type == AdType::Interstitial; }
}  // namespace

AdvertisingManager::AdvertisingManager() = default;

// The mediation's handlers capture this, so they must be removed before the manager is gone.
AdvertisingManager::~AdvertisingManager() { Unsubscribe(); }

// Repeated calls do nothing. The flag is set even when no client was found, so the lookup runs
// once per manager.
void AdvertisingManager::Initialize() {
  if (_isInitialized) return;
  _mediation = Platform::Services::Clients::Get<Platform::Ads::IAdMediation>();
  Subscribe();
  _isInitialized = true;
}

void AdvertisingManager::Subscribe() {
  if (!_mediation) return;
  auto& m = *_mediation;
  // Unsubscribe removes handlers by position, so the order here and the indexes there must change
  // together.
  _tokens = {
      m.OnRequest.Add([this](const AdNotification& n) { _onAdRequest.Raise(n); }),
      m.OnRespond.Add([this](const AdNotification& n) { _onAdRespond.Raise(n); }),
      m.OnTryShow.Add([this](const AdNotification& n) { _onAdTryShow.Raise(n); }),
      m.OnOpened.Add([this](const AdNotification& n) {
        // State changes before the event is raised, so a listener that queries the manager sees
        // the new answer. A full-screen open that did not succeed records None.
        if (IsFullScreen(n.type)) _fullScreenShowing = n.result == AdActionResultType::Success ? n.type : AdType::None;
        if (n.type == AdType::Banner) _isBannerShowing = n.result == AdActionResultType::Success;
        _onAdOpened.Raise(n);
      }),
      m.OnClosed.Add([this](const AdNotification& n) {
        // Only a close of the recorded type clears the record: with RewardedVideo showing, a close
        // for Interstitial leaves it alone.
        if (n.type == _fullScreenShowing) _fullScreenShowing = AdType::None;
        if (n.type == AdType::Banner) _isBannerShowing = _isBannerRequested = false;
        _onAdClosed.Raise(n);
      }),
      m.OnClicked.Add([this](const AdNotification& n) { _onAdClicked.Raise(n); }),
      m.OnFullyWatched.Add([this](const AdNotification& n) { _onAdsFullyWatch.Raise(n); }),
  };
}

void AdvertisingManager::Unsubscribe() {
  // Without a client no tokens were stored. The count must equal the number of handlers Subscribe
  // adds; clearing the list afterwards makes a second call harmless.
  if (!_mediation || _tokens.size() != 7) return;
  auto& m = *_mediation;
  m.OnRequest.Remove(_tokens[0]);
  m.OnRespond.Remove(_tokens[1]);
  m.OnTryShow.Remove(_tokens[2]);
  m.OnOpened.Remove(_tokens[3]);
  m.OnClosed.Remove(_tokens[4]);
  m.OnClicked.Remove(_tokens[5]);
  m.OnFullyWatched.Remove(_tokens[6]);
  _tokens.clear();
}

std::vector<std::string>* AdvertisingManager::Reasons(AdType type) {
  const int slot = Slot(type);
  return slot >= 0 ? &_lockAdReasons[slot] : nullptr;
}

const std::vector<std::string>& AdvertisingManager::LockReasons(AdType type) const {
  // The method returns a reference, so the empty list for types without a slot has to outlive the
  // call.
  static const std::vector<std::string> none;
  const int slot = Slot(type);
  return slot >= 0 ? _lockAdReasons[slot] : none;
}

// A full-screen ad on display blocks every type, banners included. After that a single lock reason
// is enough to refuse, and the client is asked last.
bool AdvertisingManager::IsAdTypeAvailable(AdType type, std::string_view placement) {
  if (IsFullScreenAdShowing()) return false;
  const auto* reasons = Reasons(type);
  if (!reasons || !reasons->empty()) return false;
  return _mediation && _mediation->IsAvailable(type, placement);
}

std::string AdvertisingManager::GetPlacementForAdType(AdType type) const {
  const int slot = Slot(type);
  return slot >= 0 ? _placements[slot] : std::string();
}

void AdvertisingManager::TryShowAdByModule(AdType type, std::string_view placement, const AdResultCallback& callback) {
  const int slot = Slot(type);
  if (slot < 0) {
    if (callback) callback(AdActionResultType::NotAvailable);
    return;
  }
  // Placement and banner wish are stored before the availability test. If the banner is locked for
  // "a" and "b", a request for "menu" is refused; removing "a" changes nothing, and removing "b"
  // lets UpdateBanner show "menu" if the client has an ad.
  _placements[slot] = std::string(placement);
  if (type == AdType::Banner) _isNeedShowBanner = true;
  if (!IsAdTypeAvailable(type, placement)) {
    if (callback) callback(AdActionResultType::NotAvailable);
    return;
  }
  if (type == AdType::Banner) {
    // A banner that is up or already asked for is not requested a second time.
    if (_isBannerShowing || _isBannerRequested) return;
    _isBannerRequested = true;
  }
  _mediation->Show(type, placement);
}

void AdvertisingManager::TryHideAdByModule(AdType type, const AdResultCallback& callback) {
  if (type != AdType::Banner) {
    if (callback) callback(AdActionResultType::NotAvailable);
    return;
  }
  // Dropping the wish keeps a later UnlockAd from bringing the banner back. _isBannerShowing stays
  // as it is until the client's closed notification arrives.
  _isNeedShowBanner = false;
  _isBannerRequested = false;
  if (_mediation) _mediation->HideBanner();
  if (callback) callback(AdActionResultType::Success);
}

// Brings the banner in line with the wish and the locks after a lock change. It shows the last
// requested placement when wanted and available, and otherwise hides a banner that is up or
// pending.
void AdvertisingManager::UpdateBanner() {
  const std::string placement = GetPlacementForAdType(AdType::Banner);
  if (_isNeedShowBanner && IsAdTypeAvailable(AdType::Banner, placement)) {
    if (_isBannerShowing || _isBannerRequested) return;
    _isBannerRequested = true;
    _mediation->Show(AdType::Banner, placement);
  } else if (_isBannerShowing || _isBannerRequested) {
    _isBannerRequested = false;
    if (_mediation) _mediation->HideBanner();
  }
}

// Reasons are not merged: adding the same one twice takes two unlocks to lift.
void AdvertisingManager::LockAd(AdType type, std::string_view reason) {
  auto* reasons = Reasons(type);
  if (!reasons) return;
  reasons->emplace_back(reason);
  if (type == AdType::Banner) UpdateBanner();
}

// Removes one matching entry; an unknown reason leaves the locks and the banner untouched.
void AdvertisingManager::UnlockAd(AdType type, std::string_view reason) {
  auto* reasons = Reasons(type);
  if (!reasons) return;
  auto it = std::find(reasons->begin(), reasons->end(), reason);
  if (it == reasons->end()) return;
  reasons->erase(it);
  if (type == AdType::Banner) UpdateBanner();
}

// The facade.

namespace {
// Ties the static events to one manager. Its handlers keep a raw pointer to it, so it lives on the
// heap, where its address stays the same when the owning pointer moves into S().
struct Relay {
  Core::Ptr<IAdvertisingManager> manager;
  std::vector<Engine::EventToken> tokens;
  bool opened[4] = {};  // an ad of the type opened and has not closed yet
};

struct Statics {
  Core::Ptr<IAdvertisingManager> cached;
  std::unique_ptr<Relay> instance;
  Engine::Event<AdType> onAdLoaded, onAdTryShow, onAdOpened, onAdClosed, onAdClicked, onAdShowFailed;
  Engine::Event<> onRewarded;
};
// Built on first use, so it does not depend on the initialisation order of other source files.
Statics& S() {
  static Statics s;
  return s;
}

// Token positions must match the order in CreateInstance, which adds six handlers because
// OnAdRequest is not relayed.
void Unrelay(Relay& relay) {
  if (!relay.manager || relay.tokens.size() != 6) return;
  auto& m = *relay.manager;
  m.OnAdRespond().Remove(relay.tokens[0]);
  m.OnAdTryShow().Remove(relay.tokens[1]);
  m.OnAdOpened().Remove(relay.tokens[2]);
  m.OnAdClosed().Remove(relay.tokens[3]);
  m.OnAdClicked().Remove(relay.tokens[4]);
  m.OnAdsFullyWatch().Remove(relay.tokens[5]);
  relay.tokens.clear();
}
}  // namespace

Engine::Event<AdType>& VelmoraAdvertising::OnAdLoaded() { return S().onAdLoaded; }
Engine::Event<AdType>& VelmoraAdvertising::OnAdTryShow() { return S().onAdTryShow; }
Engine::Event<AdType>& VelmoraAdvertising::OnAdOpened() { return S().onAdOpened; }
Engine::Event<AdType>& VelmoraAdvertising::OnAdClosed() { return S().onAdClosed; }
Engine::Event<AdType>& VelmoraAdvertising::OnAdClicked() { return S().onAdClicked; }
Engine::Event<AdType>& VelmoraAdvertising::OnAdShowFailed() { return S().onAdShowFailed; }
Engine::Event<>& VelmoraAdvertising::OnRewardedVideoAdRewarded() { return S().onRewarded; }

void VelmoraAdvertising::CreateInstance(Core::Ptr<IAdvertisingManager> manager) {
  // Ends an earlier relay so that no notification is passed on twice. It also clears the static
  // events, so listeners must be added after this call.
  Dispose();
  if (!manager) return;
  auto relay = std::make_unique<Relay>();
  relay->manager = manager;
  Relay* r = relay.get();
  auto& m = *manager;
  relay->tokens = {
      m.OnAdRespond().Add([](const AdNotification& n) {
        // Only successful responses count as loaded; failed ones are not passed on here.
        if (n.result == AdActionResultType::Success) S().onAdLoaded.Raise(n.type);
      }),
      m.OnAdTryShow().Add([](const AdNotification& n) { S().onAdTryShow.Raise(n.type); }),
      m.OnAdOpened().Add([r](const AdNotification& n) {
        const int slot = Slot(n.type);
        if (n.result == AdActionResultType::Success) {
          if (slot >= 0) r->opened[slot] = true;
          S().onAdOpened.Raise(n.type);
        } else {
          S().onAdShowFailed.Raise(n.type);
        }
      }),
      m.OnAdClosed().Add([r](const AdNotification& n) {
        const int slot = Slot(n.type);
        // The flag is read before it is cleared. Success and Skip raise onAdClosed; another result
        // raises onAdShowFailed only after an earlier successful open, and otherwise raises
        // nothing.
        const bool wasOpen = slot >= 0 && r->opened[slot];
        if (slot >= 0) r->opened[slot] = false;
        if (n.result == AdActionResultType::Success || n.result == AdActionResultType::Skip)
          S().onAdClosed.Raise(n.type);
        else if (wasOpen)
          // An ad that opened and then ended in an error never closes for its
          // listeners otherwise: they would keep game time stopped.
          S().onAdShowFailed.Raise(n.type);
      }),
      m.OnAdClicked().Add([](const AdNotification& n) { S().onAdClicked.Raise(n.type); }),
      m.OnAdsFullyWatch().Add([](const AdNotification& n) {
        if (n.type == AdType::RewardedVideo) S().onRewarded.Raise();
      }),
  };
  S().instance = std::move(relay);
}

void VelmoraAdvertising::Dispose() {
  auto& s = S();
  if (s.instance) {
    // Handlers come off while the Relay they point to still exists.
    Unrelay(*s.instance);
    s.instance.reset();
  }
  s.onAdLoaded.Clear();
  s.onAdTryShow.Clear();
  s.onAdOpened.Clear();
  s.onAdClosed.Clear();
  s.onAdClicked.Clear();
  s.onAdShowFailed.Clear();
  s.onRewarded.Clear();
}

// Also forgets the cached manager, which Dispose keeps, so the next call resolves it afresh.
void VelmoraAdvertising::Reset() {
  Dispose();
  S().cached = nullptr;
}

Core::Ptr<IAdvertisingManager> VelmoraAdvertising::Manager() {
  auto& s = S();
  // A null result is not kept, so calls made before the module is installed do not stop later ones
  // from finding the manager.
  if (!s.cached) s.cached = Velmora::ServiceLocator().Resolve<IAdvertisingManager>();
  return s.cached;
}

IAdvertisingManager* VelmoraAdvertising::ManagerOrLog() {
  Core::Ptr<IAdvertisingManager> manager = Manager();
  if (!manager) Velmora::Logger().LogError(AdvertisingNotInitialisedMessage);
  // The raw pointer stays usable after the local copy ends because S().cached still holds the
  // manager.
  return manager.get();
}

// Uses Manager rather than ManagerOrLog, so asking early answers false without logging an error.
bool VelmoraAdvertising::IsAdAvailable(AdType type, std::string_view placement) {
  Core::Ptr<IAdvertisingManager> manager = Manager();
  return manager && manager->IsAdTypeAvailable(type, placement);
}

void VelmoraAdvertising::ShowRewardVideo(std::string_view placement, const AdResultCallback& callback) {
  if (auto* m = ManagerOrLog()) m->TryShowAdByModule(AdType::RewardedVideo, placement, callback);
}
void VelmoraAdvertising::ShowInterstitialVideo(std::string_view placement, const AdResultCallback& callback) {
  if (auto* m = ManagerOrLog()) m->TryShowAdByModule(AdType::Interstitial, placement, callback);
}
void VelmoraAdvertising::DisplayBanner(std::string_view placement, const AdResultCallback& callback) {
  if (auto* m = ManagerOrLog()) m->TryShowAdByModule(AdType::Banner, placement, callback);
}
void VelmoraAdvertising::HideBanner(const AdResultCallback& callback) {
  if (auto* m = ManagerOrLog()) m->TryHideAdByModule(AdType::Banner, callback);
}
void VelmoraAdvertising::LockAd(AdType type, std::string_view reason) {
  if (auto* m = ManagerOrLog()) m->LockAd(type, reason);
}
void VelmoraAdvertising::UnlockAd(AdType type, std::string_view reason) {
  if (auto* m = ManagerOrLog()) m->UnlockAd(type, reason);
}

// Treats the type's value as a bit mask and leaves other bits alone. With modules at 5, enabling a
// type of value 2 gives 7, and disabling it again gives 5.
void VelmoraAdvertising::SetAdLoadingStatus(AdType type, bool enabled) {
  Core::Settings* settings = Velmora::Settings();
  if (!settings) return;
  int& modules = settings->AdvertisingSettings.ActiveLoadingAdModules;
  if (enabled) modules |= static_cast<int>(type);
  else modules &= ~static_cast<int>(type);
}

bool VelmoraAdvertising::IsVideoAdsShowing() {
  Core::Ptr<IAdvertisingManager> manager = Manager();
  return manager && manager->IsFullScreenAdShowing();
}

void AdvertisingModuleInstaller::InstallModule() {
  // The installer and the facade each resolve this interface and rely on receiving the same
  // manager.
  ServiceLocator().Bind<IAdvertisingManager>().AsSingleton<AdvertisingManager>(true);
}

Engine::Routine AdvertisingModuleInstaller::Initialize() {
  Core::Ptr<IAdvertisingManager> manager = ServiceLocator().Resolve<IAdvertisingManager>();
  if (manager) {
    manager->Initialize();
    // The relay comes after the manager's own setup. The module is marked initialised below even
    // if no manager was resolved.
    VelmoraAdvertising::CreateInstance(manager);
  }
  SetInitialized(true);
  co_return;
}

void AdvertisingModuleConfiguration::Configure() {
  Velmora::ServiceLocator().AddInstaller(std::make_shared<AdvertisingModuleInstaller>());
}

// Configure only registers the installer; whether the module is installed depends on
// IsModuleNeedToBeInstalled.
ENGINE_LOAD_HOOK(Engine::LoadPhase::AfterFirstScene, &AdvertisingModuleConfiguration::Configure)
ENGINE_STATIC_RESET(&VelmoraAdvertising::Reset)

}  // namespace VelmoraSDK::Module::Advertising
