#pragma once
// Surface properties of colliders. Changes take effect on the next step,
// also for contacts that already touch.

#include <cstdint>

#include "engine/asset.hpp"

namespace Engine {

// How the values of two touching colliders combine; when the two differ, the
// later one in this list wins (Maximum over Multiply over Minimum over Average).
enum class PhysicMaterialCombine { Average = 0, Multiply = 1, Minimum = 2, Maximum = 3 };
ENGINE_ENUM_TYPE(PhysicMaterialCombine)

class PhysicMaterial : public Asset {
  ENGINE_OBJECT(PhysicMaterial, Asset)
 public:
  PhysicMaterial() = default;

  float dynamicFriction() const { return dynamicFriction_; }
  void SetDynamicFriction(float v);
  float staticFriction() const { return staticFriction_; }
  void SetStaticFriction(float v);
  float bounciness() const { return bounciness_; }
  void SetBounciness(float v);
  PhysicMaterialCombine frictionCombine() const { return frictionCombine_; }
  void SetFrictionCombine(PhysicMaterialCombine v);
  PhysicMaterialCombine bounceCombine() const { return bounceCombine_; }
  void SetBounceCombine(PhysicMaterialCombine v);

  // Bumped by every change of any material; lets the physics layer refresh
  // the contacts that already exist.
  static std::uint64_t changeCount();

  // Combined friction and bounciness of two sides; a missing material counts
  // as the default one (0.6, 0.6, 0, Average, Average).
  static float CombinedFriction(const PhysicMaterial* a, const PhysicMaterial* b);
  static float CombinedBounciness(const PhysicMaterial* a, const PhysicMaterial* b);

 private:
  float dynamicFriction_ = 0.6f;
  float staticFriction_ = 0.6f;
  float bounciness_ = 0.f;
  PhysicMaterialCombine frictionCombine_ = PhysicMaterialCombine::Average;
  PhysicMaterialCombine bounceCombine_ = PhysicMaterialCombine::Average;
};

}  // namespace Engine
