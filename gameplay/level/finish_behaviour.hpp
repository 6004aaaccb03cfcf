#pragma once
// The optional end of a level's last section: one more move along a path
// (to a helicopter, say) framed by a pattern's steps before and after it.
// Whether it is used may follow a data-model value until the level starts;
// from then on the value read at the start holds.

#include <memory>
#include <optional>

#include "binding/models/value_provider.hpp"
#include "binding/tweening/tween_handle.hpp"
#include "engine/component.hpp"
#include "engine/routine.hpp"
#include "gameplay/level/section_transition.hpp"
#include "meta/models/game_events_interface.hpp"

namespace Engine {
class SkinnedMeshRenderer;
}

namespace Game::Scripts::Runtime::Level {

// What happens around the finish move.
class FinishPattern : public Engine::Component {
  ENGINE_OBJECT(FinishPattern, Engine::Component)
 public:
  virtual Engine::Routine BeforeMovement(std::shared_ptr<TransitionPath> path) = 0;
  virtual Engine::Routine AfterMovement() = 0;
};

// A helicopter comes down and lowers its ladder; the hero puts his gun away
// and grabs the ladder with both hands as he jumps.
class FinishHelicopterPattern final : public FinishPattern {
  ENGINE_OBJECT(FinishHelicopterPattern, FinishPattern)
 public:
  FinishHelicopterPattern() = default;

  // Authored, in this order.
  Engine::Ref<Engine::Transform> _helicopter;
  float _helicopterUpPosition = 2.f;         // raised this far at the start
  float _helicopterMoveDownDuration = 1.5f;  // seconds
  Engine::Vector2 _helicopterUpRotationRange{-45.f, 45.f};  // degrees about up
  Engine::Ref<Engine::SkinnedMeshRenderer> _ladder;
  std::int32_t _ladderBlendShapeIndex = 0;
  float _ladderBlendShapeMin = 0.f;
  float _ladderBlendShapeMax = 100.f;
  Engine::Ref<Engine::Transform> _rightIkPoint;
  Engine::Ref<Engine::Transform> _leftIkPoint;
  float _waitHelicopter = 2.f;  // seconds after the descent starts

  Engine::Routine BeforeMovement(std::shared_ptr<TransitionPath> path) override;
  Engine::Routine AfterMovement() override;

  void Start() override;
  void OnDestroy() override;

 private:
  void OnPathEvent(const TimeEventDefinition& event);

  Tarnwick::Tweening::Runtime::TweenHandle descent_;
  std::shared_ptr<TransitionPath> path_;
};

class FinishBehaviour final : public Engine::Component {
  ENGINE_OBJECT(FinishBehaviour, Engine::Component)
 public:
  FinishBehaviour();

  // Authored, in this order.
  Tarnwick::MVVM::Runtime::ValueProvider<bool> _isEnable;
  Engine::Ref<FinishPattern> _pattern;
  Tarnwick::MVVM::Runtime::GameEventsInterface _gameEvents;
  // Must yield the hero's jump events (both shapes do).
  std::shared_ptr<TransitionImplBase> _transition;
  Engine::AnimationCurve _rotationOverPath;
  Engine::AnimationCurve _speedOverPath;

  // _isEnable changed before the level started.
  Engine::Event<> onEnableChenged;

  // The value read at level start once the level started, else the live one.
  bool ValidBehaviour() const;
  std::unique_ptr<TransitionPath> CreatePathFromTransition(const Engine::Transform& target);
  // The pattern's step before, the move (at once when immediate), the step after.
  Engine::Routine Transition(Engine::Ref<Hero::Player> hero, bool immediate);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnLevelStarted();
  void OnIsEnableChanged();

  std::optional<bool> _enabledAtLevelStart;
  Engine::EventToken enableToken_;
};

}  // namespace Game::Scripts::Runtime::Level
