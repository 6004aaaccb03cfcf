#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "engine/physics/joint_drive.hpp"

namespace Engine::detail {
namespace {

bool SameBits(const btVector3& a, const btVector3& b) {
  return std::memcmp(&a.x(), &b.x(), sizeof(float)) == 0 && std::memcmp(&a.y(), &b.y(), sizeof(float)) == 0 &&
         std::memcmp(&a.z(), &b.z(), sizeof(float)) == 0;
}

btTransform RandomPose(std::mt19937& rng, float reach) {
  std::uniform_real_distribution<float> u(-1.f, 1.f);
  btQuaternion q(u(rng), u(rng), u(rng), u(rng) + 1.5f);
  q.normalize();
  return btTransform(q, btVector3(u(rng), u(rng), u(rng)) * reach);
}

// The spring drive reads the anchors without the joint's calculateTransforms;
// the step's solver works them out with it. They must agree to the bit, or
// the drive's row would pull a little off the line the solver sees.
TEST(JointDrive, AnchorsAndFirstAxisHaveTheBitsOfCalculateTransforms) {
  std::mt19937 rng(7);
  btSphereShape shape(0.1f);
  for (int n = 0; n < 500; ++n) {
    const float reach = n % 3 == 0 ? 1000.f : n % 3 == 1 ? 1.f : 0.001f;
    btRigidBody a(1.f, nullptr, &shape);
    btRigidBody b(n % 4 == 0 ? 0.f : 2.f, nullptr, &shape);
    a.setCenterOfMassTransform(RandomPose(rng, reach));
    b.setCenterOfMassTransform(RandomPose(rng, reach));
    btGeneric6DofSpring2Constraint c(a, b, RandomPose(rng, 1.f), RandomPose(rng, 1.f));
    c.calculateTransforms();
    EXPECT_TRUE(SameBits(AnchorA(c), c.getCalculatedTransformA().getOrigin())) << n;
    EXPECT_TRUE(SameBits(AnchorB(c), c.getCalculatedTransformB().getOrigin())) << n;
    EXPECT_TRUE(SameBits(FirstAxisA(c), c.getCalculatedTransformA().getBasis().getColumn(0))) << n;
  }
}

}  // namespace
}  // namespace Engine::detail
