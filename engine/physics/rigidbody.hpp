#pragma once
// A rigid body. While enabled on an active object it takes part in the
// physics step with the colliders on its object and its children (those not
// under another body), combined into one shape.
//
// A dynamic body writes its object's transform after each step; a kinematic
// one follows its transform (and so its parents). Moving the transform of a
// dynamic body from code teleports it. Forces and velocities given while the
// body is not simulated (inactive object) are dropped.

#include <memory>

#include "engine/component.hpp"
#include "engine/physics/physics_types.hpp"

namespace Engine {

namespace detail {
struct BodyImpl;
}  // namespace detail

// A body's authored settings: the content fields of a Rigidbody.
struct RigidbodySettings {
  float mass = 1.f;  // kg; at least 1e-7
  // Per second: the velocity shrinks by drag x step each step.
  float drag = 0.f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  // Radians per second. A new body takes Physics::defaultMaxAngularSpeed and the
  // default solver iterations instead of these defaults.
  float maxAngularVelocity = 50.f;
  int solverIterations = 6;
  int solverVelocityIterations = 1;
};

class Rigidbody final : public Component {
  ENGINE_OBJECT(Rigidbody, Component)
 public:
  Rigidbody();
  ~Rigidbody() override;

  const RigidbodySettings& settings() const { return settings_; }
  // Every setting through its setter (clamped and applied to a simulated body).
  void ApplySettings(const RigidbodySettings& s);

  float mass() const { return settings_.mass; }
  void SetMass(float mass);
  // Linear and angular drag: the velocity shrinks by drag x step each step.
  float drag() const { return settings_.drag; }
  void SetDrag(float drag);
  float angularDrag() const { return settings_.angularDrag; }
  void SetAngularDrag(float drag);
  bool useGravity() const { return settings_.useGravity; }
  void SetUseGravity(bool use);
  bool isKinematic() const { return settings_.isKinematic; }
  void SetIsKinematic(bool kinematic);
  RigidbodyConstraints constraints() const { return settings_.constraints; }
  void SetConstraints(RigidbodyConstraints constraints);
  bool freezeRotation() const { return HasFlag(settings_.constraints, RigidbodyConstraints::FreezeRotation); }
  void SetFreezeRotation(bool freeze);

  Vector3 velocity() const;
  void SetVelocity(const Vector3& v);
  // Radians per second, world space.
  Vector3 angularVelocity() const;
  void SetAngularVelocity(const Vector3& w);
  // Radians per second; the body's spin is clamped to it after each step.
  float maxAngularVelocity() const { return settings_.maxAngularVelocity; }
  void SetMaxAngularVelocity(float w);
  // The step runs the largest iteration count among its dynamic bodies.
  int solverIterations() const { return settings_.solverIterations; }
  void SetSolverIterations(int n);
  int solverVelocityIterations() const { return settings_.solverVelocityIterations; }
  void SetSolverVelocityIterations(int n);

  // The body's pose (its object's transform as the simulation has it).
  Vector3 position() const;
  void SetPosition(const Vector3& p);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& q);
  // A kinematic body moves there during the next step, carrying what it
  // touches; a dynamic body is placed there at once.
  void MovePosition(const Vector3& p);
  void MoveRotation(const Quaternion& q);

  // Centre of mass, from the colliders (local to the transform / world).
  Vector3 centerOfMass() const;
  Vector3 worldCenterOfMass() const;

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
  // A push away from `explosionPosition`, applied at the body's point nearest
  // to it: full at the centre, falling linearly to none at `explosionRadius`
  // (bodies beyond it are untouched; a radius of 0 gives the full force at any
  // distance). The direction runs from the centre lowered by
  // `upwardsModifier` toward that point, so a positive modifier lifts.
  void AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                         float upwardsModifier = 0.f, ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void WakeUp();
  void Sleep();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  detail::BodyImpl* impl() const { return impl_.get(); }

 private:
  void ApplyForce(const Vector3& force, const Vector3* at, ForceMode mode);
  void ApplyTorque(const Vector3& torque, ForceMode mode);

  RigidbodySettings settings_;
  std::unique_ptr<detail::BodyImpl> impl_;
};

}  // namespace Engine
