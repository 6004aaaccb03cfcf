#pragma once
// Level themes: decorative objects placed at named anchors of a scene, and a
// colour scheme (materials at once, fog once the scene has loaded). Anchor
// objects register themselves by their anchor while they live; a theme
// deactivates what earlier themes placed (never destroying it) and places
// new copies of its own templates under every live anchor object.

#include <functional>
#include <map>
#include <vector>

#include "engine/asset.hpp"
#include "engine/content.hpp"
#include "engine/rendering/sprite.hpp"
#include "meta/themes/theme_color_scheme.hpp"

namespace Game::Scripts::Runtime::Themes {

// An identity shared by anchor objects and themes.
class ThemeAnchor final : public Engine::Asset {
  ENGINE_OBJECT(ThemeAnchor, Engine::Asset)
};

// Where theme objects go in a scene.
class ThemeAnchorObject final : public Engine::Component {
  ENGINE_OBJECT(ThemeAnchorObject, Engine::Component)
 public:
  void Awake() override;
  void OnDestroy() override;

  // Deactivates every child of every registered anchor object.
  static void DisableAll();
  // One new copy of each template under every live anchor object of the
  // anchor; nothing for an anchor without one.
  static void Add(const ThemeAnchor* anchor, const std::vector<Engine::Ref<Engine::Prefab>>& templates);
  static void Add(const ThemeAnchor* anchor, const Engine::Prefab* objectTemplate);
  // The live anchor objects of the anchor, in registration order.
  static std::vector<ThemeAnchorObject*> ObjectsOf(const ThemeAnchor* anchor);

  // Authored.
  Engine::Ref<ThemeAnchor> _themeAnchor;

 private:
  Engine::Ref<ThemeAnchor> registeredAs_;
};

class LevelTheme final : public Engine::Asset {
  ENGINE_OBJECT(LevelTheme, Engine::Asset)
 public:
  struct AnchorData {
    ENGINE_TYPE(AnchorData)
   public:
    Engine::Ref<ThemeAnchor> Anchor;
    std::vector<Engine::Ref<Engine::Prefab>> Templates;
  };
  // The fog step handed back for later; empty without a scheme.
  using FogStep = std::function<void()>;

  Engine::Sprite* Icon() const { return _icon.Get(); }
  const std::vector<AnchorData>& GetAnchors() const { return _anchorDatas; }
  // The colour scheme, when one is set and it is a scheme.
  const IThemeColorScheme* ColorScheme() const;

  // DisableAll, then every anchor entry in order.
  void ApplyThemeObjects() const;
  // The objects and the scheme's materials at once; the fog step for later.
  FogStep ApplyThemeDeferringFog() const;
  // The same, with the fog at once.
  void ApplyTheme() const;

  // Authored.
  Engine::Ref<Engine::Sprite> _icon;
  Engine::Ref<Engine::Asset> _colorScheme;
  std::vector<AnchorData> _anchorDatas;
};

}  // namespace Game::Scripts::Runtime::Themes
