#include "framework/core/configurable_joint_ext.hpp"

#include "engine/math.hpp"
#include "engine/physics/joint_frame.hpp"
#include "engine/physics/physics.hpp"  // the joint header needs the bodies complete

namespace Tarnwick::Core::Runtime {

static_assert(ConfigurableJointLike<Engine::ConfigurableJoint> && CharacterJointLike<Engine::ConfigurableJoint>,
              "the joint helpers drive the physics layer's configurable joint");

Engine::Quaternion ConfigurableJointExt::JointTargetRotation(Engine::Vector3 axis, Engine::Vector3 secondaryAxis,
                                                             Engine::Quaternion targetRotation,
                                                             Engine::Quaternion startRotation, Space space) {
  namespace M = Engine::Math;
  // The same frame the physics step builds the joint on, fallbacks included.
  const Engine::Quaternion worldToJoint = Engine::JointFrame(axis, secondaryAxis);
  const Engine::Quaternion delta = space == Space::World ? startRotation * M::Inverse(targetRotation)
                                                         : M::Inverse(targetRotation) * startRotation;
  return M::Inverse(worldToJoint) * delta * worldToJoint;
}

}  // namespace Tarnwick::Core::Runtime
