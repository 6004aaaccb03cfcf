#pragma once
// The win screen: it lets the item-opening bar play, then opens either the
// multiplier group (multiply the level's currencies for a rewarded ad,
// offered on the levels the remote parameters choose) or the regular group.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "binding/components/menu_group.hpp"
#include "binding/models/member_reference.hpp"
#include "binding/models/value_provider.hpp"
#include "engine/component.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/particle_image.hpp"
#include "framework/core/optional.hpp"
#include "integrations/game/reward_ad_button.hpp"
#include "integrations/game/typed_param_list.hpp"
#include "meta/common/member_subscription.hpp"
#include "meta/menus/item_opening_seams.hpp"
#include "platform/localization/localize.hpp"

namespace Game::Scripts::Runtime::Menus {

class WinMenu;

// One currency the multiplier grows: the level's amount, whose growth is
// added to the total as well (the level amount is in the total already).
class CurrencyEntry {
  ENGINE_TYPE(CurrencyEntry)
 public:
  // level = trunc(level x factor) in single precision, saturated; total
  // += the level's growth. Nothing when the entry is not in use.
  void Apply(float factor);

  Tarnwick::MVVM::Runtime::ValueProvider<bool> _use{true};
  Tarnwick::MVVM::Runtime::Property<int> _levelCurrency;
  Tarnwick::MVVM::Runtime::Property<int> _allCurrency;
  Tarnwick::Core::Runtime::Optional<Engine::Ref<Engine::UI::ParticleImage>> _applyFX;
};

class WinMultiplierButton : public Engine::Component {
  ENGINE_OBJECT(WinMultiplierButton, Engine::Component)
 public:
  static constexpr std::string_view kPlacement = "win_multiplier";

  WinMultiplierButton() = default;

  // Applies every entry in order, then runs Click.
  void ApplyMultiplier();
  Integrations::RewardAdButton* RewardButton() const { return _rewardButton.Get(); }

  void Awake() override;
  void OnEnable() override;

  // Run after the multiplier was applied.
  std::function<void()> Click;

  // Authored.
  float _multiplier = 2.f;
  std::vector<CurrencyEntry> _currencyEntries;
  std::vector<Engine::Ref<Platform::Localization::LocalizationParamsManager>> _localizationParamsManager;
  std::string _paramName{"multiplier"};
  // Kept for content that names them; not used.
  Tarnwick::MVVM::Runtime::Property<int> _levelMoney;
  Tarnwick::MVVM::Runtime::Property<int> _allMoney;

 private:
  Engine::Ref<Integrations::RewardAdButton> _rewardButton;
};

class MultiplierPanel : public Engine::Component {
  ENGINE_OBJECT(MultiplierPanel, Engine::Component)
 public:
  MultiplierPanel() = default;

  void Init(WinMenu* menu);
  // The rewarded button's free clicks from the parameters.
  void UpdateButton();

  void OnEnable() override { UpdateButton(); }
  void OnDisable() override { StopAllCoroutines(); }
  void OnDestroy() override;

  // Authored.
  Engine::Ref<Engine::UI::Button> _noThanksButton;
  Engine::Ref<WinMultiplierButton> _adButton;
  Engine::Ref<Tarnwick::Components::Runtime::Menu> _regularGroup;

 private:
  Engine::Ref<WinMenu> _menu;
  Engine::EventToken _noThanksToken;
  Engine::EventToken _parsedToken;
};

class WinMenu : public Engine::Component {
  ENGINE_OBJECT(WinMenu, Engine::Component)
 public:
  static constexpr std::string_view kNoMultiplierPanel = "WinMenu: the multiplier group carries no MultiplierPanel";

  WinMenu() = default;

  Integrations::AdFeatureParams& Params() { return _params; }
  bool ShouldShowMultiplier() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

  // Authored.
  Engine::Ref<Engine::Component> _itemOpenerUI;
  Engine::Ref<Engine::SceneObject> _raycastBlocker;
  Engine::Ref<Tarnwick::Components::Runtime::MenuGroup> _nestedMenusGroup;
  Engine::Ref<Tarnwick::Components::Runtime::Menu> _itemOpenMenu;
  Tarnwick::MVVM::Runtime::Property<std::string> _rawParams;
  Tarnwick::MVVM::Runtime::Property<int> _levelNumber;
  Engine::Ref<Tarnwick::Components::Runtime::MenuGroup> _muliplierMenuGroup;
  Engine::Ref<Tarnwick::Components::Runtime::Menu> _multiplierGroup;
  Engine::Ref<Tarnwick::Components::Runtime::Menu> _regularGroup;

 private:
  IItemOpenerUI* Bar() const { return dynamic_cast<IItemOpenerUI*>(_itemOpenerUI.Get()); }
  // A malformed text is logged and leaves the feature off.
  void ParseParams();
  void OnBarLerpCompleted();

  Integrations::AdFeatureParams _params;
  bool _itemOpened = false;
  MemberSubscription _paramsSubscription;
  Engine::Ref<Engine::Component> _subscribedBar;
  Engine::EventToken _openedToken;
  Engine::EventToken _completedToken;
};

}  // namespace Game::Scripts::Runtime::Menus
