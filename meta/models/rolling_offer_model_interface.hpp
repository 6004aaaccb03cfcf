/*
 * Gives callers typed access to the rolling offer's progress, correction figures, stored text and
 * flags. Each table row supplies the hash with which CacheMembers binds one field, and an accessor
 * returns that field's reference object. The flags and the opening event are independent members:
 * this class neither raises the event when a flag changes nor sets a flag when the event is
 * raised.
 */
#pragma once
// The rolling offer model: the step claimed next, its saved state and the menu flags.
// A typed interface over the model "models/rolling_offer": one reference per
// member, bound by the member's GUID hash (see model_members.hpp).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "meta/models/model_members.hpp"

namespace Tarnwick::MVVM::Runtime {

// The base takes this class as its template argument, which lets GetSourceGUID read the constant
// below.
class RollingOfferModelInterface final : public TypedModelInterface<RollingOfferModelInterface> {
  ENGINE_TYPE(RollingOfferModelInterface)
 public:
  static constexpr std::string_view kSourceGUID = "e09b64fc-1dbc-466e-a946-62fe830d8eea";
  // The source model's members in order.
  static constexpr std::array<ModelMember, 8> kMembers{{
      {"ClaimNumber", GuidHash("511bd601-be8c-487f-aceb-f82caba3b466")},
      {"CorrectionMultiplierNumber", GuidHash("260a58c9-9c98-4868-adbc-2b139f6f90a2")},
      {"CorrectionValue", GuidHash("c1976b42-1800-4dfc-81ca-27e5b73bf326")},
      {"JData", GuidHash("c5c550c9-3009-4a00-97ae-2beed303282c")},
      {"OpenRollingOffer", GuidHash("648a1357-7ee0-4ca1-a5f8-b98420f56eaa")},
      {"RollingOfferAvailable", GuidHash("1d748a1e-219b-448b-882b-b2d5952824f2")},
      {"RollingOfferEmpty", GuidHash("7f43f65a-4357-4ace-a7a8-5c29d8d386ca")},
      {"IsMenuOpened", GuidHash("963493de-0678-4cdf-a254-316a84ae4422")},
  }};

  RollingOfferModelInterface() = default;
  // SetModel runs after the reference fields have been constructed, so binding has objects to work
  // on.
  explicit RollingOfferModelInterface(DataModel* model) { SetModel(model); }

  Property<std::int32_t>& ClaimNumber() const { return *_claimNumber; }
  Property<std::int32_t>& CorrectionMultiplierNumber() const { return *_correctionMultiplierNumber; }
  // The correction value is a float while the multiplier number beside it is an integer; this
  // class does not combine them.
  Property<float>& CorrectionValue() const { return *_correctionValue; }
  // The text is passed through as it is: nothing here parses or checks it, so its format is a
  // matter for the code that reads and writes it.
  Property<std::string>& JData() const { return *_jData; }
  Event<>& OpenRollingOffer() const { return *_openRollingOffer; }
  Property<bool>& RollingOfferAvailable() const { return *_rollingOfferAvailable; }
  Property<bool>& RollingOfferEmpty() const { return *_rollingOfferEmpty; }
  Property<bool>& IsMenuOpened() const { return *_isMenuOpened; }

  void CacheMembers() override;

 private:
  // The objects are held through shared pointers, yet copies of the interface do not share them,
  // because OwnedReference's copy constructor makes a new one.
  OwnedReference<Property<std::int32_t>> _claimNumber;
  OwnedReference<Property<std::int32_t>> _correctionMultiplierNumber;
  OwnedReference<Property<float>> _correctionValue;
  OwnedReference<Property<std::string>> _jData;
  OwnedReference<Event<>> _openRollingOffer;
  OwnedReference<Property<bool>> _rollingOfferAvailable;
  OwnedReference<Property<bool>> _rollingOfferEmpty;
  OwnedReference<Property<bool>> _isMenuOpened;
};

}  // namespace Tarnwick::MVVM::Runtime
