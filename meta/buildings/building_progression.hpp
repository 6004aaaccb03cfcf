#pragma once
// The order of the houses and the building screen's entry and prices.
//
// Houses are numbered from 1 in the progression's order (house n has index
// n - 1). The processor's static operations read the instance that woke
// last; without one, prices use the multiplier 1 (logged).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "binding/models/member_reference.hpp"
#include "binding/models/value_provider.hpp"
#include "engine/asset.hpp"
#include "engine/component.hpp"
#include "framework/core/optional.hpp"
#include "meta/buildings/building_save.hpp"
#include "meta/common/member_subscription.hpp"
#include "meta/models/building_model_interface.hpp"

namespace Game::Scripts::Runtime::Economy {
class CurrencyDefinition;
}

namespace Game::Scripts::Runtime::Buildings {

class House;
class ConstructableHouse;

class BuildingProgression final : public Engine::Asset {
  ENGINE_OBJECT(BuildingProgression, Engine::Asset)
 public:
  const std::vector<Engine::Ref<House>>& Houses() const { return _houses; }
  // The price module of the house template at the index; none when the
  // index is outside the list or the template has none.
  ConstructableHouse* HouseCost(int index) const;

  // Authored: house templates (prefabs whose root carries the House).
  std::vector<Engine::Ref<House>> _houses;
};

class BuildingProgressionProcessor final : public Engine::Component {
  ENGINE_OBJECT(BuildingProgressionProcessor, Engine::Component)
 public:
  using PriceCallback = std::function<void(float)>;
  using PriceToken = std::uint64_t;

  BuildingProgressionProcessor() = default;

  static BuildingProgressionProcessor* Instance();
  static float GetMultiplier();
  // Calls back at once with the multiplier, then on every change of it.
  static PriceToken SubscribeOnPriceUpdate(PriceCallback onUpdate);
  static void UnsubscribeOnPriceUpdate(PriceToken token);
  // The price of the house being built, or of the last house once all are
  // complete; 0 without a processor or houses.
  static std::int32_t GetLastRequestedCount();
  static void UpdatePrices();
  static void UpdateEntryState();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Authored.
  Engine::Ref<BuildingSave> _save;
  Tarnwick::MVVM::Runtime::BuildingModelInterface _buildingModel;
  Engine::Ref<BuildingProgression> _buildingProgression;
  Tarnwick::Core::Runtime::Optional<Tarnwick::MVVM::Runtime::ValueProvider<float>> _priceMultiplier;
  Tarnwick::Core::Runtime::Optional<std::int32_t> _overrideEntryPrice;
  Tarnwick::Core::Runtime::Optional<std::string> _blockEntryMenuFlagKey;
  Engine::Ref<Economy::CurrencyDefinition> _currency;
  Tarnwick::MVVM::Runtime::Property<bool> _entryEnabled;

  static void Reset();

 private:
  void RecomputeEntryState();
  float Multiplier() const;

  Tarnwick::MVVM::Runtime::IReadOnlyProperty<bool>* blockFlag_ = nullptr;
  Engine::EventToken blockFlagToken_{};
  MemberSubscription balanceSubscription_;
  MemberSubscription entryPriceSubscription_;
  MemberSubscription multiplierSubscription_;
};

}  // namespace Game::Scripts::Runtime::Buildings
