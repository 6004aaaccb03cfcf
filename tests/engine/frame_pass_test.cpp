// Frame passes walk only the components whose type overrides the callback,
// in the same order as before and with the same lifecycle.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/player.hpp"
#include "engine/type_builder.hpp"
#include "engine/world.hpp"

using namespace Engine;

namespace {

std::vector<std::string>* g_log = nullptr;

struct Plain : Component {};  // overrides no frame callback
struct Updater : Component {
  std::string tag;
  int order = 0;
  int ExecutionOrder() const override { return order; }
  void Update() override { g_log->push_back(tag); }
};
struct Derived : Updater {};  // inherits the override
struct LateOnly : Component {
  void LateUpdate() override { g_log->push_back("late"); }
};
// An override the compile-time check cannot see counts as one.
class Hidden : public Component {
 public:
  std::string tag = "hidden";

 private:
  void Update() override { g_log->push_back(tag); }
};

TEST(FrameCallbacksTest, OverridesAreFoundPerType) {
  using namespace Engine::detail;
  EXPECT_EQ(OverriddenFrameCallbacks<Plain>(), 0);
  EXPECT_EQ(OverriddenFrameCallbacks<Updater>(), kUpdateCallback);
  EXPECT_EQ(OverriddenFrameCallbacks<Derived>(), kUpdateCallback);
  EXPECT_EQ(OverriddenFrameCallbacks<LateOnly>(), kLateUpdateCallback);
  EXPECT_EQ(OverriddenFrameCallbacks<Hidden>() & kUpdateCallback, kUpdateCallback);
  // The engine's own types: a transform does nothing per frame.
  EXPECT_EQ(TypeOf<Transform>().frameCallbacks, 0);
}

class FramePassTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log = &log; }
  void TearDown() override { g_log = nullptr; }
  void Frame() { Player::Current().RunFrame(); }
  std::vector<std::string> log;
};

TEST_F(FramePassTest, OnlyOverridersAreWalkedInExecutionOrder) {
  SceneObject* obj = SceneObject::Create("o");
  for (int i = 0; i < 50; ++i) obj->AddComponent<Plain>();
  auto* b = obj->AddComponent<Updater>();
  b->tag = "b";
  auto* a = obj->AddComponent<Derived>();
  a->tag = "a";
  a->order = -1;
  auto* h = obj->AddComponent<Hidden>();
  obj->AddComponent<LateOnly>();
  Frame();
  EXPECT_EQ(World::Get().updateHolderCount(), 3u);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "hidden", "late"}));

  // Disabled, re-enabled and destroyed components leave and rejoin at their place.
  log.clear();
  b->SetEnabled(false);
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "hidden", "late"}));
  log.clear();
  b->SetEnabled(true);
  Destroy(h);
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "late"}));
  EXPECT_EQ(World::Get().updateHolderCount(), 2u);
}

TEST_F(FramePassTest, ToggledTwiceInOneFrameRunsOnce) {
  SceneObject* obj = SceneObject::Create("o");
  auto* u = obj->AddComponent<Updater>();
  u->tag = "u";
  Frame();
  log.clear();
  u->SetEnabled(false);
  u->SetEnabled(true);
  obj->SetActive(false);
  obj->SetActive(true);
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"u"}));
  EXPECT_EQ(World::Get().updateHolderCount(), 1u);
}

}  // namespace
