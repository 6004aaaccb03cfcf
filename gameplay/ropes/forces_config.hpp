#pragma once
// The physics values a rope gives its segments each step.

#include "engine/physics/joint.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/type_builder.hpp"

namespace Game::Scripts::Runtime::Ropes {

struct ForcesConfig {
  ENGINE_TYPE(ForcesConfig)
 public:
  float springForce = 200.f;
  float springDamper = 50.f;
  float segementMass = 1.f;
  float segementDrag = 1.f;
  float segementAngularDrag = 1.f;

  static ForcesConfig Default() { return ForcesConfig{}; }

  // Spring and damper to the joint; mass and drags to the body.
  void Apply(Engine::Rigidbody& body, Engine::SpringJoint& joint) const;
  // t clamped to [0, 1], then a + (b - a) t field by field.
  static ForcesConfig Lerp(const ForcesConfig& a, const ForcesConfig& b, float t);

  friend bool operator==(const ForcesConfig&, const ForcesConfig&) = default;
};

}  // namespace Game::Scripts::Runtime::Ropes
