/*
 * Hands new assets to the world, which owns them from then on, and runs their OnEnable. Creation
 * by runtime type checks the type first and then takes the same path.
 */
#include "engine/asset.hpp"

#include "engine/log.hpp"
#include "engine/world.hpp"

namespace Engine {

void Asset::Adopt(std::unique_ptr<Asset> asset) {
  // Kept because the move empties the unique_ptr; OnEnable runs only once the world owns the
  // asset.
  Asset* raw = asset.get();
  World::Get().AdoptAsset(std::move(asset));
  raw->OnEnable();
}

Asset* Asset::CreateInstance(const TypeInfo& type) {
  // Null for a type without a factory or not derived from Asset; the second test is what makes the
  // static_cast below valid.
  if (!type.createObject || !TypeOf<Asset>().IsAssignableFrom(type)) {
    Debug::LogError("Cannot create an asset of type " + type.fullName + ".");
    return nullptr;
  }
  auto* asset = static_cast<Asset*>(type.createObject().release());
  Adopt(std::unique_ptr<Asset>(asset));
  return asset;
}

}  // namespace Engine
