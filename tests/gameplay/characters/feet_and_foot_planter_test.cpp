/*
 * Checks how feet meet the ground, in two separate parts. The first builds a full humanoid and
 * lets events in a walk clip switch the physics material of each foot between grip and slide, up
 * to a foot that has been torn off. The second needs no character: it wires a foot planter to bare
 * rig constraints over a sloped box and reads back the constraint weights and the IK target after
 * one frame. Both depend on frames being run after the setup, since clip events and planting
 * happen during the update.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math.hpp"
#include "gameplay/characters/animation_rigging_foot_planter.hpp"
#include "tests/gameplay/characters/character_test.hpp"

namespace Game::Scripts::Runtime::Characters::Testing {
namespace {

using B = HumanBodyBones;
using FeetTest = CharacterTest;

// Reads the material from the foot's first collider, so the tests judge what the physics uses and
// not the adapter's own state.
Engine::PhysicMaterial* FootOf(const Humanoid& h, B foot) {
  return h.Component(foot)->Bone().Colliders.front()->sharedMaterial();
}

TEST_F(FeetTest, TheWalkCyclesEventsSwapTheFeetMaterials) {
  auto* grip = Engine::Asset::CreateInstance<Engine::PhysicMaterial>();
  auto* slide = Engine::Asset::CreateInstance<Engine::PhysicMaterial>();
  HumanoidOptions o;
  o.configure = [&](Engine::SceneObject*, ActiveRagdoll* r) {
    r->_feetsFrictionAdapterSettings.ActiveFeetMaterial = grip;
    r->_feetsFrictionAdapterSettings.InactiveFeetMaterial = slide;
  };
  Humanoid h = BuildHumanoid(o);
  Frames(1);
  // A walk clip that plants the left foot at its start and the right one halfway.
  auto* walk = Engine::Asset::CreateInstance<Engine::AnimationClip>();
  walk->length = 1.f;
  walk->loop = true;
  // Each event names a method of the adapter on the animation rig and makes that foot active,
  // which leaves the other inactive.
  walk->events = {{0.1f, "SetLeftLegActive"}, {0.6f, "SetRightLegActive"}};
  Engine::AnimatorState state("Walk");
  state.clip = walk;
  Engine::Animator* animator = h.ragdoll->AnimationRig()->Animator();
  animator->AddState(state);
  Frames(10);  // 0.2 s
  EXPECT_EQ(FootOf(h, B::LeftFoot), grip);
  EXPECT_EQ(FootOf(h, B::RightFoot), slide);
  Frames(25);  // 0.7 s
  EXPECT_EQ(FootOf(h, B::LeftFoot), slide);
  EXPECT_EQ(FootOf(h, B::RightFoot), grip);
  // A torn-off foot is left as it is.
  h.Component(B::LeftFoot)->ForceBreak(0.f);
  // Called directly instead of waiting for the clip. The broken left foot keeps the slide material
  // although it is now the active one, while the right foot still goes from grip to slide.
  h.ragdoll->AnimationRig()->GetComponent<FeetsFrictionAdapter>()->SetLeftLegActive();
  EXPECT_EQ(FootOf(h, B::LeftFoot), slide);
  EXPECT_EQ(FootOf(h, B::RightFoot), slide);
}

struct Planter {
  AnimationRiggingFootPlanter* planter;
  Engine::Transform* foot;    // the node the reference constraint moves
  Engine::Transform* target;  // the IK target
  Engine::Animations::Rigging::TwoBoneIKConstraint* ik;
  Engine::Animations::Rigging::MultiParentConstraint* reference;
};

Planter MakePlanter(const Vector3& footAt) {
  Planter p;
  Engine::SceneObject* rig = Engine::SceneObject::Create("Rig");
  p.foot = Engine::SceneObject::Create("Foot")->transform();
  p.foot->SetParent(rig->transform(), false);
  p.foot->SetPosition(footAt);
  p.foot->SetRotation(Engine::Math::Euler(0.f, 30.f, 0.f));
  p.target = Engine::SceneObject::Create("Target")->transform();
  p.reference = rig->AddComponent<Engine::Animations::Rigging::MultiParentConstraint>();
  p.reference->data.constrainedObject = p.foot;
  p.ik = rig->AddComponent<Engine::Animations::Rigging::TwoBoneIKConstraint>();
  p.ik->data.target = p.target;
  // Odd starting weights, neither 0 nor 1, so that a later 1 or 0 must have been written by the
  // planter.
  p.ik->SetWeight(0.3f);
  p.reference->SetWeight(0.2f);
  Engine::SceneObject* ray = Engine::SceneObject::Create("RayPoint");
  ray->transform()->SetPosition(Vector3(footAt.x, 0.f, footAt.z));
  p.planter = Engine::SceneObject::Create("Planter")->AddComponent<AnimationRiggingFootPlanter>();
  p.planter->_footRefConstraint = p.reference;
  p.planter->_footIK = p.ik;
  p.planter->_raycastPoint = ray->transform();
  return p;
}

TEST_F(FeetTest, AFootBelowTheGroundPlusItsOffsetIsPlantedOnTheHit) {
  // A slope of 20 degrees about z under x = 0.
  Engine::SceneObject* slope = Engine::SceneObject::Create("Slope");
  slope->transform()->SetRotation(Engine::Math::Euler(0.f, 0.f, 20.f));
  slope->transform()->SetPosition(Vector3(0.f, -0.5f, 0.f));
  slope->AddComponent<Engine::BoxCollider>()->SetSize(Vector3(4.f, 1.f, 4.f));
  struct Case {
    Vector3 foot;
    bool planted;
  };
  // At x = 0 the slope's surface lies at 0.5 / cos 20° - 0.5, about 0.032, and the offset of 0.11
  // puts the limit near 0.142. A foot at 0.05 is below it and one at 0.5 above. The box is 4 wide,
  // so nothing lies under x = 10 and even a foot at -1 stays free.
  const Case cases[] = {{{0.f, 0.05f, 0.f}, true}, {{0.f, 0.5f, 0.f}, false}, {{10.f, -1.f, 0.f}, false}};  // no ground
  for (const Case& c : cases) {
    Planter p = MakePlanter(c.foot);
    Frames(1);
    // The reference constraint goes to full weight in every case, planted or not, while the IK
    // weight depends on the ground.
    EXPECT_EQ(p.reference->weight(), 1.f);
    EXPECT_EQ(p.ik->weight(), c.planted ? 1.f : 0.f) << c.foot.x << ", " << c.foot.y;
    EXPECT_EQ(p.planter->transform()->position(), c.foot) << "the planter follows the animated foot";
    if (!c.planted) continue;
    const Vector3 up(0.f, 1.f, 0.f);
    EXPECT_NEAR(p.target->position().y, p.planter->LastHitPoint().y + 0.11f, 1e-4f);
    // The slope's surface above its centre line.
    EXPECT_NEAR(p.planter->LastHitPoint().y, 0.5f / std::cos(20.f * Engine::Math::Deg2Rad) - 0.5f, 1e-3f);
    const Vector3 normal = Engine::Math::Rotate(Engine::Math::Euler(0.f, 0.f, 20.f), up);
    // Compares the up axes alone, so the foot's own 30 degree turn about y does not enter the
    // result.
    EXPECT_LT(Engine::Math::Angle(p.target->up(), normal), 0.5f) << "turned with the ground";
  }
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Characters::Testing
