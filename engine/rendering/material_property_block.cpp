/*
 * Stores property values as a flat list of entries keyed by id and kind together, scanned from the
 * front on each access. The setters go through Slot, which finds or appends an entry, and the
 * getters go through Find, which never adds one. The overloads taking a name turn it into an id
 * with Shader::PropertyToID and then call the id versions, so both reach the same entry.
 */
#include "engine/rendering/material_property_block.hpp"

#include "engine/rendering/shader.hpp"

namespace Engine {

const MaterialPropertyBlock::Entry* MaterialPropertyBlock::Find(int id, Kind kind) const {
  for (const Entry& e : entries_)
    if (e.id == id && e.kind == kind) return &e;
  return nullptr;
}

// Appending may move the whole list, so the returned reference holds only until the next new
// entry; the setters write through it at once.
MaterialPropertyBlock::Entry& MaterialPropertyBlock::Slot(int id, Kind kind) {
  for (Entry& e : entries_)
    if (e.id == id && e.kind == kind) return e;
  Entry& e = entries_.emplace_back();
  e.id = id;
  e.kind = kind;
  return e;
}

void MaterialPropertyBlock::SetFloat(int nameID, float value) { Slot(nameID, Kind::Float).value.x = value; }
void MaterialPropertyBlock::SetInt(int nameID, int value) { Slot(nameID, Kind::Int).intValue = value; }
// Colours and vectors share the same field but not the same kind: after SetColor(5, c),
// GetVector(5) still gives the zero vector.
void MaterialPropertyBlock::SetColor(int nameID, Color value) {
  Slot(nameID, Kind::Color).value = Vector4(value.r, value.g, value.b, value.a);
}
void MaterialPropertyBlock::SetVector(int nameID, Vector4 value) { Slot(nameID, Kind::Vector).value = value; }
void MaterialPropertyBlock::SetTexture(int nameID, Texture* value) { Slot(nameID, Kind::Texture).texture = value; }

void MaterialPropertyBlock::SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
void MaterialPropertyBlock::SetInt(std::string_view name, int value) { SetInt(Shader::PropertyToID(name), value); }
void MaterialPropertyBlock::SetColor(std::string_view name, Color value) { SetColor(Shader::PropertyToID(name), value); }
void MaterialPropertyBlock::SetVector(std::string_view name, Vector4 value) {
  SetVector(Shader::PropertyToID(name), value);
}
void MaterialPropertyBlock::SetTexture(std::string_view name, Texture* value) {
  SetTexture(Shader::PropertyToID(name), value);
}

// An unset value and a stored 0 read alike here; HasFloat tells them apart.
float MaterialPropertyBlock::GetFloat(int nameID) const {
  const Entry* e = Find(nameID, Kind::Float);
  return e ? e->value.x : 0.f;
}
int MaterialPropertyBlock::GetInt(int nameID) const {
  const Entry* e = Find(nameID, Kind::Int);
  return e ? e->intValue : 0;
}
Color MaterialPropertyBlock::GetColor(int nameID) const {
  const Entry* e = Find(nameID, Kind::Color);
  return e ? Color(e->value.x, e->value.y, e->value.z, e->value.w) : Color::clear();
}
Vector4 MaterialPropertyBlock::GetVector(int nameID) const {
  const Entry* e = Find(nameID, Kind::Vector);
  return e ? e->value : Vector4(0.f);
}
Texture* MaterialPropertyBlock::GetTexture(int nameID) const {
  const Entry* e = Find(nameID, Kind::Texture);
  // An entry set to null still counts for HasTexture, though it reads as none here.
  return e ? e->texture.Get() : nullptr;
}

}  // namespace Engine
