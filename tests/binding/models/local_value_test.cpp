/*
 * Tests two value holders that offer the property interface without being model members
 * themselves. LocalProperty owns its value and notifies listeners on change; ValueProvider either
 * owns a constant or forwards to a member through a shared Property reference, depending on its
 * mode. The tests set values, then compare the logged notifications, the value read back and the
 * error type for operations that the current mode does not support.
 */
#include <gtest/gtest.h>

#include <limits>

#include "binding/models/local_property.hpp"
#include "binding/models/value_provider.hpp"
#include "tests/binding/models/model_helpers.hpp"

using namespace ModelTests;
using Runtime::LocalProperty;
using Runtime::ValueProvider;

namespace {

// Both kinds of listener write into one log, so a single comparison checks their order as well as
// the old and new values.
template <typename T>
void Listen(Runtime::IDataModelProperty<T>& p, Calls& calls) {
  p.VoidValueChanged().Add([&calls] { calls("void"); });
  p.ValueChanged().Add([&calls](const T& o, const T& n) { calls(::testing::PrintToString(o) + "->" + ::testing::PrintToString(n)); });
}

TEST(LocalProperty, NotifiesLikeAModelProperty) {
  LocalProperty<int> p(3);
  Calls calls;
  Listen(p, calls);
  // Setting the value it already has raises nothing.
  p.SetValue(3);
  EXPECT_TRUE(calls.log.empty());
  p.SetValue(4);
  EXPECT_EQ(calls.log, (std::vector<std::string>{"void", "3->4"}));
  calls.log.clear();
  // Raises both events without a change, so old and new value are the same 4.
  p.InvokeUpdate();
  EXPECT_EQ(calls.log, (std::vector<std::string>{"void", "4->4"}));
  calls.log.clear();
  p.SetValueWithoutNotify(8);
  EXPECT_EQ(static_cast<const int&>(p), 8);
  EXPECT_TRUE(calls.log.empty());
}

TEST(LocalProperty, FloatEqualityAndCreationCallback) {
  // Equality here treats NaN as equal to NaN, unlike the == operator, and 0 as equal to -0, so
  // neither SetValue below counts as a change.
  LocalProperty<float> p(std::numeric_limits<float>::quiet_NaN());
  int count = 0;
  p.VoidValueChanged().Add([&] { ++count; });
  p.SetValue(std::numeric_limits<float>::quiet_NaN());
  // Silent on purpose: going from NaN to 0 is a change and would raise the counter.
  p.SetValueWithoutNotify(0.f);
  p.SetValue(-0.f);
  EXPECT_EQ(count, 0);

  std::vector<std::pair<bool, bool>> seen;
  LocalProperty<bool> flag([&](const bool& o, const bool& n) { seen.emplace_back(o, n); });
  EXPECT_TRUE(seen.empty()) << "not called at creation";
  // A bool starts as false, so this is no change; the one logged pair comes from the next line.
  flag.SetValue(false);
  flag.SetValue(true);
  EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{false, true}}));
}

TEST(LocalProperty, ObjectValueNeedsExactlyT) {
  LocalProperty<int> p(1);
  // A double is not converted to int even when it holds a whole number, and an empty value fails
  // with a different error. Both leave the stored 1 alone.
  EXPECT_THROW(p.SetObjectValue(Engine::Value(1.0)), Engine::InvalidCastError);
  EXPECT_THROW(p.SetObjectValue(Engine::Value()), Engine::NullReferenceError);
  EXPECT_EQ(p.Value(), 1);
  p.SetObjectValue(Engine::Value(std::int32_t{2}));
  EXPECT_EQ(p.ObjectValue(), Engine::Value(std::int32_t{2}));
}

TEST(ValueProvider, ConstantMode) {
  ValueProvider<int> p(10);
  EXPECT_FALSE(p.InPropertyMode());
  EXPECT_EQ(p.Value(), 10);
  p.SetValue(11);
  EXPECT_EQ(p.GetValue(), 11);
  p.SetObjectValue(Engine::Value(std::int32_t{12}));
  EXPECT_EQ(static_cast<const int&>(p), 12);
  EXPECT_EQ(p.ObjectValue(), Engine::Value(std::int32_t{12}));
  // A constant has no change events, so asking for them throws, as does raising an update.
  EXPECT_THROW(p.ValueChanged(), Engine::NotSupportedError);
  EXPECT_THROW(p.VoidValueChanged(), Engine::NotSupportedError);
  EXPECT_THROW(p.InvokeUpdate(), Engine::NotSupportedError);
  EXPECT_EQ(p.Property(), nullptr);
  ValueProvider<int> copy = p;
  copy.SetValue(1);
  EXPECT_EQ(p.Value(), 12) << "each copy carries its own constant";
}

TEST(ValueProvider, PropertyModeFollowsTheMember) {
  auto member = Member<Members::IntProperty>("coins");
  auto reference = std::make_shared<Runtime::Property<int>>();
  reference->SetReference(member);
  ValueProvider<int> p(reference);
  EXPECT_TRUE(p.InPropertyMode());
  int heard = 0;
  // Listens on the member itself, not on the provider, to show that writes through the provider
  // arrive there and notify, or stay silent, as requested.
  member->VoidValueChanged().Add([&] { ++heard; });
  p.SetValueWithoutNotify(8);
  EXPECT_EQ(member->Value(), 8);
  EXPECT_EQ(p.Value(), 8);
  EXPECT_EQ(heard, 0);
  p.SetValue(9);
  EXPECT_EQ(heard, 1);
  int typed = 0;
  p.ValueChanged().Add([&](const int&, const int&) { ++typed; });
  p.InvokeUpdate();
  EXPECT_EQ(typed, 1);

  ValueProvider<int> copy = p;
  auto other = Member<Members::IntProperty>("other");
  // Provider and copy hold the same reference object. Pointing it at the other member moves both,
  // so the copy reads 0 instead of 9.
  reference->SetReference(other);
  EXPECT_EQ(copy.Value(), 0) << "copies share the reference object";
}

TEST(ValueProvider, ZeroAndUnknownModes) {
  // Default construction gives property mode with no reference object, while the next case has a
  // reference object that points at no member. Reading fails the same way in both.
  ValueProvider<int> zero;
  EXPECT_TRUE(zero.InPropertyMode());
  EXPECT_THROW(zero.Value(), Engine::NullReferenceError);

  ValueProvider<int> unbound(std::make_shared<Runtime::Property<int>>());
  EXPECT_THROW(unbound.Value(), Engine::NullReferenceError);

  // A mode value outside the enumeration, as broken content could hold.
  ValueProvider<int> odd = Engine::FromValue<ValueProvider<int>>([] {
    Engine::Value v = Engine::ToValue(ValueProvider<int>(5));
    *v.record().Find("_mode") = Engine::Value(Engine::EnumValue{&Engine::TypeOf<Runtime::ValueProviderMode>(), 2});
    return v;
  }());
  EXPECT_FALSE(odd.InPropertyMode());
  EXPECT_THROW(odd.Value(), Engine::NotSupportedError);
  EXPECT_THROW(odd.SetValue(1), Engine::NotSupportedError);
  EXPECT_THROW(odd.SetObjectValue(Engine::Value(std::int32_t{1})), Engine::NotSupportedError);
  EXPECT_THROW(odd.ValueChanged(), Engine::NotSupportedError);
}

}  // namespace
