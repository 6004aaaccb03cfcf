#pragma once
// Recolouring a level without new art: a colour scheme lists shared
// materials and, for each, shader properties to write into the material
// asset itself (so every renderer using it changes at once), plus an
// optional override of the scene's fog. Nothing restores the old values.
//
// Content form:
//   {"type": "Game.Scripts.Runtime.ColorSchemes.ColorScheme", "name": "Dusk",
//    "fields": {"_materialOverrides": [{"_material": {"asset": "materials/ground"},
//                 "_propertyOverrides": [{"type": "Game.Scripts.Runtime.ColorSchemes.ColorOverride",
//                                         "fields": {"_shaderPropertyPath": "_Color", "_value": [1, 0.5, 0, 1]}}]}],
//               "_fogOverride": {"_overrideType": "Enable", "_mode": "Linear", "_start": 10, "_end": 80}}}

#include <memory>
#include <ranges>
#include <string_view>
#include <vector>

#include "engine/asset.hpp"
#include "engine/component.hpp"
#include "gameplay/presentation/fog_override.hpp"
#include "gameplay/presentation/property_override.hpp"
#include "meta/themes/theme_color_scheme.hpp"

namespace Game::Scripts::Runtime::ColorSchemes {

// One shared material and the properties to write into it, in order.
class MaterialOverride {
  ENGINE_TYPE(MaterialOverride)
 public:
  MaterialOverride() = default;
  // The same material, and a new override of the same kind, property and
  // value for each of the other's (missing entries stay missing).
  MaterialOverride(const MaterialOverride& other);
  MaterialOverride& operator=(const MaterialOverride& other);
  MaterialOverride(MaterialOverride&&) noexcept = default;
  MaterialOverride& operator=(MaterialOverride&&) noexcept = default;

  Engine::Material* Material() const { return _material.Get(); }

  // Writes every property override into the material; nothing without one.
  void Apply() const;
  // Reads every property override's value from the material.
  void Load();
  // Points every property override's palette at the material.
  void OnValidate();
  // The material exists and its name equals the text (ordinal).
  bool IsMatch(std::string_view searchString) const;

  // Authored.
  Engine::Ref<Engine::Material> _material;
  std::vector<std::shared_ptr<PropertyOverrideBase>> _propertyOverrides;
};

class ColorScheme : public Engine::Asset, public Themes::IThemeColorScheme {
  ENGINE_OBJECT(ColorScheme, Engine::Asset)
 public:
  ColorScheme() = default;

  // Every material override in list order (the fog is left alone).
  void ApplySchemeMaterials() const override;
  void ApplySchemeFog() const override { _fogOverride.Apply(); }
  void ApplyScheme() const {
    ApplySchemeMaterials();
    ApplySchemeFog();
  }
  // Reads the materials' current values into the scheme.
  void LoadValues();
  // The material of every override that has one, in list order, lazily.
  auto GetUsedMaterials() const {
    return _materialOverrides | std::views::transform([](const MaterialOverride& o) { return o.Material(); }) |
           std::views::filter([](const Engine::Material* m) { return m != nullptr; });
  }
  void OnValidate();

  // Authored.
  std::vector<MaterialOverride> _materialOverrides;
  FogOverride _fogOverride;
};

// Applies its scheme's materials when enabled.
class ColorSchemesManager : public Engine::Component {
  ENGINE_OBJECT(ColorSchemesManager, Engine::Component)
 public:
  ColorSchemesManager() = default;
  void OnEnable() override;

  // Authored.
  Engine::Ref<ColorScheme> _scheme;
};

}  // namespace Game::Scripts::Runtime::ColorSchemes
