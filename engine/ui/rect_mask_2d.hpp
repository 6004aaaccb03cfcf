#pragma once
// A rectangular mask of the user interface: children are clipped to its
// rectangle shrunk by the padding. Headless, nothing is clipped; the padding
// is kept for the code that sets it.

#include "engine/component.hpp"
#include "engine/math_types.hpp"

namespace Engine::UI {

class RectMask2D final : public Component {
  ENGINE_OBJECT(RectMask2D, Component)
 public:
  RectMask2D() = default;

  // Canvas units inward from the left, bottom, right and top edges.
  Vector4 padding{0.f};
};

}  // namespace Engine::UI
