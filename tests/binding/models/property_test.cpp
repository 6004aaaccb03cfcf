/*
 * Exercises single properties: when they notify and in what order, when two values count as equal,
 * which boxed states they take, and under which names their types are registered. SetValue and
 * SetState raise nothing if the value is equal; otherwise the new value is stored, then the void
 * listeners run, then the typed ones. SetValueWithoutNotify skips the listeners. Most tests
 * therefore set a start value quietly, attach listeners and then check the calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "binding/models/members.hpp"
#include "binding/models/register_member_types.hpp"
#include "engine/component.hpp"
#include "tests/binding/models/model_helpers.hpp"

using namespace ModelTests;
using Runtime::DataModelProperty;

namespace {

// High is 3, which lets a later test show that a boxed plain 3 is not accepted as a Rank.
enum class Rank { Low = 0, High = 3 };
ENGINE_ENUM_TYPE(Rank)
ENGINE_REGISTER_ENUM(Rank, "Tests.Models.Rank", "Tests", {"Low", 0}, {"High", 3})
[[maybe_unused]] const bool rankRegistered = Runtime::RegisterMemberTypes<Rank>();

// Listens to both lists of a property and records them as "void" and "old->new".
template <typename T>
void Listen(DataModelProperty<T>& p, Calls& calls) {
  // The listeners keep a reference to calls, so it has to exist whenever the property notifies.
  p.VoidValueChanged().Add([&calls] { calls("void"); });
  p.ValueChanged().Add([&calls](const T& o, const T& n) { calls(::testing::PrintToString(o) + "->" + ::testing::PrintToString(n)); });
}

TEST(DataModelProperty, NotifiesOnlyOnRealChangeVoidFirst) {
  Members::IntProperty p;
  Calls calls;
  Listen(p, calls);
  // A new int property already holds 0.
  p.SetValue(0);
  EXPECT_TRUE(calls.log.empty()) << "setting the current value raises nothing";
  p.SetValue(5);
  EXPECT_EQ(calls.log, (std::vector<std::string>{"void", "0->5"}));
  calls.log.clear();
  // Raises both lists without a change, so old and new value are the same: "5->5".
  p.InvokeUpdate();
  EXPECT_EQ(calls.log, (std::vector<std::string>{"void", "5->5"}));
  calls.log.clear();
  // The quiet write still moves the value that later writes are compared with, so SetValue(6)
  // finds no change.
  p.SetValueWithoutNotify(6);
  p.SetValue(6);
  EXPECT_TRUE(calls.log.empty());
  EXPECT_EQ(p.Value(), 6);
}

TEST(DataModelProperty, VoidListenersAllRunBeforeTypedOnes) {
  Members::IntProperty p;
  Calls calls;
  // Typed and void listeners are added in turn. The expected order can come only from two separate
  // lists, each run in the order of adding, with the void list first.
  p.ValueChanged().Add([&](const int&, const int&) { calls("typed1"); });
  p.VoidValueChanged().Add([&] { calls("void1"); });
  p.ValueChanged().Add([&](const int&, const int&) { calls("typed2"); });
  p.VoidValueChanged().Add([&] { calls("void2"); });
  p.SetValue(1);
  EXPECT_EQ(calls.log, (std::vector<std::string>{"void1", "void2", "typed1", "typed2"}));
}

TEST(DataModelProperty, FloatAndVectorEquality) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    float from, to;
    bool notifies;
  };
  // Float properties treat NaN as equal to NaN, unlike the == operator. With plain == the first
  // case would notify on every write. Zero and minus zero count as equal.
  const Case cases[] = {
      {"NaN to NaN", nan, nan, false},
      {"+0 to -0", 0.f, -0.f, false},
      {"1 to 2", 1.f, 2.f, true},
      {"1 to NaN", 1.f, nan, true},
  };
  for (const auto& c : cases) {
    Members::FloatProperty p;
    p.SetValueWithoutNotify(c.from);
    int count = 0;
    p.VoidValueChanged().Add([&] { ++count; });
    p.SetValue(c.to);
    EXPECT_EQ(count, c.notifies ? 1 : 0) << c.what;
  }

  Members::Vector3Property v;
  // Here the float rule for NaN does not apply to the components, so both writes below notify
  // although the vector looks the same.
  v.SetValueWithoutNotify(Engine::Vector3(nan, 0, 0));
  int count = 0;
  v.ValueChanged().Add([&](const Engine::Vector3&, const Engine::Vector3&) { ++count; });
  v.SetValue(Engine::Vector3(nan, 0, 0));
  v.SetValue(Engine::Vector3(nan, 0, 0));
  EXPECT_EQ(count, 2) << "a vector with a NaN component never equals, so it always notifies";
}

TEST(DataModelProperty, ThrowingListenerEndsNotificationButValueStays) {
  Members::IntProperty p;
  Calls calls;
  p.VoidValueChanged().Add([&] { calls("void1"); });
  p.VoidValueChanged().Add([] { throw std::runtime_error("listener failed"); });
  p.VoidValueChanged().Add([&] { calls("void3"); });
  p.ValueChanged().Add([&](const int&, const int&) { calls("typed"); });
  // The exception passes through SetValue to the caller and cuts off the rest, typed listeners
  // included. The value was stored before the listeners ran, so a caller that catches the
  // exception must not assume the old value is still there.
  EXPECT_THROW(p.SetValue(4), std::runtime_error);
  EXPECT_EQ(calls.log, (std::vector<std::string>{"void1"}));
  EXPECT_EQ(p.Value(), 4);
}

TEST(DataModelProperty, SaveStateByFlagAndValueType) {
  // SaveState needs both the flag and a value type that can be saved. Vectors, object references
  // and curves answer false even with the flag set.
  auto saved = [](auto member, bool flag) {
    member._saveState = flag;
    return member.SaveState();
  };
  EXPECT_TRUE(saved(Members::IntProperty(), true));
  EXPECT_FALSE(saved(Members::IntProperty(), false));
  EXPECT_TRUE(saved(Members::StringProperty(), true));
  EXPECT_TRUE(saved(Members::DoubleProperty(), true));
  EXPECT_TRUE(saved(DataModelProperty<Rank>(), true)) << "enumerations are saved";
  EXPECT_FALSE(saved(Members::Vector3Property(), true));
  EXPECT_FALSE(saved(Members::ComponentProperty(), true));
  EXPECT_FALSE(saved(Members::ObjectProperty(), true));
  EXPECT_FALSE(saved(Members::SpriteProperty(), true));
  EXPECT_FALSE(saved(Members::CameraProperty(), true));
  EXPECT_FALSE(saved(Members::AnimationCurveProperty(), true));
  Members::SpriteCollectionProperty sprites;
  // A collection goes by its item type, so a list of sprites is not saved either.
  sprites._saveState = true;
  EXPECT_FALSE(sprites.SaveState());
}

TEST(DataModelProperty, StateWriteNeedsExactlyT) {
  Members::IntProperty p;
  p.SetValueWithoutNotify(3);
  int count = 0;
  p.VoidValueChanged().Add([&] { ++count; });
  // Neither 7 is converted, though both would fit an int. An empty value is a different error,
  // because an int has no form for "none".
  EXPECT_THROW(p.SetState(Engine::Value(std::int64_t{7})), Engine::InvalidCastError);
  EXPECT_THROW(p.SetState(Engine::Value(7.0f)), Engine::InvalidCastError);
  EXPECT_THROW(p.SetState(Engine::Value()), Engine::NullReferenceError);
  // All three refusals come before the write, so neither the value nor the listeners are touched.
  EXPECT_EQ(p.Value(), 3);
  EXPECT_EQ(count, 0);
  p.SetState(Engine::Value(std::int32_t{7}));
  EXPECT_EQ(p.Value(), 7);
  EXPECT_EQ(count, 1) << "the state is assigned through the notifying setter";
  EXPECT_EQ(p.State(), Engine::Value(std::int32_t{7}));
  EXPECT_EQ(p.ObjectValue(), Engine::Value(std::int32_t{7}));

  DataModelProperty<Rank> rank;
  // 3 is the number behind Rank::High, but a boxed int is not a boxed Rank. ToValue keeps the
  // enumeration type.
  EXPECT_THROW(rank.SetState(Engine::Value(std::int32_t{3})), Engine::InvalidCastError);
  rank.SetState(Engine::ToValue(Rank::High));
  EXPECT_EQ(rank.Value(), Rank::High);

  Members::StringProperty text;
  text.SetValueWithoutNotify("x");
  // Unlike an int, a text property takes an empty value.
  text.SetState(Engine::Value());
  EXPECT_EQ(text.Value(), "") << "a missing text reads as empty";
}

TEST(DataModelProperty, ObjectReferencesCompareByIdentityAndAcceptDerived) {
  auto* a = Engine::SceneObject::Create("a");
  auto* b = Engine::SceneObject::Create("b");
  Members::ComponentProperty p;
  int count = 0;
  p.VoidValueChanged().Add([&] { ++count; });
  // The value is boxed as a transform reference while the property holds components; a derived
  // type is accepted.
  p.SetState(Engine::ToValue(Engine::Ref<Engine::Transform>(a->transform())));
  EXPECT_EQ(p.Value().Get(), a->transform()) << "a transform is a component";
  // The same transform, now through a component reference, is no change, so the count stays at 1.
  p.SetValue(Engine::Ref<Engine::Component>(a->transform()));
  EXPECT_EQ(count, 1);
  p.SetValue(Engine::Ref<Engine::Component>(b->transform()));
  EXPECT_EQ(count, 2);
  // The scene object owns a transform but is not a component itself.
  EXPECT_THROW(p.SetState(Engine::ToValue(Engine::Ref<Engine::SceneObject>(a))), Engine::InvalidCastError);
  p.SetState(Engine::Value());
  EXPECT_EQ(p.Value().Get(), nullptr) << "none is accepted for object references";
}

TEST(DataModelProperty, GuidHashFollowsTheCurrentValue) {
  auto p = Member<Members::IntProperty>("3f2a9c1e-0000-4000-8000-000000000001");
  EXPECT_EQ(p->GUIDHash(), Tarnwick::Core::Runtime::GUIDField::StringToHash(p->GUID()));
  // Changing the GUID has to change the hash too; one kept from the first text would fail below.
  // The last check also shows that the run-time and compile-time hash functions agree.
  p->_guid.SetUserDefinedID("coins");
  EXPECT_EQ(p->GUID(), "coins");
  EXPECT_EQ(p->GUIDHash(), Tarnwick::Core::Runtime::GUIDField::StringToHashConstexpr("coins"));
}

TEST(DataModelProperty, RegisteredNamesAndGenericTypes) {
  struct Case {
    const Engine::TypeInfo& type;
    const char* fullName;
  };
  // A named class such as IntProperty is registered apart from the template it builds on, whose
  // name carries the value type in brackets. For references that is the object type,
  // Engine.Sprite, not the Ref around it.
  const Case cases[] = {
      {Members::IntProperty::StaticType(), "Tarnwick.MVVM.Runtime.Members.IntProperty"},
      {DataModelProperty<int>::StaticType(), "Tarnwick.MVVM.Runtime.DataModelProperty`1[[System.Int32]]"},
      {Runtime::DataModelCollectionProperty<std::string>::StaticType(),
       "Tarnwick.MVVM.Runtime.DataModelCollectionProperty`1[[System.String]]"},
      {DataModelProperty<Rank>::StaticType(), "Tarnwick.MVVM.Runtime.DataModelProperty`1[[Tests.Models.Rank]]"},
      {Members::ComponentProperty::StaticType(), "Tarnwick.MVVM.Runtime.Members.ComponentProperty"},
      {Members::SpriteProperty::StaticType(), "Tarnwick.MVVM.Runtime.Members.SpriteProperty"},
      {Members::CameraProperty::StaticType(), "Tarnwick.MVVM.Runtime.Members.CameraProperty"},
      {Members::AnimationCurveProperty::StaticType(), "Tarnwick.MVVM.Runtime.Members.AnimationCurveProperty"},
      {Members::SpriteCollectionProperty::StaticType(), "Tarnwick.MVVM.Runtime.Members.SpriteCollectionProperty"},
      {DataModelProperty<Engine::AnimationCurve>::StaticType(),
       "Tarnwick.MVVM.Runtime.DataModelProperty`1[[Engine.AnimationCurve]]"},
      {Runtime::DataModelCollectionProperty<Engine::Ref<Engine::Sprite>>::StaticType(),
       "Tarnwick.MVVM.Runtime.DataModelCollectionProperty`1[[Engine.Sprite]]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.type.fullName, c.fullName);
    // Each name has to lead back to the same TypeInfo object, so addresses are compared.
    EXPECT_EQ(Engine::TypeRegistry::Find(c.fullName, "Tarnwick.MVVM.Runtime"), &c.type) << c.fullName;
  }
  EXPECT_TRUE(Runtime::DataModelMember::StaticType().IsAssignableFrom(Members::IntProperty::StaticType()));
  // The generic type is the object type behind the reference and, for a collection, that of its
  // items.
  EXPECT_EQ(&Members::ComponentProperty().GetGenericType(), &Engine::TypeOf<Engine::Component>());
  EXPECT_EQ(&Members::IntProperty().GetType(), &Members::IntProperty::StaticType());
  EXPECT_EQ(&Members::SpriteProperty().GetGenericType(), &Engine::TypeOf<Engine::Sprite>());
  EXPECT_EQ(&Members::CameraProperty().GetGenericType(), &Engine::TypeOf<Engine::Camera>());
  EXPECT_EQ(&Members::SpriteCollectionProperty().GetGenericType(), &Engine::TypeOf<Engine::Sprite>());
}

TEST(DataModelProperty, CurvesCompareByTheirKeys) {
  Members::AnimationCurveProperty p;
  p.SetValueWithoutNotify(Engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f));
  int count = 0;
  p.VoidValueChanged().Add([&] { ++count; });
  // Built separately with the same arguments, so only a comparison by content finds it equal.
  // EaseInOut takes the same four numbers and still counts as a change.
  p.SetValue(Engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f));
  EXPECT_EQ(count, 0) << "another curve with the same keys is no change";
  p.SetValue(Engine::AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f));
  EXPECT_EQ(count, 1);

  Members::AnimationCurveProperty copy;
  copy.SetState(p.State());
  EXPECT_EQ(copy.Value(), p.Value());
  // 0.25 lies between the two ends, so the shape of the curve is checked as well.
  EXPECT_FLOAT_EQ(copy.Value().Evaluate(0.25f), p.Value().Evaluate(0.25f));
  EXPECT_THROW(copy.SetState(Engine::ToValue(Engine::Vector3(1.f))), Engine::InvalidCastError);
  EXPECT_EQ(copy.Value(), p.Value()) << "a refused state changes nothing";
  copy.SetState(Engine::Value());
  EXPECT_EQ(copy.Value().length(), 0) << "a missing curve reads as one without keys";
}

TEST(DataModelProperty, SpritesAndCamerasCompareByIdentityAndRefuseOtherObjects) {
  auto* texture = Engine::Asset::CreateInstance<Engine::Texture2D>();
  // Both sprites share texture, rectangle and pivot, but they are two objects.
  Engine::Sprite* coin = Engine::Sprite::Create(texture, Engine::Rect{0, 0, 2, 2}, {0.5f, 0.5f});
  Engine::Sprite* twin = Engine::Sprite::Create(texture, Engine::Rect{0, 0, 2, 2}, {0.5f, 0.5f});
  Members::SpriteProperty sprite;
  int count = 0;
  sprite.VoidValueChanged().Add([&] { ++count; });
  sprite.SetState(Engine::ToValue(Engine::Ref<Engine::Sprite>(coin)));
  sprite.SetValue(Engine::Ref<Engine::Sprite>(coin));
  EXPECT_EQ(count, 1);
  sprite.SetValue(Engine::Ref<Engine::Sprite>(twin));
  EXPECT_EQ(count, 2) << "an equal-looking sprite is another object";
  EXPECT_THROW(sprite.SetState(Engine::ToValue(Engine::Ref<Engine::Texture2D>(texture))), Engine::InvalidCastError);
  // The property still refers to twin, which is destroyed at once, so the next line can already
  // see it as none.
  Engine::DestroyImmediate(twin);
  EXPECT_EQ(sprite.Value().Get(), nullptr) << "a destroyed sprite reads as none";

  auto* o = Engine::SceneObject::Create("view");
  auto* camera = o->AddComponent<Engine::Camera>();
  Members::CameraProperty view;
  view.SetState(Engine::ToValue(Engine::Ref<Engine::Camera>(camera)));
  EXPECT_EQ(view.Value().Get(), camera);
  // The transform sits on the same object as the camera, but it is not a camera, so the old value
  // stays.
  EXPECT_THROW(view.SetState(Engine::ToValue(Engine::Ref<Engine::Transform>(o->transform()))), Engine::InvalidCastError);
  EXPECT_EQ(view.Value().Get(), camera);

  Members::SpriteCollectionProperty sprites;
  // The empty reference is an item like any other and counts, which makes two.
  sprites.SetState(Engine::ToValue(std::vector<Engine::Ref<Engine::Sprite>>{coin, nullptr}));
  EXPECT_EQ(sprites.Count(), 2);
  // The array is declared as holding sprites but contains a texture. The answer is false, so the
  // items themselves are checked and not just the declared type. AcceptsState reports this without
  // throwing.
  EXPECT_FALSE(sprites.AcceptsState(Engine::Value::Array(
      &Engine::TypeOf<Engine::Ref<Engine::Sprite>>(), {Engine::ToValue(Engine::Ref<Engine::Texture2D>(texture))})));
  EXPECT_TRUE(sprites.Remove(coin));
  // The empty item is what remains.
  EXPECT_EQ(sprites.Count(), 1);
}

}  // namespace
