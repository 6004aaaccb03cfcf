// A scene's roots keep their order through removals (destroys, re-parenting)
// in any pattern, and destroy processing tears every object down once, in
// order, when parents and children are destroyed together.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/internal/world.hpp"
#include "engine/player.hpp"
#include "engine/scene.hpp"
#include "engine/world.hpp"

using namespace Engine;

namespace {

std::vector<std::string> RootNames() {
  std::vector<std::string> names;
  for (SceneObject* o : SceneManager::GetActiveScene().GetRootGameObjects()) names.push_back(o->name());
  return names;
}

TEST(SceneRootsTest, OrderSurvivesRemovalsInAnyPattern) {
  std::vector<SceneObject*> roots;
  std::vector<std::string> expected;
  for (int i = 0; i < 300; ++i) roots.push_back(SceneObject::Create("r" + std::to_string(i)));
  // Every third destroyed, every seventh parented under r0, the last ten too.
  for (int i = 1; i < 300; ++i) {
    if (i % 3 == 0)
      Destroy(roots[i]);
    else if (i % 7 == 0 || i >= 290)
      roots[i]->transform()->SetParent(roots[0]->transform());
  }
  Player::Current().RunFrame();
  for (int i = 0; i < 300; ++i)
    if (i == 0 || (i % 3 != 0 && i % 7 != 0 && i < 290)) expected.push_back("r" + std::to_string(i));
  EXPECT_EQ(RootNames(), expected);
  EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), static_cast<int>(expected.size()));
  EXPECT_EQ(roots[4]->transform()->GetSiblingIndex(), 3);  // r0 r1 r2 r4

  // Back to the root list: at its end.
  roots[7]->transform()->SetParent(nullptr);
  expected.push_back("r7");
  EXPECT_EQ(RootNames(), expected);
}

struct Noter : Component {
  std::vector<std::string>* log = nullptr;
  void OnDestroy() override { log->push_back(gameObject()->name()); }
};

TEST(SceneRootsTest, ParentsAndChildrenDestroyedTogetherGoOnceInOrder) {
  std::vector<std::string> log;
  const auto make = [&](const char* name, SceneObject* parent) {
    SceneObject* o = SceneObject::Create(name);
    o->AddComponent<Noter>()->log = &log;
    if (parent) o->transform()->SetParent(parent->transform());
    return o;
  };
  SceneObject* a = make("a", nullptr);
  SceneObject* a1 = make("a1", a);
  SceneObject* a11 = make("a11", a1);
  make("a2", a);
  SceneObject* b = make("b", nullptr);
  Destroy(a11);  // queued before its ancestors
  Destroy(a);
  Destroy(a1);
  Destroy(b);
  Destroy(b);
  World::Internal::ProcessDestroys();
  EXPECT_EQ(log, (std::vector<std::string>{"a11", "a", "a1", "a2", "b"}));
  EXPECT_EQ(World::Get().objectCount(), 0u);
}

}  // namespace
