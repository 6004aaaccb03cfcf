#pragma once
// Kill income: the level observer that turns hits on characters and other
// deeds into level money, through its ordered processors, and queues the
// income pop-ups; at a completed level it banks the level money into the
// balance and, when the hammers reward is on, pays a share of it as hammers.
//
// Processors ordered Regular, Headshot, Grenade (incomes 10, 20, 30): a
// headshot kill adds 30 and shows one pop-up with the headshot term and 30;
// a grenade kill adds 40 with the grenade term; with collapsing off the
// headshot kill shows two pop-ups (10 regular, 20 headshot).

#include <memory>
#include <vector>

#include "binding/models/member_reference.hpp"
#include "binding/models/value_provider.hpp"
#include "meta/economy/income_processors.hpp"
#include "meta/economy/income_processors_ui.hpp"
#include "meta/observers/level_run_events.hpp"
#include "meta/observers/game_observer.hpp"

namespace Game::Scripts::Runtime::Observers {

class IncomeProcessorsObserver final : public GameObservers::GameObserver {
  ENGINE_OBJECT(IncomeProcessorsObserver, GameObservers::GameObserver)
 public:
  using DamageProcessor = KillProcessors::DamageProcessor;
  using GenericIncomeProcessor = KillProcessors::Other::GenericIncomeProcessor;
  using PopupData = KillProcessors::UI::IncomeProcessorsUI::PopupData;

  // Processors get their owner and start; hits on characters are heard.
  void Init() override;
  // Level money and level hammers := 0.
  void OnBeforeLevelLoad() override;
  // Balance += level money (which keeps its value until the next load);
  // hammers per the hammers reward.
  void OnBeforeLevelCompletion() override;
  void OnDestroy() override;

  // Adds the processor's income and queues its pop-up (never collapsed).
  void ResolveGenericProcessor(const GenericIncomeProcessor& processor);
  // Every successful hit on a character, through the damage processors.
  void OnDamagableCharacterDamage(const GameObservers::DamageHit& hit);
  void OnCharacterDamaged(const Characters::DamageResult& result) {
    OnDamagableCharacterDamage(GameObservers::LevelRunEvents::ToDamageHit(result));
  }

  // The hammers a level's money pays: money as a float times the factor,
  // rounded to the nearest integer, halves to even (12.5 gives 12, 13.5 gives 14).
  static std::int32_t HammersFor(std::int32_t levelMoney, float hammersPercentByMoney);

  // Authored.
  Tarnwick::MVVM::Runtime::Property<int> _levelMoney;
  Tarnwick::MVVM::Runtime::Property<int> _allMoney;
  bool _collapsePopups = true;
  Tarnwick::MVVM::Runtime::ValueProvider<bool> _useHammersReward;
  Tarnwick::MVVM::Runtime::ValueProvider<float> _hammersPercentByMoney;
  Tarnwick::MVVM::Runtime::Property<int> _levelHammers;
  Tarnwick::MVVM::Runtime::Property<int> _hammers;
  std::vector<std::shared_ptr<DamageProcessor>> _damageProcessors;
  std::vector<std::shared_ptr<GenericIncomeProcessor>> _genericProcessors;

 private:
  void AddToLevelMoney(std::int64_t amount);

  std::vector<DamageProcessor::ResolveResult> results_;
  std::vector<PopupData> popups_;
};

}  // namespace Game::Scripts::Runtime::Observers
