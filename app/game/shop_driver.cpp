/*
 * Visits the shop at intervals of game time and buys by clicking its buttons. Frame checks the
 * clock, has Find fill whichever of the two cached references is empty, then goes through the shop
 * pages and after them the stat rows. One visit can open an item on several pages but buys at most
 * one stat level.
 */
#include "app/game/shop_driver.hpp"

#include <fmt/format.h>

#include "engine/log.hpp"
#include "engine/time.hpp"
#include "integrations/game/shop/shop_item_open_button.hpp"
#include "integrations/game/shop/stats_upgrade_panel.hpp"
#include "meta/shop/shops_manager.hpp"

namespace Game::Headless {

using Game::Scripts::Runtime::Shop::ItemsShop;
using Game::Scripts::Runtime::Shop::ShopItemOpenButton;
using Game::Scripts::Runtime::Shop::ShopsManager;
using Game::Scripts::Runtime::Stats::StatsUpgradePanel;

void ShopDriver::Find() {
  if (!manager_)
    for (ShopsManager* manager : Engine::FindObjectsOfType<ShopsManager>()) manager_ = manager;
  if (!stats_)
    for (StatsUpgradePanel* panel : Engine::FindObjectsOfType<StatsUpgradePanel>()) stats_ = panel;
}

void ShopDriver::Frame() {
  const double now = Engine::Time::timeAsDouble();
  if (now < nextVisit_) return;
  // Counted from now, not from the missed due time, so a long frame brings no burst of visits: due
  // at 5.0 but reached at 7.3, the next is at 8.3.
  nextVisit_ = now + 1.0;
  Find();
  if (ShopsManager* manager = manager_.Get())
    for (ItemsShop* page : manager->EnumerateShops()) {
      if (!page || !page->isActiveAndEnabled() || page->IsOpeningItem().GetValue()) continue;
      auto* open = dynamic_cast<ShopItemOpenButton*>(page->_shopButton.Get());
      auto* button = open ? open->GetComponent<Engine::UI::Button>() : nullptr;
      // Read before the click, so the log gives the price as it stood before the purchase.
      const int price = page->CurrentItemPrice().GetValue();
      if (button && open->IsCanPurchase() && button->Click()) {
        ++itemsOpened_;
        Engine::Debug::Log(fmt::format("headless player: opened an item in the shop for {0}", price));
      }
    }
  if (StatsUpgradePanel* panel = stats_.Get(); panel && panel->isActiveAndEnabled())
    for (const auto& ref : panel->StatUIs()) {
      Game::Scripts::Runtime::Stats::StatUI* row = ref.Get();
      Engine::UI::Button* buy = row ? row->_buyButton.Get() : nullptr;
      if (!buy || row->AdActive() || !row->StatSource()) continue;
      const int price = row->StatSource()->GetPrice();
      if (buy->Click()) {
        ++statsUpgraded_;
        Engine::Debug::Log(fmt::format("headless player: upgraded {0} for {1}", row->StatSource()->GetLabel(), price));
        // Reached only after an accepted click; a refused one moves on to the next row.
        break;
      }
    }
}

}  // namespace Game::Headless
