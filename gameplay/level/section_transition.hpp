#pragma once
// How the hero moves from a cleared section to the next one. A shape
// (TransitionImplBase) fills the points and the position events of the move:
// a jump over a raised arc (TwoPointTransition) or a path drawn in the level
// (PathTransition). A smooth path is built through the points, and each
// frame the move advances along it by distance, writes the hero's target
// and fires the jump events as it passes them. The finish sequence moves the
// hero the same way.

#include <memory>
#include <vector>

#include "engine/animation_curve.hpp"
#include "engine/component.hpp"
#include "engine/event.hpp"
#include "engine/routine.hpp"
#include "framework/packages/path_creation.hpp"
#include "gameplay/hero/transition_events.hpp"
#include "gameplay/level/level_section.hpp"

namespace Game::Scripts::Runtime::Hero {
class Player;
}

namespace Game::Scripts::Runtime::Level {

class LevelSection;
using Hero::TimeEventDefinition;
using Hero::TransitionEventType;

struct PositionEventDefinition {
  Engine::Vector3 WorldPosition{0.f};
  TransitionEventType Type = TransitionEventType::Undefined;
};

// The shape of a move. Authored as a polymorphic entry
// ({"type": "Game.Scripts.Runtime.Level.TwoPointTransition", "fields": {...}}).
class TransitionImplBase {
  ENGINE_TYPE(TransitionImplBase)
 public:
  virtual ~TransitionImplBase() = default;
  virtual const Engine::TypeInfo& GetType() const = 0;

  // Authored.
  float _speed = 2.f;  // units per second along the path
  // Where the move ends; its rotation is the hero's last one.
  Engine::Ref<Engine::Transform> _endPoint;

  float Speed() const { return _speed; }
  Engine::Transform* EndPoint() const { return _endPoint.Get(); }

  // A shape without its end point cannot be moved along.
  virtual bool Valid() const = 0;
  virtual Engine::Bounds Bounds() const = 0;
  // Appends the world points the path runs through and its position events.
  virtual void FillPathData(const Engine::Transform& target, std::vector<Engine::Vector3>& points,
                            std::vector<PositionEventDefinition>& events) const = 0;
};

class TwoPointTransition final : public TransitionImplBase {
  ENGINE_TYPE(TwoPointTransition)
 public:
  const Engine::TypeInfo& GetType() const override { return StaticType(); }

  // Authored.
  Engine::Ref<Engine::Transform> _startPoint;
  float _jumpEndPosition = 0.8f;   // arc time of the JumpEnding event
  float _parabolaHeightMult = 0.5f;  // arc height per unit of start-to-end distance
  std::int32_t _pathSegments = 16;

  bool Valid() const override;
  // Encloses the start, the end and the top of the arc; a zero box when not valid.
  Engine::Bounds Bounds() const override;
  // The hero's place, a midpoint bent toward his facing, the start, then the
  // arc sampled at 0, 1/n, ..., 1; events at the start, at the JumpEnding
  // arc time and at the end.
  void FillPathData(const Engine::Transform& target, std::vector<Engine::Vector3>& points,
                    std::vector<PositionEventDefinition>& events) const override;

  // The arc from the start to the end point; zero when not valid.
  Engine::Vector3 GetPositionBetweenTwoPoints(float t) const;
  // The quadratic Bezier from a to b over a control point above their midpoint.
  Engine::Vector3 GetPositionBetweenTwoPoints(const Engine::Vector3& a, const Engine::Vector3& b, float t) const;
};

class PathTransition final : public TransitionImplBase {
  ENGINE_TYPE(PathTransition)
 public:
  const Engine::TypeInfo& GetType() const override { return StaticType(); }

  // Authored.
  Engine::Ref<Pellory::PathCreation::PathCreator> _path;

  bool Valid() const override;
  Engine::Bounds Bounds() const override;
  // The hero's place, then the drawn path's points in world space. The jump
  // starts at the drawn path's first point and ends at its last.
  void FillPathData(const Engine::Transform& target, std::vector<Engine::Vector3>& points,
                    std::vector<PositionEventDefinition>& events) const override;
};

// The path of one move with its pending events.
class TransitionPath final : public Hero::ITransitionPath {
 public:
  // Each position event is placed at the path time closest to its position.
  TransitionPath(Pellory::PathCreation::VertexPath path, const std::vector<PositionEventDefinition>& events);

  const Pellory::PathCreation::VertexPath& Path() const { return path_; }
  const std::vector<TimeEventDefinition>& PendingEvents() const { return events_; }
  // Raises, once each, the pending events at or before t, last-listed first.
  void UpdateEvents(float t);

  bool TryGetEvent(TransitionEventType type, TimeEventDefinition& event) const override;
  EventCallback& EventInvoked() override { return eventInvoked_; }

 private:
  Pellory::PathCreation::VertexPath path_;
  std::vector<TimeEventDefinition> events_;
  EventCallback eventInvoked_;
};

// What a move needs besides its path: the shape, the curves by path time and
// how the hero turns. It owns what it holds, so that a move outlives the
// component that began it.
struct MoveSettings {
  enum class Rotation { YawOnly, Full };
  std::shared_ptr<const TransitionImplBase> shape;
  Engine::AnimationCurve speedOverPath;
  Engine::AnimationCurve rotationOverPath;
  Rotation rotation = Rotation::YawOnly;
};

// The smooth path through world points, in `space`'s frame. Repeated
// points are dropped first (coincident anchors have no direction).
Pellory::PathCreation::VertexPath CreatePath(const std::vector<Engine::Vector3>& points, Engine::Transform* space);
// The shape's path from `target`'s place, in `space`'s frame.
std::unique_ptr<TransitionPath> CreatePathFromTransition(const TransitionImplBase& shape, Engine::Transform* space,
                                                         const Engine::Transform& target);
// Sets the hero's target at path time t and passes the events up to t.
void SetMoveTarget(TransitionPath& path, const MoveSettings& settings, Hero::Player& hero, float t);
// Carries the hero along the path (at once when immediate) and ends with
// his OnTransitionEnded; it ends early when the hero goes.
Engine::Routine MovePlayer(std::shared_ptr<TransitionPath> path, MoveSettings settings, Engine::Ref<Hero::Player> hero,
                           bool immediate);

class SectionTransition final : public Engine::Component {
  ENGINE_OBJECT(SectionTransition, Engine::Component)
 public:
  SectionTransition();

  // Authored, in this order.
  std::shared_ptr<TransitionImplBase> _transition;
  Engine::AnimationCurve _rotationOverPath;
  Engine::AnimationCurve _speedOverPath;
  Engine::Ref<LevelSection> _connectedSection;
  float _pathGizmosPointsPerDistance = 0.1f;

  // A shape that is valid, and a connected section whose own object is active.
  bool Valid() const;
  LevelSection* ConnectedSection() const { return _connectedSection.Get(); }
  const Engine::AnimationCurve& SpeedOverPath() const { return _speedOverPath; }
  // The shape's; a zero box at this object without one.
  Engine::Bounds Bounds() const;
  void OverrideConnectedSection(LevelSection* section) { _connectedSection = section; }
  void OverrideTransition(std::shared_ptr<TransitionImplBase> shape) { _transition = std::move(shape); }

  std::unique_ptr<TransitionPath> CreatePathFromTransition(const Engine::Transform& target);
  // The move; the caller starts it and waits for it.
  Engine::Routine Transition(Engine::Ref<Hero::Player> hero, bool immediate);

  // True when a move starts, false when it ends.
  Engine::Event<bool> onChangedActiveState;
};

}  // namespace Game::Scripts::Runtime::Level
