/*
 * Builds a small character from JSON, with a rig holding a multi-parent constraint and a two-bone
 * IK, and checks how their weights and references act. Each test makes its own leg through
 * BuildLeg, finds nodes by path from the root and fetches their components. Weights and poses are
 * changed first; Player::RunFrame then applies the constraints, so transforms are read only after
 * a frame.
 */
#include "engine/animation/rigs/rig.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/content.hpp"
#include "engine/math.hpp"
#include "engine/player.hpp"

namespace Engine::Animations::Rigging {
namespace {

using json = nlohmann::json;

// A rig with a foot reference (multi-parent) and a foot IK, authored as
// content: the constraints' nodes are references inside the hierarchy.
SceneObject* BuildLeg() {
  // Ids cover the whole hierarchy: the constraint on footRef names its own node as 3 and the foot,
  // which lies outside the rig, as 1. These fields hold transforms, so an object's id yields its
  // transform.
  const json object = {
      {"name", "character"},
      {"children",
       {{{"id", 1}, {"name", "foot"}, {"position", {1, 2, 3}}},
        {{"id", 2}, {"name", "target"}},
        {{"name", "rig"},
         {"components", {{{"type", "Engine.Animations.Rigging.Rig"}, {"fields", {{"weight", 1}}}}}},
         {"children",
          {{{"id", 3},
            {"name", "footRef"},
            {"components",
             {{{"type", "Engine.Animations.Rigging.MultiParentConstraint"},
               {"fields",
                {{"weight", 1},
                 {"data",
                  {{"constrainedObject", {{"ref", 3}}},
                   {"sourceObjects", {{{"transform", {{"ref", 1}}}, {"weight", 1}}}}}}}}}}}},
           {{"name", "footIK"},
            {"components",
             {{{"type", "Engine.Animations.Rigging.TwoBoneIKConstraint"},
               {"fields", {{"weight", 0.5}, {"data", {{"tip", {{"ref", 1}}}, {"target", {{"ref", 2}}}}}}}}}}}}}}}}};
  return Content::Build(Content::ParseObject(object, "leg"), nullptr, SceneManager::GetActiveScene());
}

TEST(RigTest, WeightsAndTargetsAreKeptAndClamped) {
  SceneObject* leg = BuildLeg();
  auto* rig = leg->transform()->Find("rig")->gameObject()->GetComponent<Rig>();
  auto* ik = leg->transform()->Find("rig/footIK")->gameObject()->GetComponent<TwoBoneIKConstraint>();
  ASSERT_TRUE(rig && ik);
  EXPECT_EQ(ik->weight(), 0.5f);
  EXPECT_EQ(ik->data.target.Get(), leg->transform()->Find("target"));
  EXPECT_EQ(ik->data.tip.Get(), leg->transform()->Find("foot"));
  ik->data.target->SetPosition(Vector3(0.f, 0.11f, 0.f));
  Player::Current().RunFrame();
  EXPECT_EQ(ik->data.target->position(), Vector3(0.f, 0.11f, 0.f)) << "headless: nothing solves the target away";

  // 2 is kept as 1, -1 as 0, and 0.3 passes unchanged. NaN has to become 0: it equals nothing,
  // itself included, so a stored NaN would fail the comparison.
  for (auto [given, kept] : {std::pair{2.f, 1.f}, {-1.f, 0.f}, {0.3f, 0.3f}, {NAN, 0.f}}) {
    rig->SetWeight(given);
    ik->SetWeight(given);
    EXPECT_EQ(rig->weight(), kept);
    EXPECT_EQ(ik->weight(), kept);
  }
}

TEST(RigTest, AMultiParentConstraintsNodeFollowsItsSourcesByWeight) {
  SceneObject* leg = BuildLeg();
  Transform* foot = leg->transform()->Find("foot");
  Transform* ref = leg->transform()->Find("rig/footRef");
  auto* constraint = ref->gameObject()->GetComponent<MultiParentConstraint>();
  auto* rig = leg->transform()->Find("rig")->gameObject()->GetComponent<Rig>();
  // The turn gives the foot a rotation that the ref does not have, so the first frame shows that
  // rotation is followed as well as position.
  foot->SetRotation(Math::AngleAxis(90.f, Vector3(0, 1, 0)));
  Player& player = Player::Current();

  player.RunFrame();
  EXPECT_EQ(ref->position(), Vector3(1, 2, 3));
  EXPECT_NEAR(Math::Angle(ref->rotation(), foot->rotation()), 0.f, 0.01f);

  // Moved off its source, the ref would jump back to (1, 2, 3) if the constraint still acted.
  ref->SetPositionAndRotation(Vector3(0.f), Quaternion(1, 0, 0, 0));
  rig->SetWeight(0.f);
  player.RunFrame();
  EXPECT_EQ(ref->position(), Vector3(0.f)) << "a rig at weight 0 holds its constraints";

  rig->SetWeight(1.f);
  // The ref starts from the origin left by the step before, so half of the way to (1, 2, 3) is
  // (0.5, 1, 1.5).
  constraint->SetWeight(0.5f);
  player.RunFrame();
  EXPECT_EQ(ref->position(), Vector3(0.5f, 1.f, 1.5f)) << "half way by half a weight";

  foot->gameObject()->SetActive(false);
  Destroy(foot->gameObject());
  player.RunFrame();
  EXPECT_EQ(ref->position(), Vector3(0.5f, 1.f, 1.5f)) << "a lost source moves nothing";
}

}  // namespace
}  // namespace Engine::Animations::Rigging
