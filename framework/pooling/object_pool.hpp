#pragma once
// The generic object pool the framework's pools wrap: a last-in, first-out
// store of inactive elements with create, get, release and destroy callbacks.
//
// - Get takes the most recently released inactive element, else creates one
//   (counting it); then calls the get callback.
// - Release calls the release callback, then keeps the element while fewer
//   than maxSize are inactive; otherwise it drops it from the count and calls
//   destroy.
// - Clear destroys every inactive element and forgets them.
// - CountAll: created and not destroyed by the pool; CountActive = all - inactive.
//
// Elements that died while inactive (an engine object destroyed from outside)
// are skipped by Get and Clear and leave the count.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/errors.hpp"

namespace Tarnwick::Pooling::Runtime {

template <typename T>
class ObjectPool {
 public:
  using Create = std::function<T()>;
  using Action = std::function<void(const T&)>;
  using Alive = std::function<bool(const T&)>;

  ObjectPool(Create create, Action onGet, Action onRelease, Action onDestroy, bool collectionCheck,
             std::int32_t defaultCapacity, std::int32_t maxSize, Alive alive = {})
      : create_(std::move(create)),
        onGet_(std::move(onGet)),
        onRelease_(std::move(onRelease)),
        onDestroy_(std::move(onDestroy)),
        alive_(std::move(alive)),
        maxSize_(maxSize),
        collectionCheck_(collectionCheck) {
    if (defaultCapacity > 0) inactive_.reserve(static_cast<std::size_t>(defaultCapacity));
  }
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;

  T Get() {
    while (!inactive_.empty()) {
      T element = std::move(inactive_.back());
      inactive_.pop_back();
      if (alive_ && !alive_(element)) {
        --countAll_;
        continue;
      }
      if (onGet_) onGet_(element);
      return element;
    }
    T element = create_();
    ++countAll_;
    if (onGet_) onGet_(element);
    return element;
  }

  void Release(const T& element) {
    if (collectionCheck_) {
      for (const T& inactive : inactive_)
        if (inactive == element)
          throw Engine::InvalidOperationError("Trying to release an object that has already been released to the pool.");
    }
    if (onRelease_) onRelease_(element);
    if (CountInactive() < maxSize_) {
      inactive_.push_back(element);
    } else {
      --countAll_;
      if (onDestroy_) onDestroy_(element);
    }
  }

  void Clear() {
    while (!inactive_.empty()) {
      T element = std::move(inactive_.back());
      inactive_.pop_back();
      --countAll_;
      if (onDestroy_ && (!alive_ || alive_(element))) onDestroy_(element);
    }
  }

  // Takes out of the count elements that the owner got and then destroyed
  // itself, without releasing them.
  void ForgetActive(std::int32_t count) { countAll_ -= count; }

  std::int32_t CountAll() const { return countAll_; }
  std::int32_t CountInactive() const { return static_cast<std::int32_t>(inactive_.size()); }
  std::int32_t CountActive() const { return countAll_ - CountInactive(); }

 private:
  Create create_;
  Action onGet_;
  Action onRelease_;
  Action onDestroy_;
  Alive alive_;
  std::vector<T> inactive_;
  std::int32_t countAll_ = 0;
  std::int32_t maxSize_;
  bool collectionCheck_;
};

}  // namespace Tarnwick::Pooling::Runtime
