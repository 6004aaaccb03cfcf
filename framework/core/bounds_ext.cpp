/*
 * Tests whether one axis-aligned box lies within another, one axis at a time.
 */
#include "framework/core/bounds_ext.hpp"

namespace Tarnwick::Core::Runtime {

namespace {

bool Contains(const Engine::Bounds& box, const Engine::Vector3& point) {
  const Engine::Vector3 min = box.min();
  const Engine::Vector3 max = box.max();
  return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y &&
         point.z >= min.z && point.z <= max.z;
}

}  // namespace

// Two corners are enough: the other six only recombine coordinates already compared with the
// limits.
bool BoundsExt::Encapsulates(const Engine::Bounds& bounds, const Engine::Bounds& toCheck) {
  return Contains(bounds, toCheck.min()) && Contains(bounds, toCheck.max());
}

}  // namespace Tarnwick::Core::Runtime
