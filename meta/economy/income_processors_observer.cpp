/*
 * Each reported hit runs the damage processors in their authored order; the sum of the successful
 * ones goes to the level money in one write, and then their pop-ups are merged and queued. Other
 * deeds come in through ResolveGenericProcessor and skip that merging. Level totals are zeroed
 * before a load and banked at completion, so the load step has to run between two levels. results_
 * and popups_ are scratch lists, refilled on each hit.
 */
#include "meta/economy/income_processors_observer.hpp"

#include "gameplay/characters/damagable_character.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Game::Scripts::Runtime::Observers {

ENGINE_REGISTER(IncomeProcessorsObserver, "Game.Scripts.Runtime.Observers.IncomeProcessorsObserver",
                "Game.Scripts.Runtime",
                .Field("_levelMoney", &IncomeProcessorsObserver::_levelMoney)
                .Field("_allMoney", &IncomeProcessorsObserver::_allMoney)
                .Field("_collapsePopups", &IncomeProcessorsObserver::_collapsePopups)
                .Field("_useHammersReward", &IncomeProcessorsObserver::_useHammersReward)
                .Field("_hammersPercentByMoney", &IncomeProcessorsObserver::_hammersPercentByMoney)
                .Field("_levelHammers", &IncomeProcessorsObserver::_levelHammers)
                .Field("_hammers", &IncomeProcessorsObserver::_hammers)
                .Field("_damageProcessors", &IncomeProcessorsObserver::_damageProcessors)
                .Field("_genericProcessors", &IncomeProcessorsObserver::_genericProcessors))

using GameObservers::DamageHit;
using GameObservers::LevelRunEvents;
using KillProcessors::UI::IncomeProcessorsUI;

namespace {
// Saved amounts may be anything: sums are taken wide and held to int32.
std::int32_t Saturated(std::int64_t value) {
  // Clamping happens before the narrowing, so a balance of 2147483647 plus 10 stays 2147483647
  // instead of wrapping to a negative amount.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}
}  // namespace

void IncomeProcessorsObserver::Init() {
  results_.clear();
  popups_.clear();
  // A hit yields at most one result and one pop-up per processor, so this capacity spares the hit
  // path from reallocating.
  results_.reserve(_damageProcessors.size());
  popups_.reserve(_damageProcessors.size());
  for (const auto& processor : _damageProcessors) {
    if (!processor) continue;
    processor->Observer = this;
    processor->Init();
  }
  for (const auto& processor : _genericProcessors) {
    if (!processor) continue;
    processor->Observer = this;
    processor->Init();
  }
  // Both events end in the same payment code; the second delivers a DamageResult, which
  // OnCharacterDamaged converts first.
  LevelRunEvents::DamagableCharacterDamaged().Add(this, &IncomeProcessorsObserver::OnDamagableCharacterDamage);
  Characters::DamagableCharacter::sDamaged.Add(this, &IncomeProcessorsObserver::OnCharacterDamaged);
}

void IncomeProcessorsObserver::OnDestroy() {
  for (const auto& processor : _damageProcessors)
    if (processor) processor->Destroy();
  for (const auto& processor : _genericProcessors)
    if (processor) processor->Destroy();
  LevelRunEvents::DamagableCharacterDamaged().Remove(this, &IncomeProcessorsObserver::OnDamagableCharacterDamage);
  Characters::DamagableCharacter::sDamaged.Remove(this, &IncomeProcessorsObserver::OnCharacterDamaged);
}

void IncomeProcessorsObserver::AddToLevelMoney(std::int64_t amount) {
  _levelMoney.SetValue(Saturated(_levelMoney.Value() + amount));
}

void IncomeProcessorsObserver::ResolveGenericProcessor(const GenericIncomeProcessor& processor) {
  AddToLevelMoney(processor.Income());
  IncomeProcessorsUI::EnqueuePopup(PopupData(processor));
}

void IncomeProcessorsObserver::OnDamagableCharacterDamage(const DamageHit& hit) {
  results_.clear();
  std::int64_t amount = 0;
  for (const auto& processor : _damageProcessors) {
    if (!processor) continue;
    const DamageProcessor::ResolveResult result = processor->Resolve(hit);
    results_.push_back(result);
    if (result.Successful) amount += processor->Income();
    // The stopping processor's own result is already stored and, if successful, counted; an
    // unsuccessful one can end the chain too.
    if (result.DropResolvingChain) break;
  }
  // A property notifies only on a change: a hit that earns nothing raises nothing.
  AddToLevelMoney(amount);

  popups_.clear();
  for (const DamageProcessor::ResolveResult& result : results_) {
    if (!result.Successful) continue;
    popups_.emplace_back(*result.Processor);
    // With collapsing on, three matches worth 10, 20 and 5, the last two overriding, go through
    // [10], [30] and [35] and end under the last term. A later match that does not override stays
    // a separate pop-up.
    if (result.OverridePopupChain && _collapsePopups) {
      std::int64_t sum = 0;
      for (const PopupData& popup : popups_) sum += popup.Income;
      // Built before the clear, since the term is read from the list's last element.
      PopupData combined(popups_.back().Prefix, Saturated(sum));
      popups_.clear();
      popups_.push_back(std::move(combined));
    }
  }
  for (const PopupData& popup : popups_) IncomeProcessorsUI::EnqueuePopup(popup);
}

void IncomeProcessorsObserver::OnBeforeLevelLoad() {
  _levelMoney.SetValue(0);
  _levelHammers.SetValue(0);
}

std::int32_t IncomeProcessorsObserver::HammersFor(std::int32_t levelMoney, float hammersPercentByMoney) {
  // In single precision, as the price rules are; rounding to nearest, ties
  // to even, is the default mode.
  const float product = static_cast<float>(levelMoney) * hammersPercentByMoney;
  // A NaN would fail both range checks below and reach the cast, which is undefined for it.
  if (std::isnan(product)) return 0;
  const float rounded = std::nearbyint(product);
  // The int32 maximum has no exact float: 2147483648 is the first float beyond the range, and the
  // one before it, 2147483520, still converts.
  if (rounded >= 2147483648.f) return std::numeric_limits<std::int32_t>::max();
  if (rounded <= -2147483648.f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(rounded);
}

void IncomeProcessorsObserver::OnBeforeLevelCompletion() {
  const std::int32_t levelMoney = _levelMoney.Value();
  _allMoney.SetValue(Saturated(std::int64_t{_allMoney.Value()} + levelMoney));
  // The money is banked either way; with the reward off, level hammers are not written and keep
  // the 0 from the level load.
  if (!_useHammersReward.Value()) return;
  const std::int32_t levelHammers = HammersFor(levelMoney, _hammersPercentByMoney.Value());
  _levelHammers.SetValue(levelHammers);
  _hammers.SetValue(Saturated(std::int64_t{_hammers.Value()} + levelHammers));
}

}  // namespace Game::Scripts::Runtime::Observers
