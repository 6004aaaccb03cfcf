/*
 * Stores material settings and mixes those of two touching sides into one friction or bounciness
 * value. The setters raise one counter shared by all materials, which changeCount returns. The
 * physics scene compares that count with the last one it saw and refreshes materials when it
 * differs, so a new setter has to raise it too.
 */
#include "engine/physics/physic_material.hpp"

#include <algorithm>

namespace Engine {

ENGINE_REGISTER_ENUM(PhysicMaterialCombine, "Engine.PhysicMaterialCombine", "Engine", {"Average", 0},
                     {"Multiply", 1}, {"Minimum", 2}, {"Maximum", 3})

ENGINE_REGISTER(PhysicMaterial, "Engine.PhysicMaterial", "Engine",
                .Field("dynamicFriction", &PhysicMaterial::dynamicFriction_)
                .Field("staticFriction", &PhysicMaterial::staticFriction_)
                .Field("bounciness", &PhysicMaterial::bounciness_)
                .Field("frictionCombine", &PhysicMaterial::frictionCombine_)
                .Field("bounceCombine", &PhysicMaterial::bounceCombine_))

namespace {
// Setting a value equal to the old one still counts as a change.
std::uint64_t g_changes = 0;

float Combine(PhysicMaterialCombine mode, float a, float b) {
  switch (mode) {
    case PhysicMaterialCombine::Multiply: return a * b;
    case PhysicMaterialCombine::Minimum: return std::min(a, b);
    case PhysicMaterialCombine::Maximum: return std::max(a, b);
    case PhysicMaterialCombine::Average: break;
  }
  return (a + b) * 0.5f;
}
}  // namespace

std::uint64_t PhysicMaterial::changeCount() { return g_changes; }

void PhysicMaterial::SetDynamicFriction(float v) {
  dynamicFriction_ = v;
  ++g_changes;
}
void PhysicMaterial::SetStaticFriction(float v) {
  staticFriction_ = v;
  ++g_changes;
}
void PhysicMaterial::SetBounciness(float v) {
  bounciness_ = v;
  ++g_changes;
}
void PhysicMaterial::SetFrictionCombine(PhysicMaterialCombine v) {
  frictionCombine_ = v;
  ++g_changes;
}
void PhysicMaterial::SetBounceCombine(PhysicMaterialCombine v) {
  bounceCombine_ = v;
  ++g_changes;
}

float PhysicMaterial::CombinedFriction(const PhysicMaterial* a, const PhysicMaterial* b) {
  const bool ha = IsAlive(a), hb = IsAlive(b);
  // A null or destroyed side takes literals that repeat the member defaults in the header, so the
  // two have to change together.
  const float fa = ha ? a->dynamicFriction_ : 0.6f, fb = hb ? b->dynamicFriction_ : 0.6f;
  const auto ma = ha ? a->frictionCombine_ : PhysicMaterialCombine::Average;
  const auto mb = hb ? b->frictionCombine_ : PhysicMaterialCombine::Average;
  // The modes compare by number: Average (0) against Maximum (3) gives Maximum, so 0.2 and 0.6
  // combine to 0.6, not 0.4.
  return Combine(std::max(ma, mb), fa, fb);
}

float PhysicMaterial::CombinedBounciness(const PhysicMaterial* a, const PhysicMaterial* b) {
  const bool ha = IsAlive(a), hb = IsAlive(b);
  const float ba = ha ? a->bounciness_ : 0.f, bb = hb ? b->bounciness_ : 0.f;
  const auto ma = ha ? a->bounceCombine_ : PhysicMaterialCombine::Average;
  const auto mb = hb ? b->bounceCombine_ : PhysicMaterialCombine::Average;
  return Combine(std::max(ma, mb), ba, bb);
}

}  // namespace Engine
