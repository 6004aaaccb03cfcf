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
class PhysicsScene;
}  // namespace detail

class Rigidbody final : public Component {
  ENGINE_OBJECT(Rigidbody, Component)
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float mass);
  // Linear and angular drag: the velocity shrinks by drag x step each step.
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints constraints);
  bool freezeRotation() const { return HasFlag(constraints_, RigidbodyConstraints::FreezeRotation); }
  void SetFreezeRotation(bool freeze);

  Vector3 velocity() const;
  void SetVelocity(const Vector3& v);
  // Radians per second, world space.
  Vector3 angularVelocity() const;
  void SetAngularVelocity(const Vector3& w);
  // Radians per second; the body's spin is clamped to it after each step.
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void SetMaxAngularVelocity(float w);
  // The step runs the largest iteration count among its dynamic bodies.
  int solverIterations() const { return solverIterations_; }
  void SetSolverIterations(int n);
  int solverVelocityIterations() const { return solverVelocityIterations_; }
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
  friend class detail::PhysicsScene;
  void ApplyForce(const Vector3& force, const Vector3* at, ForceMode mode);
  void ApplyTorque(const Vector3& torque, ForceMode mode);

  float mass_ = 1.f;
  float drag_ = 0.f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  float maxAngularVelocity_ = 50.f;
  int solverIterations_ = 6;
  int solverVelocityIterations_ = 1;
  std::unique_ptr<detail::BodyImpl> impl_;
};

}  // namespace Engine
