#pragma once
// Cubic Bezier paths through anchor points, their sampled vertex form in a
// transform's space, and the component that owns an authored path.

#include <memory>
#include <string_view>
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

// Anchor and control points in the order anchor, control, control, anchor,
// ...; a closed path has two more controls joining the last anchor to the
// first. Authored as
//   {"points": [[x, y, z], ...], "isClosed": false, "controlMode": "Aligned",
//    "perAnchorNormalsAngle": [0, 30, 0], "globalNormalsAngle": 0, "flipNormals": false}
// In the Automatic mode (the default) the controls are placed from the
// anchors when the path is checked; in the other modes the authored controls
// are kept as they are.
class BezierPath {
  ENGINE_TYPE(BezierPath)
 public:
  // No points: a path to be authored.
  BezierPath() = default;
  // Anchors a0..an-1; fewer than two logs an error and leaves no points.
  // Control points are placed automatically, so a two-anchor path is straight.
  explicit BezierPath(const std::vector<Vector3>& anchors, bool isClosed = false);
  // Copies the path, never the listeners of OnModified.
  BezierPath(const BezierPath& other);
  BezierPath& operator=(const BezierPath& other);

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
  // Degrees about the path's direction, one per anchor (missing ones count as 0).
  const std::vector<float>& perAnchorNormalsAngle() const { return perAnchorNormalsAngle_; }
  float NormalsAngleAt(int anchor) const;
  // Degrees added to every normal's angle.
  float globalNormalsAngle = 0.f;
  // Turns every normal half a turn.
  bool flipNormals = false;

  // Authored paths may not add up: keeps only whole segments, one normal
  // angle per anchor, and no points at all when a coordinate is not finite.
  // Each such change is logged, naming `owner`; true when there was none.
  // Places the controls of an automatic path.
  bool CheckAuthored(std::string_view owner);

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
//
// Normals start as the world's up made perpendicular to the first tangent
// (forward when the path starts straight up or down) and are carried along
// the path without twisting (a rotation-minimising frame); on a closed path
// the twist left at the end is spread along it. Each normal is then turned
// about its tangent by the anchors' angles (interpolated across a segment),
// the global angle, and half a turn when flipped.
class VertexPath {
 public:
  // `space` may be none: the path then lives in world space. A segment is
  // sampled at no more than kMaxDivisionsPerSegment points, a whole path at
  // about kMaxSamples (at least one per segment).
  VertexPath(const BezierPath& bezier, Engine::Transform* space, float maxAngleError = 0.3f,
             float minVertexDistance = 0.f, float accuracy = 10.f);

  static constexpr int kMaxDivisionsPerSegment = 10000;
  static constexpr int kMaxSamples = 200000;

  int NumPoints() const { return static_cast<int>(localPoints_.size()); }
  float length() const { return length_; }
  const std::vector<Vector3>& localPoints() const { return localPoints_; }
  const std::vector<Vector3>& localTangents() const { return localTangents_; }
  const std::vector<Vector3>& localNormals() const { return localNormals_; }
  const std::vector<float>& times() const { return times_; }

  Vector3 GetPointAtTime(float t, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  // The tangents around t interpolated linearly and turned into world space
  // (not normalised: between two vertices it is a little shorter than 1).
  Vector3 GetDirection(float t, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  // The normals around t, interpolated and turned the same way.
  Vector3 GetNormal(float t, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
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
  Vector3 Interpolated(const std::vector<Vector3>& values, const Around& around) const;
  Vector3 ToWorldPoint(const Vector3& p) const;
  Vector3 ToWorldDirection(const Vector3& d) const;
  // `segments` and `segmentTimes` give each vertex's segment and its time in it.
  void BuildNormals(const BezierPath& bezier, const std::vector<int>& segments, const std::vector<float>& segmentTimes);

  std::vector<Vector3> localPoints_;
  std::vector<Vector3> localTangents_;
  std::vector<Vector3> localNormals_;
  std::vector<float> times_;
  float length_ = 0.f;
  Engine::Ref<Engine::Transform> space_;
};

// The authored data of a PathCreator.
struct PathCreatorData {
  ENGINE_TYPE(PathCreatorData)
 public:
  BezierPath _bezierPath;
  // Degrees the direction may turn between two vertices.
  float vertexPathMaxAngleError = 0.3f;
  // Units between vertices at the least.
  float vertexPathMinVertexSpacing = 0.01f;
};

// Owns an authored path; `path()` builds its vertex path in the component's
// own transform space and caches it until the Bezier path changes.
class PathCreator final : public Engine::Component {
  ENGINE_OBJECT(PathCreator, Engine::Component)
 public:
  PathCreatorData editorData;

  // The authored path, checked once (CheckAuthored).
  BezierPath& bezierPath();
  const VertexPath& path();
  // Marks the cached vertex path stale; the path's OnModified does too.
  void PathUpdated();

 private:
  void InitializeEditorData();

  bool initialized_ = false;
  bool vertexPathUpToDate_ = false;
  std::unique_ptr<VertexPath> vertexPath_;
};

}  // namespace Pellory::PathCreation
