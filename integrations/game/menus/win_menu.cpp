/*
 * Runs the win screen and the multiplying of the level's currencies. WinMenu waits for the item
 * bar to finish, then opens the multiplier group or the regular group, judged by the parsed
 * parameters and the level number. In the multiplier group, the rewarded button applies its factor
 * to the currency entries and then opens the regular group, while the refusing button loads the
 * next level. MultiplierPanel holds no parameters of its own: it reads those of the WinMenu that
 * initialised it.
 */
#include "integrations/game/menus/win_menu.hpp"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "meta/common/saturated_int.hpp"
#include "framework/scenes/world_graph_manager.hpp"

namespace Game::Scripts::Runtime::Menus {

using Tarnwick::SceneManagement::Runtime::WorldGraphManager;

ENGINE_REGISTER(CurrencyEntry, "Game.Scripts.Runtime.Menus.WinMultiplierButton+CurrencyEntry", "Game.Scripts.Runtime",
                .Field("_use", &CurrencyEntry::_use)
                .Field("_levelCurrency", &CurrencyEntry::_levelCurrency)
                .Field("_allCurrency", &CurrencyEntry::_allCurrency)
                .Field("_applyFX", &CurrencyEntry::_applyFX))
ENGINE_REGISTER(WinMultiplierButton, "Game.Scripts.Runtime.Menus.WinMultiplierButton", "Game.Scripts.Runtime",
                .Field("_multiplier", &WinMultiplierButton::_multiplier)
                .Field("_currencyEntries", &WinMultiplierButton::_currencyEntries)
                .Field("_localizationParamsManager", &WinMultiplierButton::_localizationParamsManager)
                .Field("_paramName", &WinMultiplierButton::_paramName)
                .Field("_levelMoney", &WinMultiplierButton::_levelMoney)
                .Field("_allMoney", &WinMultiplierButton::_allMoney))
ENGINE_REGISTER(MultiplierPanel, "Game.Scripts.Runtime.Menus.MultiplierPanel", "Game.Scripts.Runtime",
                .Field("_noThanksButton", &MultiplierPanel::_noThanksButton)
                .Field("_adButton", &MultiplierPanel::_adButton)
                .Field("_regularGroup", &MultiplierPanel::_regularGroup))
ENGINE_REGISTER(WinMenu, "Game.Scripts.Runtime.Menus.WinMenu", "Game.Scripts.Runtime",
                .Field("_itemOpenerUI", &WinMenu::_itemOpenerUI)
                .Field("_raycastBlocker", &WinMenu::_raycastBlocker)
                .Field("_nestedMenusGroup", &WinMenu::_nestedMenusGroup)
                .Field("_itemOpenMenu", &WinMenu::_itemOpenMenu)
                .Field("_rawParams", &WinMenu::_rawParams)
                .Field("_levelNumber", &WinMenu::_levelNumber)
                .Field("_muliplierMenuGroup", &WinMenu::_muliplierMenuGroup)
                .Field("_multiplierGroup", &WinMenu::_multiplierGroup)
                .Field("_regularGroup", &WinMenu::_regularGroup))

namespace {
// Opens a menu if the reference still resolves, and does nothing otherwise.
void Open(const Engine::Ref<Tarnwick::Components::Runtime::Menu>& menu) {
  if (Tarnwick::Components::Runtime::Menu* m = menu.Get()) m->Open();
}
}  // namespace

// CurrencyEntry

void CurrencyEntry::Apply(float factor) {
  bool use = false;
  try {
    use = _use.Value();
  } catch (const std::exception&) {
    use = false;  // an unbound switch keeps the entry out
  }
  // Both amounts must be bound before either is written, so the level amount and the total cannot
  // drift apart.
  if (!use || !_levelCurrency.HasReference() || !_allCurrency.HasReference()) return;
  const std::int32_t old = _levelCurrency.Value();
  // With 15 and a factor of 1.5 the product is 22.5, the level amount becomes 22 and the total
  // grows by 7. A float holds whole numbers exactly up to 16777216; larger amounts may be rounded
  // before they are multiplied.
  const float product = static_cast<float>(old) * factor;
  _levelCurrency.SetValue(SaturatedInt(product));
  // The growth is measured on the stored value, after truncation and saturation, so the total
  // gains just what the level gained. It is taken in 64 bits because the difference of two 32-bit
  // values may not fit in 32.
  const std::int64_t grown = std::int64_t{_levelCurrency.Value()} - old;
  _allCurrency.SetValue(SaturatedAdd(_allCurrency.Value(), grown));
  if (_applyFX.Enabled)
    if (Engine::UI::ParticleImage* fx = _applyFX.Value.Get()) fx->Play();
}

// WinMultiplierButton

void WinMultiplierButton::Awake() {
  _rewardButton = GetComponent<Integrations::RewardAdButton>();
  // No token comes back to withdraw this callback with, so it holds a reference and looks the
  // component up when the reward arrives, instead of capturing a raw pointer.
  if (Integrations::RewardAdButton* button = _rewardButton.Get())
    button->SetRewardAdCallback(kPlacement, [self = Engine::Ref<WinMultiplierButton>(this)] {
      if (WinMultiplierButton* b = self.Get()) b->ApplyMultiplier();
    });
  else Engine::Debug::LogError("WinMultiplierButton: no rewarded button beside it; the multiplier cannot be taken", this);
}

void WinMultiplierButton::OnEnable() {
  // The default format gives the shortest text that reads back as the same float: 1.5 becomes 1.5,
  // not 1.500000.
  const std::string factor = fmt::format("{}", _multiplier);
  for (const auto& manager : _localizationParamsManager)
    if (Platform::Localization::LocalizationParamsManager* m = manager.Get()) m->SetParameterValue(_paramName, factor, true);
}

void WinMultiplierButton::ApplyMultiplier() {
  for (CurrencyEntry& entry : _currencyEntries) entry.Apply(_multiplier);
  // The local copy keeps the function alive while it runs, even if the callback replaces or clears
  // Click.
  if (auto click = Click) click();
}

// MultiplierPanel

void MultiplierPanel::Init(WinMenu* menu) {
  // To be called once for each panel, as WinMenu::Awake does: the tokens have room for one
  // subscription each, and OnDestroy removes just those.
  _menu = menu;
  if (Engine::UI::Button* noThanks = _noThanksButton.Get())
    _noThanksToken = noThanks->onClick.Add(this, [] {
      if (WorldGraphManager::CurrentManager()) WorldGraphManager::TryLoadNextLevel();
    });
  if (WinMultiplierButton* ad = _adButton.Get())
    ad->Click = [self = Engine::Ref<MultiplierPanel>(this)] {
      if (MultiplierPanel* panel = self.Get()) Open(panel->_regularGroup);
    };
  if (menu) _parsedToken = menu->Params().Parsed().Add(this, [this](Integrations::TypedParamList&) { UpdateButton(); });
}

void MultiplierPanel::UpdateButton() {
  // Runs when the panel is enabled and when the parameters are parsed. Either may come first, so
  // it returns quietly until the menu, the button and the parsed values are all there.
  WinMenu* menu = _menu.Get();
  WinMultiplierButton* ad = _adButton.Get();
  if (!menu || !ad) return;
  Integrations::RewardAdButton* button = ad->GetComponent<Integrations::RewardAdButton>();
  if (!button || !menu->Params().IsParsed()) return;
  button->SetMaxFreeClicksCount(menu->Params().FreeTries());
}

void MultiplierPanel::OnDestroy() {
  if (Engine::UI::Button* noThanks = _noThanksButton.Get()) noThanks->onClick.Remove(_noThanksToken);
  if (WinMenu* menu = _menu.Get()) menu->Params().Parsed().Remove(_parsedToken);
}

// WinMenu

void WinMenu::Awake() {
  if (IItemOpenerUI* bar = Bar()) {
    // The bar that was really subscribed to is remembered, because the authored field is public
    // and could point elsewhere by the time OnDestroy removes the listeners.
    _subscribedBar = _itemOpenerUI;
    _openedToken = bar->ItemOpened().Add(this, [this] { _itemOpened = true; });
    _completedToken = bar->BarLerpCompleted().Add(this, [this] { OnBarLerpCompleted(); });
  }
  Tarnwick::Components::Runtime::Menu* group = _multiplierGroup.Get();
  MultiplierPanel* panel = group ? group->GetComponent<MultiplierPanel>() : nullptr;
  if (!panel) throw Engine::InvalidOperationError(std::string(kNoMultiplierPanel));
  // Init comes before the first parse, so that the panel is already listening when the parameters
  // are read. A group without a panel ends Awake before either step.
  panel->Init(this);
  ParseParams();
}

void WinMenu::OnDestroy() {
  _paramsSubscription.Unsubscribe();
  if (auto* bar = dynamic_cast<IItemOpenerUI*>(_subscribedBar.Get())) {
    bar->ItemOpened().Remove(_openedToken);
    bar->BarLerpCompleted().Remove(_completedToken);
  }
}

void WinMenu::ParseParams() {
  if (!_rawParams.HasReference()) {
    // Both failure paths clear the parameters, so an offer granted by an earlier text does not
    // outlast that text.
    _params.Clear();
    return;
  }
  try {
    _params.Parse(_rawParams.Value());
  } catch (const Integrations::ParamListError& error) {
    Engine::Debug::LogError(fmt::format("WinMenu: the multiplier parameters \"{}\" do not read ({}); no multiplier "
                                        "is offered",
                                        _rawParams.Value(), error.what()),
                            this);
    _params.Clear();
  }
}

bool WinMenu::ShouldShowMultiplier() const {
  // Without parsed parameters or a bound level number the answer is no, and the regular group
  // opens.
  if (!_params.IsParsed() || !_levelNumber.HasReference()) return false;
  return _params.AdFeatureActive(_levelNumber.Value());
}

void WinMenu::OnEnable() {
  _paramsSubscription.Subscribe(_rawParams, this, [this] { ParseParams(); });
  // Changes made while the menu was disabled had no listener here, so the current text is read
  // again at every showing.
  ParseParams();
  _itemOpened = false;
  IItemOpenerUI* bar = Bar();
  const bool animates = bar && bar->HasItemToShow();
  if (Engine::SceneObject* blocker = _raycastBlocker.Get()) blocker->SetActive(animates);
  // The groups are closed before the direct call below, which would otherwise have its freshly
  // opened menu closed again. A bar with no item to show leaves the blocker off, but the menu
  // still waits for its completed event.
  if (auto* nested = _nestedMenusGroup.Get()) nested->CloseAllItems();
  if (auto* groups = _muliplierMenuGroup.Get()) groups->CloseAllItems();
  // Without a bar there is nothing to wait for.
  if (!bar) OnBarLerpCompleted();
}

void WinMenu::OnDisable() { _paramsSubscription.Unsubscribe(); }

void WinMenu::OnBarLerpCompleted() {
  if (Engine::SceneObject* blocker = _raycastBlocker.Get()) blocker->SetActive(false);
  // The choice is made when the bar ends, so parameters that arrive during the animation still
  // count.
  Open(ShouldShowMultiplier() ? _multiplierGroup : _regularGroup);
}

void WinMenu::Update() {
  if (!_itemOpened) return;
  // The event handler only sets the flag and the menu opens here, outside the bar's event. Several
  // openings between two updates open the menu once.
  _itemOpened = false;
  Open(_itemOpenMenu);
}

}  // namespace Game::Scripts::Runtime::Menus
