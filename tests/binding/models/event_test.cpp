/*
 * Raises model events and compares what the listeners recorded: who ran, in which order and with
 * which payload. Listeners write into a Calls log, a vector or a counter captured by reference, so
 * those locals have to outlive the last raise. ClipEvent carries a shared pointer as its payload,
 * which lets the preset test compare object identity instead of equal contents. The remaining
 * tests cover a throwing listener, removal of a doubled callback and the event's refusal to hold
 * state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "binding/models/members.hpp"
#include "binding/models/register_member_types.hpp"
#include "tests/binding/models/model_helpers.hpp"

using namespace ModelTests;

namespace {

// A payload of a reference type: every listener must see the same object.
struct Clip {
  int id = 0;
};
using ClipHandle = std::shared_ptr<Clip>;

class ClipEvent final : public Runtime::DataModelEventPreset<ClipHandle> {
  TW_MVVM_MEMBER(ClipEvent)
};
ENGINE_REGISTER(ClipEvent, "Tests.Models.ClipEvent", "Tests", .Base<Runtime::DataModelEventPreset<ClipHandle>>())

template <typename T>
void Listen(Runtime::DataModelEvent<T>& e, Calls& calls) {
  e.GenericInvoked().Add([&calls](const T& x) { calls("generic " + ::testing::PrintToString(x)); });
  e.Invoked().Add([&calls] { calls("invoked"); });
}

TEST(DataModelEvent, RaisingOrderByKindAndCall) {
  Calls calls;
  Runtime::IntEvent e;
  e.Invoke();
  e.Invoke(1);  // nobody listens: nothing happens
  Listen(e, calls);
  e.Invoke(7);
  EXPECT_EQ(calls.log, (std::vector<std::string>{"generic 7", "invoked"}));
  // Without this the entries of the first raise would still be in the log when the payload-free
  // raise is compared.
  calls.log.clear();
  e.Invoke();
  EXPECT_EQ(calls.log, (std::vector<std::string>{"invoked"})) << "Invoke() without a payload skips GenericInvoked";

  Runtime::VoidEvent v;
  int count = 0;
  v.Invoked().Add([&] { ++count; });
  v.Invoke();
  EXPECT_EQ(count, 1);
}

TEST(DataModelEvent, PresetHandsOutItsPayload) {
  ClipEvent e;
  e.Preset = std::make_shared<Clip>(Clip{1});
  std::vector<const Clip*> seen;
  Calls calls;
  e.GenericInvoked().Add([&](const ClipHandle& c) { seen.push_back(c.get()); calls("generic"); });
  e.GenericInvoked().Add([&](const ClipHandle& c) { seen.push_back(c.get()); });
  e.Invoked().Add([&] { calls("invoked"); });
  // Holding a second handle keeps the original payload at hand, so the last check can tell whether
  // Preset was replaced.
  const ClipHandle preset = e.Preset;
  e.Invoke();
  // Two typed listeners push one pointer each, but just the first also logs, hence two pointers
  // and a single "generic".
  EXPECT_EQ(seen, (std::vector<const Clip*>{preset.get(), preset.get()})) << "the same object to every listener";
  EXPECT_EQ(calls.log, (std::vector<std::string>{"generic", "invoked"}));
  seen.clear();
  auto other = std::make_shared<Clip>(Clip{2});
  e.Invoke(other);
  EXPECT_EQ(seen, (std::vector<const Clip*>{other.get(), other.get()}));
  EXPECT_EQ(e.Preset, preset) << "Invoke(x) neither uses nor changes the preset";
}

TEST(DataModelEvent, ThrowingListenerStopsTheRaise) {
  Runtime::StringEvent e;
  Calls calls;
  // The thrower is added first, so both other listeners are still waiting when the exception
  // leaves Invoke; the empty log shows that neither ran.
  e.GenericInvoked().Add([](const std::string&) { throw std::runtime_error("no"); });
  e.GenericInvoked().Add([&](const std::string&) { calls("second"); });
  e.Invoked().Add([&] { calls("invoked"); });
  EXPECT_THROW(e.Invoke(std::string("x")), std::runtime_error);
  EXPECT_TRUE(calls.log.empty());
}

TEST(DataModelEvent, CallbackAddedTwiceRemovedOnceRunsOnce) {
  Runtime::VoidEvent e;
  struct Counter {
    int count = 0;
    void Hit() { ++count; }
  } counter;
  // Object and member pointer together identify the callback. Two additions make two entries and
  // Remove takes away one, so a raise hits 2 - 1 = 1 time.
  e.Invoked().Add(&counter, &Counter::Hit);
  e.Invoked().Add(&counter, &Counter::Hit);
  e.Invoked().Remove(&counter, &Counter::Hit);
  e.Invoke();
  EXPECT_EQ(counter.count, 1);
}

TEST(DataModelEvent, HoldsNoState) {
  Runtime::BoolEvent e;
  EXPECT_FALSE(e.SaveState());
  EXPECT_THROW(e.State(), Engine::NotSupportedError);
  EXPECT_THROW(e.DefaultState(), Engine::NotSupportedError);
  e.SetState(Engine::Value(true));  // ignored
  // Type descriptors are compared by address, which relies on a single descriptor per type.
  EXPECT_EQ(&e.GetGenericType(), &Engine::TypeOf<bool>());
  EXPECT_EQ(Runtime::VoidEvent().GetGenericType().fullName, "System.Void");
  EXPECT_EQ(Runtime::VoidEvent::StaticType().fullName, "Tarnwick.MVVM.Runtime.VoidEvent");
  EXPECT_EQ(Runtime::IntEvent::StaticType().base, &Runtime::DataModelEvent<int>::StaticType());
}

}  // namespace
