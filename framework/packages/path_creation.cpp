/*
 * Turns anchor and control points into a smooth curve and samples that curve into vertices that
 * can be queried by time or distance. PathCreator drives the flow: the first access checks the
 * authored BezierPath and subscribes to its changes, and path() then builds a VertexPath from it
 * and caches it. The VertexPath constructor samples the segments, derives a time for each vertex
 * from the distance travelled, and lastly builds the normals, which need those times. Vertices are
 * stored in local space and converted to world space when a query asks for them.
 */
#include "framework/packages/path_creation.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/log.hpp"
#include "engine/math.hpp"

namespace Pellory::PathCreation {

ENGINE_REGISTER_ENUM(ControlMode, "Pellory.PathCreation.BezierPath+ControlMode", "Pellory.PathCreator", {"Aligned", 0},
                     {"Mirrored", 1}, {"Free", 2}, {"Automatic", 3})
ENGINE_REGISTER_ENUM(EndOfPathInstruction, "Pellory.PathCreation.EndOfPathInstruction", "Pellory.PathCreator",
                     {"Loop", 0}, {"Reverse", 1}, {"Stop", 2})
ENGINE_REGISTER(BezierPath, "Pellory.PathCreation.BezierPath", "Pellory.PathCreator",
                .Field("points", &BezierPath::points_)
                .Field("isClosed", &BezierPath::isClosed_)
                .Field("controlMode", &BezierPath::controlMode_)
                .Field("autoControlLength", &BezierPath::autoControlLength_)
                .Field("perAnchorNormalsAngle", &BezierPath::perAnchorNormalsAngle_)
                .Field("globalNormalsAngle", &BezierPath::globalNormalsAngle)
                .Field("flipNormals", &BezierPath::flipNormals))
ENGINE_REGISTER(PathCreatorData, "Pellory.PathCreation.PathCreatorData", "Pellory.PathCreator",
                .Field("_bezierPath", &PathCreatorData::_bezierPath)
                .Field("vertexPathMaxAngleError", &PathCreatorData::vertexPathMaxAngleError)
                .Field("vertexPathMinVertexSpacing", &PathCreatorData::vertexPathMinVertexSpacing))
ENGINE_REGISTER(PathCreator, "Pellory.PathCreation.PathCreator", "Pellory.PathCreator",
                .Field("editorData", &PathCreator::editorData))

namespace {
// The four weights add up to 1. At t = 0 only p[0] counts, at t = 1 only p[3], and at t = 0.5 they
// are 1/8, 3/8, 3/8 and 1/8.
Vector3 Cubic(const Vector3 p[4], float t) {
  const float u = 1.f - t;
  return p[0] * (u * u * u) + p[1] * (3.f * u * u * t) + p[2] * (3.f * u * t * t) + p[3] * (t * t * t);
}
Vector3 CubicDerivative(const Vector3 p[4], float t) {
  const float u = 1.f - t;
  return (p[1] - p[0]) * (3.f * u * u) + (p[2] - p[1]) * (6.f * u * t) + (p[3] - p[2]) * (3.f * t * t);
}
// Rounding down instead of truncating also brings negative times into range: Repeat(-0.5, 2) is
// -0.5 + 2 = 1.5.
float Repeat(float t, float length) { return t - std::floor(t / length) * length; }
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The unit direction of the segment at t. Where a control point sits on its
// anchor the derivative vanishes; the direction across a short step stands in.
Vector3 Tangent(const Vector3 p[4], float t) {
  Vector3 d = CubicDerivative(p, t);
  // The test is on the squared length, so it catches derivatives shorter than 1e-6. The step is
  // cut off at 0 and 1, which makes it one-sided at the segment's ends.
  if (glm::dot(d, d) < 1e-12f) d = Cubic(p, std::min(t + 1e-3f, 1.f)) - Cubic(p, std::max(t - 1e-3f, 0.f));
  return Engine::Math::Normalize(d);
}
}  // namespace

// --- BezierPath --------------------------------------------------------------------

BezierPath::BezierPath(const std::vector<Vector3>& anchors, bool isClosed) {
  autoControlLength_ = 0.3f;
  if (anchors.size() < 2) {
    Engine::Debug::LogError("Path requires at least 2 anchor points.");
    return;
  }
  controlMode_ = ControlMode::Automatic;
  // The two zero vectors only hold the places of the controls. They have to exist already, because
  // AddSegmentToEnd reads the last two points.
  points_ = {anchors[0], Vector3(0.f), Vector3(0.f), anchors[1]};
  perAnchorNormalsAngle_ = {0.f, 0.f};
  for (std::size_t i = 2; i < anchors.size(); ++i) {
    AddSegmentToEnd(anchors[i]);
    perAnchorNormalsAngle_.push_back(0.f);
  }
  // Place the control points now, so that a two-anchor path does not bend
  // toward the origin through its zero control points.
  AutoSetAllControlPoints();
  // The flag is set before CloseLoop, since the automatic placement it runs looks at isClosed_ to
  // decide whether the first and last anchors are neighbours.
  if (isClosed) {
    isClosed_ = true;
    CloseLoop();
  }
}

BezierPath::BezierPath(const BezierPath& other)
    : globalNormalsAngle(other.globalNormalsAngle),
      flipNormals(other.flipNormals),
      points_(other.points_),
      isClosed_(other.isClosed_),
      controlMode_(other.controlMode_),
      autoControlLength_(other.autoControlLength_),
      perAnchorNormalsAngle_(other.perAnchorNormalsAngle_),
      boundsUpToDate_(other.boundsUpToDate_),
      bounds_(other.bounds_) {}

// The target keeps its own listeners and does not notify them, so whoever caches something built
// from the old points has to mark it stale.
BezierPath& BezierPath::operator=(const BezierPath& other) {
  globalNormalsAngle = other.globalNormalsAngle;
  flipNormals = other.flipNormals;
  points_ = other.points_;
  isClosed_ = other.isClosed_;
  controlMode_ = other.controlMode_;
  autoControlLength_ = other.autoControlLength_;
  perAnchorNormalsAngle_ = other.perAnchorNormalsAngle_;
  boundsUpToDate_ = other.boundsUpToDate_;
  bounds_ = other.bounds_;
  return *this;
}

// The repairs build on each other: non-finite points go first, then the count is trimmed, and only
// then are anchors counted and angles matched to them. OnModified is not raised here.
bool BezierPath::CheckAuthored(std::string_view owner) {
  bool clean = true;
  auto fault = [&](const std::string& what) {
    Engine::Debug::LogError(fmt::format("{0}: {1}", owner, what));
    clean = false;
    boundsUpToDate_ = false;
  };
  if (!std::all_of(points_.begin(), points_.end(), Finite)) {
    fault("a point of the path is not finite; the path is left without points");
    points_.clear();
  }
  // Open: anchor, then three points per segment. Closed: three per anchor, two anchors at the least.
  const std::size_t n = points_.size();
  // Eight points of an open path exceed whole segments by (8 - 1) % 3 = 1, so 7 are kept; eight of
  // a closed path exceed them by 8 % 3 = 2, so 6 are kept. Too few points for the smallest path
  // give 0. A list just emptied above also gives 0 and raises no second fault.
  const std::size_t whole = isClosed_ ? (n >= 6 ? n - n % 3 : 0) : (n >= 4 ? n - (n - 1) % 3 : 0);
  if (whole != n) {
    fault(fmt::format("{0} points do not make whole segments of {1} path; the first {2} are kept", n,
                      isClosed_ ? "a closed" : "an open", whole));
    points_.resize(whole);
  }
  // Compared as an integer because a stored mode may hold a number that matches no enumerator.
  const auto mode = static_cast<int>(controlMode_);
  if (mode < 0 || mode > static_cast<int>(ControlMode::Automatic)) {
    fault(fmt::format("control mode {0} is unknown; the points are kept as they are (Free)", mode));
    controlMode_ = ControlMode::Free;
  }
  if (!std::isfinite(autoControlLength_)) {
    fault("the automatic control length is not finite; 0.3 is used");
    autoControlLength_ = 0.3f;
  }
  if (!std::isfinite(globalNormalsAngle)) {
    fault("the global normals angle is not finite; 0 is used");
    globalNormalsAngle = 0.f;
  }
  // A path authored without normal angles has 0 at every anchor.
  const auto anchors = static_cast<std::size_t>(NumAnchorPoints());
  // An empty list is filled with zeros below without being reported; only a list of the wrong
  // length counts as a fault.
  if (!perAnchorNormalsAngle_.empty() && perAnchorNormalsAngle_.size() != anchors)
    fault(fmt::format("{0} normal angles for {1} anchors; missing ones are 0, extra ones are dropped",
                      perAnchorNormalsAngle_.size(), anchors));
  perAnchorNormalsAngle_.resize(anchors, 0.f);
  for (float& angle : perAnchorNormalsAngle_)
    if (!std::isfinite(angle)) {
      fault("a normal angle is not finite; 0 is used");
      angle = 0.f;
    }
  // In the automatic mode the controls come from the anchors, whatever was written for them.
  if (controlMode_ == ControlMode::Automatic) AutoSetAllControlPoints();
  return clean;
}

float BezierPath::NormalsAngleAt(int anchor) const {
  if (anchor < 0 || static_cast<std::size_t>(anchor) >= perAnchorNormalsAngle_.size()) return 0.f;
  return perAnchorNormalsAngle_[static_cast<std::size_t>(anchor)];
}

// An open path with 7 points has (7 + 2) / 3 = 3 anchors. A closed one with 6 points has 2, as its
// last two points are the controls leading back to the first anchor.
int BezierPath::NumAnchorPoints() const {
  if (points_.empty()) return 0;
  return isClosed_ ? static_cast<int>(points_.size() / 3) : static_cast<int>((points_.size() + 2) / 3);
}

// The remainder of a negative number is negative in C++, so n is added before the second
// remainder: with 6 points, -1 becomes 5. The path must have points, otherwise this divides by
// zero.
int BezierPath::LoopIndex(int i) const {
  const int n = static_cast<int>(points_.size());
  return ((i % n) + n) % n;
}

// The wrap matters for the closing segment: with 6 points, segment 1 reads 3, 4, 5 and then 0.
void BezierPath::GetPointsInSegment(int segment, Vector3 out[4]) const {
  for (int k = 0; k < 4; ++k) out[k] = points_[static_cast<std::size_t>(LoopIndex(segment * 3 + k))];
}

// The first new control mirrors the previous control across the last anchor, which keeps the
// direction through it; the second lies halfway from there to the new anchor. With last = 3,
// secondLast = 2 and anchor = 6 on one axis, the controls are 4 and 5. Normal angles are left to
// the caller.
void BezierPath::AddSegmentToEnd(const Vector3& anchor) {
  const Vector3 last = points_.back();
  const Vector3 secondLast = points_[points_.size() - 2];
  points_.push_back(last * 2.f - secondLast);
  points_.push_back((points_.back() + anchor) * 0.5f);
  points_.push_back(anchor);
  boundsUpToDate_ = false;
}

void BezierPath::AutoSetAllControlPoints() {
  const int anchors = NumAnchorPoints();
  if (anchors < 2) return;
  for (int a = 0; a < anchors; ++a) {
    const int ai = a * 3;
    const Vector3 anchor = points_[static_cast<std::size_t>(ai)];
    const bool hasPrev = isClosed_ || a > 0;
    const bool hasNext = isClosed_ || a < anchors - 1;
    // An end of an open path has no neighbour on one side and uses itself instead, so dir then
    // follows the one existing segment.
    const Vector3 prev = hasPrev ? points_[static_cast<std::size_t>(LoopIndex(ai - 3))] : anchor;
    const Vector3 next = hasNext ? points_[static_cast<std::size_t>(LoopIndex(ai + 3))] : anchor;
    // The tangent follows the line from the previous to the next anchor; each
    // control reaches a set fraction of the distance to its neighbour.
    Vector3 dir = next - prev;
    const float dl = glm::length(dir);
    // When the two neighbours coincide, dir stays close to zero and the controls fall practically
    // onto the anchor, without a division by zero.
    if (dl > 1e-6f) dir /= dl;
    // For anchors at 0, 10 and 20 on one axis and a fraction of 0.3, the middle anchor gets
    // controls at 7 and 13. On a closed path LoopIndex takes the first anchor's incoming control
    // from the end of the list.
    if (hasPrev) points_[static_cast<std::size_t>(LoopIndex(ai - 1))] = anchor - dir * glm::length(anchor - prev) * autoControlLength_;
    if (hasNext) points_[static_cast<std::size_t>(LoopIndex(ai + 1))] = anchor + dir * glm::length(next - anchor) * autoControlLength_;
  }
  if (!isClosed_) {
    // End controls point along the segment toward the neighbouring control.
    points_[1] = (points_[0] + points_[2]) * 0.5f;
    const std::size_t n = points_.size();
    // Runs after points_[1] is set, and the order shows with two anchors, where points_[n - 3] is
    // that same point: anchors 0 and 10 with a fraction of 0.3 give 3.5 first and then (10 + 3.5)
    // / 2 = 6.75.
    points_[n - 2] = (points_[n - 1] + points_[n - 3]) * 0.5f;
  }
  boundsUpToDate_ = false;
}

// Adds two controls but no anchor, because the closing segment reaches the first anchor by
// wrapping its index. The anchor count, and with it the number of normal angles, stays the same: 7
// points with 3 anchors become 9 with 3.
void BezierPath::CloseLoop() {
  const Vector3 last = points_.back();
  const Vector3 first = points_.front();
  points_.push_back(last * 2.f - points_[points_.size() - 2]);
  points_.push_back(first * 2.f - points_[1]);
  if (controlMode_ == ControlMode::Automatic) AutoSetAllControlPoints();
  boundsUpToDate_ = false;
}

// Leaving the automatic mode moves no point, so the bounds stay valid and no event is raised.
void BezierPath::SetControlPointMode(ControlMode mode) {
  if (controlMode_ == mode) return;
  controlMode_ = mode;
  if (mode == ControlMode::Automatic) {
    AutoSetAllControlPoints();
    boundsUpToDate_ = false;
    OnModified.Raise();
  }
}

// The box encloses the control points too. A Bezier curve stays within the hull of its points, so
// the box contains the curve but may be larger than it. Without points it has no size and sits at
// the origin.
Engine::Bounds BezierPath::PathBounds() {
  if (!boundsUpToDate_) {
    Vector3 lo(0.f), hi(0.f);
    for (std::size_t i = 0; i < points_.size(); ++i) {
      // Starting from the first point keeps the origin out of the box unless the path reaches it.
      lo = i == 0 ? points_[i] : glm::min(lo, points_[i]);
      hi = i == 0 ? points_[i] : glm::max(hi, points_[i]);
    }
    bounds_.center = (lo + hi) * 0.5f;
    bounds_.extents = (hi - lo) * 0.5f;
    boundsUpToDate_ = true;
  }
  return bounds_;
}

// --- VertexPath ----------------------------------------------------------------------

VertexPath::VertexPath(const BezierPath& bezier, Engine::Transform* space, float maxAngleError,
                       float minVertexDistance, float accuracy)
    : space_(space) {
  const int segments = bezier.NumSegments();
  // Leaves the path without vertices, which Find answers with an exception, and keeps the division
  // below away from zero.
  if (segments == 0) return;
  // Long paths share the sample budget.
  const int divisionLimit = std::max(1, std::min(kMaxDivisionsPerSegment, kMaxSamples / segments));
  // Each vertex's segment and time within it, for the normal angles.
  std::vector<int> vertexSegments{0};
  // Both lists grow in step with localPoints_, one entry per vertex, and so begin with the entry
  // for the path's first point.
  std::vector<float> segmentTimes{0.f};
  Vector3 seg[4];
  bezier.GetPointsInSegment(0, seg);
  localPoints_.push_back(seg[0]);
  localTangents_.push_back(Tangent(seg, 0.f));
  Vector3 lastAdded = seg[0];
  Vector3 previous = seg[0];
  float sinceLast = 0.f;
  for (int s = 0; s < segments; ++s) {
    bezier.GetPointsInSegment(s, seg);
    // Estimates the curve's length as the chord plus half the control polygon. A straight segment
    // of length 10 with its controls in order gives 10 + 5 = 15, which at an accuracy of 10 asks
    // for 150 divisions.
    const float estimate = glm::length(seg[0] - seg[3]) +
                           0.5f * (glm::length(seg[0] - seg[1]) + glm::length(seg[1] - seg[2]) + glm::length(seg[2] - seg[3]));
    const float wanted = std::ceil(estimate * accuracy);
    // Clamped while still a float, because converting a float beyond the integer range is
    // undefined. A non-finite estimate falls back to one division.
    const int divisions =
        std::isfinite(wanted) ? static_cast<int>(std::clamp(wanted, 1.f, static_cast<float>(divisionLimit))) : 1;
    const float step = 1.f / static_cast<float>(divisions);
    for (int d = 1; d <= divisions; ++d) {
      const float t = step * static_cast<float>(d);
      const Vector3 point = Cubic(seg, t);
      sinceLast += glm::length(point - previous);
      // The final point is added whatever its distance or angle, so the vertices reach the end of
      // the path.
      const bool lastOfPath = s == segments - 1 && d == divisions;
      bool add = lastOfPath;
      if (!add && sinceLast >= minVertexDistance) {
        // Add a vertex once the direction from the last vertex turns too far.
        const Vector3 next = d < divisions ? Cubic(seg, std::min(1.f, t + step)) : point;
        const float angle = Engine::Math::Angle(point - lastAdded, next - point);
        // At a segment's end, next equals point and shows no turn, so the second condition adds
        // the vertex. An anchor nearer to the last vertex than minVertexDistance is still passed
        // over, unless it ends the path.
        add = angle > maxAngleError || d == divisions;
      }
      if (add) {
        localPoints_.push_back(point);
        localTangents_.push_back(Tangent(seg, t));
        vertexSegments.push_back(s);
        segmentTimes.push_back(t);
        lastAdded = point;
        sinceLast = 0.f;
      }
      // Moves on with every sample, unlike lastAdded, so that sinceLast sums the short steps along
      // the curve.
      previous = point;
    }
  }
  times_.resize(localPoints_.size());
  float total = 0.f;
  std::vector<float> cumulative(localPoints_.size(), 0.f);
  for (std::size_t i = 1; i < localPoints_.size(); ++i) {
    total += glm::length(localPoints_[i] - localPoints_[i - 1]);
    cumulative[i] = total;
  }
  length_ = total;
  // Vertices 3 and then 1 unit apart get the times 0, 0.75 and 1. On a path of no length the times
  // are 0, apart from the last, which is set to 1 below.
  for (std::size_t i = 0; i < localPoints_.size(); ++i) times_[i] = total > 0.f ? cumulative[i] / total : 0.f;
  if (!times_.empty()) times_.back() = 1.f;
  // Has to come last, since spreading the twist of a closed path reads times_.
  BuildNormals(bezier, vertexSegments, segmentTimes);
}

void VertexPath::BuildNormals(const BezierPath& bezier, const std::vector<int>& segments,
                              const std::vector<float>& segmentTimes) {
  using namespace Engine::Math;
  const std::size_t n = localPoints_.size();
  localNormals_.assign(n, Vector3(0.f));
  if (n == 0) return;
  Vector3 first = ProjectOnPlane(Vector3(0.f, 1.f, 0.f), localTangents_[0]);
  if (Magnitude(first) < 1e-4f) first = ProjectOnPlane(Vector3(0.f, 0.f, 1.f), localTangents_[0]);
  localNormals_[0] = Normalize(first);
  // Double reflection: mirror the frame across the chord, then across the
  // plane between the mirrored and the next tangent.
  for (std::size_t i = 0; i + 1 < n; ++i) {
    // The reference stays valid while the next normal is written, because the list already has its
    // full size.
    const Vector3& r = localNormals_[i];
    const Vector3 v1 = localPoints_[i + 1] - localPoints_[i];
    const float c1 = Dot(v1, v1);
    // Vertices on the same spot define no chord to mirror across, and c1 is a divisor below, so
    // the normal is carried over unchanged.
    if (c1 < 1e-12f) {
      localNormals_[i + 1] = r;
      continue;
    }
    // Subtracts twice the part along v1, which mirrors the vector: r = (0, 1, 0) and v1 = (1, 1,
    // 0) give c1 = 2, a dot product of 1 and rL = (-1, 0, 0).
    const Vector3 rL = r - v1 * (2.f / c1 * Dot(v1, r));
    const Vector3 tL = localTangents_[i] - v1 * (2.f / c1 * Dot(v1, localTangents_[i]));
    const Vector3 v2 = localTangents_[i + 1] - tL;
    const float c2 = Dot(v2, v2);
    // The second mirroring takes tL onto the next tangent and the normal along with it, which
    // keeps the two perpendicular. When tL already matches that tangent, v2 vanishes and rL is
    // used as it is.
    const Vector3 next = Normalize(c2 < 1e-12f ? rL : rL - v2 * (2.f / c2 * Dot(v2, rL)));
    localNormals_[i + 1] = Magnitude(next) > 0.f ? next : r;
  }
  if (bezier.isClosed() && n > 2) {
    // The frame comes back turned about the path; spread the turn along it.
    const float twist = SignedAngle(localNormals_[n - 1], localNormals_[0], localTangents_[0]);
    // Each vertex turns by its share of the distance: a twist of 40 degrees adds 20 at time 0.5
    // and the full 40 at the last vertex, which then lines up with the first.
    for (std::size_t i = 1; i < n; ++i)
      localNormals_[i] = AngleAxis(twist * times_[i], localTangents_[i]) * localNormals_[i];
  }
  const int anchors = bezier.NumAnchorPoints();
  const float offset = bezier.globalNormalsAngle + (bezier.flipNormals ? 180.f : 0.f);
  for (std::size_t i = 0; i < n; ++i) {
    const int a = segments[i];
    // The remainder lets the closing segment of a closed path blend toward the angle of anchor 0.
    // Between anchors with 0 and 30 degrees, a vertex at segment time 0.5 turns by 15 plus the
    // offset.
    const int b = anchors > 0 ? (a + 1) % anchors : 0;
    const float angle =
        bezier.NormalsAngleAt(a) + (bezier.NormalsAngleAt(b) - bezier.NormalsAngleAt(a)) * segmentTimes[i] + offset;
    localNormals_[i] = Normalize(AngleAxis(angle, localTangents_[i]) * localNormals_[i]);
  }
}

Vector3 VertexPath::ToWorldPoint(const Vector3& p) const {
  Engine::Transform* t = space_.Get();
  return t ? t->TransformPoint(p) : p;
}
Vector3 VertexPath::ToWorldDirection(const Vector3& d) const {
  Engine::Transform* t = space_.Get();
  return t ? t->TransformDirection(d) : d;
}

VertexPath::Around VertexPath::Find(float t, EndOfPathInstruction end) const {
  if (localPoints_.empty()) throw Engine::InvalidOperationError("The vertex path has no vertices.");
  switch (end) {
    case EndOfPathInstruction::Loop:
      // Adds enough whole turns to make t non-negative: -0.25 becomes 0.75. A time of exactly 1
      // ends up as 0 after fmod, so looping reads the start there, even on an open path; Stop and
      // Reverse keep 1 as the end.
      if (t < 0.f) t += std::ceil(std::abs(t));
      t = std::fmod(t, 1.f);
      break;
    case EndOfPathInstruction::Reverse:
      // Runs forward and then back over a period of 2: 1.25 gives 1 - |1.25 - 1| = 0.75.
      t = 1.f - std::abs(Repeat(t, 2.f) - 1.f);
      break;
    case EndOfPathInstruction::Stop:
      t = std::clamp(t, 0.f, 1.f);
      break;
  }
  if (std::isnan(t)) t = 0.f;  // a NaN (or an infinity looped) reads as the start
  const int n = NumPoints();
  int previous = 0, next = n - 1;
  // The first guess assumes evenly spaced times; the loop then halves the range until two
  // neighbours remain. For times 0, 0.2, 0.6 and 1 and t = 0.5 it starts at index 2, narrows to 1
  // and 2, and the fraction is 0.3 / 0.4 = 0.75.
  int i = std::clamp(static_cast<int>(std::lround(t * static_cast<float>(n - 1))), 0, n - 1);
  while (next - previous > 1) {
    if (t <= times_[static_cast<std::size_t>(i)]) next = i;
    else previous = i;
    i = (previous + next) / 2;
  }
  const float a = times_[static_cast<std::size_t>(previous)], b = times_[static_cast<std::size_t>(next)];
  // Both indices can be 0 when t is 0, and on a path of no length neighbours share a time; a
  // fraction of 0 avoids dividing by zero.
  const float fraction = b != a ? std::clamp((t - a) / (b - a), 0.f, 1.f) : 0.f;
  return {previous, next, fraction};
}

Vector3 VertexPath::Interpolated(const std::vector<Vector3>& values, const Around& around) const {
  return glm::mix(values[static_cast<std::size_t>(around.previous)], values[static_cast<std::size_t>(around.next)],
                  around.fraction);
}

Vector3 VertexPath::GetPointAtTime(float t, EndOfPathInstruction end) const {
  return ToWorldPoint(Interpolated(localPoints_, Find(t, end)));
}

Vector3 VertexPath::GetDirection(float t, EndOfPathInstruction end) const {
  return ToWorldDirection(Interpolated(localTangents_, Find(t, end)));
}

Vector3 VertexPath::GetNormal(float t, EndOfPathInstruction end) const {
  return ToWorldDirection(Interpolated(localNormals_, Find(t, end)));
}

// Dividing by the length is enough because times_ grows evenly with distance: 25 on a path of
// length 20 is time 1.25, which loops to 0.25. The length is measured on the local points, so
// distance is in the units of that space.
Vector3 VertexPath::GetPointAtDistance(float distance, EndOfPathInstruction end) const {
  return GetPointAtTime(length_ > 0.f ? distance / length_ : 0.f, end);
}
Vector3 VertexPath::GetDirectionAtDistance(float distance, EndOfPathInstruction end) const {
  return GetDirection(length_ > 0.f ? distance / length_ : 0.f, end);
}

// at() checks the index, and a negative one becomes a huge unsigned value, so both kinds of bad
// index throw std::out_of_range.
Vector3 VertexPath::GetPoint(int index) const { return ToWorldPoint(localPoints_.at(static_cast<std::size_t>(index))); }

float VertexPath::GetClosestTimeOnPath(const Vector3& worldPoint) const {
  if (localPoints_.empty()) throw Engine::InvalidOperationError("The vertex path has no vertices.");
  if (localPoints_.size() == 1) return times_[0];
  float best = std::numeric_limits<float>::max();
  float bestTime = 0.f;
  // Projects the point onto each stretch in world space, so the cost grows with the number of
  // vertices. If the best foot lies 0.4 along a stretch with times 0.2 and 0.6, the result is
  // 0.36.
  for (std::size_t i = 0; i + 1 < localPoints_.size(); ++i) {
    const Vector3 a = ToWorldPoint(localPoints_[i]);
    const Vector3 b = ToWorldPoint(localPoints_[i + 1]);
    const Vector3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float f = len2 > 0.f ? std::clamp(glm::dot(worldPoint - a, ab) / len2, 0.f, 1.f) : 0.f;
    const Vector3 closest = a + ab * f;
    const float d2 = glm::dot(worldPoint - closest, worldPoint - closest);
    // The strict comparison keeps the earliest of equally near places.
    if (d2 < best) {
      best = d2;
      bestTime = times_[i] + (times_[i + 1] - times_[i]) * f;
    }
  }
  return bestTime;
}

// --- PathCreator ------------------------------------------------------------------------

void PathCreator::InitializeEditorData() {
  if (initialized_) return;
  // Set once so that the listener below is not added again by later calls.
  initialized_ = true;
  editorData._bezierPath.CheckAuthored(fmt::format("PathCreator on \"{0}\"", gameObject()->name()));
  editorData._bezierPath.OnModified.Add(this, &PathCreator::PathUpdated);
}

BezierPath& PathCreator::bezierPath() {
  InitializeEditorData();
  return editorData._bezierPath;
}

const VertexPath& PathCreator::path() {
  const BezierPath& bezier = bezierPath();
  // The flag is raised only after vertexPath_ has been filled, so the pointer is set here. Writing
  // to the angle, spacing or normal fields raises no event; PathUpdated must be called for such a
  // change to show.
  if (vertexPathUpToDate_) return *vertexPath_;
  VertexPath built(bezier, transform(), editorData.vertexPathMaxAngleError, editorData.vertexPathMinVertexSpacing, 10.f);
  // Rebuilt in place, so that a path handed out earlier reads the new vertices.
  if (vertexPath_) *vertexPath_ = std::move(built);
  else vertexPath_ = std::make_unique<VertexPath>(std::move(built));
  vertexPathUpToDate_ = true;
  return *vertexPath_;
}

// Only lowers the flag. Paths handed out earlier keep their old vertices until the next call of
// path() rebuilds them.
void PathCreator::PathUpdated() { vertexPathUpToDate_ = false; }

}  // namespace Pellory::PathCreation
