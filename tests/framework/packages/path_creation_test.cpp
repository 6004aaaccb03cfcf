/*
 * Checks paths from their control points to the points, directions and normals read along them. A
 * BezierPath holds anchors with two controls between neighbours, a VertexPath samples it into
 * vertices with times, tangents and normals, and a PathCreator keeps both for a scene object. Some
 * paths are built directly from anchors, others are loaded from JSON through the content system,
 * as authored data would be. Expected values come from simple shapes worked out by hand, while odd
 * times, wrong point counts and huge distances test the limits.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/content.hpp"
#include "engine/log.hpp"
#include "engine/math.hpp"
#include "framework/packages/path_creation.hpp"

using namespace Pellory::PathCreation;
using Engine::Vector3;
using nlohmann::json;

namespace {

// Compares each component on its own with an absolute tolerance, so very large coordinates have to
// be scaled down first.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// A scene object with a PathCreator authored from `bezierPath` (the content form).
PathCreator* Authored(const json& bezierPath, Vector3 position = Vector3(0.f)) {
  const json object = {{"name", "path"},
                       {"position", {position.x, position.y, position.z}},
                       {"components",
                        {{{"type", "Pellory.PathCreation.PathCreator"},
                          {"fields", {{"editorData", {{"_bezierPath", bezierPath}}}}}}}}};
  // The object is placed in the active scene and stays there after the return, so the raw pointer
  // and references taken from it remain usable in the test.
  Engine::SceneObject* built = Engine::Content::Build(Engine::Content::ParseObject(object, "path"), nullptr,
                                                      Engine::SceneManager::GetActiveScene());
  return built->GetComponent<PathCreator>();
}

// One segment bowing towards +z: symmetric about x = 2, so its middle by
// distance is the curve's middle, (p0 + 3 p1 + 3 p2 + p3) / 8 = (2, 0, 1.5).
const json kArch = {{"points", {{0, 0, 0}, {0, 0, 2}, {4, 0, 2}, {4, 0, 0}}}, {"controlMode", "Free"}};

TEST(PathTest, TwoAnchorPathIsStraightAndTimesFollowDistance) {
  // Both anchors lie away from the origin, so a control wrongly left at or drawn towards zero
  // would pull y off 5.
  BezierPath bezier({{5, 5, 0}, {15, 5, 0}});
  VertexPath path(bezier, nullptr);
  ASSERT_GE(path.NumPoints(), 2);
  for (float t : {0.f, 0.1f, 0.25f, 0.5f, 0.9f}) {
    const Vector3 p = path.GetPointAtTime(t, EndOfPathInstruction::Stop);
    EXPECT_NEAR(p.y, 5.f, 1e-4f) << "no bend toward the origin at t=" << t;
    EXPECT_NEAR(p.x, 5.f + 10.f * t, 1e-2f) << "time is the fraction of the length";
  }
  EXPECT_NEAR(path.length(), 10.f, 1e-3f);
  // A distance of 2.5 on a length of 10 is time 0.25, so x = 5 + 2.5 = 7.5.
  ExpectNear(path.GetPointAtDistance(2.5f, EndOfPathInstruction::Stop), {7.5f, 5, 0}, 1e-2f);
  ExpectNear(path.GetDirection(0.5f), {1, 0, 0});
}

TEST(PathTest, EndOfPathRules) {
  BezierPath bezier({{0, 0, 0}, {4, 0, 0}, {8, 2, 0}});
  VertexPath path(bezier, nullptr);
  // same is the time between 0 and 1 that must give the same point as t under its rule.
  struct Case {
    float t;
    EndOfPathInstruction rule;
    float same;
  };
  // Loop keeps the fraction: 1.25 becomes 0.25 and -0.25 becomes 0.75. Reverse runs back from the
  // end: 1.25 becomes 2 - 1.25 = 0.75, and -0.25 mirrors to 0.25. Stop clamps. Loop at exactly 1
  // is already the start of the next round, while Stop at 1 is the end.
  const Case cases[] = {
      {1.25f, EndOfPathInstruction::Loop, 0.25f},   {-0.25f, EndOfPathInstruction::Loop, 0.75f},
      {1.25f, EndOfPathInstruction::Reverse, 0.75f}, {-0.25f, EndOfPathInstruction::Reverse, 0.25f},
      {1.25f, EndOfPathInstruction::Stop, 1.f},     {-3.f, EndOfPathInstruction::Stop, 0.f},
      {1.f, EndOfPathInstruction::Loop, 0.f},
  };
  for (const auto& c : cases)
    ExpectNear(path.GetPointAtTime(c.t, c.rule), path.GetPointAtTime(c.same, EndOfPathInstruction::Stop));
  ExpectNear(path.GetPointAtTime(1.f, EndOfPathInstruction::Stop), {8, 2, 0});
  // NaN and the infinities have no fraction to wrap, so both rules must fall back to the start of
  // the path.
  for (float odd : {std::nanf(""), INFINITY, -INFINITY})
    for (auto rule : {EndOfPathInstruction::Loop, EndOfPathInstruction::Reverse})
      ExpectNear(path.GetPointAtTime(odd, rule), {0, 0, 0});
  // points() stores anchor, control, control, anchor, so index 3 is the middle anchor. The halves
  // measure about 4 and 4.47, which puts half the length roughly 0.24 beyond it, inside the 0.6
  // allowed.
  ExpectNear(path.GetPointAtTime(0.5f, EndOfPathInstruction::Stop), bezier.points()[3], 0.6f);
}

TEST(PathTest, PointsAreInTheTransformsSpace) {
  auto* obj = Engine::SceneObject::Create("path");
  obj->transform()->SetPosition({0, 10, 0});
  auto* creator = obj->AddComponent<PathCreator>();
  // The points are local to the object, so with the object raised by 10 the path starts at y = 10.
  creator->editorData._bezierPath = BezierPath({{0, 0, 0}, {0, 0, 10}});
  ExpectNear(creator->path().GetPointAtTime(0.f, EndOfPathInstruction::Stop), {0, 10, 0});
  EXPECT_EQ(&creator->path(), &creator->path()) << "cached";
  // The query point lies 3 to the side of the path; its nearest point is at z = 2.5 of 10, hence
  // 0.25.
  EXPECT_NEAR(creator->path().GetClosestTimeOnPath({3, 10, 2.5f}), 0.25f, 1e-2f);
}

TEST(PathTest, ModesAndTooFewAnchors) {
  BezierPath bezier({{0, 0, 0}, {1, 0, 0}});
  int modified = 0;
  bezier.OnModified.Add([&] { ++modified; });
  bezier.SetControlPointMode(ControlMode::Automatic);
  EXPECT_EQ(modified, 0) << "already automatic";
  bezier.SetControlPointMode(ControlMode::Free);
  bezier.SetControlPointMode(ControlMode::Automatic);
  // Going to Free and back to Automatic counts as one modification in total, not two.
  EXPECT_EQ(modified, 1);
  BezierPath copy(bezier);
  copy.SetControlPointMode(ControlMode::Free);
  copy.SetControlPointMode(ControlMode::Automatic);
  EXPECT_EQ(modified, 1) << "a copy has no listeners";
  Engine::LogCapture log;
  // A single anchor cannot form a segment, so the path ends up without points and logs one error
  // in place of throwing.
  BezierPath none({{1, 1, 1}});
  EXPECT_TRUE(none.points().empty());
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
  // Building from an empty path is allowed; reading a point from it is what throws.
  VertexPath empty(none, nullptr);
  EXPECT_THROW(empty.GetPointAtTime(0.5f), Engine::InvalidOperationError);
  BezierPath loop({{0, 0, 0}, {4, 0, 0}, {2, 0, 3}}, true);
  // Closing adds a segment from the last anchor back to the first, so three anchors give three
  // segments.
  EXPECT_EQ(loop.NumSegments(), 3);
  VertexPath closed(loop, nullptr);
  // The end of a closed path is its first anchor, even with Stop.
  ExpectNear(closed.GetPointAtTime(1.f, EndOfPathInstruction::Stop), {0, 0, 0});
}

TEST(PathTest, AnAuthoredPathKeepsItsControlPoints) {
  PathCreator* creator = Authored(kArch, Vector3(0.f, 0.f, 10.f));
  EXPECT_EQ(creator->bezierPath().ControlPointMode(), ControlMode::Free);
  const VertexPath& path = creator->path();
  // The object's z of 10 is added to the arch's middle of 1.5.
  ExpectNear(path.GetPointAtTime(0.5f, EndOfPathInstruction::Stop), {2, 0, 11.5f}, 2e-3f);
  ExpectNear(path.GetPointAtTime(1.f, EndOfPathInstruction::Stop), {4, 0, 10});
  ExpectNear(path.GetDirection(0.f, EndOfPathInstruction::Stop), {0, 0, 1});  // towards the first control
  ExpectNear(path.GetDirection(1.f, EndOfPathInstruction::Stop), {0, 0, -1});

  // Placing the controls automatically flattens the arch; the path handed out
  // before reads the rebuilt vertices once the path is asked for again.
  creator->bezierPath().SetControlPointMode(ControlMode::Automatic);
  // The rebuild keeps the VertexPath at the same address, so references held by callers stay
  // valid.
  EXPECT_EQ(&creator->path(), &path);
  EXPECT_NEAR(path.GetPointAtTime(0.5f, EndOfPathInstruction::Stop).z, 10.f, 1e-3f);
}

TEST(PathTest, AnAuthoredAutomaticPathPlacesItsControlsFromTheAnchors) {
  // Anchors sit at indices 0, 3 and 6. The other points are controls with values far off the path,
  // which Automatic must replace with computed ones.
  const json points = {{0, 0, 0}, {9, 9, 9}, {-9, 9, 9}, {4, 0, 4}, {9, 9, 9}, {9, 9, 9}, {0, 0, 8}};
  PathCreator* creator = Authored({{"points", points}});  // the mode defaults to Automatic
  const BezierPath expected({{0, 0, 0}, {4, 0, 4}, {0, 0, 8}});
  // Stops the test on a size mismatch, since the loop indexes both lists.
  ASSERT_EQ(creator->bezierPath().points().size(), expected.points().size());
  for (std::size_t i = 0; i < expected.points().size(); ++i)
    ExpectNear(creator->bezierPath().points()[i], expected.points()[i], 1e-5f);
}

TEST(PathTest, GetDirectionInterpolatesTangentsAndTurnsThemWithoutScale) {
  // Few vertices (30 degrees of turn between them), so the interpolated
  // tangent between two is visibly shorter than 1.
  BezierPath arch({{0, 0, 0}, {2, 0, 2}, {4, 0, 0}});
  auto* obj = Engine::SceneObject::Create("space");
  obj->transform()->SetRotation(Engine::Math::Euler(0.f, 90.f, 0.f));
  // A scale of 3 would stretch a direction if the full transform were applied; the expected value
  // uses the rotation alone.
  obj->transform()->SetLocalScale(Vector3(3.f));
  VertexPath path(arch, obj->transform(), 30.f);
  ASSERT_GE(path.NumPoints(), 3);
  // Halfway in time between the first two vertices, both tangents weigh 0.5, which gives the
  // average on the next line.
  const float t = (path.times()[0] + path.times()[1]) / 2.f;
  const Vector3 local = (path.localTangents()[0] + path.localTangents()[1]) * 0.5f;
  ExpectNear(path.GetDirection(t, EndOfPathInstruction::Stop), obj->transform()->rotation() * local, 1e-4f);
  // The average of two unit vectors is shorter than 1: at 30 degrees apart its length is cos(15),
  // about 0.966.
  EXPECT_LT(Engine::Math::Magnitude(path.GetDirection(t, EndOfPathInstruction::Stop)), 0.999f) << "not normalised";
  ExpectNear(path.GetDirection(0.f, EndOfPathInstruction::Stop), obj->transform()->rotation() * path.localTangents()[0],
             1e-4f);
}

TEST(PathTest, NormalsFollowTheAuthoredAngles) {
  // A flat path: normals start as up and stay up without angles.
  struct Case {
    json angles;
    float global;
    bool flip;
    float startUp, middleUp, endUp;  // dot(normal, up) at t = 0, 0.5, 1
  };
  // An empty list counts as angles of 0. With 0 and 90 the middle is turned by 45 degrees, so its
  // dot is about 0.707. A global 180 cancels a flip, and 60 + 30 = 90 lays the normals flat for a
  // dot of 0.
  const Case cases[] = {
      {json::array(), 0.f, false, 1.f, 1.f, 1.f},
      {{0, 90}, 0.f, false, 1.f, std::cos(glm::radians(45.f)), 0.f},
      {{0, 0}, 0.f, true, -1.f, -1.f, -1.f},
      {{0, 0}, 180.f, true, 1.f, 1.f, 1.f},
      {{60, 60}, 30.f, false, 0.f, 0.f, 0.f},
  };
  for (const auto& c : cases) {
    json bezier = kArch;
    bezier["perAnchorNormalsAngle"] = c.angles;
    bezier["globalNormalsAngle"] = c.global;
    bezier["flipNormals"] = c.flip;
    const VertexPath& path = Authored(bezier)->path();
    const Vector3 up(0.f, 1.f, 0.f);
    const std::string what = c.angles.dump() + " " + std::to_string(c.global) + (c.flip ? " flipped" : "");
    EXPECT_NEAR(Engine::Math::Dot(path.GetNormal(0.f, EndOfPathInstruction::Stop), up), c.startUp, 1e-3f) << what;
    EXPECT_NEAR(Engine::Math::Dot(path.GetNormal(0.5f, EndOfPathInstruction::Stop), up), c.middleUp, 2e-2f) << what;
    EXPECT_NEAR(Engine::Math::Dot(path.GetNormal(1.f, EndOfPathInstruction::Stop), up), c.endUp, 1e-3f) << what;
    // Turning a normal about its tangent must keep the two perpendicular at each vertex.
    for (int i = 0; i < path.NumPoints(); ++i)
      EXPECT_NEAR(Engine::Math::Dot(path.localNormals()[i], path.localTangents()[i]), 0.f, 1e-4f) << what;
  }
}

TEST(PathTest, NormalsOfAThreeDimensionalLoopDoNotTwistAndClose) {
  BezierPath loop({{0, 0, 0}, {4, 2, 0}, {4, 4, 4}, {0, 1, 4}}, true);
  VertexPath path(loop, nullptr);
  const auto& normals = path.localNormals();
  // The loop reads normals and tangents by the same index, so unequal sizes must end the test
  // here.
  ASSERT_EQ(normals.size(), path.localTangents().size());
  float largestStep = 0.f;
  for (std::size_t i = 0; i < normals.size(); ++i) {
    EXPECT_NEAR(Engine::Math::Magnitude(normals[i]), 1.f, 1e-4f) << i;
    EXPECT_NEAR(Engine::Math::Dot(normals[i], path.localTangents()[i]), 0.f, 1e-3f) << i;
    // Tracks the widest turn between neighbours; a normal that flips over at one vertex would
    // stand out even if the others were smooth.
    if (i > 0) largestStep = std::max(largestStep, Engine::Math::Angle(normals[i - 1], normals[i]));
  }
  EXPECT_LT(largestStep, 5.f) << "no sudden flips along the path";
  // The last vertex of a closed path meets the first, so differing normals would leave a visible
  // seam there.
  ExpectNear(normals.back(), normals.front(), 1e-3f);
}

TEST(PathTest, AuthoredPathsThatDoNotAddUpAreMended) {
  // kept is the number of points left after loading, errors the number of messages logged for it.
  struct Case {
    json points;
    bool closed;
    std::size_t kept;
    std::size_t errors;
  };
  const json seven = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}};
  // An open path needs 3n + 1 points, so 7 fit two segments, 5 are cut to 4, and 3 leave nothing.
  // A closed one needs 3n, so 7 are cut to 6. Three closed points would be a single segment and
  // are dropped as well.
  const Case cases[] = {
      {seven, false, 7, 0},
      {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}, false, 4, 1},  // a dangling control
      {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, false, 0, 1},                        // not one segment
      {seven, true, 6, 1},
      {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, true, 0, 1},
  };
  for (const auto& c : cases) {
    Engine::LogCapture log;
    PathCreator* creator = Authored({{"points", c.points}, {"isClosed", c.closed}, {"controlMode", "Free"}});
    const BezierPath& bezier = creator->bezierPath();
    EXPECT_EQ(bezier.points().size(), c.kept) << c.points.dump();
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), c.errors) << c.points.dump();
    // The angle list follows the mended anchors, so it also has to be empty when no point was
    // kept.
    EXPECT_EQ(bezier.perAnchorNormalsAngle().size(), static_cast<std::size_t>(bezier.NumAnchorPoints()));
    if (c.kept == 0) EXPECT_THROW(creator->path().GetPointAtTime(0.5f), Engine::InvalidOperationError);
    else EXPECT_GE(creator->path().NumPoints(), 2);
  }

  // A coordinate beyond a float is refused by content loading itself.
  EXPECT_THROW(Authored({{"points", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1e39, 0, 0}}}, {"controlMode", "Free"}}),
               Engine::ContentError);

  Engine::LogCapture log;
  json wrongAngles = kArch;
  wrongAngles["perAnchorNormalsAngle"] = {10, 20, 30};
  // The first two angles are kept in order and the surplus 30 is dropped.
  EXPECT_EQ(Authored(wrongAngles)->bezierPath().perAnchorNormalsAngle(), (std::vector<float>{10, 20}));
  EXPECT_TRUE(log.Contains(
      "PathCreator on \"path\": 3 normal angles for 2 anchors; missing ones are 0, extra ones are dropped",
      Engine::LogLevel::Error));
}

TEST(PathTest, FarApartAnchorsAreSampledWithinABound) {
  BezierPath far({{0, 0, 0}, {1e15f, 0, 0}, {1e15f, 1e15f, 0}});
  VertexPath path(far, nullptr, 0.3f, 0.f, 10.f);
  // Three anchors make two segments, each limited to kMaxDivisionsPerSegment, plus the starting
  // vertex.
  EXPECT_LE(path.NumPoints(), 2 * VertexPath::kMaxDivisionsPerSegment + 1);
  // Floats near 1e15 are about 67 million apart, so the point is scaled to around 1 before the
  // small tolerance is applied.
  ExpectNear(path.GetPointAtTime(1.f, EndOfPathInstruction::Stop) / 1e15f, {1, 1, 0});

  // Many long segments share one budget.
  std::vector<Vector3> anchors;
  // A zigzag: x alternates between 0 and 10000 while y climbs by 10000, giving 1999 long segments.
  for (int i = 0; i < 2000; ++i)
    anchors.push_back(Vector3(static_cast<float>(i % 2) * 1e4f, static_cast<float>(i) * 1e4f, 0.f));
  VertexPath many(BezierPath(anchors), nullptr);
  // The limit covers the whole path, since a limit per segment alone would let the total grow with
  // the number of anchors.
  EXPECT_LE(many.NumPoints(), VertexPath::kMaxSamples + 1);
  // The last y is 19,990,000, where neighbouring floats are 2 apart, so a tolerance of 1 asks for
  // exactly the anchor's y.
  ExpectNear(many.GetPointAtTime(1.f, EndOfPathInstruction::Stop), anchors.back(), 1.f);
}

}  // namespace
