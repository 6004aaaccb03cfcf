#pragma once
// A user-interface button that runs one level-manager command and greys
// itself out while that command cannot run, and the parts every such level
// button shares.

#include <functional>

#include "engine/component.hpp"
#include "engine/type_builder.hpp"
#include "engine/ui/canvas_group.hpp"
#include "framework/scenes/world_graph_manager.hpp"

namespace Game::Scripts::Runtime {

// What the level buttons share: the button and canvas group of their object,
// the level loads they follow, and how they show whether they can be used.
class LevelButtonParts {
 public:
  // The object's button (added when missing) calling `onClick`; returns the
  // object's canvas group (added when missing).
  static Engine::UI::CanvasGroup* Prepare(Engine::Component& owner, std::function<void()> onClick);
  // Neither the level slot nor the environment slot is loading.
  static bool SlotsFree();
  // Interactable and opaque when usable, else faded to `disabledAlpha`.
  static void Show(Engine::UI::CanvasGroup* group, bool usable, float disabledAlpha);

  // Calls `update` at each level BeforeLoad and AfterLoad until Stop.
  void Follow(const Engine::Component& owner, std::function<void()> update);
  void Stop();

 private:
  Engine::EventToken beforeLoad_, afterLoad_;
};

class WorldGraphEventInvokeButton final : public Engine::Component {
  ENGINE_OBJECT(WorldGraphEventInvokeButton, Engine::Component)
 public:
  enum class Type { Reload = 0, LoadNext = 1, Complete = 2, LoadPrevious = 3 };

  WorldGraphEventInvokeButton() = default;

  // Adds a button and a canvas group when the object lacks them.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // The click: runs the command on the current manager. Throws
  // ArgumentOutOfRangeError for a type outside the enumeration.
  void Call();
  // Interactable and opaque when the command can run; else faded.
  void UpdateState();

  Type _type = Type::Reload;
  float _disabledAlpha = 0.5f;
  Engine::Ref<Engine::UI::CanvasGroup> _canvasGroup;

 private:
  using Manager = Tarnwick::SceneManagement::Runtime::WorldGraphManager;
  using SceneHandle = Tarnwick::SceneManagement::Runtime::SceneHandle;
  LevelButtonParts parts_;
};

ENGINE_ENUM_TYPE(WorldGraphEventInvokeButton::Type)

}  // namespace Game::Scripts::Runtime
