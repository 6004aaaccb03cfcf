/*
 * Provides the checked lookups behind material slots: renderers, shared materials and shaders are
 * resolved by helpers that throw framework errors when something is absent. MaterialAt checks only
 * the index and may return null for an empty entry; SharedMaterialAt adds the null check on top of
 * it. PropertyIdByFlag relies on ShaderOf in the same way.
 */
#include "framework/components/material_slot.hpp"

#include <fmt/format.h>

#include "framework/components/material_slot_extensions.hpp"

namespace Tarnwick::Common::Runtime {

namespace detail {

// One block shared by all callers and kept between calls, so it still holds whatever its last user
// left in it, and nested uses overwrite each other.
Engine::MaterialPropertyBlock& ScratchBlock() {
  static Engine::MaterialPropertyBlock block;
  return block;
}

Engine::Renderer& LiveRenderer(Engine::Renderer* renderer) {
  if (!renderer) throw Core::Runtime::NullReferenceError("The material slot has no renderer.");
  return *renderer;
}

std::string PropertyKey(int propertyID) { return std::to_string(propertyID); }

void ThrowDuplicateKey(const std::string& key) {
  throw Core::Runtime::ArgumentError(fmt::format("An item with the same key has already been added. Key: {0}", key));
}

void ThrowMissingKey(const std::string& key) {
  throw Core::Runtime::KeyNotFoundError(fmt::format("The given key '{0}' was not present in the dictionary.", key));
}

std::size_t MaterialCount(Engine::Renderer* renderer) { return LiveRenderer(renderer).sharedMaterials().size(); }

Engine::Material* MaterialAt(const std::vector<Engine::Ref<Engine::Material>>& materials, std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= materials.size())
    throw Core::Runtime::ArgumentOutOfRangeError(
        fmt::format("Material index {0} is out of range; the list has {1} materials.", index, materials.size()));
  return materials[static_cast<std::size_t>(index)].Get();
}

const Engine::Material& SharedMaterialAt(const Engine::Renderer& renderer, std::int32_t index) {
  const Engine::Material* material = MaterialAt(renderer.sharedMaterials(), index);
  if (!material) throw Core::Runtime::NullReferenceError(fmt::format("The shared material at {0} is none.", index));
  return *material;
}

const Engine::Shader& ShaderOf(const Engine::Material* material) {
  if (!material) throw Core::Runtime::NullReferenceError("The material is none.");
  const Engine::Shader* shader = material->shader();
  if (!shader) throw Core::Runtime::NullReferenceError("The material has no shader.");
  return *shader;
}

}  // namespace detail

bool MaterialSlotExtensions::TryGetMaterial(const std::vector<Engine::Ref<Engine::Material>>& materials,
                                            std::int32_t index, Engine::Material*& material) {
  material = nullptr;
  // Only an index past the end gives false; a negative one goes on to MaterialAt, which throws.
  // With two materials, 2 returns false and -1 throws. True may still come with a null material.
  if (index >= 0 && static_cast<std::size_t>(index) >= materials.size()) return false;
  material = detail::MaterialAt(materials, index);
  return true;
}

int MaterialSlotExtensions::PropertyIdByFlag(const Engine::Material* material, Engine::ShaderPropertyFlags flags) {
  const Engine::Shader& shader = detail::ShaderOf(material);
  const auto want = static_cast<std::int32_t>(flags);
  // Every wanted bit must be present: for want 6, flags 4 fail and flags 7 match. The first match
  // in shader order wins, and a want of 0 matches the first property.
  for (int i = 0; i < shader.GetPropertyCount(); ++i)
    if ((static_cast<std::int32_t>(shader.GetPropertyFlags(i)) & want) == want) return shader.GetPropertyNameId(i);
  return -1;
}

}  // namespace Tarnwick::Common::Runtime
