#pragma once
// The callback list behind every event of the game.
//
// - Add appends; a callback added twice runs twice.
// - Remove takes out the last equal entry and ignores one that is absent.
//   Entries compare equal by (owner, member function) or by the token Add returned.
// - Raise walks a snapshot of the list in order on the raising thread; an
//   exception thrown by a callback ends that raise and reaches the raiser.
// - Add and Remove publish a new immutable list under a write lock, so they
//   are safe from any thread. Raising takes no lock and allocates nothing
//   (see ReadGuard for why the walked list stays alive).
// - An entry whose owner is a destroyed engine object is skipped.

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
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
    Publish([&](std::vector<Entry>& list) { list.push_back(std::move(e)); return true; });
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
    Publish([&](std::vector<Entry>& list) { list.push_back(std::move(e)); return true; });
  }

  // A callable tied to an engine object: skipped once the object is destroyed.
  EventToken Add(const Object* owner, Callback callback) {
    Entry e;
    e.callback = std::move(callback);
    e.token = EventToken{detail::NextEventTokenId()};
    e.ownerRef = Ref<Object>(const_cast<Object*>(owner));
    const EventToken token = e.token;
    Publish([&](std::vector<Entry>& list) { list.push_back(std::move(e)); return true; });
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

  void Clear() {
    WriteLock lock(*this);
    Retire(list_.exchange(nullptr, std::memory_order_seq_cst));
  }

  // An empty list is never published: no list means no subscriber.
  bool HasSubscribers() const { return list_.load(std::memory_order_acquire) != nullptr; }
  std::size_t Count() const {
    if (!list_.load(std::memory_order_acquire)) return 0;
    ReadGuard guard(*this);
    return guard.list ? guard.list->entries.size() : 0;
  }

  void Raise(Args... args) const {
    // Nobody listens: one load, no lock and no counter.
    if (!list_.load(std::memory_order_acquire)) return;
    ReadGuard guard(*this);
    if (!guard.list) return;
    for (const Entry& e : guard.list->entries) {
      if (e.ownerRef.IsSet() && !e.ownerRef) continue;
      e.callback(args...);
    }
  }
  void operator()(Args... args) const { Raise(args...); }

  ~Event() {
    delete list_.load(std::memory_order_relaxed);
    FreeRetired();
  }

 private:
  struct Entry {
    Callback callback;
    const void* owner = nullptr;
    detail::MethodKey method{};
    EventToken token{};
    Ref<Object> ownerRef;
  };
  struct List {
    std::vector<Entry> entries;
    const List* nextRetired = nullptr;
  };

  // Lists are immutable once published. A raise counts itself in readers_
  // before it loads the list and leaves after its walk. A writer swaps the
  // list, then reads readers_: all four operations are sequentially
  // consistent, so either the raise's count comes first (the writer sees it
  // and keeps the old list aside) or the swap comes first (the raise loads the
  // new list). A kept list is freed under the write lock once readers_ reads
  // 0 again: by the next writer, or by the raise that leaves last (it only
  // tries the lock, so a raise never waits; hasRetired_ is sequentially
  // consistent too, so a writer that saw the raise's count is seen in turn,
  // and a list missed while a writer held the lock goes with the next raise
  // or write). A raise nested in a callback holds its count, so a callback may
  // add, remove or clear freely.
  struct ReadGuard {
    explicit ReadGuard(const Event& e) : event(e) {
      event.readers_.fetch_add(1, std::memory_order_seq_cst);
      list = event.list_.load(std::memory_order_seq_cst);
    }
    ~ReadGuard() {
      if (event.readers_.fetch_sub(1, std::memory_order_seq_cst) == 1 &&
          event.hasRetired_.load(std::memory_order_seq_cst))
        const_cast<Event&>(event).TryFreeRetired();
    }
    ReadGuard(const ReadGuard&) = delete;
    ReadGuard& operator=(const ReadGuard&) = delete;
    const Event& event;
    const List* list;
  };

  // Writers are rare and short: a one-byte spin lock keeps the event small
  // (tweens hold five).
  struct WriteLock {
    explicit WriteLock(Event& e) : event(e) {
      while (event.writing_.exchange(true, std::memory_order_acquire)) std::this_thread::yield();
    }
    ~WriteLock() { event.writing_.store(false, std::memory_order_release); }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    Event& event;
  };

  template <typename F>
  void Publish(F&& change) {
    WriteLock lock(*this);
    const List* current = list_.load(std::memory_order_relaxed);
    auto next = std::make_unique<List>();
    if (current) next->entries = current->entries;
    if (!change(next->entries)) return;
    const List* published = next->entries.empty() ? nullptr : next.release();
    Retire(list_.exchange(published, std::memory_order_seq_cst));
  }

  // Under the write lock.
  void Retire(const List* old) {
    if (old) {
      const_cast<List*>(old)->nextRetired = retired_;
      retired_ = old;
      hasRetired_.store(true, std::memory_order_seq_cst);
    }
    if (retired_ && readers_.load(std::memory_order_seq_cst) == 0) FreeRetired();
  }

  void FreeRetired() {
    while (retired_) {
      const List* next = retired_->nextRetired;
      delete retired_;
      retired_ = next;
    }
    hasRetired_.store(false, std::memory_order_seq_cst);
  }

  void TryFreeRetired() {
    if (writing_.exchange(true, std::memory_order_acquire)) return;  // the writer frees them itself
    if (readers_.load(std::memory_order_seq_cst) == 0) FreeRetired();
    writing_.store(false, std::memory_order_release);
  }

  template <typename Pred>
  void RemoveLast(Pred&& pred) {
    Publish([&](std::vector<Entry>& list) {
      for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (pred(*it)) {
          list.erase(std::next(it).base());
          return true;
        }
      }
      return false;
    });
  }

  std::atomic<const List*> list_{nullptr};
  mutable std::atomic<std::uint32_t> readers_{0};
  std::atomic<bool> hasRetired_{false};
  std::atomic<bool> writing_{false};
  const List* retired_ = nullptr;  // a chain through nextRetired
};

}  // namespace Engine
