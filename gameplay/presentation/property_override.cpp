/*
 * Moves shader property values between materials and overrides, and lists the properties an
 * override may target. The base class drives both directions through boxed values, while the
 * colour and texture kinds supply the typed material calls. What GetValue boxes must be the type
 * the override stores, because loading feeds it straight into the unboxing SetValue. The palette
 * material serves the listing and type checks; values go to the material passed in.
 */
#include "gameplay/presentation/property_override.hpp"

#include "engine/rendering/shader.hpp"

namespace Game::Scripts::Runtime::ColorSchemes {

ENGINE_REGISTER(PropertyOverrideBase, "Game.Scripts.Runtime.ColorSchemes.PropertyOverride", "Game.Scripts.Runtime",
                .Field("_paletteMaterial", &PropertyOverrideBase::_paletteMaterial)
                .Field("_shaderPropertyPath", &PropertyOverrideBase::_shaderPropertyPath))
ENGINE_REGISTER(ColorOverride, "Game.Scripts.Runtime.ColorSchemes.ColorOverride", "Game.Scripts.Runtime",
                .Base<PropertyOverrideBase>()
                .Field("_value", &ColorOverride::_value))
ENGINE_REGISTER(TextureOverride, "Game.Scripts.Runtime.ColorSchemes.TextureOverride", "Game.Scripts.Runtime",
                .Base<PropertyOverrideBase>()
                .Field("_value", &TextureOverride::_value))

std::optional<std::vector<PropertyOverrideBase::PropertyChoice>> PropertyOverrideBase::PropertyValues() const {
  const Engine::Material* palette = _paletteMaterial.Get();
  const Engine::Shader* shader = palette ? palette->shader() : nullptr;
  // No shader gives nullopt, whereas a shader without a fitting property gives an empty list, so
  // callers can tell the two apart.
  if (!shader) return std::nullopt;
  std::vector<PropertyChoice> choices;
  for (int i = 0; i < shader->GetPropertyCount(); ++i) {
    // A virtual call, so each kind filters the list by its own property type.
    if (!IsValidProperty(i)) continue;
    const std::string& name = shader->GetPropertyName(i);
    // A property _Color described as Tint gets the label "_Color : Tint" and the value "_Color".
    choices.push_back({name + std::string(kChoiceSeparator) + shader->GetPropertyDescription(i), name});
  }
  return choices;
}

bool PropertyOverrideBase::PaletteHasType(int propertyIndex, Engine::ShaderPropertyType type) const {
  const Engine::Material* palette = _paletteMaterial.Get();
  const Engine::Shader* shader = palette ? palette->shader() : nullptr;
  if (!shader || propertyIndex < 0 || propertyIndex >= shader->GetPropertyCount()) return false;
  return shader->GetPropertyType(propertyIndex) == type;
}

Engine::Value ColorOverride::GetValue(const Engine::Material& material) const {
  return Engine::ToValue(material.GetColor(_shaderPropertyPath));
}

void ColorOverride::SetValue(Engine::Material& material, const Engine::Value& value) const {
  material.SetColor(_shaderPropertyPath, Engine::FromValue<Engine::Color>(value));
}

bool ColorOverride::IsValidProperty(int propertyIndex) const {
  return PaletteHasType(propertyIndex, Engine::ShaderPropertyType::Color);
}

Engine::Value TextureOverride::GetValue(const Engine::Material& material) const {
  // Boxed as a Ref, not a raw pointer, to match the stored type that the override unboxes when
  // loading.
  return Engine::ToValue(Engine::Ref<Engine::Texture>(material.GetTexture(_shaderPropertyPath)));
}

void TextureOverride::SetValue(Engine::Material& material, const Engine::Value& value) const {
  material.SetTexture(_shaderPropertyPath, Engine::FromValue<Engine::Ref<Engine::Texture>>(value).Get());
}

bool TextureOverride::IsValidProperty(int propertyIndex) const {
  return PaletteHasType(propertyIndex, Engine::ShaderPropertyType::Texture);
}

}  // namespace Game::Scripts::Runtime::ColorSchemes
