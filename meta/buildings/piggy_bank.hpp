#pragma once
// The piggy bank of the building screen: it fills with building currency over
// the phone's local time, also while the game is closed, up to a capacity
// that grows with the building stage. Full, its clock stands until the
// contents are claimed.
//
// The clock (PiggyBankSavableCore) is stopped (no start date; the accrued
// time is in the cached seconds), running (from a start date) or paused (no
// start date, and no time counted). Its save holds the cached seconds and,
// while it runs, the start date as a local date-time.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "binding/models/member_reference.hpp"
#include "binding/models/value_provider.hpp"
#include "engine/component.hpp"
#include "framework/saving/adaptable_save.hpp"
#include "meta/buildings/leveled_progression_data.hpp"
#include "meta/common/member_subscription.hpp"
#include "meta/models/building_model_interface.hpp"
#include "meta/models/building_piggy_bank_model_interface.hpp"

namespace Game::Scripts::Runtime::Economy {
class CurrencyDefinition;
}

namespace Game::Scripts::Runtime::Buildings {

// Local wall-clock time in 100 ns ticks since 0001-01-01, as saves record it.
std::int64_t LocalNowTicks();

class PiggyBankCapacityMath {
  ENGINE_TYPE(PiggyBankCapacityMath)
 public:
  virtual ~PiggyBankCapacityMath() = default;
  virtual const Engine::TypeInfo& GetType() const { return StaticType(); }
  virtual float CalculateCapacity() const = 0;
};

// The capacity for the stage property's value, from a table (stage 1 reads
// index 0), optionally rounded up.
class PiggyBankLeveledCapacity final : public PiggyBankCapacityMath {
  ENGINE_TYPE(PiggyBankLeveledCapacity)
 public:
  const Engine::TypeInfo& GetType() const override { return StaticType(); }
  // 0 without a table; an unbound stage property reads as stage 0.
  float CalculateCapacity() const override;

  // Authored.
  Tarnwick::MVVM::Runtime::Property<std::int32_t> _level;
  Engine::Ref<LeveledProgressionData> _progressionData;
  bool _isCeil = false;
};

class PiggyBankCurrencyMath {
  ENGINE_TYPE(PiggyBankCurrencyMath)
 public:
  virtual ~PiggyBankCurrencyMath() = default;
  virtual const Engine::TypeInfo& GetType() const { return StaticType(); }
  virtual float CalculateCurrency(float seconds) const = 0;
  virtual float CalculateFullSeconds(float capacity) const = 0;
};

// One unit of currency per so many seconds.
class SimpleCurrencyMath final : public PiggyBankCurrencyMath {
  ENGINE_TYPE(SimpleCurrencyMath)
 public:
  const Engine::TypeInfo& GetType() const override { return StaticType(); }
  // A rate that is not a positive number (a broken remote value) fills nothing.
  float CalculateCurrency(float seconds) const override;
  float CalculateFullSeconds(float capacity) const override;

  // Authored.
  Tarnwick::MVVM::Runtime::ValueProvider<float> _secondsForCurrency{60.f};

 private:
  // The rate, or none when it cannot be used.
  std::optional<float> Rate() const;
};

class PiggyBankSavableCore final : public Tarnwick::Saving::Runtime::AdaptableSave {
  ENGINE_OBJECT(PiggyBankSavableCore, Tarnwick::Saving::Runtime::AdaptableSave)
 public:
  static constexpr std::string_view CACHED_TIME_KEY = "CachedTime";
  static constexpr std::string_view LAST_DATETIME_KEY = "LastDateTime";

  bool IsPaused() const { return _isPaused; }
  bool IsStarted() const { return _isPaused || _lastSelectedDate.has_value(); }
  float CachedTime() const { return _cachedTime; }
  // The start date in local ticks; none while not running.
  std::optional<std::int64_t> ActualizedDateTime();
  void SetActualizedDateTime(std::optional<std::int64_t> ticks);

  // Seconds accrued so far: the cached ones plus those since the start date.
  float RecordedTime();
  float RawResultValue();
  float ResultValue();
  float Capacity() const;
  float Fill();

  void Play();
  void Stop();
  void SetPause(bool pauseState);
  void ClampTimeByCapacity();
  void AddSeconds(float seconds);
  void Clear();
  // A start date in the future (the clock was set back) becomes now.
  void ActualizeLastTime();

  void LoadDefault() override;
  std::vector<Entry> Serialize() override;
  void Deserialize(std::vector<Entry> file) override;

  // Authored.
  std::shared_ptr<PiggyBankCurrencyMath> _currencyMath;
  std::shared_ptr<PiggyBankCapacityMath> _capacityMath;

 private:
  float FullSeconds() const;

  float _cachedTime = 0.f;
  std::optional<std::int64_t> _lastSelectedDate;
  bool _isPaused = false;
};

class BuildingPiggyBankProcessor final : public Engine::Component {
  ENGINE_OBJECT(BuildingPiggyBankProcessor, Engine::Component)
 public:
  bool TryStartTimer();
  void OnSelectionChanged();
  void UpdateCollected();
  void ClaimCollection();

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

  // Authored.
  Engine::Ref<PiggyBankSavableCore> _piggyBank;
  Engine::Ref<LeveledProgressionData> _capacitiesRewards;
  Engine::Ref<Economy::CurrencyDefinition> _currency;
  Tarnwick::MVVM::Runtime::BuildingModelInterface _buildingModel;
  Tarnwick::MVVM::Runtime::BuildingPiggyBankModelInterface _piggyBankModel;

 private:
  MemberSubscription openedSubscription_;
  MemberSubscription selectionSubscription_;
  MemberSubscription claimSubscription_;
};

}  // namespace Game::Scripts::Runtime::Buildings
