/*
 * Logs the level manager's events and draws an overlay of buttons and status labels. Enabling the
 * component hooks its handlers into the process-wide level and environment slots and the
 * completion and reload events; disabling it unhooks the same set. The handlers only format a
 * message and pass it to one logging helper. Drawing keeps no level state: each pass reads the
 * slots and the current manager afresh, and the buttons call static functions, so the overlay
 * holds no reference to a manager.
 */
#include "framework/scenes/world_graph_manager_gui.hpp"

#include <fmt/format.h>

#include "engine/imgui.hpp"
#include "engine/log.hpp"

namespace Tarnwick::SceneManagement::Runtime::Debug {

ENGINE_REGISTER(WorldGraphManagerGUI, "Tarnwick.SceneManagement.Runtime.Debug.WorldGraphManagerGUI",
                "Tarnwick.SceneManagement.Runtime")

namespace {

using Manager = WorldGraphManager;

// The manager may be null: the coloured prefix is then empty and the message still appears.
void Write(const Manager* manager, const std::string& message) {
  Engine::Debug::Log(fmt::format("<b><color=yellow>{0}</color></b>: {1}", manager ? manager->ToString() : "", message));
}

std::string SceneText(Engine::Scene scene) { return scene.name(); }

// Built on the first call and then kept, so a skin changed later is not picked up. The first call
// must come from a GUI pass, where the skin can be read. The font size is set on a copy, which
// leaves the skin's own label alone.
const Engine::GUIStyle& LabelStyle() {
  static const Engine::GUIStyle style = [] {
    Engine::GUIStyle s = Engine::GUI::skin().label;
    s.fontSize = 36;
    return s;
  }();
  return style;
}

const Engine::GUIStyle& ButtonStyle() {
  static const Engine::GUIStyle style = [] {
    Engine::GUIStyle s = Engine::GUI::skin().button;
    s.fontSize = 36;
    return s;
  }();
  return style;
}

}  // namespace

// The slots outlive this component, so every Add here needs its matching Remove in OnDisable;
// otherwise a disabled overlay would go on logging.
void WorldGraphManagerGUI::OnEnable() {
  Manager::Level().BeforeLoad.Add(this, &WorldGraphManagerGUI::OnLevelBeforeLoad);
  Manager::Level().AfterLoad.Add(this, &WorldGraphManagerGUI::OnLevelAfterLoad);
  Manager::Environment().BeforeLoad.Add(this, &WorldGraphManagerGUI::OnEnvironmentBeforeLoad);
  Manager::Environment().AfterLoad.Add(this, &WorldGraphManagerGUI::OnEnvironmentAfterLoad);
  Manager::BeforeLevelCompletion().Add(this, &WorldGraphManagerGUI::OnBeforeLevelCompletion);
  Manager::AfterLevelCompletion().Add(this, &WorldGraphManagerGUI::OnAfterLevelCompletion);
  Manager::BeforeLevelReload().Add(this, &WorldGraphManagerGUI::OnBeforeLevelReload);
}

void WorldGraphManagerGUI::OnDisable() {
  Manager::Level().BeforeLoad.Remove(this, &WorldGraphManagerGUI::OnLevelBeforeLoad);
  Manager::Level().AfterLoad.Remove(this, &WorldGraphManagerGUI::OnLevelAfterLoad);
  Manager::Environment().BeforeLoad.Remove(this, &WorldGraphManagerGUI::OnEnvironmentBeforeLoad);
  Manager::Environment().AfterLoad.Remove(this, &WorldGraphManagerGUI::OnEnvironmentAfterLoad);
  Manager::BeforeLevelCompletion().Remove(this, &WorldGraphManagerGUI::OnBeforeLevelCompletion);
  Manager::AfterLevelCompletion().Remove(this, &WorldGraphManagerGUI::OnAfterLevelCompletion);
  Manager::BeforeLevelReload().Remove(this, &WorldGraphManagerGUI::OnBeforeLevelReload);
}

void WorldGraphManagerGUI::OnLevelBeforeLoad(Manager* manager, SceneHandle* handle) {
  Write(manager, fmt::format("Before level loaded. Handle {0}", ToString(handle)));
}
void WorldGraphManagerGUI::OnLevelAfterLoad(Manager* manager, SceneHandle* handle, Engine::Scene scene) {
  Write(manager, fmt::format("After level loaded. Handle {0}, scene {1}", ToString(handle), SceneText(scene)));
}
void WorldGraphManagerGUI::OnEnvironmentBeforeLoad(Manager* manager, SceneHandle* handle) {
  Write(manager, fmt::format("Before environment loaded. Handle {0}", ToString(handle)));
}
void WorldGraphManagerGUI::OnEnvironmentAfterLoad(Manager* manager, SceneHandle* handle, Engine::Scene scene) {
  Write(manager, fmt::format("After environment loaded. Handle {0}, scene {1}", ToString(handle), SceneText(scene)));
}
void WorldGraphManagerGUI::OnBeforeLevelCompletion(Manager* manager, SceneHandle* handle, Engine::Scene scene) {
  Write(manager, fmt::format("Before level completed. Handle {0}, scene {1}", ToString(handle), SceneText(scene)));
}
void WorldGraphManagerGUI::OnAfterLevelCompletion(Manager* manager, SceneHandle* handle, Engine::Scene scene) {
  Write(manager, fmt::format("After level completed. Handle {0}, scene {1}", ToString(handle), SceneText(scene)));
}
void WorldGraphManagerGUI::OnBeforeLevelReload(Manager* manager, SceneHandle* handle, Engine::Scene scene) {
  Write(manager, fmt::format("Before level reload. Handle {0}, scene {1}", ToString(handle), SceneText(scene)));
}

void WorldGraphManagerGUI::OnGUI() {
  Engine::Rect rect{50.f, 50.f, 800.f, 100.f};
  // Moves down before it returns, so the first row sits at y 160, not 50. A step of 110 is the
  // height of 100 plus a gap of 10: the buttons are at 160, 270 and 380, the labels run from 490
  // to 930.
  auto next = [&rect] {
    rect.y += 110.f;
    return rect;
  };
  // The buttons raise the level manager's error when no manager is current.
  if (Engine::GUI::Button(next(), "Load next", ButtonStyle())) Manager::TryLoadNextLevel();
  if (Engine::GUI::Button(next(), "Reload", ButtonStyle())) Manager::TryReloadLevel();
  if (Engine::GUI::Button(next(), "Complete", ButtonStyle())) Manager::TryCompleteLevel();

  const Manager::SceneWorkflow& level = Manager::Level();
  const Manager::SceneWorkflow& environment = Manager::Environment();
  auto label = [&](const char* text, const std::string& value) {
    label_.assign(text);
    label_.append(value);
    Engine::GUI::Label(next(), label_, LabelStyle());
  };
  // Returns a reference, so the null case needs a string that outlives the call.
  auto nameOf = [](const Engine::Object* o) -> const std::string& {
    static const std::string none;
    return o ? o->name() : none;
  };
  // A slot that is loading has its handle but no scene yet, so this label can be blank while the
  // next one already shows a name.
  label("Loaded level scene: ", level.Scene() ? level.Scene()->name() : std::string());
  label("Loaded level handle: ", nameOf(level.Handle()));
  label("Loaded environment scene: ", environment.Scene() ? environment.Scene()->name() : std::string());
  label("Loaded environment handle: ", nameOf(environment.Handle()));
  label("Current graph manager: ", nameOf(Manager::CurrentManager()));
}

}  // namespace Tarnwick::SceneManagement::Runtime::Debug
