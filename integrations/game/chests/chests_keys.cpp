/*
 * Runs the key economy of the chests room: opening a chest costs a key, and when the balance
 * reaches zero the player is offered more keys for a rewarded ad, or a way out if no chest is left
 * closed. The menu's Awake hands itself to the key controller, which hooks into the chests
 * controller beside it to approve each opening and to charge for it afterwards. A granted reward
 * starts the next key set, whose number decides both the size of later offers and when the best
 * reward may be opened. The menu closes itself on enable unless keys, parameters and level allow
 * the room.
 */
#include "integrations/game/chests/chests_keys.hpp"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>

#include <fmt/format.h>

#include "engine/log.hpp"
#include "meta/economy/balance.hpp"

namespace Game::Scripts::Runtime::Chests {

ENGINE_REGISTER(AddKeysButton, "Game.Scripts.Runtime.Chests.AddKeysButton", "Game.Scripts.Runtime",
                .Field("_label", &AddKeysButton::_label)
                .Field("_freeLabel", &AddKeysButton::_freeLabel)
                .Field("_playerData", &AddKeysButton::_playerData))
ENGINE_REGISTER(ChestsKeyController, "Game.Scripts.Runtime.Chests.ChestsKeyController", "Game.Scripts.Runtime",
                .Field("_playerData", &ChestsKeyController::_playerData)
                .Field("_keysSteps", &ChestsKeyController::_keysSteps)
                .Field("_bestItemMinIteration", &ChestsKeyController::_bestItemMinIteration)
                .Field("_adsPanel", &ChestsKeyController::_adsPanel)
                .Field("_rewardButton", &ChestsKeyController::_rewardButton)
                .Field("_noThanksButton", &ChestsKeyController::_noThanksButton)
                .Field("_continueButton", &ChestsKeyController::_continueButton))
ENGINE_REGISTER(ChestsMenu, "Game.Scripts.Runtime.Chests.ChestsMenu", "Game.Scripts.Runtime",
                .Field("_menu", &ChestsMenu::_menu)
                .Field("_playerData", &ChestsMenu::_playerData)
                .Field("_sceneManagerData", &ChestsMenu::_sceneManagerData)
                .Field("_rawParams", &ChestsMenu::_rawParams))
ENGINE_REGISTER(ChestsRoomSequencePoint, "Game.Scripts.Runtime.Chests.ChestsRoomSequencePoint", "Game.Scripts.Runtime",
                .Field("_chestsMenu", &ChestsRoomSequencePoint::_chestsMenu))

namespace {
void SetActive(const Engine::Ref<Engine::SceneObject>& object, bool active) {
  if (Engine::SceneObject* o = object.Get()) o->SetActive(active);
}
}  // namespace

// --- AddKeysButton

void AddKeysButton::Awake() { Button(); }

// Finds the ad button on first need and caches it, so Init works even before Awake has run. The
// reward callback is registered only on that first successful lookup, and it does nothing once
// this object is gone.
Integrations::RewardAdButton* AddKeysButton::Button() {
  if (Integrations::RewardAdButton* button = button_.Get()) return button;
  Integrations::RewardAdButton* button = GetComponent<Integrations::RewardAdButton>();
  if (!button) {
    Engine::Debug::LogError("AddKeysButton: no rewarded-ad button on its object", this);
    return nullptr;
  }
  button_ = button;
  button->SetRewardAdCallback(kPlacement, [self = Engine::Ref<AddKeysButton>(this)] {
    if (AddKeysButton* keys = self.Get()) keys->OnClicked();
  });
  return button;
}

// Stores the offer that the next reward pays out. The key count also becomes part of the ad
// placement name, so each offer size has its own placement.
void AddKeysButton::Init(std::function<void()> action, int keys) {
  action_ = std::move(action);
  keys_ = keys;
  initialised_ = true;
  if (Keys::KeysLabel* label = _label.Get()) label->SetKeysCount(keys, false);
  if (Keys::KeysLabel* label = _freeLabel.Get()) label->SetKeysCount(keys, false);
  if (Integrations::RewardAdButton* button = Button())
    button->UpdatePlacement(std::string(kPlacementPrefix) + std::to_string(keys));
}

void AddKeysButton::OnClicked() {
  if (!initialised_) {
    Engine::Debug::LogWarning("AddKeysButton: a reward before any offer was made; nothing is given", this);
    return;
  }
  // The action runs first and may advance the controller to its next key set; the amount paid is
  // still the one stored with this offer.
  if (action_) action_();
  auto& allKeys = _playerData.AllKeys();
  allKeys.SetValue(Economy::AddToBalance(allKeys.Value(), keys_));
}

// --- ChestsKeyController

ChestsController* ChestsKeyController::Controller() const { return controller_.Get(); }

// Must run before the menu parses its parameters on enable, so that the subscription is already in
// place. A null menu is tolerated: the chest hooks are still installed, but there are no
// parameters to follow and nothing to close.
void ChestsKeyController::Init(ChestsMenu* menu) {
  chestsMenu_ = menu;
  menu_ = menu ? menu->_menu.Get() : nullptr;
  if (menu) paramsToken_ = menu->Params().Parsed().Add(this, [this](Integrations::TypedParamList&) { UpdateParams(); });
  controller_ = GetComponent<ChestsController>();
  ChestsController* controller = controller_.Get();
  if (!controller) {
    Engine::Debug::LogError("ChestsKeyController: no chests controller beside it", this);
  } else {
    // Asked before a chest opens. The answer turns false once this object is gone, because the
    // handler is held by another component.
    controller->ChestOpenHandler = [self = Engine::Ref<ChestsKeyController>(this)](Chest& chest) {
      ChestsKeyController* keys = self.Get();
      return keys && keys->ProcessChestBeforeOpening(chest);
    };
    controller->ChestOpeningStarted.Add(this, &ChestsKeyController::OnChestOpened);
  }
  if (UI::NoThanksButton* noThanks = _noThanksButton.Get())
    if (Engine::UI::Button* button = noThanks->Button()) button->onClick.Add(this, &ChestsKeyController::NoThanksCallback);
  if (Engine::UI::Button* button = _continueButton.Get())
    button->onClick.Add(this, &ChestsKeyController::NoThanksCallback);
}

void ChestsKeyController::OnDestroy() {
  // The subscription sits in the menu's parameters, so it is removed by token, provided the menu
  // still exists.
  if (ChestsMenu* menu = chestsMenu_.Get()) menu->Params().Parsed().Remove(paramsToken_);
}

void ChestsKeyController::UpdateParams() {
  AddKeysButton* keys = _rewardButton.Get();
  ChestsMenu* menu = chestsMenu_.Get();
  if (!keys || !menu) return;
  if (Integrations::RewardAdButton* button = keys->RewardButton())
    button->SetMaxFreeClicksCount(menu->Params().FreeTries());
}

// Each enable restarts the count, and InitKeys raises it to 1, so the keys the player arrives with
// are set number one.
void ChestsKeyController::OnEnable() {
  keySets_ = 0;
  InitKeys();
}

void ChestsKeyController::InitKeys() {
  SetActive(_adsPanel, false);
  if (Engine::UI::Button* button = _continueButton.Get()) button->gameObject()->SetActive(false);
  ++keySets_;
}

// Picks the offer by the current set, staying on the last step once the list runs out. With steps
// 3, 2, 1 the first offer is 3 keys, the second 2, and the third and all later ones 1. An empty
// list offers 0.
int ChestsKeyController::GetAdKeysNumber() const {
  if (_keysSteps.empty()) return 0;
  const int last = static_cast<int>(_keysSteps.size()) - 1;
  return _keysSteps[static_cast<std::size_t>(std::clamp(keySets_ - 1, 0, last))];
}

// Refuses without a key. While the set number is at most _bestItemMinIteration, a pick that hits
// the best-reward chest triggers a swap first. With a minimum of 2, sets 1 and 2 swap and set 3
// lets the best reward be opened.
bool ChestsKeyController::ProcessChestBeforeOpening(Chest& chest) {
  if (_playerData.AllKeys().Value() <= 0) return false;
  if (_bestItemMinIteration < keySets_) return true;
  ChestsController* controller = Controller();
  if (controller && controller->BestRewardChest() == &chest) controller->SwapBestRewardChest();
  return true;
}

// The key is charged here rather than in the check above, so a refused opening costs nothing.
void ChestsKeyController::OnChestOpened(Chest*) {
  auto& allKeys = _playerData.AllKeys();
  allKeys.SetValue(Economy::AddToBalance(allKeys.Value(), -1));
  RefreshKeys();
}

void ChestsKeyController::RefreshKeys() {
  // Only an exact zero brings up the end-of-keys choice; with keys left the panels stay as they
  // are.
  if (_playerData.AllKeys().Value() != 0) return;
  if (AddKeysButton* keys = _rewardButton.Get())
    keys->Init([self = Engine::Ref<ChestsKeyController>(this)] {
      if (ChestsKeyController* controller = self.Get()) controller->InitKeys();
    }, GetAdKeysNumber());
  // More keys are worth offering only while some chest is still closed. Otherwise the continue
  // button replaces the ad panel, so exactly one of the two is requested.
  bool anyClosed = false;
  if (ChestsController* controller = Controller())
    for (const auto& chest : controller->Chests())
      if (chest.Get() && !chest->Opened()) anyClosed = true;
  SetActive(_adsPanel, anyClosed);
  if (Engine::UI::Button* button = _continueButton.Get()) button->gameObject()->SetActive(!anyClosed);
}

void ChestsKeyController::NoThanksCallback() {
  Engine::Debug::Log("Chests room: closed by the player", this);
  if (Tarnwick::Components::Runtime::Menu* menu = menu_.Get()) menu->Close();
}

// --- ChestsMenu

void ChestsMenu::Awake() {
  ChestsKeyController* keys = GetComponentInChildren<ChestsKeyController>(true);
  if (keys)
    keys->Init(this);
  else
    Engine::Debug::LogError("ChestsMenu: no key controller under the chests menu", this);
}

// A failed parse is logged and clears paramsValid_, which keeps ShouldOpen false until a later
// parse succeeds. A property without a reference is parsed as empty text.
void ChestsMenu::ParseParams() {
  try {
    params_.Parse(_rawParams.HasReference() ? _rawParams.Value() : std::string());
    paramsValid_ = true;
  } catch (const std::exception& error) {
    paramsValid_ = false;
    Engine::Debug::LogError(
        fmt::format("ChestsMenu: the chests room parameters cannot be read, the room stays closed: {0}", error.what()),
        this);
  }
}

// Parses afresh on every call, because the sequence point can ask before the menu was ever
// enabled. At least three keys are needed: 2 fails the test, 3 passes. An exception while reading
// the keys or the level counts as no.
bool ChestsMenu::ShouldOpen() {
  ParseParams();
  try {
    return paramsValid_ && _playerData.AllKeys().Value() > 2 &&
           params_.AdFeatureActive(_sceneManagerData.CurrentLevelNumber().Value());
  } catch (const std::exception& error) {
    Engine::Debug::LogError(fmt::format("ChestsMenu: the keys or the level cannot be read: {0}", error.what()), this);
  }
  return false;
}

void ChestsMenu::OnEnable() {
  if (!rawParamsSubscription_.Subscribe(_rawParams, this, [this] { ParseParams(); }))
    Engine::Debug::LogError("ChestsMenu: the parameters property points at no property", this);
  // The same test as the sequence point's is repeated here, so a menu enabled by another route
  // also closes when the room is not due.
  if (!ShouldOpen())
    if (Tarnwick::Components::Runtime::Menu* menu = _menu.Get()) menu->Close();
}

// --- ChestsRoomSequencePoint

bool ChestsRoomSequencePoint::ValidAutoOpenSubMenu() {
  ChestsMenu* menu = _chestsMenu.Get();
  if (!menu) {
    Engine::Debug::LogError("ChestsRoomSequencePoint: no chests menu is referenced; the room is passed over", this);
    return false;
  }
  return menu->ShouldOpen();
}

}  // namespace Game::Scripts::Runtime::Chests
