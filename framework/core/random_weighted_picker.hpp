#pragma once
// A small collection of weighted items from which one is drawn with a chance
// proportional to its weight.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <ranges>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/core/errors.hpp"
#include "framework/core/system_random.hpp"

namespace Tarnwick::Common::Runtime {

class IRandomWeighted {
 public:
  virtual ~IRandomWeighted() = default;
  // Relative weight; read afresh at every pick, so it may change between picks.
  virtual std::int32_t RandomizeWeight() const = 0;
};

// Items are held by value: an IRandomWeighted object, or a pointer (raw or
// smart) to one. Equality is the item type's own (address for pointers).
template <class T>
concept RandomWeighted =
    std::copyable<T> && std::equality_comparable<T> &&
    (std::derived_from<T, IRandomWeighted> ||
     requires(const T& item) {
       { static_cast<bool>(item) };
       requires std::derived_from<std::remove_cvref_t<decltype(*item)>, IRandomWeighted>;
     });

template <RandomWeighted T>
class RandomWeightedPicker {
  using Items = std::vector<T>;

 public:
  // Walks the items the picker held at its first step, even when the picker
  // changes afterwards. The picker must outlive that first step.
  class Enumerator {
   public:
    bool MoveNext() {
      if (!started_) {
        started_ = true;
        items_ = picker_->items_;
      }
      if (!items_) return false;
      if (++index_ < items_->size()) return true;
      items_.reset();
      return false;
    }
    const T& Current() const {
      if (!items_)
        throw Core::Runtime::InvalidOperationError(
            "Enumeration has either not started or has already finished.");
      return (*items_)[index_];
    }
    [[noreturn]] void Reset() {
      throw Core::Runtime::NotSupportedError("Specified method is not supported.");
    }
    void Dispose() {}

   private:
    friend class RandomWeightedPicker;
    explicit Enumerator(const RandomWeightedPicker* picker) : picker_(picker) {}

    const RandomWeightedPicker* picker_;
    std::shared_ptr<const Items> items_;
    std::size_t index_ = static_cast<std::size_t>(-1);
    bool started_ = false;
  };

  // Range-for over a snapshot taken at begin().
  class Iterator {
   public:
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    Iterator() = default;
    const T& operator*() const { return (*items_)[index_]; }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    void operator++(int) { ++index_; }
    friend bool operator==(const Iterator& it, std::default_sentinel_t) {
      return !it.items_ || it.index_ >= it.items_->size();
    }

   private:
    friend class RandomWeightedPicker;
    explicit Iterator(std::shared_ptr<const Items> items) : items_(std::move(items)) {}
    std::shared_ptr<const Items> items_;
    std::size_t index_ = 0;
  };

  RandomWeightedPicker() : items_(std::make_shared<Items>()) {}

  template <std::ranges::input_range R>
    requires std::convertible_to<std::ranges::range_reference_t<R>, T>
  explicit RandomWeightedPicker(R&& items)
      : items_(std::make_shared<Items>(std::ranges::begin(items), std::ranges::end(items))) {}

  RandomWeightedPicker(std::initializer_list<T> items) : items_(std::make_shared<Items>(items)) {}

  // Item i comes when the weights before it sum to at most the draw in
  // [0, total) and with it exceed the draw; weight-0 items never come. An
  // empty picker or all-zero weights raise InvalidOperationError, a negative
  // total ArgumentOutOfRangeError, a total above the 32-bit range
  // OverflowError.
  T PickAnItem() {
    // Held, not borrowed: a weight getter may change the picker.
    const std::shared_ptr<const Items> held = items_;
    const Items& items = *held;
    std::int64_t total = 0;
    for (const T& item : items) {
      total += WeightOf(item);
      if (total > std::numeric_limits<std::int32_t>::max() ||
          total < std::numeric_limits<std::int32_t>::min())
        throw Core::Runtime::OverflowError("Arithmetic operation resulted in an overflow.");
    }
    std::int64_t r = random_.Next(static_cast<std::int32_t>(total));
    for (const T& item : items) {
      r -= WeightOf(item);
      if (r < 0) return item;
    }
    throw Core::Runtime::InvalidOperationError("Sequence contains no matching element");
  }

  // A seed gives reproducible picks; without one the seed is time-dependent.
  void ResetRandomGenerator(std::optional<std::int32_t> seed = std::nullopt) {
    random_ = seed ? Core::Runtime::SystemRandom(*seed) : Core::Runtime::SystemRandom();
  }

  void Add(const T& item) { Writable().push_back(item); }

  // Removes the first equal item; false when there is none.
  bool Remove(const T& item) {
    const Items& items = *items_;
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i] == item) {
        Items& writable = Writable();
        writable.erase(writable.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
      }
    }
    return false;
  }

  void Clear() { items_ = std::make_shared<Items>(); }

  bool Contains(const T& item) const {
    for (const T& held : *items_)
      if (held == item) return true;
    return false;
  }

  // Raises ArgumentOutOfRangeError for a negative index and ArgumentError
  // when the items do not fit from the index on.
  void CopyTo(std::span<T> array, std::int32_t arrayIndex) const {
    if (arrayIndex < 0) throw Core::Runtime::ArgumentOutOfRangeError("'arrayIndex' must be non-negative.");
    const Items& items = *items_;
    if (static_cast<std::size_t>(arrayIndex) + items.size() > array.size())
      throw Core::Runtime::ArgumentError("Destination array was not long enough.");
    std::copy(items.begin(), items.end(), array.begin() + arrayIndex);
  }

  Enumerator GetEnumerator() const { return Enumerator(this); }
  Iterator begin() const { return Iterator(items_); }
  std::default_sentinel_t end() const { return {}; }

  std::int32_t Count() const { return static_cast<std::int32_t>(items_->size()); }
  bool IsReadOnly() const { return false; }

 private:
  static std::int32_t WeightOf(const T& item) {
    if constexpr (std::derived_from<T, IRandomWeighted>) {
      return item.RandomizeWeight();
    } else {
      if (!item)
        throw Core::Runtime::NullReferenceError("Object reference not set to an instance of an object.");
      return item->RandomizeWeight();
    }
  }

  // Copy on write: an enumeration in progress keeps the items it took.
  Items& Writable() {
    if (items_.use_count() != 1) items_ = std::make_shared<Items>(*items_);
    return *items_;
  }

  std::shared_ptr<Items> items_;
  Core::Runtime::SystemRandom random_;
};

}  // namespace Tarnwick::Common::Runtime
