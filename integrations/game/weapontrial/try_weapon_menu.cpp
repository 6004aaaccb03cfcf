/*
 * Runs the weapon trial through two menus. TryWeaponMenu pauses the game on opening, spins the
 * carousel once the reward ad pays out, and keeps the winner in lastItem_; Continue equips that
 * weapon for the trial and ends the sequence step. TryWeaponGetMenu reads the same winner through
 * _firstMenu and offers to equip it in the inventory for another reward ad. lastItem_ links the
 * two: it is set when a rotation ends and emptied by a new opening, a level load or a spin without
 * weapons, so each reader has to cope with null.
 */
#include "integrations/game/weapontrial/try_weapon_menu.hpp"

#include <fmt/format.h>

#include "engine/log.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "integrations/game/time_scale_controller.hpp"
#include "meta/items/item_extensions.hpp"

namespace Game::Scripts::Runtime::WeaponTrial {

// The registered names are strings of their own: renaming a member does not change the name its
// field is registered under.
ENGINE_REGISTER(TryWeaponMenu, "Game.Scripts.Runtime.WeaponTrial.TryWeaponMenu", "Game.Scripts.Runtime",
                .Field("_sceneManagerData", &TryWeaponMenu::_sceneManagerData)
                .Field("_caroussel", &TryWeaponMenu::_caroussel)
                .Field("_noThanksButton", &TryWeaponMenu::_noThanksButton)
                .Field("_tryWeapon", &TryWeaponMenu::_tryWeapon)
                .Field("_continueButton", &TryWeaponMenu::_continueButton))
ENGINE_REGISTER(TryWeaponGetMenu, "Game.Scripts.Runtime.WeaponTrial.TryWeaponGetMenu", "Game.Scripts.Runtime",
                .Field("_firstMenu", &TryWeaponGetMenu::_firstMenu)
                .Field("_shopItemUI", &TryWeaponGetMenu::_shopItemUI)
                .Field("_inventorySave", &TryWeaponGetMenu::_inventorySave)
                .Field("_itemOpenButton", &TryWeaponGetMenu::_itemOpenButton)
                .Field("_noThanksButton", &TryWeaponGetMenu::_noThanksButton))

using Tarnwick::SceneManagement::Runtime::WorldGraphManager;
using Integrations::TimeScaleControllerSlot;

namespace {
// Accepts null, so a button that was not assigned is simply passed over.
void SetShown(Engine::Component* component, bool shown) {
  if (component) component->gameObject()->SetActive(shown);
}
}  // namespace

// ---- TryWeaponMenu ----

void TryWeaponMenu::OnInited() {
  // A second call would add every handler again, and one click or one ended rotation would then be
  // handled twice.
  if (inited_) return;
  inited_ = true;
  processor_ = TryWeaponProcessor::Find();
  if (!processor_) Engine::Debug::LogError("TryWeaponMenu: no weapon trial processor in the scene; the trial never opens", this);
  // The reward callback is not taken back in OnDestroy, so it holds this reference and checks it
  // instead of using a bare this. The event handlers below may capture this because OnDestroy
  // removes them.
  Engine::Ref<TryWeaponMenu> self = this;
  if (ItemsCaroussel* caroussel = _caroussel.Get()) {
    caroussel->Init(this);
    // The subscribed object is remembered beside its token, so that the removal reaches the same
    // object even if the authored field has changed since.
    subscribedCaroussel_ = caroussel;
    rotationToken_ = caroussel->RotationEnded.Add(this, [this](CarousselElement* winner) { OnRotationEnded(winner); });
  } else {
    Engine::Debug::LogError("TryWeaponMenu: no carousel; the trial shows no weapon", this);
  }
  if (Integrations::RewardAdButton* button = _tryWeapon.Get())
    button->SetRewardAdCallback(kPlacement, [self] {
      if (TryWeaponMenu* menu = self.Get()) menu->Spin();
    });
  if (Engine::UI::Button* button = _continueButton.Get()) {
    subscribedContinue_ = button;
    continueToken_ = button->onClick.Add(this, [this] { Continue(); });
  }
  if (UI::NoThanksButton* noThanks = _noThanksButton.Get())
    if (Engine::UI::Button* button = noThanks->Button()) {
      subscribedNoThanks_ = button;
      noThanksToken_ = button->onClick.Add(this, [this] { NoThanksCallback(); });
    }
  // A loaded level drops the winner, so a weapon won before the load can be neither equipped by
  // Continue nor offered by the second menu.
  levelLoadedToken_ = WorldGraphManager::Level().AfterLoad.Add(
      this, [this](WorldGraphManager*, Tarnwick::SceneManagement::Runtime::SceneHandle*, Engine::Scene) {
        lastItem_ = {};
      });
}

// Also passes the current free tries to the button, whether or not the menu opens. Without a bound
// level number the processor is asked about level 0.
bool TryWeaponMenu::ValidAutoOpenSubMenu() {
  RefreshFreeTries();
  const TryWeaponProcessor* processor = processor_.Get();
  if (!processor) return false;
  auto& level = _sceneManagerData.CurrentLevelNumber();
  return processor->ShouldOpen(level.HasReference() ? level.Value() : 0);
}

void TryWeaponMenu::RefreshFreeTries() {
  const TryWeaponProcessor* processor = processor_.Get();
  Integrations::RewardAdButton* button = _tryWeapon.Get();
  // Until the parameters have been read the button keeps the limit it has; onParamsChanged_ is
  // raised in either case.
  if (processor && button && processor->ParamsRead()) button->SetMaxFreeClicksCount(processor->Params().FreeTries);
  onParamsChanged_.Raise();
}

// The two guards make a second opening without a close harmless: neither the handler nor the time
// lock is added twice.
void TryWeaponMenu::OnOpenedMenu() {
  if (TryWeaponProcessor* processor = processor_.Get(); processor && !subscribedProcessor_) {
    subscribedProcessor_ = processor;
    paramsToken_ = processor->onUpdatedParams().Add(this, [this] { RefreshFreeTries(); });
  }
  // Needed on each opening, since parameter updates are not listened to while the menu is closed.
  RefreshFreeTries();
  lastItem_ = {};
  if (!paused_) {
    TimeScaleControllerSlot::AddTimeLocker(this);
    paused_ = true;
  }
  if (ItemsCaroussel* caroussel = _caroussel.Get()) {
    // Must come before SetupItems, which releases the very cells a running spin addresses by
    // index.
    caroussel->StopRotation();
    caroussel->SetupItems();
  }
  ShowTryButton(true);
}

void TryWeaponMenu::OnClosedMenu() {
  if (TryWeaponProcessor* processor = subscribedProcessor_.Get()) processor->onUpdatedParams().Remove(paramsToken_);
  // Emptied so that the next opening subscribes again.
  subscribedProcessor_ = {};
  Unpause();
}

// Matches one lock with one release. When a close is followed by destruction, the second call
// finds paused_ false and returns.
void TryWeaponMenu::Unpause() {
  if (!paused_) return;
  paused_ = false;
  TimeScaleControllerSlot::RemoveTimeLocker(this);
}

// Shows one of the two buttons and hides the other. During a spin both are hidden: Spin hides the
// first itself, and OnRotationEnded brings in the second.
void TryWeaponMenu::ShowTryButton(bool shown) {
  SetShown(_tryWeapon.Get(), shown);
  SetShown(_continueButton.Get(), !shown);
}

// Called when the reward is granted, which can be some time after the click, so the state of the
// menu is checked afresh.
void TryWeaponMenu::Spin() {
  Tarnwick::Components::Runtime::Menu* menu = Menu();
  if (!menu || !menu->_opened()) {
    // A reward that arrives after the menu closed spins nothing.
    Engine::Debug::LogWarning("TryWeaponMenu: the trial is not open; the spin is dropped", this);
    return;
  }
  ItemsCaroussel* caroussel = _caroussel.Get();
  // StartRotation throws while a rotation runs, so nothing below is reached: the buttons and the
  // running spin stay as they are.
  if (caroussel && caroussel->IsRotating()) caroussel->StartRotation();  // refused: the running spin goes on
  SetShown(_tryWeapon.Get(), false);
  // Handled here because StartRotation without cells raises no RotationEnded, and the continue
  // button would then not appear.
  if (!caroussel || caroussel->Elements().empty()) {
    // No weapon to spin for: the player can only go on, with nothing won.
    Engine::Debug::LogWarning("TryWeaponMenu: the carousel has no weapons; nothing is won", this);
    lastItem_ = {};
    ShowTryButton(false);
    return;
  }
  caroussel->RevealItems();
  caroussel->StartRotation();
}

void TryWeaponMenu::OnRotationEnded(CarousselElement* winner) {
  lastItem_ = winner ? winner->Item() : nullptr;
  ShowTryButton(false);
  Items::Item* item = lastItem_.Get();
  Engine::Debug::Log(fmt::format("TryWeaponMenu: the carousel stopped on {0}", item ? item->name() : "nothing"), this);
}

// Equips through the processor only for the trial; with no weapon the sequence step still ends, so
// the player is not held up.
void TryWeaponMenu::Continue() {
  // A level load while an ad was on screen may have cleared the weapon.
  if (Items::Item* item = lastItem_.Get(); item && processor_) processor_->TempEquip(item);
  EndSequence();
}

void TryWeaponMenu::OnDestroy() {
  // A menu destroyed while open gets no other chance to give back its time lock, and the game
  // would stay paused.
  Unpause();
  if (ItemsCaroussel* caroussel = subscribedCaroussel_.Get()) caroussel->RotationEnded.Remove(rotationToken_);
  if (Engine::UI::Button* button = subscribedContinue_.Get()) button->onClick.Remove(continueToken_);
  if (Engine::UI::Button* button = subscribedNoThanks_.Get()) button->onClick.Remove(noThanksToken_);
  if (TryWeaponProcessor* processor = subscribedProcessor_.Get()) processor->onUpdatedParams().Remove(paramsToken_);
  WorldGraphManager::Level().AfterLoad.Remove(levelLoadedToken_);
  UI::MenuSequencePoint::OnDestroy();
}

// ---- TryWeaponGetMenu ----

void TryWeaponGetMenu::Awake() {
  menu_ = GetComponent<Tarnwick::Components::Runtime::Menu>();
  if (!menu_) Engine::Debug::LogError("TryWeaponGetMenu: no menu on its object", this);
  if (Shop::ShopItemUI* cell = _shopItemUI.Get()) cell->SetAlwaysShowOpenedItem(true);
  if (Engine::UI::Button* button = _noThanksButton.Get()) noThanksToken_ = button->onClick.Add(this, [this] { Close(); });
  if (Integrations::RewardAdButton* button = _itemOpenButton.Get())
    button->SetRewardAdCallback(kPlacement, [self = Engine::Ref<TryWeaponGetMenu>(this)] {
      if (TryWeaponGetMenu* menu = self.Get()) menu->Keep();
    });
  // Opened without a tried weapon: closed again once the opening is done.
  if (auto* menu = menu_.Get())
    openedToken_ = menu->_onOpen.AddListener([self = Engine::Ref<TryWeaponGetMenu>(this)] {
      if (TryWeaponGetMenu* getMenu = self.Get(); getMenu && !getMenu->ShouldBeShown()) getMenu->Close();
    });
}

// True only while the first menu holds a winner, so the answer can change between the opening and
// a later click.
bool TryWeaponGetMenu::ShouldBeShown() const {
  const TryWeaponMenu* first = _firstMenu.Get();
  return first && first->LastItem();
}

// Fills the shop cell from the first menu's winner. Without one the cell is left alone, and the
// _onOpen listener closes the menu.
void TryWeaponGetMenu::OnEnable() {
  if (!ShouldBeShown()) return;
  if (Shop::ShopItemUI* cell = _shopItemUI.Get()) cell->SetItem(_firstMenu->LastItem());
}

void TryWeaponGetMenu::Keep() {
  // The tried weapon may be gone (a level loaded while the ad was on screen).
  Items::Item* item = _firstMenu ? _firstMenu->LastItem() : nullptr;
  Items::InventorySave* inventory = _inventorySave.Get();
  // Unlike Continue in the first menu, this writes to the inventory save.
  if (item && inventory) Items::ItemExtensions::Equip(item, *inventory);
  else Engine::Debug::LogWarning("TryWeaponGetMenu: no tried weapon to keep", this);
  // Closes with or without a weapon, so a reward that arrives too late does not leave the menu
  // open.
  Close();
}

void TryWeaponGetMenu::Close() {
  if (auto* menu = menu_.Get()) menu->Close();
}

void TryWeaponGetMenu::OnDestroy() {
  // This handler captures a bare this and must not outlive the menu.
  if (Engine::UI::Button* button = _noThanksButton.Get()) button->onClick.Remove(noThanksToken_);
  if (auto* menu = menu_.Get()) menu->_onOpen.RemoveListener(openedToken_);
}

}  // namespace Game::Scripts::Runtime::WeaponTrial
