/*
 * Checks how a rope is drawn, from the plain maths up to whole ropes with skins. The first tests
 * call RopeMeshUtility directly on lattices and point lists; the later ones tie a rope through
 * Drawn or equip one through AddLines or Magnet, run frames and read back scales, control points,
 * line positions and textures. In these helpers the skin is fully set up before the rope object is
 * activated, because renderers and custom behaviour are made ready as it wakes. Static meshes,
 * haptics and skin stages are covered as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/rendering/shader.hpp"
#include "gameplay/ropes/feedback_utility.hpp"
#include "gameplay/ropes/magnet_behaviour.hpp"
#include "gameplay/ropes/rope_line_renderer.hpp"
#include "gameplay/ropes/rope_mesh_utility.hpp"
#include "gameplay/ropes/static_rope_mesh.hpp"
#include "platform/services/call_record.hpp"
#include "tests/gameplay/ropes/rope_fixture.hpp"

namespace Game::Scripts::Runtime::Ropes::Test {
namespace {

using Engine::Vector3;

// --- The lattice -----------------------------------------------------------

TEST(RopeMeshUtility, ControlPointsSurroundEachRenderPositionAndSpreadEvenlyFromAToB) {
  auto* model = Engine::SceneObject::Create("Model");
  auto* deformerObject = Engine::SceneObject::Create("Deformer");
  deformerObject->transform()->SetParent(model->transform(), false);
  auto* deformer = deformerObject->AddComponent<Engine::LatticeDeformer>();
  // The middle number is the count of rows along the rope and must equal the number of positions,
  // three here.
  deformer->SetResolution({2, 3, 2});
  // A rope along world -z, with a bulge in x at its middle.
  const std::vector<Vector3> positions{{0.f, 0.f, 0.f}, {1.f, 0.f, -2.f}, {0.f, 0.f, -4.f}};
  // Rising from 1 to 3 and scaled by 0.5, this gives the three rows half widths of 0.5, 1 and 1.5,
  // so rows cannot be mixed up unnoticed.
  const Engine::AnimationCurve width = Engine::AnimationCurve::Linear(0.f, 1.f, 1.f, 3.f);
  RopeMeshUtility::UpdateDeformer(positions, *model->transform(), *deformer, width, 0.5f);

  // The model sits between the ends, looking from B toward A (+z).
  EXPECT_TRUE(Near(model->transform()->position(), Vector3(0.f, 0.f, -2.f), 1e-5f));
  EXPECT_TRUE(Near(model->transform()->forward(), Vector3(0.f, 0.f, 1.f), 1e-5f));
  // In the deformer's space: A at local z +2, B at -2, the bulge at local x 1.
  const Engine::Transform& space = *deformer->transform();
  const Vector3 a = space.InverseTransformPoint(positions[0]);
  const Vector3 b = space.InverseTransformPoint(positions[2]);
  for (int y = 0; y < 3; ++y) {
    const Vector3 p = space.InverseTransformPoint(positions[y]);
    const float w = width.Evaluate(y / 2.f) * 0.5f;
    // A row's height comes from the straight line between the two ends, not from its own position;
    // only x and z follow the bulge.
    const float yy = a.y + (b.y - a.y) * (y / 2.f);
    // Index 0 in x is the +w side, while index 0 in z is the -w side. For the middle row, with
    // local x 1 and w 1, the two columns lie at x 2 and x 0.
    EXPECT_TRUE(Near(deformer->GetControlPoint(0, y, 0), Vector3(p.x + w, yy, p.z - w), 1e-5f)) << y;
    EXPECT_TRUE(Near(deformer->GetControlPoint(1, y, 0), Vector3(p.x - w, yy, p.z - w), 1e-5f)) << y;
    EXPECT_TRUE(Near(deformer->GetControlPoint(0, y, 1), Vector3(p.x + w, yy, p.z + w), 1e-5f)) << y;
    EXPECT_TRUE(Near(deformer->GetControlPoint(1, y, 1), Vector3(p.x - w, yy, p.z + w), 1e-5f)) << y;
  }
}

// Every control point of every shape of lattice (one column, one layer, odd
// counts) holds the bits GetPositionForPoint gives it, at its own index.
TEST(RopeMeshUtility, EveryControlPointIsTheOneForItsPlace) {
  auto* model = Engine::SceneObject::Create("Model");
  auto* deformerObject = Engine::SceneObject::Create("Deformer");
  deformerObject->transform()->SetParent(model->transform(), false);
  // The uneven scale makes the conversion into the deformer's space matter: a result computed in
  // the model's space would differ.
  deformerObject->transform()->SetLocalScale(Vector3(1.f, 2.f, 0.5f));
  auto* deformer = deformerObject->AddComponent<Engine::LatticeDeformer>();
  const Engine::AnimationCurve width = Engine::AnimationCurve::Linear(0.f, 0.3f, 1.f, 1.7f);
  for (const Engine::Vector3Int size : {Engine::Vector3Int{2, 3, 2}, Engine::Vector3Int{1, 4, 1},
                                        Engine::Vector3Int{3, 5, 4}, Engine::Vector3Int{5, 1, 3}}) {
    deformer->SetResolution(size);
    std::vector<Vector3> positions;
    // The points bend unevenly and hold values that do not round neatly, so a formula that is
    // merely equivalent on paper could differ in its last bits.
    for (int y = 0; y < size.y; ++y)
      positions.emplace_back(0.3f * static_cast<float>(y * y), std::sin(static_cast<float>(y)), -1.1f * static_cast<float>(y));
    RopeMeshUtility::UpdateDeformer(positions, *model->transform(), *deformer, width, 0.7f);
    // Taken after UpdateDeformer, which moves and turns the model above the deformer. Converting
    // the points with the earlier pose would give other local coordinates.
    const Engine::Transform& space = *deformer->transform();
    Vector3 a, b;
    RopeMeshUtility::GetRopeLocalConnectionPoints(positions, space, a, b);
    for (int z = 0; z < size.z; ++z)
      for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
          // With a single row, the division would be 0 / 0; such a lattice takes its width from
          // the start of the curve.
          const float t = size.y <= 1 ? 0.f : static_cast<float>(y) / static_cast<float>(size.y - 1);
          const Vector3 want = RopeMeshUtility::GetPositionForPoint(
              {x, y, z}, size, space.InverseTransformPoint(positions[static_cast<std::size_t>(y)]), a, b,
              width.Evaluate(t) * 0.7f);
          const Vector3 got = deformer->GetControlPoint(x, y, z);
          // Compared with no tolerance, component by component. The message names the lattice and
          // the index, since one failure among four sizes is hard to find otherwise.
          EXPECT_TRUE(got.x == want.x && got.y == want.y && got.z == want.z)
              << size.x << "x" << size.y << "x" << size.z << " at " << x << "," << y << "," << z;
        }
  }
}

TEST(RopeMeshUtility, ALatticeOfAnotherHeightIsRefusedNamingBothCounts) {
  auto* model = Engine::SceneObject::Create("Model");
  auto* deformer = model->AddComponent<Engine::LatticeDeformer>();
  // Five rows against thirteen positions: both numbers have to show up in the error text, so that
  // whoever reads it can tell the lattice from the rope.
  deformer->SetResolution({2, 5, 2});
  const std::vector<Vector3> before(deformer->controlPoints().begin(), deformer->controlPoints().end());
  const std::vector<Vector3> positions(13, Vector3(0.f));
  try {
    RopeMeshUtility::UpdateDeformer(positions, *model->transform(), *deformer, Engine::AnimationCurve::Linear(0, 1, 1, 1), 1.f);
    FAIL() << "no throw";
  } catch (const Engine::InvalidOperationError& e) {
    EXPECT_NE(std::string(e.what()).find("5"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("13"), std::string::npos);
  }
  // The refusal must come before the first write. A lattice left half updated would draw a torn
  // rope.
  EXPECT_TRUE(std::equal(before.begin(), before.end(), deformer->controlPoints().begin()));
}

TEST(RopeMeshUtility, GetPointInRopeSamplesByRopeTime) {
  // At t 0.625 the scaled time is 0.625 x 4 = 2.5, so the sample lies halfway from point 2 to
  // point 3: (2, 8, 0). At 0.875 it is 3.5, and the last point has only itself to move toward. A
  // time of -3 is clamped to the start.
  const std::vector<Vector3> points{{0.f, 0.f, 0.f}, {4.f, 0.f, 0.f}, {4.f, 8.f, 0.f}, {0.f, 8.f, 0.f}};
  struct Case {
    float t;
    Vector3 expected;
  };
  // Segments of 1/4: point i for t in [i/4, (i+1)/4), toward point i + 1 (the last clamps to itself).
  for (const Case& c : {Case{0.f, {0.f, 0.f, 0.f}}, Case{0.125f, {2.f, 0.f, 0.f}}, Case{0.25f, {4.f, 0.f, 0.f}},
                        Case{0.625f, {2.f, 8.f, 0.f}},
                        Case{0.875f, {0.f, 8.f, 0.f}}, Case{1.f, {0.f, 8.f, 0.f}}, Case{-3.f, {0.f, 0.f, 0.f}}})
    EXPECT_TRUE(Near(RopeMeshUtility::GetPointInRope(points, c.t), c.expected, 1e-5f)) << c.t;
  // One point is the answer at any time, and an empty list gives the zero vector instead of
  // reading past its end.
  EXPECT_EQ(RopeMeshUtility::GetPointInRope(std::vector<Vector3>{{1.f, 2.f, 3.f}}, 0.7f), Vector3(1.f, 2.f, 3.f));
  EXPECT_EQ(RopeMeshUtility::GetPointInRope({}, 0.5f), Vector3(0.f));
}

// --- The rope's own drawing --------------------------------------------------

struct Drawn {
  RopeSkin* skin = Skin();
  RopeParts parts;
  const RopeConnectionPair* pair = nullptr;

  // The tuning runs before the rope is made, so the skin is complete when the rope first reads it.
  // A plain function pointer is enough because the lambdas passed in capture nothing.
  explicit Drawn(void (*tune)(RopeSkin&) = nullptr, RecordingAgent** agentOut = nullptr) {
    if (tune) tune(*skin);
    parts = MakeRope(skin, false, Vector3(0.f, 3.f, 0.f));
    parts.object->transform()->SetRotation(Engine::Math::LookRotation(Vector3(-1.f, 0.f, 0.f)));
    parts.object->SetActive(true);
    // Static, because the agent keeps its address and can still be told things after this
    // constructor has returned.
    static std::vector<std::string> log;
    auto* wall = Wall(Vector3(12.f, 3.f, 0.f));
    RecordingAgent* agent = AgentOn(wall, log, "wall");
    // End B gets a width of 0.4 and a depth of 0, so its drawn end sits right at the anchor. The
    // post has no agent, so end A keeps the default width of 1.
    agent->config = ConnectionConfig(false, 0.4f, 0.f);
    if (agentOut) *agentOut = agent;
    auto* post = Wall(Vector3(-1.f, 3.f, 0.f));
    pair = &parts.rope->MakeConnection(
        ConnectionPoint::Static(post->transform(), Vector3(-0.5f, 3.f, 0.f), Vector3(1.f, 0.f, 0.f)),
        ConnectionPoint::Static(wall->transform(), Vector3(11.5f, 3.f, 0.f), Vector3(-1.f, 0.f, 0.f)), true);
  }
  Engine::Transform* ModelA() const { return pair->A.ConnectedAnchor->Model(); }
  Engine::Transform* ModelB() const { return pair->B.ConnectedAnchor->Model(); }
};

TEST(RopeDrawing, EachFrameTheWidthsScaleTheAnchorModelsAndTheLatticeFollowsTheRope) {
  Drawn d([](RopeSkin& s) { s._targetRendererYLocalRotation = 30.f; s._widthMultiplier = 2.f; });
  Rope& rope = *d.parts.rope;
  // Changed after the rope has woken, so the new centre width shows only if the curve is brought
  // up to date while frames run.
  rope._widthAtCenter = 0.3f;
  Frames(5);
  // The rope's own width curve runs through the end widths and its centre width.
  EXPECT_FLOAT_EQ(rope.CurrentWidthCurve().Evaluate(0.f), 1.f);
  EXPECT_FLOAT_EQ(rope.CurrentWidthCurve().Evaluate(0.5f), 0.3f);
  EXPECT_FLOAT_EQ(rope.CurrentWidthCurve().Evaluate(1.f), 0.4f);
  // The curve gives 0.4 at end B and the skin doubles it to 0.8. The anchor models take the same
  // product as their scale: 1 x 2 at A and 0.4 x 2 at B.
  EXPECT_FLOAT_EQ(rope.GetRopeWidthAtTime(1.f), 0.8f);
  EXPECT_TRUE(Near(d.ModelA()->localScale(), Vector3(2.f), 1e-5f));
  EXPECT_TRUE(Near(d.ModelB()->localScale(), Vector3(0.8f), 1e-5f));
  // The deformer keeps the skin's Y angle while tied.
  EXPECT_NEAR(d.parts.deformer->transform()->localEulerAngles().y, 30.f, 1e-3f);
  // The lattice: every row around its render position (0.5 x the width multiplier x the curve).
  const Engine::Transform& space = *d.parts.deformer->transform();
  const auto positions = rope.GetRenderPositions();
  for (int y = 0; y < 13; ++y) {
    const Vector3 p = space.InverseTransformPoint(positions[y]);
    // The first row gets 1 x 0.5 x 2 = 1 and the last 0.4 x 0.5 x 2 = 0.4.
    const float w = rope.CurrentWidthCurve().Evaluate(y / 12.f) * 0.5f * 2.f;
    // The height is copied from the control point itself, so only x and z are really compared
    // here; the heights have their own test above.
    EXPECT_TRUE(Near(d.parts.deformer->GetControlPoint(1, y, 1), Vector3(p.x - w, 0.f, p.z + w) +
                                                                       Vector3(0.f, d.parts.deformer->GetControlPoint(1, y, 1).y, 0.f),
                     1e-3f))
        << y;
  }
}

TEST(RopeDrawing, ConstantWidthSkinsTakeTheirOwnCurveForTheRopeAndItsAnchors) {
  Drawn d([](RopeSkin& s) {
    s._useConstantWidth = true;
    s._constantWidthMultiplier = 3.f;
  });
  Rope& rope = *d.parts.rope;
  Frames(2);
  // Compares addresses: the rope must hand out the skin's own curve, not a copy or its own one.
  EXPECT_EQ(&rope.CurrentWidthCurve(), &d.skin->ConstantWidthCurve());
  EXPECT_FLOAT_EQ(rope.CurrentWidthMultiplier(), 3.f);
  // The constant curve is 0.5 at its middle, times 3 gives 1.5. At the ends it is 1, so the anchor
  // scale below is 3 and the wall's width of 0.4 plays no part.
  EXPECT_FLOAT_EQ(rope.GetRopeWidthAtTime(0.5f), 1.5f);
  EXPECT_TRUE(Near(d.ModelB()->localScale(), Vector3(3.f), 1e-5f));
  struct Case {
    bool constant;
    float ropeT, expected;
  };
  RopeSkin other;
  other._widthMultiplier = 2.f;
  other._constantWidthMultiplier = 4.f;
  const ConnectionConfig config(true, 0.25f);
  // Without constant width the scale is the config's width times the multiplier, 0.25 x 2 = 0.5,
  // wherever on the rope it is asked. With it the config's width drops out: 0.5 x 4 = 2 in the
  // middle and 1 x 4 = 4 at the start.
  for (const Case c : {Case{false, 0.5f, 0.5f}, Case{true, 0.5f, 2.f}, Case{true, 0.f, 4.f}}) {
    other._useConstantWidth = c.constant;
    EXPECT_FLOAT_EQ(Rope::GetAnchorPointScale(config, other, c.ropeT), c.expected) << c.constant << c.ropeT;
  }
}

TEST(RopeDrawing, SkinsThatRotateAnchorsTurnThemAlongTheRope) {
  Drawn d([](RopeSkin& s) { s._rotateAnchorPoints = true; });
  Rope& rope = *d.parts.rope;
  Frames(20);
  // Points outward, from the neighbouring position to the end, so the anchor's model must face
  // away from the rope and not back along it.
  const Vector3 along = Engine::Math::Normalize(rope.PointB().RenderPoint() - rope.PointB().NextRenderPoint());
  EXPECT_TRUE(Near(d.ModelB()->forward(), along, 1e-4f));
}

TEST(RopeDrawing, ASkinWithoutTheMeshHidesItAndNeverTouchesTheLattice) {
  Drawn d([](RopeSkin& s) { s._disable3DRenderer = true; });
  // Taken after the rope has woken but before any of the frames below, so the comparison covers
  // what drawing does to the lattice.
  const std::vector<Vector3> before(d.parts.deformer->controlPoints().begin(), d.parts.deformer->controlPoints().end());
  Frames(5);
  EXPECT_FALSE(d.parts.mesh->gameObject()->activeSelf());
  EXPECT_TRUE(std::equal(before.begin(), before.end(), d.parts.deformer->controlPoints().begin()));
}

// --- Line renderers ----------------------------------------------------------

struct Lines {
  Engine::LineRenderer* plain = nullptr;
  Engine::LineRenderer* crossed = nullptr;
  RopeLineRenderer* component = nullptr;
};

Lines AddLines(RopeParts& parts) {
  Lines l;
  // Walks over the addresses of the two fields, so that each new renderer can be stored through
  // the pointer.
  for (Engine::LineRenderer** r : {&l.plain, &l.crossed}) {
    auto* o = Engine::SceneObject::Create(r == &l.plain ? "Line" : "CrossLine");
    o->transform()->SetParent(parts.object->transform(), false);
    *r = o->AddComponent<Engine::LineRenderer>();
  }
  // Call this while the rope object is inactive: the component would otherwise wake before the
  // fields below are filled in.
  l.component = parts.object->AddComponent<RopeLineRenderer>();
  l.component->_rope = parts.rope;
  l.component->_renderer = l.plain;
  l.component->_crossSectionedRenderer = l.crossed;
  return l;
}

// Each line skin gets a fresh material, so a test can tell whether the renderers took it from this
// skin. The mesh renderer stays on; lines are drawn in addition.
RopeSkin* LineSkin(bool crossed, bool endpoints, bool alongZ = false) {
  RopeSkin* skin = Skin();
  skin->_useLineRenderer = true;
  skin->_useCrossSectionedLineRenderer = crossed;
  skin->_lineRendererSettings.Width = 0.2f;
  skin->_lineRendererSettings.Material = Engine::Asset::CreateInstance<Engine::Material>();
  skin->_lineRendererSettings.UseOnlyEndpoints = endpoints;
  skin->_lineRendererSettings.AlingWithRopeZ = alongZ;
  skin->_lineRendererSettings.ZRotationOffset = 40.f;
  skin->_lineRendererSettings.TexureMode = Engine::LineTextureMode::Tile;
  return skin;
}

TEST(RopeLineRenderer, IsSetUpForTheSkinAndLengthWhicheverComponentWakesFirst) {
  // Adding the components in either order must lead to the same setup, so neither may rely on the
  // other having woken already.
  for (const bool linesFirst : {true, false}) {
    Engine::Statics::ResetAll();
    RopeSkin* skin = LineSkin(true, false, true);
    RopeParts parts = MakeRope(skin, false);
    Lines l;
    if (linesFirst) {
      // The line component comes before the rope on the object.
      Engine::DestroyImmediate(parts.rope);
      // The rope from MakeRope went together with its references, so the new one is wired up again
      // by hand with the same start segment, model, deformer and skin.
      parts.rope = nullptr;
      l = AddLines(parts);
      Rope* rope = parts.object->AddComponent<Rope>();
      rope->_startSegment = parts.object->transform()->Find("StartSegment")->gameObject()->GetComponent<RopeSegment>();
      rope->_ropeModel = parts.object->transform()->Find("Model");
      rope->_ropeDeformer = parts.deformer;
      rope->_segmentTemplate = SegmentPrefab();
      rope->_defaultSkin = skin;
      l.component->_rope = rope;
      parts.rope = rope;
    } else {
      l = AddLines(parts);
    }
    parts.object->SetActive(true);
    // No frame has run yet: the counts, widths and materials must be in place as soon as the
    // object has woken.
    EXPECT_EQ(l.plain->positionCount(), 13) << linesFirst;
    EXPECT_EQ(l.crossed->positionCount(), 13) << linesFirst;
    EXPECT_TRUE(l.plain->gameObject()->activeSelf()) << linesFirst;
    EXPECT_TRUE(l.crossed->gameObject()->activeSelf()) << linesFirst;
    for (Engine::LineRenderer* r : {l.plain, l.crossed}) {
      EXPECT_FLOAT_EQ(r->widthMultiplier, 0.2f);
      EXPECT_EQ(r->sharedMaterial(), skin->_lineRendererSettings.Material.Get());
      EXPECT_EQ(r->alignment, Engine::LineAlignment::TransformZ);
      EXPECT_EQ(r->textureMode, Engine::LineTextureMode::Tile);
    }
  }
}

TEST(RopeLineRenderer, DrawsTheRenderPositionsWithTheCrossedLineTurnedAQuarterAboutUp) {
  RopeSkin* skin = LineSkin(true, false);
  RopeParts parts = MakeRope(skin, false);
  Lines l = AddLines(parts);
  parts.object->SetActive(true);
  auto* wall = Wall(Vector3(0.f, 0.f, -12.f));
  parts.rope->MakeConnection(ConnectionPoint::Static(wall->transform(), Vector3(0.f, 0.f, 0.5f), Vector3(0.f, 0.f, 1.f)),
                             ConnectionPoint::Static(wall->transform(), Vector3(0.f, 0.f, -11.5f), Vector3(0.f, 0.f, 1.f)),
                             true);
  Frames(10);
  const auto render = parts.rope->GetRenderPositions();
  ASSERT_EQ(l.plain->positionCount(), 13);
  for (int i = 0; i < 13; ++i) {
    // Exact equality: the line must be given the render positions themselves, not recomputed ones.
    EXPECT_EQ(l.plain->GetPosition(i), render[i]) << i;
    EXPECT_EQ(l.crossed->GetPosition(i), render[i]) << i;
  }
  EXPECT_EQ(l.plain->transform()->position(), render[0]);
  // Multiplying on the right turns about the plain line's own up axis, not the world's, so the
  // crossed line stays at a right angle however the rope lies.
  const Engine::Quaternion expected = l.plain->transform()->rotation() * Engine::Math::AngleAxis(90.f, Vector3(0.f, 1.f, 0.f));
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // dropped.
  EXPECT_GT(std::abs(Engine::Math::Dot(l.crossed->transform()->rotation(), expected)), 0.9999f);
  // The plain line's up runs along the rope, from B toward A.
  EXPECT_TRUE(Near(l.plain->transform()->up(), Engine::Math::Normalize(render[0] - render[12]), 1e-4f));
}

TEST(RopeLineRenderer, SwitchingSkinsReappliesTheLinesAndResizesTheirPositions) {
  RopeSkin* full = LineSkin(true, false);
  RopeParts parts = MakeRope(full, false);
  Lines l = AddLines(parts);
  parts.object->SetActive(true);
  struct Case {
    const char* name;
    RopeSkin* skin;
    int count;
    bool plainShown, crossedShown;
  };
  // With no lines wanted, both renderers are hidden, yet their counts still follow the rope's 13
  // points.
  RopeSkin* noLines = Skin();
  const Case cases[] = {
      {"ends only, no crossed line", LineSkin(false, true), 2, true, false},
      {"both lines", full, 13, true, true},
      {"no lines", noLines, 13, false, false},
  };
  for (const Case& c : cases) {
    // Checked without running a frame in between, so the new skin has to be applied within the
    // call. The order of the cases shrinks the lines from 13 to 2 and then grows them back.
    parts.rope->SetCurrentSkin(c.skin);
    EXPECT_EQ(l.plain->positionCount(), c.count) << c.name;
    EXPECT_EQ(l.crossed->positionCount(), c.count) << c.name;
    EXPECT_EQ(l.plain->gameObject()->activeSelf(), c.plainShown) << c.name;
    EXPECT_EQ(l.crossed->gameObject()->activeSelf(), c.crossedShown) << c.name;
  }
  parts.rope->SetCurrentSkin(LineSkin(false, true));
  Frames(2);
  const auto render = parts.rope->GetRenderPositions();
  EXPECT_EQ(l.plain->GetPosition(0), render.front());
  // With only the endpoints drawn, index 1 is the far end of the rope and not the second render
  // position.
  EXPECT_EQ(l.plain->GetPosition(1), render.back());
}

// --- Stages, static meshes, haptics --------------------------------------------

TEST(RopeSkin, StagesGiveTheirTemplatesInstancesAndOtherStagesAreRefused) {
  RopeSkin* skin = Skin();
  auto* preview = Engine::SceneObject::Create("Preview");
  // PrefabOf destroys the preview object, so whatever the stage returns below has to be a new
  // instance.
  skin->_anchorPointStagesSettings.PreviewTemplate = PrefabOf(preview);
  const auto& stages = skin->AnchorPointStagesSettings();
  Engine::SceneObject* made = stages.GetStageInstance(0);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->name(), "Preview(Clone)");
  // Stage 1 is a valid stage, so a missing template yields null and no error; callers have to
  // check for it. Stages outside the range throw and name the number asked for.
  EXPECT_EQ(stages.GetStageInstance(1), nullptr) << "unset template";
  for (const int stage : {2, -1, 7}) {
    try {
      stages.GetStageInstance(stage);
      ADD_FAILURE() << stage;
    } catch (const Engine::ArgumentOutOfRangeError& e) {
      EXPECT_NE(std::string(e.what()).find(std::to_string(stage)), std::string::npos) << e.what();
    }
  }
}

TEST(RopeSkin, DefaultsAreThoseOfANewSkin) {
  // A bare skin and not the one from Skin(), which already changes some of these values, such as
  // the random anchor rotation.
  const RopeSkin skin;
  EXPECT_FALSE(skin.UseConstantWidth());
  EXPECT_EQ(skin.ConstantWidthMultiplier(), 1.f);
  EXPECT_EQ(skin.WidthMultiplier(), 1.f);
  EXPECT_EQ(skin.ConstantWidthCurve().Evaluate(0.f), 1.f);
  EXPECT_EQ(skin.ConstantWidthCurve().Evaluate(0.5f), 0.5f);
  EXPECT_EQ(skin.ConstantWidthCurve().Evaluate(1.f), 1.f);
  EXPECT_TRUE(skin.MeshRendererActive());
  EXPECT_FALSE(skin.LineRenderActive());
  EXPECT_TRUE(skin.RandomAnchorLocalZRotation());
  EXPECT_EQ(skin.AnchorPointNormalOffset(), 0.f);
  EXPECT_TRUE(skin.SpawnStaticMeshes());
  EXPECT_FALSE(skin.AlwaysShowAnchorPoint());
  EXPECT_FALSE(skin.DontUseConnectionsDepth());
  EXPECT_FALSE(skin.UseCustomBehaviour());
  EXPECT_EQ(skin.LineRendererSettings().Width, 0.f);
}

Engine::Prefab* StaticMeshPrefab() {
  auto* o = Engine::SceneObject::Create("Stitch");
  auto* child = Engine::SceneObject::Create("Mesh");
  // The renderer sits on a child and nothing here sets _renderer, yet the spawned mesh is expected
  // to have it below; the child is therefore in place before the component is added.
  child->transform()->SetParent(o->transform(), false);
  child->AddComponent<Engine::MeshRenderer>();
  o->AddComponent<StaticRopeMesh>();
  return PrefabOf(o);
}

TEST(FeedbackUtility, StaticMeshesHangOnTheAnchorOnlyWhenTheSkinAllowsThem) {
  Drawn d;
  Engine::Prefab* stitch = StaticMeshPrefab();
  Engine::Transform* anchor = d.pair->B.ConnectedAnchor->transform();
  StaticRopeMesh* mesh = nullptr;

  // The three overloads place the mesh differently: this one at the anchor, the one with a
  // rotation at the point originally tied to, and the one with a transform under and at that
  // transform.
  ASSERT_TRUE(FeedbackUtility::TrySpawn(stitch, d.pair->B, mesh));
  EXPECT_EQ(mesh->transform()->parent(), anchor);
  EXPECT_TRUE(Near(mesh->transform()->position(), anchor->position(), 1e-5f));
  EXPECT_EQ(mesh->_renderer->sharedMaterial(), d.skin->StaticMeshesMaterial());

  const Engine::Quaternion turn = Engine::Math::Euler(0.f, 90.f, 0.f);
  ASSERT_TRUE(FeedbackUtility::TrySpawn(stitch, d.pair->B, turn, mesh));
  EXPECT_TRUE(Near(mesh->transform()->position(), d.pair->B.OriginalPoint.WorldPoint(), 1e-5f));
  EXPECT_GT(std::abs(Engine::Math::Dot(mesh->transform()->rotation(), turn)), 0.9999f);

  auto* elsewhere = Engine::SceneObject::Create("Elsewhere");
  elsewhere->transform()->SetPosition(Vector3(3.f, 4.f, 5.f));
  ASSERT_TRUE(FeedbackUtility::TrySpawn(stitch, d.pair->B, elsewhere->transform(), mesh));
  EXPECT_EQ(mesh->transform()->parent(), elsewhere->transform());
  EXPECT_TRUE(Near(mesh->transform()->position(), Vector3(3.f, 4.f, 5.f), 1e-5f));

  d.skin->_spawnStaticMeshes = false;
  // A made-up address that is never followed. It shows that a refused spawn writes null itself, so
  // callers can rely on the pointer even if it held something before.
  mesh = reinterpret_cast<StaticRopeMesh*>(0x1);
  EXPECT_FALSE(FeedbackUtility::TrySpawn(stitch, d.pair->B, mesh));
  EXPECT_EQ(mesh, nullptr);
  // The third mesh hangs under the other transform, so it is not among the anchor's children.
  EXPECT_EQ(anchor->childCount(), 3) << "model and two meshes; none added";

  // Without its anchor there is nothing to hang on.
  d.skin->_spawnStaticMeshes = true;
  // The pair still exists, but its anchor does not. TrySpawn must notice this and refuse, although
  // the skin allows static meshes again.
  Engine::Destroy(anchor->gameObject());
  EXPECT_FALSE(FeedbackUtility::TrySpawn(stitch, d.pair->B, mesh));
  EXPECT_EQ(mesh, nullptr);
}

TEST(FeedbackUtility, PlaysHapticPresetsThroughThePhone) {
  FeedbackUtility::Play(FeedbackUtility::HapticPreset::LightImpact);
  FeedbackUtility::Play(FeedbackUtility::HapticPreset::MediumImpact);
  const auto calls = Platform::Services::CallRecord::Calls("Haptics", "Play");
  // Stops here on a wrong count, since the lines below index into the list.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].args["preset"], "LightImpact");
  EXPECT_EQ(calls[1].args["preset"], "MediumImpact");
}

// --- The magnet --------------------------------------------------------------

struct Magnet {
  RopeSkin* skin = LineSkin(false, false);
  RopeParts parts;
  Lines lines;
  MagnetBehaviour* magnet = nullptr;
  // Kept in the order in which they are added to the animation, so that textures[i] is what frame
  // index i should show.
  std::vector<Engine::Texture*> textures;
  Engine::ParticleSystem* particles = nullptr;

  // Passing false for the line leaves the pointers in lines null, so Shown must not be called on
  // such a magnet.
  Magnet(int textureCount, float frameDuration, bool withLine = true) {
    auto* o = Engine::SceneObject::Create("Magnet");
    auto* m = o->AddComponent<MagnetBehaviour>();
    m->_frameDuration = frameDuration;
    m->_texName = "_MainTex";
    for (int i = 0; i < textureCount; ++i) {
      textures.push_back(Engine::Asset::CreateInstance<Engine::Texture>());
      m->_animation.push_back(textures.back());
    }
    auto* sparks = Engine::SceneObject::Create("Sparks");
    sparks->transform()->SetParent(o->transform(), false);
    m->_shapeTargets.push_back(sparks->AddComponent<Engine::ParticleSystem>());
    skin->_useCustomBehaviour = true;
    // Capturing destroys the object built here, so m and sparks are of no use from now on. The
    // live magnet and its particles are fetched from the rope below.
    skin->_customBehaviour = PrefabOf(o);
    parts = MakeRope(skin, false);
    if (withLine) lines = AddLines(parts);
    parts.object->SetActive(true);
    // Null if the rope made no behaviour or one of another type; the tests assert on it before
    // going on.
    magnet = dynamic_cast<MagnetBehaviour*>(parts.rope->CustomBehaviour());
    if (magnet) particles = magnet->_shapeTargets.front().Get();
  }
  Engine::Texture* Shown() const {
    Engine::MaterialPropertyBlock block;
    // The texture is set through a property block on the line's first material, so the skin's
    // shared material stays unchanged.
    lines.plain->GetPropertyBlock(block, 0);
    return block.GetTexture(Engine::Shader::PropertyToID("_MainTex"));
  }
};

TEST(MagnetBehaviour, TheSkinMakesItOnTheRopeAndItFlipsOneTexturePerFrameAtMost) {
  Magnet m(3, 0.001f);  // shorter than a frame
  ASSERT_NE(m.magnet, nullptr);
  EXPECT_EQ(m.magnet->transform()->parent(), m.parts.rope->_ropeModel.Get());
  EXPECT_EQ(m.magnet->Rope(), m.parts.rope);
  // The behaviour hands the rope's own mesh renderer to its particle systems, so that the sparks
  // take the shape of the rope.
  EXPECT_EQ(m.particles->shapeMeshRenderer.Get(), m.parts.rope->Renderer());
  // The line takes its material from the skin after the behaviour started:
  // the first texture shows in the first frame.
  std::vector<Engine::Texture*> seen;
  for (int i = 0; i < 5; ++i) {
    Frames(1);
    seen.push_back(m.Shown());
  }
  // At 0.001 s per texture, a 0.02 s frame could hold many flips, but only one is made. After the
  // third texture the sequence starts over.
  EXPECT_EQ(seen, (std::vector<Engine::Texture*>{m.textures[0], m.textures[1], m.textures[2], m.textures[0],
                                                 m.textures[1]}));

  // A new skin takes the behaviour away, and its texture with it.
  Engine::Ref<MagnetBehaviour> old = m.magnet;
  m.parts.rope->SetCurrentSkin(LineSkin(false, false));
  EXPECT_EQ(m.parts.rope->CustomBehaviour(), nullptr);
  Frames(1);
  EXPECT_FALSE(old);
  // The line renderer outlives the behaviour, so its property block has to be cleared or the next
  // skin would be drawn with the old texture.
  EXPECT_EQ(m.Shown(), nullptr);
}

TEST(MagnetBehaviour, WaitsItsFrameDurationBetweenTextures) {
  Magnet m(2, 0.05f);  // two and a half frames of 0.02 s
  std::vector<int> frames;
  for (int i = 0; i < 6; ++i) {
    Frames(1);
    frames.push_back(m.magnet->FrameIndex());
  }
  // The first frame shows texture 0, then 0.05 s pass between flips.
  EXPECT_EQ(frames, (std::vector<int>{0, 0, 0, 1, 1, 1}));
}

TEST(MagnetBehaviour, WithoutTexturesOrALineItDoesNothing) {
  for (const bool withLine : {true, false}) {
    Engine::Statics::ResetAll();
    Engine::LogCapture log;
    // Two ways to have nothing to animate: a line but no textures, then two textures but no line.
    Magnet m(withLine ? 0 : 2, 0.01f, withLine);
    ASSERT_NE(m.magnet, nullptr);
    Frames(5);
    EXPECT_EQ(m.magnet->FrameIndex(), 0) << withLine;
    // Either lack is reported as a warning and must not throw, and the index stays at 0 however
    // many frames run.
    EXPECT_TRUE(log.Contains("magnet", Engine::LogLevel::Warning)) << withLine;
    EXPECT_EQ(log.Count(Engine::LogLevel::Exception), 0u) << withLine;
  }
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Ropes::Test
