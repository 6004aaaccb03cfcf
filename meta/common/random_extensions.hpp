#pragma once
// A uniformly random element of any sequence, from one shared generator of
// its own (made on first use). Main thread only.

#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>
#include <ranges>

#include "framework/core/system_random.hpp"

namespace Game::Scripts::Runtime {

class RandomExtensions {
 public:
  RandomExtensions() = delete;

  // Tests and tools may seed it: RandomExtensions::Random() = SystemRandom(7).
  static Tarnwick::Core::Runtime::SystemRandom& Random();

  // The element type's default (none) for a missing or empty sequence. A
  // sized sequence draws one index in [0, count); any other sequence is
  // walked once, the k-th element replacing the choice with chance 1/k, so
  // each of n elements is chosen with chance 1/n.
  template <std::ranges::input_range R>
  static std::ranges::range_value_t<R> SelectRandomOrDefault(R&& sequence) {
    using Element = std::ranges::range_value_t<R>;
    Tarnwick::Core::Runtime::SystemRandom& random = Random();
    if constexpr (std::ranges::sized_range<R>) {
      const auto count = std::ranges::size(sequence);
      if (count == 0) return Element{};
      // Counts past the generator's range draw among its first elements.
      constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
      const std::int32_t bounded = count > static_cast<decltype(count)>(kMost) ? kMost : static_cast<std::int32_t>(count);
      return *std::ranges::next(std::ranges::begin(sequence), random.Next(bounded));
    } else {
      std::optional<Element> choice;
      std::int32_t k = 1;
      for (auto&& element : sequence) {
        if (random.Next(k) == 0) choice = element;
        if (k < std::numeric_limits<std::int32_t>::max()) ++k;
      }
      return choice ? std::move(*choice) : Element{};
    }
  }
  template <std::ranges::input_range R>
  static std::ranges::range_value_t<R> SelectRandomOrDefault(R* sequence) {
    return sequence ? SelectRandomOrDefault(*sequence) : std::ranges::range_value_t<R>{};
  }
};

}  // namespace Game::Scripts::Runtime
