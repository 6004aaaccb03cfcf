/*
 * Turns a shape into a smooth path and walks the hero's target along it. The shape lists world
 * points and event positions, CreatePath turns the points into a path, and TransitionPath converts
 * the event positions into path times. MovePlayer then advances by distance each frame, and
 * SetMoveTarget writes the hero's target position and rotation before raising the events that are
 * due. The hero gets the path in OnTransitionStarted before the first step, while its events are
 * all still pending. Path building shares static scratch lists, so one build must finish before
 * another begins.
 */
#include "gameplay/level/section_transition.hpp"

#include <cmath>

#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/time.hpp"
#include "gameplay/hero/player.hpp"
#include "gameplay/hero/player_weapon_controller.hpp"
#include "gameplay/level/level_section.hpp"

namespace Game::Scripts::Runtime::Level {

using Engine::Vector3;
namespace Math = Engine::Math;
namespace Paths = Pellory::PathCreation;

ENGINE_REGISTER(TransitionImplBase, "Game.Scripts.Runtime.Level.TransitionImplBase", "Game.Scripts.Runtime",
                .Field("_speed", &TransitionImplBase::_speed)
                .Field("_endPoint", &TransitionImplBase::_endPoint))
ENGINE_REGISTER(TwoPointTransition, "Game.Scripts.Runtime.Level.TwoPointTransition", "Game.Scripts.Runtime",
                .Base<TransitionImplBase>()
                .Field("_startPoint", &TwoPointTransition::_startPoint)
                .Field("_jumpEndPosition", &TwoPointTransition::_jumpEndPosition)
                .Field("_parabolaHeightMult", &TwoPointTransition::_parabolaHeightMult)
                .Field("_pathSegments", &TwoPointTransition::_pathSegments))
ENGINE_REGISTER(PathTransition, "Game.Scripts.Runtime.Level.PathTransition", "Game.Scripts.Runtime",
                .Base<TransitionImplBase>()
                .Field("_path", &PathTransition::_path))
ENGINE_REGISTER(SectionTransition, "Game.Scripts.Runtime.Level.SectionTransition", "Game.Scripts.Runtime",
                .Field("_transition", &SectionTransition::_transition)
                .Field("_rotationOverPath", &SectionTransition::_rotationOverPath)
                .Field("_speedOverPath", &SectionTransition::_speedOverPath)
                .Field("_connectedSection", &SectionTransition::_connectedSection)
                .Field("_pathGizmosPointsPerDistance", &SectionTransition::_pathGizmosPointsPerDistance))

namespace {

// Serves two tests: below it a vector counts as having no direction, and two neighbouring anchors
// count as the same point.
constexpr float kNormalizeEpsilon = 1e-5f;
// Arc samples beyond this are not worth a path (content may say anything).
constexpr std::int32_t kMaxPathSegments = 1024;

Vector3 NormalizedOrZero(const Vector3& v) {
  const float length = Math::Magnitude(v);
  return length > kNormalizeEpsilon ? v / length : Vector3(0.f);
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Scratch lists for path building, reused by every build.
std::vector<Vector3>& ScratchPoints() {
  static std::vector<Vector3> points;
  return points;
}
std::vector<PositionEventDefinition>& ScratchEvents() {
  static std::vector<PositionEventDefinition> events;
  return events;
}

}  // namespace

// Two points

bool TwoPointTransition::Valid() const { return _startPoint.Get() && _endPoint.Get(); }

Vector3 TwoPointTransition::GetPositionBetweenTwoPoints(const Vector3& a, const Vector3& b, float t) const {
  // The control point is raised by the full distance times the multiplier, but the curve reaches
  // only half of that. From (0,0,0) to (4,0,0) with 0.5 it is (2,2,0), and the arc at t = 0.5 is
  // (2,1,0). t is not clamped, so values outside 0..1 run past the ends.
  const Vector3 c((a.x + b.x) / 2.f, (a.y + b.y) / 2.f + Math::Magnitude(a - b) * _parabolaHeightMult,
                  (a.z + b.z) / 2.f);
  return Math::LerpUnclamped(Math::LerpUnclamped(a, c, t), Math::LerpUnclamped(c, b, t), t);
}

Vector3 TwoPointTransition::GetPositionBetweenTwoPoints(float t) const {
  if (!Valid()) return Vector3(0.f);
  return GetPositionBetweenTwoPoints(_startPoint->position(), _endPoint->position(), t);
}

Engine::Bounds TwoPointTransition::Bounds() const {
  if (!Valid()) return {};
  Engine::Bounds box{_startPoint->position(), Vector3(0.f)};
  Math::Encapsulate(box, _endPoint->position());
  Math::Encapsulate(box, GetPositionBetweenTwoPoints(0.5f));
  return box;
}

void TwoPointTransition::FillPathData(const Engine::Transform& target, std::vector<Vector3>& points,
                                      std::vector<PositionEventDefinition>& events) const {
  if (!Valid()) return;
  const Vector3 p = target.position();
  const Vector3 s = GetPositionBetweenTwoPoints(0.f);
  points.push_back(p);
  // When the hero already stands on the start point, dir and side are both zero instead of a
  // division by zero.
  const Vector3 dir = NormalizedOrZero(s - p);
  const float angle = Math::SignedAngle(target.forward(), dir, Vector3(0.f, 1.f, 0.f));
  const Vector3 side = NormalizedOrZero(Math::Cross(target.up(), dir));
  // The bend grows with both the distance and the angle between his facing and the start: at
  // distance 4 and angle 90 the midpoint moves 4 * 90 * -0.005 = -1.8 along side. Facing the start
  // gives no bend.
  points.push_back(p + (s - p) * 0.5f + side * (Math::Magnitude(p - s) * angle * -0.005f));
  points.push_back(s);
  // At least one segment is needed, as n divides below; a value of 0 becomes 1 and leaves just the
  // arc's two ends.
  const std::int32_t n = _pathSegments < 1 ? 1 : (_pathSegments > kMaxPathSegments ? kMaxPathSegments : _pathSegments);
  if (n != _pathSegments)
    Engine::Debug::LogError("TwoPointTransition: " + std::to_string(_pathSegments) + " path segments, using " +
                            std::to_string(n));
  // Both ends are included, so 16 segments give 17 points. The sample at 0 repeats the start point
  // pushed above, and CreatePath drops the repeat.
  for (std::int32_t i = 0; i <= n; ++i)
    points.push_back(GetPositionBetweenTwoPoints(static_cast<float>(i) / static_cast<float>(n)));
  events.push_back({s, TransitionEventType::JumpStarted});
  // _jumpEndPosition is a time on the arc alone. The event is stored as a position because the
  // whole path also holds the approach from the hero's place, so its path time differs.
  events.push_back({GetPositionBetweenTwoPoints(_jumpEndPosition), TransitionEventType::JumpEnding});
  events.push_back({GetPositionBetweenTwoPoints(1.f), TransitionEventType::JumpEnded});
}

// A drawn path

bool PathTransition::Valid() const { return _path.Get() && _endPoint.Get(); }

Engine::Bounds PathTransition::Bounds() const {
  Paths::PathCreator* creator = _path.Get();
  if (!creator) return {};
  const Paths::VertexPath& path = creator->path();
  if (path.NumPoints() == 0) return {};
  Engine::Bounds box{path.GetPoint(0), Vector3(0.f)};
  for (int i = 1; i < path.NumPoints(); ++i) Math::Encapsulate(box, path.GetPoint(i));
  return box;
}

void PathTransition::FillPathData(const Engine::Transform& target, std::vector<Vector3>& points,
                                  std::vector<PositionEventDefinition>& events) const {
  Paths::PathCreator* creator = _path.Get();
  if (!creator) return;
  const Paths::VertexPath& path = creator->path();
  points.push_back(target.position());
  // Leaves only the hero's place and no events; CreatePath still makes a tiny path of that. The
  // return also guards the back() call on the points below.
  if (path.NumPoints() == 0) return;
  const Vector3 first = path.GetPointAtTime(0.f, Paths::EndOfPathInstruction::Stop);
  points.push_back(first);
  const Engine::Transform* space = creator->transform();
  // The drawn points are in the creator's frame, while the new path may be built in another one,
  // so they go through world space. The first of them normally repeats `first` and is dropped
  // later as a coincident anchor.
  for (const Vector3& local : path.localPoints()) points.push_back(space->TransformPoint(local));
  // The hero needs his jump events on every path: up at the drawn path's
  // start, down at its end.
  const Vector3 last = space->TransformPoint(path.localPoints().back());
  events.push_back({first, TransitionEventType::JumpStarted});
  events.push_back({last, TransitionEventType::JumpEnding});
  events.push_back({last, TransitionEventType::JumpEnded});
}

// The path of a move

TransitionPath::TransitionPath(Paths::VertexPath path, const std::vector<PositionEventDefinition>& events)
    : path_(std::move(path)) {
  events_.reserve(events.size());
  // Times are looked up on the finished path, since smoothing and the approach decide where on it
  // a position falls. The events keep the order the shape listed them in, which UpdateEvents
  // depends on.
  for (const PositionEventDefinition& e : events)
    events_.push_back({path_.GetClosestTimeOnPath(e.WorldPosition), e.Type});
}

void TransitionPath::UpdateEvents(float t) {
  // Walking backwards lets an entry be erased without shifting those still to be visited. The size
  // check matters when a handler calls back in and shortens the list during a raise.
  for (std::size_t i = events_.size(); i-- > 0;) {
    if (i >= events_.size() || events_[i].TimeAtPath > t) continue;
    // Copied and erased before the raise, so the entry is gone when handlers run and a nested call
    // cannot raise it twice.
    const TimeEventDefinition due = events_[i];
    events_.erase(events_.begin() + static_cast<std::ptrdiff_t>(i));
    eventInvoked_.Raise(due);
  }
}

bool TransitionPath::TryGetEvent(TransitionEventType type, TimeEventDefinition& event) const {
  if (type == TransitionEventType::Undefined) return false;
  // Only events not yet raised are found; on false the caller's `event` is left untouched.
  for (const TimeEventDefinition& e : events_)
    if (e.Type == type) {
      event = e;
      return true;
    }
  return false;
}

Paths::VertexPath CreatePath(const std::vector<Vector3>& points, Engine::Transform* space) {
  std::vector<Vector3> anchors;
  anchors.reserve(points.size() + 1);
  for (const Vector3& world : points) {
    if (!Finite(world)) continue;
    const Vector3 local = space ? space->InverseTransformPoint(world) : world;
    // Only neighbours are compared, so a path may return to an earlier point. The distance is
    // measured in the local frame, after any scale of `space` has been applied.
    if (!anchors.empty() && Math::Distance(anchors.back(), local) <= kNormalizeEpsilon) continue;
    anchors.push_back(local);
  }
  // A move that goes nowhere still needs a path: a step too short to see.
  if (anchors.empty()) anchors.push_back(Vector3(0.f));
  if (anchors.size() == 1) anchors.push_back(anchors.front() + Vector3(0.f, 0.f, 1e-3f));
  Paths::BezierPath bezier(anchors, false);
  bezier.SetControlPointMode(Paths::ControlMode::Automatic);
  // The anchors are local to `space`, so the path must receive the same transform to give world
  // points back. With a null `space` the anchors were left in world units.
  return Paths::VertexPath(bezier, space, 0.3f, 0.f);
}

std::unique_ptr<TransitionPath> CreatePathFromTransition(const TransitionImplBase& shape, Engine::Transform* space,
                                                         const Engine::Transform& target) {
  std::vector<Vector3>& points = ScratchPoints();
  std::vector<PositionEventDefinition>& events = ScratchEvents();
  // FillPathData appends, so points left from an earlier build would become part of this path.
  // Clearing keeps the lists' capacity for the next build.
  points.clear();
  events.clear();
  shape.FillPathData(target, points, events);
  auto path = std::make_unique<TransitionPath>(CreatePath(points, space), events);
  points.clear();
  events.clear();
  return path;
}

void SetMoveTarget(TransitionPath& path, const MoveSettings& settings, Hero::Player& hero, float t) {
  const Paths::VertexPath& vertex = path.Path();
  const Vector3 point = vertex.GetPointAtTime(t, Paths::EndOfPathInstruction::Stop);
  Vector3 direction = vertex.GetDirection(t, Paths::EndOfPathInstruction::Stop);
  // Flattening removes pitch from the travel direction only; in Full mode the end rotation can
  // still tilt the hero as the blend rises. YawOnly instead keeps the slope here and strips
  // everything but yaw after the blend.
  if (settings.rotation == MoveSettings::Rotation::Full) direction.y = 0.f;
  const Engine::Quaternion look = Math::LookRotation(direction);
  const Engine::Transform* end = settings.shape ? settings.shape->EndPoint() : nullptr;
  const Engine::Quaternion endRotation = end ? end->rotation() : look;
  // 0 faces along the path, 1 takes the end point's rotation. With the component's default curve
  // the hero looks ahead until t = 0.9 and turns during the last tenth. Without an end point both
  // rotations are equal and the blend changes nothing.
  const float blend = settings.rotationOverPath.Evaluate(t);
  const Engine::Quaternion turned = Math::SlerpUnclamped(look, endRotation, blend);
  hero.TargetPosition = point;
  hero.TargetRotation = settings.rotation == MoveSettings::Rotation::Full
                            ? turned
                            : Math::Euler(0.f, Math::EulerAngles(turned).y, 0.f);
  // The target is written first, so event handlers already see the place for t; the hero's own
  // update comes after them.
  path.UpdateEvents(t);
  hero.OnTransitionUpdate(t);
}

namespace {
void SetEndTarget(TransitionPath& path, const MoveSettings& settings, Hero::Player& hero) {
  // Moving to t = 1 also raises the events still pending. The end point's full rotation then
  // replaces the computed one, whatever the curve gives at 1 and even in YawOnly mode.
  SetMoveTarget(path, settings, hero, 1.f);
  if (const Engine::Transform* end = settings.shape ? settings.shape->EndPoint() : nullptr)
    hero.TargetRotation = end->rotation();
}
}  // namespace

// Everything is taken by value because the routine keeps running after the call returns;
// references to the caller's objects could dangle across the waits.
Engine::Routine MovePlayer(std::shared_ptr<TransitionPath> path, MoveSettings settings, Engine::Ref<Hero::Player> hero,
                           bool immediate) {
  if (!path || !hero.Get()) co_return;
  if (immediate) {
    SetEndTarget(*path, settings, *hero);
    hero->UpdateTranslation();
    hero->EndJump();
    // The hero's end call waits until a fixed step has passed between two frames. He may be
    // destroyed meanwhile, hence the fresh lookup afterwards.
    co_await Engine::NextFrame{};
    co_await Engine::FixedStep{};
    co_await Engine::NextFrame{};
    if (Hero::Player* alive = hero.Get()) alive->OnTransitionEnded();
    co_return;
  }
  const float length = path->Path().length();
  const float speed = settings.shape ? settings.shape->Speed() : 0.f;
  float d = 0.f;
  while (d <= length) {
    Hero::Player* alive = hero.Get();
    if (!alive) co_return;
    // t is taken before d advances, so the first frame sets the target at the path's start. With
    // length 10, speed 2, factor 1 and a 0.02 s frame, d grows by 0.04 and the next t is 0.004.
    // The loop ends only when d passes the length, so the curve times the speed has to carry it
    // forward.
    const float t = length > 0.f ? Math::Clamp01(d / length) : 0.f;
    const float factor = settings.speedOverPath.Evaluate(t);
    d += factor * speed * Engine::Time::deltaTime();
    SetMoveTarget(*path, settings, *alive, t);
    co_await Engine::NextFrame{};
  }
  if (Hero::Player* alive = hero.Get()) {
    // The last step in the loop usually stops short of t = 1, so the exact end and the remaining
    // events are handled here.
    SetEndTarget(*path, settings, *alive);
    alive->OnTransitionEnded();
  }
}

// The component

SectionTransition::SectionTransition()
    : _transition(std::make_shared<TwoPointTransition>()),
      _rotationOverPath({{0.f, 0.f, 0.f, 0.f}, {0.9f, 0.f, 0.f, 0.f}, {1.f, 1.f, 0.f, 0.f}}),
      _speedOverPath(Engine::AnimationCurve::EaseInOut(0.f, 1.f, 1.f, 1.f)) {}

// Stricter than Transition(), which asks only for a valid shape and does not look at the connected
// section.
bool SectionTransition::Valid() const {
  const LevelSection* next = _connectedSection.Get();
  return _transition && _transition->Valid() && next && next->gameObject()->activeSelf();
}

Engine::Bounds SectionTransition::Bounds() const {
  return _transition ? _transition->Bounds() : Engine::Bounds{transform()->position(), Vector3(0.f)};
}

std::unique_ptr<TransitionPath> SectionTransition::CreatePathFromTransition(const Engine::Transform& target) {
  if (!_transition) return nullptr;
  return Level::CreatePathFromTransition(*_transition, transform(), target);
}

Engine::Routine SectionTransition::Transition(Engine::Ref<Hero::Player> hero, bool immediate) {
  Hero::Player* player = hero.Get();
  if (!player || !_transition) co_return;
  // A move that cannot end where it should is no move; stand still.
  if (!_transition->Valid()) {
    Engine::Debug::LogError("SectionTransition " + gameObject()->name() + ": the transition's shape is not valid",
                            this);
    co_return;
  }
  // Shared ownership, because the move's routine keeps the path as well. It is built from the
  // hero's place at this moment and is not rebuilt if he is moved later.
  std::shared_ptr<TransitionPath> path = CreatePathFromTransition(*player->transform());
  // Called while no event has been raised yet, so the hero can still find each of them with
  // TryGetEvent.
  player->OnTransitionStarted(*path);
  onChangedActiveState.Raise(true);
  // The component may be destroyed while the move runs, so it is reached through a reference after
  // the wait. The settings share the shape and copy the curves, so overriding the transition
  // mid-move affects only the next one.
  const Engine::Ref<SectionTransition> self(this);
  // Built apart from the wait: the wait itself takes only the routine.
  Engine::Routine move =
      MovePlayer(path, MoveSettings{_transition, _speedOverPath, _rotationOverPath, MoveSettings::Rotation::YawOnly},
                 hero, immediate);
  co_await std::move(move);
  // Also raised when the move ended early because the hero went away, so listeners told true are
  // told false as long as this component lives. The early returns above raise neither.
  if (SectionTransition* alive = self.Get()) alive->onChangedActiveState.Raise(false);
}

}  // namespace Game::Scripts::Runtime::Level
