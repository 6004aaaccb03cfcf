/*
 * Shows or hides one scene object according to a remote parameter text and the number of completed
 * levels. It decides on enable and again on each change of the text, until the level starts; from
 * then on changes are ignored, so the object does not appear or vanish during play. Two flags
 * record which subscriptions are held.
 */
#include "integrations/game/level/level_object_ab_selector.hpp"

#include "engine/log.hpp"
#include "framework/scenes/world_graph_manager.hpp"

namespace Game::Scripts::Runtime::Level {

using Tarnwick::SceneManagement::Runtime::WorldGraphManager;

ENGINE_REGISTER(LevelObjectAbSelector, "Game.Scripts.Runtime.Level.LevelObjectAbSelector", "Game.Scripts.Runtime",
                .Field("_gameEvents", &LevelObjectAbSelector::_gameEvents)
                .Field("_rawParams", &LevelObjectAbSelector::_rawParams)
                .Field("_isSpecialGroup", &LevelObjectAbSelector::_isSpecialGroup)
                .Field("_visualPoint", &LevelObjectAbSelector::_visualPoint))

void LevelObjectAbSelector::OnEnable() {
  // Reaching the event can throw. Catching it here lets the parameters still be followed and
  // applied, and the flag stays false so OnDisable leaves the event alone.
  try {
    _gameEvents.LevelStarted().Invoked().Add(this, &LevelObjectAbSelector::OnLevelStarted);
    _followingLevelStart = true;
  } catch (const std::exception& e) {
    Engine::Debug::LogError(name() + ": no level-started event to hear (" + e.what() + ").", this);
  }
  if (_rawParams.HasReference()) {
    _rawParams.ValueChanged().Add(this, &LevelObjectAbSelector::OnRawParamsChanged);
    _followingParams = true;
  } else {
    Engine::Debug::LogError(std::string(kRejectedLine) + "no parameter property is set", this);
  }
  UpdateVisibility();
}

void LevelObjectAbSelector::OnDisable() {
  if (_followingLevelStart) _gameEvents.LevelStarted().Invoked().Remove(this, &LevelObjectAbSelector::OnLevelStarted);
  _followingLevelStart = false;
  StopFollowingParams();
}

void LevelObjectAbSelector::StopFollowingParams() {
  // Runs on level start and again on disable; the flag turns the second call into a no-op.
  if (_followingParams && _rawParams.HasReference())
    _rawParams.ValueChanged().Remove(this, &LevelObjectAbSelector::OnRawParamsChanged);
  _followingParams = false;
}

// Only the parameter handler is dropped. It comes back with the next OnEnable.
void LevelObjectAbSelector::OnLevelStarted() { StopFollowingParams(); }

void LevelObjectAbSelector::OnRawParamsChanged(const std::string&, const std::string&) { UpdateVisibility(); }

void LevelObjectAbSelector::UpdateVisibility() {
  if (!_rawParams.HasReference()) return;
  try {
    _params.Parse(_rawParams.Value());
  } catch (const Integrations::ParamListError& error) {
    Engine::Debug::LogError(std::string(kRejectedLine) + error.what(), this);
    // A rejected text leaves the object as it was, shown or hidden.
    return;
  }
  Engine::SceneObject* point = _visualPoint.Get();
  if (!point) return;
  // These two cases hide the object whatever the level, so they are settled before the manager is
  // needed.
  if (_params.StartLevel() < 0 || (_isSpecialGroup && _params.IsDisableSpecialGroup())) {
    point->SetActive(false);
    return;
  }
  const WorldGraphManager* manager = WorldGraphManager::CurrentManager();
  const auto completed = manager ? manager->Data().CompletedLevelsCount : nullptr;
  if (!completed) {
    Engine::Debug::LogWarning(name() + ": no level manager tells the level; the visibility is kept.", this);
    return;
  }
  // The rule is given the count of finished levels: with three completed it is asked about 3, not
  // 4.
  point->SetActive(_params.ValidateByLevel(completed->Value()));
}

}  // namespace Game::Scripts::Runtime::Level
