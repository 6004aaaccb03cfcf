/*
 * Levels stats up from a list of rows, for currency or for a rewarded ad. A row sends both its buy
 * click and its ad reward to OnClick, which calls the handler the panel installed in Awake. The
 * panel reads the row's ad flag to decide whether the level is free, applies it and refreshes the
 * rows. UpdateStatUIs is where the ad row is drawn; it also runs on enable and when the currency
 * changes.
 */
#include "integrations/game/shop/stats_upgrade_panel.hpp"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/log.hpp"
#include "meta/common/random_extensions.hpp"

namespace Game::Scripts::Runtime::Stats {

ENGINE_REGISTER(StatUI, "Game.Scripts.Runtime.Stats.StatUI", "Game.Scripts.Runtime",
                .Field("_stat", &StatUI::_stat)
                .Field("_upgradeLabel", &StatUI::_upgradeLabel)
                .Field("_glow", &StatUI::_glow)
                .Field("_canvasGroup", &StatUI::_canvasGroup)
                .Field("_upgradeFX", &StatUI::_upgradeFX)
                .Field("_purchaseSound", &StatUI::_purchaseSound)
                .Field("_priceText", &StatUI::_priceText)
                .Field("_buyButton", &StatUI::_buyButton)
                .Field("_regButton", &StatUI::_regButton)
                .Field("_adButton", &StatUI::_adButton)
                .Field("_localizationParamsManager", &StatUI::_localizationParamsManager))
ENGINE_REGISTER(StatsUpgradePanel, "Game.Scripts.Runtime.Stats.StatsUpgradePanel", "Game.Scripts.Runtime",
                .Field("_currency", &StatsUpgradePanel::_currency)
                .Field("_saveSystem", &StatsUpgradePanel::_saveSystem))

namespace {
void Show(const Engine::Ref<Engine::SceneObject>& object, bool shown) {
  if (Engine::SceneObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

// --- StatUI -------------------------------------------------------------------------

std::string StatUI::Placement() const {
  // A stat labelled "Max HP" gives "stat_upgrade_max hp": A to Z become lower case, spaces and
  // other characters stay. Without a stat the result is the bare prefix.
  std::string placement(kPlacementPrefix);
  if (const Stat* stat = _stat.Get())
    for (char c : stat->GetLabel()) placement += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return placement;
}

void StatUI::Awake() {
  if (!_stat) Engine::Debug::LogError("StatUI " + gameObject()->name() + ": no stat", this);
  if (Engine::UI::Button* button = _buyButton.Get()) clickToken_ = button->onClick.Add(this, [this] { OnClick(); });
  if (Integrations::RewardAdButton* ad = _adButton.Get()) {
    Engine::Ref<StatUI> self(this);
    // The reward takes the same path as a buy click. What makes the level free is adActive_, which
    // the panel reads in ClickCallback.
    ad->SetRewardAdCallback(Placement(), [self] {
      if (StatUI* row = self.Get()) row->OnClick();
    });
  }
}

void StatUI::OnDestroy() {
  if (Engine::UI::Button* button = _buyButton.Get()) button->onClick.Remove(clickToken_);
}

bool StatUI::EnoughMoney(std::int32_t currency) const {
  const Stat* stat = _stat.Get();
  return stat && currency >= stat->GetPrice();
}

void StatUI::UpdateState(std::int32_t currency, bool adState) {
  const Stat* stat = _stat.Get();
  if (!stat) return;
  const std::int32_t price = stat->GetPrice();
  // At a price of 100 and a balance of 80, an adState of true shows the ad button and hides the
  // regular one; at a balance of 100 the regular button shows, whatever adState says.
  adActive_ = adState && currency < price;
  if (Integrations::RewardAdButton* ad = _adButton.Get()) ad->gameObject()->SetActive(adActive_);
  Show(_regButton, !adActive_);
  if (auto* params = _localizationParamsManager.Get(); params && !params->parameters.empty())
    params->SetParameterValue(params->parameters.front().name, std::to_string(stat->Level()));
  if (Engine::UI::Text* text = _priceText.Get()) text->SetText(std::to_string(price));
  // A row the balance does not cover stays usable if it carries the ad offer; otherwise it loses
  // its label and glow and takes no input.
  const bool usable = currency >= price || adState;
  Show(_upgradeLabel, usable);
  Show(_glow, usable);
  if (Engine::UI::CanvasGroup* group = _canvasGroup.Get()) group->interactable = usable;
}

void StatUI::OnClick() {
  if (Engine::UI::ParticleImage* fx = _upgradeFX.Get()) fx->Play();
  if (_purchaseSound.Enabled && _purchaseSound.Value.HasReference()) _purchaseSound.Value.Invoke();
  if (onClick) onClick(this);
}

// --- StatsUpgradePanel ---------------------------------------------------------------

void StatsUpgradePanel::Awake() {
  statUIs_.clear();
  for (StatUI* row : gameObject()->GetComponentsInChildren<StatUI>()) {
    statUIs_.emplace_back(row);
    // The handler holds a reference to the panel, not a bare this, so a row that outlives the
    // panel calls nothing. Assigning it also means a row has one handler at a time.
    row->onClick = [self = Engine::Ref<StatsUpgradePanel>(this)](StatUI* clicked) {
      if (StatsUpgradePanel* panel = self.Get()) panel->ClickCallback(clicked);
    };
  }
  // There are never more candidates than rows, so filling the list in UpdateStatUIs needs no
  // further allocation.
  adCandidates_.reserve(statUIs_.size());
}

void StatsUpgradePanel::OnEnable() {
  currencySubscription_.Subscribe(_currency, this, [this] { UpdateStatUIs(); });
  UpdateStatUIs();
}

void StatsUpgradePanel::OnDisable() {
  // Forgetting the last click lets that row be drawn for the ad again once the panel is next
  // enabled.
  lastClickedStatUI_.Reset();
  currencySubscription_.Unsubscribe();
}

bool StatsUpgradePanel::IsAdShouldBeActive(const Stat& stat, bool anyStatLeveluped) const {
  return anyStatLeveluped && Currency() < stat.GetPrice();
}

void StatsUpgradePanel::UpdateStatUIs() {
  const std::int32_t currency = Currency();
  const StatUI* lastClicked = lastClickedStatUI_.Get();
  // Two passes are needed: whether any stat was upgraded and which row gets the ad are known only
  // after the whole list has been seen, and the second pass uses both.
  bool anyStatLeveluped = false;
  adCandidates_.clear();
  for (const Engine::Ref<StatUI>& ref : statUIs_) {
    StatUI* row = ref.Get();
    const Stat* stat = row ? row->StatSource() : nullptr;
    if (!stat) continue;
    // Level 1 counts as not upgraded, so while no stat is above it, no row offers an ad.
    if (stat->Level() > 1) anyStatLeveluped = true;
    // Leaving out the row clicked last moves the offer elsewhere. With prices 50, 120 and 200 and
    // a balance of 100, the second and third rows are candidates, or just the third if the second
    // was clicked last.
    if (row != lastClicked && stat->GetPrice() > currency) adCandidates_.push_back(row);
  }
  StatUI* adRow = RandomExtensions::SelectRandomOrDefault(adCandidates_);
  for (const Engine::Ref<StatUI>& ref : statUIs_) {
    StatUI* row = ref.Get();
    const Stat* stat = row ? row->StatSource() : nullptr;
    if (!stat) continue;
    row->UpdateState(currency, row == adRow && IsAdShouldBeActive(*stat, anyStatLeveluped));
  }
}

void StatsUpgradePanel::ClickCallback(StatUI* row) {
  if (!row) return;
  // Set before the level-up, because the refresh at its end reads it when it gathers the ad
  // candidates.
  lastClickedStatUI_ = row;
  // The ad flag is passed by value, so the refresh inside LevelUpStat can change the row's flag
  // without changing this purchase.
  LevelUpStat(row->StatSource(), row->AdActive());
}

void StatsUpgradePanel::LevelUpStat(Stat* stat, bool free) {
  if (!stat) return;
  if (free) {
    stat->SetLevel(stat->Level() + 1);
    if (Tarnwick::Saving::Runtime::SaveSystem* system = _saveSystem.Get()) system->SaveAll();
    else Engine::Debug::LogError("StatsUpgradePanel: no save system; the granted level is saved with the next save", this);
  } else {
    // Read before SetLevel, so the amount checked and the amount charged are the same, even if the
    // price depends on the level.
    const std::int32_t price = stat->GetPrice();
    if (!_currency.HasReference() || Currency() < price) {
      // Only a click past a locked row gets here; it must not push the balance below zero.
      Engine::Debug::LogWarning(
          fmt::format("StatsUpgradePanel: {0} costs {1}, the balance is {2}; nothing bought", stat->GetLabel(), price,
                      Currency()),
          this);
      return;
    }
    _currency.SetValue(Currency() - price);
    stat->SetLevel(stat->Level() + 1);
  }
  // The free branch leaves the currency alone, so its subscription cannot be relied on for the
  // refresh; this call serves both branches.
  UpdateStatUIs();
}

}  // namespace Game::Scripts::Runtime::Stats
