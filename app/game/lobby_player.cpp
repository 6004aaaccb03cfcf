/*
 * Goes through the lobby as a finger would, shop first, then buildings, then play, with one
 * injected tap or hold at a time, and checks afterwards whether it had its effect. Frame is the
 * loop: it lifts a press that is due, waits out a pause, has Verify judge the last tap and asks
 * Choose for the next button. Choose writes what it intends to plan_, and Frame copies that to the
 * visit's marks only when it goes on to tap. A visit begins when a lobby menu shows after none
 * did, which clears the marks.
 */
#include "app/game/lobby_player.hpp"

#include <vector>

#include <fmt/format.h>

#include "app/game/live_component.hpp"
#include "app/game/screen_record.hpp"
#include "binding/components/menu.hpp"
#include "engine/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/pointer_events.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/rect_transform_utility.hpp"
#include "integrations/game/shop/shop_item_open_button.hpp"
#include "integrations/game/shop/stats_upgrade_panel.hpp"
#include "meta/buildings/building_currency.hpp"
#include "meta/economy/currency_definition.hpp"
#include "meta/buildings/building_menu.hpp"
#include "meta/buildings/piggy_bank.hpp"
#include "meta/shop/shops_manager.hpp"
#include "meta/shop/tabs.hpp"
#include "meta/submenus/lobby_point.hpp"
#include "meta/ui/mvvm_toggle.hpp"

namespace Game::Headless {

namespace {

using namespace Game::Scripts::Runtime;

// Frames between two looks: screens open and items land a frame or more late.
constexpr int kFramesBetweenTaps = 20;
// How long the build button is held: the house takes currency step by step.
constexpr int kBuildHoldFrames = 90;
// Taps in one visit before the player gives up on what it wanted and plays on.
constexpr int kTapsPerVisit = 40;

Engine::UI::Button* Usable(Engine::UI::Button* button) {
  return button && button->isActiveAndEnabled() && button->IsInteractable() ? button : nullptr;
}

Engine::UI::Button* ButtonOn(Engine::Component* component) {
  return component ? Usable(component->GetComponent<Engine::UI::Button>()) : nullptr;
}

// The first live T under `root`.
template <typename T>
T* LiveUnder(Engine::Component* root) {
  if (!root) return nullptr;
  for (T* found : root->GetComponentsInChildren<T>())
    if (found->isActiveAndEnabled()) return found;
  return nullptr;
}

// A named child's button of the open screen.
Engine::UI::Button* Named(Engine::Component* root, const char* name) {
  // The first child of that name decides: if it takes no taps the answer is null, and no namesake
  // after it is tried.
  if (!root) return nullptr;
  for (Engine::UI::Button* button : root->GetComponentsInChildren<Engine::UI::Button>())
    if (button->gameObject()->name() == name) return Usable(button);
  return nullptr;
}

Economy::CurrencyDefinition* BuildingCurrency(Buildings::BuildingPiggyBankProcessor* bank) {
  return bank ? bank->_currency.Get() : nullptr;
}

}  // namespace

void LobbyPlayer::Note(const std::string& screen) {
  if (screen == screen_) return;
  screen_ = screen;
  if (screen_.empty()) return;
  Engine::Debug::Log("headless player: reached " + screen_);
  ScreenRecord::Note(screen_);
}

// The one main menu that waits in the queue after a won level.
Tarnwick::Components::Runtime::Menu* LobbyPlayer::LobbyMenu() {
  points_.clear();
  Engine::FindObjectsOfType(points_, true);
  for (Scripts::Runtime::UI::LobbySequencePoint* point : points_)
    if (point->Showing()) return point->Menu();
  return nullptr;
}

// Looks at the shop first, then the buildings, then the main menu. An empty `screen` means no
// lobby is showing; a name with a null result means there is nothing to tap at this moment. It
// only reads the visit's marks and writes plan_, so Frame can throw a choice away without having
// used up a page or the one build hold.
Engine::Component* LobbyPlayer::Choose(std::string& screen, std::string& why, int& hold) {
  hold = 0;
  plan_ = Plan{};
  Tarnwick::Components::Runtime::Menu* menu = LobbyMenu();
  if (!menu) return nullptr;
  if (Shop::ShopsManager* shop = Live<Shop::ShopsManager>()) {
    screen = "shop";
    plan_.shopSeen = true;
    Engine::Component* root = shop->transform()->parent() ? shop->transform()->parent() : shop->transform();
    for (Shop::ItemsShop* page : shop->EnumerateShops()) {
      if (!page || !page->isActiveAndEnabled()) continue;
      // `screen` is already set, so the visit stays open and Frame looks again on the next frame.
      if (page->IsOpeningItem().GetValue()) return nullptr;  // the roulette runs
      auto* open = dynamic_cast<Shop::ShopItemOpenButton*>(page->_shopButton.Get());
      if (open && open->IsCanPurchase())
        if (Engine::UI::Button* buy = ButtonOn(open)) {
          why = fmt::format("open an item for {0}", page->CurrentItemPrice().GetValue());
          plan_.check = Check::Item;
          plan_.checked = page;
          return buy;
        }
    }
    // The other pages, each once a visit.
    std::vector<Shop::Tab*> tabs = root->GetComponentsInChildren<Shop::Tab>();
    // With three pages and the first one open, page 0 is skipped as current, page 1 is tapped and
    // tabsSeen becomes 2, so the next search starts at page 2.
    for (int i = tabsSeen_; i < static_cast<int>(tabs.size()); ++i) {
      Shop::Tab* tab = tabs[static_cast<std::size_t>(i)];
      if (!tab->isActiveAndEnabled() || (tab->Group() && tab->Group()->CurrentTab() == tab)) continue;
      plan_.tabsSeen = i + 1;
      why = "look at the " + tab->gameObject()->name() + " page";
      return tab;
    }
    // Comes after the pages, so upgrades start only when no tab is left to open.
    if (Stats::StatsUpgradePanel* stats = LiveUnder<Stats::StatsUpgradePanel>(root)) {
      screen = "stats upgrades";
      for (const auto& ref : stats->StatUIs()) {
        Stats::StatUI* row = ref.Get();
        Stats::Stat* stat = row ? row->StatSource() : nullptr;
        if (!stat || row->AdActive()) continue;
        if (Engine::UI::Button* buy = Usable(row->_buyButton.Get())) {
          why = fmt::format("upgrade {0} for {1}", stat->GetLabel(), stat->GetPrice());
          plan_.check = Check::Stat;
          plan_.checked = row;
          plan_.before = stat->Level();
          plan_.label = stat->GetLabel();
          return buy;
        }
      }
    }
    why = "close the shop";
    return Named(root, "CloseButton");
  }
  if (auto* buildings = Live<Buildings::BuildingMenu>()) {
    screen = "buildings";
    plan_.buildingsSeen = true;
    auto* bank = Live<Buildings::BuildingPiggyBankProcessor>();
    Economy::CurrencyDefinition* currency = BuildingCurrency(bank);
    if (bank) {
      const auto& model = bank->_piggyBankModel;
      const int capacity = model.Capacity().Value();
      const int collected = model.CollectedCurrency().Value();
      // Claiming goes before building, so the hold can spend what the bank paid out.
      if (capacity > 0 && collected >= capacity)
        if (Engine::UI::Button* claim = Named(buildings, "ClaimPiggyBankButton")) {
          screen = "piggy bank";
          why = fmt::format("claim {0} from the full piggy bank", collected);
          plan_.check = Check::Claim;
          plan_.before = Buildings::BalanceValue(currency);
          return claim;
        }
    }
    if (!built_ && Buildings::BalanceValue(currency) > 0)
      if (auto* toggle = LiveUnder<UI::MVVMHoldToggle>(buildings)) {
        plan_.built = true;
        why = fmt::format("hold build with {0} to spend", Buildings::BalanceValue(currency));
        plan_.check = Check::Build;
        plan_.before = Buildings::BalanceValue(currency);
        hold = kBuildHoldFrames;
        return toggle;
      }
    why = "close the buildings";
    return Named(buildings, "CloseButton");
  }
  screen = "main menu";
  // A screen whose button does not take taps now is passed by.
  if (tapsThisVisit_ < kTapsPerVisit) {
    // The marks are set by a tap inside the screens, not by these taps, so a button that fails to
    // open its screen is tapped again until the visit's 40 taps are used up; then only play is
    // left.
    if (Engine::UI::Button* shopButton = shopSeen_ ? nullptr : Named(menu, "ShopButton")) {
      why = "look in the shop";
      return shopButton;
    }
    if (Engine::UI::Button* buildingsButton = buildingsSeen_ ? nullptr : Named(menu, "BuildingsButton")) {
      why = "look at the buildings";
      return buildingsButton;
    }
  }
  why = "play the next level";
  return Named(menu, "PlayButton");
}

// Judges the last tap by its effect on the game, since a tap may be covered or come to nothing.
// Taking check_ out first makes each check run once.
void LobbyPlayer::Verify() {
  const Check check = check_;
  check_ = Check::None;
  switch (check) {
    case Check::Item:
      if (auto* page = dynamic_cast<Shop::ItemsShop*>(checked_.Get()); page && page->IsOpeningItem().GetValue()) {
        ++itemsOpened_;
        Engine::Debug::Log("headless player: an item is opening in the shop");
      }
      break;
    case Check::Stat:
      if (auto* row = dynamic_cast<Stats::StatUI*>(checked_.Get()); row && row->StatSource() &&
                                                                     row->StatSource()->Level() > before_) {
        ++statsUpgraded_;
        Engine::Debug::Log(fmt::format("headless player: {0} is now level {1}", label_, row->StatSource()->Level()));
      }
      break;
    case Check::Build:
    case Check::Claim: {
      auto* bank = Live<Buildings::BuildingPiggyBankProcessor>();
      // A fall is a build, a rise a claim: 120 before and 95 now is -25, logged as built with 25.
      // No change counts for neither.
      const std::int64_t change = Buildings::BalanceValue(BuildingCurrency(bank)) - before_;
      if (check == Check::Build && change < 0) {
        ++buildSteps_;
        Engine::Debug::Log(fmt::format("headless player: built with {0}", -change));
      } else if (check == Check::Claim && change > 0) {
        ++piggyBankClaims_;
        Engine::Debug::Log(fmt::format("headless player: claimed {0} from the piggy bank", change));
      }
      break;
    }
    case Check::None:
      break;
  }
  checked_ = nullptr;
}

// Taps the middle of the button's screen rectangle: x 100 and width 40 give 120. With no rectangle
// pressed_ stays false, which tells Frame that no finger is down.
void LobbyPlayer::Press(Engine::Component& button, int holdFrames) {
  // Where the button shows; a covered one gets nothing, as for a person.
  auto* rect = button.GetComponent<Engine::UI::RectTransform>();
  Engine::Rect pixels;
  if (!rect || !Engine::UI::RectTransformUtility::ScreenRect(*rect, pixels)) {
    Engine::Debug::LogWarning("headless player: " + button.gameObject()->name() + " shows nowhere on the screen");
    return;
  }
  Engine::UI::PointerInjector::Press(Engine::Vector2(pixels.x + pixels.width * 0.5f, pixels.y + pixels.height * 0.5f));
  pressed_ = true;
  holdLeft_ = holdFrames;
}

void LobbyPlayer::Release() {
  if (!pressed_) return;
  Engine::UI::PointerInjector::Release();
  pressed_ = false;
}

void LobbyPlayer::Frame() {
  if (pressed_) {
    // A tap has 0 here and lifts on the next frame; a hold of 90 passes 90 frames and lifts on the
    // 91st.
    if (holdLeft_-- > 0) return;
    Release();
    wait_ = kFramesBetweenTaps;
    return;
  }
  if (wait_ > 0) {
    --wait_;
    return;
  }
  // Runs before the next choice replaces check_, checked_ and before_; the pause after the press
  // gave the game 20 frames to react.
  if (check_ != Check::None) Verify();
  std::string screen;
  std::string why;
  int hold = 0;
  Engine::Component* button = Choose(screen, why, hold);
  if (!open_ && !screen.empty()) {
    // A new visit.
    shopSeen_ = buildingsSeen_ = built_ = false;
    tabsSeen_ = 0;
    tapsThisVisit_ = 0;
    // The first look chose with the last visit's marks.
    button = Choose(screen, why, hold);
  }
  open_ = !screen.empty();
  // The choice is dropped here with its plan, and the screen is looked at afresh after the pause.
  // Buildings turning into a full piggy bank counts as a change too.
  if (screen != screen_) {
    Note(screen);
    wait_ = kFramesBetweenTaps;  // a screen that just opened settles first
    return;
  }
  if (!open_) {
    wait_ = kFramesBetweenTaps;
    return;
  }
  // A known screen with nothing to tap: no pause, so the next frame looks again.
  if (!button) return;
  // What the tap is for, kept once it is made.
  shopSeen_ = shopSeen_ || plan_.shopSeen;
  buildingsSeen_ = buildingsSeen_ || plan_.buildingsSeen;
  built_ = built_ || plan_.built;
  // The count never falls within a visit, though plan_ starts anew at each look.
  if (plan_.tabsSeen > tabsSeen_) tabsSeen_ = plan_.tabsSeen;
  check_ = plan_.check;
  checked_ = plan_.checked;
  before_ = plan_.before;
  label_ = plan_.label;
  ++tapsThisVisit_;
  Engine::Debug::Log(fmt::format("headless player: {0} {1} on {2} ({3})", hold > 0 ? "hold" : "tap",
                                 button->gameObject()->name(), screen_, why));
  Press(*button, hold);
  // A button that shows nowhere got no press; without the pause the next frame would try and warn
  // again.
  if (!pressed_) wait_ = kFramesBetweenTaps;
}

}  // namespace Game::Headless
