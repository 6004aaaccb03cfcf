/*
 * Builds connection points from hand-made hits, bodies, transforms and whole scene objects, then
 * checks what they report: position, normal, parent, agent and character. Most tests only query
 * objects placed by the fixture helpers and run no frames, so a point has to answer right after it
 * is made. The last two tests go further down the chain: one swaps the model shown on an anchor
 * instantiated from the skin's template, the other ties a whole rope and runs frames to see where
 * its ends are drawn relative to their anchors.
 */
#include <gtest/gtest.h>

#include "engine/math.hpp"
#include "tests/gameplay/ropes/rope_fixture.hpp"

namespace Game::Scripts::Runtime::Ropes::Test {
namespace {

using Engine::Vector3;

// Makes the hit directly, so no physics query has to run first. The normal goes in as given, which
// lets a test pass zero or non-unit normals.
Engine::RaycastHit HitOn(Engine::Collider* collider, const Vector3& point, const Vector3& normal) {
  return Engine::RaycastHit(point, normal, 1.f, collider);
}

// A part of a character: a provider that names the character it belongs to.
class BonePart final : public Engine::Component, public IRopeAgent, public IRopeCharacterPart {
 public:
  // The test assigns this after adding the part, and GetRopeCharacter hands it out as it stands.
  // It may name a component on an object that is not above the part in the hierarchy.
  Engine::Ref<Engine::Component> character;
  IRopeAgent* GetRopetAgent() override { return this; }
  Ropes::ConnectionConfig ConnectionConfig() const override { return Ropes::ConnectionConfig(false, 0.25f, 0.f); }
  void RegisterRope(Rope&, const RopeConnectionPair&, const ConnectedPoint&, bool) override {}
  void UnregisterRope(Rope&, const RopeConnectionPair&, const ConnectedPoint&) override {}
  Engine::Component* GetRopeCharacter() const override { return character.Get(); }
};

// Empty on purpose: it only needs to be a type of its own, so that Character<CharacterRoot>() has
// something to look for.
class CharacterRoot final : public Engine::Component {};

TEST(ConnectionPoint, FromHitPushesThePointOutAlongTheUnitNormalAndKeepsTheNormalAsGiven) {
  struct Case {
    const char* name;
    Vector3 normal;
    float offset;
    Vector3 expected;
  };
  // For the long normal, (0, 0, -4) is first brought to length 1 and then scaled by 0.25, so z
  // goes from 3 to 2.75; unnormalised it would reach 2. The zero normal has no direction, so the
  // point must stay where it was hit rather than turn into NaN.
  const Case cases[] = {
      {"zero normal", Vector3(0.f), 0.5f, Vector3(1.f, 2.f, 3.f)},
      {"unit normal", Vector3(0.f, 1.f, 0.f), 0.5f, Vector3(1.f, 2.5f, 3.f)},
      {"long normal", Vector3(0.f, 0.f, -4.f), 0.25f, Vector3(1.f, 2.f, 2.75f)},
      {"no offset", Vector3(3.f, 0.f, 0.f), 0.f, Vector3(1.f, 2.f, 3.f)},
  };
  auto* wall = Wall(Vector3(1.f, 0.f, 0.f));
  for (const Case& c : cases) {
    const ConnectionPoint p = ConnectionPoint::FromHit(HitOn(wall->GetComponent<Engine::Collider>(), Vector3(1.f, 2.f, 3.f), c.normal), c.offset);
    EXPECT_TRUE(Near(p.WorldPoint(), c.expected, 1e-5f)) << c.name;
    // Compared exactly: only the offset uses the unit direction, while the stored normal keeps its
    // length, such as (0, 0, -4).
    EXPECT_EQ(p.Normal(), c.normal) << c.name;
    EXPECT_FALSE(p.IsDynamic()) << c.name;
    EXPECT_EQ(p.Parent(), wall->transform()) << c.name;
    // The wall is neither turned nor scaled, so its local space is the world shifted by its
    // position: the long normal case gives (0, 2, 2.75).
    EXPECT_TRUE(Near(p.LocalPoint(), c.expected - Vector3(1.f, 0.f, 0.f), 1e-5f)) << c.name;
  }
}

TEST(ConnectionPoint, AHitOnABodyGivesADynamicPointThatMovesWithIt) {
  Engine::Rigidbody* box = Box(Vector3(0.f, 1.f, 0.f));
  const ConnectionPoint p =
      ConnectionPoint::FromHit(HitOn(box->GetComponent<Engine::Collider>(), Vector3(0.25f, 1.f, 0.f), Vector3(1.f, 0.f, 0.f)), 0.f);
  EXPECT_TRUE(p.IsDynamic());
  EXPECT_EQ(p.Rigidbody(), box);
  // Parent is null for a point on a body even though the body has a transform; code that needs the
  // object behind a dynamic point has to go through Rigidbody.
  EXPECT_EQ(p.Parent(), nullptr);
  // The point was made with the box at x 0, so it lies 0.25 from the centre. After the move it
  // must read 5 + 0.25 = 5.25, which holds only if the world position is worked out from the body
  // on each call.
  box->transform()->SetPosition(Vector3(5.f, 1.f, 0.f));
  EXPECT_TRUE(Near(p.WorldPoint(), Vector3(5.25f, 1.f, 0.f), 1e-5f));
}

TEST(ConnectionPoint, TheNearestProviderAboveTheHitGivesTheAgentAndOnlyACharacterPartACharacter) {
  std::vector<std::string> log;
  auto* root = Engine::SceneObject::Create("Prop");
  RecordingAgent* propAgent = AgentOn(root, log, "prop");
  auto* child = Engine::SceneObject::Create("Child");
  child->transform()->SetParent(root->transform(), false);
  auto* grandchild = Engine::SceneObject::Create("Grandchild");
  grandchild->transform()->SetParent(child->transform(), false);

  Engine::Component* character = nullptr;
  // Neither the grandchild nor the child has a provider, so the search has to climb two levels to
  // reach the prop's agent.
  EXPECT_EQ(ConnectionPoint::GetRopeAgent(grandchild->transform(), character), propAgent);
  EXPECT_EQ(character, nullptr) << "a prop is an agent but no character";

  // The enemy's body is not an ancestor of the bone. The character can therefore only come from
  // the part's own reference, not from climbing the hierarchy.
  auto* body = Engine::SceneObject::Create("Enemy");
  auto* ownerCharacter = body->AddComponent<CharacterRoot>();
  auto* bone = Engine::SceneObject::Create("Bone");
  bone->transform()->SetParent(child->transform(), false);
  auto* part = bone->AddComponent<BonePart>();
  part->character = ownerCharacter;
  // The prop's agent is also above this bone, two levels further up, so the search must stop at
  // the first provider it meets.
  EXPECT_EQ(ConnectionPoint::GetRopeAgent(bone->transform(), character), part) << "nearest wins";
  EXPECT_EQ(character, ownerCharacter);

  const ConnectionPoint p = ConnectionPoint::Static(bone->transform(), Vector3(0.f), Vector3(0.f, 1.f, 0.f));
  EXPECT_EQ(p.Agent(), part);
  EXPECT_EQ(p.CharacterComponent(), ownerCharacter);
  EXPECT_EQ(p.Character<CharacterRoot>(), ownerCharacter);

  auto* bare = Engine::SceneObject::Create("Bare");
  // The variable still holds the enemy's character from the earlier call. A search that finds
  // nothing must clear it, or a caller reusing the variable would keep a stale character.
  EXPECT_EQ(ConnectionPoint::GetRopeAgent(bare->transform(), character), nullptr);
  EXPECT_EQ(character, nullptr);
  // An agent that goes reads as none.
  Engine::Destroy(part);
  // The point was made while the part existed, so it must notice the loss itself instead of
  // returning the old pointer.
  EXPECT_EQ(p.Agent(), nullptr);
}

TEST(ConnectionPoint, EqualsParentComparesTheTransformsThePointsHangOn) {
  auto* wall = Wall(Vector3(0.f));
  auto* second = wall->AddComponent<Engine::SphereCollider>();
  auto* child = Engine::SceneObject::Create("Child");
  child->transform()->SetParent(wall->transform(), false);
  child->AddComponent<Engine::BoxCollider>();
  Engine::Rigidbody* box = Box(Vector3(3.f, 0.f, 0.f));

  const ConnectionPoint onBox = ConnectionPoint::FromHit(HitOn(wall->GetComponent<Engine::BoxCollider>(), Vector3(0.f, 1.f, 0.f), Vector3(0.f, 1.f, 0.f)), 0.f);
  const ConnectionPoint onSphere = ConnectionPoint::FromHit(HitOn(second, Vector3(0.f, -1.f, 0.f), Vector3(0.f, -1.f, 0.f)), 0.f);
  const ConnectionPoint onChild = ConnectionPoint::FromHit(HitOn(child->GetComponent<Engine::BoxCollider>(), Vector3(0.f), Vector3(0.f, 1.f, 0.f)), 0.f);
  const ConnectionPoint onBody1 = ConnectionPoint::Dynamic(box, Vector3(3.f, 0.f, 0.f), Vector3(1.f, 0.f, 0.f));
  const ConnectionPoint onBody2 = ConnectionPoint::Dynamic(box, Vector3(3.f, 1.f, 0.f), Vector3(0.f, 1.f, 0.f));
  // Same transform as the two body points, but reached as a static point, to show that the kind of
  // point does not matter to EqualsParent.
  const ConnectionPoint staticOnBox = ConnectionPoint::Static(box->transform(), Vector3(3.f, 0.f, 0.f), Vector3(1.f, 0.f, 0.f));

  EXPECT_TRUE(onBox.EqualsParent(onSphere)) << "two colliders of one transform";
  EXPECT_FALSE(onBox.EqualsParent(onChild)) << "a child is not its parent";
  EXPECT_FALSE(onChild.EqualsParent(onBox));
  EXPECT_TRUE(onBody1.EqualsParent(onBody2));
  EXPECT_TRUE(onBody1.EqualsParent(staticOnBox)) << "the body's transform is the point's parent";
  EXPECT_FALSE(onBody1.EqualsParent(onBox));
  Engine::Destroy(wall);
  // Both points hung on the same wall, yet two lost parents do not count as equal. Without this
  // rule, unrelated points whose objects are gone would seem to share a parent.
  EXPECT_FALSE(onBox.EqualsParent(onSphere)) << "nothing left to hang on";
}

TEST(ConnectionPoint, FromSceneObjectUsesTheBodyWhenThereIsOne) {
  Engine::Rigidbody* box = Box(Vector3(1.f, 2.f, 3.f));
  auto* post = Engine::SceneObject::Create("Post");
  post->transform()->SetPosition(Vector3(4.f, 0.f, 0.f));
  const ConnectionPoint dynamicPoint = ConnectionPoint::FromSceneObject(box->gameObject());
  const ConnectionPoint staticPoint = ConnectionPoint::FromSceneObject(post);
  EXPECT_TRUE(dynamicPoint.IsDynamic());
  EXPECT_TRUE(Near(dynamicPoint.WorldPoint(), Vector3(1.f, 2.f, 3.f), 1e-5f));
  EXPECT_FALSE(staticPoint.IsDynamic());
  EXPECT_EQ(staticPoint.Parent(), post->transform());
  // A scene object offers no surface to take a normal from, so both kinds of point get world up.
  for (const ConnectionPoint* p : {&dynamicPoint, &staticPoint}) EXPECT_EQ(p->Normal(), Vector3(0.f, 1.f, 0.f));
}

TEST(ConnectionConfig, ConstructorsAndDefault) {
  const ConnectionConfig d = ConnectionConfig::Default();
  // The extra parentheses keep the macro from splitting its arguments at the braces.
  EXPECT_EQ(d, (ConnectionConfig{}));
  EXPECT_TRUE(d.ShowAnchorPoint);
  EXPECT_EQ(d.Width, 1.f);
  EXPECT_FALSE(d.OverrideConnectionDepth);
  EXPECT_EQ(d.ConnectionDepth, -1.f);
  const ConnectionConfig two(false, 0.5f);
  EXPECT_FALSE(two.OverrideConnectionDepth);
  EXPECT_EQ(two.ConnectionDepth, -1.f);
  // Giving a depth turns the override on by itself, even for 0. A depth of 0 is thus a real
  // choice, distinct from the -1 that stands with the override off.
  const ConnectionConfig three(false, 0.5f, 0.f);
  EXPECT_TRUE(three.OverrideConnectionDepth);
  EXPECT_EQ(three.ConnectionDepth, 0.f);
}

TEST(AnchorPoint, ACustomModelReplacesTheDefaultOneUntilItIsTakenAway) {
  RopeSkin* skin = Skin();
  Engine::SceneObject* made = Engine::Instantiate(skin->_anchorPointStagesSettings.BaseTemplate.Get());
  auto* anchor = made->GetComponent<AnchorPoint>();
  ASSERT_NE(anchor->Rigidbody(), nullptr);
  made->transform()->SetPosition(Vector3(2.f, 0.f, 0.f));
  EXPECT_EQ(anchor->DisplayModel(), anchor->Model()->gameObject());

  auto* first = Engine::SceneObject::Create("Preview");
  // Placed at (9, 9, 9) so that the check for a local position of zero proves SetCustomModel moves
  // the model onto the anchor and does not just reparent it.
  first->transform()->SetPosition(Vector3(9.f));
  anchor->SetCustomModel(first);
  EXPECT_EQ(anchor->DisplayModel(), first);
  EXPECT_EQ(first->transform()->parent(), anchor->transform());
  EXPECT_EQ(first->transform()->localPosition(), Vector3(0.f));
  EXPECT_FALSE(anchor->Model()->gameObject()->activeSelf());

  auto* second = Engine::SceneObject::Create("Held");
  anchor->SetCustomModel(second);
  // Handing a model to the anchor gives up ownership: the next SetCustomModel call, with another
  // model or with null, destroys it. The default model is only switched off and so can come back.
  EXPECT_TRUE(first->destroyed()) << "the previous one goes";
  EXPECT_EQ(anchor->DisplayModel(), second);

  anchor->SetCustomModel(nullptr);
  EXPECT_TRUE(second->destroyed());
  EXPECT_EQ(anchor->CustomModel(), nullptr);
  EXPECT_EQ(anchor->DisplayModel(), anchor->Model()->gameObject());
  EXPECT_TRUE(anchor->Model()->gameObject()->activeSelf());
}

TEST(Point, EndsDrawBehindTheirAnchorsByTheirDepthUnlessTheSkinIgnoresDepths) {
  for (const bool ignore : {false, true}) {
    // Each round builds its own rope and walls, so the state left by the first must go before the
    // second starts.
    Engine::Statics::ResetAll();
    RopeSkin* skin = Skin();
    skin->_dontUseConnectionsDepth = ignore;
    RopeParts parts = MakeRope(skin, false, Vector3(0.f, 3.f, 0.f));
    // Facing -x lays the chain out toward +x, from the post on the left to the wall on the right,
    // so the rope starts out between its two ends.
    parts.object->transform()->SetRotation(Engine::Math::LookRotation(Vector3(-1.f, 0.f, 0.f)));
    parts.object->SetActive(true);
    auto* wall = Wall(Vector3(12.f, 3.f, 0.f));
    std::vector<std::string> log;
    AgentOn(wall, log, "wall")->config = ConnectionConfig(true, 1.f, 0.6f);
    auto* post = Wall(Vector3(-1.f, 3.f, 0.f));
    Rope& rope = *parts.rope;
    const RopeConnectionPair& pair = rope.MakeConnection(
        ConnectionPoint::Static(post->transform(), Vector3(-0.5f, 3.f, 0.f), Vector3(1.f, 0.f, 0.f)),
        ConnectionPoint::Static(wall->transform(), Vector3(11.5f, 3.f, 0.f), Vector3(-1.f, 0.f, 0.f)), true);
    Frames(30);
    // The post has no agent, so end A gets 0.25 without any config being set here; end B takes 0.6
    // from the wall's agent. The skin's switch overrides both with 0.
    const float depthA = ignore ? 0.f : 0.25f, depthB = ignore ? 0.f : 0.6f;
    EXPECT_FLOAT_EQ(rope.PointA().GetFinalConnectionDepth(rope), depthA);
    EXPECT_FLOAT_EQ(rope.PointB().GetFinalConnectionDepth(rope), depthB);
    // Away from the rope: A's point lies beyond its anchor on the side away from the chain.
    const auto positions = rope.GetRenderPositions();
    // Thirteen render positions run from A at index 0 to B at index 12, and each end's neighbour
    // is one step inward, at 1 and 11. The tolerance of 0 demands the very same values.
    EXPECT_TRUE(Near(rope.PointA().RenderPoint(), positions[0], 0.f));
    EXPECT_TRUE(Near(rope.PointB().RenderPoint(), positions[12], 0.f));
    EXPECT_TRUE(Near(rope.PointA().NextRenderPoint(), positions[1], 0.f));
    EXPECT_TRUE(Near(rope.PointB().NextRenderPoint(), positions[11], 0.f));
    for (const Point* point : {&rope.PointA(), &rope.PointB()}) {
      const Vector3 anchor = point->GetConnectedPoint(pair).ConnectedAnchor->transform()->position();
      const Vector3 behind = point->RenderPoint() - anchor;
      // With depths ignored the drawn end coincides with the anchor and the offset has no length.
      // The direction check below is skipped then, since a zero vector cannot be normalised to a
      // direction.
      EXPECT_NEAR(Engine::Math::Magnitude(behind), point->GetFinalConnectionDepth(rope), 1e-4f) << ignore;
      if (!ignore) {
        // On the far side from the rope.
        const Vector3 toRope = Engine::Math::Normalize(point->NextRenderPoint() - anchor);
        EXPECT_NEAR(Engine::Math::Dot(Engine::Math::Normalize(behind), toRope), -1.f, 1e-3f);
      }
    }
    EXPECT_EQ(rope.PointA().TimeAtRope(), 0.f);
    EXPECT_EQ(rope.PointB().TimeAtRope(), 1.f);
  }
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Ropes::Test
