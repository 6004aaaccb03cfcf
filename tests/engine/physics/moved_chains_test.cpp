// Physics follows every kind of change to the transforms its bodies and
// colliders hang from, from code, whatever was followed before; and takes the
// poses its own steps write as already followed.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/physics/physics.hpp"
#include "engine/physics/physics_scene.hpp"
#include "tests/engine/physics/physics_test_util.hpp"

namespace Engine {
namespace {

using namespace PhysicsTest;

// root - mid - leaf (a kinematic body with a box) - shape (a box of the
// leaf's body); staticRoot - staticLeaf (a box of no body); other, a place
// to move things under.
struct Rig {
  SceneObject* root = Node("Root", Vector3(0.f));
  SceneObject* mid = Node("Mid", Vector3(2.f, 0.f, 0.f), root);
  SceneObject* leaf = Node("Leaf", Vector3(3.f, 1.f, 0.f), mid);
  SceneObject* shape = Node("Shape", Vector3(3.f, 1.f, 2.f), leaf);
  SceneObject* staticRoot = Node("StaticRoot", Vector3(0.f, 0.f, 10.f));
  SceneObject* staticLeaf = Node("StaticLeaf", Vector3(0.f, 1.f, 10.f), staticRoot);
  SceneObject* other = Node("Other", Vector3(-6.f, 0.5f, -6.f));
  // Each box by handle (a destroyed one reads as none) and by identity.
  std::vector<std::pair<Ref<Collider>, const Collider*>> boxes;

  Rig() {
    leaf->AddComponent<Rigidbody>()->SetIsKinematic(true);
    for (SceneObject* o : {leaf, shape, staticLeaf}) {
      Collider* box = o->AddComponent<BoxCollider>();
      boxes.emplace_back(box, box);
    }
  }
};

// The collider a ray down onto a point finds first, or none.
const Collider* FoundAbove(const Vector3& center) {
  RaycastHit hit;
  if (!Physics::Raycast(center + Vector3(0.f, 5.f, 0.f), Vector3(0.f, -1.f, 0.f), hit, 10.f)) return nullptr;
  return hit.collider();
}

// Each box is found by a ray down onto its top face, where its transform
// places it now; one that moved, left its layer for one rays skip, or was
// destroyed is no longer found where it was.
void ExpectFollowed(const Rig& rig, const std::vector<Vector3>& before, const std::string& when) {
  for (std::size_t i = 0; i < rig.boxes.size(); ++i) {
    const Collider* box = rig.boxes[i].first.Get();
    const Collider* identity = rig.boxes[i].second;
    SCOPED_TRACE(when + ", box " + std::to_string(i));
    const bool present = box && box->gameObject()->layer() != 2;
    if (present) {
      const Transform* t = box->transform();
      const Vector3 c = t->position();
      RaycastHit hit;
      ASSERT_TRUE(Physics::Raycast(c + Vector3(0.f, 5.f, 0.f), Vector3(0.f, -1.f, 0.f), hit, 10.f));
      EXPECT_EQ(hit.collider(), box);
      EXPECT_NEAR(hit.point().y, c.y + 0.5f * t->lossyScale().y, 1e-3f);
    }
    if (!present || !Near(box->transform()->position(), before[i], 1e-3f)) {
      EXPECT_NE(FoundAbove(before[i]), identity) << "still found where it was";
    }
  }
}

struct Change {
  const char* what;
  std::function<void(Rig&)> apply;
};

void PrintTo(const Change& change, std::ostream* os) { *os << change.what; }

class MovedChains : public ::testing::TestWithParam<Change> {};

TEST_P(MovedChains, BodiesAndCollidersFollowTheChange) {
  Rig rig;
  Steps(1);
  std::vector<Vector3> before;
  for (const auto& box : rig.boxes) before.push_back(box.first.Get()->transform()->position());
  ExpectFollowed(rig, before, "built");
  GetParam().apply(rig);
  ExpectFollowed(rig, before, "queried after the change");
  Steps(1);
  ExpectFollowed(rig, before, "after a step");
}

const Change kChanges[] = {
    {"BodysOwnPose", [](Rig& r) { r.leaf->transform()->SetLocalPosition(Vector3(1.f, 0.f, -1.f)); }},
    {"AncestorsPosition", [](Rig& r) { r.root->transform()->SetPosition(Vector3(0.f, 0.f, -3.f)); }},
    {"AncestorsRotation",
     [](Rig& r) { r.mid->transform()->SetLocalRotation(glm::angleAxis(glm::radians(90.f), Vector3(0.f, 1.f, 0.f))); }},
    {"AncestorsScale", [](Rig& r) { r.root->transform()->SetLocalScale(Vector3(2.f)); }},
    {"AttachedShapesOwnPose", [](Rig& r) { r.shape->transform()->SetLocalPosition(Vector3(0.f, 0.f, 3.f)); }},
    {"StaticCollidersParent", [](Rig& r) { r.staticRoot->transform()->SetPosition(Vector3(4.f, 0.f, 10.f)); }},
    {"StaticCollidersScale", [](Rig& r) { r.staticLeaf->transform()->SetLocalScale(Vector3(1.f, 3.f, 1.f)); }},
    {"AncestorReparented", [](Rig& r) { r.mid->transform()->SetParent(r.other->transform(), false); }},
    {"NewParentMovedAfterAReparent",
     [](Rig& r) {
       r.mid->transform()->SetParent(r.other->transform(), false);
       Physics::SyncTransforms();
       r.other->transform()->SetPosition(Vector3(-6.f, 0.5f, 6.f));
     }},
    {"StaticColliderReparented", [](Rig& r) { r.staticLeaf->transform()->SetParent(r.other->transform(), false); }},
    {"ShapeReparentedToAnotherPlace",
     [](Rig& r) { r.shape->transform()->SetParent(r.mid->transform(), false); }},
    {"BodysLayer", [](Rig& r) { r.leaf->SetLayer(2); }},
    {"StaticCollidersLayer", [](Rig& r) { r.staticLeaf->SetLayer(2); }},
    {"LayersChangedOneAfterAFollowedOne",
     [](Rig& r) {
       r.shape->SetLayer(2);
       Physics::SyncTransforms();
       r.shape->SetLayer(0);
       Physics::SyncTransforms();
       r.staticLeaf->SetLayer(2);
     }},
    {"AncestorDestroyed", [](Rig& r) { DestroyImmediate(r.mid); }},
    {"StaticRootDestroyed", [](Rig& r) { DestroyImmediate(r.staticRoot); }},
    {"TwoChangesOneAboveTheOther",
     [](Rig& r) {
       r.mid->transform()->SetLocalPosition(Vector3(0.f, 0.f, 4.f));
       (void)r.leaf->transform()->position();
       r.root->transform()->SetPosition(Vector3(1.f, 0.f, 0.f));
     }},
};

INSTANTIATE_TEST_SUITE_P(Changes, MovedChains, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.what); });

// A step's own writes (a falling body, a kinematic body below it that it
// carries) leave nothing for the next sync to follow; a move from code
// afterwards is followed.
TEST(MovedChainsWrites, AStepsOwnWritesAreTakenAsFollowed) {
  SceneObject* root = Node("Root", Vector3(0.f, 5.f, 0.f));
  SceneObject* falling = Node("Falling", Vector3(0.f, 5.f, 0.f), root);
  auto* fallingBody = falling->AddComponent<Rigidbody>();
  falling->AddComponent<SphereCollider>()->SetRadius(0.2f);
  SceneObject* carried = Node("Carried", Vector3(1.f, 5.f, 0.f), falling);
  auto* carriedBody = carried->AddComponent<Rigidbody>();
  carriedBody->SetIsKinematic(true);
  carried->AddComponent<SphereCollider>()->SetRadius(0.2f);
  for (int i = 0; i < 3; ++i) {
    Steps(1);
    SCOPED_TRACE(i);
    EXPECT_LT(falling->transform()->position().y, 5.f);
    EXPECT_EQ(fallingBody->impl()->chain, falling->transform()->chainVersion()) << "the write is taken as followed";
  }
  Physics::SyncTransforms();
  EXPECT_EQ(carriedBody->impl()->chain, carried->transform()->chainVersion());
  EXPECT_TRUE(Near(carriedBody->position(), falling->transform()->position() + Vector3(1.f, 0.f, 0.f), 1e-4f));
  root->transform()->SetPosition(Vector3(10.f, 5.f, 0.f));
  Physics::SyncTransforms();
  EXPECT_TRUE(Near(fallingBody->position(), falling->transform()->position(), 1e-4f));
  EXPECT_GT(fallingBody->position().x, 9.f);
}

}  // namespace
}  // namespace Engine
