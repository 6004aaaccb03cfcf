#pragma once
// Random element, shuffle, shift and emptiness test over arrays and lists.
// Overloads without a generator draw from one shared generator.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <ranges>
#include <span>
#include <vector>

#include "framework/core/errors.hpp"
#include "framework/core/system_random.hpp"

namespace Tarnwick::Core::Runtime {

class CollectionExt {
 public:
  CollectionExt() = delete;

  // The shared generator, seeded by time when first used. Main thread only.
  static SystemRandom& random();

  // The element at a uniform position, or the element type's default when
  // the collection is empty (then nothing is drawn).
  template <std::ranges::sized_range R>
  static std::ranges::range_value_t<R> GetRandom(const R& collection) {
    return GetRandom(collection, random());
  }

  template <std::ranges::sized_range R>
  static std::ranges::range_value_t<R> GetRandom(const R& list, SystemRandom& randomSource) {
    const std::int32_t count = CountOf(list);
    if (count == 0) return std::ranges::range_value_t<R>{};
    return *std::ranges::next(std::ranges::begin(list), randomSource.Next(0, count));
  }

  template <std::ranges::random_access_range R>
  static void Shuffle(R&& array) {
    Shuffle(std::forward<R>(array), random());
  }

  // Fisher-Yates from the end; fewer than two elements draw nothing.
  template <std::ranges::random_access_range R>
  static void Shuffle(R&& array, SystemRandom& generator) {
    std::int32_t m = CountOf(array);
    if (m < 2) return;
    auto first = std::ranges::begin(array);
    while (m > 1) {
      const std::int32_t k = generator.Next(m);
      --m;
      std::ranges::iter_swap(first + k, first + m);
    }
  }

  // Moves every element `by` places towards index 0 and fills the last `by`
  // places with the default value. `by` outside [0, count] raises
  // ArgumentOutOfRangeError before anything moves.
  template <class T, class A>
  static std::vector<T, A>& ShiftLeft(std::vector<T, A>& list, std::int32_t by) {
    ShiftLeft(std::span<T>(list), by);
    return list;
  }

  template <class T>
  static void ShiftLeft(std::span<T> array, std::int32_t by) {
    CheckShift(array.size(), by);
    std::copy(array.begin() + by, array.end(), array.begin());
    std::fill(array.end() - by, array.end(), T{});
  }

  // Moves every element `by` places towards the end (the last `by` fall
  // off) and fills the first `by` places with the default value.
  template <class T, class A>
  static std::vector<T, A>& ShiftRight(std::vector<T, A>& list, std::int32_t by) {
    ShiftRight(std::span<T>(list), by);
    return list;
  }

  template <class T>
  static void ShiftRight(std::span<T> array, std::int32_t by) {
    CheckShift(array.size(), by);
    std::copy_backward(array.begin(), array.end() - by, array.end());
    std::fill(array.begin(), array.begin() + by, T{});
  }

  // True for an absent (null) or empty collection.
  template <std::ranges::sized_range R>
  static bool IsNullOrEmpty(const R* collection) {
    return collection == nullptr || std::ranges::empty(*collection);
  }

  template <std::ranges::sized_range R>
  static bool IsNullOrEmpty(const R& collection) {
    return std::ranges::empty(collection);
  }

 private:
  template <class R>
  static std::int32_t CountOf(const R& range) {
    const auto count = static_cast<std::uint64_t>(std::ranges::size(range));
    if (count > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
      throw ArgumentOutOfRangeError("The collection has more elements than a 32-bit count holds.");
    return static_cast<std::int32_t>(count);
  }

  static void CheckShift(std::size_t count, std::int32_t by) {
    if (by < 0 || static_cast<std::size_t>(by) > count)
      throw ArgumentOutOfRangeError("'by' must lie between 0 and the element count.");
  }
};

}  // namespace Tarnwick::Core::Runtime
