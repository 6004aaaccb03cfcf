#pragma once
// The game's operations in the debug panel's "Options" tab: the
// integrations (a test interstitial, unlimited ad skips, the consent form,
// a test not-responding event), the level, the hero, items, currencies, the
// weekly bonus, notifications and, a frame later, the language.
// The level group also clears the active section (its enemies killed, its
// hostages freed) and skips sections, one or all of them to the finish.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "binding/models/member_reference.hpp"
#include "debug/options_provider.hpp"
#include "engine/routine.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "integrations/game/notifications/native_notifications_controller.hpp"
#include "meta/items/items_save.hpp"
#include "meta/models/game_events_interface.hpp"

namespace Game::Scripts::Runtime {

class DebugPanelContent final : public Tarnwick::Core::Runtime::Debugging::OptionsProvider {
  ENGINE_OBJECT(DebugPanelContent, Tarnwick::Core::Runtime::Debugging::OptionsProvider)
 public:
  static constexpr std::string_view InterstitialPlacement = "debug_panel";
  static constexpr std::size_t LanguagesPerRow = 6;

  // One currency button: adds Amount, or sets it when SetValue is on.
  struct CurrencyEntry {
    std::string Name;
    int Amount = 0;
    bool SetValue = false;

    // NOLINTNEXTLINE(google-explicit-constructor): entries are written as plain amounts
    CurrencyEntry(int amount);
    CurrencyEntry(std::string name, int amount, bool setValue = false)
        : Name(std::move(name)), Amount(amount), SetValue(setValue) {}
  };

  // Authored.
  // Its level start is heard, and raised when a skip comes before it.
  Tarnwick::MVVM::Runtime::GameEventsInterface _gameEvents;
  Engine::Ref<Items::ItemsSave> _itemsSave;
  Tarnwick::MVVM::Runtime::Event<> _subtractWeeklyRewardDay;
  // The flag of unlimited ad skips.
  Tarnwick::MVVM::Runtime::Property<bool> _infinitySkipRV;
  Engine::Ref<Notifications::NotificationsStorage> _notificationsStorage;
  Engine::Ref<Notifications::NativeNotificationsController> _notificationsController;
  Tarnwick::MVVM::Runtime::Property<int> _allMoney;
  Tarnwick::MVVM::Runtime::Property<int> _allGems;
  Tarnwick::MVVM::Runtime::Property<int> _allSkipRV;
  Tarnwick::MVVM::Runtime::Property<int> _keys;
  Tarnwick::MVVM::Runtime::Property<int> _hammers;

  void PopulateContent() override;

  // The toggle follows the flag without running its own change.
  void InfinitySkipRVChanged(bool value);
  void InvincibleOnValueChanged(bool value);

  // A row with a label naming the property's member and one button per entry.
  static void CreateCurrencyEntry(OptionsProvider& provider, Tarnwick::MVVM::Runtime::Property<int>& currency,
                                  const std::vector<CurrencyEntry>& entries);
  // Sets or adds the entry's amount, then keeps the result within [0, int max].
  static void ApplyCurrencyEntry(Tarnwick::MVVM::Runtime::Property<int>& currency, const CurrencyEntry& entry);
  static void SetItemsOpenedState(const std::vector<Items::Item*>& items, bool opened);
  // One closed item among these opened; nothing when all are open.
  static void OpenRandomClosed(const std::vector<Items::Item*>& items);
  // The audio-ad integrator's interstitial entry, played now; nothing when any part is missing.
  static void PlayAudioAd();
  // A certain kill of the hero, even while it is invincible.
  static void KillHero();

  // Clears the active section at once and lets the next section change run
  // immediately; with `all`, every following section too, to the finish.
  // Nothing (logged) without a level still running.
  void SkipPlatform(bool all);
  // Every enemy of the active section takes a certain kill.
  static void KillMobs();
  // Every hostage of the active section that is shown has its cage blown apart.
  static void SaveHostages();
  void OnTransitionEnded();
  void LevelOnBeforeLoad(Tarnwick::SceneManagement::Runtime::WorldGraphManager*,
                         Tarnwick::SceneManagement::Runtime::SceneHandle*);
  void OnLevelStarted();
  bool IsSkippingAllPlatforms() const { return _isSkippingAllPlatforms; }

  void OnEnable() override;
  void OnDisable() override;

  Engine::UIElements::Toggle* infinitySkipRVToggle() const { return _infinitySkipRVToggle.get(); }

 private:
  void PopulateIntegrations();
  void PopulateLevel();
  void PopulateHero();
  void PopulateItems();
  void PopulateCurrencies();
  void PopulateWeeklyBonus();
  void PopulateNotifications();
  // One button per language code, in rows of six; empty and repeated codes are left out.
  void PopulateLanguages();
  Engine::Routine PopulateLanguagesNextFrame();

  std::shared_ptr<Engine::UIElements::Toggle> _infinitySkipRVToggle;
  Engine::EventToken _infinitySkipRVToken;
  std::shared_ptr<Engine::UIElements::Toggle> _invincibleToggle;
  Engine::EventToken _invincibleToken;
  bool _isLevelStarted = false;
  bool _isSkippingAllPlatforms = false;
};

}  // namespace Game::Scripts::Runtime
