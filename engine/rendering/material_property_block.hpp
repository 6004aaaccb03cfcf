#pragma once
// Shader property values by id: the per-renderer overrides of material
// values ("property blocks"), also the value store of a material.
//
// A block holds at most one value of each kind (float, int, colour, vector,
// texture) per property id; kinds do not convert into each other. Getting a
// value that is not set gives the kind's zero: 0, transparent black, the zero
// vector, none. Copying a block into one that already holds as many entries
// reuses its storage.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math_types.hpp"
#include "engine/rendering/texture.hpp"

namespace Engine {

class MaterialPropertyBlock {
 public:
  enum class Kind : std::uint8_t { Float, Int, Color, Vector, Texture };

  void SetFloat(int nameID, float value);
  void SetInt(int nameID, int value);
  void SetColor(int nameID, Color value);
  void SetVector(int nameID, Vector4 value);
  void SetTexture(int nameID, Texture* value);
  void SetFloat(std::string_view name, float value);
  void SetInt(std::string_view name, int value);
  void SetColor(std::string_view name, Color value);
  void SetVector(std::string_view name, Vector4 value);
  void SetTexture(std::string_view name, Texture* value);

  float GetFloat(int nameID) const;
  int GetInt(int nameID) const;
  Color GetColor(int nameID) const;
  Vector4 GetVector(int nameID) const;
  // None when unset or when the texture has been destroyed.
  Texture* GetTexture(int nameID) const;

  bool HasFloat(int nameID) const { return Find(nameID, Kind::Float) != nullptr; }
  bool HasInt(int nameID) const { return Find(nameID, Kind::Int) != nullptr; }
  bool HasColor(int nameID) const { return Find(nameID, Kind::Color) != nullptr; }
  bool HasVector(int nameID) const { return Find(nameID, Kind::Vector) != nullptr; }
  bool HasTexture(int nameID) const { return Find(nameID, Kind::Texture) != nullptr; }

  void Clear() { entries_.clear(); }
  bool isEmpty() const { return entries_.empty(); }

  struct Entry {
    int id = 0;
    Kind kind = Kind::Float;
    Vector4 value{0.f};  // floats in x, colours as (r, g, b, a)
    int intValue = 0;
    Ref<Texture> texture;
  };
  // In the order the values were first set.
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  const Entry* Find(int id, Kind kind) const;
  Entry& Slot(int id, Kind kind);

  std::vector<Entry> entries_;
};

}  // namespace Engine
