/*
 * Tests helpers that look up components once and keep them in a caller's variable, copy settings
 * between components, and build a world matrix. The caching forms share one rule: a variable that
 * is already set is left alone, even if its component has since been destroyed. They accept engine
 * references or raw pointers, and either an object or a component on it. Copying works through the
 * registered field table, so the settings component below is registered before the tests use it.
 */
#include "framework/core/component_ext.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/math.hpp"
#include "engine/player.hpp"
#include "engine/type_builder.hpp"

namespace Tarnwick::Core::Runtime {
namespace {

using Engine::Ref;
using Engine::SceneObject;

// Carries an id so that a search test can tell which object's component was found.
class Marker : public Engine::Component {
 public:
  int id = 0;
};
class OtherMarker : public Engine::Component {};

// Held through a shared pointer to show whether copying duplicates the instance or only the
// pointer.
struct Shared {
  int value = 0;
};

// A component whose settings are its registered fields.
class Tunable : public Engine::Component {
  ENGINE_OBJECT(Tunable, Engine::Component)
 public:
  int volume = 1;
  std::string clip = "none";
  Ref<SceneObject> target;
  std::vector<int> steps;
  std::shared_ptr<Shared> shared;
  bool failRead = false;
  // Lets a test make reading a registered property fail halfway through a copy.
  int Guarded() const {
    if (failRead) throw std::runtime_error("getter failed");
    return volume;
  }
};

// "guarded" is registered with accessors rather than a member, so a copy has to call `Guarded()`
// and its exception can reach the caller.
ENGINE_REGISTER(Tunable, "Tests.ComponentExt.Tunable", "Tests",
                .Field("volume", &Tunable::volume)
                .Field("clip", &Tunable::clip)
                .Field("target", &Tunable::target)
                .Field("steps", &Tunable::steps)
                .Field("shared", &Tunable::shared)
                .Property<int>("guarded", [](const Tunable& t) { return t.Guarded(); },
                               [](Tunable& t, int v) { t.volume = v; }))

TEST(ComponentExt, CacheFillsOnlyAnEmptyVariable) {
  SceneObject* a = SceneObject::Create("a");
  SceneObject* b = SceneObject::Create("b");
  Marker* onA = a->AddComponent<Marker>();
  b->AddComponent<Marker>();

  Ref<Marker> held = onA;
  // Asking with `b`, which has its own marker, would change `held` if the helper searched again.
  ComponentExt::Cache(held, b);
  EXPECT_EQ(held.Get(), onA) << "a filled variable does not query the object";

  // An object without the component leaves the variable empty; the next call asks again.
  SceneObject* c = SceneObject::Create("c");
  Ref<Marker> empty;
  ComponentExt::Cache(empty, c);
  EXPECT_FALSE(empty.IsSet());
  // The earlier miss was not remembered, so a component added afterwards is found.
  Marker* later = c->AddComponent<Marker>();
  EXPECT_EQ(ComponentExt::GetOrCache(empty, c), later);

  // A destroyed component counts as filled.
  Engine::Destroy(onA);
  // The reference is still set although its component is gone. `b` has a live marker, yet the
  // helper does not replace the dead one.
  ComponentExt::Cache(held, b);
  EXPECT_TRUE(held.IsSet());
  EXPECT_EQ(held.Get(), nullptr);
  EXPECT_EQ(ComponentExt::GetOrCache(held, b), nullptr);
}

TEST(ComponentExt, BehaviourFormsUseTheBehavioursObject) {
  SceneObject* a = SceneObject::Create("a");
  Marker* marker = a->AddComponent<Marker>();
  OtherMarker* behaviour = a->AddComponent<OtherMarker>();

  Ref<Marker> ref;
  // In these overloads the component comes first and the variable second, the reverse of the
  // object forms.
  EXPECT_EQ(ComponentExt::GetOrCache(behaviour, ref), marker);
  Marker* raw = nullptr;
  ComponentExt::Cache(behaviour, raw);
  EXPECT_EQ(raw, marker);
  OtherMarker* rawOther = nullptr;
  EXPECT_EQ(ComponentExt::GetOrCache(rawOther, a), behaviour);

  // `ref` is already filled, so no search would be needed, yet a null owner still raises. The
  // casts choose between the object and component overloads.
  EXPECT_THROW(ComponentExt::Cache(ref, static_cast<const SceneObject*>(nullptr)), NullReferenceError);
  EXPECT_THROW(ComponentExt::GetOrCache(static_cast<const Engine::Component*>(nullptr), ref), NullReferenceError);
}

// root -> inactive (id 1) -> deep (id 2); root -> active (id 3); each of the three carries a Marker of its id
struct Tree {
  SceneObject* root = SceneObject::Create("root");
  SceneObject* inactive = SceneObject::Create("inactive");
  SceneObject* deep = SceneObject::Create("deep");
  SceneObject* active = SceneObject::Create("active");
  // Markers are added before `inactive` is switched off. Deactivating it also takes `deep` out of
  // the active hierarchy, although `deep` itself is never changed.
  Tree() {
    inactive->transform()->SetParent(root->transform());
    deep->transform()->SetParent(inactive->transform());
    active->transform()->SetParent(root->transform());
    for (SceneObject* o : {inactive, deep, active}) o->AddComponent<Marker>()->id = Id(o);
    inactive->SetActive(false);
  }
  int Id(SceneObject* o) const { return o == inactive ? 1 : o == deep ? 2 : 3; }
};

TEST(ComponentExt, CacheInChildrensSingleSearchesActiveObjectsDepthFirst) {
  Tree tree;
  Ref<Marker> found;
  ComponentExt::CacheInChildrens(found, tree.root);
  ASSERT_TRUE(found);
  // The search passes over `inactive` and its child `deep`, which leaves 3 as the first match.
  EXPECT_EQ(found->id, 3);

  tree.root->AddComponent<Marker>()->id = 0;
  ComponentExt::CacheInChildrens(found, tree.root);
  EXPECT_EQ(found->id, 3) << "kept once filled";
  // An empty variable triggers a new search, which now meets the marker just added to the root.
  Marker* raw = nullptr;
  ComponentExt::CacheInChildrens(raw, tree.root);
  EXPECT_EQ(raw->id, 0) << "the object itself comes first";
}

TEST(ComponentExt, CacheInChildrensListIncludesInactiveAndKeepsAFilledList) {
  Tree tree;
  std::vector<Ref<Marker>> list;
  ComponentExt::CacheInChildrens(list, tree.root);
  ASSERT_EQ(list.size(), 3u);
  // Order is parent, then its children, then the next sibling, giving 1, 2, 3.
  EXPECT_EQ(list[0]->id, 1);
  EXPECT_EQ(list[1]->id, 2);
  EXPECT_EQ(list[2]->id, 3);

  // A filled list stays, destroyed entries and all.
  Engine::Destroy(list[0].Get());
  // A new search would also find three markers, two on `active` and one on `deep`. The size alone
  // proves nothing; the null first entry shows that the list was not refilled.
  tree.active->AddComponent<Marker>();
  ComponentExt::CacheInChildrens(list, tree.root);
  EXPECT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].Get(), nullptr);

  // A zero-length list is filled again.
  list.clear();
  // Three again, but without the destroyed marker and with the one added to `active`.
  EXPECT_EQ(ComponentExt::GetOrCacheInChildrens(list, tree.root).size(), 3u);

  std::vector<Marker*> raw;
  OtherMarker* behaviour = tree.root->AddComponent<OtherMarker>();
  EXPECT_EQ(ComponentExt::GetOrCacheInChildrens(behaviour, raw).size(), 3u);
}

TEST(ComponentExt, CopyComponentSettingsCopiesTheFieldTableShallowly) {
  SceneObject* from = SceneObject::Create("from");
  SceneObject* to = SceneObject::Create("to");
  auto* source = from->AddComponent<Tunable>();
  auto* target = to->AddComponent<Tunable>();
  source->volume = 7;
  source->clip = "boom";
  source->target = from;
  source->steps = {1, 2, 3};
  source->shared = std::make_shared<Shared>();

  // Values, the vector and the object reference are assigned field by field. The shared pointer is
  // copied as a pointer, so both components then use one `Shared` instance.
  ComponentExt::CopyComponentSettings<Tunable>(source, target);
  EXPECT_EQ(target->volume, 7);
  EXPECT_EQ(target->clip, "boom");
  EXPECT_EQ(target->target.Get(), from) << "references name the same object";
  EXPECT_EQ(target->steps, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(target->shared, source->shared) << "instances are shared";
  EXPECT_EQ(target->name(), "to") << "engine-level state is not a setting";

  // An exception from a getter passes through the copy to the caller.
  source->failRead = true;
  EXPECT_THROW(ComponentExt::CopyComponentSettings<Tunable>(source, target), std::runtime_error);
  EXPECT_THROW(ComponentExt::CopyComponentSettings<Tunable>(nullptr, target), NullReferenceError);
  EXPECT_THROW(ComponentExt::CopyComponentSettings<Tunable>(source, nullptr), NullReferenceError);
}

TEST(ComponentExt, GetTRSMatrixUsesTheWorldPose) {
  SceneObject* parent = SceneObject::Create("parent");
  SceneObject* child = SceneObject::Create("child");
  child->transform()->SetParent(parent->transform());
  // Scale and position are set on the parent and rotation on the child, so a matrix made from the
  // child's local values alone would give a different point.
  parent->transform()->SetLocalScale(Engine::Vector3(2.f));
  parent->transform()->SetLocalPosition(Engine::Vector3(1.f, 2.f, 3.f));
  child->transform()->SetLocalRotation(Engine::Math::Euler(0.f, 90.f, 0.f));

  const Engine::Matrix4x4 m = ComponentExt::GetTRSMatrix(child->transform());
  // (1, 0, 0) scaled by 2, turned 90 degrees about up (+x goes to -z), moved by (1, 2, 3).
  const Engine::Vector3 p = Engine::Math::MultiplyPoint3x4(m, Engine::Vector3(1.f, 0.f, 0.f));
  // (2, 0, 0) turns into (0, 0, -2), and adding (1, 2, 3) gives (1, 2, 1).
  EXPECT_NEAR(p.x, 1.f, 1e-5f);
  EXPECT_NEAR(p.y, 2.f, 1e-5f);
  EXPECT_NEAR(p.z, 1.f, 1e-5f);
  EXPECT_THROW(ComponentExt::GetTRSMatrix(nullptr), NullReferenceError);
}

}  // namespace
}  // namespace Tarnwick::Core::Runtime
