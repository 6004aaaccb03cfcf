/*
 * Builds small scenes of colliders and checks what rays, swept spheres and overlap spheres report
 * about them: which collider, where, how far and how many. Where Wall supplies a unit box, the
 * expected distance is its z less 0.5, and less the radius too for a swept sphere. Queries are
 * expected to pick up scene changes by themselves, so a change is followed directly by a query;
 * only the test of a trigger on a body runs physics steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/camera.hpp"
#include "engine/physics/physics.hpp"
#include "tests/engine/physics/physics_test_util.hpp"

namespace Engine {
namespace {

using namespace PhysicsTest;

// The box keeps its default size, and the distances below rely on that being 1 along each axis:
// centred at z = 5, its near face is at 4.5. It gets no Rigidbody, so a hit on it names no body.
BoxCollider* Wall(const Vector3& at, int layer = 0, bool trigger = false) {
  SceneObject* o = Node("Wall", at);
  o->SetLayer(layer);
  auto* b = o->AddComponent<BoxCollider>();
  b->SetIsTrigger(trigger);
  return b;
}

// The farther wall is created first, so creation order cannot pass for nearness.
TEST(Raycast, ReportsTheNearestHitWithPointNormalAndDistance) {
  Wall(Vector3(0.f, 0.f, 10.f));
  BoxCollider* nearWall = Wall(Vector3(0.f, 0.f, 5.f));
  RaycastHit hit;
  // The direction has length 2 on purpose: the distance must still come out as 4.5 world units,
  // not 2.25, so the query has to normalize what it is given.
  ASSERT_TRUE(Physics::Raycast(Vector3(0.f), Vector3(0.f, 0.f, 2.f), hit));
  EXPECT_EQ(hit.collider(), nearWall);
  EXPECT_TRUE(Near(hit.point(), Vector3(0.f, 0.f, 4.5f), 1e-4f));
  EXPECT_TRUE(Near(hit.normal(), Vector3(0.f, 0.f, -1.f), 1e-4f));
  EXPECT_NEAR(hit.distance(), 4.5f, 1e-4f);
  // With no body to name, the hit falls back to the collider's own transform; a collider on a body
  // gives the body's transform instead.
  EXPECT_EQ(hit.transform(), nearWall->transform());
  EXPECT_EQ(hit.rigidbody(), nullptr);
  // The near face is at 4.5, just past the reach of 4.
  EXPECT_FALSE(Physics::Raycast(Vector3(0.f), Vector3(0.f, 0.f, 1.f), hit, 4.f)) << "out of reach";
  EXPECT_FALSE(Physics::Raycast(Vector3(0.f), Vector3(0.f), hit)) << "no direction";
}

TEST(Raycast, LayerMasksAndTriggerHandlingFilterHits) {
  // The three boxes stand in line at z = 3, 6 and 9, so each filter that drops one exposes the
  // next behind it.
  constexpr int kHidden = 10;
  Wall(Vector3(0.f, 0.f, 3.f), kHidden);
  BoxCollider* trigger = Wall(Vector3(0.f, 0.f, 6.f), 0, true);
  BoxCollider* solid = Wall(Vector3(0.f, 0.f, 9.f));
  const Vector3 o(0.f), d(0.f, 0.f, 1.f);
  RaycastHit hit;
  struct Case {
    std::int32_t mask;
    QueryTriggerInteraction triggers;
    bool globalHitsTriggers;
    Collider* expected;
  };
  // UseGlobal defers to the global switch, while Ignore and Collide override it, which is why
  // those rows set the switch the opposite way. The hidden wall's pointer was not kept, so its row
  // finds it with a small overlap sphere; that runs while the table is built, before the loop
  // touches the switch. A mask of 0 admits no layer.
  const Case cases[] = {
      {~(1 << kHidden), QueryTriggerInteraction::UseGlobal, true, trigger},
      {~(1 << kHidden), QueryTriggerInteraction::UseGlobal, false, solid},
      {~(1 << kHidden), QueryTriggerInteraction::Ignore, true, solid},
      {~(1 << kHidden), QueryTriggerInteraction::Collide, false, trigger},
      {1 << kHidden, QueryTriggerInteraction::Collide, true, Physics::OverlapSphere(Vector3(0.f, 0.f, 3.f), 0.1f)[0]},
      {0, QueryTriggerInteraction::Collide, true, nullptr},
  };
  for (const Case& c : cases) {
    // Set on each pass, because the switch is global and would otherwise carry over from the row
    // before.
    Physics::SetQueriesHitTriggers(c.globalHitsTriggers);
    const bool found = Physics::Raycast(o, d, hit, 100.f, c.mask, c.triggers);
    EXPECT_EQ(found, c.expected != nullptr);
    if (found) {
      EXPECT_EQ(hit.collider(), c.expected);
    }
  }
}

// The first wall spans z = -0.5 to 0.5 around the ray's origin, so the hit has to be the wall
// behind it.
TEST(Raycast, ARayStartingInsideAShapeDoesNotHitIt) {
  Wall(Vector3(0.f));
  BoxCollider* far = Wall(Vector3(0.f, 0.f, 5.f));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(0.f), Vector3(0.f, 0.f, 1.f), hit));
  EXPECT_EQ(hit.collider(), far);
}

// Near faces lie at 2.5, 5.5, 8.5, 11.5, 14.5 and 17.5. Four slots therefore fill up, ten slots
// take all six, and a reach of 10 leaves three.
TEST(Raycast, NonAllocReportsEachColliderOnceUpToTheBuffer) {
  for (int i = 1; i <= 6; ++i) Wall(Vector3(0.f, 0.f, 3.f * static_cast<float>(i)));
  std::array<RaycastHit, 4> buffer;
  const Ray ray{Vector3(0.f), Vector3(0.f, 0.f, 1.f)};
  EXPECT_EQ(Physics::RaycastNonAlloc(ray, buffer), 4);
  std::vector<Collider*> seen;
  for (const RaycastHit& h : buffer) seen.push_back(h.collider());
  // The order of hits in the buffer is not relied on; sorting is needed because std::unique only
  // finds neighbouring duplicates.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end()) << "one hit per collider";
  std::array<RaycastHit, 10> big;
  EXPECT_EQ(Physics::RaycastNonAlloc(ray, big), 6);
  EXPECT_EQ(Physics::RaycastNonAlloc(ray, big, 10.f), 3);
}

// The distance is how far the sphere's centre travels: the face is at 9.5 and the radius is 0.5,
// so it stops at 9, while the contact point stays on the face.
TEST(SphereCast, HitsTheFirstShapeTheSphereTouches) {
  BoxCollider* wall = Wall(Vector3(0.f, 0.f, 10.f));
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast(Vector3(0.f), 0.5f, Vector3(0.f, 0.f, 1.f), hit, 20.f));
  EXPECT_EQ(hit.collider(), wall);
  EXPECT_NEAR(hit.distance(), 9.f, 1e-3f) << "the sphere stops half a radius before the face";
  EXPECT_NEAR(hit.point().z, 9.5f, 1e-3f) << "the point lies on the surface";
  EXPECT_TRUE(Near(hit.normal(), Vector3(0.f, 0.f, -1.f), 1e-3f));
  // Passing beside the wall within the radius still touches it.
  EXPECT_TRUE(Physics::SphereCast(Vector3(0.8f, 0.f, 0.f), 0.5f, Vector3(0.f, 0.f, 1.f), hit, 20.f));
  // The wall's side is at x = 0.5. From x = 0.8 the gap is 0.3, within the radius of 0.5; from 1.2
  // it is 0.7, so the sphere passes by.
  EXPECT_FALSE(Physics::SphereCast(Vector3(1.2f, 0.f, 0.f), 0.5f, Vector3(0.f, 0.f, 1.f), hit, 20.f));
}

// The first wall's near face is at z = 0.1, well inside the radius of 0.5.
TEST(SphereCast, ShapesOverlappingTheStartAreNotReported) {
  Wall(Vector3(0.f, 0.f, 0.6f));  // the sphere at the origin already overlaps it
  BoxCollider* far = Wall(Vector3(0.f, 0.f, 8.f));
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast(Vector3(0.f), 0.5f, Vector3(0.f, 0.f, 1.f), hit, 20.f));
  EXPECT_EQ(hit.collider(), far);
}

// The collider is the limb's, but the body and transform come from the ancestor that carries the
// Rigidbody.
TEST(SphereCast, AHitOnABodysChildColliderNamesTheBodyAndItsTransform) {
  SceneObject* root = Node("Body", Vector3(0.f, 0.f, 5.f));
  auto* rb = root->AddComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  SceneObject* limb = Node("Limb", Vector3(0.f, 0.f, 5.f), root);
  auto* box = limb->AddComponent<BoxCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast(Vector3(0.f), 0.1f, Vector3(0.f, 0.f, 1.f), hit, 20.f));
  EXPECT_EQ(hit.collider(), box);
  EXPECT_EQ(hit.rigidbody(), rb);
  EXPECT_EQ(hit.transform(), root->transform());
}

TEST(OverlapSphere, FillsTheCallersBufferOncePerColliderWithinTheMask) {
  constexpr int kOther = 12;
  // A body with two colliders in range, a static wall, one on another layer, one out of range.
  SceneObject* root = Node("Body", Vector3(1.f, 0.f, 0.f));
  root->AddComponent<Rigidbody>()->SetIsKinematic(true);
  root->AddComponent<SphereCollider>()->SetRadius(0.3f);
  Node("Arm", Vector3(1.f, 1.f, 0.f), root)->AddComponent<SphereCollider>()->SetRadius(0.3f);
  Wall(Vector3(-1.f, 0.f, 0.f));
  Wall(Vector3(0.f, -1.f, 0.f), kOther);
  Wall(Vector3(0.f, 0.f, 10.f));
  std::array<Collider*, 8> buffer{};
  // Both spheres of the body count separately, plus the two walls beside the origin; the wall at z
  // = 10 is beyond the radius of 2. Masking out layer 12 then leaves three.
  EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3(0.f), 2.f, buffer), 4);
  EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3(0.f), 2.f, buffer, ~(1 << kOther)), 3);
  std::array<Collider*, 2> small{};
  EXPECT_EQ(Physics::OverlapSphereNonAlloc(Vector3(0.f), 2.f, small), 2) << "never past the buffer";
  EXPECT_EQ(Physics::OverlapSphere(Vector3(0.f, 0.f, 10.f), 0.1f).size(), 1u);
  EXPECT_TRUE(Physics::OverlapSphere(Vector3(0.f, 0.f, 20.f), 1.f).empty());
}

// The first query makes the box known to physics before it changes, so the later ones prove that
// moving, disabling and resizing are each noticed without a step.
TEST(Queries, SeeCollidersAddedAndMovedInTheSameFrame) {
  BoxCollider* box = Wall(Vector3(0.f, 0.f, 5.f));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(0.f), Vector3(0.f, 0.f, 1.f), hit));
  box->transform()->SetPosition(Vector3(0.f, 0.f, 7.f));
  ASSERT_TRUE(Physics::Raycast(Vector3(0.f), Vector3(0.f, 0.f, 1.f), hit));
  EXPECT_NEAR(hit.distance(), 6.5f, 1e-4f);
  box->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast(Vector3(0.f), Vector3(0.f, 0.f, 1.f), hit));
  box->SetEnabled(true);
  box->SetSize(Vector3(1.f, 1.f, 3.f));
  ASSERT_TRUE(Physics::Raycast(Vector3(0.f), Vector3(0.f, 0.f, 1.f), hit));
  // The box is still at z = 7 and is now 3 deep, so its near face is at 7 - 1.5 = 5.5.
  EXPECT_NEAR(hit.distance(), 5.5f, 1e-4f);
}

// A trigger on a body follows it through steps, a fall and a teleport; a
// query between steps, with nothing moved, finds it where it was.
TEST(Queries, ATriggerOnABodyIsFoundWhereItsBodyIs) {
  SceneObject* carrier = Node("Carrier", Vector3(0.f, 5.f, 0.f));
  auto* rb = carrier->AddComponent<Rigidbody>();
  carrier->AddComponent<SphereCollider>()->SetRadius(0.2f);
  SceneObject* zone = Node("Zone", Vector3(1.f, 5.f, 0.f), carrier);
  auto* trigger = zone->AddComponent<SphereCollider>();
  trigger->SetRadius(0.5f);
  trigger->SetIsTrigger(true);
  // The probe sits 1.3 beside the carrier: 0.3 from the trigger's centre, inside its radius of
  // 0.5, and clear of the carrier's own sphere of 0.2. The offset is in world axes, so it fits
  // only while the carrier is not turned. Only the first n entries are searched, since the rest of
  // the array was not filled.
  auto triggerAt = [&](const Vector3& carrierAt) {
    Collider* found[8] = {};
    const int n = Physics::OverlapSphereNonAlloc(carrierAt + Vector3(1.3f, 0.f, 0.f), 0.05f, found);
    return std::find(found, found + n, trigger) != found + n;
  };
  // Kinematic first, so that the steps leave the carrier in place and the repeated query has
  // nothing new to sync.
  rb->SetIsKinematic(true);
  Steps(2);
  EXPECT_TRUE(triggerAt(Vector3(0.f, 5.f, 0.f)));
  EXPECT_TRUE(triggerAt(Vector3(0.f, 5.f, 0.f))) << "asked again, nothing moved";
  rb->SetPosition(Vector3(0.f, 3.f, 0.f));
  EXPECT_TRUE(triggerAt(Vector3(0.f, 3.f, 0.f))) << "teleported";
  EXPECT_FALSE(triggerAt(Vector3(0.f, 5.f, 0.f)));
  rb->SetIsKinematic(false);
  Steps(40);
  const Vector3 fallen = carrier->transform()->position();
  // Having dropped more than 1 from y = 3, the trigger can no longer reach the probe at its old
  // place, so the last check is meaningful.
  ASSERT_LT(fallen.y, 2.f);
  EXPECT_TRUE(triggerAt(fallen)) << "fell with its body";
  EXPECT_FALSE(triggerAt(Vector3(0.f, 3.f, 0.f)));
}

// Between steps a query syncs only what changed since the last one: each
// change here comes alone, after a query that saw the old state.
TEST(Queries, SeeALayerChangeAParentMovedAndADestroyedColliderAlone) {
  SceneObject* holder = Node("Holder", Vector3(0.f));
  BoxCollider* box = Wall(Vector3(0.f, 0.f, 5.f));
  // The holder is still at the origin, so parenting leaves the box at z = 5 whether or not its
  // world pose is kept.
  box->transform()->SetParent(holder->transform());
  const Ray ray(Vector3(0.f), Vector3(0.f, 0.f, 1.f));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(ray, hit));
  box->gameObject()->SetLayer(8);
  EXPECT_FALSE(Physics::Raycast(ray, hit, 100.f, ~(1 << 8))) << "the new layer is masked out";
  holder->transform()->SetPosition(Vector3(0.f, 0.f, 2.f));
  // Back to the default mask, which lets layer 8 through; the near face is now at 5 + 2 - 0.5 =
  // 6.5.
  ASSERT_TRUE(Physics::Raycast(ray, hit));
  EXPECT_NEAR(hit.distance(), 6.5f, 1e-4f) << "moved with its parent";
  // No frame runs between this and the next query, so a destroyed collider must drop out at once.
  Destroy(box);
  EXPECT_FALSE(Physics::Raycast(ray, hit));
}

// Aiming: a sphere cast through a screen point hits what the camera shows there.
TEST(Queries, ASphereCastFromTheCameraThroughAScreenPointHitsTheColliderDrawnThere) {
  SceneObject* camObj = Node("Camera", Vector3(0.f, 2.f, -5.f));
  // Camera::main() below looks for this tag.
  camObj->SetTag("MainCamera");
  camObj->transform()->SetRotation(glm::angleAxis(glm::radians(10.f), Vector3(1.f, 0.f, 0.f)));
  camObj->AddComponent<Camera>();
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  std::vector<SphereCollider*> targets;
  const Vector3 spots[] = {{-2.f, 1.f, 6.f}, {0.f, 0.5f, 8.f}, {3.f, 2.f, 10.f}};
  for (const Vector3& p : spots) {
    auto* s = Node("Target", p)->AddComponent<SphereCollider>();
    s->SetRadius(0.5f);
    targets.push_back(s);
  }
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const Vector3 screen = cam->WorldToScreenPoint(spots[i]);
    // A point behind the camera would also project to screen coordinates, so a positive depth is
    // required before the ray means anything.
    ASSERT_GT(screen.z, 0.f);
    // Goes by way of viewport coordinates to check that conversion too; the last cast goes
    // straight from screen to ray.
    const Ray ray = cam->ViewportPointToRay(cam->ScreenToViewportPoint(Vector3(screen.x, screen.y, 0.f)));
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(ray, 0.1f, hit, 20.f)) << i;
    EXPECT_EQ(hit.collider(), targets[i]) << i;
  }
  // A point where nothing is drawn hits nothing.
  RaycastHit hit;
  EXPECT_FALSE(Physics::SphereCast(cam->ScreenPointToRay(Vector3(5.f, 5.f, 0.f)), 0.1f, hit, 20.f));
}

}  // namespace
}  // namespace Engine
