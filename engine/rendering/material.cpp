/*
 * Registers materials for authored data and creates, copies and queries them. All property values
 * live in one store keyed by id and tagged with a kind; the authored lists are built from it by
 * filtering on the kind, and are written back through the material's setters by name. Shader and
 * keywords are held beside that store and have accessors of their own.
 */
#include "engine/rendering/material.hpp"

namespace Engine {

// These pairs exist only as list elements for authored data; the material itself keeps no lists of
// them.
ENGINE_REGISTER(Material::FloatProperty, "Engine.Material+FloatProperty", "Engine",
                .Field("name", &Material::FloatProperty::name)
                .Field("value", &Material::FloatProperty::value))
ENGINE_REGISTER(Material::IntProperty, "Engine.Material+IntProperty", "Engine",
                .Field("name", &Material::IntProperty::name)
                .Field("value", &Material::IntProperty::value))
ENGINE_REGISTER(Material::ColorProperty, "Engine.Material+ColorProperty", "Engine",
                .Field("name", &Material::ColorProperty::name)
                .Field("value", &Material::ColorProperty::value))
ENGINE_REGISTER(Material::VectorProperty, "Engine.Material+VectorProperty", "Engine",
                .Field("name", &Material::VectorProperty::name)
                .Field("value", &Material::VectorProperty::value))
ENGINE_REGISTER(Material::TextureProperty, "Engine.Material+TextureProperty", "Engine",
                .Field("name", &Material::TextureProperty::name)
                .Field("value", &Material::TextureProperty::value))

// The authored lists are views of the one value store.
struct MaterialFields {
  using Kind = MaterialPropertyBlock::Kind;

  // Collects the entries of one kind in store order, turning each id back into its name so that
  // authored data does not depend on ids. The read callback picks the member of the entry that
  // holds this kind's value. With two floats and a color stored, the Float list has two elements.
  template <typename P, typename Read>
  static std::vector<P> List(const Material& m, Kind kind, Read read) {
    std::vector<P> out;
    for (const auto& e : m.values_.entries())
      if (e.kind == kind) out.push_back(P{Shader::PropertyName(e.id), read(e)});
    return out;
  }

  static Ref<Shader> GetShader(const Material& m) { return m.shader_; }
  static void SetShader(Material& m, Ref<Shader> s) { m.shader_ = s; }
  static std::vector<std::string> GetKeywords(const Material& m) { return m.keywords_.keywords(); }
  // Set clears the old keywords first and adds the new ones through Enable, so empty and repeated
  // names drop out: "A", "", "A" leaves just "A".
  static void SetKeywords(Material& m, std::vector<std::string> k) { m.keywords_.Set(std::move(k)); }
};

using MF = MaterialFields;
using Entry = MaterialPropertyBlock::Entry;

ENGINE_REGISTER(
    Material, "Engine.Material", "Engine",
    .Property<Ref<Shader>>("shader", &MF::GetShader, &MF::SetShader)
    .Property<std::vector<Material::FloatProperty>>(
        "floats",
        [](const Material& m) {
          // A float occupies the x component of the entry's four-component value.
          return MF::List<Material::FloatProperty>(m, MF::Kind::Float, [](const Entry& e) { return e.value.x; });
        },
        [](Material& m, std::vector<Material::FloatProperty> list) {
          // Writes entry by entry without clearing the store, so the lists of the other kinds can
          // be applied one after another to the same material.
          for (auto& p : list) m.SetFloat(p.name, p.value);
        })
    .Property<std::vector<Material::IntProperty>>(
        "ints",
        [](const Material& m) {
          // Ints have a member of their own in the entry; a float component could not hold every
          // int exactly, 16777217 for one.
          return MF::List<Material::IntProperty>(m, MF::Kind::Int, [](const Entry& e) { return e.intValue; });
        },
        [](Material& m, std::vector<Material::IntProperty> list) {
          for (auto& p : list) m.SetInt(p.name, p.value);
        })
    .Property<std::vector<Material::ColorProperty>>(
        "colors",
        [](const Material& m) {
          return MF::List<Material::ColorProperty>(m, MF::Kind::Color, [](const Entry& e) {
            return Color(e.value.x, e.value.y, e.value.z, e.value.w);
          });
        },
        [](Material& m, std::vector<Material::ColorProperty> list) {
          for (auto& p : list) m.SetColor(p.name, p.value);
        })
    .Property<std::vector<Material::VectorProperty>>(
        "vectors",
        [](const Material& m) {
          return MF::List<Material::VectorProperty>(m, MF::Kind::Vector, [](const Entry& e) { return e.value; });
        },
        [](Material& m, std::vector<Material::VectorProperty> list) {
          for (auto& p : list) m.SetVector(p.name, p.value);
        })
    .Property<std::vector<Material::TextureProperty>>(
        "textures",
        [](const Material& m) {
          return MF::List<Material::TextureProperty>(m, MF::Kind::Texture, [](const Entry& e) { return e.texture; });
        },
        [](Material& m, std::vector<Material::TextureProperty> list) {
          // The list holds a reference while the setter takes a pointer, hence the Get.
          for (auto& p : list) m.SetTexture(p.name, p.value.Get());
        })
    .Property<std::vector<std::string>>("keywords", &MF::GetKeywords, &MF::SetKeywords))

Material* Material::Create(Shader* shader) {
  Material* m = Asset::CreateInstance<Material>();
  m->shader_ = shader;
  return m;
}

// Keywords are carried over along with the shader, name and values. A new member of Material that
// belongs in a copy has to be added here by hand.
Material* Material::Create(const Material& source) {
  Material* m = Asset::CreateInstance<Material>();
  m->SetName(source.name());
  m->shader_ = source.shader_;
  m->values_ = source.values_;
  m->keywords_ = source.keywords_;
  return m;
}

bool Material::HasProperty(int nameID) const {
  // Stored values are searched first, whatever their kind, so an id the shader does not declare
  // still counts once it was set.
  for (const auto& e : values_.entries())
    if (e.id == nameID) return true;
  // Without a shader, the stored values alone decide the answer.
  if (const Shader* s = shader())
    for (int i = 0; i < s->GetPropertyCount(); ++i)
      if (s->GetPropertyNameId(i) == nameID) return true;
  return false;
}

}  // namespace Engine
