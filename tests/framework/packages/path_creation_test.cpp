#include <gtest/gtest.h>

#include "engine/log.hpp"
#include "framework/packages/path_creation.hpp"

using namespace Pellory::PathCreation;
using Engine::Vector3;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(PathTest, TwoAnchorPathIsStraightAndTimesFollowDistance) {
  BezierPath bezier({{5, 5, 0}, {15, 5, 0}});
  VertexPath path(bezier, nullptr);
  ASSERT_GE(path.NumPoints(), 2);
  for (float t : {0.f, 0.1f, 0.25f, 0.5f, 0.9f}) {
    const Vector3 p = path.GetPointAtTime(t, EndOfPathInstruction::Stop);
    EXPECT_NEAR(p.y, 5.f, 1e-4f) << "no bend toward the origin at t=" << t;
    EXPECT_NEAR(p.x, 5.f + 10.f * t, 1e-2f) << "time is the fraction of the length";
  }
  EXPECT_NEAR(path.length(), 10.f, 1e-3f);
  ExpectNear(path.GetPointAtDistance(2.5f, EndOfPathInstruction::Stop), {7.5f, 5, 0}, 1e-2f);
  ExpectNear(path.GetDirection(0.5f), {1, 0, 0});
}

TEST(PathTest, EndOfPathRules) {
  BezierPath bezier({{0, 0, 0}, {4, 0, 0}, {8, 2, 0}});
  VertexPath path(bezier, nullptr);
  struct Case {
    float t;
    EndOfPathInstruction rule;
    float same;
  };
  const Case cases[] = {
      {1.25f, EndOfPathInstruction::Loop, 0.25f},   {-0.25f, EndOfPathInstruction::Loop, 0.75f},
      {1.25f, EndOfPathInstruction::Reverse, 0.75f}, {-0.25f, EndOfPathInstruction::Reverse, 0.25f},
      {1.25f, EndOfPathInstruction::Stop, 1.f},     {-3.f, EndOfPathInstruction::Stop, 0.f},
      {1.f, EndOfPathInstruction::Loop, 0.f},
  };
  for (const auto& c : cases)
    ExpectNear(path.GetPointAtTime(c.t, c.rule), path.GetPointAtTime(c.same, EndOfPathInstruction::Stop));
  ExpectNear(path.GetPointAtTime(1.f, EndOfPathInstruction::Stop), {8, 2, 0});
  ExpectNear(path.GetPointAtTime(0.5f, EndOfPathInstruction::Stop), bezier.points()[3], 0.6f);
}

TEST(PathTest, PointsAreInTheTransformsSpace) {
  auto* obj = Engine::SceneObject::Create("path");
  obj->transform()->SetPosition({0, 10, 0});
  auto* creator = obj->AddComponent<PathCreator>();
  creator->anchors = {{0, 0, 0}, {0, 0, 10}};
  ExpectNear(creator->path().GetPointAtTime(0.f, EndOfPathInstruction::Stop), {0, 10, 0});
  EXPECT_EQ(&creator->path(), &creator->path()) << "cached";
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
  EXPECT_EQ(modified, 1);
  Engine::LogCapture log;
  BezierPath none({{1, 1, 1}});
  EXPECT_TRUE(none.points().empty());
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
  VertexPath empty(none, nullptr);
  EXPECT_THROW(empty.GetPointAtTime(0.5f), Engine::InvalidOperationError);
  BezierPath loop({{0, 0, 0}, {4, 0, 0}, {2, 0, 3}}, true);
  EXPECT_EQ(loop.NumSegments(), 3);
  VertexPath closed(loop, nullptr);
  ExpectNear(closed.GetPointAtTime(1.f, EndOfPathInstruction::Stop), {0, 0, 0});
}

}  // namespace
