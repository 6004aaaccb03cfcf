#include "gameplay/ropes/forces_config.hpp"

#include "engine/math.hpp"

namespace Game::Scripts::Runtime::Ropes {

ENGINE_REGISTER(ForcesConfig, "Game.Scripts.Runtime.Ropes.ForcesConfig", "Game.Scripts.Runtime",
                .Field("springForce", &ForcesConfig::springForce)
                .Field("springDamper", &ForcesConfig::springDamper)
                .Field("segementMass", &ForcesConfig::segementMass)
                .Field("segementDrag", &ForcesConfig::segementDrag)
                .Field("segementAngularDrag", &ForcesConfig::segementAngularDrag))

// Drag keeps the meaning the tuned values were made for: each step of length
// dt scales a segment's velocity by (1 - drag dt). Rigidbody hands Bullet the
// damping d = 1 - (1 - drag dt)^(1/dt), whose per-step factor (1 - d)^dt is
// that same (1 - drag dt). The spring and damper are the joint's force per
// metre and per metre per second along the line between the anchors.
void ForcesConfig::Apply(Engine::Rigidbody& body, Engine::SpringJoint& joint) const {
  joint.SetSpring(springForce);
  joint.SetDamper(springDamper);
  body.SetMass(segementMass);
  body.SetDrag(segementDrag);
  body.SetAngularDrag(segementAngularDrag);
}

ForcesConfig ForcesConfig::Lerp(const ForcesConfig& a, const ForcesConfig& b, float t) {
  t = Engine::Math::Clamp01(t);
  auto mix = [t](float x, float y) { return x + (y - x) * t; };
  ForcesConfig r;
  r.springForce = mix(a.springForce, b.springForce);
  r.springDamper = mix(a.springDamper, b.springDamper);
  r.segementMass = mix(a.segementMass, b.segementMass);
  r.segementDrag = mix(a.segementDrag, b.segementDrag);
  r.segementAngularDrag = mix(a.segementAngularDrag, b.segementAngularDrag);
  return r;
}

}  // namespace Game::Scripts::Runtime::Ropes
