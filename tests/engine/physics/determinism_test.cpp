/*
 * Builds one crowded physics scene twice, steps each copy 200 times and requires the recorded
 * poses to match exactly. BuildScene returns the transforms to watch, RunScene samples them after
 * each step into a flat list, and the test compares the two lists with the statics reset in
 * between.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/physics.hpp"
#include "tests/engine/physics/physics_test_util.hpp"

namespace Engine {
namespace {

using namespace PhysicsTest;

// A busy scene: a rope of springs, a jointed stack with drives, falling
// boxes and a trigger, all interacting.
std::vector<Transform*> BuildScene() {
  std::vector<Transform*> tracked;
  Ground();
  Rigidbody* previous = nullptr;
  for (int i = 0; i < 11; ++i) {
    SceneObject* s = Node("Segment", Vector3(0.4f * static_cast<float>(i), 4.f, 0.f));
    auto* rb = s->AddComponent<Rigidbody>();
    rb->SetDrag(1.f);
    s->AddComponent<SphereCollider>()->SetRadius(0.15f);
    auto* j = s->AddComponent<SpringJoint>();
    j->SetSpring(200.f);
    j->SetDamper(50.f);
    j->SetAutoConfigureConnectedAnchor(false);
    if (previous) {
      j->SetConnectedBody(previous);
      // In the previous segment's space this is where the new segment starts: segment 3 sits at x
      // = 1.2, and 0.8 + 0.4 = 1.2.
      j->SetConnectedAnchor(Vector3(0.4f, 0.f, 0.f));
    } else {
      j->SetConnectedAnchor(Vector3(-0.4f, 4.f, 0.f));
    }
    previous = rb;
    tracked.push_back(s->transform());
  }
  Rigidbody* below = nullptr;
  for (int i = 0; i < 4; ++i) {
    SceneObject* part = Node("Part", Vector3(-3.f, 0.5f + static_cast<float>(i), 0.f));
    part->AddComponent<Rigidbody>();
    part->AddComponent<CapsuleCollider>()->SetHeight(1.f);
    if (below) {
      auto* j = part->AddComponent<ConfigurableJoint>();
      j->SetConnectedBody(below);
      // Halfway between neighbouring centres: for i = 1 the part is at y = 1.5 and the anchor at y
      // = 1, with the part below at 0.5.
      j->SetAnchor(Vector3(0.f, -0.5f, 0.f));
      j->SetXMotion(ConfigurableJointMotion::Locked);
      j->SetYMotion(ConfigurableJointMotion::Locked);
      j->SetZMotion(ConfigurableJointMotion::Locked);
      j->SetRotationDriveMode(RotationDriveMode::Slerp);
      j->SetSlerpDrive({300.f, 5.f, 1e30f, false});
      j->SetTargetRotation(glm::angleAxis(0.3f, Vector3(0.f, 0.f, 1.f)));
    }
    below = part->GetComponent<Rigidbody>();
    tracked.push_back(part->transform());
  }
  for (int i = 0; i < 6; ++i) {
    // The 0.3 spacing is less than the 0.5 box size, so falling boxes land on one another.
    SceneObject* box = Node("Box", Vector3(0.3f * static_cast<float>(i), 6.f + static_cast<float>(i), 0.2f));
    box->transform()->SetRotation(glm::angleAxis(0.2f * static_cast<float>(i), Vector3(1.f, 0.f, 0.f)));
    box->AddComponent<Rigidbody>();
    box->AddComponent<BoxCollider>()->SetSize(Vector3(0.5f));
    tracked.push_back(box->transform());
  }
  SceneObject* zone = Node("Zone", Vector3(1.f, 1.f, 0.f));
  auto* trigger = zone->AddComponent<BoxCollider>();
  trigger->SetIsTrigger(true);
  trigger->SetSize(Vector3(2.f));
  return tracked;
}

// Each step appends 42 vectors: a position and a rotation for each of 21 transforms (11 segments,
// 4 parts, 6 boxes). The last 42 entries are therefore the final step.
std::vector<Vector3> RunScene(int steps) {
  std::vector<Transform*> tracked = BuildScene();
  std::vector<Vector3> poses;
  for (int s = 0; s < steps; ++s) {
    Steps(1);
    for (Transform* t : tracked) {
      poses.push_back(t->position());
      const Quaternion q = t->rotation();
      poses.push_back(Vector3(q.x, q.y, q.z));
    }
  }
  return poses;
}

TEST(Determinism, TwoRunsOfTheSameSceneGiveTheSameTransformsStepForStep) {
  const std::vector<Vector3> first = RunScene(200);
  // RunScene returned plain values, so no transform pointer from the first run is used after this.
  Statics::ResetAll();
  const std::vector<Vector3> second = RunScene(200);
  ASSERT_EQ(first.size(), second.size());
  std::size_t differing = 0;
  // Exact comparison without tolerance; each mismatch adds one, and a NaN counts as differing.
  for (std::size_t i = 0; i < first.size(); ++i) differing += first[i] != second[i];
  EXPECT_EQ(differing, 0u);
  // And it did move.
  EXPECT_NE(first.front(), first[first.size() - 42]);
}

}  // namespace
}  // namespace Engine
