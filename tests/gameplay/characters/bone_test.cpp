#include <gtest/gtest.h>

#include "engine/math.hpp"
#include "engine/physics/physics.hpp"
#include "gameplay/characters/bone.hpp"

namespace Game::Scripts::Runtime::Characters {
namespace {

using Engine::Vector3;

// A bone's box grows around its enabled colliders only; a collider that is
// off (itself or through its object) leaves no empty box at the origin, while
// an enabled box that is itself empty at the origin still counts.
TEST(Bone, BoundsCountEnabledCollidersOnly) {
  struct Case {
    const char* name;
    bool enabled, objectActive;
    Vector3 center;
    bool counted;
  };
  const Case cases[] = {
      {"enabled", true, true, Vector3(0.f, 0.f, 4.f), true},
      {"disabled", false, true, Vector3(0.f, 0.f, 4.f), false},
      {"on an inactive object", true, false, Vector3(0.f, 0.f, 4.f), false},
      {"empty at the origin", true, true, Vector3(0.f, 0.f, -2.f), true},
      {"disabled empty at the origin", false, true, Vector3(0.f, 0.f, -2.f), false},
  };
  for (const Case& c : cases) {
    auto* node = Engine::SceneObject::Create("Node");
    node->transform()->SetPosition(Vector3(0.f, 0.f, 2.f));
    auto* holder = Engine::SceneObject::Create("Holder");
    holder->transform()->SetParent(node->transform(), false);
    auto* box = holder->AddComponent<Engine::BoxCollider>();
    const bool empty = c.center == Vector3(0.f, 0.f, -2.f);
    box->SetCenter(c.center);  // local to the node at z 2: a unit box spans z 5.5 to 6.5
    box->SetSize(empty ? Vector3(0.f) : Vector3(1.f));
    box->SetEnabled(c.enabled);
    holder->SetActive(c.objectActive);
    Bone bone = Bone::Of(node->transform(), 0);
    bone.Colliders.emplace_back(box);

    const Engine::Bounds bounds = bone.GetBounds();
    const Vector3 want = !c.counted ? Vector3(0.f, 0.f, 2.f) : empty ? Vector3(0.f, 0.f, 1.f) : Vector3(0.f, 0.f, 4.25f);
    EXPECT_TRUE(Engine::Math::Distance(bounds.center, want) < 1e-5f) << c.name << ": centre z " << bounds.center.z;
    Engine::Destroy(node);
  }
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Characters
