#pragma once
// The building screen's controller: shows one house at a time, moves between
// houses on the model's events, stores what the shown house reports as
// invested and records completions.

#include <cstdint>

#include "engine/component.hpp"
#include "engine/routine.hpp"
#include "meta/buildings/building_progression.hpp"
#include "meta/buildings/building_save.hpp"
#include "meta/buildings/leveled_progression_data.hpp"
#include "meta/common/member_subscription.hpp"
#include "meta/models/building_model_interface.hpp"

namespace Game::Scripts::Runtime::Buildings {

class House;
class ConstructableHouse;

class BuildsManager final : public Engine::Component {
  ENGINE_OBJECT(BuildsManager, Engine::Component)
 public:
  BuildsManager() = default;

  // An empty progression selects nothing (logged).
  void TrySelectHouse(int index, bool ignoreCurrentCheck);
  void OnSelectNextHouse();
  void OnSelectPreviousHouse();
  void OnUpdateProgress(std::int32_t requestedResources, std::int32_t investedResources, float progress);
  void OnBuildingComplete();
  bool IsCompletedCurrent() const;
  void UpdateAddCurrency();

  House* CurrentHouse() const { return currentHouse_.Get(); }
  int SelectedIndex() const { return selectedIndex_; }

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

  // Authored.
  Engine::Ref<BuildingSave> _buildingSave;
  Tarnwick::MVVM::Runtime::BuildingModelInterface _buildingModel;
  Engine::Ref<BuildingProgression> _progression;
  Engine::Ref<LeveledProgressionData> _rewardedCurrencyValues;
  float _switchCompletedDelay = 1.f;

 private:
  int HouseCount() const;
  ConstructableHouse* CurrentConstructable() const;

  int selectedIndex_ = -1;
  Engine::Ref<House> currentHouse_;
  Engine::RoutineHandle switchWait_;
  MemberSubscription nextSubscription_;
  MemberSubscription previousSubscription_;
};

}  // namespace Game::Scripts::Runtime::Buildings
