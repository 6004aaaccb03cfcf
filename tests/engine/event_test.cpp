// The event list: order, removal of the last equal entry, snapshots while
// raising, destroyed owners, and writers on other threads during raises.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/component.hpp"
#include "engine/event.hpp"

#if TW_ALLOC_COUNTER
#include "bench/alloc_counter.hpp"
#endif

using namespace Engine;

namespace {

struct Listener {
  std::vector<std::string>* log;
  void OnA(int v) { log->push_back("A" + std::to_string(v)); }
  void OnB(int v) { log->push_back("B" + std::to_string(v)); }
};

TEST(EventTest, AddAppendsAndRemoveTakesTheLastEqualEntry) {
  std::vector<std::string> log;
  Listener l{&log};
  Event<int> e;
  e.Add(&l, &Listener::OnA);
  e.Add(&l, &Listener::OnB);
  e.Add(&l, &Listener::OnA);
  const EventToken t = e.Add([&](int v) { log.push_back("T" + std::to_string(v)); });
  e.Raise(1);
  EXPECT_EQ(log, (std::vector<std::string>{"A1", "B1", "A1", "T1"}));
  log.clear();
  e.Remove(&l, &Listener::OnA);  // the later of the two
  e.Remove(&l, &Listener::OnB);
  e.Remove(&l, &Listener::OnB);  // absent: ignored
  e.Remove(t);
  e.Raise(2);
  EXPECT_EQ(log, (std::vector<std::string>{"A2"}));
  EXPECT_EQ(e.Count(), 1u);
  e.Remove(&l, &Listener::OnA);
  EXPECT_FALSE(e.HasSubscribers());
  EXPECT_EQ(e.Count(), 0u);
  e.Raise(3);
  EXPECT_EQ(log.size(), 1u);
}

TEST(EventTest, RaiseWalksASnapshotWhileCallbacksChangeTheList) {
  std::vector<std::string> log;
  Event<> e;
  EventToken second;
  e.Add([&] {
    log.push_back("first");
    e.Remove(second);                            // still runs in this raise
    e.Add([&] { log.push_back("added"); });      // runs from the next raise
  });
  second = e.Add([&] {
    log.push_back("second");
    e.Raise();  // nested raise: sees the changed list
  });
  e.Raise();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "first", "added"}));
  log.clear();
  e.Clear();
  e.Raise();
  EXPECT_TRUE(log.empty());
}

// A callback may destroy the event it was raised from: the raise finishes its
// snapshot, nested raises included.
TEST(EventTest, ACallbackMayDestroyItsEvent) {
  auto* e = new Event<>();
  int calls = 0;
  e->Add([&] { ++calls; });
  e->Add([&] {
    ++calls;
    delete e;
    e = nullptr;
  });
  e->Add([&] { ++calls; });
  e->Raise();
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(e, nullptr);
}

TEST(EventTest, EntriesOfDestroyedOwnersAreSkipped) {
  SceneObject* owner = SceneObject::Create("owner");
  int calls = 0;
  Event<> e;
  e.Add(owner, [&] { ++calls; });
  e.Raise();
  Destroy(owner);
  e.Raise();
  EXPECT_EQ(calls, 1);
}

// Writers on other threads while this one raises: every raise sees a whole
// list (the kept entry always runs), and nothing is freed under a raise (the
// sanitizer build checks the memory).
TEST(EventTest, AddAndRemoveFromOtherThreadsDuringRaises) {
  Event<> e;
  std::atomic<int> kept{0};
  e.Add([&] { kept.fetch_add(1, std::memory_order_relaxed); });
  std::atomic<bool> stop{false};
  std::vector<std::thread> writers;
  for (int w = 0; w < 3; ++w)
    writers.emplace_back([&] {
      for (int i = 0; i < 2000 && !stop.load(); ++i) {
        const EventToken t = e.Add([] {});
        e.Remove(t);
      }
    });
  int raises = 0;
  for (; raises < 20000; ++raises) e.Raise();
  stop = true;
  for (auto& t : writers) t.join();
  EXPECT_EQ(kept.load(), raises);
  EXPECT_EQ(e.Count(), 1u);
}

// An owner leaving an event it alone listened to (a ragdoll's rig letting go
// of a broken bone), or removing what is not there, must not reach the heap.
TEST(EventTest, RemovingTheLastOrAnAbsentEntryAllocatesNothing) {
  std::vector<std::string> log;
  Listener l{&log};
  Listener other{&log};
  Event<int> e;
  e.Add(&l, &Listener::OnA);
  e.Add(&l, &Listener::OnB);
#if TW_ALLOC_COUNTER
  const std::size_t before = Bench::ThreadAllocationCount();
#endif
  e.Remove(&other, &Listener::OnA);  // absent
  e.Remove(&l, &Listener::OnA);      // copies the one left
#if TW_ALLOC_COUNTER
  const std::size_t afterCopy = Bench::ThreadAllocationCount();
  EXPECT_GT(afterCopy, before);
#endif
  e.Remove(&l, &Listener::OnB);  // the last
  e.Remove(&l, &Listener::OnB);  // now absent
#if TW_ALLOC_COUNTER
  EXPECT_EQ(Bench::ThreadAllocationCount(), afterCopy);
#endif
  EXPECT_FALSE(e.HasSubscribers());
  e.Raise(1);
  EXPECT_TRUE(log.empty());
}

}  // namespace
