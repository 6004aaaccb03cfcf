// World poses composed from transforms, and the hash that tells a moved chain.
#include "engine/physics/physics_scene.hpp"

#include "engine/hash.hpp"

namespace Engine::detail {

Pose WorldPose(const Transform* t) {
  if (!t) return {};
  const Pose local{t->localPosition(), t->localRotation(), t->localScale()};
  const Transform* parent = t->parent();
  if (!parent) return local;
  const Pose p = WorldPose(parent);
  return {p.Apply(local.p), glm::normalize(p.q * local.q), p.s * local.s};
}

std::uint64_t ChainHash(const Transform* from, const Transform* stop) {
  std::uint64_t h = 0x9E3779B97F4A7C15ULL;
  for (const Transform* t = from; t && t != stop; t = t->parent())
    h = HashMix64(h ^ reinterpret_cast<std::uintptr_t>(t)) + t->version();
  return HashMix64(h);
}

}  // namespace Engine::detail
