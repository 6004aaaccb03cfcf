#include "gameplay/level/finish_behaviour.hpp"

#include "engine/log.hpp"
#include "gameplay/hero/player.hpp"
#include "gameplay/hero/player_weapon_controller.hpp"
#include "gameplay/level/model_event.hpp"

namespace Game::Scripts::Runtime::Level {

ENGINE_REGISTER(FinishPattern, "Game.Scripts.Runtime.Level.FinishPattern", "Game.Scripts.Runtime")
ENGINE_REGISTER(FinishBehaviour, "Game.Scripts.Runtime.Level.FinishBehaviour", "Game.Scripts.Runtime",
                .Field("_isEnable", &FinishBehaviour::_isEnable)
                .Field("_pattern", &FinishBehaviour::_pattern)
                .Field("_gameEvents", &FinishBehaviour::_gameEvents)
                .Field("_transition", &FinishBehaviour::_transition)
                .Field("_rotationOverPath", &FinishBehaviour::_rotationOverPath)
                .Field("_speedOverPath", &FinishBehaviour::_speedOverPath))

FinishBehaviour::FinishBehaviour()
    : _rotationOverPath({{0.f, 0.f, 0.f, 0.f}, {0.9f, 0.f, 0.f, 0.f}, {1.f, 1.f, 0.f, 0.f}}),
      _speedOverPath(Engine::AnimationCurve::EaseInOut(0.f, 1.f, 1.f, 1.f)) {}

bool FinishBehaviour::ValidBehaviour() const {
  if (_enabledAtLevelStart) return *_enabledAtLevelStart;
  try {
    return _isEnable.Value();
  } catch (const std::exception& error) {
    Engine::Debug::LogError("FinishBehaviour " + gameObject()->name() + ": its switch cannot be read: " + error.what(),
                            this);
    return false;
  }
}

void FinishBehaviour::Awake() {
  if (_isEnable.InPropertyMode() && _isEnable.Property())
    enableToken_ = _isEnable.VoidValueChanged().Add(this, [this] { OnIsEnableChanged(); });
}

void FinishBehaviour::OnDestroy() {
  if (enableToken_ && _isEnable.InPropertyMode() && _isEnable.Property()) _isEnable.VoidValueChanged().Remove(enableToken_);
  enableToken_ = {};
}

void FinishBehaviour::OnEnable() {
  if (Engine::Event<>* started = InvokedOrNull(_gameEvents.LevelStarted()))
    started->Add(this, &FinishBehaviour::OnLevelStarted);
}

void FinishBehaviour::OnDisable() {
  if (Engine::Event<>* started = InvokedOrNull(_gameEvents.LevelStarted()))
    started->Remove(this, &FinishBehaviour::OnLevelStarted);
}

void FinishBehaviour::OnLevelStarted() {
  _enabledAtLevelStart.reset();
  _enabledAtLevelStart = ValidBehaviour();
}

void FinishBehaviour::OnIsEnableChanged() {
  if (!_enabledAtLevelStart) onEnableChenged.Raise();
}

std::unique_ptr<TransitionPath> FinishBehaviour::CreatePathFromTransition(const Engine::Transform& target) {
  if (!_transition) return nullptr;
  return Level::CreatePathFromTransition(*_transition, transform(), target);
}

Engine::Routine FinishBehaviour::Transition(Engine::Ref<Hero::Player> hero, bool immediate) {
  Hero::Player* player = hero.Get();
  if (!player) co_return;
  if (!_transition || !_transition->Valid()) {
    Engine::Debug::LogError("FinishBehaviour " + gameObject()->name() + ": the finish shape is not valid", this);
    co_return;
  }
  const Engine::Ref<FinishBehaviour> self(this);
  std::shared_ptr<TransitionPath> path = CreatePathFromTransition(*player->transform());
  const Engine::Ref<FinishPattern> pattern = _pattern;
  if (FinishPattern* before = pattern.Get()) {
    Engine::Routine step = before->BeforeMovement(path);
    co_await std::move(step);
  }
  FinishBehaviour* alive = self.Get();
  player = hero.Get();
  if (!alive || !player) co_return;
  player->OnTransitionStarted(*path);
  Engine::Routine move = MovePlayer(
      path, MoveSettings{_transition, _speedOverPath, _rotationOverPath, MoveSettings::Rotation::Full}, hero, immediate);
  co_await std::move(move);
  if (FinishPattern* after = pattern.Get()) {
    Engine::Routine step = after->AfterMovement();
    co_await std::move(step);
  }
}

}  // namespace Game::Scripts::Runtime::Level
