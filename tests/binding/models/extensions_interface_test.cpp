/*
 * Exercises helpers that work on members and references from the outside: clamping, finding a
 * clone's counterpart by GUID, reading components out of properties, and a generated-style
 * interface bound to a model by hashes. Models are built in memory with the Model and Member
 * helpers, references are pointed at their members, and results are compared by object identity.
 * WalletInterface keeps its reference objects while SetModel moves them from one model to the
 * next, and the log capture records which members could not be found.
 */
#include <gtest/gtest.h>

#include <limits>

#include "binding/models/data_model_interface.hpp"
#include "binding/models/local_property.hpp"
#include "binding/models/mvvm_extensions.hpp"
#include "binding/ui/data_model_bindable.hpp"
#include "engine/log.hpp"
#include "tests/binding/models/model_helpers.hpp"

using namespace ModelTests;
using Runtime::MVVMExtensions;
using Tarnwick::Core::Runtime::GUIDField;

namespace {

// Gives the component lookups a type that differs from the Transform a scene object also has.
class Marker final : public Engine::Component {
  ENGINE_OBJECT(Marker, Engine::Component)
};
ENGINE_REGISTER(Marker, "Tests.Models.Marker", "Tests")

TEST(MVVMExtensions, ClampWritesThroughTheNotifyingSetter) {
  Members::IntProperty i;
  // Set silently and before the listener is added, so the counter sees just the clamps: 5 becomes
  // 1 with one notification.
  i.SetValueWithoutNotify(5);
  int count = 0;
  i.VoidValueChanged().Add([&] { ++count; });
  MVVMExtensions::Clamp01(i);
  EXPECT_EQ(i.Value(), 1);
  EXPECT_EQ(count, 1);
  MVVMExtensions::Clamp(i, 0, 3);
  EXPECT_EQ(count, 1) << "nothing is raised when the value is inside the range";
  // A minimum above the maximum is refused before the value is touched, so i stays 1 although 1
  // lies outside both bounds.
  EXPECT_THROW(MVVMExtensions::Clamp(i, 3, 2), Engine::ArgumentError);
  EXPECT_EQ(i.Value(), 1);
  // EXPECT_THROW cannot look at the message, so the same call is repeated here to read it.
  try {
    MVVMExtensions::Clamp(i, 3, 2);
  } catch (const Engine::ArgumentError& e) {
    EXPECT_STREQ(e.what(), "'3' cannot be greater than 2.");
  }

  Runtime::LocalProperty<float> f(-0.5f);
  MVVMExtensions::Clamp0(f);
  EXPECT_EQ(f.Value(), 0.f);
  // Clamp0 without a maximum uses the largest finite float as its upper bound, so infinity is cut
  // down to it while -0.5 above was raised to 0.
  f.SetValue(std::numeric_limits<float>::infinity());
  MVVMExtensions::Clamp0(f);
  EXPECT_EQ(f.Value(), 3.4028235e38f);
  // NaN is neither below the lower bound nor above the upper one, so Clamp01 leaves it in place
  // and raises nothing. The listener is added after the NaN is stored to keep that change out of
  // the count.
  f.SetValue(std::numeric_limits<float>::quiet_NaN());
  int nanChanges = 0;
  f.VoidValueChanged().Add([&] { ++nanChanges; });
  MVVMExtensions::Clamp01(f);
  EXPECT_TRUE(std::isnan(f.Value()));
  EXPECT_EQ(nanChanges, 0);

  Members::LongProperty l;
  l.SetValueWithoutNotify(-4);
  MVVMExtensions::Clamp0(l, std::int64_t{10});
  EXPECT_EQ(l.Value(), 0);
  Members::DoubleProperty d;
  d.SetValueWithoutNotify(-1e308);
  MVVMExtensions::Clamp0(d);
  EXPECT_EQ(d.Value(), 0.0);
  d.SetValueWithoutNotify(std::numeric_limits<double>::infinity());
  MVVMExtensions::Clamp0(d);
  EXPECT_EQ(d.Value(), 1.7976931348623157e308);
}

TEST(MVVMExtensions, TryGetCloneFindsTheMemberOfTheSameGuid) {
  auto* definition = Model("D", {Member<Members::IntProperty>("coins"), Member<Runtime::IntEvent>("hit")});
  auto* clone = definition->Clone();
  auto* unrelated = Model("U", {Member<Members::IntProperty>("lives")});

  std::shared_ptr<Runtime::DataModelMember> found;
  // The lookup takes the GUID of the definition's member and searches the clone for it, so the
  // result must be the clone's own entry.
  EXPECT_TRUE(MVVMExtensions::TryGetClone(*definition->_members[0], *clone, found));
  EXPECT_EQ(found, clone->_members[0]);

  Runtime::Property<int> coins;
  coins.SetReference(definition->_members[0]);
  std::shared_ptr<Runtime::DataModelProperty<int>> typed;
  EXPECT_TRUE(MVVMExtensions::TryGetClone(coins, *clone, typed));
  EXPECT_EQ(typed, clone->_members[0]);
  // typed still holds the clone's member from the call before; a failed lookup has to reset it to
  // null as well as return false.
  EXPECT_FALSE(MVVMExtensions::TryGetClone(coins, *unrelated, typed));
  EXPECT_EQ(typed, nullptr);

  Runtime::Event<int> hit;
  hit.SetReference(definition->_members[1]);
  // An Event<int> reference may be resolved into an untyped event pointer, since the result asks
  // for no payload type.
  std::shared_ptr<Runtime::DataModelEvent<>> event;
  EXPECT_TRUE(MVVMExtensions::TryGetClone(hit, *clone, event));
  EXPECT_EQ(event, clone->_members[1]);
  EXPECT_EQ(MVVMExtensions::GetMember(hit), definition->_members[1]);

  // Wanted a property, found an event of the same GUID.
  auto* eventsOnly = Model("E", {Member<Runtime::VoidEvent>("coins")});
  std::shared_ptr<Runtime::DataModelProperty<>> property;
  // The cast selects the untyped property lookup. The GUID "coins" does exist in this model, but
  // it belongs to an event, so the kind check fails and the result is null.
  EXPECT_FALSE(MVVMExtensions::TryGetClone(static_cast<const Runtime::Property<>&>(coins), *eventsOnly, property));
  EXPECT_EQ(property, nullptr);

  // A reference without a member has no GUID to search for, which is an error and not a plain "not
  // found".
  Runtime::Property<int> unbound;
  EXPECT_THROW(MVVMExtensions::TryGetClone(unbound, *clone, typed), Engine::NullReferenceError);
}

TEST(MVVMExtensions, ComponentsHeldInProperties) {
  auto* a = Engine::SceneObject::Create("a");
  auto* markerA = a->AddComponent<Marker>();
  auto* b = Engine::SceneObject::Create("b");
  auto* markerB = b->AddComponent<Marker>();
  auto list = Member<Runtime::DataModelCollectionProperty<Engine::Ref<Engine::Component>>>("list");
  // The Transform sits between the two markers, so the result shows both that other component
  // types are skipped and that list order is kept.
  list->SetValueWithoutNotify({markerA, a->transform(), markerB});
  Runtime::CollectionProperty<Engine::Ref<Engine::Component>> reference;
  reference.SetReference(list);
  std::vector<Marker*> markers;
  for (Marker* m : MVVMExtensions::GetComponents<Marker>(reference)) markers.push_back(m);
  EXPECT_EQ(markers, (std::vector<Marker*>{markerA, markerB}));

  auto single = Member<Members::ComponentProperty>("one");
  single->SetValueWithoutNotify(a->transform());
  Runtime::Property<Engine::Ref<Engine::Component>> one;
  one.SetReference(single);
  Marker* marker = nullptr;
  // The property holds a Transform at this point, so asking for a Marker fails without throwing.
  // After the value is replaced below, the same reference succeeds, because the lookup reads the
  // current value.
  EXPECT_FALSE(MVVMExtensions::TryGetComponent(one, marker));
  EXPECT_EQ(MVVMExtensions::GetComponent<Engine::Transform>(one), a->transform());
  single->SetValueWithoutNotify(markerB);
  EXPECT_TRUE(MVVMExtensions::TryGetComponent(one, marker));
  EXPECT_EQ(marker, markerB);
}

// A bindable that declares no members; whether it is a component is up to the class.
struct NoMembers : Runtime::IDataModelBindable {
  bool UseReflectionsBinding() const override { return false; }
  Runtime::DataModelBinder* Binder() const override { return nullptr; }
  void SetBinder(Runtime::DataModelBinder*) override {}
  void BeforeModelBinded() override {}
  References GetUsedMembers() override { return {}; }
  void AfterModelBinded() override {}
};
// Joins the component base and the bindable interface in one object; NoMembers alone is used below
// as the bindable that is no component.
class BindableMarker final : public Engine::Component, public NoMembers {
  ENGINE_OBJECT(BindableMarker, Engine::Component)
};
ENGINE_REGISTER(BindableMarker, "Tests.Models.BindableMarker", "Tests")

TEST(MVVMExtensions, ABindableIsSeenAsItsComponent) {
  auto* component = Engine::SceneObject::Create("a")->AddComponent<BindableMarker>();
  // This pointer addresses the interface part of the object, not its Component base, so getting
  // back to the component takes a cast across the two bases.
  Runtime::IDataModelBindable* bindable = component;
  EXPECT_EQ(MVVMExtensions::GetComponent(bindable), static_cast<Engine::Component*>(component));
  // Null in gives null out, whereas a real bindable that is no component throws.
  EXPECT_EQ(MVVMExtensions::GetComponent(nullptr), nullptr);
  NoMembers plain;
  EXPECT_THROW(MVVMExtensions::GetComponent(&plain), Engine::InvalidCastError) << "not a component";
}

constexpr const char* kCoinsGuid = "coins-axky";  // hashes to a negative number
constexpr const char* kHitGuid = "6a1f0d52-93b4-4c7e-8f21-0b9d3e5a7c14";

// Model wrapper whose members are found by GUID hashes computed at compile time. Coins and
// AddCoins dereference _coins and Hit dereferences _hit, so both pointers must be set before use;
// Create takes care of that even without a model.
class WalletInterface : public Runtime::DataModelInterface {
 public:
  // Both literals repeat kCoinsGuid and kHitGuid and must stay equal to them: the test models are
  // built from those constants, and a difference would make the hash lookup miss.
  static constexpr std::int32_t kCoins = GUIDField::StringToHashConstexpr("coins-axky");
  static constexpr std::int32_t kHit = GUIDField::StringToHashConstexpr("6a1f0d52-93b4-4c7e-8f21-0b9d3e5a7c14");

  Runtime::IReadOnlyProperty<int>& Coins() { return *_coins; }
  Runtime::IReadOnlyEvent<>& Hit() { return *_hit; }
  void AddCoins(int n) { _coins->SetValue(_coins->Value() + n); }
  std::string GetSourceGUID() const override { return "wallet"; }
  // The order matters to the test below, which expects the error for _coins to be logged first.
  // CacheMember fills a null pointer with a new reference object and re-points an existing one, so
  // callers may hold on to the objects.
  void CacheMembers() override {
    CacheMember(_coins, kCoins);
    CacheMember(_hit, kHit);
  }

  std::shared_ptr<Runtime::Property<int>> _coins = std::make_shared<Runtime::Property<int>>();
  std::shared_ptr<Runtime::Event<>> _hit;  // created by CacheMember
};

TEST(DataModelInterface, FindsMembersByCompiledInHashes) {
  // The sign check on the logged hash further down proves something only while this hash is
  // negative.
  static_assert(WalletInterface::kCoins < 0);
  Engine::LogCapture log;
  auto empty = Runtime::DataModelInterface::Create<WalletInterface>();
  ASSERT_NE(empty._hit, nullptr) << "missing reference objects are created";
  EXPECT_FALSE(empty._coins->HasReference());
  EXPECT_EQ(log.entries().size(), 0u) << "no model, nothing to report";

  auto* first = Model("First", {Member<Members::IntProperty>(kCoinsGuid), Member<Runtime::VoidEvent>(kHitGuid)});
  // Has no member with the hit GUID, so switching to it must leave _hit unbound and log one error.
  auto* second = Model("Second", {Member<Members::IntProperty>(kCoinsGuid)});
  auto wallet = Runtime::DataModelInterface::Create<WalletInterface>(first);
  wallet.AddCoins(3);
  EXPECT_EQ(wallet.Coins().GetValue(), 3);
  int hits = 0;
  wallet.Hit().Invoked().Add([&] { ++hits; });
  wallet._hit->Invoke();
  EXPECT_EQ(hits, 1);

  const auto* coinsObject = wallet._coins.get();
  const auto* hitObject = wallet._hit.get();
  wallet.SetModel(second);
  EXPECT_EQ(wallet._coins.get(), coinsObject) << "re-pointed, not replaced";
  EXPECT_EQ(wallet._hit.get(), hitObject);
  // The 3 coins were added to the first model's member; the second model has its own, still at 0.
  EXPECT_EQ(wallet.Coins().GetValue(), 0);
  EXPECT_EQ(wallet._coins->Reference(), second->_members[0]);
  EXPECT_FALSE(wallet._hit->HasReference());
  ASSERT_EQ(log.Count(Engine::LogLevel::Error), 1u);
  EXPECT_EQ(log.entries()[0].message, "<b>DataModelInterface</b>: Can't restore reference to member with guid hash " +
                                          std::to_string(WalletInterface::kHit) + " (Tarnwick.MVVM.Runtime.Event)");

  auto* noCoins = Model("NoCoins", {});
  // Drops the error left by the previous switch, so the two counted next belong to this model: one
  // for _coins and one for _hit.
  log.Clear();
  wallet.SetModel(noCoins);
  ASSERT_EQ(log.Count(Engine::LogLevel::Error), 2u);
  EXPECT_NE(log.entries()[0].message.find("guid hash -"), std::string::npos) << "negative hashes keep their sign";
  EXPECT_EQ(wallet.Model(), noCoins);
}

}  // namespace
