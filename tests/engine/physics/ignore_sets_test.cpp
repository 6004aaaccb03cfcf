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

// The bodies' pair filter, whose answer for two bodies in one set is kept on
// their collision objects, must follow every undo, new ignore and added
// shape, not keep an answer made before it.
TEST(IgnoreSets, TheBodyPairFilterFollowsIgnoresUndoneAndMadeAgain) {
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 4; ++i) {
    bodies.push_back(Ball(Vector3(static_cast<float>(i) * 3.f, 5.f, 0.f)));
    bodies.back()->SetUseGravity(false);
  }
  auto collider = [&](int i) { return bodies[static_cast<std::size_t>(i)]->GetComponent<Collider>(); };
  for (int a = 0; a < 3; ++a)
    for (int b = a + 1; b < 3; ++b) Physics::IgnoreCollision(collider(a), collider(b));
  Steps(1);
  auto objectOf = [](const Rigidbody* rb) -> const btCollisionObject* { return rb->impl()->rb.get(); };
  // Asked twice, so a kept answer is asked as well as a fresh one.
  auto agrees = [&](const std::string& after) {
    for (int a = 0; a < 4; ++a)
      for (int b = 0; b < 4; ++b) {
        if (a == b) continue;
        const btCollisionObject* oa = objectOf(bodies[static_cast<std::size_t>(a)]);
        const btCollisionObject* ob = objectOf(bodies[static_cast<std::size_t>(b)]);
        ASSERT_TRUE(oa && ob);
        // Kept apart only when every pair of their shapes is ignored.
        bool ignored = true;
        for (const Collider* ca : bodies[static_cast<std::size_t>(a)]->GetComponents<Collider>())
          for (const Collider* cb : bodies[static_cast<std::size_t>(b)]->GetComponents<Collider>())
            ignored = ignored && Physics::GetIgnoreCollision(ca, cb);
        for (int ask = 0; ask < 2; ++ask)
          EXPECT_EQ(PhysicsScene::Get().PairAllowed(oa, ob), !ignored) << after << ": " << a << " / " << b;
      }
  };
  agrees("three in one set");
  Physics::IgnoreCollision(collider(0), collider(1), false);
  agrees("an undo inside the set");
  Physics::IgnoreCollision(collider(0), collider(1));
  agrees("the same ignore made again");
  // A second shape on a body of the set, ignoring nothing: its pairs collide again.
  bodies[1]->gameObject()->AddComponent<BoxCollider>();
  Steps(1);
  agrees("a shape added to a body of the set");
  for (Rigidbody* rb : bodies) DestroyImmediate(rb->gameObject());
}

}  // namespace
}  // namespace Engine
