#pragma once
// Advertising in the user interface: the rewarded-ad button (free clicks,
// lock reasons for its highlight, loading and video states), the interstitial
// point behind a button, and the tween guard that finishes tweens right
// after a full-screen ad has closed.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "binding/models/member_reference.hpp"
#include "binding/tweening/tween_handle.hpp"
#include "binding/tweening/tween_runner_base.hpp"
#include "engine/component.hpp"
#include "engine/event.hpp"
#include "engine/routine.hpp"
#include "framework/core/optional.hpp"
#include "integrations/game/ads_manager.hpp"
#include "integrations/game/integration_texts.hpp"

namespace Engine::UI {
class Button;
}

namespace Game::Scripts::Integrations {

class RewardAdButton final : public Engine::Component {
  ENGINE_OBJECT(RewardAdButton, Engine::Component)
 public:
  static constexpr std::string_view DEFAULT_PLACEMENT_NAME = Texts::DefaultPlacementName;
  // Skips ads and grants the reward at once (development builds).
  static inline bool SkipAdsForDevelopment = false;

  Engine::Ref<Engine::SceneObject> _loadingCircle;
  Engine::Ref<Engine::SceneObject> _videoIcon;
  Engine::Ref<Engine::Component> _freeClicksContent;
  // The decline button's object next to this one.
  Engine::Ref<Engine::SceneObject> _linkedNoThanksButton;
  bool _isAutoHighlightControll = true;
  Engine::Ref<Engine::SceneObject> _gloss;
  Tarnwick::Core::Runtime::Optional<Engine::Ref<Tarnwick::Tweening::Runtime::TweenRunnerBase>> _highlightTween;
  bool _useFreeClicks = false;
  int _maxFreeClicksCount = 2;
  Tarnwick::MVVM::Runtime::Property<int> _freeClicksProp;
  bool _disableNoThanksButtonInFreeMode = true;

  // Raised at the end of the frame of every granted reward, for its sound.
  Engine::Event<> onRewardSound;

  void SetRewardAdCallback(std::string_view placement, std::function<void()> onSuccess);
  void UpdatePlacement(std::string_view placement);
  int MaxFreeClicksCount() const { return _maxFreeClicksCount; }
  void SetMaxFreeClicksCount(int count);
  bool RewardAccess() const { return _rewardAccess; }
  Engine::Event<> onRewardAccessChanged;
  bool IsAdditionalBlockRequested() const { return !additionalLockReasons.empty(); }
  void AddAdditionalLockState(std::string_view reason);
  void RemoveAdditionalLockState(std::string_view reason);
  void UpdateState();

  const std::string& Placement() const { return placement; }
  bool IsFreeClickMode() const { return isFreeClickMode; }
  bool IsHighlighted() const { return _highlighted; }
  // The click, as the button's click runs it.
  void ButtonCallback();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool IsFreeClickModeActive() const;
  int FreeClicksUsed() const;
  void RefreshHighlight();
  void SetHighlight(bool on);
  void ShowAd();
  void Success();
  void StartTracking();
  void StopTracking();
  Engine::Routine TrackNextFrame();
  Engine::Routine RaiseSoundAtEndOfFrame();
  void OnFreeClicksChanged(const int& oldValue, const int& newValue);
  static void DefaultOnAdSuccess();

  Engine::Ref<AdsManager> adsManager;
  std::string placement{DEFAULT_PLACEMENT_NAME};
  std::function<void()> onRewardSuccess = &RewardAdButton::DefaultOnAdSuccess;
  Engine::Ref<Engine::UI::Button> button;
  bool isFreeClickMode = false;
  bool isEnabled = false;
  std::set<std::string, std::less<>> additionalLockReasons;
  bool _rewardAccess = false;
  bool _highlighted = false;
  bool _freeClicksSubscribed = false;
  Engine::EventToken _clickToken;
};

class InterPoint final : public Engine::Component {
  ENGINE_OBJECT(InterPoint, Engine::Component)
 public:
  struct TypeData {
    ENGINE_TYPE(TypeData)
   public:
    Tarnwick::MVVM::Runtime::Property<int> _type;
    int _requireType = 0;
    bool IsRequire() const { return _type.HasReference() && _type.Value() == _requireType; }
  };

  bool _typeFilterEnabled = false;
  TypeData _typeFilter;
  float _minDelayAfterActivation = 15.f;
  std::string _placement{Texts::DefaultPlacementName};
  bool _activateButtonCallback = true;

  void TryShowInter();
  float ActivationTime() const { return activationTime; }

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  Engine::Ref<AdsManager> adsManager;
  float activationTime = 3.4028235e38f;
  Engine::Ref<Engine::UI::Button> button;
  Engine::EventToken _clickToken;
};

class AfterInterForceTween final : public Engine::Component {
  ENGINE_OBJECT(AfterInterForceTween, Engine::Component)
 public:
  std::vector<Engine::Ref<Tarnwick::Tweening::Runtime::TweenRunnerBase>> _tweens;
  float _forceCompleteDuration = 1.f;

  // Throws "Service of type ... is not registered" without an ads manager.
  void TryForceStop();

 private:
  std::vector<std::unique_ptr<Tarnwick::Tweening::Runtime::ITweenHandleBase>> handles;
};

}  // namespace Game::Scripts::Integrations
