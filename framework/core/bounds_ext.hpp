#pragma once
// Box containment.

#include "engine/math_types.hpp"

namespace Tarnwick::Core::Runtime {

class BoundsExt {
 public:
  BoundsExt() = delete;

  // True when both corners of toCheck lie in bounds, boundary included.
  static bool Encapsulates(const Engine::Bounds& bounds, const Engine::Bounds& toCheck);
};

}  // namespace Tarnwick::Core::Runtime
