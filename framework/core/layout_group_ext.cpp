#include "framework/core/layout_group_ext.hpp"

#include <algorithm>

#include "engine/math.hpp"

namespace Tarnwick::Core::Runtime {

std::int32_t LayoutGroupExt::CellsThatFit(float length, float padding, float spacing, float cellSize) {
  const float step = spacing + cellSize;
  if (!(step > 0.f)) return 1;
  // FloorToInt saturates NaN and huge quotients to the smallest integer, which
  // the floor of 1 then lifts.
  return std::max(1, Engine::Math::FloorToInt((length - padding + spacing + 0.001f) / step));
}

}  // namespace Tarnwick::Core::Runtime
