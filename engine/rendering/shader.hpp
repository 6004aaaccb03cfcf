#pragma once
// Shaders as the game sees them: a list of properties, each with a name, a
// kind and flags, and the process-wide integer ids of property names.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/asset.hpp"
#include "engine/math_types.hpp"

namespace Engine {

enum class ShaderPropertyType : std::int32_t { Color = 0, Vector = 1, Float = 2, Range = 3, Texture = 4, Int = 5 };
ENGINE_ENUM_TYPE(ShaderPropertyType)

// Bits of a property's flags; a property may carry several.
enum class ShaderPropertyFlags : std::int32_t { None = 0, MainTexture = 128, MainColor = 256 };
ENGINE_ENUM_TYPE(ShaderPropertyFlags)

constexpr ShaderPropertyFlags operator|(ShaderPropertyFlags a, ShaderPropertyFlags b) {
  return static_cast<ShaderPropertyFlags>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr ShaderPropertyFlags operator&(ShaderPropertyFlags a, ShaderPropertyFlags b) {
  return static_cast<ShaderPropertyFlags>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}

// One declared property, as authored.
struct ShaderProperty {
  ENGINE_TYPE(ShaderProperty)
 public:
  std::string name;
  ShaderPropertyType type = ShaderPropertyType::Float;
  ShaderPropertyFlags flags = ShaderPropertyFlags::None;
  std::string description;  // the label authoring tools show
};

class Shader final : public Asset {
  ENGINE_OBJECT(Shader, Asset)
 public:
  Shader() = default;

  // The id of a property name: equal names give equal ids for the life of
  // the process; never 0. Thread-safe.
  static int PropertyToID(std::string_view name);
  // The name an id was made from; empty for an id no name gave.
  static std::string PropertyName(int nameID);

  int GetPropertyCount() const { return static_cast<int>(properties_.size()); }
  // Index-based queries raise ArgumentOutOfRangeError outside [0, count).
  const std::string& GetPropertyName(int index) const;
  int GetPropertyNameId(int index) const;
  ShaderPropertyType GetPropertyType(int index) const;
  ShaderPropertyFlags GetPropertyFlags(int index) const;
  const std::string& GetPropertyDescription(int index) const;
  // -1 when the shader declares no such property.
  int FindPropertyIndex(std::string_view name) const;

  const std::vector<ShaderProperty>& properties() const { return properties_; }
  void SetProperties(std::vector<ShaderProperty> properties) { properties_ = std::move(properties); }
  void AddProperty(std::string name, ShaderPropertyType type, ShaderPropertyFlags flags = ShaderPropertyFlags::None,
                   std::string description = {});

  // Values and keywords every shader sees. Unset values read as zero.
  static void SetGlobalVector(int nameID, const Vector4& value);
  static void SetGlobalVector(std::string_view name, const Vector4& value) { SetGlobalVector(PropertyToID(name), value); }
  static Vector4 GetGlobalVector(int nameID);
  static Vector4 GetGlobalVector(std::string_view name) { return GetGlobalVector(PropertyToID(name)); }
  static void SetGlobalMatrix(int nameID, const Matrix4x4& value);
  static void SetGlobalMatrix(std::string_view name, const Matrix4x4& value) { SetGlobalMatrix(PropertyToID(name), value); }
  static Matrix4x4 GetGlobalMatrix(int nameID);
  static Matrix4x4 GetGlobalMatrix(std::string_view name) { return GetGlobalMatrix(PropertyToID(name)); }
  static void EnableKeyword(std::string_view keyword);
  static void DisableKeyword(std::string_view keyword);
  static bool IsKeywordEnabled(std::string_view keyword);

 private:
  const ShaderProperty& At(int index) const;
  std::vector<ShaderProperty> properties_;
};

}  // namespace Engine
