// The pair filter's quick answers for ignored colliders must agree with the
// ignored pairs themselves, whatever order ignores are made, undone and
// their colliders destroyed in.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/physics/physics.hpp"
#include "engine/physics/physics_scene.hpp"
#include "tests/engine/physics/physics_test_util.hpp"

namespace Engine {
namespace {

using namespace PhysicsTest;
using detail::PhysicsScene;

std::vector<Collider*> Colliders(int n) {
  std::vector<Collider*> out;
  for (int i = 0; i < n; ++i)
    out.push_back(Node("C" + std::to_string(i), Vector3(static_cast<float>(i), 0.f, 0.f))->AddComponent<SphereCollider>());
  return out;
}

// Every pair of live colliders: the filter lets it through exactly when it is not ignored.
::testing::AssertionResult FilterAgrees(const std::vector<Collider*>& colliders) {
  const PhysicsScene& scene = PhysicsScene::Get();
  for (Collider* a : colliders)
    for (Collider* b : colliders) {
      if (!a || !b || a == b) continue;
      const bool allowed = scene.ShapesAllowed(a->impl(), b->impl());
      if (allowed == Physics::GetIgnoreCollision(a, b))
        return ::testing::AssertionFailure() << a->gameObject()->name() << " / " << b->gameObject()->name()
                                             << (allowed ? " let through though ignored" : " kept apart though not ignored");
    }
  return ::testing::AssertionSuccess();
}

TEST(IgnoreSets, ARagdollsBonesIgnoringOneAnotherAreKeptApartFromEachOtherOnly) {
  std::vector<Collider*> bones = Colliders(6);
  std::vector<Collider*> others = Colliders(3);
  for (Collider* a : bones)
    for (Collider* b : bones)
      if (a != b) Physics::IgnoreCollision(a, b);
  // One outsider ignores a single bone (a rope's end on it).
  Physics::IgnoreCollision(others[0], bones[2]);
  std::vector<Collider*> all = bones;
  all.insert(all.end(), others.begin(), others.end());
  EXPECT_TRUE(FilterAgrees(all));
  // The bones share one set: a pair inside it is answered by the set.
  EXPECT_NE(bones[0]->impl()->ignoreSet, 0);
  for (Collider* b : bones) EXPECT_EQ(b->impl()->ignoreSet, bones[0]->impl()->ignoreSet);

  // A bone that stops ignoring one other bone leaves the set; the others stay.
  Physics::IgnoreCollision(bones[1], bones[4], false);
  EXPECT_TRUE(FilterAgrees(all));
  // A bone destroyed takes its ignores with it.
  DestroyImmediate(bones[3]->gameObject());
  bones[3] = nullptr;
  all[3] = nullptr;
  EXPECT_TRUE(FilterAgrees(all));
  // Ignoring again after an undo.
  Physics::IgnoreCollision(bones[1], bones[4]);
  EXPECT_TRUE(FilterAgrees(all));
}

TEST(IgnoreSets, RandomIgnoresUndoesAndDestructionsAgreeWithTheIgnoredPairs) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    std::vector<Collider*> colliders = Colliders(10);
    auto pick = [&]() -> Collider* { return colliders[rng() % colliders.size()]; };
    for (int op = 0; op < 400; ++op) {
      const unsigned what = rng() % 20;
      if (what == 0) {
        // Destroy one and put a new one in its place.
        const std::size_t i = rng() % colliders.size();
        DestroyImmediate(colliders[i]->gameObject());
        colliders[i] = Node("N" + std::to_string(op), Vector3(0.f))->AddComponent<SphereCollider>();
      } else {
        Collider* a = pick();
        Collider* b = pick();
        // Mostly ignores, so sets grow, with undoes mixed in.
        Physics::IgnoreCollision(a, b, what > 5);
      }
      ASSERT_TRUE(FilterAgrees(colliders)) << "after operation " << op;
    }
    for (Collider* c : colliders) DestroyImmediate(c->gameObject());
  }
}

}  // namespace
}  // namespace Engine
