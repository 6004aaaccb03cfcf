/*
 * Runs a level button: a click is passed to the current level manager, and the button's look
 * follows whether that command can run now. Awake finds or adds the button parts, OnEnable
 * subscribes to level loads and sets the first state, and OnDisable drops the subscriptions. Each
 * level BeforeLoad and AfterLoad event leads back to UpdateState, which polls the manager's static
 * slots and keeps no copy of their state.
 */
#include "framework/scenes/world_graph_event_invoke_button.hpp"

#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "engine/ui/button.hpp"
#include "framework/core/string_ext.hpp"

namespace Game::Scripts::Runtime {

using Tarnwick::SceneManagement::Runtime::SceneHandle;

ENGINE_REGISTER_ENUM(WorldGraphEventInvokeButton::Type, "Game.Scripts.Runtime.WorldGraphEventInvokeButton+Type",
                     "Game.Scripts.Runtime", {"Reload", 0}, {"LoadNext", 1}, {"Complete", 2}, {"LoadPrevious", 3})
ENGINE_REGISTER(WorldGraphEventInvokeButton, "Game.Scripts.Runtime.WorldGraphEventInvokeButton", "Game.Scripts.Runtime",
                .Field("_type", &WorldGraphEventInvokeButton::_type)
                .Field("_disabledAlpha", &WorldGraphEventInvokeButton::_disabledAlpha))

Engine::UI::CanvasGroup* LevelButtonParts::Prepare(Engine::Component& owner, std::function<void()> onClick) {
  // An existing button is reused, so its other settings and listeners stay, and the click handler
  // is added beside them.
  auto* button = owner.GetComponent<Engine::UI::Button>();
  if (!button) button = owner.gameObject()->AddComponent<Engine::UI::Button>();
  button->onClick.Add(&owner, std::move(onClick));
  auto* group = owner.GetComponent<Engine::UI::CanvasGroup>();
  if (!group) group = owner.gameObject()->AddComponent<Engine::UI::CanvasGroup>();
  return group;
}

bool LevelButtonParts::SlotsFree() {
  using Manager = Tarnwick::SceneManagement::Runtime::WorldGraphManager;
  return !Manager::Level().Loading() && !Manager::Environment().Loading();
}

void LevelButtonParts::Show(Engine::UI::CanvasGroup* group, bool usable, float disabledAlpha) {
  if (!group) return;
  group->interactable = usable;
  group->alpha = usable ? 1.f : disabledAlpha;
}

void LevelButtonParts::Follow(const Engine::Component& owner, std::function<void()> update) {
  using Manager = Tarnwick::SceneManagement::Runtime::WorldGraphManager;
  // Dropping the earlier tokens first means a second Follow replaces the subscriptions; otherwise
  // the overwritten tokens could no longer be removed.
  Stop();
  beforeLoad_ = Manager::Level().BeforeLoad.Add(&owner, [update](Manager*, SceneHandle*) { update(); });
  afterLoad_ = Manager::Level().AfterLoad.Add(&owner, [update](Manager*, SceneHandle*, Engine::Scene) { update(); });
}

void LevelButtonParts::Stop() {
  using Manager = Tarnwick::SceneManagement::Runtime::WorldGraphManager;
  Manager::Level().BeforeLoad.Remove(beforeLoad_);
  Manager::Level().AfterLoad.Remove(afterLoad_);
  beforeLoad_ = afterLoad_ = {};
}

void WorldGraphEventInvokeButton::Awake() { _canvasGroup = LevelButtonParts::Prepare(*this, [this] { Call(); }); }

void WorldGraphEventInvokeButton::OnEnable() {
  // Follow reports only loads that happen later, so the direct UpdateState call is needed to show
  // the present state.
  parts_.Follow(*this, [this] { UpdateState(); });
  UpdateState();
}

void WorldGraphEventInvokeButton::OnDisable() { parts_.Stop(); }

void WorldGraphEventInvokeButton::Call() {
  // The manager is null while one level is unloaded for another, so a click then is logged and
  // dropped; the static commands would throw.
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
  const bool idle = LevelButtonParts::SlotsFree();
  // With no current manager this stays false and the button is faded.
  bool active = false;
  if (Manager* manager = Manager::CurrentManager()) {
    SceneHandle* level = nullptr;
    switch (_type) {
      case Type::LoadNext:
        // A level that is last in its chain has no next level, so this button stays faded there
        // even when both slots are idle.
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
  LevelButtonParts::Show(_canvasGroup.Get(), active, _disabledAlpha);
}

}  // namespace Game::Scripts::Runtime
