#pragma once
// The content entry points that only the engine calls: building a scene file
// when its scene loads, and reaching into a prefab's template by id.

#include <cstdint>
#include <string_view>

#include "engine/content.hpp"

namespace Engine {

struct Content::Internal {
  // Builds a scene file's objects into a scene.
  static void BuildScene(std::string_view path, Scene scene);
};

struct Prefab::Internal {
  // The template's object or component of the given id in the prefab's file,
  // its root object for 0; none when the prefab has no such id.
  static Object* TemplatePart(Prefab& prefab, std::int64_t id);
};

}  // namespace Engine
