#pragma once
// The headless player's visits to the shop screen: once a second of game
// time it presses the shown page's open button when the balance covers the
// price, and buys the first stat level it can afford, as a player would.

#include "engine/object.hpp"

namespace Game::Scripts::Runtime::Shop {
class ShopsManager;
}
namespace Game::Scripts::Runtime::Stats {
class StatsUpgradePanel;
}

namespace Game::Headless {

class ShopDriver {
 public:
  // After each frame.
  void Frame();
  int itemsOpened() const { return itemsOpened_; }
  int statsUpgraded() const { return statsUpgraded_; }

 private:
  void Find();

  double nextVisit_ = 1.0;
  Engine::Ref<Game::Scripts::Runtime::Shop::ShopsManager> manager_;
  Engine::Ref<Game::Scripts::Runtime::Stats::StatsUpgradePanel> stats_;
  int itemsOpened_ = 0;
  int statsUpgraded_ = 0;
};

}  // namespace Game::Headless
