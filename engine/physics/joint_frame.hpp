#pragma once
// The frame of a joint's axes, shared by the physics step and by whatever turns
// rotations into a configurable joint's target rotation (so both agree).

#include "engine/math_types.hpp"

namespace Engine {

// x along `primary`, z along primary x secondary, y completing a right-handed
// frame. A zero primary axis stands for +x. A secondary axis that is zero or
// parallel to the primary is replaced by +y, or by +z when the primary lies
// near y.
Quaternion JointFrame(Vector3 primary, Vector3 secondary);

}  // namespace Engine
