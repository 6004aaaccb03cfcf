/*
 * Gives code typed access to the carousel's values in place of lookups by name or hash. The
 * kMembers table ties each member name to a hash, CacheMembers uses it to fill the private
 * references, and the accessors hand out the properties behind them.
 */
#pragma once
// The bonus carousel model: when it is offered, which reward is claimed next and its saved dates.
// A typed interface over the model "models/bonus_carousel": one reference per
// member, bound by the member's GUID hash (see model_members.hpp).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "meta/models/model_members.hpp"

namespace Tarnwick::MVVM::Runtime {

// Passes its own type to the base template. A new member needs an entry in kMembers, a reference,
// an accessor and a CacheMember line, and the array size must grow with the table.
class BonusCarouselInterface final : public TypedModelInterface<BonusCarouselInterface> {
  ENGINE_TYPE(BonusCarouselInterface)
 public:
  static constexpr std::string_view kSourceGUID = "034b6755-4efb-4b5c-a4bd-402397e638cb";
  // The source model's members in order.
  static constexpr std::array<ModelMember, 8> kMembers{{
      {"StartFromLevel", GuidHash("ce02465f-2dec-4680-a463-234efae91aa4")},
      {"ClaimNumber", GuidHash("f2dc2a13-402a-44e3-b21e-3ac5e379a7df")},
      {"CorrectionValue", GuidHash("6890f1ce-2434-40f4-8b27-75751355006c")},
      {"CorrectionMultiplierNumber", GuidHash("d43c3cf3-a714-40c8-b92f-6e7165392aac")},
      {"BonusCarouselAvailable", GuidHash("3af0c7c2-9c38-4d3a-b87e-edded2c80e98")},
      {"JData", GuidHash("a48e9019-6b9a-4fec-81f2-49c228064cf0")},
      {"ClearedRewards", GuidHash("b23436d3-123f-43d4-85af-f3d555acc94e")},
      {"RewardAvailable", GuidHash("1471a590-ce49-4902-8726-0e881b619a00")},
  }};

  BonusCarouselInterface() = default;
  // SetModel runs in the constructor body, when the references below already exist and can be
  // filled.
  explicit BonusCarouselInterface(DataModel* model) { SetModel(model); }

  // The accessors dereference without a check of their own, so a model has to be set first; the
  // default constructor sets none. They are const yet return a mutable Property, so a const
  // interface still lets callers change the model's values.
  Property<std::int32_t>& StartFromLevel() const { return *_startFromLevel; }
  Property<std::int32_t>& ClaimNumber() const { return *_claimNumber; }
  Property<float>& CorrectionValue() const { return *_correctionValue; }
  Property<std::int32_t>& CorrectionMultiplierNumber() const { return *_correctionMultiplierNumber; }
  Property<bool>& BonusCarouselAvailable() const { return *_bonusCarouselAvailable; }
  Property<std::string>& JData() const { return *_jData; }
  Property<bool>& ClearedRewards() const { return *_clearedRewards; }
  Property<bool>& RewardAvailable() const { return *_rewardAvailable; }

  void CacheMembers() override;

 private:
  OwnedReference<Property<std::int32_t>> _startFromLevel;
  OwnedReference<Property<std::int32_t>> _claimNumber;
  OwnedReference<Property<float>> _correctionValue;
  OwnedReference<Property<std::int32_t>> _correctionMultiplierNumber;
  OwnedReference<Property<bool>> _bonusCarouselAvailable;
  OwnedReference<Property<std::string>> _jData;
  OwnedReference<Property<bool>> _clearedRewards;
  OwnedReference<Property<bool>> _rewardAvailable;
};

}  // namespace Tarnwick::MVVM::Runtime
