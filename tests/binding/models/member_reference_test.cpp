/*
 * Checks the references through which other code reaches model members: Property,
 * CollectionProperty and Event. A reference forwards values, listeners and raises to the member it
 * points at, and reports failures by kind: a null reference error when unbound, an invalid cast
 * when the member has another value type. There are two ways to bind, and they differ in
 * strictness: SetReference checks the kind of member, while SetLink also checks the value type,
 * then clears and logs a link that does not fit. Expected errors are read through a log capture.
 */
#include <gtest/gtest.h>

#include "binding/models/member_reference.hpp"
#include "binding/models/register_member_types.hpp"
#include "engine/log.hpp"
#include "tests/binding/models/model_helpers.hpp"

using namespace ModelTests;
using Runtime::CollectionProperty;
using Runtime::Event;
using Runtime::Property;

namespace {

// Its value type derives from Component, which the validation test needs for a link that passes
// the type check and still fails typed access.
class TransformProperty final : public Runtime::DataModelProperty<Engine::Ref<Engine::Transform>> {
  TW_MVVM_MEMBER(TransformProperty)
};
ENGINE_REGISTER(TransformProperty, "Tests.Models.TransformProperty", "Tests",
                .Base<Runtime::DataModelProperty<Engine::Ref<Engine::Transform>>>())

TEST(MemberReference, PropertyForwardsToItsMember) {
  auto member = Member<Members::IntProperty>("coins");
  Property<int> coins;
  coins.SetReference(member);
  int heard = 0;
  // Added through the reference, but heard for changes of the member it points at.
  coins.VoidValueChanged().Add([&] { ++heard; });
  std::vector<std::pair<int, int>> changes;
  coins.ValueChanged().Add([&](const int& o, const int& n) { changes.emplace_back(o, n); });
  coins.SetValue(5);
  // Equal to the current value, so neither heard nor changes grows.
  coins.SetValue(5);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{0, 5}}));
  coins.SetValueWithoutNotify(6);
  EXPECT_EQ(coins.Value(), 6);
  EXPECT_EQ(member->Value(), 6);
  EXPECT_EQ(heard, 1);
  const int read = coins;
  EXPECT_EQ(read, 6);
  // Raises without a change, which shows up as the pair 6 and 6.
  coins.InvokeUpdate();
  EXPECT_EQ(changes.back(), (std::pair<int, int>{6, 6}));
  coins.SetObjectValue(Engine::Value(std::int32_t{9}));
  EXPECT_EQ(member->Value(), 9);
}

TEST(MemberReference, TypedOperationsNeedTheExactTypedMember) {
  auto speed = Member<Members::FloatProperty>("speed");
  speed->SetValueWithoutNotify(1.5f);
  Property<int> wrong;
  // A float member is still a property, so the binding is accepted here; the mismatch surfaces
  // when a typed operation is used.
  wrong.SetReference(speed);
  EXPECT_TRUE(wrong.HasReference());
  EXPECT_THROW(wrong.Value(), Engine::InvalidCastError);
  EXPECT_THROW(wrong.SetValue(1), Engine::InvalidCastError);
  EXPECT_THROW(wrong.ValueChanged(), Engine::InvalidCastError);
  EXPECT_EQ(wrong.ObjectValue(), Engine::Value(1.5f)) << "the untyped view still works";
  // Needs no value type, so it must not throw on the mismatched member.
  wrong.InvokeUpdate();

  // Unbound and wrongly typed references fail with different errors, so a caller can tell the two
  // apart.
  Property<int> unbound;
  EXPECT_FALSE(unbound.HasReference());
  EXPECT_EQ(unbound.Reference(), nullptr);
  EXPECT_THROW(unbound.Value(), Engine::NullReferenceError);
  EXPECT_THROW(unbound.ObjectValue(), Engine::NullReferenceError);
  EXPECT_THROW(unbound.VoidValueChanged(), Engine::NullReferenceError);
}

TEST(MemberReference, ReferenceWriteOfTheWrongKindUnbinds) {
  auto event = Member<Runtime::VoidEvent>("e");
  auto coins = Member<Members::IntProperty>("c");
  Property<int> property;
  // Bound to a fitting member first, so the next line shows that a write of the wrong kind clears
  // the old binding and does not merely get ignored.
  property.SetReference(coins);
  property.SetReference(event);
  EXPECT_FALSE(property.HasReference());
  Event<> e;
  e.SetReference(coins);
  EXPECT_FALSE(e.HasReference());
  Property<> any;
  auto list = Member<Members::IntCollectionProperty>("list");
  any.SetReference(list);
  EXPECT_TRUE(any.HasReference()) << "collections are properties too";
}

TEST(MemberReference, ReferenceIntoADestroyedModelReadsUnbound) {
  auto* model = Model("M", {Member<Members::IntProperty>("coins")});
  Property<int> coins;
  coins.SetReference(model->_members[0]);
  ASSERT_TRUE(coins.HasReference());
  // Nobody resets the reference, yet it must read as unbound once the model that owns the member
  // is gone.
  Engine::DestroyImmediate(model);
  EXPECT_FALSE(coins.HasReference());
  EXPECT_THROW(coins.Value(), Engine::NullReferenceError);
}

TEST(MemberReference, CollectionForwardsAndIsEmptyWhenUnbound) {
  CollectionProperty<int> unbound;
  // Reading an unbound collection is allowed and shows it empty and writable; changing it throws.
  EXPECT_EQ(unbound.Count(), 0);
  EXPECT_FALSE(unbound.IsReadOnly());
  EXPECT_THROW(unbound.Add(1), Engine::NullReferenceError);

  auto member = Member<Members::IntCollectionProperty>("list");
  CollectionProperty<int> list;
  list.SetReference(member);
  std::vector<int> added;
  list.ItemAdded().Add([&](const int& i) { added.push_back(i); });
  list.Add(4);
  // Inserting at the front makes the contents 3, 4, while the listener saw the items in call
  // order, 4 and then 3.
  list.Insert(0, 3);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0], 3);
  EXPECT_EQ(list.Value(), (std::vector<int>{3, 4}));
  EXPECT_EQ(added, (std::vector<int>{4, 3}));
  EXPECT_TRUE(list.Remove(4));
  int sum = 0;
  for (int i : list) sum += i;
  EXPECT_EQ(sum, 3);
}

TEST(MemberReference, EventsForwardAndPresetsHandOutTheirPayload) {
  class NumberPreset final : public Runtime::DataModelEventPreset<int> {
   public:
    // The local class is not registered as a type of its own, so it answers with the type it
    // inherits from its base.
    const Engine::TypeInfo& GetType() const override { return StaticType(); }
  };
  auto preset = Member<NumberPreset>("p");
  preset->Preset = 42;
  Event<int> e;
  e.SetReference(preset);
  Calls calls;
  e.GenericInvoked().Add([&](const int& x) { calls("generic " + std::to_string(x)); });
  e.Invoked().Add([&] { calls("invoked"); });
  // With no argument the member's preset payload 42 is handed out; the later Invoke(1) replaces it
  // for that raise.
  e.Invoke();
  EXPECT_EQ(calls.log, (std::vector<std::string>{"generic 42", "invoked"}));
  calls.log.clear();
  e.Invoke(1);
  EXPECT_EQ(calls.log, (std::vector<std::string>{"generic 1", "invoked"}));

  Event<int> onVoid;
  auto voidEvent = Member<Runtime::VoidEvent>("v");
  onVoid.SetReference(voidEvent);
  onVoid.Invoke();  // the untyped operations work on any event
  // A void event has no typed payload, so passing one through Event<int> is a cast error.
  EXPECT_THROW(onVoid.Invoke(1), Engine::InvalidCastError);
  Event<> unbound;
  EXPECT_THROW(unbound.Invoke(), Engine::NullReferenceError);
}

TEST(MemberTypeValidation, LoadedLinksThatDoNotFitAreClearedAndLogged) {
  auto* transformHolder = Engine::SceneObject::Create("t");
  auto transformMember = Member<TransformProperty>("t");
  transformMember->SetValueWithoutNotify(transformHolder->transform());
  auto* model = Model("M", {Member<Members::IntProperty>("int"), Member<Runtime::VoidEvent>("void"),
                            Member<Runtime::IntEvent>("intEvent"), Member<Members::IntCollectionProperty>("ints"),
                            transformMember});
  // One row of the validation table. A null logged text together with kept set demands a log
  // without errors; with kept unset the log is not compared.
  struct Case {
    const char* what;
    // A factory, because the rows need different reference types and each run starts from a fresh,
    // unbound one.
    std::function<std::unique_ptr<Runtime::DataModelMemberReference>()> make;
    const char* member;
    bool kept;
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"float property on an int member", [] { return std::make_unique<Property<float>>(); }, "int", false,
       "DataModelFieldValidator: invalid type reference, actual type was Tarnwick.MVVM.Runtime.Members.IntProperty, and "
       "target type is System.Single"},
      {"int property on an int member", [] { return std::make_unique<Property<int>>(); }, "int", true, nullptr},
      {"int event on a void event", [] { return std::make_unique<Event<int>>(); }, "void", false,
       "DataModelFieldValidator: invalid type reference, actual type was Tarnwick.MVVM.Runtime.VoidEvent, and target "
       "type is System.Int32"},
      {"int event on an int event", [] { return std::make_unique<Event<int>>(); }, "intEvent", true, nullptr},
      {"int collection on an int property", [] { return std::make_unique<CollectionProperty<int>>(); }, "int", false,
       "DataModelFieldValidator: invalid type reference, actual type was Tarnwick.MVVM.Runtime.Members.IntProperty, and "
       "target type is System.Int32"},
      {"int collection on an int collection", [] { return std::make_unique<CollectionProperty<int>>(); }, "ints", true,
       nullptr},
      {"component property on a transform member",
       [] { return std::make_unique<Property<Engine::Ref<Engine::Component>>>(); }, "t", true, nullptr},
      {"missing member", [] { return std::make_unique<Property<float>>(); }, "absent", false, nullptr},
  };
  for (const auto& c : cases) {
    auto reference = c.make();
    // Created anew for each row, so the expected count of one error covers that row alone.
    Engine::LogCapture log;
    // Binding by link runs the type check that SetReference skips: a float property on the "int"
    // member ends up unbound here.
    reference->SetLink(Runtime::DataModelMemberLink{Engine::Ref<Runtime::DataModel>(model), c.member});
    EXPECT_EQ(reference->HasReference(), c.kept) << c.what;
    if (c.logged) {
      ASSERT_EQ(log.Count(Engine::LogLevel::Error), 1u) << c.what;
      EXPECT_EQ(log.entries()[0].message, c.logged);
    } else if (c.kept) {
      EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u) << c.what;
    }
  }

  // A derived value type passes the check but fails the typed operations.
  Property<Engine::Ref<Engine::Component>> component;
  // The link is kept because a Transform is a Component, but typed access needs a member whose
  // value type is exactly Ref<Component>, and this one holds Ref<Transform>.
  component.SetLink({model, "t"});
  EXPECT_THROW(component.Value(), Engine::InvalidCastError);
  // An empty link, or one whose model is gone, is left alone without a report.
  Engine::LogCapture log;
  Property<float> empty;
  empty.SetLink({});
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
}

TEST(MemberReference, LinkReadsBackTheModelAndGuid) {
  auto* model = Model("M", {Member<Members::IntProperty>("coins")});
  Property<int> coins;
  coins.SetReference(model->_members[0]);
  // The link is derived from the bound member: its owning model plus its GUID.
  const Runtime::DataModelMemberLink link = coins.GetLink();
  EXPECT_EQ(link.model.Get(), model);
  EXPECT_EQ(link.member, "coins");
  EXPECT_EQ(coins.ToString(), "Tarnwick.MVVM.Runtime.Property`1[[System.Int32]]");
  // An unbound reference still yields a link, with no model in it.
  EXPECT_EQ(Property<>().GetLink().model.Get(), nullptr);
}

}  // namespace
