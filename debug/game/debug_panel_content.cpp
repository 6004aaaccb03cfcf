/*
 * Fills the tab with buttons and toggles that act on the running game, from ads and levels to
 * items, currencies and language. PopulateContent builds the groups in a fixed order, and the
 * languages follow a frame later through a coroutine. Skipping all sections runs as a loop over
 * events: SkipPlatform clears the active section, the end of the transition calls it again, and
 * _isSkippingAllPlatforms carries the mode until no unfinished level is found or another level
 * loads. OnEnable and OnDisable attach and detach the handlers that drive this loop and keep two
 * toggles in step with their properties.
 */
#include "debug/game/debug_panel_content.hpp"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <set>

#include "engine/application.hpp"
#include "engine/log.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "gameplay/characters/damagable_character.hpp"
#include "gameplay/characters/damage.hpp"
#include "gameplay/characters/null_damagable.hpp"
#include "gameplay/enemies/enemy.hpp"
#include "gameplay/enemies/hostage.hpp"
#include "gameplay/hero/player.hpp"
#include "gameplay/hero/player_weapon_controller.hpp"
#include "gameplay/level/level_section.hpp"
#include "gameplay/level/model_event.hpp"
#include "gameplay/level/sections_manager.hpp"
#include "gameplay/level/sections_manager_events.hpp"
#include "meta/common/random_extensions.hpp"
#include "meta/items/item_extensions.hpp"
#include "meta/items/weapon_item.hpp"
#include "integrations/anrchecker/anr_checker_starter.hpp"
#include "integrations/game/ads_manager.hpp"
#include "integrations/game/odeeo_audio_integrator.hpp"
#include "integrations/privacy/privacy_policy.hpp"
#include "platform/localization/localization.hpp"

namespace Game::Scripts::Runtime {

ENGINE_REGISTER(DebugPanelContent, "Game.Scripts.Runtime.DebugPanelContent", "Game.Scripts.Runtime",
                .Field("_gameEvents", &DebugPanelContent::_gameEvents)
                .Field("_itemsSave", &DebugPanelContent::_itemsSave)
                .Field("_subtractWeeklyRewardDay", &DebugPanelContent::_subtractWeeklyRewardDay)
                .Field("_infinitySkipRV", &DebugPanelContent::_infinitySkipRV)
                .Field("_notificationsStorage", &DebugPanelContent::_notificationsStorage)
                .Field("_notificationsController", &DebugPanelContent::_notificationsController)
                .Field("_allMoney", &DebugPanelContent::_allMoney)
                .Field("_allGems", &DebugPanelContent::_allGems)
                .Field("_allSkipRV", &DebugPanelContent::_allSkipRV)
                .Field("_keys", &DebugPanelContent::_keys)
                .Field("_hammers", &DebugPanelContent::_hammers))

using Tarnwick::Core::Runtime::Debugging::GroupOptions;
using Platform::Localization::LocalizationManager;
using Tarnwick::SceneManagement::Runtime::WorldGraphManager;
using Hero::Player;
using Level::LevelSection;
using Level::SectionsManager;

namespace {
constexpr GroupOptions Row = GroupOptions::Horizontal | GroupOptions::Borderless;

// Without an active level manager the level operations throw; a debug
// button reports that in the log instead of ending the game.
template <typename F>
void LevelOperation(F operation) {
  // Catches what derives from std::exception; anything else thrown still leaves the button's
  // callback.
  try {
    operation();
  } catch (const std::exception& e) {
    Engine::Debug::LogError(std::string("Level operation failed: ") + e.what());
  }
}

// The sections manager of a level not yet won; none between levels.
SectionsManager* RunningSections() {
  // Returns the first unfinished manager found. Callers read null as "no level in play", which
  // both refuses a skip and ends the skip-all mode.
  for (SectionsManager* manager : Engine::FindObjectsOfType<SectionsManager>())
    if (!manager->IsLevelCompleted()) return manager;
  return nullptr;
}
}  // namespace

void DebugPanelContent::PopulateContent() {
  PopulateIntegrations();
  PopulateLevel();
  PopulateHero();
  PopulateItems();
  PopulateCurrencies();
  PopulateWeeklyBonus();
  PopulateNotifications();
  // Outside play mode the coroutine is not started, so the tab then has no language group.
  if (Engine::Application::isPlaying()) StartCoroutine(PopulateLanguagesNextFrame());
}

// Each inner block ends the lifetime of its row's Group before the next row begins, so the rows
// sit beside each other in the outer group instead of nesting. The last row needs no block, as it
// ends with the method.
void DebugPanelContent::PopulateIntegrations() {
  Group integrations(*this, GroupOptions::Expandable, "Integrations", false);
  AddButton("Show interstitial", [] {
    Integrations::AdsManager* ads = nullptr;
    if (auto* registry = Integrations::IntegrationManager::ServiceLocator(); registry && registry->TryGet(ads))
      ads->ShowInterstitial(InterstitialPlacement);
  });
  {
    Group row(*this, Row);
    // With no property bound the toggle starts off, and pressing it stores nothing.
    const bool unlimited = _infinitySkipRV.HasReference() && _infinitySkipRV.Value();
    _infinitySkipRVToggle = AddToggle("Unlimited ad skips", unlimited, [this](bool value) {
      if (_infinitySkipRV.HasReference()) _infinitySkipRV.SetValue(value);
    });
  }
  {
    Group row(*this, Row);
    AddButton("Reset consent form", [] { VelmoraSDK::VelmoraPrivacyPolicy::ResetConsentFormStatus(); });
    AddButton("Test not responding", [] { Integrations::AnrCheckerStarter::GenerateANR(); });
  }
  Group row(*this, Row);
  AddButton("Play audio ad", [] { PlayAudioAd(); });
}

void DebugPanelContent::PlayAudioAd() {
  using Integrations::OdeeoAudioIntegrator;
  Integrations::AdsManager* ads = nullptr;
  OdeeoAudioIntegrator* audio = nullptr;
  auto* registry = Integrations::IntegrationManager::ServiceLocator();
  // The order of the tests matters: each one uses what the one before it proved present, from the
  // registry to the ads manager, its additional locator and the audio integrator.
  if (!registry || !registry->TryGet(ads) || !ads->AdditionalIntegrationServiceLocator() ||
      !ads->AdditionalIntegrationServiceLocator()->TryGet(audio) || !audio)
    return;
  // The entry is played directly, past the interstitial's own gates.
  if (auto* entry = audio->TryGetEntry<OdeeoAudioIntegrator::InterstitialPlacementEntry>()) entry->TryPlay();
}

void DebugPanelContent::PopulateLevel() {
  Group level(*this, GroupOptions::Vertical | GroupOptions::Expandable, "Level", false);
  AddButton("Reload level", [] { LevelOperation(&WorldGraphManager::TryReloadLevel); });
  {
    Group row(*this, Row);
    AddButton("Kill all enemies", [] { KillMobs(); });
    AddButton("Save hostages", [] { SaveHostages(); });
  }
  {
    Group row(*this, Row);
    // The single skip passes false, so pressing it also stops a skip-all that is still running.
    AddButton("Skip section", [this] { SkipPlatform(false); });
    AddButton("Skip all sections", [this] { SkipPlatform(true); });
  }
  Group row(*this, Row);
  AddButton("<", [] { LevelOperation(&WorldGraphManager::TryLoadPreviousLevel); });
  AddLabel("Level");
  AddButton(">", [] { LevelOperation(&WorldGraphManager::TryLoadNextLevel); });
}

// Skips the active section by freeing its hostages and killing its enemies, so the level moves on
// through its usual clearing. Without a running level the mode is dropped and a warning logged,
// and nothing else is touched.
void DebugPanelContent::SkipPlatform(bool all) {
  SectionsManager* manager = RunningSections();
  if (!manager) {
    _isSkippingAllPlatforms = false;
    Engine::Debug::LogWarning("Skipping sections needs a level being played");
    return;
  }
  // The manager may have started the level before this content listened.
  if (!_isLevelStarted && !manager->IsLevelStarted() && Level::InvokedOrNull(_gameEvents.LevelStarted()))
    _gameEvents.InvokeLevelStart();
  // Both the mode and the immediate transition must be set before the kills, because a kill may
  // clear the section and start the next one straight away.
  _isSkippingAllPlatforms = all;
  SectionsManager::NextTransitionImmediate = true;
  // Hostages come before enemies: both helpers ask for the active section afresh, and after the
  // kills that may already be the next one, which would leave this section's hostages caged.
  SaveHostages();
  KillMobs();
}

void DebugPanelContent::KillMobs() {
  LevelSection* section = LevelSection::ActiveSection();
  if (!section) return;
  // A kill may clear the section and start the next one: walk a copy.
  const std::vector<Engine::Ref<Characters::Enemy>> enemies = section->Enemies();
  // Every entry is tested again at its turn, since an earlier kill may have destroyed or killed a
  // later enemy. Enemies without an owner or a damagable module are passed over.
  for (const Engine::Ref<Characters::Enemy>& enemy : enemies) {
    Characters::Character* owner = enemy.Get() ? enemy->Owner() : nullptr;
    Characters::DamagableCharacter* damagable = owner ? owner->Modules().Get<Characters::DamagableCharacter>() : nullptr;
    if (damagable && !damagable->Dead()) damagable->TakeDamage(Characters::Damage::Infinity());
  }
}

void DebugPanelContent::SaveHostages() {
  LevelSection* section = LevelSection::ActiveSection();
  if (!section) return;
  // Walks a copy, as KillMobs does. Hostages inactive in the scene and those without a cage are
  // left alone.
  const std::vector<Engine::Ref<Characters::Hostage>> hostages = section->Hostages();
  for (const Engine::Ref<Characters::Hostage>& hostage : hostages)
    if (hostage.Get() && hostage->gameObject()->activeInHierarchy())
      if (Props::Cage* cage = hostage->Cage()) cage->DestructCage();
}

// Continues a skip-all: each ended transition skips the section that is now active. The running
// level is looked up here first, so a normal finish ends the mode quietly instead of reaching the
// warning in SkipPlatform.
void DebugPanelContent::OnTransitionEnded() {
  if (!_isSkippingAllPlatforms) return;
  // The finish was reached: the mode ends with the level.
  if (!RunningSections()) {
    _isSkippingAllPlatforms = false;
    return;
  }
  SkipPlatform(true);
}

// Both flags belong to one level. Clearing them before a load keeps a skip-all from running on
// into the new level and lets SkipPlatform raise the level start there if needed.
void DebugPanelContent::LevelOnBeforeLoad(WorldGraphManager*, Tarnwick::SceneManagement::Runtime::SceneHandle*) {
  _isLevelStarted = false;
  _isSkippingAllPlatforms = false;
}

void DebugPanelContent::OnLevelStarted() { _isLevelStarted = true; }

void DebugPanelContent::PopulateHero() {
  Group hero(*this, GroupOptions::Vertical | GroupOptions::Expandable, "Hero", false);
  {
    Group row(*this, Row);
    AddButton("Destroy ropes", [] {
      if (Player* player = Player::Instance().GetValue().Get())
        if (auto* weapons = player->WeaponController()) weapons->DestoryActiveConnections();
    });
  }
  Group row(*this, Row);
  // The toggle is kept so that InvincibleOnValueChanged can show changes made to the property
  // elsewhere.
  _invincibleToggle =
      AddToggle("Invincible", Player::Invincible().Value(), [](bool value) { Player::Invincible().SetValue(value); });
  AddButton("Kill hero", [] { KillHero(); });
}

void DebugPanelContent::KillHero() {
  Player* player = Player::Instance().GetValue().Get();
  if (!player) return;
  // Invincibility is lifted just for this one hit and then put back. With it on, a press goes from
  // true to false, deals the damage and returns to true, so the player's chosen setting outlasts
  // the kill.
  const bool invincible = Player::Invincible().Value();
  Player::Invincible().SetValue(false);
  player->TakeDamage(Characters::Damage(std::numeric_limits<float>::infinity(), true, Engine::Vector3{0.f},
                                        &Characters::NullDamagable::Instance(), false));
  Player::Invincible().SetValue(invincible);
}

void DebugPanelContent::PopulateItems() {
  Group items(*this, GroupOptions::Vertical | GroupOptions::Expandable, "Items", false);
  Items::ItemsSave* save = _itemsSave.Get();
  // These three queries run at each press, not when the tab is built, so a button works on the
  // items as they are at that moment. Without a save they give an empty list and the buttons
  // change nothing.
  const auto weapons = [save] {
    return save ? save->QueryAllFiltered(Engine::TypeOf<Items::WeaponItem>()) : std::vector<Items::Item*>{};
  };
  const auto hands = [save] {
    return save ? save->QueryAllFiltered(Engine::TypeOf<Items::HandItem>()) : std::vector<Items::Item*>{};
  };
  const auto all = [save] {
    return save ? save->QueryAllFiltered(Engine::TypeOf<Items::Item>()) : std::vector<Items::Item*>{};
  };
  {
    Group row(*this, Row);
    AddButton("Open random weapon", [weapons] { OpenRandomClosed(weapons()); });
    AddButton("Open random hand item", [hands] { OpenRandomClosed(hands()); });
  }
  {
    Group row(*this, Row);
    AddButton("Open all weapons", [weapons] { SetItemsOpenedState(weapons(), true); });
    AddButton("Open all hand items", [hands] { SetItemsOpenedState(hands(), true); });
  }
  AddButton("Open all items", [all] { SetItemsOpenedState(all(), true); });
  AddButton("Close all items", [all] { SetItemsOpenedState(all(), false); });
}

void DebugPanelContent::SetItemsOpenedState(const std::vector<Items::Item*>& items, bool opened) {
  for (Items::Item* item : items)
    if (item) Items::ItemExtensions::SetOpenedState(*item, opened);
}

// Picks among the items still closed, so a press never lands on one already open. The null test
// covers an empty list, when nothing is left to open.
void DebugPanelContent::OpenRandomClosed(const std::vector<Items::Item*>& items) {
  std::vector<Items::Item*> closed;
  for (Items::Item* item : items)
    if (item && !item->GetPersistentState().Opened) closed.push_back(item);
  if (Items::Item* item = RandomExtensions::SelectRandomOrDefault(closed))
    Items::ItemExtensions::SetOpenedState(*item, true);
}

// Adds the plus sign that std::to_string leaves out: 100 becomes "+100", while -3 stays "-3" and 0
// stays "0". The conversion from int has to stay implicit, because the entry lists below mix plain
// numbers with named entries.
DebugPanelContent::CurrencyEntry::CurrencyEntry(int amount)
    : Name(amount > 0 ? "+" + std::to_string(amount) : std::to_string(amount)), Amount(amount) {}

void DebugPanelContent::PopulateCurrencies() {
  Group currencies(*this, GroupOptions::Vertical | GroupOptions::Expandable, "Currencies", false);
  const CurrencyEntry thousand("+1K", 1000);
  const CurrencyEntry tenThousand("+10K", 10000);
  CreateCurrencyEntry(*this, _allMoney, {100, thousand, tenThousand});
  CreateCurrencyEntry(*this, _keys, {1, 3, -3});
  CreateCurrencyEntry(*this, _allGems, {100, 500, CurrencyEntry("+1K", 1000)});
  CreateCurrencyEntry(*this, _allSkipRV, {1, 10, 100});
  CreateCurrencyEntry(*this, _hammers, {100, thousand, tenThousand});
}

// The buttons keep a reference to the property but a copy of the entry. The property must
// therefore outlive the buttons, which is why members are passed here, while the entry list may be
// a temporary.
void DebugPanelContent::CreateCurrencyEntry(OptionsProvider& provider, Tarnwick::MVVM::Runtime::Property<int>& currency,
                                            const std::vector<CurrencyEntry>& entries) {
  Group row(provider, GroupOptions::Horizontal);
  const auto member = currency.Reference();
  provider.AddLabel("Add " + (member ? member->name() : std::string()) + ":");
  for (const CurrencyEntry& entry : entries)
    provider.AddButton(entry.Name, [&currency, entry] { ApplyCurrencyEntry(currency, entry); });
}

void DebugPanelContent::ApplyCurrencyEntry(Tarnwick::MVVM::Runtime::Property<int>& currency, const CurrencyEntry& entry) {
  if (!currency.HasReference()) return;
  // Summed wide, so a large balance saturates instead of wrapping negative.
  const std::int64_t value = entry.SetValue ? std::int64_t{entry.Amount}
                                            : std::int64_t{currency.Value()} + std::int64_t{entry.Amount};
  // The result is held between zero and the largest int. With 2 keys, the -3 entry gives -1 and
  // stores 0; with 2147483000 money, +10000 stores 2147483647.
  currency.SetValue(static_cast<int>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<int>::max())));
}

void DebugPanelContent::PopulateWeeklyBonus() {
  Group weekly(*this, GroupOptions::Vertical | GroupOptions::Expandable, "Weekly bonus", false);
  AddButton("Claim day one day back", [this] {
    if (_subtractWeeklyRewardDay.HasReference()) _subtractWeeklyRewardDay.Invoke();
  });
}

void DebugPanelContent::PopulateNotifications() {
  Group notifications(*this, GroupOptions::Horizontal | GroupOptions::Expandable, "Notifications", false);
  // The number of push buttons is fixed when the tab is built. Labels count from one and indexes
  // from zero, so "Push 1" calls DebugPush(0). Without a storage there are none, but the daily
  // button still appears.
  const int amount = _notificationsStorage ? _notificationsStorage->NotificationsAmount() : 0;
  for (int i = 0; i < amount; ++i)
    AddButton("Push " + std::to_string(i + 1), [this, i] {
      if (auto* controller = _notificationsController.Get()) controller->DebugPush(i);
    });
  AddButton("Schedule daily", [this] {
    if (auto* controller = _notificationsController.Get()) controller->OnVelmoraInitialized();
  });
}

Engine::Routine DebugPanelContent::PopulateLanguagesNextFrame() {
  // The group is added after PopulateContent has returned and its other groups have ended, so
  // Language comes last in the tab.
  co_await Engine::NextFrame{};
  PopulateLanguages();
}

void DebugPanelContent::PopulateLanguages() {
  Group language(*this, GroupOptions::Vertical | GroupOptions::Expandable, "Language", false);
  // The two lists are read in parallel, with a name and its code at the same index; the loop stops
  // at the end of the shorter one.
  const std::vector<std::string>& languages = LocalizationManager::Languages();
  const std::vector<std::string>& codes = LocalizationManager::LanguageCodes();
  std::set<std::string, std::less<>> seen;
  std::size_t inRow = 0;
  for (std::size_t i = 0; i < languages.size() && i < codes.size(); ++i) {
    const std::string& code = codes[i];
    // Several languages may share a code. The first one gets the button, and later ones, like
    // those with an empty code, are skipped without using a place in the row.
    if (code.empty() || !seen.insert(code).second) continue;
    // A full row is closed only when another code needs room, so no empty row is ever opened. If a
    // row held four, nine codes would give rows of four, four and one.
    if (inRow == LanguagesPerRow) {
      EndGroup();
      inRow = 0;
    }
    if (inRow == 0) BeginGroup(Row);
    // The button shows the code, but the language is set by its name, copied so that the callback
    // does not depend on the list.
    AddButton(code, [name = languages[i]] { LocalizationManager::SetCurrentLanguage(name, true); });
    ++inRow;
  }
  // Closes the last row, full or not. If no code was usable, no row was begun, and an EndGroup
  // here would have no matching BeginGroup.
  if (inRow > 0) EndGroup();
}

// Shows a change of the property without notifying, so the toggle does not write the value back.
// The toggle is null until the content has been populated.
void DebugPanelContent::InfinitySkipRVChanged(bool value) {
  if (_infinitySkipRVToggle) _infinitySkipRVToggle->SetValueWithoutNotify(value);
}

void DebugPanelContent::InvincibleOnValueChanged(bool value) {
  if (_invincibleToggle) _invincibleToggle->SetValueWithoutNotify(value);
}

// Handlers that are methods can be removed again by object and method, but the two lambdas cannot
// be named later, so their tokens are kept. The level start event and the skip property may be
// absent, and are then not followed.
void DebugPanelContent::OnEnable() {
  Level::SectionsManagerEvents::TransitionEnded.Add(this, &DebugPanelContent::OnTransitionEnded);
  WorldGraphManager::Level().BeforeLoad.Add(this, &DebugPanelContent::LevelOnBeforeLoad);
  if (Engine::Event<>* started = Level::InvokedOrNull(_gameEvents.LevelStarted()))
    started->Add(this, &DebugPanelContent::OnLevelStarted);
  _invincibleToken = Player::Invincible().ValueChanged().Add(
      this, [this](const bool&, const bool& value) { InvincibleOnValueChanged(value); });
  if (_infinitySkipRV.HasReference())
    _infinitySkipRVToken =
        _infinitySkipRV.ValueChanged().Add(this, [this](const bool&, const bool& value) { InfinitySkipRVChanged(value); });
}

// Undoes OnEnable with the same tests for the optional sources. The tokens are cleared afterwards,
// so that a later enable starts from fresh ones.
void DebugPanelContent::OnDisable() {
  Level::SectionsManagerEvents::TransitionEnded.Remove(this, &DebugPanelContent::OnTransitionEnded);
  WorldGraphManager::Level().BeforeLoad.Remove(this, &DebugPanelContent::LevelOnBeforeLoad);
  if (Engine::Event<>* started = Level::InvokedOrNull(_gameEvents.LevelStarted()))
    started->Remove(this, &DebugPanelContent::OnLevelStarted);
  if (_infinitySkipRV.HasReference()) _infinitySkipRV.ValueChanged().Remove(_infinitySkipRVToken);
  _infinitySkipRVToken = {};
  Player::Invincible().ValueChanged().Remove(_invincibleToken);
  _invincibleToken = {};
}

}  // namespace Game::Scripts::Runtime
