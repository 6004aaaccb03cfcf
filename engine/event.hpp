#pragma once
// The callback list behind every event of the game.
//
// - Add appends; a callback added twice runs twice.
// - Remove takes out the last equal entry and ignores one that is absent.
//   Entries compare equal by (owner, member function) or by the token Add returned.
// - Raise walks a snapshot of the list in order on the raising thread; an
//   exception thrown by a callback ends that raise and reaches the raiser.
// - Add and Remove publish a new immutable list with a compare-and-swap retry
//   loop, so they are safe from any thread. Raising allocates nothing.
// - An entry whose owner is a destroyed engine object is skipped.

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/object.hpp"

namespace Engine {

class Object;

// Identifies one entry added with a plain callable.
struct EventToken {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(EventToken, EventToken) = default;
};

namespace detail {
std::uint64_t NextEventTokenId();

using MethodKey = std::array<unsigned char, 16>;

template <typename M>
MethodKey KeyOf(M method) {
  static_assert(sizeof(M) <= sizeof(MethodKey));
  MethodKey key{};
  std::memcpy(key.data(), &method, sizeof(M));
  return key;
}
}  // namespace detail

template <typename... Args>
class Event {
 public:
  using Callback = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  EventToken Add(Callback callback) {
    Entry e;
    e.callback = std::move(callback);
    e.token = EventToken{detail::NextEventTokenId()};
    const EventToken token = e.token;
    Publish([&](List& list) { list.push_back(e); return true; });
    return token;
  }

  // Adds a member function of an owner; equal to a later Remove(owner, method).
  template <typename C, typename R, typename... P>
  void Add(C* owner, R (C::*method)(P...)) {
    Entry e;
    e.callback = [owner, method](Args... args) { (owner->*method)(std::forward<Args>(args)...); };
    e.owner = owner;
    e.method = detail::KeyOf(method);
    if constexpr (std::is_base_of_v<Object, C>) e.ownerRef = Ref<Object>(owner);
    Publish([&](List& list) { list.push_back(e); return true; });
  }

  // A callable tied to an engine object: skipped once the object is destroyed.
  EventToken Add(const Object* owner, Callback callback) {
    Entry e;
    e.callback = std::move(callback);
    e.token = EventToken{detail::NextEventTokenId()};
    e.ownerRef = Ref<Object>(const_cast<Object*>(owner));
    const EventToken token = e.token;
    Publish([&](List& list) { list.push_back(e); return true; });
    return token;
  }

  void Remove(EventToken token) {
    if (!token) return;
    RemoveLast([&](const Entry& e) { return e.token == token; });
  }

  template <typename C, typename R, typename... P>
  void Remove(C* owner, R (C::*method)(P...)) {
    const auto key = detail::KeyOf(method);
    RemoveLast([&](const Entry& e) { return !e.token && e.owner == owner && e.method == key; });
  }

  void Clear() { list_.store(nullptr); }

  bool HasSubscribers() const {
    auto list = list_.load();
    return list && !list->empty();
  }
  std::size_t Count() const {
    auto list = list_.load();
    return list ? list->size() : 0;
  }

  void Raise(Args... args) const {
    auto list = list_.load();
    if (!list) return;
    for (const Entry& e : *list) {
      if (e.ownerRef.IsSet() && !e.ownerRef) continue;
      e.callback(args...);
    }
  }
  void operator()(Args... args) const { Raise(args...); }

 private:
  struct Entry {
    Callback callback;
    const void* owner = nullptr;
    detail::MethodKey method{};
    EventToken token{};
    Ref<Object> ownerRef;
  };
  using List = std::vector<Entry>;

  template <typename F>
  void Publish(F&& change) {
    auto current = list_.load();
    for (;;) {
      auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
      if (!change(*next)) return;
      std::shared_ptr<const List> published = std::move(next);
      if (list_.compare_exchange_weak(current, published)) return;
    }
  }

  template <typename Pred>
  void RemoveLast(Pred&& pred) {
    Publish([&](List& list) {
      for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (pred(*it)) {
          list.erase(std::next(it).base());
          return true;
        }
      }
      return false;
    });
  }

  std::atomic<std::shared_ptr<const List>> list_;
};

}  // namespace Engine
