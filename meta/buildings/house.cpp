/*
 * Prices a house, splits the price over its pieces and moves currency from the balance into them
 * while the building state is on. SetupProgress has to run first: it fills requested_ and
 * invested_, gives the pieces their shares and picks the current one. A change of the building
 * state then starts or stops BuildRoutine, whose Build steps spend currency and raise
 * onProgressChanged. When a piece completes, NextObject follows a frame later and either moves
 * currentIndex_ on or raises onBuildingCompleted. The order of _buildingObjects is the build
 * order.
 */
#include "meta/buildings/house.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include <fmt/format.h>

#include "engine/log.hpp"
#include "engine/math.hpp"
#include "framework/core/coroutine_ext.hpp"
#include "gameplay/ropes/feedback_utility.hpp"
#include "meta/buildings/building_currency.hpp"
#include "meta/buildings/building_math.hpp"
#include "meta/buildings/building_progression.hpp"
#include "meta/economy/currency_definition.hpp"

namespace Game::Scripts::Runtime::Buildings {

ENGINE_REGISTER(House, "Game.Scripts.Runtime.Buildings.House", "Game.Scripts.Runtime",
                .Field("_houseName", &House::_houseName))
ENGINE_REGISTER(HouseModule, "Game.Scripts.Runtime.Buildings.HouseModule", "Game.Scripts.Runtime")
ENGINE_REGISTER(ConstructableHouse, "Game.Scripts.Runtime.Buildings.ConstructableHouse", "Game.Scripts.Runtime",
                .Field("_currency", &ConstructableHouse::_currency)
                .Field("_buildingModel", &ConstructableHouse::_buildingModel)
                .Field("_buildingHaptic", &ConstructableHouse::_buildingHaptic)
                .Field("_buildingAudio", &ConstructableHouse::_buildingAudio)
                .Field("_buildingCompleteAudio", &ConstructableHouse::_buildingCompleteAudio)
                .Field("_houseDefaultCost", &ConstructableHouse::_houseDefaultCost)
                .Field("_hpDistribution", &ConstructableHouse::_hpDistribution)
                .Field("_delay", &ConstructableHouse::_delay)
                .Field("_addCount", &ConstructableHouse::_addCount)
                .Field("_buildingCenter", &ConstructableHouse::_buildingCenter)
                .Field("_buildingObjects", &ConstructableHouse::_buildingObjects))

// ---------------------------------------------------------------- prices

std::int32_t ConstructableHouse::MultipliedCost() const {
  // Reads the multiplier on every call, while requested_ keeps the earlier price until
  // AdjustProgress runs again.
  const float product = BuildingProgressionProcessor::GetMultiplier() * static_cast<float>(_houseDefaultCost);
  return RoundToEvenSaturated(product);
}

std::vector<std::int32_t> ConstructableHouse::SplitPrice(std::int32_t price, int n, const Engine::AnimationCurve& curve) {
  if (n <= 0) return {};
  if (n == 1) return {price};
  std::vector<float> weights(static_cast<std::size_t>(n));
  double sum = 0.0;
  for (int i = 0; i < n; ++i) {
    // Samples the curve evenly from 0 to 1: five parts read it at 0, 0.25, 0.5, 0.75 and 1. The
    // single part returned above would divide by zero here.
    weights[static_cast<std::size_t>(i)] = curve.Evaluate(static_cast<float>(i) / static_cast<float>(n - 1));
    sum += weights[static_cast<std::size_t>(i)];
  }
  const float total = static_cast<float>(sum);
  // One negative or non-finite weight is enough to drop the curve and use equal shares for all
  // parts.
  const bool usable = std::isfinite(total) && total > 0.f &&
                      std::all_of(weights.begin(), weights.end(), [](float w) { return std::isfinite(w) && w >= 0.f; });
  std::vector<std::int32_t> parts(static_cast<std::size_t>(n));
  std::int64_t partsSum = 0;
  for (int i = 0; i < n; ++i) {
    const float w = usable ? weights[static_cast<std::size_t>(i)] / total : 1.f / static_cast<float>(n);
    parts[static_cast<std::size_t>(i)] = RoundToEvenSaturated(w * static_cast<float>(price));
    partsSum += parts[static_cast<std::size_t>(i)];
  }
  // The last part absorbs the rounding error: 100 in three equal parts rounds to 33 each, and the
  // last becomes 100 + 33 - 99 = 34.
  std::int64_t last = static_cast<std::int64_t>(price) + parts.back() - partsSum;
  // Rounding up the others can leave the last part below 0; the shortfall
  // comes off the parts before it instead, so that no part is negative.
  for (int i = n - 2; last < 0 && i >= 0; --i) {
    // Price 5 in eight equal parts rounds 0.625 up to 1 each and leaves the last at -2; the two
    // parts before it each give up 1, which ends in 1, 1, 1, 1, 1, 0, 0, 0.
    const std::int64_t take = std::min<std::int64_t>(parts[static_cast<std::size_t>(i)], -last);
    parts[static_cast<std::size_t>(i)] -= static_cast<std::int32_t>(take);
    last += take;
  }
  parts.back() = static_cast<std::int32_t>(last);
  return parts;
}

// ---------------------------------------------------------------- layout

std::vector<BuildingObject*> ConstructableHouse::GetAllCompletedObjects() const {
  std::vector<BuildingObject*> out;
  for (const auto& ref : _buildingObjects)
    if (BuildingObject* piece = ref.Get(); piece && piece->IsCompleted()) out.push_back(piece);
  return out;
}

BuildingObject* ConstructableHouse::CurrentObject() const {
  if (currentIndex_ < 0 || static_cast<std::size_t>(currentIndex_) >= _buildingObjects.size()) return nullptr;
  return _buildingObjects[static_cast<std::size_t>(currentIndex_)].Get();
}

// Passes over empty references and pieces with nothing left to take. It returns -1 when none
// remains, which SetupProgress turns into the last piece and NextObject into the end of building.
int ConstructableHouse::NextBuildableIndex(int from) const {
  const int count = static_cast<int>(_buildingObjects.size());
  for (int i = std::max(from, 0); i < count; ++i) {
    const BuildingObject* piece = _buildingObjects[static_cast<std::size_t>(i)].Get();
    if (piece && piece->LeftResources() > 0) return i;
  }
  return -1;
}

void ConstructableHouse::MarkCurrent() {
  // Visits the whole list, so the piece built before loses its flag when the index moves.
  for (int i = 0; i < static_cast<int>(_buildingObjects.size()); ++i) {
    BuildingObject* piece = _buildingObjects[static_cast<std::size_t>(i)].Get();
    if (!piece) continue;
    piece->IsBuilding = i == currentIndex_;
    piece->UpdateState();
  }
}

void ConstructableHouse::MoveCenter() {
  Engine::Transform* center = _buildingCenter.Get();
  const BuildingObject* piece = CurrentObject();
  if (center && piece) center->SetPosition(piece->GetBuildingCenter());
}

void ConstructableHouse::Awake() {
  // An authored list wins; only an empty one is filled from the children, whose order then becomes
  // the build order.
  if (_buildingObjects.empty())
    for (BuildingObject* piece : gameObject()->GetComponentsInChildren<BuildingObject>(true))
      _buildingObjects.emplace_back(piece);
}

void ConstructableHouse::SetupProgress(float progress) {
  const std::int32_t cost = MultipliedCost();
  const std::int32_t invested = RoundToEvenSaturated(std::clamp(progress, 0.f, 1.f) * static_cast<float>(cost));
  // Runs before the check for pieces, so listeners get the price and the invested amount even for
  // a house without any.
  AdjustProgress(invested);
  if (_buildingObjects.empty()) {
    Engine::Debug::LogError(fmt::format("ConstructableHouse {0}: the house has no building pieces", name()), this);
    return;
  }
  const std::vector<std::int32_t> parts =
      SplitPrice(cost, static_cast<int>(_buildingObjects.size()), _hpDistribution);
  std::int32_t remaining = invested;
  for (std::size_t i = 0; i < _buildingObjects.size(); ++i) {
    BuildingObject* piece = _buildingObjects[i].Get();
    if (!piece) continue;
    piece->Init(this);
    // Fills the pieces front to back: with shares 33, 33, 34 and 50 invested they hold 33, 17 and
    // 0.
    const std::int32_t current = parts[i] < 0 ? 0 : std::min(parts[i], std::max(remaining, 0));
    piece->IsBuilding = false;
    piece->SetupProgress(parts[i], current);
    remaining -= current;
  }
  // A piece whose share is 0 takes nothing, so it is passed over; with
  // nothing left to take the last piece is the one shown as being built.
  const int next = NextBuildableIndex(0);
  currentIndex_ = next >= 0 ? next : static_cast<int>(_buildingObjects.size()) - 1;
  MarkCurrent();
  MoveCenter();
}

void ConstructableHouse::AdjustProgress(std::int32_t invested) {
  // Both values are set before the event goes out, so listeners see a matching pair.
  requested_.SetValue(MultipliedCost());
  invested_.SetValue(invested);
  UpdateProgress();
}

void ConstructableHouse::UpdateProgress() {
  const std::int32_t requested = requested_.Value();
  const std::int32_t invested = invested_.Value();
  const float progress =
      requested == 0 ? 0.f : std::clamp(static_cast<float>(invested) / static_cast<float>(requested), 0.f, 1.f);
  onProgressChanged.Raise(requested, invested, progress);
}

// ---------------------------------------------------------------- building

void ConstructableHouse::OnEnable() {
  buildingState_.Subscribe(_buildingModel.BuildingState(), this, [this] { OnBuildingStateChanged(); });
}

void ConstructableHouse::OnDisable() {
  buildingState_.Unsubscribe();
  Tarnwick::Core::Runtime::CoroutineExt::StopCoroutine(*this, buildRoutine_);
}

void ConstructableHouse::OnBuildingStateChanged() {
  // Stops the old routine first, so two never spend from the balance at once. Each new start also
  // resets the step counter, so the amount and delay curves begin again.
  Tarnwick::Core::Runtime::CoroutineExt::StopCoroutine(*this, buildRoutine_);
  if (_buildingModel.BuildingState().Value()) buildRoutine_ = Engine::Routines::Start(this, BuildRoutine());
}

float ConstructableHouse::DelayAt(int step) const {
  // If the delay can't be read or evaluated, the step goes on without a pause instead of ending
  // the routine.
  try {
    return _delay.Value().Evaluate(static_cast<float>(step));
  } catch (const std::exception&) {
    return 0.f;
  }
}

const Engine::Seconds& ConstructableHouse::PauseFor(int step) {
  const float seconds = DelayAt(step);
  // The stored pause starts at -1, so a first pause of 0 or more creates its own wait.
  if (!Engine::Math::Approximately(seconds, lastPause_)) {
    lastPause_ = seconds;
    pause_ = Engine::Seconds(seconds);
  }
  return pause_;
}

Engine::Routine ConstructableHouse::BuildRoutine() {
  buildCounter_ = 0;
  // Checked again after every pause, so building ends by itself once the balance is below 1 or the
  // price is met.
  while (BalanceValue(_currency.Get()) >= 1 && invested_.Value() < requested_.Value()) {
    BuildingObject* piece = CurrentObject();
    if (!piece) co_return;
    // NextObject runs a frame after a completion; waiting here lets it switch first, and Build
    // then looks up the current piece anew.
    if (piece->IsCompleted()) co_await Engine::NextFrame{};
    Build();
    // Counted before the pause, so the first step builds with step 0 of the curves and then waits
    // by step 1.
    ++buildCounter_;
    co_await PauseFor(buildCounter_);
  }
}

void ConstructableHouse::Build() {
  BuildingObject* piece = CurrentObject();
  if (!piece) return;
  auto* balance = BalanceOf(_currency.Get());
  const std::int32_t amount = RoundToEvenSaturated(_addCount.Evaluate(static_cast<float>(buildCounter_)));
  // A missing balance counts as 0, so nothing can be spent. With 40 left in the piece, an amount
  // of 25 and a balance of 10, the step spends 10.
  const std::int32_t available = balance ? balance->Value() : 0;
  // Never negative: a curve below 0 must not pay the player.
  const std::int32_t resources = std::max(0, std::min({piece->LeftResources(), amount, available}));
  const BuildResult result = piece->Build(resources, DelayAt(buildCounter_));
  _buildingHaptic.IfEnabled([](Platform::Haptics::HapticPreset preset) { Ropes::FeedbackUtility::Play(preset); });
  if (_buildingAudio.Enabled && _buildingAudio.Value.HasReference()) _buildingAudio.Value.Invoke();
  // Balance and invested amount change only when the piece reports that it is building.
  if (!result.IsBuilding) return;
  if (balance) balance->SetValue(balance->Value() - resources);
  invested_.SetValue(invested_.Value() + result.ResourcesValue);
  // This event is also how the new amount reaches the save, through
  // BuildsManager::OnUpdateProgress.
  UpdateProgress();
  if (_buildingModel.OnBuilding().HasReference()) _buildingModel.OnBuilding().Invoke();
  if (!result.IsComplete) return;
  onAnyCompleted.Raise(piece);
  // The handle isn't kept, so stopping buildRoutine_ when the building state changes doesn't
  // cancel the move to the next piece.
  Tarnwick::Core::Runtime::CoroutineExt::WaitForFrame(*this, [this] { NextObject(); });
}

void ConstructableHouse::NextObject() {
  // Looks only forward from the current piece. When nothing is left the index stays where it is,
  // so the finished piece remains the current one.
  const int next = NextBuildableIndex(currentIndex_ + 1);
  if (next < 0) {
    EndBuilding();
    return;
  }
  currentIndex_ = next;
  MarkCurrent();
  MoveCenter();
}

void ConstructableHouse::EndBuilding() {
  if (_buildingCompleteAudio.Enabled && _buildingCompleteAudio.Value.HasReference())
    _buildingCompleteAudio.Value.Invoke();
  // Hands over to BuildsManager::OnBuildingComplete, which raises the opened count and replaces
  // this house only after its delay.
  onBuildingCompleted.Raise();
}

}  // namespace Game::Scripts::Runtime::Buildings
