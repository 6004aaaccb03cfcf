/*
 * Collects the observers below the manager, prepares them and turns level events into calls of
 * their hooks. Awake runs both initialisation passes before it subscribes to the level events, and
 * OnDestroy takes back the same subscriptions. The event handlers go through Forward, which keeps
 * one observer's exception from reaching the others. After a failure or a completion the save
 * request follows the hooks, and it travels through the static SaveAll to the manager remembered
 * by Last().
 */
#include "meta/observers/game_observers_manager.hpp"

#include <exception>

#include <fmt/format.h>

#include "engine/log.hpp"
#include "engine/player.hpp"
#include "meta/observers/level_run_events.hpp"

namespace Game::Scripts::Runtime::GameObservers {

ENGINE_REGISTER(GameObserver, "Game.Scripts.Runtime.GameObservers.GameObserver", "Game.Scripts.Runtime")
ENGINE_REGISTER(GameObserversManager, "Game.Scripts.Runtime.GameObservers.GameObserversManager", "Game.Scripts.Runtime",
                .Property<Tarnwick::MVVM::Runtime::Event<>>(
                    "_levelStarted", [](const GameObserversManager& m) { return m._levelStarted; },
                    [](GameObserversManager& m, Tarnwick::MVVM::Runtime::Event<> e) { m._levelStarted = std::move(e); })
                .Property<Tarnwick::MVVM::Runtime::Event<>>(
                    "_levelFailed", [](const GameObserversManager& m) { return m._levelFailed; },
                    [](GameObserversManager& m, Tarnwick::MVVM::Runtime::Event<> e) { m._levelFailed = std::move(e); })
                .Property<Tarnwick::MVVM::Runtime::Event<>>(
                    "_saveAll", [](const GameObserversManager& m) { return m._saveAll; },
                    [](GameObserversManager& m, Tarnwick::MVVM::Runtime::Event<> e) { m._saveAll = std::move(e); }))

namespace {
// Holds a reference instead of a raw pointer, so Current() can return null after the manager is
// gone and OnDestroy need not clear it.
Engine::Ref<GameObserversManager>& Last() {
  static Engine::Ref<GameObserversManager> last;
  return last;
}
ENGINE_STATIC_RESET([] { Last().Reset(); })
}  // namespace

GameObserversManager* GameObserver::ObserversManager() const { return observersManager_.Get(); }

// The manager is stored before the virtual Init() runs, so an observer may already use
// ObserversManager() there. A subclass that overrides Init() hides this overload in its own scope;
// the call works in Awake because it goes through a GameObserver pointer.
void GameObserver::Init(GameObserversManager& manager) {
  observersManager_ = &manager;
  Init();
}

GameObserversManager* GameObserversManager::Current() { return Last().Get(); }

// The level handlers below call this static method too, so the event raised is that of the manager
// that woke last, even when another one handled the level event.
void GameObserversManager::SaveAll() {
  GameObserversManager* manager = Current();
  if (!manager) {
    Engine::Debug::LogWarning("GameObserversManager: SaveAll before any observers manager woke; nothing is saved");
    return;
  }
  manager->RaiseSaveAll();
}

void GameObserversManager::RaiseSaveAll() {
  if (!_saveAll.HasReference()) {
    Engine::Debug::LogError(fmt::format("GameObserversManager {0}: no save-all event is set; nothing is saved", name()),
                            this);
    return;
  }
  _saveAll.Invoke();
}

void GameObserversManager::Awake() {
  // Set before any observer is initialised, so an Init() may already call Current() or SaveAll().
  Last() = this;
  observers_.clear();
  // The list is complete before the first Init(), so TryGetObserver finds observers that come
  // later in the order. Those may not be initialised yet; work that needs them ready belongs in
  // LateInit.
  for (GameObserver* observer : GetComponentsInChildren<GameObserver>()) observers_.emplace_back(observer);
  for (const auto& ref : observers_) {
    if (GameObserver* observer = ref.Get()) {
      try {
        observer->Init(*this);
      } catch (const std::exception& error) {
        // An observer whose Init() threw stays in the list and still receives LateInit and the
        // level hooks.
        Engine::Debug::LogException(error, observer);
      }
    }
  }
  Forward(&GameObserver::LateInit);

  // A missing authored event is logged and the remaining subscriptions still go ahead, so level
  // loads and completions keep reaching the observers.
  if (_levelStarted.HasReference()) _levelStarted.Invoked().Add(this, &GameObserversManager::OnLevelStarted);
  else Engine::Debug::LogError(fmt::format("GameObserversManager {0}: no level-started event is set", name()), this);
  if (_levelFailed.HasReference()) _levelFailed.Invoked().Add(this, &GameObserversManager::OnLevelFailed);
  else Engine::Debug::LogError(fmt::format("GameObserversManager {0}: no level-failed event is set", name()), this);
  LevelRunEvents::SectionsManagerLevelFailed().Add(this, &GameObserversManager::OnLevelFailed);
  WorldGraphManager::SceneWorkflow& level = WorldGraphManager::Level();
  level.BeforeUnload.Add(this, &GameObserversManager::OnBeforeUnload);
  level.BeforeLoad.Add(this, &GameObserversManager::OnBeforeLoad);
  level.AfterLoad.Add(this, &GameObserversManager::OnAfterLoad);
  WorldGraphManager::BeforeLevelCompletion().Add(this, &GameObserversManager::OnBeforeCompletion);
  WorldGraphManager::AfterLevelCompletion().Add(this, &GameObserversManager::OnAfterCompletion);
}

// The level workflow and the static events can outlive this component, so a subscription left
// behind would call into a destroyed manager. Anything added in Awake needs its counterpart here.
void GameObserversManager::OnDestroy() {
  if (_levelStarted.HasReference()) _levelStarted.Invoked().Remove(this, &GameObserversManager::OnLevelStarted);
  if (_levelFailed.HasReference()) _levelFailed.Invoked().Remove(this, &GameObserversManager::OnLevelFailed);
  LevelRunEvents::SectionsManagerLevelFailed().Remove(this, &GameObserversManager::OnLevelFailed);
  WorldGraphManager::SceneWorkflow& level = WorldGraphManager::Level();
  level.BeforeUnload.Remove(this, &GameObserversManager::OnBeforeUnload);
  level.BeforeLoad.Remove(this, &GameObserversManager::OnBeforeLoad);
  level.AfterLoad.Remove(this, &GameObserversManager::OnAfterLoad);
  WorldGraphManager::BeforeLevelCompletion().Remove(this, &GameObserversManager::OnBeforeCompletion);
  WorldGraphManager::AfterLevelCompletion().Remove(this, &GameObserversManager::OnAfterCompletion);
}

// Calling through the member pointer still dispatches virtually, so passing
// &GameObserver::LateInit runs the subclass's override. The references are checked on every call
// because an observer may have been destroyed since wake.
void GameObserversManager::Forward(void (GameObserver::*hook)()) {
  for (const auto& ref : observers_) {
    GameObserver* observer = ref.Get();
    if (!observer) continue;
    try {
      (observer->*hook)();
    } catch (const std::exception& error) {
      Engine::Debug::LogException(error, observer);
    }
  }
}

void GameObserversManager::OnLevelFailed() {
  Forward(&GameObserver::OnLevelFailed);
  // Comes after the hooks so that what the observers changed is in place when the save is
  // requested.
  SaveAll();
}

void GameObserversManager::OnAfterCompletion(WorldGraphManager*, SceneHandle*, Engine::Scene) {
  Forward(&GameObserver::OnAfterLevelCompletion);
  SaveAll();
}

}  // namespace Game::Scripts::Runtime::GameObservers
