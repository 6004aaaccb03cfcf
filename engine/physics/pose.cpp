// World poses composed from transforms, and the version that tells a moved chain.
#include "engine/physics/physics_scene.hpp"

#include <algorithm>

#include "engine/internal/transform.hpp"

namespace Engine::detail {

namespace {

Pose Compose(const Transform* t) {
  const Pose local{t->localPosition(), t->localRotation(), t->localScale()};
  const Transform* parent = t->parent();
  if (!parent) return local;
  const Pose p = WorldPose(parent);
  return {p.Apply(local.p), glm::normalize(p.q * local.q), p.s * local.s};
}

}  // namespace

// Kept on the transform with the chain version it was composed at: the same
// version means the same inputs, so the kept pose has the bits a new
// composition would have.
Pose WorldPose(const Transform* t) {
  if (!t) return {};
  const std::uint64_t version = t->chainVersion();
  Transform::Internal::ComposedPose& kept = Transform::Internal::Composed(*t);
  if (kept.at == version) return {kept.position, kept.rotation, kept.scale};
  const Pose pose = Compose(t);
  kept = {pose.p, pose.q, pose.s, version};
  return pose;
}

std::uint64_t ChainVersion(const Transform* from, const Transform* stop) {
  if (!from) return 0;
  if (!stop) return from->chainVersion();
  std::uint64_t v = 0;
  for (const Transform* t = from; t && t != stop; t = t->parent()) v = std::max(v, t->version());
  return v;
}

}  // namespace Engine::detail
