// The authored prop prefabs load, wire up and work.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/log.hpp"
#include "gameplay/props/activate_lever.hpp"
#include "gameplay/props/cage.hpp"
#include "gameplay/props/damage_dealer.hpp"
#include "gameplay/props/drone.hpp"
#include "gameplay/props/glider.hpp"
#include "gameplay/props/moving_wall.hpp"
#include "gameplay/props/saw.hpp"
#include "tests/gameplay/props/roped_props_fixture.hpp"

namespace Game::Scripts::Runtime::Props::Testing {
namespace {

// Works on the prefabs in the content folder, with the tween engines that RopedPropsTest starts.
class RopedPropsContent : public RopedPropsTest {
 protected:
  void SetUp() override {
    RopedPropsTest::SetUp();
    const char* source = std::getenv("TW_SOURCE_DIR");
    Engine::Content::SetFolder(std::filesystem::path(source ? source : ".") / "content");
  }
  static Engine::SceneObject* Spawn(const char* path) {
    auto* prefab = Engine::Content::Load<Engine::Prefab>(path);
    // ASSERT cannot be used in a function that returns a value, so a failed load is reported here
    // and null is returned; callers have to check before using the result.
    EXPECT_NE(prefab, nullptr) << path;
    return prefab ? Engine::Instantiate(prefab) : nullptr;
  }
};

TEST_F(RopedPropsContent, TheLeverSlidesItsWallOpen) {
  Engine::SceneObject* root = Spawn("prefabs/props/lever_with_wall");
  ASSERT_NE(root, nullptr);
  auto* lever = root->GetComponentInChildren<ActivateLever>();
  auto* wall = root->GetComponentInChildren<MovingWall>();
  ASSERT_NE(lever, nullptr);
  ASSERT_NE(wall, nullptr);
  // The link between lever and wall is authored in the prefab. Checking it first separates a
  // broken reference from a wall that fails to move.
  ASSERT_EQ(lever->_activatable.size(), 1u);
  EXPECT_EQ(lever->_activatable[0].Get(), wall);
  Frames(1);
  lever->RegisterRope(*BareRope(), Pair(true), Ropes::ConnectedPoint{}, true);
  // Has to outlast the wall's authored slide, since the part is compared with its end position.
  Seconds(2.f);
  EXPECT_TRUE(Ropes::Test::Near(wall->_movingPart.Get()->localPosition(), Engine::Vector3(0.f, 3.f, 0.f), 1e-4f));
}

TEST_F(RopedPropsContent, TheCageAndTheDroneAndTheGliderWireUp) {
  Engine::SceneObject* cage = Spawn("prefabs/props/cage");
  Engine::SceneObject* drone = Spawn("prefabs/props/drone");
  Engine::SceneObject* glider = Spawn("prefabs/props/glider");
  ASSERT_TRUE(cage && drone && glider);
  Frames(1);
  auto* c = cage->GetComponent<Cage>();
  // Activation is called by hand here, before any rope touches the cage.
  c->OnActorActivated();
  int destructed = 0;
  c->Destructed().Add([&] { ++destructed; });
  auto pieces = cage->GetComponentsInChildren<CageElement>();
  ASSERT_EQ(pieces.size(), 5u);
  // A rope on one of the five pieces is enough to destroy the whole cage. No frame runs before the
  // count is read, so the event must fire during this call, and exactly once.
  pieces[0]->RegisterRope(*BareRope(), Pair(true), Ropes::ConnectedPoint{}, true);
  EXPECT_EQ(destructed, 1);

  auto* d = drone->GetComponent<Drone>();
  ASSERT_NE(d->_explosionRigidbody.Get(), nullptr);
  // The hook must sit on the same object as the explosion body, not on the drone's root. The
  // assert above keeps this dereference from reaching a null body.
  EXPECT_NE(d->_explosionRigidbody.Get()->gameObject()->GetComponent<Drone::RBHook>(), nullptr);
  EXPECT_NE(d->_floatingModel.Get(), nullptr);

  auto* g = glider->GetComponentInChildren<Glider>();
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->_pointA.Get() && g->_pointB.Get() && g->_characterMountPoint.Get());
}

TEST_F(RopedPropsContent, TheSawLaysItsCutEndAndTheSpikeWallListensToItsDealer) {
  Engine::SceneObject* sawObject = Spawn("prefabs/props/saw");
  Engine::SceneObject* wallObject = Spawn("prefabs/props/spike_wall");
  ASSERT_TRUE(sawObject && wallObject);
  Frames(1);
  auto* saw = sawObject->GetComponent<Saw>();
  ASSERT_NE(saw, nullptr);
  ASSERT_NE(saw->_rotationalGumModelsParent.Get(), nullptr);
  Ropes::Rope* rope = BareRope();
  // The connected point is empty, with no anchor or rope set, and the saw must still lay one cut
  // end.
  saw->RegisterRope(*rope, Pair(true), Ropes::ConnectedPoint{}, true);
  EXPECT_EQ(saw->MeshesOf(*rope).size(), 1u);

  auto* wall = wallObject->GetComponent<SpikeWall>();
  ASSERT_NE(wall, nullptr);
  // The wall must refer to the dealer on its own object; a reference to another dealer would fail
  // here.
  EXPECT_EQ(wall->_damageDealer.Get(), wallObject->GetComponent<DamageDealer>());
  EXPECT_NE(wall->_normalPlane.Get(), nullptr);
  EXPECT_TRUE(wall->_damageDealer.Get()->_useTrigger);
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Props::Testing
