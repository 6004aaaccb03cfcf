#pragma once
// Game observers: the meta-game's reactions to the level lifecycle. Each is
// a component under one GameObserversManager, which finds them when it wakes,
// initialises them in two passes and forwards every level event to each in
// hierarchy order. After a completed or failed level the manager raises the
// game's save-all event.
//
// Around a completed level: every OnBeforeLevelCompletion (level currency is
// banked), the level manager records the completion, every
// OnAfterLevelCompletion, save-all. Around a level load: OnBeforeLevelUnload
// (when a level was loaded), OnBeforeLevelLoad (level state resets), the
// level scene loads, OnAfterLevelLoad; OnLevelStarted when play begins.

#include "engine/component.hpp"

namespace Game::Scripts::Runtime::GameObservers {

class GameObserversManager;

class GameObserver : public Engine::Component {
  ENGINE_OBJECT(GameObserver, Engine::Component)
 public:
  // None until the manager initialises this observer.
  GameObserversManager* ObserversManager() const;

  // Sets the manager, then Init().
  void Init(GameObserversManager& manager);

  virtual void OnLevelFailed() {}
  virtual void OnBeforeLevelLoad() {}
  // Once, after every observer ran Init.
  virtual void LateInit() {}
  // Once, when the manager wakes.
  virtual void Init() = 0;
  virtual void OnAfterLevelCompletion() {}
  virtual void OnBeforeLevelCompletion() {}
  virtual void OnAfterLevelLoad() {}
  virtual void OnBeforeLevelUnload() {}
  virtual void OnLevelStarted() {}

 private:
  Engine::Ref<GameObserversManager> observersManager_;
};

}  // namespace Game::Scripts::Runtime::GameObservers
