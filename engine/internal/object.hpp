#pragma once
// The object entry point that only the engine calls: marking an object
// destroyed, which makes its handles read none at once.

#include "engine/object.hpp"

namespace Engine {

struct Object::Internal {
  static void MarkDestroyed(Object& object) { object.MarkDestroyed(); }
};

}  // namespace Engine
