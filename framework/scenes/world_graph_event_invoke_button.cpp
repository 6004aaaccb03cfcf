#include "framework/scenes/world_graph_event_invoke_button.hpp"

#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "engine/ui/button.hpp"
#include "framework/core/string_ext.hpp"

namespace Game::Scripts::Runtime {

ENGINE_REGISTER_ENUM(WorldGraphEventInvokeButton::Type, "Game.Scripts.Runtime.WorldGraphEventInvokeButton+Type",
                     "Game.Scripts.Runtime", {"Reload", 0}, {"LoadNext", 1}, {"Complete", 2}, {"LoadPrevious", 3})
ENGINE_REGISTER(WorldGraphEventInvokeButton, "Game.Scripts.Runtime.WorldGraphEventInvokeButton", "Game.Scripts.Runtime",
                .Field("_type", &WorldGraphEventInvokeButton::_type)
                .Field("_disabledAlpha", &WorldGraphEventInvokeButton::_disabledAlpha))

void WorldGraphEventInvokeButton::Awake() {
  auto* button = GetComponent<Engine::UI::Button>();
  if (!button) button = gameObject()->AddComponent<Engine::UI::Button>();
  button->onClick.Add(this, &WorldGraphEventInvokeButton::Call);
  auto* group = GetComponent<Engine::UI::CanvasGroup>();
  if (!group) group = gameObject()->AddComponent<Engine::UI::CanvasGroup>();
  _canvasGroup = group;
}

void WorldGraphEventInvokeButton::OnEnable() {
  Manager::Level().AfterLoad.Add(this, &WorldGraphEventInvokeButton::OnAfterLoad);
  Manager::Level().BeforeLoad.Add(this, &WorldGraphEventInvokeButton::OnBeforeLoad);
  UpdateState();
}

void WorldGraphEventInvokeButton::OnDisable() {
  Manager::Level().AfterLoad.Remove(this, &WorldGraphEventInvokeButton::OnAfterLoad);
  Manager::Level().BeforeLoad.Remove(this, &WorldGraphEventInvokeButton::OnBeforeLoad);
}

void WorldGraphEventInvokeButton::Call() {
  if (!Manager::CurrentManager()) {
    Engine::Debug::Log(Tarnwick::Core::Runtime::StringExt::Bold("WorldGraphEventInvokeButton") +
                       ": can't invoke event, current manager is null");
    return;
  }
  switch (_type) {
    case Type::Reload:
      Manager::TryReloadLevel();
      return;
    case Type::LoadNext:
      Manager::TryLoadNextLevel();
      return;
    case Type::Complete:
      Manager::TryCompleteLevel();
      return;
    case Type::LoadPrevious:
      Manager::TryLoadPreviousLevel();
      return;
  }
  throw Engine::ArgumentOutOfRangeError("_type");
}

void WorldGraphEventInvokeButton::UpdateState() {
  const bool idle = !Manager::Level().Loading() && !Manager::Environment().Loading();
  bool active = false;
  if (Manager* manager = Manager::CurrentManager()) {
    SceneHandle* level = nullptr;
    switch (_type) {
      case Type::LoadNext:
        active = idle && manager->TryGetNextLevel(level);
        break;
      case Type::LoadPrevious:
        active = idle && manager->TryGetPreviousLevel(level);
        break;
      case Type::Reload:
      case Type::Complete:
        active = idle;
        break;
      default:
        throw Engine::ArgumentOutOfRangeError("_type");
    }
  }
  if (Engine::UI::CanvasGroup* group = _canvasGroup.Get()) {
    group->interactable = active;
    group->alpha = active ? 1.f : _disabledAlpha;
  }
}

}  // namespace Game::Scripts::Runtime
