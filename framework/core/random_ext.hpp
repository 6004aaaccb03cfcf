#pragma once
// Extra draws on a caller's generator.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/type_info.hpp"
#include "framework/core/errors.hpp"
#include "framework/core/system_random.hpp"

namespace Tarnwick::Core::Runtime {

class RandomExt {
 public:
  RandomExt() = delete;

  // min + NextDouble() * (max - min) in double, narrowed to float: in
  // [min, max) up to rounding.
  static float NextFloat(SystemRandom& random, float min, float max);

  // True when Next() lies in the upper half of its range.
  static bool NextBool(SystemRandom& random);

  // Each value of the enumeration's registered list with the same chance. An
  // enumeration registered without values raises ArgumentError.
  template <class E>
    requires std::is_enum_v<E>
  static E NextEnum(SystemRandom& random) {
    const Engine::TypeInfo& type = Engine::TypeOf<E>();
    const auto& values = type.enumValues;
    if (values.empty()) throw ArgumentError("The enumeration " + type.fullName + " lists no values.");
    const auto index = random.Next(static_cast<std::int32_t>(values.size()));
    return static_cast<E>(values[static_cast<std::size_t>(index)].second);
  }
};

}  // namespace Tarnwick::Core::Runtime
