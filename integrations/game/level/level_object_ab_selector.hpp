#pragma once
// Shows or hides a level object by a remote parameter text (start level,
// level step, whether the special group is off). The choice made before
// the level starts holds for the whole level.

#include <string>

#include "binding/models/member_reference.hpp"
#include "engine/component.hpp"
#include "integrations/game/typed_param_list.hpp"
#include "meta/models/game_events_interface.hpp"

namespace Game::Scripts::Runtime::Level {

class LevelObjectAbSelector final : public Engine::Component {
  ENGINE_OBJECT(LevelObjectAbSelector, Engine::Component)
 public:
  static constexpr std::string_view kRejectedLine = "LevelObjectAbSelector: parameters rejected, visibility kept: ";

  LevelObjectAbSelector() = default;

  // Authored.
  Tarnwick::MVVM::Runtime::GameEventsInterface _gameEvents;
  Tarnwick::MVVM::Runtime::Property<std::string> _rawParams;
  bool _isSpecialGroup = false;
  Engine::Ref<Engine::SceneObject> _visualPoint;

  const Integrations::LevelObjectAbParams& Params() const { return _params; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnLevelStarted();
  void OnRawParamsChanged(const std::string& oldValue, const std::string& newValue);
  void StopFollowingParams();
  void UpdateVisibility();

  Integrations::LevelObjectAbParams _params;
  bool _followingParams = false;
  bool _followingLevelStart = false;
};

}  // namespace Game::Scripts::Runtime::Level
