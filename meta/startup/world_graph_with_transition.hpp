#pragma once
// Level changes behind the transition screen: the screen covers the view,
// then the level manager unloads the old level and loads the new one, and
// one frame after the new level scene has loaded the screen uncovers the view.
//
// WorldGraphWithTransition is the one place that does this; the buttons that
// reload the level or load the next one, the switch between level managers
// and the start-up preloader go through it. Only one uncovering is armed at a
// time: a new request replaces the pending one.

#include <functional>

#include "binding/components/menu.hpp"
#include "engine/component.hpp"
#include "engine/type_builder.hpp"
#include "engine/ui/canvas_group.hpp"
#include "framework/scenes/world_graph_event_invoke_button.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "meta/startup/fade_screens.hpp"

namespace Game::Scripts::Runtime {

class WorldGraphWithTransition final : public Engine::Component {
  ENGINE_OBJECT(WorldGraphWithTransition, Engine::Component)
 public:
  using Manager = Tarnwick::SceneManagement::Runtime::WorldGraphManager;
  using SceneHandle = Tarnwick::SceneManagement::Runtime::SceneHandle;
  using Action = std::function<void()>;

  WorldGraphWithTransition() = default;

  // The last one created; none once it is destroyed.
  static WorldGraphWithTransition* Current();

  // Covers the screen, then runs the action; the screen uncovers one frame
  // after the next level load. Without a current instance the action runs
  // at once (logged).
  static void ShowAndWaitLevel(Action action);
  // ShowAndWaitLevel with the level manager's reload or next-level load. When
  // the command starts no load (no manager, no next level, another load
  // running) the screen uncovers again instead of waiting.
  static void ReloadLevel();
  static void LoadNextLevel();
  // The same for an action that is meant to start a level load.
  static void ShowAndLoad(Action startsLoad);

  void Awake() override;
  void OnDestroy() override { UnsubscribeAll(); }

  // Stops waiting for a level, then covers; `onCovered` runs once covered.
  void ShowFadeScreen(Action onCovered);
  void UnsubscribeAll();
  // The level slot's AfterLoad: one shot; the screen hides a frame later.
  void OnLevelLoaded(Manager* manager, SceneHandle* handle, Engine::Scene scene);
  // Whether an uncovering waits for a level load.
  bool IsWaitingForLevel() const { return waiting_; }

  // Authored.
  Engine::Ref<TransitionFadeScreen> _transitionFadeScreen;

 private:
  void Uncover();

  bool waiting_ = false;
  // The frame wait between a level's load and the uncovering.
  Engine::RoutineHandle pendingUncover_;
};

// A button that reloads the level or loads the next one behind the
// transition screen, and greys itself out while it cannot.
class WorldGraphEventWithTransitionInvokeButton final : public Engine::Component {
  ENGINE_OBJECT(WorldGraphEventWithTransitionInvokeButton, Engine::Component)
 public:
  enum class Type { Reload = 0, LoadNext = 1 };

  WorldGraphEventWithTransitionInvokeButton() = default;

  // Listens to its button's clicks; adds a button and a canvas group when
  // the object lacks them.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // The click. Throws ArgumentOutOfRangeError for a type outside the enumeration.
  void Call();
  // Usable: no level or environment load runs, there is a current manager,
  // and for LoadNext a next level exists. Interactable and opaque when
  // usable, else at _disabledAlpha.
  void UpdateState();

  Type _type = Type::Reload;
  float _disabledAlpha = 0.5f;
  Engine::Ref<Engine::UI::CanvasGroup> _canvasGroup;

 private:
  using Manager = Tarnwick::SceneManagement::Runtime::WorldGraphManager;
  using SceneHandle = Tarnwick::SceneManagement::Runtime::SceneHandle;
  LevelButtonParts parts_;
};
ENGINE_ENUM_TYPE(WorldGraphEventWithTransitionInvokeButton::Type)

// Switches the game to another level manager's level behind the transition
// screen; called from user-interface bindings.
class WorldsManager final : public Engine::Component {
  ENGINE_OBJECT(WorldsManager, Engine::Component)
 public:
  WorldsManager() = default;

  // Initialises the manager, resolves its stored next level (a level not in
  // its graph gives the entry level) and loads it.
  void LoadManager(Tarnwick::SceneManagement::Runtime::WorldGraphManager* manager);
};

// Opens the menu of its own object one frame late.
class DelayedMenuOpener final : public Engine::Component {
  ENGINE_OBJECT(DelayedMenuOpener, Engine::Component)
 public:
  DelayedMenuOpener() = default;

  void DelayedOpen();

 private:
  Engine::Ref<Tarnwick::Components::Runtime::Menu> menu_;
};

}  // namespace Game::Scripts::Runtime
