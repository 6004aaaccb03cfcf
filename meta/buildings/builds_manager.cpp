/*
 * Drives which house stands in the scene and keeps the building model and the save in step with
 * it. Awake points the current number at the opened count, Start shows that house through
 * TrySelectHouse, and the next and previous requests use the same method. The shown
 * ConstructableHouse reports back through two events: progress goes to the model and to the record
 * at selectedIndex_, completion raises the opened count and, after a delay, moves on. Model
 * numbers count from 1 and list indexes from 0, so watch each conversion.
 */
#include "meta/buildings/builds_manager.hpp"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "engine/content.hpp"
#include "engine/log.hpp"
#include "framework/core/coroutine_ext.hpp"
#include "meta/buildings/building_math.hpp"
#include "meta/buildings/house.hpp"

namespace Game::Scripts::Runtime::Buildings {

ENGINE_REGISTER(BuildsManager, "Game.Scripts.Runtime.Buildings.BuildsManager", "Game.Scripts.Runtime",
                .Field("_buildingSave", &BuildsManager::_buildingSave)
                .Field("_buildingModel", &BuildsManager::_buildingModel)
                .Field("_progression", &BuildsManager::_progression)
                .Field("_rewardedCurrencyValues", &BuildsManager::_rewardedCurrencyValues)
                .Field("_switchCompletedDelay", &BuildsManager::_switchCompletedDelay))

using Tarnwick::Core::Runtime::CoroutineExt;

int BuildsManager::HouseCount() const {
  const BuildingProgression* progression = _progression.Get();
  return progression ? static_cast<int>(progression->Houses().size()) : 0;
}

ConstructableHouse* BuildsManager::CurrentConstructable() const {
  const House* house = currentHouse_.Get();
  return house ? house->gameObject()->GetComponentInChildren<ConstructableHouse>(true) : nullptr;
}

void BuildsManager::TrySelectHouse(int index, bool ignoreCurrentCheck) {
  const int count = HouseCount();
  BuildingSave* save = _buildingSave.Get();
  if (count == 0 || !save) {
    Engine::Debug::LogError(
        fmt::format("BuildsManager {0}: {1}; no house is shown", name(),
                    count == 0 ? "the progression holds no house" : "no building save is set"),
        this);
    return;
  }
  // Steps past either end land on the end itself: with 5 houses, "next" at number 5 asks for index
  // 5, gets 4, and the check below finds number 5 already shown.
  index = std::clamp(index, 0, count - 1);
  auto& current = _buildingModel.CurrentBuildNumber();
  // The test for a shown house lets the first selection through: Awake has already set the number,
  // so the number alone would match before anything is spawned.
  if (!ignoreCurrentCheck && currentHouse_.Get() && current.Value() == index + 1) return;
  if (House* shown = currentHouse_.Get()) Engine::Destroy(shown->gameObject());
  currentHouse_.Reset();
  save->GetOrCreateBuildData(index);
  current.SetValue(index + 1);
  // Must be set before SetupProgress below, whose progress event makes OnUpdateProgress write to
  // the record at this index.
  selectedIndex_ = index;

  const House* houseTemplate = _progression->Houses()[static_cast<std::size_t>(index)].Get();
  if (!houseTemplate) {
    Engine::Debug::LogError(fmt::format("BuildsManager {0}: the house at index {1} is missing", name(), index), this);
    return;
  }
  House* house = Engine::Instantiate(houseTemplate, transform());
  currentHouse_ = house;
  ConstructableHouse* constructable = house->gameObject()->GetComponentInChildren<ConstructableHouse>(true);
  if (!constructable) {
    Engine::Debug::LogError(
        fmt::format("BuildsManager {0}: the house {1} has no ConstructableHouse", name(), house->HouseName()), this);
    return;
  }
  // Both handlers are attached before SetupProgress, so the starting figures reach the model too;
  // Start reads BuildingProgress right after the selection.
  constructable->onProgressChanged.Add(this, [this](std::int32_t requested, std::int32_t invested, float progress) {
    OnUpdateProgress(requested, invested, progress);
  });
  constructable->onBuildingCompleted.Add(this, [this] { OnBuildingComplete(); });

  float start = 1.f;
  // Numbers below the opened count are finished and start full. With 3 opened, houses 1 and 2
  // start at 1, while house 3 with 250 of 1000 invested starts at 0.25.
  if (current.Value() >= _buildingModel.OpenedBuildsCount().Value()) {
    const std::int32_t cost = constructable->MultipliedCost();
    const std::int32_t invested = save->GetOrCreateBuildData(index).InvestedResources;
    start = cost == 0 ? 0.f : std::clamp(static_cast<float>(invested) / static_cast<float>(cost), 0.f, 1.f);
  }
  constructable->SetupProgress(start);
  _buildingModel.BuildingName().SetValue(house->HouseName());
  // Fires the unlock event only when the number passes the highest one entered so far, so going
  // back and forth doesn't repeat it.
  if (_buildingModel.MaxEnteredBuild().Value() < current.Value()) {
    _buildingModel.MaxEnteredBuild().SetValue(current.Value());
    _buildingModel.OnNewLocationUnlocked().Invoke();
  }
}

// The number counts from 1, so used as an index it already names the following house: number 3
// selects index 3, house 4.
void BuildsManager::OnSelectNextHouse() { TrySelectHouse(_buildingModel.CurrentBuildNumber().Value(), false); }

void BuildsManager::OnSelectPreviousHouse() {
  const std::int32_t number = _buildingModel.CurrentBuildNumber().Value();
  // The two lowest values are caught first because subtracting 2 from them would overflow.
  TrySelectHouse(number <= std::numeric_limits<std::int32_t>::min() + 1 ? 0 : number - 2, false);
}

void BuildsManager::OnUpdateProgress(std::int32_t requestedResources, std::int32_t investedResources, float progress) {
  _buildingModel.RequestedHouseResources().SetValue(requestedResources);
  _buildingModel.InvestedHouseResources().SetValue(investedResources);
  _buildingModel.BuildingProgress().SetValue(progress);
  // Subtracts in 64 bits, since a negative invested amount could push the difference past the
  // 32-bit range.
  const std::int64_t left = static_cast<std::int64_t>(requestedResources) - investedResources;
  _buildingModel.LeftHouseResources().SetValue(static_cast<std::int32_t>(std::clamp<std::int64_t>(
      left, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())));
  if (BuildingSave* save = _buildingSave.Get(); save && selectedIndex_ >= 0)
    save->GetOrCreateBuildData(selectedIndex_).InvestedResources = _buildingModel.InvestedHouseResources().Value();
}

void BuildsManager::OnBuildingComplete() {
  _buildingModel.IsCompleteAnimation().SetValue(true);
  auto& opened = _buildingModel.OpenedBuildsCount();
  // Raised before UpdateAddCurrency, which looks up the reward by this count.
  if (opened.Value() < std::numeric_limits<std::int32_t>::max()) opened.SetValue(opened.Value() + 1);
  _buildingModel.OnBuilt().Invoke();
  UpdateAddCurrency();
  // A second completion during the wait restarts the delay, so only one switch is pending.
  CoroutineExt::StopCoroutine(*this, switchWait_);
  switchWait_ = CoroutineExt::WaitForSeconds(*this, _switchCompletedDelay, [this] {
    switchWait_.Reset();
    _buildingModel.IsCompleteAnimation().SetValue(false);
    // The last house stays on screen. Otherwise, completing house 2 raises the count to 3 and
    // index 2, house 3, is shown, even if the player browsed elsewhere meanwhile.
    if (_buildingModel.CurrentBuildNumber().Value() < HouseCount())
      TrySelectHouse(_buildingModel.OpenedBuildsCount().Value() - 1, false);
  });
}

bool BuildsManager::IsCompletedCurrent() const {
  const BuildingSave* save = _buildingSave.Get();
  const ConstructableHouse* house = CurrentConstructable();
  if (!save || !house || selectedIndex_ < 0 || static_cast<std::size_t>(selectedIndex_) >= save->BuildSaveDatas().size())
    return false;
  const std::int32_t invested = save->BuildSaveDatas()[static_cast<std::size_t>(selectedIndex_)]->InvestedResources;
  // With 3 opened the limit is index 2, so indexes 0 and 1 count as complete whatever their
  // records hold; index 2 needs its full price.
  return BuildingSave::IsCompleted(selectedIndex_, _buildingModel.OpenedBuildsCount().Value() - 1, invested,
                                   house->MultipliedCost());
}

void BuildsManager::UpdateAddCurrency() {
  const LeveledProgressionData* values = _rewardedCurrencyValues.Get();
  const float reward = values ? values->Get(_buildingModel.OpenedBuildsCount().Value() - 1) : 0.f;
  _buildingModel.AddHammersRewarded().SetValue(RoundToEvenSaturated(reward));
}

void BuildsManager::Awake() { _buildingModel.CurrentBuildNumber().SetValue(_buildingModel.OpenedBuildsCount().Value()); }

void BuildsManager::OnEnable() {
  UpdateAddCurrency();
  nextSubscription_.Subscribe(_buildingModel.SelectNextHouse(), this, [this] { OnSelectNextHouse(); });
  previousSubscription_.Subscribe(_buildingModel.SelectPreviousHouse(), this, [this] { OnSelectPreviousHouse(); });
}

void BuildsManager::Start() {
  const std::int32_t number = _buildingModel.CurrentBuildNumber().Value();
  TrySelectHouse(number <= std::numeric_limits<std::int32_t>::min() ? 0 : number - 1, false);
  // Records a completion that was paid for but not yet counted when the game last stopped. Once
  // all 5 houses are done the count is 6 while the clamped number is 5, so the last one isn't
  // completed again.
  if (_buildingModel.OpenedBuildsCount().Value() == _buildingModel.CurrentBuildNumber().Value() &&
      _buildingModel.BuildingProgress().Value() >= 1.f)
    OnBuildingComplete();
}

void BuildsManager::OnDisable() {
  nextSubscription_.Unsubscribe();
  previousSubscription_.Unsubscribe();
  // Stopping the wait also drops its callback, so the animation flag has to be cleared here.
  CoroutineExt::StopCoroutine(*this, switchWait_);
  _buildingModel.IsCompleteAnimation().SetValue(false);
}

}  // namespace Game::Scripts::Runtime::Buildings
