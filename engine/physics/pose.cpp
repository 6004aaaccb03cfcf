// World poses composed from transforms, and the hash that tells a moved chain.
#include "engine/physics/physics_scene.hpp"

namespace Engine::detail {

namespace {

std::uint64_t Mix(std::uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ULL;
  x ^= x >> 33;
  return x;
}

}  // namespace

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
    h = Mix(h ^ reinterpret_cast<std::uintptr_t>(t)) + t->version();
  return Mix(h);
}

}  // namespace Engine::detail
