/*
 * Writes lists of shader property values into shared materials, or reads the materials' current
 * values back into those lists. Enabling a manager runs its scheme, which walks its entries in
 * list order, and each entry hands its material to its property overrides. When two entries write
 * the same property of one material, the later one wins.
 */
#include "gameplay/presentation/color_scheme.hpp"

namespace Game::Scripts::Runtime::ColorSchemes {

ENGINE_REGISTER(MaterialOverride, "Game.Scripts.Runtime.ColorSchemes.MaterialOverride", "Game.Scripts.Runtime",
                .Field("_material", &MaterialOverride::_material)
                .Field("_propertyOverrides", &MaterialOverride::_propertyOverrides))
ENGINE_REGISTER(ColorScheme, "Game.Scripts.Runtime.ColorSchemes.ColorScheme", "Game.Scripts.Runtime",
                .Field("_materialOverrides", &ColorScheme::_materialOverrides)
                .Field("_fogOverride", &ColorScheme::_fogOverride))
ENGINE_REGISTER(ColorSchemesManager, "Game.Scripts.Runtime.ColorSchemes.ColorSchemesManager", "Game.Scripts.Runtime",
                .Field("_scheme", &ColorSchemesManager::_scheme))

MaterialOverride::MaterialOverride(const MaterialOverride& other) : _material(other._material) {
  _propertyOverrides.reserve(other._propertyOverrides.size());
  // Goes through the virtual Copy because the entries are shared pointers: a plain vector copy
  // would leave both objects editing the same overrides.
  for (const auto& property : other._propertyOverrides) _propertyOverrides.push_back(property ? property->Copy() : nullptr);
}

MaterialOverride& MaterialOverride::operator=(const MaterialOverride& other) {
  // The deep copy is built first and then moved in, so an exception while copying leaves this
  // object unchanged.
  if (this != &other) *this = MaterialOverride(other);
  return *this;
}

void MaterialOverride::Apply() const {
  Engine::Material* material = _material.Get();
  if (!material) return;
  for (const auto& property : _propertyOverrides)
    if (property) property->ApplyValueToMaterial(*material);
}

void MaterialOverride::Load() {
  const Engine::Material* material = _material.Get();
  if (!material) return;
  for (const auto& property : _propertyOverrides)
    if (property) property->LoadValueFromMaterial(*material);
}

void MaterialOverride::OnValidate() {
  // An entry without a material passes that on too, which clears the palettes.
  for (const auto& property : _propertyOverrides)
    if (property) property->_paletteMaterial = _material;
}

bool MaterialOverride::IsMatch(std::string_view searchString) const {
  const Engine::Material* material = _material.Get();
  return material && material->name() == searchString;
}

void ColorScheme::ApplySchemeMaterials() const {
  for (const MaterialOverride& entry : _materialOverrides) entry.Apply();
}

void ColorScheme::LoadValues() {
  for (MaterialOverride& entry : _materialOverrides) entry.Load();
}

void ColorScheme::OnValidate() {
  for (MaterialOverride& entry : _materialOverrides) entry.OnValidate();
}

void ColorSchemesManager::OnEnable() {
  // Only the materials are written here; the scheme's fog needs its own call to ApplySchemeFog.
  if (const ColorScheme* scheme = _scheme.Get()) scheme->ApplySchemeMaterials();
}

}  // namespace Game::Scripts::Runtime::ColorSchemes
