#pragma once
// A house of the building screen: a module owner whose ConstructableHouse
// takes building currency from the balance step by step while the player
// holds the build control, pours it into the piece being built, moves on to
// the next piece when one is complete and reports its progress; completion
// effects play when the last piece is complete.

#include <cstdint>
#include <string>
#include <vector>

#include "binding/audio/audio_event.hpp"
#include "binding/models/local_property.hpp"
#include "binding/models/member_reference.hpp"
#include "binding/models/value_provider.hpp"
#include "engine/animation_curve.hpp"
#include "engine/event.hpp"
#include "engine/routine.hpp"
#include "framework/core/modules.hpp"
#include "framework/core/optional.hpp"
#include "meta/buildings/building_objects.hpp"
#include "meta/common/member_subscription.hpp"
#include "meta/models/building_model_interface.hpp"
#include "platform/haptics/haptics.hpp"

namespace Game::Scripts::Runtime::Economy {
class CurrencyDefinition;
}

namespace Game::Scripts::Runtime::Buildings {

class House final : public Tarnwick::Common::Runtime::ModulesOwnerBehaviour<House> {
  ENGINE_OBJECT(House, Engine::Component)
 public:
  static constexpr const char* kDefaultName = "House";

  House() = default;
  const std::string& HouseName() const { return _houseName; }

  // Authored.
  std::string _houseName = kDefaultName;
};

class HouseModule : public Tarnwick::Common::Runtime::ModuleBehaviour<House> {
  ENGINE_OBJECT(HouseModule, Engine::Component)
 public:
  using ModuleBehaviour<House>::Init;
  void Init() override = 0;

 protected:
  HouseModule() = default;
};

class ConstructableHouse final : public HouseModule {
  ENGINE_OBJECT(ConstructableHouse, HouseModule)
 public:
  using AudioData = Tarnwick::Core::Runtime::Audio::AudioEventData;
  using AudioEventReference = Tarnwick::MVVM::Runtime::Event<AudioData>;

  ConstructableHouse() = default;

  void Init() override {}

  // Price rules.
  std::int32_t DefaultCost() const { return _houseDefaultCost; }
  // The default cost times the building screen's multiplier of this moment.
  std::int32_t MultipliedCost() const;
  // n parts weighted by the curve that add up to the price exactly. One part
  // is the whole price; weights that sum to zero or to no number count as
  // equal.
  static std::vector<std::int32_t> SplitPrice(std::int32_t price, int n, const Engine::AnimationCurve& curve);

  void SetupProgress(float progress);
  void AdjustProgress(std::int32_t invested);
  void UpdateProgress();
  void Build();
  void NextObject();
  void EndBuilding();

  const std::vector<Engine::Ref<BuildingObject>>& GetAllObjects() const { return _buildingObjects; }
  std::vector<BuildingObject*> GetAllCompletedObjects() const;
  // The piece being built; none without pieces.
  BuildingObject* CurrentObject() const;
  int CurrentIndex() const { return currentIndex_; }
  int BuildStep() const { return buildCounter_; }
  bool IsBuildRunning() const { return buildRoutine_.IsRunning(); }

  const Tarnwick::MVVM::Runtime::IReadOnlyProperty<std::int32_t>& RequestedHouseResources() const {
    return requested_;
  }
  const Tarnwick::MVVM::Runtime::IReadOnlyProperty<std::int32_t>& InvestedHouseResources() const {
    return invested_;
  }

  Engine::Event<std::int32_t, std::int32_t, float> onProgressChanged;
  Engine::Event<BuildingObject*> onAnyCompleted;
  Engine::Event<> onBuildingCompleted;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Authored.
  Engine::Ref<Economy::CurrencyDefinition> _currency;
  Tarnwick::MVVM::Runtime::BuildingModelInterface _buildingModel;
  Tarnwick::Core::Runtime::Optional<Platform::Haptics::HapticPreset> _buildingHaptic;
  Tarnwick::Core::Runtime::Optional<AudioEventReference> _buildingAudio;
  Tarnwick::Core::Runtime::Optional<AudioEventReference> _buildingCompleteAudio;
  std::int32_t _houseDefaultCost = 1000;
  Engine::AnimationCurve _hpDistribution;
  Tarnwick::MVVM::Runtime::ValueProvider<Engine::AnimationCurve> _delay{Engine::AnimationCurve{}};
  Engine::AnimationCurve _addCount;
  Engine::Ref<Engine::Transform> _buildingCenter;
  std::vector<Engine::Ref<BuildingObject>> _buildingObjects;

 private:
  void OnBuildingStateChanged();
  Engine::Routine BuildRoutine();
  float DelayAt(int step) const;
  // Keeps one wait while the pause stays the same.
  const Engine::Seconds& PauseFor(int step);
  // The first piece from `from` on that still takes currency; the last piece
  // when none does.
  int NextBuildableIndex(int from) const;
  void MarkCurrent();
  void MoveCenter();

  int currentIndex_ = 0;
  Engine::RoutineHandle buildRoutine_;
  float lastPause_ = -1.f;
  Engine::Seconds pause_{0.f};
  int buildCounter_ = 0;
  Tarnwick::MVVM::Runtime::LocalProperty<std::int32_t> requested_;
  Tarnwick::MVVM::Runtime::LocalProperty<std::int32_t> invested_;
  MemberSubscription buildingState_;
};

}  // namespace Game::Scripts::Runtime::Buildings
