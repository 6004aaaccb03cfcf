#pragma once
// The optional end of a level's last section: one more move along a path
// (to a helicopter, say) framed by a pattern's steps before and after it.
// Whether it is used may follow a data-model value until the level starts;
// from then on the value read at the start holds.

#include <memory>
#include <optional>

#include "binding/models/value_provider.hpp"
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
