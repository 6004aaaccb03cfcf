/*
 * Builds an orthonormal axis frame from two vectors that may be degenerate and returns it as a
 * unit quaternion.
 */
#include "engine/physics/joint_frame.hpp"

#include <cmath>

namespace Engine {

Quaternion JointFrame(Vector3 primary, Vector3 secondary) {
  if (glm::length(primary) < 1e-6f) primary = {1.f, 0.f, 0.f};
  primary = glm::normalize(primary);
  Vector3 forward = glm::cross(primary, secondary);
  if (glm::length(forward) < 1e-6f) {
    // Primary (0,1,0) takes +z, giving forward +x; +y would be parallel again.
    secondary = std::abs(primary.y) < 0.9f ? Vector3(0.f, 1.f, 0.f) : Vector3(0.f, 0.f, 1.f);
    forward = glm::cross(primary, secondary);
  }
  forward = glm::normalize(forward);
  const Vector3 up = glm::normalize(glm::cross(forward, primary));
  return glm::normalize(glm::quat_cast(glm::mat3(primary, up, forward)));
}

}  // namespace Engine
