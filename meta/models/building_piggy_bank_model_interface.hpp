#pragma once
// The piggy bank model: its capacity, what it collected and how full it is.
// A typed interface over the model "models/piggy_bank": one reference per
// member, bound by the member's GUID hash (see model_members.hpp).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "meta/models/model_members.hpp"

namespace Tarnwick::MVVM::Runtime {

class BuildingPiggyBankModelInterface final : public TypedModelInterface<BuildingPiggyBankModelInterface> {
  ENGINE_TYPE(BuildingPiggyBankModelInterface)
 public:
  static constexpr std::string_view kSourceGUID = "675a4098-e429-4f69-8ea9-5d24fa8455b9";
  // The source model's members in order.
  static constexpr std::array<ModelMember, 5> kMembers{{
      {"Capacity", GuidHash("a81cf4d1-cc95-4298-b781-280e8d1cc52f")},
      {"CollectedCurrency", GuidHash("dbdcb3da-1985-4cf0-8349-ec874d8e96f3")},
      {"Fill", GuidHash("ed801d20-d8e7-451d-b6e1-ed4865eb56ad")},
      {"SelectionCapacityReward", GuidHash("0d1c5909-6af6-423e-9e79-b0749ad73ca3")},
      {"ClaimCollectedCurrencies", GuidHash("b2401155-08d9-4367-b040-66fe47ddb441")},
  }};

  BuildingPiggyBankModelInterface() = default;
  explicit BuildingPiggyBankModelInterface(DataModel* model) { SetModel(model); }

  Property<std::int32_t>& Capacity() const { return *_capacity; }
  Property<std::int32_t>& CollectedCurrency() const { return *_collectedCurrency; }
  Property<float>& Fill() const { return *_fill; }
  Property<std::int32_t>& SelectionCapacityReward() const { return *_selectionCapacityReward; }
  Event<>& ClaimCollectedCurrencies() const { return *_claimCollectedCurrencies; }

  void CacheMembers() override;

 private:
  OwnedReference<Property<std::int32_t>> _capacity;
  OwnedReference<Property<std::int32_t>> _collectedCurrency;
  OwnedReference<Property<float>> _fill;
  OwnedReference<Property<std::int32_t>> _selectionCapacityReward;
  OwnedReference<Event<>> _claimCollectedCurrencies;
};

}  // namespace Tarnwick::MVVM::Runtime
