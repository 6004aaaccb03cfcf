#include "framework/core/configurable_joint_ext.hpp"

#include <array>
#include <bit>
#include <cstdint>

#include "engine/hash.hpp"
#include "engine/math.hpp"
#include "engine/physics/joint_frame.hpp"
#include "engine/physics/physics.hpp"  // the joint header needs the bodies complete

namespace Tarnwick::Core::Runtime {

static_assert(ConfigurableJointLike<Engine::ConfigurableJoint> && CharacterJointLike<Engine::ConfigurableJoint>,
              "the joint helpers drive the physics layer's configurable joint");

namespace {

// A joint's axes are set up once and then stay, while its target is set every
// step: the frames of the axes seen last are kept, looked up by the axes'
// exact bits, so a steady drive works each frame out once.
struct FrameMemo {
  struct Entry {
    std::array<std::uint32_t, 6> key{};
    Engine::Quaternion frame{1.f, 0.f, 0.f, 0.f}, inverse{1.f, 0.f, 0.f, 0.f};
    bool set = false;
  };
  static constexpr std::size_t kSize = 64;
  std::array<Entry, kSize> entries{};

  const Entry& Get(Engine::Vector3 axis, Engine::Vector3 secondary) {
    const std::array<std::uint32_t, 6> key{std::bit_cast<std::uint32_t>(axis.x),      std::bit_cast<std::uint32_t>(axis.y),
                                           std::bit_cast<std::uint32_t>(axis.z),      std::bit_cast<std::uint32_t>(secondary.x),
                                           std::bit_cast<std::uint32_t>(secondary.y), std::bit_cast<std::uint32_t>(secondary.z)};
    std::uint64_t h = 0;
    for (std::uint32_t k : key) h = Engine::HashMix64(h ^ k);
    Entry& e = entries[h % kSize];
    if (!e.set || e.key != key) {
      e.key = key;
      e.frame = Engine::JointFrame(axis, secondary);
      e.inverse = Engine::Math::Inverse(e.frame);
      e.set = true;
    }
    return e;
  }
};

}  // namespace

Engine::Quaternion ConfigurableJointExt::JointTargetRotation(Engine::Vector3 axis, Engine::Vector3 secondaryAxis,
                                                             Engine::Quaternion targetRotation,
                                                             Engine::Quaternion startRotation, Space space) {
  namespace M = Engine::Math;
  // The same frame the physics step builds the joint on, fallbacks included.
  thread_local FrameMemo memo;
  const FrameMemo::Entry& worldToJoint = memo.Get(axis, secondaryAxis);
  const Engine::Quaternion delta = space == Space::World ? startRotation * M::Inverse(targetRotation)
                                                         : M::Inverse(targetRotation) * startRotation;
  return worldToJoint.inverse * delta * worldToJoint.frame;
}

}  // namespace Tarnwick::Core::Runtime
