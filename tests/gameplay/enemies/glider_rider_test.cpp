// The glider enemy: mounted on its glider until a tied rope drops it off.
#include <gtest/gtest.h>

#include "engine/log.hpp"
#include "gameplay/characters/character_kinematic_ragdoll.hpp"
#include "gameplay/enemies/glider_rider.hpp"
#include "tests/gameplay/characters/character_test.hpp"

namespace Game::Scripts::Runtime::Characters::Testing {
namespace {

using GliderRiderTest = CharacterTest;

TEST_F(GliderRiderTest, ATiedRopeOnTheGliderDropsTheRiderWhoStandsUpAfterItsFallTime) {
  Engine::LogCapture log;
  auto* path = Engine::SceneObject::Create("Glider");
  path->transform()->SetPosition(Vector3(0.f, 3.f, 0.f));
  path->AddComponent<Engine::Rigidbody>()->SetUseGravity(false);
  auto* mount = Engine::SceneObject::Create("Mount");
  mount->transform()->SetParent(path->transform(), false);
  auto* glider = path->AddComponent<Props::Glider>();
  glider->_characterMountPoint = mount->transform();

  GliderCharacterController* rider = nullptr;
  HumanoidOptions o;
  o.kinematicModule = true;
  o.configure = [&](Engine::SceneObject* root, ActiveRagdoll*) {
    rider = root->AddComponent<GliderCharacterController>();
    rider->_glider = glider;
  };
  Humanoid h = BuildHumanoid(o);
  Frames(1);
  // Without a grenade-throwing weapon the start fails, loudly; the rider still sits on the glider.
  EXPECT_GE(log.Count(Engine::LogLevel::Exception) + log.Count(Engine::LogLevel::Error), 1u);
  EXPECT_EQ(h.root->transform()->parent(), mount->transform());
  EXPECT_FALSE(h.kinematic->MoveInKinematicMode());

  Ropes::RopeConnectionPair open;
  glider->RopeConntected().Raise(open);  // only raised for a tied rope: the rider drops
  EXPECT_FALSE(rider->GliderSetup());
  EXPECT_EQ(h.root->transform()->parent(), nullptr);
  EXPECT_FALSE(path->GetComponent<Engine::Rigidbody>()->isKinematic());
  EXPECT_FALSE(h.ragdoll->BalanceEnabled());
  Frames(25);
  EXPECT_FALSE(h.ragdoll->BalanceEnabled()) << "still falling";
  Frames(30);
  EXPECT_TRUE(h.ragdoll->BalanceEnabled()) << "stood up after its fall time";
  EXPECT_TRUE(h.kinematic->MoveInKinematicMode());
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Characters::Testing
