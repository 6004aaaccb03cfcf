#pragma once
// A user-interface button that runs one level-manager command and greys
// itself out while that command cannot run.

#include "engine/component.hpp"
#include "engine/type_builder.hpp"
#include "engine/ui/canvas_group.hpp"
#include "framework/scenes/world_graph_manager.hpp"

namespace Game::Scripts::Runtime {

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
  void OnBeforeLoad(Manager*, SceneHandle*) { UpdateState(); }
  void OnAfterLoad(Manager*, SceneHandle*, Engine::Scene) { UpdateState(); }
};

ENGINE_ENUM_TYPE(WorldGraphEventInvokeButton::Type)

}  // namespace Game::Scripts::Runtime
