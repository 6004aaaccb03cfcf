/*
 * Collects functions marked as debug-panel buttons and serves the ones the settings list, grouped
 * by panel name. Static initialisers fill a registry through Register; before the first scene
 * Init_Build matches the settings entries against it and caches the result in a table. Panels then
 * read the table through GetBindingsForPanel, so a lookup sees nothing until the cache has been
 * built.
 */
#include "debug/static_binder.hpp"

#include "engine/player.hpp"

namespace Tarnwick::Core::Runtime::Debugging::Binding {

namespace {
struct Registered {
  SerializableMethodInfo info;
  void (*function)();
  DebugPanelButtonAttribute attribute;
};
// A function-local static is built on first use, so Register works from any file's static
// initialiser, whatever order those run in.
std::vector<Registered>& Registry() {
  static std::vector<Registered> registry;
  return registry;
}
DebugPanelStaticBinder::PanelToAttributes& Table() {
  static DebugPanelStaticBinder::PanelToAttributes table;
  return table;
}
std::string Join(const std::vector<std::string>& groups, const std::string& button) {
  std::string path;
  for (auto& g : groups) path += g + "/";
  return path + button;
}
}  // namespace

// Only the table is reset. The registry stays, because static initialisers run once and could not
// fill it again for the next Init_Build.
ENGINE_STATIC_RESET([] { Table().clear(); })
ENGINE_LOAD_HOOK(Engine::LoadPhase::BeforeFirstScene, &DebugPanelStaticBinder::Init_Build)

std::vector<std::string> DebugPanelButtonAttribute::SplitPath(const std::string& path) {
  // "A//B/" gives "A" and "B": the gap between the slashes and the end after the last one have no
  // length and are dropped. An empty path gives an empty list.
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= path.size()) {
    const auto slash = path.find('/', start);
    const auto end = slash == std::string::npos ? path.size() : slash;
    if (end > start) out.push_back(path.substr(start, end - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return out;
}

DebugPanelButtonAttribute::DebugPanelButtonAttribute(const std::string& p) : path(SplitPath(p)) {}
DebugPanelButtonAttribute::DebugPanelButtonAttribute(std::string t, const std::string& p)
    : tab(std::move(t)), path(SplitPath(p)) {}
DebugPanelButtonAttribute::DebugPanelButtonAttribute(std::string panel, std::string t, const std::string& p)
    : debugPanelName(std::move(panel)), tab(std::move(t)), path(SplitPath(p)) {}
// Joining and splitting again treats slashes inside names as separators too: groups {"A/B", "C"}
// with button "D" give A, B, C, D.
DebugPanelButtonAttribute::DebugPanelButtonAttribute(const std::vector<std::string>& groups, const std::string& button)
    : path(SplitPath(Join(groups, button))) {}
DebugPanelButtonAttribute::DebugPanelButtonAttribute(std::string t, const std::vector<std::string>& groups,
                                                     const std::string& button)
    : tab(std::move(t)), path(SplitPath(Join(groups, button))) {}
DebugPanelButtonAttribute::DebugPanelButtonAttribute(std::string panel, std::string t,
                                                     const std::vector<std::string>& groups, const std::string& button)
    : debugPanelName(std::move(panel)), tab(std::move(t)), path(SplitPath(Join(groups, button))) {}

bool DebugPanelStaticBinder::Register(SerializableMethodInfo info, void (*function)(),
                                      DebugPanelButtonAttribute attribute) {
  Registry().push_back(Registered{std::move(info), function, std::move(attribute)});
  // The constant result lets DEBUG_PANEL_BUTTON run the call as the initialiser of a static
  // variable.
  return true;
}

void DebugPanelStaticBinder::Init_Build() { Cache(FindAllMethods_Build()); }

std::vector<StaticBindedButton> DebugPanelStaticBinder::FindAllMethods_Build() {
  std::vector<StaticBindedButton> out;
  const auto* settings = DebugPanelProjectSettings::Get();
  if (!settings) return out;
  // The settings decide both selection and order. An entry without a registered function is
  // skipped, the first match wins if several are registered, and an entry listed twice yields two
  // buttons.
  for (const SerializableMethodInfo& entry : settings->_staticBindedMethods)
    for (const Registered& r : Registry())
      if (r.info == entry && r.function) {
        out.push_back(StaticBindedButton{r.attribute, r.info, r.function});
        break;
      }
  return out;
}

void DebugPanelStaticBinder::Cache(const std::vector<StaticBindedButton>& methods) {
  // Built aside and moved in whole, so bindings from an earlier call do not linger.
  PanelToAttributes table;
  for (const auto& m : methods) table[m.attribute.debugPanelName].push_back(m);
  Table() = std::move(table);
}

const std::vector<StaticBindedButton>& DebugPanelStaticBinder::GetBindingsForPanel(const std::string& panelName) {
  static const std::vector<StaticBindedButton> none;
  // A panel with bindings of its own gets just those; the fallback list is never merged in. The
  // reference points into the table, so do not hold it across a Cache call or a static reset.
  auto it = Table().find(panelName);
  if (it != Table().end()) return it->second;
  it = Table().find("");
  return it != Table().end() ? it->second : none;
}

std::vector<SerializableMethodInfo> DebugPanelStaticBinder::GetSerializableMethods() {
  std::vector<SerializableMethodInfo> out;
  // Covers the cached bindings, not all registered functions, and follows the map's panel-name
  // order instead of the settings order.
  for (auto& [panel, buttons] : Table())
    for (auto& b : buttons) out.push_back(b.info);
  return out;
}

}  // namespace Tarnwick::Core::Runtime::Debugging::Binding
