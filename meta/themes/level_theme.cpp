/*
 * Places a theme's decorations in the scene and applies its colour scheme. Anchor objects enter a
 * shared registry under their anchor in Awake and leave it when destroyed. A theme switches off
 * the children of the registered objects, then copies its templates under the objects that match
 * its anchors. The scheme's materials follow at once, while its fog is handed back as a step that
 * the caller runs when it is ready.
 */
#include "meta/themes/level_theme.hpp"

#include <algorithm>

#include "engine/log.hpp"
#include "engine/player.hpp"

namespace Game::Scripts::Runtime::Themes {

ENGINE_REGISTER(ThemeAnchor, "Game.Scripts.Runtime.Themes.ThemeAnchor", "Game.Scripts.Runtime")
ENGINE_REGISTER(ThemeAnchorObject, "Game.Scripts.Runtime.Themes.ThemeAnchorObject", "Game.Scripts.Runtime",
                .Field("_themeAnchor", &ThemeAnchorObject::_themeAnchor))
ENGINE_REGISTER(LevelTheme::AnchorData, "Game.Scripts.Runtime.Themes.LevelTheme+AnchorData", "Game.Scripts.Runtime",
                .Field("Anchor", &LevelTheme::AnchorData::Anchor)
                .Field("Templates", &LevelTheme::AnchorData::Templates))
ENGINE_REGISTER(LevelTheme, "Game.Scripts.Runtime.Themes.LevelTheme", "Game.Scripts.Runtime",
                .Field("_icon", &LevelTheme::_icon)
                .Field("_colorScheme", &LevelTheme::_colorScheme)
                .Field("_anchorDatas", &LevelTheme::_anchorDatas))

namespace {
using Registry = std::map<Engine::Ref<ThemeAnchor>, std::vector<Engine::Ref<ThemeAnchorObject>>, Engine::RefOrder>;
Registry& Anchors() {
  static Registry registry;
  return registry;
}
ENGINE_STATIC_RESET([] { Anchors().clear(); })
}  // namespace

void ThemeAnchorObject::Awake() {
  // An object without an anchor stays out of the registry, so DisableAll leaves its children
  // alone.
  if (!_themeAnchor) return;
  // Keeps the key used here, so OnDestroy finds the same entry even if _themeAnchor is changed
  // meanwhile.
  registeredAs_ = _themeAnchor;
  auto& objects = Anchors()[registeredAs_];
  if (std::find(objects.begin(), objects.end(), Engine::Ref<ThemeAnchorObject>(this)) == objects.end())
    objects.emplace_back(this);
}

void ThemeAnchorObject::OnDestroy() {
  auto found = Anchors().find(registeredAs_);
  if (found == Anchors().end()) return;
  // This object reads as none from the moment it was destroyed.
  std::erase_if(found->second, [](const Engine::Ref<ThemeAnchorObject>& ref) { return !ref; });
  if (found->second.empty()) Anchors().erase(found);
}

std::vector<ThemeAnchorObject*> ThemeAnchorObject::ObjectsOf(const ThemeAnchor* anchor) {
  std::vector<ThemeAnchorObject*> out;
  // The cast only serves to build a lookup key; the anchor is not modified.
  auto found = Anchors().find(Engine::Ref<ThemeAnchor>(const_cast<ThemeAnchor*>(anchor)));
  if (found == Anchors().end()) return out;
  for (const auto& ref : found->second)
    if (ThemeAnchorObject* object = ref.Get()) out.push_back(object);
  return out;
}

void ThemeAnchorObject::DisableAll() {
  for (const auto& [anchor, objects] : Anchors())
    for (const auto& ref : objects)
      if (ThemeAnchorObject* object = ref.Get())
        for (Engine::Transform* child : object->transform()->children()) child->gameObject()->SetActive(false);
}

void ThemeAnchorObject::Add(const ThemeAnchor* anchor, const std::vector<Engine::Ref<Engine::Prefab>>& templates) {
  // Three templates and two live objects give six copies. A missing template is logged and the
  // rest are still placed.
  for (const auto& objectTemplate : templates) Add(anchor, objectTemplate.Get());
}

void ThemeAnchorObject::Add(const ThemeAnchor* anchor, const Engine::Prefab* objectTemplate) {
  if (!Engine::IsAlive(objectTemplate)) {
    Engine::Debug::LogError("ThemeAnchorObject: a theme template is missing; nothing is placed");
    return;
  }
  // ObjectsOf returns a list of its own, so a copy that registers an anchor object of its own in
  // Awake does not disturb this loop.
  for (ThemeAnchorObject* object : ObjectsOf(anchor)) Engine::Instantiate(objectTemplate, object->transform());
}

const IThemeColorScheme* LevelTheme::ColorScheme() const {
  // The cast gives null both for an unset field and for an asset that is no scheme.
  return dynamic_cast<const IThemeColorScheme*>(_colorScheme.Get());
}

void LevelTheme::ApplyThemeObjects() const {
  // Must come before the placing: new copies become children of the same anchor objects and would
  // be switched off too.
  ThemeAnchorObject::DisableAll();
  for (const AnchorData& data : _anchorDatas) ThemeAnchorObject::Add(data.Anchor.Get(), data.Templates);
}

LevelTheme::FogStep LevelTheme::ApplyThemeDeferringFog() const {
  ApplyThemeObjects();
  const IThemeColorScheme* scheme = ColorScheme();
  if (!scheme) return {};
  scheme->ApplySchemeMaterials();
  // The scheme is an asset: it lives for the run, but is looked up again.
  return [ref = _colorScheme] {
    if (const auto* later = dynamic_cast<const IThemeColorScheme*>(ref.Get())) later->ApplySchemeFog();
  };
}

void LevelTheme::ApplyTheme() const {
  // The step is empty without a scheme, and calling an empty std::function throws, hence the test.
  if (FogStep fog = ApplyThemeDeferringFog()) fog();
}

}  // namespace Game::Scripts::Runtime::Themes
