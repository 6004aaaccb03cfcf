#pragma once
// A material: a shader and the values of its properties, by id or by name.
// Values not set read as the kind's zero (see material_property_block.hpp).

#include <string>
#include <string_view>
#include <vector>

#include "engine/asset.hpp"
#include "engine/rendering/keywords.hpp"
#include "engine/rendering/material_property_block.hpp"
#include "engine/rendering/shader.hpp"

namespace Engine {

class Material final : public Asset {
  ENGINE_OBJECT(Material, Asset)
 public:
  Material() = default;

  // New materials owned by the world: one with a shader and no values, or a
  // copy of `source` (same shader, name and values).
  static Material* Create(Shader* shader);
  static Material* Create(const Material& source);

  Shader* shader() const { return shader_.Get(); }
  void SetShader(Shader* shader) { shader_ = shader; }

  void SetFloat(int nameID, float value) { values_.SetFloat(nameID, value); }
  void SetInt(int nameID, int value) { values_.SetInt(nameID, value); }
  void SetColor(int nameID, Color value) { values_.SetColor(nameID, value); }
  void SetVector(int nameID, Vector4 value) { values_.SetVector(nameID, value); }
  void SetTexture(int nameID, Texture* value) { values_.SetTexture(nameID, value); }
  void SetFloat(std::string_view name, float value) { values_.SetFloat(name, value); }
  void SetInt(std::string_view name, int value) { values_.SetInt(name, value); }
  void SetColor(std::string_view name, Color value) { values_.SetColor(name, value); }
  void SetVector(std::string_view name, Vector4 value) { values_.SetVector(name, value); }
  void SetTexture(std::string_view name, Texture* value) { values_.SetTexture(name, value); }

  float GetFloat(int nameID) const { return values_.GetFloat(nameID); }
  int GetInt(int nameID) const { return values_.GetInt(nameID); }
  Color GetColor(int nameID) const { return values_.GetColor(nameID); }
  Vector4 GetVector(int nameID) const { return values_.GetVector(nameID); }
  Texture* GetTexture(int nameID) const { return values_.GetTexture(nameID); }
  float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
  int GetInt(std::string_view name) const { return GetInt(Shader::PropertyToID(name)); }
  Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
  Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
  Texture* GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToID(name)); }

  // Declared by the shader, or holding a value of any kind.
  bool HasProperty(int nameID) const;
  bool HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }

  const MaterialPropertyBlock& values() const { return values_; }

  // Shader keywords of this material (authored as "keywords").
  void EnableKeyword(std::string_view keyword) { keywords_.Enable(keyword); }
  void DisableKeyword(std::string_view keyword) { keywords_.Disable(keyword); }
  bool IsKeywordEnabled(std::string_view keyword) const { return keywords_.IsEnabled(keyword); }
  const std::vector<std::string>& shaderKeywords() const { return keywords_.keywords(); }

  // Authored values, one list per kind: {"name": "_Color", "value": [1, 0, 0, 1]}.
  struct FloatProperty {
    ENGINE_TYPE(FloatProperty)
   public:
    std::string name;
    float value = 0.f;
  };
  struct IntProperty {
    ENGINE_TYPE(IntProperty)
   public:
    std::string name;
    int value = 0;
  };
  struct ColorProperty {
    ENGINE_TYPE(ColorProperty)
   public:
    std::string name;
    Color value;
  };
  struct VectorProperty {
    ENGINE_TYPE(VectorProperty)
   public:
    std::string name;
    Vector4 value{0.f};
  };
  struct TextureProperty {
    ENGINE_TYPE(TextureProperty)
   public:
    std::string name;
    Ref<Texture> value;
  };

 private:
  friend struct MaterialFields;
  Ref<Shader> shader_;
  MaterialPropertyBlock values_;
  KeywordSet keywords_;
};

}  // namespace Engine
