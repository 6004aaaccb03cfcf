// The fixed joint: its operations in the physics scene.
#include "engine/physics/joint.hpp"

#include "engine/physics/joint_frame.hpp"
#include "engine/physics/physics_scene.hpp"

namespace Engine {

ENGINE_REGISTER(FixedJoint, "Engine.FixedJoint", "Engine", )

namespace detail {
namespace {

Quaternion FixedFrame(const Joint& joint, const Quaternion& bodyRotation) {
  return glm::normalize(bodyRotation * JointFrame(joint.axis(), Vector3(0.f, 1.f, 0.f)));
}

void FixedLimits(const Joint&, btGeneric6DofSpring2Constraint& c) {
  for (int i = 0; i < 6; ++i) c.setLimit(i, 0.f, 0.f);
}

}  // namespace

const JointOps kFixedJointOps{&FixedFrame, &FixedLimits, nullptr};

}  // namespace detail
}  // namespace Engine
