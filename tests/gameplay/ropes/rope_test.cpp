#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "engine/math.hpp"
#include "framework/pooling/component_pool.hpp"
#include "tests/gameplay/ropes/rope_fixture.hpp"

namespace Game::Scripts::Runtime::Ropes::Test {
namespace {

using Engine::Vector3;

TEST(Rope, AFreshRopeHasElevenSegmentsThirteenRenderPositionsAndALatticeToMatch) {
  RopeSkin* skin = Skin();
  RopeParts parts = MakeRope(skin, false);
  int lengthChanged = 0, skinChanged = 0;
  parts.rope->LengthChanged.Add([&](Rope&) { ++lengthChanged; });
  parts.rope->SkinChanged.Add([&](Rope&) { ++skinChanged; });
  parts.object->SetActive(true);

  Rope& rope = *parts.rope;
  EXPECT_EQ(rope.Length(), 10);
  EXPECT_EQ(rope.FullLength(), 11);
  EXPECT_EQ(rope.RenderLength(), 13);
  EXPECT_EQ(rope.GetRenderPositions().size(), 13u);
  EXPECT_EQ(parts.deformer->resolution(), Engine::Vector3Int(2, 13, 2));
  EXPECT_EQ(lengthChanged, 1);
  EXPECT_EQ(skinChanged, 1);
  EXPECT_EQ(rope.CurrentSkin(), skin);
  EXPECT_EQ(rope.Renderer(), parts.mesh);
  EXPECT_EQ(parts.mesh->sharedMaterial(), skin->RopeMaterial());

  // The chain grows one segment behind the other along the local -Z axis,
  // each joined to the one before it.
  std::vector<RopeSegment*> segments;
  rope.EnumerateSegments([&](RopeSegment& s) { segments.push_back(&s); });
  ASSERT_EQ(segments.size(), 11u);
  EXPECT_EQ(segments.front(), rope.GetFirstSegment());
  EXPECT_EQ(segments.back(), rope.GetLastSegment());
  for (std::size_t i = 1; i < segments.size(); ++i) {
    EXPECT_EQ(segments[i]->gameObject()->name(), "segment_" + std::to_string(i - 1));
    EXPECT_EQ(segments[i]->transform()->parent(), parts.object->transform());
    EXPECT_TRUE(Near(segments[i]->transform()->position(), Vector3(0.f, 0.f, -static_cast<float>(i)), 1e-5f));
    EXPECT_EQ(segments[i]->Joint()->connectedBody(), segments[i - 1]->Rigidbody());
    EXPECT_EQ(segments[i]->Joint()->anchor(), Vector3(0.f, 0.f, -1.f));
    EXPECT_FALSE(segments[i]->Joint()->autoConfigureConnectedAnchor());
    EXPECT_EQ(segments[i]->LastJoint(), nullptr);
  }
  EXPECT_EQ(rope.CurrentConnection(), nullptr);
  EXPECT_FALSE(rope.IsFiniteConnection());
}

TEST(Rope, ChangingTheLengthAddsOrRemovesSegmentsAndKeepsTheLatticeInStep) {
  RopeParts parts = MakeRope(Skin());
  Rope& rope = *parts.rope;
  int changes = 0;
  rope.LengthChanged.Add([&](Rope&) { ++changes; });
  struct Case {
    int asked, expected;
  };
  // Out-of-range lengths are clamped: the lattice holds at most 256 rows.
  for (const Case c : {Case{3, 3}, Case{12, 12}, Case{0, 0}, Case{-4, 0}, Case{100000, 253}, Case{5, 5}}) {
    rope.SetLength(c.asked);
    EXPECT_EQ(rope.Length(), c.expected) << c.asked;
    EXPECT_EQ(rope.SegmentCount(), c.expected) << c.asked;
    EXPECT_EQ(rope.GetRenderPositions().size(), static_cast<std::size_t>(c.expected + 3)) << c.asked;
    EXPECT_EQ(parts.deformer->resolution().y, c.expected + 3) << c.asked;
  }
  EXPECT_EQ(changes, 5) << "-4 after 0 changes nothing";
  // Removing takes the last segments away.
  rope.SetLength(2);
  int seen = 0;
  rope.EnumerateSegments([&](RopeSegment& s) {
    if (seen > 0) {
      EXPECT_EQ(s.gameObject()->name(), "segment_" + std::to_string(seen - 1));
    }
    ++seen;
  });
  EXPECT_EQ(seen, 3);
}

TEST(Rope, ARopeWithoutASegmentTemplateKeepsOnlyItsFirstSegmentAndSaysWhy) {
  RopeParts parts = MakeRope(Skin(), false);
  parts.rope->_segmentTemplate.Reset();
  Engine::LogCapture log;
  parts.object->SetActive(true);
  EXPECT_EQ(parts.rope->Length(), 0);
  EXPECT_EQ(parts.rope->RenderLength(), 3);
  EXPECT_EQ(parts.deformer->resolution().y, 3);
  EXPECT_TRUE(log.Contains("segment template", Engine::LogLevel::Error));
  Frames(2);  // and it still runs
}

// --- Tying -----------------------------------------------------------------

struct TieScene {
  RopeSkin* skin = Skin();
  RopeParts parts = MakeRope(skin);
  std::vector<std::string> log;
  Engine::SceneObject* wall = Wall(Vector3(10.f, 0.f, 0.f));
  Engine::Rigidbody* box = Box(Vector3(0.f, 0.f, 0.f));
  RecordingAgent* wallAgent = AgentOn(wall, log, "wall");
  RecordingAgent* boxAgent = AgentOn(box->gameObject(), log, "box");
  Engine::EventToken made = Rope::ConnectionMade.Add([this](Rope&, const RopeConnectionPair&) { log.push_back("made"); });

  TieScene() {
    parts.rope->ConnectionDestroyed.Add([this](Rope&) { log.push_back("destroyed"); });
  }
  ConnectionPoint WallPoint(float y = 0.f) const {
    return ConnectionPoint::Static(wall->transform(), Vector3(9.5f, y, 0.f), Vector3(-1.f, 0.f, 0.f));
  }
  ConnectionPoint BoxPoint() const { return ConnectionPoint::Dynamic(box, Vector3(0.25f, 0.f, 0.f), Vector3(1.f, 0.f, 0.f)); }
};

// An untied anchor is kept for the rope's next tie: hidden, loose from
// what it was tied to, holding nothing.
void ExpectParked(AnchorPoint& anchor) {
  EXPECT_FALSE(anchor.destroyed());
  EXPECT_EQ(anchor.transform()->parent(), nullptr);
  EXPECT_FALSE(anchor.Model()->gameObject()->activeSelf());
  EXPECT_TRUE(anchor.Rigidbody()->isKinematic());
  if (auto* joint = anchor.GetComponent<Engine::FixedJoint>()) {
    EXPECT_EQ(joint->connectedBody(), nullptr);
  }
}

TEST(Rope, UntiedAnchorsTieTheNextConnectionToItsOwnBodiesAndLeaveNothingHangingOnThem) {
  TieScene s;
  Rope& rope = *s.parts.rope;
  const RopeConnectionPair& pair = rope.MakeConnection(s.BoxPoint(), s.WallPoint(), true);
  AnchorPoint* onBox = pair.A.ConnectedAnchor.Get();
  AnchorPoint* onWall = pair.B.ConnectedAnchor.Get();
  auto* hung = Engine::SceneObject::Create("Feedback");
  hung->transform()->SetParent(onWall->transform(), false);
  onBox->SetCustomModel(Engine::SceneObject::Create("Custom"));
  Engine::SceneObject* custom = onBox->CustomModel();
  Frames(2);
  rope.DestroyConnection();
  ExpectParked(*onBox);
  ExpectParked(*onWall);
  EXPECT_TRUE(hung->destroyed()) << "what hung on an anchor goes as it would with the anchor";
  EXPECT_TRUE(custom->destroyed());
  Frames(2);

  // Reversed ends: the wall at A, another box at B. The spare with a joint suits the box.
  Engine::Rigidbody* other = Box(Vector3(3.f, 0.f, 0.f));
  const RopeConnectionPair& again = rope.MakeConnection(
      s.WallPoint(), ConnectionPoint::Dynamic(other, Vector3(3.25f, 0.f, 0.f), Vector3(1.f, 0.f, 0.f)), true);
  AnchorPoint* a = again.A.ConnectedAnchor.Get();
  AnchorPoint* b = again.B.ConnectedAnchor.Get();
  EXPECT_EQ(b, onBox);
  EXPECT_EQ(a, onWall);
  EXPECT_EQ(a->transform()->parent(), s.wall->transform());
  EXPECT_TRUE(a->Rigidbody()->isKinematic());
  EXPECT_FALSE(b->Rigidbody()->isKinematic());
  EXPECT_EQ(b->GetComponent<Engine::FixedJoint>()->connectedBody(), other);
  EXPECT_TRUE(Near(b->transform()->position(), Vector3(3.25f, 0.f, 0.f), 1e-4f));

  // The first box is free again: it falls, the second is held by the rope.
  const float boxStart = s.box->position().y;
  Frames(30);
  EXPECT_LT(s.box->position().y, boxStart - 0.1f);
  EXPECT_LT(Engine::Math::Distance(b->transform()->position(), other->position()), 0.6f);
}

TEST(Rope, ADestroyedRopeTakesItsKeptAnchorsWithIt) {
  TieScene s;
  Rope& rope = *s.parts.rope;
  const RopeConnectionPair& pair = rope.MakeConnection(s.BoxPoint(), s.WallPoint(), true);
  AnchorPoint* a = pair.A.ConnectedAnchor.Get();
  AnchorPoint* b = pair.B.ConnectedAnchor.Get();
  rope.DestroyConnection();
  Engine::Ref<AnchorPoint> keptA = a, keptB = b;
  Engine::Destroy(rope.gameObject());
  Frames(1);
  EXPECT_FALSE(keptA);
  EXPECT_FALSE(keptB);
}

TEST(Rope, TyingMakesAnchorsJoinsTheEndsAndTellsTheAgentsBeforeConnectionMade) {
  TieScene s;
  Rope& rope = *s.parts.rope;
  const RopeConnectionPair& pair = rope.MakeConnection(s.BoxPoint(), s.WallPoint(), false);

  EXPECT_EQ(s.log, (std::vector<std::string>{"register box new", "register wall new", "made"}));
  EXPECT_EQ(rope.CurrentConnection(), &pair);
  EXPECT_FALSE(rope.IsFiniteConnection());
  EXPECT_EQ(s.boxAgent->anchorAlive, std::vector<bool>{true});

  AnchorPoint* a = pair.A.ConnectedAnchor.Get();
  AnchorPoint* b = pair.B.ConnectedAnchor.Get();
  ASSERT_TRUE(a && b);
  // End A on the dynamic box: a fixed joint to its body, anchored at the local point.
  auto* fixed = a->GetComponent<Engine::FixedJoint>();
  ASSERT_NE(fixed, nullptr);
  EXPECT_EQ(fixed->connectedBody(), s.box);
  EXPECT_EQ(fixed->anchor(), Vector3(0.25f, 0.f, 0.f));
  EXPECT_FALSE(a->Rigidbody()->isKinematic());
  EXPECT_EQ(a->transform()->parent(), nullptr);
  // End B on the static wall: kinematic, a child of the wall, facing the normal.
  EXPECT_TRUE(b->Rigidbody()->isKinematic());
  EXPECT_EQ(b->transform()->parent(), s.wall->transform());
  EXPECT_TRUE(Near(b->transform()->position(), Vector3(9.5f, 0.f, 0.f), 1e-5f));
  EXPECT_TRUE(Near(b->transform()->forward(), Vector3(-1.f, 0.f, 0.f), 1e-5f));
  EXPECT_EQ(b->GetComponent<Engine::FixedJoint>(), nullptr);

  // The first segment sits on anchor A and holds to it; the last on anchor B.
  RopeSegment* first = rope.GetFirstSegment();
  RopeSegment* last = rope.GetLastSegment();
  EXPECT_TRUE(Near(first->transform()->position(), Vector3(0.25f, 0.f, 0.f), 1e-5f));
  EXPECT_EQ(first->Joint()->connectedBody(), a->Rigidbody());
  EXPECT_EQ(first->Joint()->anchor(), Vector3(0.f));
  EXPECT_TRUE(Near(last->transform()->position(), Vector3(9.5f, 0.f, 0.f), 1e-5f));
  ASSERT_NE(last->LastJoint(), nullptr);
  EXPECT_EQ(last->LastJoint()->connectedBody(), b->Rigidbody());
  // The pair names both ends.
  EXPECT_EQ(pair.A.ConnectedJoint.Get(), first->Joint());
  EXPECT_EQ(pair.B.ConnectedJoint.Get(), last->LastJoint());
  EXPECT_EQ(pair.A.ConnectedSegment.Get(), first);
  EXPECT_EQ(pair.B.ConnectedSegment.Get(), last);
  EXPECT_EQ(pair.A.Rope.Get(), &rope);
  EXPECT_EQ(pair.B.OriginalPoint.Agent(), s.wallAgent);
}

TEST(Rope, ReTyingUntiesFirstAndCountsOnlyTheEndsThatMoved) {
  TieScene s;
  Rope& rope = *s.parts.rope;
  auto* gunObject = Engine::SceneObject::Create("Gun");
  RecordingAgent* gun = AgentOn(gunObject, s.log, "gun");
  (void)gun;
  const ConnectionPoint gunPoint = ConnectionPoint::Static(gunObject->transform(), Vector3(0.f, 2.f, 0.f), Vector3(0.f, 0.f, 1.f));
  const RopeConnectionPair& held = rope.MakeConnection(gunPoint, s.WallPoint(), false);
  AnchorPoint* oldA = held.A.ConnectedAnchor.Get();
  AnchorPoint* oldB = held.B.ConnectedAnchor.Get();
  s.log.clear();

  // The second shot: the new hit at A, the first hit (another point of the same wall) at B.
  rope.MakeConnection(s.BoxPoint(), s.WallPoint(1.f), true);
  EXPECT_EQ(s.log, (std::vector<std::string>{"unregister gun", "unregister wall", "destroyed", "register box new",
                                             "register wall again", "made"}));
  EXPECT_TRUE(rope.IsFiniteConnection());
  // The untied anchors were kept and tie the new connection.
  const std::set<AnchorPoint*> before{oldA, oldB};
  EXPECT_EQ((std::set<AnchorPoint*>{held.A.ConnectedAnchor.Get(), held.B.ConnectedAnchor.Get()}), before);
  // While being told, end A's anchor still existed, and so did B's.
  EXPECT_EQ(s.wallAgent->anchorAlive, (std::vector<bool>{true, true, true}));

  // The same points again: neither end is new.
  s.log.clear();
  rope.MakeConnection(s.BoxPoint(), s.WallPoint(1.f), true);
  EXPECT_EQ(s.log, (std::vector<std::string>{"unregister box", "unregister wall", "destroyed", "register box again",
                                             "register wall again", "made"}));
}

TEST(Rope, EndsTakeTheirLookFromTheAgentsConfigOrTheDefault) {
  struct Case {
    const char* name;
    bool hasAgent;
    ConnectionConfig config;
    bool alwaysShow;
    float width, depth;
    bool modelShown;
  };
  const Case cases[] = {
      {"no agent", false, {}, false, 1.f, 0.25f, true},
      {"agent, no depth override", true, ConnectionConfig(false, 0.5f), false, 0.5f, 0.25f, false},
      {"agent with depth", true, ConnectionConfig(false, 0.1f, 0.f), false, 0.1f, 0.f, false},
      {"skin always shows", true, ConnectionConfig(false, 0.1f, 0.f), true, 0.1f, 0.f, true},
      {"agent shows", true, ConnectionConfig(true, 2.f, 0.7f), false, 2.f, 0.7f, true},
  };
  for (const Case& c : cases) {
    Engine::Statics::ResetAll();
    RopeSkin* skin = Skin();
    skin->_alwaysShowAnchorPoint = c.alwaysShow;
    RopeParts parts = MakeRope(skin);
    Engine::SceneObject* wall = Wall(Vector3(5.f, 0.f, 0.f));
    std::vector<std::string> log;
    if (c.hasAgent) AgentOn(wall, log, "wall")->config = c.config;
    const ConnectionPoint p = ConnectionPoint::Static(wall->transform(), Vector3(4.5f, 0.f, 0.f), Vector3(-1.f, 0.f, 0.f));
    const ConnectionPoint q = ConnectionPoint::Static(wall->transform(), Vector3(4.5f, 1.f, 0.f), Vector3(-1.f, 0.f, 0.f));
    const RopeConnectionPair& pair = parts.rope->MakeConnection(p, q, true);
    for (const Point* point : {&parts.rope->PointA(), &parts.rope->PointB()}) {
      EXPECT_FLOAT_EQ(point->Width(), c.width) << c.name;
      EXPECT_FLOAT_EQ(point->ConnectionDepth(), c.depth) << c.name;
      EXPECT_EQ(point->GetConnectedPoint(pair).ConnectedAnchor->Model()->gameObject()->activeSelf(), c.modelShown)
          << c.name;
    }
    EXPECT_EQ(log.size(), c.hasAgent ? 2u : 0u) << c.name;
    parts.rope->DestroyConnection();
    EXPECT_EQ(log.size(), c.hasAgent ? 4u : 0u) << c.name << ": an end without an agent is not told";
  }
}

TEST(Rope, UntyingWithoutAConnectionThrowsAndReturningAnUntiedRopeDoesNothing) {
  RopeParts parts = MakeRope(Skin());
  EXPECT_THROW(parts.rope->DestroyConnection(), Engine::InvalidOperationError);

  Tarnwick::Pooling::Runtime::ComponentPool<Rope> pool(parts.rope);
  Rope* taken = pool.Get();
  ASSERT_NE(taken, nullptr);
  taken->DestroyConnectionAndReturnToPool();
  EXPECT_TRUE(taken->gameObject()->activeSelf()) << "not returned";
  EXPECT_EQ(pool.CountInactive(), 0);
}

TEST(Rope, AnEndWhoseAnchorWentWithItsObjectIsSkipped) {
  TieScene s;
  Rope& rope = *s.parts.rope;
  auto* holder = Engine::SceneObject::Create("Crate");
  holder->transform()->SetPosition(Vector3(5.f, 3.f, 0.f));
  const ConnectionPoint onCrate = ConnectionPoint::Static(holder->transform(), Vector3(5.f, 3.f, 0.f), Vector3(0.f, -1.f, 0.f));
  const RopeConnectionPair& pair = rope.MakeConnection(s.BoxPoint(), onCrate, true);
  Frames(3);
  const Vector3 lastDrawn = rope.PointB().RenderPoint();
  Engine::Destroy(holder);  // the anchor is its child and goes with it
  EXPECT_FALSE(pair.B.ConnectedAnchor);
  Frames(3);
  EXPECT_EQ(rope.PointB().RenderPoint(), lastDrawn) << "the gone end keeps its last point";
  AnchorPoint* a = pair.A.ConnectedAnchor.Get();
  rope.DestroyConnection();
  ExpectParked(*a);
  EXPECT_EQ(s.log.back(), "destroyed");
  Frames(2);
}

TEST(Rope, AnAgentThatThrowsLeavesTheRopeTiedAndTheOtherEndTold) {
  TieScene s;
  class Throwing final : public Engine::Component, public IRopeAgent {
   public:
    IRopeAgent* GetRopetAgent() override { return this; }
    Ropes::ConnectionConfig ConnectionConfig() const override { return Ropes::ConnectionConfig::Default(); }
    void RegisterRope(Rope&, const RopeConnectionPair&, const ConnectedPoint&, bool) override {
      throw std::runtime_error("agent fault");
    }
    void UnregisterRope(Rope&, const RopeConnectionPair&, const ConnectedPoint&) override {
      throw std::runtime_error("agent fault");
    }
  };
  auto* hook = Engine::SceneObject::Create("Hook");
  hook->AddComponent<Throwing>();
  Engine::LogCapture quiet;
  Rope& rope = *s.parts.rope;
  rope.MakeConnection(ConnectionPoint::Static(hook->transform(), Vector3(0.f, 3.f, 0.f), Vector3(0.f, -1.f, 0.f)),
                      s.WallPoint(), true);
  EXPECT_EQ(s.log, (std::vector<std::string>{"register wall new", "made"}));
  rope.DestroyConnection();
  EXPECT_EQ(s.log.back(), "destroyed");
  EXPECT_EQ(rope.CurrentConnection(), nullptr);
  EXPECT_TRUE(quiet.Contains("agent fault", Engine::LogLevel::Exception));
}

TEST(Rope, AnAgentMayEndTheRopeWhileItIsBeingTied) {
  TieScene s;
  Rope& rope = *s.parts.rope;
  Tarnwick::Pooling::Runtime::ComponentPool<Rope> pool(&rope);
  Rope* taken = pool.Get();
  taken->ConnectionDestroyed.Add([&](Rope&) { s.log.push_back("destroyed"); });
  class Cutter final : public Engine::Component, public IRopeAgent {
   public:
    IRopeAgent* GetRopetAgent() override { return this; }
    Ropes::ConnectionConfig ConnectionConfig() const override { return Ropes::ConnectionConfig::Default(); }
    void RegisterRope(Rope& r, const RopeConnectionPair&, const ConnectedPoint&, bool) override {
      r.DestroyConnectionAndReturnToPool();
    }
    void UnregisterRope(Rope&, const RopeConnectionPair&, const ConnectedPoint&) override { ++unregistered; }
    int unregistered = 0;
  };
  auto* saw = Engine::SceneObject::Create("Saw");
  auto* cutter = saw->AddComponent<Cutter>();
  taken->MakeConnection(ConnectionPoint::Static(saw->transform(), Vector3(0.f, 3.f, 0.f), Vector3(0.f, -1.f, 0.f)),
                        s.WallPoint(), true);
  EXPECT_EQ(taken->CurrentConnection(), nullptr);
  EXPECT_FALSE(taken->gameObject()->activeSelf()) << "back in the pool";
  EXPECT_EQ(cutter->unregistered, 1);
  // End B was never registered, so it is not unregistered either, and no
  // ConnectionMade is raised for a tie that is already gone.
  EXPECT_EQ(s.log, (std::vector<std::string>{"destroyed"}));
}

// --- Attraction ------------------------------------------------------------

TEST(Rope, ContinuousAttractionReachesFullBlendAfterTwoSecondsAndKeepsIt) {
  TieScene s;
  Rope& rope = *s.parts.rope;
  rope._noAttractionConfig = ForcesConfig{20.f, 5.f, 1.f, 1.f, 1.f};
  rope._attractionConfig = ForcesConfig{220.f, 45.f, 2.f, 3.f, 5.f};
  rope.MakeConnection(s.BoxPoint(), s.WallPoint(), true);
  rope.SetAttractionEnabled(true);
  Frames(50);  // 1 s of steps
  EXPECT_NEAR(rope.AttractionProgress(), 0.5f, 1e-4f);
  EXPECT_NEAR(rope.CurrentForces().springForce, 120.f, 0.05f);
  rope.SetAttractionEnabled(false);
  Frames(10);
  EXPECT_NEAR(rope.AttractionProgress(), 0.5f, 1e-4f) << "kept when switched off";
  rope.SetAttractionEnabled(true);
  Frames(60);
  EXPECT_FLOAT_EQ(rope.AttractionProgress(), 1.f);
  EXPECT_EQ(rope.CurrentForces(), rope._attractionConfig);
  // Every segment carries the forces, and keeps its joint anchor one spacing behind.
  rope.EnumerateSegments([&](RopeSegment& seg) {
    EXPECT_FLOAT_EQ(seg.Joint()->spring(), 220.f);
    EXPECT_FLOAT_EQ(seg.Joint()->damper(), 45.f);
    EXPECT_FLOAT_EQ(seg.Rigidbody()->mass(), 2.f);
    EXPECT_FLOAT_EQ(seg.Rigidbody()->drag(), 3.f);
    EXPECT_FLOAT_EQ(seg.Rigidbody()->angularDrag(), 5.f);
    EXPECT_EQ(seg.Joint()->anchor(), Vector3(0.f, 0.f, -1.f));
  });
  EXPECT_FLOAT_EQ(rope.GetLastSegment()->LastJoint()->spring(), 220.f);
}

TEST(Rope, WithoutContinuousAttractionTheForcesFollowTheSwitch) {
  TieScene s;
  Rope& rope = *s.parts.rope;
  rope._useContiniousAttraction = false;
  rope._noAttractionConfig = ForcesConfig{20.f, 5.f, 1.f, 1.f, 1.f};
  rope._attractionConfig = ForcesConfig{220.f, 45.f, 2.f, 3.f, 5.f};
  rope.SetAttractionEnabled(false);
  Frames(1);
  EXPECT_EQ(rope.CurrentForces(), rope._noAttractionConfig);
  rope.SetAttractionEnabled(true);
  Frames(1);
  EXPECT_EQ(rope.CurrentForces(), rope._attractionConfig);
}

TEST(ForcesConfig, LerpClampsItsFactor) {
  const ForcesConfig a{0.f, 10.f, 1.f, 0.f, 2.f};
  const ForcesConfig b{100.f, 20.f, 3.f, 1.f, 0.f};
  struct Case {
    float t;
    ForcesConfig expected;
  };
  for (const Case& c : {Case{-1.f, a}, Case{0.25f, ForcesConfig{25.f, 12.5f, 1.5f, 0.25f, 1.5f}}, Case{7.f, b}})
    EXPECT_EQ(ForcesConfig::Lerp(a, b, c.t), c.expected) << c.t;
  EXPECT_EQ(ForcesConfig::Default(), (ForcesConfig{200.f, 50.f, 1.f, 1.f, 1.f}));
}

// --- Pool ------------------------------------------------------------------

TEST(Rope, ARopeBackFromThePoolStartsAgainStraightStillAndWithoutAttraction) {
  TieScene s;
  Tarnwick::Pooling::Runtime::ComponentPool<Rope> pool(s.parts.rope);
  Rope* rope = pool.Get();
  rope->MakeConnection(s.BoxPoint(), s.WallPoint(), true);
  Frames(40);
  ASSERT_GT(rope->AttractionProgress(), 0.f);
  ASSERT_GT(Engine::Math::Magnitude(rope->GetLastSegment()->Rigidbody()->velocity()) +
                Engine::Math::Magnitude(rope->GetFirstSegment()->Rigidbody()->angularVelocity()),
            0.f);
  std::vector<Vector3> velocities, spins;
  rope->DestroyConnectionAndReturnToPool();
  EXPECT_FALSE(rope->gameObject()->activeSelf());
  EXPECT_EQ(rope->CurrentConnection(), nullptr);

  Rope* again = pool.Get();
  ASSERT_EQ(again, rope);
  EXPECT_EQ(again->AttractionProgress(), 0.f);
  int k = 0;
  again->EnumerateSegments([&](RopeSegment& seg) {
    EXPECT_TRUE(Near(seg.transform()->localPosition(), Vector3(0.f, 0.f, -static_cast<float>(k)), 1e-4f)) << k;
    EXPECT_EQ(seg.Rigidbody()->velocity(), Vector3(0.f)) << k;
    EXPECT_EQ(seg.Rigidbody()->angularVelocity(), Vector3(0.f)) << k;
    ++k;
  });
  EXPECT_EQ(k, 11);
}

TEST(Rope, ASegmentMadeWithoutAJointNeverTakesItsLastJointForIt) {
  auto* object = Engine::SceneObject::Create("Segment");
  auto* body = object->AddComponent<Engine::Rigidbody>();
  auto* segment = object->AddComponent<RopeSegment>();
  EXPECT_EQ(segment->Joint(), nullptr);
  EXPECT_EQ(segment->Rigidbody(), body);
  segment->AddLastJoint();
  ASSERT_NE(segment->LastJoint(), nullptr);
  // Its joint would take the rope's spacing as anchor each step.
  EXPECT_EQ(segment->Joint(), nullptr);
  // A body that went is looked for again.
  Engine::DestroyImmediate(body);
  auto* other = object->AddComponent<Engine::Rigidbody>();
  EXPECT_EQ(segment->Rigidbody(), other);
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Ropes::Test
