/*
 * Keeps game code apart from the ad SDK. SDK notifications drive the request flags, the cool-down
 * clock and a cache of availability that callers read without asking the SDK. Init registers the
 * child integrators; once the SDK is ready, OnVelmoraInitialized locks the ad types, subscribes to
 * the facade and starts the integrators, and the first level load lifts the lock. A show request
 * records its state before calling the SDK, and the opened, closed or failed notification then
 * moves that state on and stops or resumes game time.
 */
#include "integrations/game/ads_manager.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "binding/components/safe_area_fitter.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/time.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "integrations/game/integration_texts.hpp"
#include "integrations/consent/consent_manager.hpp"
#include "integrations/game/time_scale_controller.hpp"
#include "integrations/sdk/utilities.hpp"
#include "integrations/sdk/velmora.hpp"
#include "platform/network/reachability.hpp"

namespace Game::Scripts::Integrations {

using VelmoraSDK::Velmora;
using VelmoraSDK::Module::Advertising::AdActionResultType;
using VelmoraSDK::Module::Advertising::VelmoraAdvertising;
using WorldGraph = Tarnwick::SceneManagement::Runtime::WorldGraphManager;

ENGINE_REGISTER(AdIntegrator, "Game.Scripts.Integrations.AdIntegrator", "Game.Scripts.Integrations")
ENGINE_REGISTER(AdsManager, "Game.Scripts.Integrations.AdsManager", "Game.Scripts.Integrations",
                .Field("_rawParams", &AdsManager::_rawParams))

namespace {
constexpr AdType kTrackedTypes[] = {AdType::RewardedVideo, AdType::Interstitial, AdType::Banner};

bool ValidPlacement(std::string_view placement) {
  return !placement.empty() && placement.find('.') == std::string_view::npos;
}

// Part 0 of a key is the type name, part 1 the placement.
bool SplitKey(const std::string& key, std::string_view& type, std::string_view& placement) {
  // Cuts at the first full stop: "A.b" gives type "A" and placement "b", while "Ab", ".b" and "A."
  // are refused. Both views point into key, so they are valid only while that string lives
  // unchanged.
  const std::size_t dot = key.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 >= key.size()) return false;
  type = std::string_view(key).substr(0, dot);
  placement = std::string_view(key).substr(dot + 1);
  return true;
}
}  // namespace

void AdIntegrator::ColledGDPRConcentValues(bool& value, std::string& tcf) const {
  auto& locator = Velmora::ServiceLocator();
  auto appUtility = locator.Resolve<VelmoraSDK::Module::Core::AppUtility>();
  tcf = appUtility ? appUtility->GetCachedStringValue(VelmoraSDK::Module::Core::CmpInfo::TcfStringKey) : std::string();
  auto consentManager = locator.Resolve<VelmoraSDK::Module::Core::IConsentManager>();
  value = !consentManager || !consentManager->IsUserConsentMutable();
}

// One event serves all ad types and carries no key, so a listener has to read its own placement
// again with IsTrackedAdAvailable. The function-local static is built on first use, whatever the
// order of static initialisation.
Engine::Event<>& AdsManager::sOnRewardedVideoChanged() {
  static Engine::Event<> event;
  return event;
}

void AdsManager::Reset() { sOnRewardedVideoChanged().Clear(); }
ENGINE_STATIC_RESET(&AdsManager::Reset)

std::string AdsManager::AdAvailableKey(std::string_view placement, AdType adType) {
  return fmt::format("{}.{}", Platform::Ads::ToString(adType), placement);
}

void AdsManager::Init(IntegrationManager& hub) {
  root = &hub;
  _integrators = std::make_unique<ComponentRegistry>();
  std::vector<AdIntegrator*> integrators = GetComponentsInChildren<AdIntegrator>(false);
  // Sibling order decides the order of registration; the stable sort keeps integrators with equal
  // indexes, possible under different parents, in the order they were found.
  std::stable_sort(integrators.begin(), integrators.end(), [](AdIntegrator* a, AdIntegrator* b) {
    return a->transform()->GetSiblingIndex() < b->transform()->GetSiblingIndex();
  });
  for (AdIntegrator* integrator : integrators) _integrators->Register(integrator);

  VelmoraAdvertising::SetAdLoadingStatus(AdType::Banner, false);
  VelmoraAdvertising::SetAdLoadingStatus(AdType::Interstitial, false);
  VelmoraAdvertising::SetAdLoadingStatus(AdType::RewardedVideo, true);

  // Has to stay last, because OnVelmoraInitialized may run inside this call: it walks the registry
  // filled above and switches interstitial and banner loading on, which the assignments above
  // would otherwise switch off again.
  if (Velmora::IsInitialized()) OnVelmoraInitialized();
  else Velmora::OnInitialized().Add(this, &AdsManager::OnVelmoraInitialized);
}

void AdsManager::Start() {
  // Without a bound property nothing gets parsed, so the interstitial gate goes on refusing with
  // its not-parsed reason.
  if (!_rawParams.HasReference()) {
    Engine::Debug::LogWarning(std::string(Texts::ParamsRejected) + "no parameter property is set");
    return;
  }
  _rawParams.ValueChanged().Add(this, &AdsManager::OnRawParamsChanged);
  _paramsSubscribed = true;
  ParseParams(_rawParams.Value());
}

void AdsManager::OnRawParamsChanged(const std::string&, const std::string& newValue) { ParseParams(newValue); }

void AdsManager::ParseParams(const std::string& raw) {
  // A malformed remote text must not end the change that carried it: the
  // gate keeps its last good values (none before the first).
  try {
    interstitialParams.Parse(raw);
  } catch (const ParamListError& error) {
    Engine::Debug::LogError(std::string(Texts::ParamsRejected) + error.what());
  }
}

void AdsManager::OnVelmoraInitialized() {
  // Reached through the event or straight from Init. The flag below turns a second call into a
  // no-op, so locks and subscriptions are made once.
  Velmora::OnInitialized().Remove(this, &AdsManager::OnVelmoraInitialized);
  if (isSdkInitialized) return;
  isSdkInitialized = true;
  for (AdType type : kTrackedTypes) VelmoraAdvertising::LockAd(type, Texts::StartupLockReason);
  VelmoraAdvertising::OnAdOpened().Add(this, &AdsManager::OnAdOpened);
  VelmoraAdvertising::OnAdClosed().Add(this, &AdsManager::OnAdClosed);
  VelmoraAdvertising::OnAdLoaded().Add(this, &AdsManager::OnAdLoaded);
  VelmoraAdvertising::OnAdShowFailed().Add(this, &AdsManager::OnAdShowFailed);
  VelmoraAdvertising::OnRewardedVideoAdRewarded().Add(this, &AdsManager::OnRewarded);
  WorldGraph::Level().AfterLoad.Add(this, &AdsManager::OnAfterLevelLoad);
  _awaitingFirstLevel = true;

  // Kept as a member so OnDestroy can remove the tokens from the same view. Tokens are needed
  // because lambdas, unlike the member handlers above, can't be named again for removal.
  _webPresenter = Velmora::WebPresenter();
  if (auto* view = dynamic_cast<VelmoraSDK::Module::Core::IWebView*>(_webPresenter.get())) {
    _webShowedToken = view->OnShowed().Add(this, [] { VelmoraAdvertising::LockAd(AdType::Banner, Texts::WebPresenterLockReason); });
    _webClosedToken =
        view->OnClosed().Add(this, [] { VelmoraAdvertising::UnlockAd(AdType::Banner, Texts::WebPresenterLockReason); });
  }

  // Has to follow the setting of isSdkInitialized, as SetAvailability stores false for a key until
  // then.
  UpdateAvailable();
  VelmoraAdvertising::SetAdLoadingStatus(AdType::Interstitial, true);
  VelmoraAdvertising::SetAdLoadingStatus(AdType::Banner, true);
  if (_integrators)
    for (Engine::Component* c : _integrators->Services())
      if (auto* integrator = dynamic_cast<AdIntegrator*>(c)) integrator->InitializeIntegrator(*this);
}

void AdsManager::OnAfterLevelLoad(WorldGraph*, Tarnwick::SceneManagement::Runtime::SceneHandle*, Engine::Scene) {
  // Works once: the handler takes itself off the event. The locks are lifted before the banner is
  // requested, since banners are among the locked types.
  WorldGraph::Level().AfterLoad.Remove(this, &AdsManager::OnAfterLevelLoad);
  if (!_awaitingFirstLevel) return;
  _awaitingFirstLevel = false;
  for (AdType type : kTrackedTypes) VelmoraAdvertising::UnlockAd(type, Texts::StartupLockReason);
  VelmoraAdvertising::DisplayBanner(Texts::BannerPlacement);
}

void AdsManager::OnDestroy() {
  Velmora::OnInitialized().Remove(this, &AdsManager::OnVelmoraInitialized);
  WorldGraph::Level().AfterLoad.Remove(this, &AdsManager::OnAfterLevelLoad);
  if (_paramsSubscribed && _rawParams.HasReference()) _rawParams.ValueChanged().Remove(this, &AdsManager::OnRawParamsChanged);
  _paramsSubscribed = false;
  if (isSdkInitialized) {
    VelmoraAdvertising::OnAdOpened().Remove(this, &AdsManager::OnAdOpened);
    VelmoraAdvertising::OnAdClosed().Remove(this, &AdsManager::OnAdClosed);
    VelmoraAdvertising::OnAdLoaded().Remove(this, &AdsManager::OnAdLoaded);
    VelmoraAdvertising::OnAdShowFailed().Remove(this, &AdsManager::OnAdShowFailed);
    VelmoraAdvertising::OnRewardedVideoAdRewarded().Remove(this, &AdsManager::OnRewarded);
    if (auto* view = dynamic_cast<VelmoraSDK::Module::Core::IWebView*>(_webPresenter.get())) {
      view->OnShowed().Remove(_webShowedToken);
      view->OnClosed().Remove(_webClosedToken);
    }
  }
  for (auto& [key, token] : subscriptions) sOnRewardedVideoChanged().Remove(token);
  subscriptions.clear();
  // A manager destroyed while an ad is open won't handle the closing notification, so its hold on
  // game time has to be released here.
  if (_timeLocked) ResumeTime();
}

// Availability cache.

void AdsManager::TrackAdAvailabilityChange(std::string_view placement, AdType adType, const Engine::Object* owner,
                                           std::function<void()> changedCallback) {
  if (!ValidPlacement(placement)) {
    Engine::Debug::LogError(fmt::format("{}\"{}\"", Texts::BadPlacement, placement));
    return;
  }
  const std::string key = AdAvailableKey(placement, adType);
  if (!trackersByKey.count(key)) {
    availabilityByKey[key] = VelmoraAdvertising::IsAdAvailable(adType, placement);
    trackersByKey[key] = 0;
  }
  ++trackersByKey[key];
  // Copied before the move below: the event takes the original, and the caller also gets one
  // immediate call to read the starting state.
  std::function<void()> once = changedCallback;
  const Engine::EventToken token = owner ? sOnRewardedVideoChanged().Add(owner, std::move(changedCallback))
                                         : sOnRewardedVideoChanged().Add(std::move(changedCallback));
  // Recorded before the immediate call, so a callback that stops its own tracking finds the
  // subscription to remove.
  subscriptions.emplace(std::make_pair(key, owner), token);
  if (once) once();
}

void AdsManager::StopTrackAdAvailabilityChange(std::string_view placement, AdType adType, const Engine::Object* owner) {
  const std::string key = AdAvailableKey(placement, adType);
  auto count = trackersByKey.find(key);
  if (count == trackersByKey.end()) return;
  // One owner may track a key several times. A multimap keeps equal keys in insertion order, so
  // the last of the range is the newest subscription, and each Stop removes one at most.
  auto range = subscriptions.equal_range(std::make_pair(key, owner));
  if (range.first != range.second) {
    auto last = std::prev(range.second);
    sOnRewardedVideoChanged().Remove(last->second);
    subscriptions.erase(last);
  }
  // With a count of 2 the first Stop leaves 1 and keeps the cached value; the second erases both
  // entries, after which IsTrackedAdContains returns false.
  if (count->second <= 1) {
    trackersByKey.erase(count);
    availabilityByKey.erase(key);
  } else {
    --count->second;
  }
}

bool AdsManager::IsTrackedAdAvailable(std::string_view placement, AdType adType) const {
  auto it = availabilityByKey.find(AdAvailableKey(placement, adType));
  return it != availabilityByKey.end() && it->second;
}

bool AdsManager::IsTrackedAdContains(std::string_view placement, AdType adType) const {
  return trackersByKey.count(AdAvailableKey(placement, adType)) != 0;
}

void AdsManager::SetAvailability(const std::string& key) {
  std::string_view typeName, placement;
  if (!SplitKey(key, typeName, placement)) return;
  const AdType type = Platform::Ads::AdTypeFromName(typeName);
  availabilityByKey[key] = isSdkInitialized && VelmoraAdvertising::IsAdAvailable(type, placement);
}

void AdsManager::UpdateAvailable(AdType adType) {
  const std::string_view name = Platform::Ads::ToString(adType);
  std::vector<std::string> keys;
  // The separator has to follow the type name, so that a name which begins a longer one doesn't
  // match: for "Ab", the key "Abc.x" has c at index 2 and is skipped.
  for (const auto& [key, value] : availabilityByKey)
    if (key.size() > name.size() && key.compare(0, name.size(), name) == 0 && key[name.size()] == '.') keys.push_back(key);
  for (const std::string& key : keys) SetAvailability(key);
  // Raised even if no value changed, and only after the whole type is refreshed, so listeners
  // don't see a half-updated cache.
  sOnRewardedVideoChanged().Raise();
}

void AdsManager::UpdateAvailable() {
  std::vector<std::string> keys;
  for (const auto& [key, value] : availabilityByKey) keys.push_back(key);
  for (const std::string& key : keys) SetAvailability(key);
  sOnRewardedVideoChanged().Raise();
}

void AdsManager::Update() {
  const bool reachable = Platform::Network::Reachability::Current() != Platform::Network::NetworkReachability::NotReachable;
  // The flag starts as false, so the first frame with a connection counts as a change and causes a
  // refresh; starting offline causes none.
  if (reachable == isInternetReachable) return;
  isInternetReachable = reachable;
  StartCoroutine(UpdateAvailableNextFrame());
}

Engine::Routine AdsManager::UpdateAvailableNextFrame() {
  co_await Engine::NextFrame{};
  UpdateAvailable();
}

void AdsManager::OnApplicationFocus(bool hasFocus) {
  if (hasFocus) UpdateAvailable();
}

// Interstitials.

bool AdsManager::IsLocalPassInterstitial(std::string_view placement, std::string& reason) const {
  // Cleared first so that a pass leaves it empty. The first check that fails supplies the reason,
  // so a level that is too low hides a running cool-down.
  reason.clear();
  if (!interstitialParams.IsParsed()) {
    reason = Texts::InterNotParsedReason;
    return false;
  }
  const int level = root ? root->LevelNumber() : 0;
  if (level < interstitialParams.MinInterLevel()) {
    reason = Texts::InterLevelReason;
    return false;
  }
  // With a cool-down of 30 and the last ad at 100, time 120 has 20 elapsed and is refused, while
  // 130 has 30 and goes on. The very low starting value of lastInterTime lets the first ad past
  // this check.
  if (interstitialParams.InterCooldown() > Engine::Time::time() - lastInterTime) {
    reason = Texts::InterCooldownReason;
    return false;
  }
  if (interstitialParams.HasPlacement(placement)) return true;
  reason = Texts::InterPlacementReason;
  return false;
}

bool AdsManager::IsLocalPassInterstitial(std::string_view placement) const {
  std::string reason;
  return IsLocalPassInterstitial(placement, reason);
}

void AdsManager::TryToShowInterstitial(std::string_view placement) {
  IntegrationManager::Log(fmt::format("{}{}", Texts::InterTryPrefix, Engine::Time::time() - lastInterTime));
  std::string reason;
  // The gate is applied here; ShowInterstitial checks only availability, so calling it directly
  // skips level, cool-down and placement.
  if (IsLocalPassInterstitial(placement, reason)) {
    IntegrationManager::Log(Texts::InterPassed);
    ShowInterstitial(placement);
  } else if (!reason.empty()) {
    IntegrationManager::Log(reason);
  }
}

void AdsManager::ShowInterstitial(std::string_view placement) {
  if (!VelmoraAdvertising::IsAdAvailable(AdType::Interstitial, placement)) {
    IntegrationManager::Log(Texts::InterNotAvailable);
    return;
  }
  // Set before the SDK call, so a result or an opening delivered within that call finds the
  // request already marked.
  _isRequestedShowingInterstitial = true;
  onChangedInterState.Raise(true);
  Engine::Ref<AdsManager> self(this);
  VelmoraAdvertising::ShowInterstitialVideo(placement, [self](AdActionResultType result) {
    // Refused on the spot: no notification will follow, so end the request here.
    if (self && result == AdActionResultType::NotAvailable && self->_isRequestedShowingInterstitial)
      self->EndInterstitialRequest();
  });
}

void AdsManager::ResetInterTimer() { lastInterTime = Engine::Time::time(); }

// lastInterTime is left alone, so a show that failed doesn't start a new cool-down.
void AdsManager::EndInterstitialRequest() {
  IntegrationManager::Log(Texts::InterShowFailed);
  ResumeTime();
  _isRequestedShowingInterstitial = false;
  _isShowingInterstitial = false;
  onChangedInterState.Raise(false);
}

// Rewarded.

void AdsManager::ShowRewardedVideo(std::string_view placement, std::function<void()> onSuccess) {
  if (rewardedVideoCallback) {
    IntegrationManager::Log(Texts::RewardedPending);
    return;
  }
  // Reads the cache, so a placement has to be tracked before it can be shown; an untracked one is
  // dropped without a log.
  if (!IsTrackedAdAvailable(placement, AdType::RewardedVideo)) return;
  // Stored before the show: a client may open and close within the call.
  rewardedVideoCallback = onSuccess ? std::move(onSuccess) : [] {};
  // An empty onSuccess was replaced by a function that does nothing, because a non-empty callback
  // is what marks the request as pending. A reward left from an earlier show is cleared so it
  // can't count for this one.
  isRewardedVideoRewarded = false;
  Engine::Ref<AdsManager> self(this);
  VelmoraAdvertising::ShowRewardVideo(placement, [self](AdActionResultType result) {
    if (self && result == AdActionResultType::NotAvailable) self->EndRewardedRequest();
  });
}

// Can be reached from both the show result and the failed notification; the log depends on the
// callback, so a second pass writes nothing.
void AdsManager::EndRewardedRequest() {
  if (rewardedVideoCallback) IntegrationManager::Log(Texts::RewardedFailed);
  rewardedVideoCallback = nullptr;
  isRewardedVideoRewarded = false;
}

// Banner.

void AdsManager::SetBannerVisibility(bool isShow, std::string_view placement) {
  if (isShow) VelmoraAdvertising::DisplayBanner(placement);
  else VelmoraAdvertising::HideBanner();
}

// Facade events.

void AdsManager::StopTime() {
  _timeLocked = true;
  TimeScaleControllerSlot::AddTimeLocker(this);
}

void AdsManager::ResumeTime() {
  _timeLocked = false;
  TimeScaleControllerSlot::RemoveTimeLocker(this);
}

void AdsManager::OnAdOpened(AdType type) {
  switch (type) {
    case AdType::RewardedVideo: StopTime(); break;
    case AdType::Interstitial:
      IntegrationManager::Log(Texts::InterOpened);
      StopTime();
      _isShowingInterstitial = true;
      _isRequestedShowingInterstitial = false;
      break;
    case AdType::Banner:
      _isShowingBanner = true;
      Tarnwick::Components::Runtime::SafeAreaFitter::SetIsUpdateBottomArea(true);
      break;
    default: break;
  }
}

void AdsManager::OnAdClosed(AdType type) {
  switch (type) {
    case AdType::RewardedVideo: {
      // A rewarded ad restarts the interstitial cool-down too, so with a positive cool-down the
      // gate refuses an interstitial right after it.
      lastInterTime = Engine::Time::time();
      ResumeTime();
      // The request is emptied before the callback runs, so the callback can call
      // ShowRewardedVideo itself without being refused or having the new request wiped. The
      // explicit null is needed because a moved-from std::function has an unspecified value.
      std::function<void()> callback = std::move(rewardedVideoCallback);
      const bool rewarded = isRewardedVideoRewarded;
      rewardedVideoCallback = nullptr;
      isRewardedVideoRewarded = false;
      if (rewarded && callback) {
        try {
          callback();
        } catch (const std::exception& error) {
          Engine::Debug::LogException(error, this);
        }
      }
      IntegrationManager::Log(Texts::RewardedClosed);
      UpdateAvailable(AdType::RewardedVideo);
      break;
    }
    case AdType::Interstitial:
      IntegrationManager::Log(Texts::InterClosed);
      lastInterTime = Engine::Time::time();
      ResumeTime();
      _isShowingInterstitial = false;
      _isRequestedShowingInterstitial = false;
      onChangedInterState.Raise(false);
      break;
    case AdType::Banner:
      _isShowingBanner = false;
      Tarnwick::Components::Runtime::SafeAreaFitter::SetIsUpdateBottomArea(false);
      break;
    default: break;
  }
}

// Only notes the reward; the callback waits for OnAdClosed, which resumes game time first.
void AdsManager::OnRewarded() { isRewardedVideoRewarded = true; }

void AdsManager::OnAdLoaded(AdType type) { UpdateAvailable(type); }

void AdsManager::OnAdShowFailed(AdType type) {
  if (type == AdType::Interstitial) EndInterstitialRequest();
  if (type == AdType::RewardedVideo) {
    // A failed rewarded show never closes: free the request, or every later one is refused.
    ResumeTime();
    EndRewardedRequest();
  }
  UpdateAvailable();
}

}  // namespace Game::Scripts::Integrations
