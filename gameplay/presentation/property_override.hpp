#pragma once
// One shader property a colour scheme writes into a shared material: its
// name and the value to write. PropertyOverrideBase is the untyped face
// (registered as "...PropertyOverride"), PropertyOverride<T> holds the
// value; concrete kinds read and write it on a material. Schemes keep them
// as polymorphic entries ({"type": "Game.Scripts.Runtime.ColorSchemes.ColorOverride",
// "fields": {"_shaderPropertyPath": "_Color", "_value": {"r": 1, ...}}}).

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/rendering/material.hpp"
#include "engine/rendering/texture.hpp"
#include "engine/value.hpp"

namespace Game::Scripts::Runtime::ColorSchemes {

class PropertyOverrideBase {
  ENGINE_TYPE(PropertyOverrideBase)
 public:
  virtual ~PropertyOverrideBase() = default;
  virtual const Engine::TypeInfo& GetType() const = 0;

  // The property name equals the text (ordinal).
  virtual bool IsMatch(std::string_view searchString) const { return _shaderPropertyPath == searchString; }
  // The value to write, boxed; setting another type raises InvalidCastError.
  virtual Engine::Value Value() const = 0;
  virtual void SetValue(const Engine::Value& value) = 0;
  // The material's current value of the property.
  virtual Engine::Value GetValue(const Engine::Material& material) const = 0;
  virtual void SetValue(Engine::Material& material, const Engine::Value& value) const = 0;
  virtual const Engine::TypeInfo& GetGenericType() const = 0;
  // Whether the palette shader's property at that index can take this kind.
  virtual bool IsValidProperty(int propertyIndex) const = 0;
  // A new override of the same kind with the same property and value.
  virtual std::shared_ptr<PropertyOverrideBase> Copy() const = 0;

  void ApplyValueToMaterial(Engine::Material& material) const { SetValue(material, Value()); }
  void LoadValueFromMaterial(const Engine::Material& material) { SetValue(GetValue(material)); }

  // An authoring choice: "<name><separator><description>" shown, the name chosen.
  struct PropertyChoice {
    std::string label;
    std::string value;
  };
  static constexpr std::string_view kChoiceSeparator = " : ";
  // The palette shader's properties this kind can take; none without a
  // palette material (or a palette material without a shader).
  std::optional<std::vector<PropertyChoice>> PropertyValues() const;

  // Authored. The palette lists the choices while authoring; validation
  // keeps it equal to the owning entry's material.
  Engine::Ref<Engine::Material> _paletteMaterial;
  std::string _shaderPropertyPath;

 protected:
  PropertyOverrideBase() = default;
  explicit PropertyOverrideBase(std::string shaderPropertyPath) : _shaderPropertyPath(std::move(shaderPropertyPath)) {}
  PropertyOverrideBase(const PropertyOverrideBase&) = default;
  PropertyOverrideBase& operator=(const PropertyOverrideBase&) = default;

  // The palette shader's property type at the index; false outside the shader.
  bool PaletteHasType(int propertyIndex, Engine::ShaderPropertyType type) const;
};

// An override holding a T (a colour, or an engine object such as a texture,
// kept by handle).
template <typename T>
class PropertyOverride : public PropertyOverrideBase {
 public:
  using Stored = std::conditional_t<std::is_base_of_v<Engine::Object, T>, Engine::Ref<T>, T>;

  Engine::Value Value() const final { return Engine::ToValue(_value); }
  void SetValue(const Engine::Value& value) final { _value = Engine::FromValue<Stored>(value); }
  using PropertyOverrideBase::SetValue;
  const Engine::TypeInfo& GetGenericType() const final { return Engine::TypeOf<T>(); }

  Stored _value{};

 protected:
  PropertyOverride() = default;
  PropertyOverride(std::string shaderPropertyPath, Stored value)
      : PropertyOverrideBase(std::move(shaderPropertyPath)), _value(std::move(value)) {}
};

// Writes a colour property; red and "_Color" by default.
class ColorOverride final : public PropertyOverride<Engine::Color> {
  ENGINE_TYPE(ColorOverride)
 public:
  static constexpr const char* kDefaultProperty = "_Color";
  ColorOverride() : PropertyOverride(kDefaultProperty, Engine::Color(1.f, 0.f, 0.f, 1.f)) {}
  using PropertyOverride::SetValue;

  const Engine::TypeInfo& GetType() const override { return StaticType(); }
  Engine::Value GetValue(const Engine::Material& material) const override;
  void SetValue(Engine::Material& material, const Engine::Value& value) const override;
  bool IsValidProperty(int propertyIndex) const override;
  std::shared_ptr<PropertyOverrideBase> Copy() const override { return std::make_shared<ColorOverride>(*this); }
};

// Writes a texture property; none and "_MainTex" by default.
class TextureOverride final : public PropertyOverride<Engine::Texture> {
  ENGINE_TYPE(TextureOverride)
 public:
  static constexpr const char* kDefaultProperty = "_MainTex";
  TextureOverride() : PropertyOverride(kDefaultProperty, {}) {}
  using PropertyOverride::SetValue;

  const Engine::TypeInfo& GetType() const override { return StaticType(); }
  Engine::Value GetValue(const Engine::Material& material) const override;
  void SetValue(Engine::Material& material, const Engine::Value& value) const override;
  bool IsValidProperty(int propertyIndex) const override;
  std::shared_ptr<PropertyOverrideBase> Copy() const override { return std::make_shared<TextureOverride>(*this); }
};

}  // namespace Game::Scripts::Runtime::ColorSchemes
