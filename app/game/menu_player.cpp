/*
 * Gets past the screens that come up around a level, such as a revive offer, chests or the win
 * menu, with one action at a time. Frame first finishes what an earlier call began: it lifts the
 * finger or the back key, or counts down the wait. After that it asks Choose, which inspects the
 * live panels and gives a screen name plus a component to tap, the back key or nothing. A changed
 * screen name is logged, recorded and left to settle; otherwise Tap or the back key acts. Frame
 * must keep being called, since a press made in one call is released in the next.
 */
#include "app/game/menu_player.hpp"

#include "app/game/live_component.hpp"
#include "app/game/screen_record.hpp"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "binding/components/menu.hpp"
#include "debug/debug_panel.hpp"
#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/pointer_events.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "integrations/game/chests/chests_keys.hpp"
#include "integrations/game/failmenu/revive_panel.hpp"
#include "integrations/game/itemopening/opened_item_panel.hpp"
#include "integrations/game/menus/win_menu.hpp"
#include "integrations/game/rewards/bonus_carousel_panel.hpp"
#include "integrations/game/rollingoffer/rolling_offer.hpp"
#include "integrations/game/weapontrial/try_weapon_menu.hpp"
#include "integrations/game/weeklybonus/weekly_bonus.hpp"
#include "meta/chests/chest.hpp"
#include "meta/failmenu/fail_menu_panel.hpp"
#include "meta/menus/rate_us.hpp"

namespace Game::Headless {

namespace {

using namespace Game::Scripts::Runtime;
using Tarnwick::Components::Runtime::Menu;
using Tarnwick::SceneManagement::Runtime::SceneHandle;
using Tarnwick::SceneManagement::Runtime::WorldGraphManager;

// Frames between two looks: screens animate in, rewards land a frame late.
constexpr int kFramesBetweenTaps = 20;
// Seconds before the same button is tapped again: a load it started covers
// the screen first, and a second tap would start the cover over.
constexpr double kRetapSeconds = 5.0;
// Seconds a rewarded revive may take (the ad opens and closes) before the
// player refuses after all.
constexpr double kReviveAdSeconds = 3.0;
// Frame compares the chosen reason with this text to know that a tap was the revive, so Choose has
// to return exactly this constant there and no other choice may use it.
constexpr const char* kRevive = "revive for a rewarded ad";

// A null handle counts as closed, so a caller may use the menu's members once this has returned
// true.
bool Opened(const Engine::Ref<Menu>& menu) {
  const Menu* m = menu.Get();
  return m && m->gameObject()->activeInHierarchy();
}

// A button that takes a tap now.
Engine::UI::Button* Usable(Engine::UI::Button* button) {
  return button && button->isActiveAndEnabled() && button->IsInteractable() ? button : nullptr;
}

// Looks for the button on the component's own object, not on its children; a null component gives
// null.
Engine::UI::Button* ButtonOn(Engine::Component* component) {
  return component ? Usable(component->GetComponent<Engine::UI::Button>()) : nullptr;
}

// The first usable button under a menu.
Engine::UI::Button* FirstButton(const Engine::Ref<Menu>& menu) {
  if (!Opened(menu)) return nullptr;
  for (Engine::UI::Button* button : menu->GetComponentsInChildren<Engine::UI::Button>())
    if (Usable(button)) return button;
  return nullptr;
}

// A rewarded button that is free now, as the button to tap.
Engine::UI::Button* FreeReward(Game::Scripts::Integrations::RewardAdButton* reward) {
  // The free check keeps the player from starting an ad here. The revive button is looked up with
  // ButtonOn instead, and so is tapped even when it costs an ad.
  return reward && reward->IsFreeClickMode() ? ButtonOn(reward) : nullptr;
}

// The weapon trial whose menu is open.
WeaponTrial::TryWeaponMenu* OpenTrial() {
  // Static so that the vector's storage is kept from one look to the next.
  static std::vector<WeaponTrial::TryWeaponMenu*> trials;
  Engine::FindObjectsOfType(trials);
  for (WeaponTrial::TryWeaponMenu* trial : trials) {
    const Menu* menu = trial->Menu();
    if (menu && menu->gameObject()->activeInHierarchy()) return trial;
  }
  return nullptr;
}

// Walks up the parents, so a hit on a button's label or icon counts as a hit on the button. A null
// start gives false.
bool IsAtOrUnder(const Engine::Transform* transform, const Engine::Transform* target) {
  for (; transform; transform = transform->parent())
    if (transform == target) return true;
  return false;
}

// The debug panels shown now, by handle.
void ShownDebugPanels(std::vector<Engine::Ref<Tarnwick::Core::Runtime::Debugging::DebugPanel>>& out) {
  out.clear();
  for (auto* panel : Engine::FindObjectsOfType<Tarnwick::Core::Runtime::Debugging::DebugPanel>())
    if (panel->IsEnabledPanel()) out.emplace_back(panel);
}

}  // namespace

// Allows one revive try per level load. The handler holds a pointer to this object, which must
// therefore outlive the level loads.
void MenuPlayer::Attach() {
  WorldGraphManager::Level().AfterLoad.Add([this](WorldGraphManager*, SceneHandle*, Engine::Scene) {
    revived_ = false;
    reviveTappedAt_ = -1.0;
  });
}

// The order of the blocks is the priority: the first open screen decides, even when it returns
// null to wait, and nothing behind it is tapped. The result is a component rather than a button
// because a chest is tapped directly. A reason may be set beside a null result; Frame then ignores
// it unless back is set.
Engine::Component* MenuPlayer::Choose(std::string& screen, std::string& why, bool& back) {
  const double now = Engine::Time::timeAsDouble();
  if (UI::RevivePanel* revive = Live<UI::RevivePanel>()) {
    screen = "revive offer";
    if (!revived_) {
      Engine::Component* button = ButtonOn(revive->_reviveButton.Get());
      if (button) {
        why = kRevive;
        return button;
      }
    }
    // Gives the ad time to finish. With a tap at 10.0 s the answer is null until 13.0 s, and if
    // the offer is still open then, it is refused. When no revive tap was made, the time is -1 and
    // the refusal comes at once.
    if (reviveTappedAt_ >= 0.0 && now - reviveTappedAt_ < kReviveAdSeconds) return nullptr;
    why = "refuse the revive";
    return Usable(revive->_noThanksButton.Get());
  }
  if (UI::FailMenuPanel* fail = Live<UI::FailMenuPanel>(); fail && Opened(fail->_failGroup)) {
    screen = "fail menu";
    why = "retry the level";
    return FirstButton(fail->_failGroup);
  }
  // Keys are spent first, then free keys are taken, then the room is left by the continue button
  // or, failing that, by declining more keys.
  if (Chests::ChestsKeyController* keys = Live<Chests::ChestsKeyController>()) {
    screen = "chests room";
    Chests::ChestsController* room = keys->GetComponent<Chests::ChestsController>();
    bool opening = false;
    int held = 0;
    try {
      held = keys->_playerData.AllKeys().Value();
    } catch (const std::exception&) {
      // A key count that cannot be read is treated as no keys, so the room can still be left.
      held = 0;
    }
    if (room)
      for (const auto& ref : room->Chests())
        if (ref.Get() && ref->Opening()) opening = true;
    // One chest at a time: while a chest is opening, neither another chest nor a way out is
    // tapped.
    if (opening) return nullptr;
    if (room && held > 0)
      for (const auto& ref : room->Chests())
        if (ref.Get() && !ref->Opened() && ref->isActiveAndEnabled()) {
          why = fmt::format("open a chest with one of {0} keys", held);
          return ref.Get();
        }
    if (Chests::AddKeysButton* more = keys->_rewardButton.Get())
      if (Engine::UI::Button* take = FreeReward(more->RewardButton())) {
        why = "take the free keys";
        return take;
      }
    if (Engine::UI::Button* next = Usable(keys->_continueButton.Get())) {
      why = "continue";
      return next;
    }
    UI::NoThanksButton* noThanks = keys->_noThanksButton.Get();
    why = "decline more keys";
    return noThanks ? Usable(noThanks->Button()) : nullptr;
  }
  if (WeeklyBonus::WeeklyBonusManager* weekly = Live<WeeklyBonus::WeeklyBonusManager>()) {
    screen = "weekly bonus";
    why = "claim the free reward";
    return Usable(weekly->_regularReceiveButton.Get());
  }
  if (Rewards::BonusCarouselPanel* carousel = Live<Rewards::BonusCarouselPanel>()) {
    screen = "bonus carousel";
    if (Engine::UI::Button* claim = Usable(carousel->_claimButton.Get())) {
      why = "claim the free reward";
      return claim;
    }
    // Nothing free is left there (the next day's reward is for an ad): the back key leaves.
    back = true;
    why = "leave with the back key";
    return nullptr;
  }
  if (Menus::RateUsPanel* rate = Live<Menus::RateUsPanel>()) {
    screen = "rate-us";
    why = "decline the rating";
    return Usable(rate->_closeButton.Get());
  }
  if (RollingOffer::RollingOfferPanel* offer = Live<RollingOffer::RollingOfferPanel>()) {
    screen = "rolling offer";
    for (const auto& ref : offer->Containers()) {
      RollingOffer::RollingOfferRewardsContainer* slot = ref.Get();
      const Rewards::ClaimableRewardSlot* rewards = slot ? slot->Slot() : nullptr;
      // Passes over slots that are for an ad, inactive or not the selected one. If no slot is left
      // with a usable claim button, the offer is closed below.
      if (!rewards || slot->_isAdvertisingOffer || !slot->isActiveAndEnabled() ||
          rewards->LastStatus() != Rewards::ClaimableRewardSlot::Status::Selected)
        continue;
      if (Engine::UI::Button* claim = Usable(slot->_claimButton.Get())) {
        why = "claim the free reward";
        return claim;
      }
    }
    // The reward due now is for an ad: the offer is declined.
    why = "decline the offer";
    return Usable(offer->_closeButton.Get());
  }
  if (WeaponTrial::TryWeaponMenu* trial = OpenTrial()) {
    screen = "weapon trial";
    if (Engine::UI::Button* next = Usable(trial->_continueButton.Get())) {
      why = "continue with the tried weapon";
      return next;
    }
    Game::Scripts::Integrations::RewardAdButton* tryButton = trial->_tryWeapon.Get();
    if (Engine::UI::Button* free = FreeReward(tryButton)) {
      why = "take the free try";
      return free;
    }
    // The carousel spins (neither the try nor the continue button shows).
    if (!tryButton || !tryButton->gameObject()->activeInHierarchy()) return nullptr;
    UI::NoThanksButton* noThanks = trial->_noThanksButton.Get();
    why = "decline the trial";
    return noThanks ? Usable(noThanks->Button()) : nullptr;
  }
  if (ItemOpening::OpenedItemPanel* opened = Live<ItemOpening::OpenedItemPanel>()) {
    screen = "opened item";
    if (Engine::UI::Button* claim = FreeReward(opened->_itemOpenButton.Get())) {
      why = "claim the opened item";
      return claim;
    }
    back = true;
    why = "leave with the back key";
    return nullptr;
  }
  if (Menus::WinMenu* win = Live<Menus::WinMenu>()) {
    // The item-opening bar plays first; the screen takes no tap meanwhile.
    if (const Engine::SceneObject* blocker = win->_raycastBlocker.Get(); blocker && blocker->activeInHierarchy()) {
      // This has its own screen name, so when the bar ends the name changes and Frame lets the win
      // menu settle before tapping it.
      screen = "item opening bar";
      return nullptr;
    }
    if (Opened(win->_multiplierGroup)) {
      screen = "win menu multiplier";
      auto* panel = win->_multiplierGroup->GetComponent<Menus::MultiplierPanel>();
      Menus::WinMultiplierButton* ad = panel ? panel->_adButton.Get() : nullptr;
      if (Engine::UI::Button* take = FreeReward(ad ? ad->RewardButton() : nullptr)) {
        why = "take the free multiplier";
        return take;
      }
      why = "decline the multiplier";
      return panel ? Usable(panel->_noThanksButton.Get()) : nullptr;
    }
    if (Opened(win->_regularGroup)) {
      screen = "win menu";
      why = "continue";
      return FirstButton(win->_regularGroup);
    }
  }
  return nullptr;
}

// Either puts a finger down and sets pressed_, which the next Frame lifts, or clicks the button
// directly and leaves pressed_ false. Frame reads pressed_ afterwards to tell the two apart.
void MenuPlayer::Tap(Engine::Component& button, const std::string& why) {
  ++taps_;
  Engine::Debug::Log(fmt::format("menu player: tap {0} on {1} ({2})", button.gameObject()->name(), screen_, why));
  // A finger where the button shows; where another element covers it, the
  // click goes to the button as the pointer pass would send it.
  if (auto* rect = button.GetComponent<Engine::UI::RectTransform>()) {
    Engine::Rect pixels;
    if (Engine::UI::RectTransformUtility::ScreenRect(*rect, pixels)) {
      // The middle of the button in screen pixels: x 100 with width 60 gives 130.
      const Engine::Vector2 centre(pixels.x + pixels.width * 0.5f, pixels.y + pixels.height * 0.5f);
      const Engine::Component* top = Engine::UI::PointerEvents::ElementAt(centre);
      if (top && IsAtOrUnder(top->transform(), button.transform())) {
        Engine::UI::PointerInjector::Press(centre);
        pressed_ = true;
        return;
      }
    }
  }
  Engine::UI::PointerEventData data;
  Engine::UI::ExecuteEvents::Execute(button.gameObject(), data, &Engine::UI::IPointerClickHandler::OnPointerClick);
}

// The back key is also the debug panel's hide key: a person whose back press
// brought the panel up closes it again, as its close button does. Left open,
// it would cover the game and be laid out every frame.
void MenuPlayer::CloseDebugPanelsOpenedByBack() {
  using Tarnwick::Core::Runtime::Debugging::DebugPanel;
  for (auto* panel : Engine::FindObjectsOfType<DebugPanel>()) {
    if (!panel->IsEnabledPanel()) continue;
    // Panels that were already shown before the key went down are left open.
    const bool before = std::any_of(shownBeforeBack_.begin(), shownBeforeBack_.end(),
                                    [panel](const Engine::Ref<DebugPanel>& shown) { return shown.Get() == panel; });
    if (before) continue;
    // This call toggles, so it must be reached only for a panel that is enabled; on a hidden one
    // it would do the opposite.
    panel->ToggleDrawing();
    Engine::Debug::Log("menu player: closed the debug panel the back key opened");
  }
  shownBeforeBack_.clear();
}

void MenuPlayer::Frame() {
  if (pressed_) {
    Engine::UI::PointerInjector::Release();
    pressed_ = false;
    // Counted from the release, not the press. Each of the next 20 calls takes one off and
    // returns, so the next look is made on the 21st.
    wait_ = kFramesBetweenTaps;
    return;
  }
  if (backHeld_) {
    Engine::Input::SetKey(Engine::KeyCode::Escape, false);
    backHeld_ = false;
    CloseDebugPanelsOpenedByBack();
    wait_ = kFramesBetweenTaps;
    return;
  }
  if (wait_ > 0) {
    --wait_;
    return;
  }
  std::string screen;
  std::string why;
  bool back = false;
  Engine::Component* button = Choose(screen, why, back);
  // The choice just made is dropped when the screen changed, and Choose runs afresh after the
  // wait. An empty name is stored too, so a screen that closes and comes back is recorded again.
  if (screen != screen_) {
    screen_ = screen;
    if (!screen_.empty()) {
      Engine::Debug::Log("menu player: reached " + screen_);
      ScreenRecord::Note(screen_);
    }
    wait_ = kFramesBetweenTaps;  // a screen that just opened settles first
    return;
  }
  if (back) {
    ++taps_;
    Engine::Debug::Log(fmt::format("menu player: back key on {0} ({1})", screen_, why));
    // Must be taken before the key goes down; otherwise a panel opened by the key would pass for
    // one that was there before.
    ShownDebugPanels(shownBeforeBack_);
    Engine::Input::SetKey(Engine::KeyCode::Escape, true);
    backHeld_ = true;
    return;
  }
  if (!button) return;
  const double now = Engine::Time::timeAsDouble();
  // Only the latest button is held back, so several chests can be opened one after another without
  // the five-second gap. The same button tapped at 10.0 s is free again at 15.0 s.
  if (button == lastTapped_.Get() && now - lastTapAt_ < kRetapSeconds) return;
  lastTapped_ = button;
  lastTapAt_ = now;
  if (why == kRevive) {
    // Marked before the tap and whatever comes of it, so an ad that gives no revive leads to a
    // refusal and not to a second try.
    revived_ = true;
    reviveTappedAt_ = now;
  }
  Tap(*button, why);
  // With a finger down the wait starts at its release; a direct click has no release, so it starts
  // here.
  if (!pressed_) wait_ = kFramesBetweenTaps;
}

}  // namespace Game::Headless
