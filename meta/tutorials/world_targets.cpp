/*
 * Directs the player by the current level manager: one component opens the menu paired with that
 * manager whenever its own menu opens, the other shows a canvas unless the current level is past a
 * limit.
 */
#include "meta/tutorials/world_targets.hpp"

#include "engine/log.hpp"

namespace Game::Scripts::Runtime::Tutorials {

using Tarnwick::Components::Runtime::Menu;
using Tarnwick::SceneManagement::Runtime::WorldGraphManager;
using Selector = WorldGraphMenuSelector;

ENGINE_REGISTER(Selector::EntrySelector, "Game.Scripts.Runtime.Tutorials.WorldGraphMenuSelector+EntrySelector",
                "Game.Scripts.Runtime", .Field("_menu", &Selector::EntrySelector::_menu))
ENGINE_REGISTER(Selector::Entry, "Game.Scripts.Runtime.Tutorials.WorldGraphMenuSelector+Entry",
                "Game.Scripts.Runtime",
                .Base<Selector::EntrySelector>()
                .Field("_worldGraphManager", &Selector::Entry::_worldGraphManager))
ENGINE_REGISTER(WorldGraphMenuSelector, "Game.Scripts.Runtime.Tutorials.WorldGraphMenuSelector",
                "Game.Scripts.Runtime",
                .Field("_defaultEntry", &Selector::_defaultEntry)
                .Field("_entries", &Selector::_entries))
ENGINE_REGISTER(WorldTargetTutorial, "Game.Scripts.Runtime.Tutorials.WorldTargetTutorial", "Game.Scripts.Runtime",
                .Field("_canvas", &WorldTargetTutorial::_canvas)
                .Field("_activateAtStart", &WorldTargetTutorial::_activateAtStart)
                .Field("_maxLevelForShow", &WorldTargetTutorial::_maxLevelForShow))

void WorldGraphMenuSelector::Awake() {
  Menu* menu = GetComponent<Menu>();
  if (!menu) {
    Engine::Debug::LogError("WorldGraphMenuSelector: no menu on its object", this);
    return;
  }
  // Kept so that OnDestroy can remove the listener; if no menu was found it stays empty and there
  // is nothing to remove.
  menu_ = menu;
  token_ = menu->onOpened.Add(this, [this] { Select(); });
}

void WorldGraphMenuSelector::OnDestroy() {
  if (Menu* menu = menu_.Get()) menu->onOpened.Remove(token_);
}

void WorldGraphMenuSelector::Select() {
  const WorldGraphManager* current = WorldGraphManager::CurrentManager();
  Menu* target = _defaultEntry._menu.Get();
  // Without this check, an entry whose manager is unset would compare equal to a null current
  // manager and be chosen.
  if (current)
    for (const Entry& entry : _entries)
      if (entry._worldGraphManager.Get() == current) {
        // The first match wins. If its menu is unset, the default is overwritten with null, so the
        // error below is logged and the default menu does not open.
        target = entry._menu.Get();
        break;
      }
  if (!target) {
    Engine::Debug::LogError("WorldGraphMenuSelector: no menu to open for the current level manager", this);
    return;
  }
  target->Open();
}

void WorldTargetTutorial::Start() {
  // Activate can only show the canvas or return early, so one authored as active has to be hidden
  // first.
  Deactivate();
  if (_activateAtStart) Activate();
}

void WorldTargetTutorial::Deactivate() {
  if (Engine::UI::Canvas* canvas = _canvas.Get()) canvas->gameObject()->SetActive(false);
}

void WorldTargetTutorial::Activate() {
  if (_maxLevelForShow.Enabled) {
    const WorldGraphManager* manager = WorldGraphManager::CurrentManager();
    const auto& level = manager ? manager->Data().CurrentLevelNumber : nullptr;
    // The limit is inclusive: with a limit of 3 the canvas shows at level 3 and not at level 4.
    // With no manager or no level to compare, it is shown.
    if (level && _maxLevelForShow.Value < level->Value()) return;
  }
  if (Engine::UI::Canvas* canvas = _canvas.Get()) canvas->gameObject()->SetActive(true);
}

}  // namespace Game::Scripts::Runtime::Tutorials
