#pragma once
// Copies of engine objects as the engine's instantiation makes them: a scene
// object with its hierarchy, a component's whole object, or an asset with its
// registered fields.

#include <type_traits>

#include "engine/asset.hpp"
#include "engine/content.hpp"

namespace Tarnwick::Pooling::Runtime::detail {

// A new asset of the source's type with its registered fields copied
// (shallowly), named source name + "(Clone)"; OnEnable runs after the copy.
// Throws ArgumentError when the source is missing.
Engine::Asset* CopyAsset(const Engine::Asset* source);

template <typename T>
T* CopyOf(const T* source, Engine::Transform* parent = nullptr) {
  if constexpr (std::is_base_of_v<Engine::Component, T>) {
    if (!Engine::IsAlive(source)) throw Engine::ArgumentError("The Object you want to instantiate is null.");
    return Engine::Instantiate(source, parent);
  } else if constexpr (std::is_same_v<Engine::SceneObject, T>) {
    return Engine::Instantiate(source, parent);
  } else {
    static_assert(std::is_base_of_v<Engine::Asset, T>, "pooled elements are components, scene objects or assets");
    return static_cast<T*>(CopyAsset(source));
  }
}

}  // namespace Tarnwick::Pooling::Runtime::detail
