#pragma once
// The weapon trial's menus. TryWeaponMenu is a point of the post-level
// queue: the game pauses, a rewarded ad (or a free try) spins the carousel,
// and Continue takes the weapon it stopped on into the next level as a
// preview (nothing is saved); Continue and No thanks both end the queue
// (no later pop-up shows, but the next level still comes).
// TryWeaponGetMenu lets the player keep the tried weapon for another
// rewarded ad while it is still known (until the next level scene loads).

#include <string_view>

#include "binding/components/menu.hpp"
#include "engine/event.hpp"
#include "engine/ui/button.hpp"
#include "integrations/game/reward_ad_button.hpp"
#include "integrations/game/weapontrial/items_caroussel.hpp"
#include "meta/items/inventory_save.hpp"
#include "meta/models/scene_manager_model_interface.hpp"
#include "meta/shop/shop_item_ui.hpp"
#include "meta/submenus/sub_menu_sequence.hpp"
#include "meta/ui/no_thanks_button.hpp"

namespace Game::Scripts::Runtime::WeaponTrial {

class TryWeaponMenu final : public UI::MenuSequencePoint {
  ENGINE_OBJECT(TryWeaponMenu, UI::MenuSequencePoint)
 public:
  static constexpr std::string_view kPlacement = "weapon_trial_spin";

  // The weapon the carousel stopped on; none before a spin ended and from
  // the next level scene's load.
  Items::Item* LastItem() const { return lastItem_.Get(); }
  TryWeaponProcessor* Processor() const { return processor_.Get(); }
  Engine::Event<>& onParamsChanged() { return onParamsChanged_; }

  void OnInited() override;
  bool ValidAutoOpenSubMenu() override;
  void OnOpenedMenu() override;
  void OnClosedMenu() override;
  void OnDestroy() override;

  // The reward of the try button: reveals the weapons and spins.
  void Spin();
  // Previews the won weapon (none: only closes), then ends the queue; the
  // queue's owner hears SequenceEnded and goes on to the next level.
  void Continue();
  void NoThanksCallback() { EndSequence(); }

  // Authored.
  Tarnwick::MVVM::Runtime::SceneManagerModelInterface _sceneManagerData;
  Engine::Ref<ItemsCaroussel> _caroussel;
  Engine::Ref<UI::NoThanksButton> _noThanksButton;
  Engine::Ref<Integrations::RewardAdButton> _tryWeapon;
  Engine::Ref<Engine::UI::Button> _continueButton;

 private:
  void RefreshFreeTries();
  void OnRotationEnded(CarousselElement* winner);
  // The try button, or the continue button.
  void ShowTryButton(bool shown);
  void Unpause();

  Engine::Ref<TryWeaponProcessor> processor_;
  Engine::Ref<Items::Item> lastItem_;
  Engine::Event<> onParamsChanged_;
  Engine::Ref<ItemsCaroussel> subscribedCaroussel_;
  Engine::Ref<Engine::UI::Button> subscribedContinue_;
  Engine::Ref<Engine::UI::Button> subscribedNoThanks_;
  Engine::Ref<TryWeaponProcessor> subscribedProcessor_;
  Engine::EventToken rotationToken_;
  Engine::EventToken continueToken_;
  Engine::EventToken noThanksToken_;
  Engine::EventToken levelLoadedToken_;
  Engine::EventToken paramsToken_;
  bool paused_ = false;
  bool inited_ = false;
};

class TryWeaponGetMenu final : public Engine::Component {
  ENGINE_OBJECT(TryWeaponGetMenu, Engine::Component)
 public:
  static constexpr std::string_view kPlacement = "weapon_trial_keep";

  bool ShouldBeShown() const;
  // The reward of the keep button: the tried weapon becomes the player's and
  // is equipped (saved); without one the menu only closes.
  void Keep();

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  // Authored.
  Engine::Ref<TryWeaponMenu> _firstMenu;
  Engine::Ref<Shop::ShopItemUI> _shopItemUI;
  Engine::Ref<Items::InventorySave> _inventorySave;
  Engine::Ref<Integrations::RewardAdButton> _itemOpenButton;
  Engine::Ref<Engine::UI::Button> _noThanksButton;

 private:
  void Close();

  Engine::Ref<Tarnwick::Components::Runtime::Menu> menu_;
  Engine::EventToken noThanksToken_;
  Engine::EventToken openedToken_;
};

}  // namespace Game::Scripts::Runtime::WeaponTrial
