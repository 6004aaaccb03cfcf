// activeInHierarchy answers from a cache: through random activations,
// re-parenting, destroys and end-of-frame teardown, every object must answer
// as the walk up its parents' own flags does.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/player.hpp"
#include "engine/world.hpp"

using namespace Engine;

namespace {

class Marker : public Component {};

// The reference answer: an object is active if it is not destroyed and neither it nor any parent
// is switched off. It uses no cached result, which is what makes the comparison worth something.
bool WalkedActive(const SceneObject* o) {
  for (const Transform* t = o->transform(); t; t = t->parent())
    if (!t->gameObject()->activeSelf()) return false;
  return !o->destroyed();
}

TEST(ActiveCacheTest, ActiveInHierarchyAnswersAsTheWalkThroughRandomChanges) {
  // The fixed seed gives the same sequence on each run, so a failing step can be reproduced from
  // its traced number.
  std::mt19937 random(1231);
  const auto pick = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  // Held through Ref because objects are destroyed along the way; Get() then gives null and the
  // entry is skipped.
  std::vector<Ref<SceneObject>> objects;
  std::vector<Ref<Marker>> markers;
  const auto anyObject = [&]() -> SceneObject* {
    return objects.empty() ? nullptr : objects[pick(objects.size())].Get();
  };
  for (int step = 0; step < 2000; ++step) {
    SCOPED_TRACE(step);
    SceneObject* o = anyObject();
    switch (pick(8)) {
      case 0:
      case 1: {
        auto* made = SceneObject::Create("o" + std::to_string(step));
        if (o && pick(2) == 0) made->transform()->SetParent(o->transform(), false);
        markers.emplace_back(made->AddComponent<Marker>());
        objects.emplace_back(made);
        break;
      }
      case 2:
      case 3:
        if (o) o->SetActive(!o->activeSelf());
        break;
      case 4:
        // The chosen parent may be the object itself or one of its descendants. A cycle let
        // through here would keep the walk in WalkedActive from ending.
        if (SceneObject* p = anyObject(); o && p && pick(3) != 0)
          o->transform()->SetParent(p->transform(), pick(2) == 0);
        else if (o)
          o->transform()->SetParent(nullptr, false);
        break;
      case 5:
        // Destroys in one pick out of three, so creation outpaces it and the hierarchy keeps
        // growing.
        if (o && pick(3) == 0) Destroy(o);
        break;
      case 6:
        if (!markers.empty())
          if (Marker* m = markers[pick(markers.size())].Get()) m->SetEnabled(!m->enabled());
        break;
      default:
        Player::Current().RunFrame();  // teardown detaches destroyed children from live parents
        break;
    }
    // Looks at all the objects after each step and not just the one touched, because a single
    // change can alter the answer for a whole subtree.
    for (const Ref<SceneObject>& ref : objects) {
      if (SceneObject* x = ref.Get()) {
        ASSERT_EQ(x->activeInHierarchy(), WalkedActive(x)) << x->name();
      }
    }
    for (const Ref<Marker>& ref : markers) {
      if (Marker* m = ref.Get()) {
        // A component adds its own enabled flag to the state of its object.
        ASSERT_EQ(m->isActiveAndEnabled(), m->enabled() && WalkedActive(m->gameObject())) << m->gameObject()->name();
      }
    }
  }
}

}  // namespace
