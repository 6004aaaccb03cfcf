#pragma once
// The one place where level events reach the meta-game (see
// game_observer.hpp). The manager must outlive level loads to see them: it
// belongs in the scene that stays loaded.
//
// An observer whose hook throws is logged and the others still run, so one
// broken observer can neither stop the banking of a level nor the level
// manager's own completion.

#include <vector>

#include "binding/models/member_reference.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "meta/observers/game_observer.hpp"

namespace Game::Scripts::Runtime::GameObservers {

class GameObserversManager final : public Engine::Component {
  ENGINE_OBJECT(GameObserversManager, Engine::Component)
 public:
  using WorldGraphManager = Tarnwick::SceneManagement::Runtime::WorldGraphManager;
  using SceneHandle = Tarnwick::SceneManagement::Runtime::SceneHandle;

  // Raises the save-all event of the manager that woke last; before any
  // manager woke (or once it is gone) it saves nothing and warns.
  static void SaveAll();
  // The manager that woke last, while it lives.
  static GameObserversManager* Current();

  // The first observer (in list order) that is a T.
  template <typename T>
  bool TryGetObserver(T*& observer) const {
    observer = nullptr;
    for (const auto& ref : observers_)
      if ((observer = dynamic_cast<T*>(ref.Get()))) return true;
    return false;
  }
  // The observers found at wake, in hierarchy order.
  const std::vector<Engine::Ref<GameObserver>>& Observers() const { return observers_; }

  void Awake() override;
  void OnDestroy() override;

  // Authored: the game events. The level start and failure are heard, the
  // save-all request is raised (the save system lists it as a trigger).
  Tarnwick::MVVM::Runtime::Event<> _levelStarted;
  Tarnwick::MVVM::Runtime::Event<> _levelFailed;
  Tarnwick::MVVM::Runtime::Event<> _saveAll;

 private:
  // Calls the hook on every live observer in order.
  void Forward(void (GameObserver::*hook)());
  void RaiseSaveAll();

  void OnLevelStarted() { Forward(&GameObserver::OnLevelStarted); }
  void OnLevelFailed();
  void OnBeforeUnload(WorldGraphManager*, SceneHandle*) { Forward(&GameObserver::OnBeforeLevelUnload); }
  void OnBeforeLoad(WorldGraphManager*, SceneHandle*) { Forward(&GameObserver::OnBeforeLevelLoad); }
  void OnAfterLoad(WorldGraphManager*, SceneHandle*, Engine::Scene) { Forward(&GameObserver::OnAfterLevelLoad); }
  void OnBeforeCompletion(WorldGraphManager*, SceneHandle*, Engine::Scene) {
    Forward(&GameObserver::OnBeforeLevelCompletion);
  }
  void OnAfterCompletion(WorldGraphManager*, SceneHandle*, Engine::Scene);

  std::vector<Engine::Ref<GameObserver>> observers_;
};

}  // namespace Game::Scripts::Runtime::GameObservers
