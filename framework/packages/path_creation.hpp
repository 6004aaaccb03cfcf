#pragma once
// Cubic Bezier paths through anchor points, their sampled vertex form in a
// transform's space, and the component that owns an authored path.

#include <memory>
#include <vector>

#include "engine/component.hpp"
#include "engine/event.hpp"

namespace Pellory::PathCreation {

using Engine::Vector3;

enum class ControlMode { Aligned = 0, Mirrored = 1, Free = 2, Automatic = 3 };
ENGINE_ENUM_TYPE(ControlMode)

// How a path time outside [0, 1] is read.
enum class EndOfPathInstruction { Loop = 0, Reverse = 1, Stop = 2 };
ENGINE_ENUM_TYPE(EndOfPathInstruction)

class BezierPath {
 public:
  // Anchors a0..an-1; fewer than two logs an error and leaves no points.
  // Control points are placed automatically, so a two-anchor path is straight.
  explicit BezierPath(const std::vector<Vector3>& anchors, bool isClosed = false);

  const std::vector<Vector3>& points() const { return points_; }
  bool isClosed() const { return isClosed_; }
  int NumSegments() const { return static_cast<int>(points_.size() / 3); }
  int NumAnchorPoints() const;
  // The four points of segment i: anchor, control, control, anchor.
  void GetPointsInSegment(int segment, Vector3 out[4]) const;

  ControlMode ControlPointMode() const { return controlMode_; }
  // A change to Automatic places every control point again and raises OnModified.
  void SetControlPointMode(ControlMode mode);

  float autoControlLength() const { return autoControlLength_; }
  const std::vector<float>& perAnchorNormalsAngle() const { return perAnchorNormalsAngle_; }
  float globalNormalsAngle = 0.f;
  bool flipNormals = false;

  Engine::Bounds PathBounds();
  Engine::Event<> OnModified;

 private:
  void AddSegmentToEnd(const Vector3& anchor);
  void AutoSetAllControlPoints();
  void CloseLoop();
  int LoopIndex(int i) const;

  std::vector<Vector3> points_;
  bool isClosed_ = false;
  ControlMode controlMode_ = ControlMode::Automatic;
  float autoControlLength_ = 0.3f;
  std::vector<float> perAnchorNormalsAngle_;
  bool boundsUpToDate_ = false;
  Engine::Bounds bounds_;
};

// The sampled path: vertices with tangents, normals and a path time in [0, 1]
// proportional to the distance along the path.
class VertexPath {
 public:
  // `space` may be none: the path then lives in world space.
  VertexPath(const BezierPath& bezier, Engine::Transform* space, float maxAngleError = 0.3f,
             float minVertexDistance = 0.f, float accuracy = 10.f);

  int NumPoints() const { return static_cast<int>(localPoints_.size()); }
  float length() const { return length_; }
  const std::vector<Vector3>& localPoints() const { return localPoints_; }
  const std::vector<float>& times() const { return times_; }

  Vector3 GetPointAtTime(float t, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  Vector3 GetDirection(float t, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  // A distance along the path, as a fraction of its length or in units.
  Vector3 GetPointAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  Vector3 GetDirectionAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  float GetClosestTimeOnPath(const Vector3& worldPoint) const;
  Vector3 GetPoint(int index) const;

 private:
  struct Around {
    int previous, next;
    float fraction;
  };
  Around Find(float t, EndOfPathInstruction end) const;
  Vector3 ToWorldPoint(const Vector3& p) const;
  Vector3 ToWorldDirection(const Vector3& d) const;

  std::vector<Vector3> localPoints_;
  std::vector<Vector3> localTangents_;
  std::vector<float> times_;
  float length_ = 0.f;
  Engine::Ref<Engine::Transform> space_;
};

// Owns an authored path; `path()` builds its vertex path in the component's
// own transform space and caches it.
class PathCreator final : public Engine::Component {
  ENGINE_OBJECT(PathCreator, Engine::Component)
 public:
  // Authored anchors (local space) and settings.
  std::vector<Vector3> anchors;
  bool isClosed = false;
  float vertexPathMaxAngleError = 0.3f;
  float vertexPathMinVertexSpacing = 0.01f;

  BezierPath& bezierPath();
  const VertexPath& path();
  // Marks the cached paths stale after the anchors changed.
  void PathUpdated();

 private:
  std::unique_ptr<BezierPath> bezier_;
  std::unique_ptr<VertexPath> vertex_;
};

}  // namespace Pellory::PathCreation
