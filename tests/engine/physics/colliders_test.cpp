/*
 * Builds small scenes, steps the physics and checks colliders by what they report and by where
 * bodies come to rest. Most tests follow one path: create objects with the shared helpers, set
 * shapes or materials, run a number of steps, then read transforms, bounds or the attached body.
 * Expected heights follow from the shapes, as the ground's top lies at y 0 and a ball of radius
 * 0.5 settles with its centre at y 0.5. Settled poses are compared with a tolerance, while the two
 * tests of repeated and changed bounds compare exactly, since they are about bits and not about
 * closeness.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content.hpp"
#include "engine/physics/physics.hpp"
#include "engine/scene.hpp"
#include "tests/engine/physics/physics_test_util.hpp"

namespace Engine {
namespace {

using namespace PhysicsTest;

// Bounds read again (from the poses kept on the transforms) are the same as
// the first reads, to the bit, for every collider of a turned and scaled
// chain; a move made between rounds is seen.
TEST(Colliders, BoundsReadAgainMatchTheFirstReads) {
  SceneObject* root = Node("Root", Vector3(1.f, 2.f, 3.f));
  // A slanted axis and a scale other than 1 make each bone's world pose a product of rounded
  // floats, so a pose worked out by another route would be likely to differ in its last bits.
  root->transform()->SetRotation(glm::angleAxis(0.7f, glm::normalize(Vector3(1.f, 2.f, 0.5f))));
  root->transform()->SetLocalScale(Vector3(1.5f, 1.5f, 1.5f));
  std::vector<Collider*> colliders;
  SceneObject* parent = root;
  for (int i = 0; i < 5; ++i) {
    SceneObject* bone = Node("Bone", Vector3(0.f, 0.4f, 0.1f * static_cast<float>(i)), parent);
    bone->transform()->SetLocalRotation(glm::angleAxis(0.3f * static_cast<float>(i + 1), Vector3(0.f, 0.f, 1.f)));
    if (i % 2 == 0) colliders.push_back(bone->AddComponent<CapsuleCollider>());
    else colliders.push_back(bone->AddComponent<BoxCollider>());
    parent = bone;
  }
  for (int round = 0; round < 2; ++round) {
    // Filled anew in each round, so round 1 compares reads that were both taken after the root had
    // moved.
    std::vector<Bounds> alone;
    for (const Collider* c : colliders) alone.push_back(c->bounds());
    for (std::size_t i = 0; i < colliders.size(); ++i) {
      const Bounds b = colliders[i]->bounds();
      EXPECT_EQ(b.center, alone[i].center) << i;
      EXPECT_EQ(b.extents, alone[i].extents) << i;
    }
    root->transform()->SetPosition(Vector3(-4.f, 0.f, 2.f));
  }
}

// Bounds read from the poses kept on the transforms have the bits of a
// chain that never had one kept: after every kind of change, each
// collider's bounds equal, to the bit, those of a twin chain built fresh
// with the same local values.
TEST(Colliders, BoundsAfterAChangeMatchAFreshChainToTheBit) {
  // A turned, scaled chain of five bones, capsules and boxes in turn.
  auto build = [](const std::vector<Transform*>* like) {
    // With no chain to copy, the poses come from formulas; with one, each bone takes the local
    // values of the bone at the same index. Local values are copied because world values are
    // themselves derived, and rounding in them would spoil an exact comparison.
    std::vector<Collider*> colliders;
    SceneObject* parent = nullptr;
    for (int i = 0; i < 5; ++i) {
      SceneObject* bone = SceneObject::Create("Bone");
      // Parenting comes before the local values are written, so whatever it does to the local pose
      // is overwritten below.
      if (parent) bone->transform()->SetParent(parent->transform(), false);
      Transform* t = bone->transform();
      if (like) {
        const Transform* from = (*like)[static_cast<std::size_t>(i)];
        t->SetLocalPosition(from->localPosition());
        t->SetLocalRotation(from->localRotation());
        t->SetLocalScale(from->localScale());
      } else {
        t->SetLocalPosition(Vector3(0.1f, 0.4f, 0.1f * static_cast<float>(i)));
        // The angle grows from 0.3 rad at bone 0 to 1.5 rad at bone 4, and the scale from 1.0 to
        // 1.4, so no two bones share a local pose.
        t->SetLocalRotation(glm::angleAxis(0.3f * static_cast<float>(i + 1), glm::normalize(Vector3(1.f, 2.f, 0.5f))));
        t->SetLocalScale(Vector3(1.f + 0.1f * static_cast<float>(i)));
      }
      if (i % 2 == 0) colliders.push_back(bone->AddComponent<CapsuleCollider>());
      else colliders.push_back(bone->AddComponent<BoxCollider>());
      parent = bone;
    }
    return colliders;
  };
  const std::vector<Collider*> chain = build(nullptr);
  std::vector<Transform*> bones;
  // Index i names the same bone in chain, in bones and in a twin built from bones; the changes and
  // the comparison below rely on it.
  for (Collider* c : chain) bones.push_back(c->transform());
  // The changes run in this order on one chain and add up: the leaf made a root is the one that
  // was moved in the world before, and it ends under bones[1]. Inserting or moving an entry
  // changes the starting state of those after it.
  const std::vector<std::pair<const char*, std::function<void()>>> changes{
      {"root moved", [&] { bones[0]->SetLocalPosition(Vector3(3.f, -1.f, 2.f)); }},
      {"middle turned", [&] { bones[2]->SetLocalRotation(glm::angleAxis(1.1f, Vector3(0.f, 1.f, 0.f))); }},
      {"middle scaled", [&] { bones[2]->SetLocalScale(Vector3(2.f, 1.f, 0.5f)); }},
      {"leaf moved in the world", [&] { bones[4]->SetPosition(Vector3(1.f, 2.f, 3.f)); }},
      {"two moves, one above the other", [&] {
         // The read between the two moves brings the leaf's pose up to date after the first one.
         // The second move, higher up, must then reach the leaf again through bones that have just
         // been refreshed.
         bones[3]->SetLocalPosition(Vector3(0.f, 1.f, 0.f));
         (void)chain[4]->bounds();
         bones[1]->SetLocalPosition(Vector3(0.5f, 0.f, 0.f));
       }},
      {"leaf made a root", [&] { bones[4]->SetParent(nullptr, false); }},
      {"made a child again", [&] { bones[4]->SetParent(bones[1], false); }},
  };
  for (const auto& [what, change] : changes) {
    // Without these reads the change might meet no kept pose, and a pose left stale by it could go
    // unnoticed.
    for (const Collider* c : chain) (void)c->bounds();  // keep every pose
    change();
    // The twin mirrors the chain's parents: the re-parented leaf too.
    const std::vector<Collider*> twin = build(&bones);
    // The twin is built as a straight chain, with its leaf under bone 3. That is wrong after the
    // last two changes, where the leaf has no parent or hangs from bone 1, so the twin's leaf is
    // moved to match, keeping the local values it was given.
    if (bones[4]->parent() != bones[3]) {
      Transform* twinLeaf = twin[4]->transform();
      twinLeaf->SetParent(bones[4]->parent() ? twin[1]->transform() : nullptr, false);
    }
    for (std::size_t i = 0; i < chain.size(); ++i) {
      SCOPED_TRACE(std::string(what) + ", bone " + std::to_string(i));
      const Bounds kept = chain[i]->bounds();
      const Bounds fresh = twin[i]->bounds();
      EXPECT_EQ(kept.center, fresh.center);
      EXPECT_EQ(kept.extents, fresh.extents);
    }
  }
}

TEST(Colliders, CollidersUnderOneBodyActAsOneShape) {
  Ground();
  // A dumbbell: two spheres on children, the body's own object without a collider.
  SceneObject* root = Node("Dumbbell", Vector3(0.f, 2.f, 0.f));
  auto* rb = root->AddComponent<Rigidbody>();
  // Node takes a world position even when a parent is given: both balls sit at the root's own
  // height, so with radius 0.5 the root too comes to rest at y 0.5.
  auto* left = Node("Left", Vector3(-1.f, 2.f, 0.f), root)->AddComponent<SphereCollider>();
  auto* right = Node("Right", Vector3(1.f, 2.f, 0.f), root)->AddComponent<SphereCollider>();
  left->SetRadius(0.5f);
  right->SetRadius(0.5f);
  Steps(150);
  EXPECT_EQ(left->attachedRigidbody(), rb);
  EXPECT_EQ(right->attachedRigidbody(), rb);
  // It rests on both balls, level, its centre between them.
  EXPECT_NEAR(root->transform()->position().y, 0.5f, 0.02f);
  // Both heights must agree, as a ball missing from the body's shape would let its end drop.
  EXPECT_NEAR(left->transform()->position().y, right->transform()->position().y, 0.02f);
  EXPECT_NEAR(root->transform()->position().x, 0.f, 0.02f);
}

TEST(Colliders, ANewBodyAboveTakesOverStaticColliders) {
  SceneObject* o = Node("Crate", Vector3(0.f, 3.f, 0.f));
  auto* box = o->AddComponent<BoxCollider>();
  Steps(1);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  auto* rb = o->AddComponent<Rigidbody>();
  // Read before any step runs: adding the body is enough to change the collider's owner.
  EXPECT_EQ(box->attachedRigidbody(), rb);
  Steps(10);
  EXPECT_LT(o->transform()->position().y, 3.f);
  // Reparented under another body's object, the collider moves with that body.
  Destroy(rb);
  // The step lets the destruction take effect before the owner is read again.
  Steps(1);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  SceneObject* carrier = Node("Carrier", Vector3(5.f, 3.f, 0.f));
  auto* other = carrier->AddComponent<Rigidbody>();
  o->transform()->SetParent(carrier->transform());
  Steps(1);
  EXPECT_EQ(box->attachedRigidbody(), other);
}

TEST(Colliders, DisabledCollidersAndInactiveObjectsLeaveTheSimulation) {
  BoxCollider* ground = Ground();
  Rigidbody* ball = Ball(Vector3(0.f, 1.f, 0.f));
  // The ball starts above y 0 and can get below it only if the disabled ground no longer holds it
  // up.
  ground->SetEnabled(false);
  Steps(30);
  EXPECT_LT(ball->transform()->position().y, 0.f);
  EXPECT_EQ(ground->bounds().extents, Vector3(0.f));
  ground->SetEnabled(true);
  ball->transform()->SetPosition(Vector3(0.f, 1.f, 0.f));
  // The ball has gathered speed while falling; left in place, that speed would carry over into the
  // second drop.
  ball->SetVelocity(Vector3(0.f));
  Steps(60);
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
  // The ball already rests at y 0.5. Ten steps while inactive and ten after coming back must leave
  // it there, which fails if either the ball or its contact with the ground is not restored.
  ball->gameObject()->SetActive(false);
  Steps(10);
  ball->gameObject()->SetActive(true);
  Steps(10);
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
}

TEST(Colliders, BoundsFollowSizeScaleAndRotation) {
  SceneObject* o = Node("Box", Vector3(1.f, 2.f, 3.f));
  o->transform()->SetLocalScale(Vector3(2.f, 1.f, 1.f));
  o->transform()->SetRotation(glm::angleAxis(glm::radians(90.f), Vector3(0.f, 1.f, 0.f)));
  auto* box = o->AddComponent<BoxCollider>();
  box->SetSize(Vector3(1.f, 2.f, 3.f));
  box->SetCenter(Vector3(0.f, 1.f, 0.f));
  const Bounds b = box->bounds();
  // The centre offset (0, 1, 0) lies on the turning axis and y is not scaled, so it only lifts the
  // position (1, 2, 3) to (1, 3, 3). The size (1, 2, 3) scaled by (2, 1, 1) is (2, 2, 3), half of
  // it (1, 1, 1.5), and the quarter turn about y gives (1.5, 1, 1).
  EXPECT_TRUE(Near(b.center, Vector3(1.f, 3.f, 3.f), 1e-4f));
  EXPECT_TRUE(Near(b.extents, Vector3(1.5f, 1.f, 1.f), 1e-4f)) << "x and z swap when turned";
  auto* cap = Node("Capsule", Vector3(0.f))->AddComponent<CapsuleCollider>();
  cap->SetRadius(0.5f);
  cap->SetHeight(3.f);
  // Direction 2 lays the capsule along z. The height includes the round ends, so 3 gives a half
  // length of 1.5, with the radius 0.5 on x and y.
  cap->SetDirection(2);
  EXPECT_TRUE(Near(cap->bounds().extents, Vector3(0.5f, 0.5f, 1.5f), 1e-4f));
  EXPECT_TRUE(Near(cap->ClosestPoint(Vector3(0.f, 0.f, 5.f)), Vector3(0.f, 0.f, 1.5f), 1e-4f));
  // The box reaches from x -0.5 to 2.5 in the world, so x 10 is cut to 2.5, while y 3 and z 3
  // already lie inside and stay.
  EXPECT_TRUE(Near(box->ClosestPoint(Vector3(10.f, 3.f, 3.f)), Vector3(2.5f, 3.f, 3.f), 1e-4f));
}

TEST(Colliders, ScaledShapesCollideAtTheirScaledSize) {
  Ground();
  Rigidbody* ball = Ball(Vector3(0.f, 3.f, 0.f), 0.5f);
  ball->transform()->SetLocalScale(Vector3(2.f));
  Steps(150);
  // Radius 0.5 under a scale of 2 is 1, so the centre rests at y 1 and not at 0.5.
  EXPECT_NEAR(ball->transform()->position().y, 1.f, 0.02f);
}

TEST(Colliders, BouncinessComesFromTheMaterialsAndCanChangeAtRunTime) {
  BoxCollider* ground = Ground();
  auto* bouncy = Asset::CreateInstance<PhysicMaterial>();
  bouncy->SetBounciness(1.f);
  // Under the maximum rule the ball's bounciness of 1 wins, whatever lower value the ground
  // brings.
  bouncy->SetBounceCombine(PhysicMaterialCombine::Maximum);
  Rigidbody* ball = Ball(Vector3(0.f, 2.f, 0.f));
  ball->GetComponent<Collider>()->SetSharedMaterial(bouncy);
  float peak = 0.f;
  Steps(40);  // falls and bounces
  // The peak is taken only after the fall, as the drop height of 2 would otherwise pass the check
  // by itself.
  for (int i = 0; i < 40; ++i) {
    Steps(1);
    peak = std::max(peak, ball->transform()->position().y);
  }
  EXPECT_GT(peak, 1.5f) << "bounces back up most of the way";
  // A dead ground under the minimum rule stops the next bounce.
  auto* dead = Asset::CreateInstance<PhysicMaterial>();
  dead->SetBounceCombine(PhysicMaterialCombine::Minimum);
  ground->SetSharedMaterial(dead);
  // The ball's material changes while in use. With both sides on the minimum rule its bounciness
  // of 1 no longer decides the result.
  bouncy->SetBounceCombine(PhysicMaterialCombine::Minimum);
  Steps(300);
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
}

TEST(Colliders, FrictionComesFromTheMaterials) {
  auto* ice = Asset::CreateInstance<PhysicMaterial>();
  ice->SetDynamicFriction(0.f);
  ice->SetStaticFriction(0.f);
  ice->SetFrictionCombine(PhysicMaterialCombine::Minimum);
  Ground();
  float slid[2] = {};
  for (int i = 0; i < 2; ++i) {
    // The crates stand 3 apart on x and are pushed along z, so the first, which stays in the
    // scene, is not in the second one's way.
    SceneObject* o = Node("Crate", Vector3(static_cast<float>(i) * 3.f, 0.5f, 0.f));
    auto* rb = o->AddComponent<Rigidbody>();
    auto* box = o->AddComponent<BoxCollider>();
    if (i == 1) box->SetSharedMaterial(ice);
    // A few steps let the crate settle on the ground before it is pushed.
    Steps(5);
    rb->SetVelocity(Vector3(0.f, 0.f, 3.f));
    Steps(60);
    slid[i] = o->transform()->position().z;
  }
  EXPECT_LT(slid[0], 1.f) << "friction stops it";
  EXPECT_GT(slid[1], 3.f) << "ice lets it slide on";
}

// Makes a flat square of side 2 * half at y 0 from two triangles that share the diagonal from
// corner 0 to corner 2. The index order decides which side is the front: reversed, the square
// would face down, and the ray cast from above in the next test would miss it.
Mesh* Quad(float half) {
  auto* mesh = Asset::CreateInstance<Mesh>();
  mesh->SetVertices({{-half, 0.f, -half}, {-half, 0.f, half}, {half, 0.f, half}, {half, 0.f, -half}});
  mesh->SetTriangles({0, 1, 2, 0, 2, 3});  // clockwise seen from above: facing up
  return mesh;
}

TEST(Colliders, StaticMeshCollidersHoldBodiesAndFaceTheirFront) {
  auto* floor = Node("Floor", Vector3(0.f))->AddComponent<MeshCollider>();
  floor->SetSharedMesh(Quad(5.f));
  Rigidbody* ball = Ball(Vector3(0.f, 2.f, 0.f));
  Steps(150);
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.03f);
  RaycastHit hit;
  // With x and z both 2 the ray meets the diagonal shared by the two triangles, so a gap between
  // them would show as a miss. It also passes well clear of the ball resting at the middle.
  EXPECT_TRUE(Physics::Raycast(Vector3(2.f, 1.f, 2.f), Vector3(0.f, -1.f, 0.f), hit));
  EXPECT_TRUE(Near(hit.normal(), Vector3(0.f, 1.f, 0.f), 1e-4f));
  EXPECT_FALSE(Physics::Raycast(Vector3(2.f, -1.f, 2.f), Vector3(0.f, 1.f, 0.f), hit)) << "back faces are not hit";
  // Changing the mesh changes the shape.
  floor->sharedMesh()->SetVertices({{-5.f, 1.f, -5.f}, {-5.f, 1.f, 5.f}, {5.f, 1.f, 5.f}, {5.f, 1.f, -5.f}});
  // The ray starts from y 3 because the floor now lies at y 1, the height of the earlier start.
  // The triangles are not set again: the same indices apply to the moved corners.
  EXPECT_TRUE(Physics::Raycast(Vector3(2.f, 3.f, 2.f), Vector3(0.f, -1.f, 0.f), hit));
  EXPECT_NEAR(hit.point().y, 1.f, 1e-4f);
}

TEST(Colliders, ConvexMeshesOnBodiesCollideAsTheirHull) {
  Ground();
  auto* mesh = Asset::CreateInstance<Mesh>();
  // A unit cube's corners (triangles do not matter for the hull).
  std::vector<Vector3> v;
  for (float x : {-0.5f, 0.5f})
    for (float y : {-0.5f, 0.5f})
      for (float z : {-0.5f, 0.5f}) v.push_back({x, y, z});
  mesh->SetVertices(v);
  // These three corners all lie on the face at x -0.5, so a shape made from the triangles would be
  // flat. Resting with the centre at y 0.5 takes the hull of all eight corners.
  mesh->SetTriangles({0, 1, 2});
  SceneObject* o = Node("Hull", Vector3(0.f, 2.f, 0.f));
  o->AddComponent<Rigidbody>();
  auto* mc = o->AddComponent<MeshCollider>();
  mc->SetConvex(true);
  mc->SetSharedMesh(mesh);
  Steps(150);
  EXPECT_NEAR(o->transform()->position().y, 0.5f, 0.06f);
}

TEST(Colliders, ComponentsAreAuthoredFromContent) {
  const auto json = nlohmann::json::parse(R"({
    "id": 1, "name": "Crate", "position": [0, 3, 0], "layer": 4,
    "components": [
      {"type": "Engine.Rigidbody", "fields": {"mass": 3, "drag": 0.5, "isKinematic": false,
                                              "constraints": "FreezeRotation"}},
      {"type": "Engine.BoxCollider", "fields": {"size": [2, 1, 2], "center": [0, 0.5, 0], "isTrigger": false}},
      {"type": "Engine.ConfigurableJoint", "fields": {"xMotion": "Locked", "angularXMotion": "Limited",
        "lowAngularXLimit": {"limit": -20}, "slerpDrive": {"positionSpring": 100, "positionDamper": 2},
        "breakForce": 500}}
    ]})");
  // Content takes the parsed object first and builds the scene object from that. The checks then
  // cover a plain number, a vector, an enum given by name and a nested struct, each arriving in
  // its component.
  SceneObject* crate = Content::Build(Content::ParseObject(json, "test"), nullptr, SceneManager::GetActiveScene());
  auto* rb = crate->GetComponent<Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->mass(), 3.f);
  EXPECT_EQ(rb->drag(), 0.5f);
  EXPECT_EQ(rb->constraints(), RigidbodyConstraints::FreezeRotation);
  auto* box = crate->GetComponent<BoxCollider>();
  EXPECT_EQ(box->size(), Vector3(2.f, 1.f, 2.f));
  auto* joint = crate->GetComponent<ConfigurableJoint>();
  EXPECT_EQ(joint->xMotion(), ConfigurableJointMotion::Locked);
  EXPECT_EQ(joint->lowAngularXLimit().limit, -20.f);
  EXPECT_EQ(joint->slerpDrive().positionSpring, 100.f);
  EXPECT_EQ(joint->breakForce(), 500.f);
  // No step has run: a body and a collider authored on one object are joined once it is built.
  EXPECT_EQ(box->attachedRigidbody(), rb);
}

}  // namespace
}  // namespace Engine
