/*
 * Accrues currency from elapsed local time and pays it out on a claim. PiggyBankSavableCore stores
 * seconds, not currency: a cached amount plus the time since a start date, which is why time spent
 * with the game closed counts after a load. The currency rule turns seconds into an amount and the
 * capacity rule limits it. BuildingPiggyBankProcessor polls the clock every Update, publishes
 * whole units to the model, and starts or stops the clock by comparing them. Any step that moves
 * or drops the start date while keeping the accrued time must first fold that time into the cache.
 */
#include "meta/buildings/piggy_bank.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/clock.hpp"
#include "engine/log.hpp"
#include "framework/saving/save_serializer.hpp"
#include "meta/buildings/building_currency.hpp"
#include "meta/buildings/building_math.hpp"
#include "meta/economy/currency_definition.hpp"

namespace Game::Scripts::Runtime::Buildings {

ENGINE_REGISTER(PiggyBankCapacityMath, "Game.Scripts.Runtime.Buildings.PiggyBankCapacityMath", "Game.Scripts.Runtime", )
ENGINE_REGISTER(PiggyBankLeveledCapacity, "Game.Scripts.Runtime.Buildings.PiggyBankLeveledCapacity",
                "Game.Scripts.Runtime",
                .Base<PiggyBankCapacityMath>()
                .Field("_level", &PiggyBankLeveledCapacity::_level)
                .Field("_progressionData", &PiggyBankLeveledCapacity::_progressionData)
                .Field("_isCeil", &PiggyBankLeveledCapacity::_isCeil))
ENGINE_REGISTER(PiggyBankCurrencyMath, "Game.Scripts.Runtime.Buildings.PiggyBankCurrencyMath", "Game.Scripts.Runtime", )
ENGINE_REGISTER(SimpleCurrencyMath, "Game.Scripts.Runtime.Buildings.SimpleCurrencyMath", "Game.Scripts.Runtime",
                .Base<PiggyBankCurrencyMath>()
                .Field("_secondsForCurrency", &SimpleCurrencyMath::_secondsForCurrency))
ENGINE_REGISTER(PiggyBankSavableCore, "Game.Scripts.Runtime.Buildings.PiggyBankSavableCore", "Game.Scripts.Runtime",
                .Field("_currencyMath", &PiggyBankSavableCore::_currencyMath)
                .Field("_capacityMath", &PiggyBankSavableCore::_capacityMath))
ENGINE_REGISTER(BuildingPiggyBankProcessor, "Game.Scripts.Runtime.Buildings.BuildingPiggyBankProcessor",
                "Game.Scripts.Runtime",
                .Field("_piggyBank", &BuildingPiggyBankProcessor::_piggyBank)
                .Field("_capacitiesRewards", &BuildingPiggyBankProcessor::_capacitiesRewards)
                .Field("_currency", &BuildingPiggyBankProcessor::_currency)
                .Field("_buildingModel", &BuildingPiggyBankProcessor::_buildingModel)
                .Field("_piggyBankModel", &BuildingPiggyBankProcessor::_piggyBankModel))

namespace {
// 0001-01-01 to 1970-01-01 in 100 ns ticks.
constexpr std::int64_t kUnixEpochTicks = 621355968000000000;
constexpr std::int64_t kTicksPerSecond = 10000000;
constexpr int kLocalKind = 2;
}  // namespace

std::int64_t LocalNowTicks() {
  using namespace std::chrono;
  const auto now = Engine::LocalClock::Now();
  const auto sinceEpoch = duration_cast<duration<std::int64_t, std::ratio<1, kTicksPerSecond>>>(now.time_since_epoch());
  // The UTC offset makes the ticks local: at UTC+2 it adds 7200 * 10000000 = 72000000000. A change
  // of time zone therefore moves the result forward or back.
  return kUnixEpochTicks + sinceEpoch.count() + static_cast<std::int64_t>(Engine::LocalClock::UtcOffsetSeconds(now)) * kTicksPerSecond;
}

// ---------------------------------------------------------------- rules

float PiggyBankLeveledCapacity::CalculateCapacity() const {
  const LeveledProgressionData* data = _progressionData.Get();
  if (!data) return 0.f;
  const std::int32_t level = _level.HasReference() ? _level.Value() : 0;
  // level - 1 cannot overflow for the smallest level: the table clamps.
  const float value = data->Get(level == std::numeric_limits<std::int32_t>::min() ? level : level - 1);
  return _isCeil ? std::ceil(value) : value;
}

std::optional<float> SimpleCurrencyMath::Rate() const {
  float seconds = 0.f;
  try {
    seconds = _secondsForCurrency.Value();
  } catch (const std::exception&) {
    return std::nullopt;
  }
  // The negated comparison also refuses NaN, which a plain seconds <= 0 test would let through;
  // isfinite then refuses infinity.
  if (!(seconds > 0.f) || !std::isfinite(seconds)) return std::nullopt;
  return seconds;
}

float SimpleCurrencyMath::CalculateCurrency(float seconds) const {
  const std::optional<float> rate = Rate();
  return rate ? seconds / *rate : 0.f;
}

float SimpleCurrencyMath::CalculateFullSeconds(float capacity) const {
  const std::optional<float> rate = Rate();
  // The inverse of CalculateCurrency: at 60 seconds per unit, a capacity of 10 takes 600 seconds,
  // and 600 seconds yield 10.
  return rate ? *rate * capacity : 0.f;
}

// ---------------------------------------------------------------- clock

std::optional<std::int64_t> PiggyBankSavableCore::ActualizedDateTime() {
  ActualizeLastTime();
  return _lastSelectedDate;
}

void PiggyBankSavableCore::SetActualizedDateTime(std::optional<std::int64_t> ticks) {
  _lastSelectedDate = ticks;
  ActualizeLastTime();
}

void PiggyBankSavableCore::ActualizeLastTime() {
  if (!_lastSelectedDate) return;
  const std::int64_t now = LocalNowTicks();
  // Keeps the elapsed time from going negative: with a start of 10:05 and a clock now at 10:00,
  // the start becomes 10:00 and 0 seconds have passed, not -300. The cached seconds are untouched.
  if (*_lastSelectedDate > now) _lastSelectedDate = now;
}

float PiggyBankSavableCore::RecordedTime() {
  ActualizeLastTime();
  double seconds = _cachedTime;
  // Summed in double and narrowed to float only at the end. With 30 cached seconds and a start 90
  // seconds ago the result is 120; without a start date it is the cached 30.
  if (_lastSelectedDate)
    seconds += static_cast<double>(LocalNowTicks() - *_lastSelectedDate) / static_cast<double>(kTicksPerSecond);
  return static_cast<float>(seconds);
}

float PiggyBankSavableCore::RawResultValue() {
  const float recorded = RecordedTime();
  return _currencyMath ? _currencyMath->CalculateCurrency(recorded) : 0.f;
}

// The inner max keeps the upper bound from falling below 0, as std::clamp requires. A raw value of
// 12.5 with capacity 10 gives 10.
float PiggyBankSavableCore::ResultValue() { return std::clamp(RawResultValue(), 0.f, std::max(Capacity(), 0.f)); }

float PiggyBankSavableCore::Capacity() const {
  if (!_capacityMath) return 0.f;
  const float capacity = _capacityMath->CalculateCapacity();
  return std::isfinite(capacity) ? capacity : 0.f;
}

float PiggyBankSavableCore::Fill() {
  const float capacity = Capacity();
  if (capacity == 0.f) return 0.f;
  return std::clamp(ResultValue() / capacity, 0.f, 1.f);
}

float PiggyBankSavableCore::FullSeconds() const {
  return _currencyMath ? _currencyMath->CalculateFullSeconds(Capacity()) : 0.f;
}

void PiggyBankSavableCore::Play() {
  // A paused clock counts as started, so Play refuses it too; SetPause(false) is the way to
  // resume.
  if (IsStarted()) {
    Engine::Debug::LogWarning(fmt::format("PiggyBankSavableCore {0}: the clock is already running", name()), this);
    return;
  }
  _isPaused = false;
  _lastSelectedDate = LocalNowTicks();
}

void PiggyBankSavableCore::ClampTimeByCapacity() {
  const float recorded = RecordedTime();
  // The recorded time is read before this line, or the elapsed part would be lost. Moving the
  // start to now keeps that part, which goes into the cache next, from being counted twice. With
  // 30 cached, a start 90 seconds ago and 100 seconds to full, the cache becomes 100 and counting
  // restarts from now.
  if (IsStarted() && _lastSelectedDate) _lastSelectedDate = LocalNowTicks();
  _cachedTime = std::clamp(recorded, 0.f, std::max(FullSeconds(), 0.f));
}

void PiggyBankSavableCore::Stop() {
  _isPaused = false;
  ClampTimeByCapacity();
  _lastSelectedDate.reset();
}

void PiggyBankSavableCore::SetPause(bool pauseState) {
  if (!IsStarted()) {
    Engine::Debug::LogWarning(fmt::format("PiggyBankSavableCore {0}: a stopped clock cannot be paused", name()), this);
    return;
  }
  if (pauseState == _isPaused) {
    Engine::Debug::LogWarning(
        fmt::format("PiggyBankSavableCore {0}: the clock's pause is already {1}", name(), pauseState), this);
    return;
  }
  _isPaused = pauseState;
  if (pauseState) {
    ClampTimeByCapacity();
    // Dropped after the clamp has folded the elapsed time into the cache. Resuming sets a fresh
    // start date, so the paused interval is not counted.
    _lastSelectedDate.reset();
  } else {
    _lastSelectedDate = LocalNowTicks();
  }
}

void PiggyBankSavableCore::AddSeconds(float seconds) {
  _cachedTime += seconds;
  // Applies the limits to the new total and, on a running clock, folds in the elapsed time. A
  // negative amount can take the cache down to 0 but not below.
  ClampTimeByCapacity();
}

void PiggyBankSavableCore::Clear() {
  _cachedTime = 0.f;
  _lastSelectedDate.reset();
  _isPaused = false;
}

// ---------------------------------------------------------------- save

void PiggyBankSavableCore::LoadDefault() { Deserialize({}); }

std::vector<PiggyBankSavableCore::Entry> PiggyBankSavableCore::Serialize() {
  using Tarnwick::Saving::Runtime::DateTimeValue;
  std::vector<Entry> entries;
  entries.emplace_back(std::string(CACHED_TIME_KEY), Engine::Value(_cachedTime));
  // The pause is not saved, so a paused clock is saved as running from now;
  // the clock in memory stays paused.
  std::optional<std::int64_t> start = _lastSelectedDate;
  if (_isPaused && !start) start = LocalNowTicks();
  if (start) {
    ActualizeLastTime();
    // Picks up the date as corrected by ActualizeLastTime. A paused clock has none, so its start
    // stays the time taken above; a stopped clock writes no date at all and loads as stopped.
    if (_lastSelectedDate) start = _lastSelectedDate;
    entries.emplace_back(std::string(LAST_DATETIME_KEY),
                         DateTimeValue(Engine::Nrbf::DateTime::FromTicks(*start, kLocalKind)));
  }
  return entries;
}

void PiggyBankSavableCore::Deserialize(std::vector<Entry> file) {
  _cachedTime = 0.f;
  _lastSelectedDate.reset();
  _isPaused = false;
  for (const Entry& entry : file) {
    if (entry.key == CACHED_TIME_KEY && entry.value.Is<float>()) {
      const float cached = entry.value.As<float>();
      // A damaged file must not leave the bank with time that never counts down.
      _cachedTime = std::isfinite(cached) && cached > 0.f ? cached : 0.f;
    } else if (entry.key == LAST_DATETIME_KEY) {
      Engine::Nrbf::DateTime date;
      if (Tarnwick::Saving::Runtime::TryGetDateTime(entry.value, date)) _lastSelectedDate = date.Ticks();
    }
  }
  ActualizeLastTime();
  SetFile(std::move(file));
}

// ---------------------------------------------------------------- processor

bool BuildingPiggyBankProcessor::TryStartTimer() {
  PiggyBankSavableCore* bank = _piggyBank.Get();
  if (!bank || bank->IsStarted()) return false;
  if (_buildingModel.OpenedBuildsCount().Value() < 2) return false;
  // Compares the values last published to the model, not the bank's own. When both are 0 the timer
  // is not started here.
  if (_piggyBankModel.CollectedCurrency().Value() >= _piggyBankModel.Capacity().Value()) return false;
  bank->Play();
  return true;
}

void BuildingPiggyBankProcessor::OnSelectionChanged() {
  const LeveledProgressionData* rewards = _capacitiesRewards.Get();
  // The build number is the index as it stands, so number 1 reads index 1, whereas
  // PiggyBankLeveledCapacity subtracts 1 from its level.
  const float reward = rewards ? rewards->Get(_buildingModel.CurrentBuildNumber().Value()) : 0.f;
  _piggyBankModel.SelectionCapacityReward().SetValue(TruncateSaturated(reward));
}

void BuildingPiggyBankProcessor::UpdateCollected() {
  PiggyBankSavableCore* bank = _piggyBank.Get();
  if (!bank) return;
  _piggyBankModel.CollectedCurrency().SetValue(TruncateSaturated(bank->ResultValue()));
  _piggyBankModel.Capacity().SetValue(TruncateSaturated(bank->Capacity()));
  _piggyBankModel.Fill().SetValue(bank->Fill());
  const std::int32_t collected = _piggyBankModel.CollectedCurrency().Value();
  const std::int32_t capacity = _piggyBankModel.Capacity().Value();
  // Compares truncated whole units: 9.9 of 10 is 9 and keeps running, and a capacity of 10.5
  // counts as full at 10. If the capacity grows later, a stopped clock starts again from its
  // cached seconds.
  if (collected < capacity && !bank->IsStarted()) {
    bank->Play();
  } else if (collected >= capacity && bank->IsStarted()) {
    bank->Stop();
    bank->ClampTimeByCapacity();
  }
}

void BuildingPiggyBankProcessor::ClaimCollection() {
  PiggyBankSavableCore* bank = _piggyBank.Get();
  if (!bank) return;
  const std::int32_t collected = _piggyBankModel.CollectedCurrency().Value();
  if (auto* balance = BalanceOf(_currency.Get())) {
    // Added in 64 bits so the sum cannot overflow before the clamp: 2147483640 + 20 is stored as
    // 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(balance->Value()) + collected;
    balance->SetValue(static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<std::int32_t>::max())));
  } else {
    Engine::Debug::LogError(
        fmt::format("BuildingPiggyBankProcessor {0}: no building currency to claim {1} into", name(), collected), this);
  }
  PlayClaimSound(_currency.Get());
  // Clear must precede Play, which refuses a started clock. UpdateCollected then publishes the
  // emptied bank at once instead of at the next Update.
  bank->Clear();
  bank->Play();
  UpdateCollected();
}

void BuildingPiggyBankProcessor::OnEnable() {
  // The opened-builds subscription is made only when the timer did not start here; each change of
  // the count then tries again.
  if (!TryStartTimer())
    openedSubscription_.Subscribe(_buildingModel.OpenedBuildsCount(), this, [this] { TryStartTimer(); });
  OnSelectionChanged();
  selectionSubscription_.Subscribe(_buildingModel.CurrentBuildNumber(), this, [this] { OnSelectionChanged(); });
  claimSubscription_.Subscribe(_piggyBankModel.ClaimCollectedCurrencies(), this, [this] { ClaimCollection(); });
  UpdateCollected();
}

void BuildingPiggyBankProcessor::Update() { UpdateCollected(); }

// The clock itself is not stopped: a running one goes on accruing by its start date while this
// component is disabled.
void BuildingPiggyBankProcessor::OnDisable() {
  openedSubscription_.Unsubscribe();
  selectionSubscription_.Unsubscribe();
  claimSubscription_.Unsubscribe();
}

}  // namespace Game::Scripts::Runtime::Buildings
