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
//   (see State for why the walked list stays alive).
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
    Append(std::move(e));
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
    Append(std::move(e));
  }

  // A callable tied to an engine object: skipped once the object is destroyed.
  EventToken Add(const Object* owner, Callback callback) {
    Entry e;
    e.callback = std::move(callback);
    e.token = EventToken{detail::NextEventTokenId()};
    e.ownerRef = Ref<Object>(const_cast<Object*>(owner));
    const EventToken token = e.token;
    Append(std::move(e));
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
    State* state = state_.load(std::memory_order_acquire);
    if (!state) return;
    WriteLock lock(*state);
    state->Retire(state->list.exchange(nullptr, std::memory_order_seq_cst));
  }

  // An empty list is never published: no list means no subscriber.
  bool HasSubscribers() const {
    const State* state = state_.load(std::memory_order_acquire);
    return state && state->list.load(std::memory_order_acquire) != nullptr;
  }
  std::size_t Count() const {
    State* state = state_.load(std::memory_order_acquire);
    if (!state || !state->list.load(std::memory_order_acquire)) return 0;
    ReadGuard guard(*state);
    return guard.list ? guard.list->entries.size() : 0;
  }

  void Raise(Args... args) const {
    // Nobody listens: at most two loads, no lock and no counter; the walk is
    // out of line so that this stays small enough to inline.
    State* state = state_.load(std::memory_order_acquire);
    if (!state || !state->list.load(std::memory_order_relaxed)) return;
    Walk(*state, args...);
  }
  void operator()(Args... args) const { Raise(args...); }

  // A callback may destroy the event it was raised from: the state then goes
  // with the last raise that walks it.
  ~Event() {
    State* state = state_.load(std::memory_order_acquire);
    if (state && state->readers.fetch_or(kOrphaned, std::memory_order_seq_cst) == 0) delete state;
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

  static constexpr std::uint32_t kOrphaned = 1u << 31;  // in readers: the event is gone

  // Made on the first Add, so that an event nobody listens to costs one
  // pointer. Lists are immutable once published. A raise counts itself in
  // readers before it loads the list and leaves after its walk. A writer
  // swaps the list, then reads readers: all four operations are sequentially
  // consistent, so either the raise's count comes first (the writer sees it
  // and keeps the old list aside) or the swap comes first (the raise loads the
  // new list). A kept list is freed under the write lock once readers reads 0
  // again: by the next writer, or by the raise that leaves last (it only tries
  // the lock, so a raise never waits; hasRetired is sequentially consistent
  // too, so a writer that saw the raise's count is seen in turn, and a list
  // missed while a writer held the lock goes with the next raise or write).
  // A raise nested in a callback holds its count, so a callback may add,
  // remove or clear freely; the orphan bit makes exactly one of the event's
  // destructor and the last raise free the state.
  struct State {
    std::atomic<const List*> list{nullptr};
    std::atomic<std::uint32_t> readers{0};
    std::atomic<bool> hasRetired{false};
    std::atomic<bool> writing{false};
    const List* retired = nullptr;  // a chain through nextRetired

    ~State() {
      delete list.load(std::memory_order_relaxed);
      FreeRetired();
    }

    // Under the write lock.
    void Retire(const List* old) {
      if (old) {
        const_cast<List*>(old)->nextRetired = retired;
        retired = old;
        hasRetired.store(true, std::memory_order_seq_cst);
      }
      if (retired && readers.load(std::memory_order_seq_cst) == 0) FreeRetired();
    }

    void FreeRetired() {
      while (retired) {
        const List* next = retired->nextRetired;
        delete retired;
        retired = next;
      }
      hasRetired.store(false, std::memory_order_seq_cst);
    }

    void TryFreeRetired() {
      if (writing.exchange(true, std::memory_order_acquire)) return;  // the writer frees them itself
      if (readers.load(std::memory_order_seq_cst) == 0) FreeRetired();
      writing.store(false, std::memory_order_release);
    }
  };

  struct ReadGuard {
    explicit ReadGuard(State& s) : state(s) {
      state.readers.fetch_add(1, std::memory_order_seq_cst);
      list = state.list.load(std::memory_order_seq_cst);
    }
    ~ReadGuard() {
      const std::uint32_t before = state.readers.fetch_sub(1, std::memory_order_seq_cst);
      if (before == (kOrphaned | 1u)) {
        delete &state;  // the event went during this raise
        return;
      }
      if (before == 1 && state.hasRetired.load(std::memory_order_seq_cst)) state.TryFreeRetired();
    }
    ReadGuard(const ReadGuard&) = delete;
    ReadGuard& operator=(const ReadGuard&) = delete;
    State& state;
    const List* list;
  };

  [[gnu::noinline]] static void Walk(State& state, Args... args) {
    ReadGuard guard(state);
    if (!guard.list) return;
    for (const Entry& e : guard.list->entries) {
      if (e.ownerRef.IsSet() && !e.ownerRef) continue;
      e.callback(args...);
    }
  }

  // Writers are rare and short: a one-byte spin lock keeps the state small.
  struct WriteLock {
    explicit WriteLock(State& s) : state(s) {
      while (state.writing.exchange(true, std::memory_order_acquire)) std::this_thread::yield();
    }
    ~WriteLock() { state.writing.store(false, std::memory_order_release); }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    State& state;
  };

  State& GetState() {
    State* state = state_.load(std::memory_order_acquire);
    if (state) return *state;
    auto made = std::make_unique<State>();
    if (state_.compare_exchange_strong(state, made.get(), std::memory_order_acq_rel)) return *made.release();
    return *state;  // another writer made it first
  }

  // Publishes a copy of the list with the entry at its end.
  void Append(Entry entry) {
    State& state = GetState();
    WriteLock lock(state);
    const List* current = state.list.load(std::memory_order_relaxed);
    auto next = std::make_unique<List>();
    if (current) {
      next->entries.reserve(current->entries.size() + 1);
      next->entries = current->entries;
    }
    next->entries.push_back(std::move(entry));
    state.Retire(state.list.exchange(next.release(), std::memory_order_seq_cst));
  }

  // The entry is found in the published list first: removing an absent one
  // or the last one copies nothing (an owner leaving the events it alone
  // listened to allocates nothing).
  template <typename Pred>
  void RemoveLast(Pred&& pred) {
    State* state = state_.load(std::memory_order_acquire);
    if (!state) return;
    WriteLock lock(*state);
    const List* current = state->list.load(std::memory_order_relaxed);
    if (!current) return;
    const std::vector<Entry>& entries = current->entries;
    std::size_t found = entries.size();
    for (std::size_t i = entries.size(); i-- > 0;)
      if (pred(entries[i])) {
        found = i;
        break;
      }
    if (found == entries.size()) return;
    std::unique_ptr<List> next;
    if (entries.size() > 1) {
      next = std::make_unique<List>();
      next->entries.reserve(entries.size() - 1);
      for (std::size_t i = 0; i < entries.size(); ++i)
        if (i != found) next->entries.push_back(entries[i]);
    }
    state->Retire(state->list.exchange(next.release(), std::memory_order_seq_cst));
  }

  std::atomic<State*> state_{nullptr};
};

}  // namespace Engine
