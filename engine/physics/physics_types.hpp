#pragma once
// Value types of the physics layer: force modes, body constraints, layer
// masks, contact reports and query hits.

#include <cstdint>
#include <span>

#include "engine/math_types.hpp"
#include "engine/object.hpp"
#include "engine/type_builder.hpp"

namespace Engine {

class Collider;
class Rigidbody;
class Transform;
class SceneObject;

// How AddForce and AddTorque read their argument.
enum class ForceMode {
  Force = 0,           // newtons, integrated over the step
  Impulse = 1,         // newton-seconds, at once
  VelocityChange = 2,  // metres per second, at once, mass ignored
  Acceleration = 5,    // metres per second squared, integrated, mass ignored
};
ENGINE_ENUM_TYPE(ForceMode)

// Frozen axes of a body, in world space. Flags.
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
ENGINE_ENUM_TYPE(RigidbodyConstraints)

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// Whether a query reports trigger colliders. UseGlobal follows
// Physics::queriesHitTriggers().
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };
ENGINE_ENUM_TYPE(QueryTriggerInteraction)

// A set of the 32 layers, one bit each. Authored as {"value": bits}.
struct LayerMask {
  ENGINE_TYPE(LayerMask)
 public:
  std::int32_t value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(std::int32_t bits) : value(bits) {}  // NOLINT: masks convert like ints
  constexpr operator std::int32_t() const { return value; }
  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < 32 && (static_cast<std::uint32_t>(value) >> layer & 1u) != 0;
  }
  friend constexpr bool operator==(LayerMask a, LayerMask b) { return a.value == b.value; }
};

// One point of a contact between two colliders. The normal points from the
// other collider toward this one.
struct ContactPoint {
  Vector3 point{0.f};
  Vector3 normal{0.f};
  Vector3 impulse{0.f};
  float separation = 0.f;  // negative while the shapes overlap
  Ref<Collider> thisCollider;
  Ref<Collider> otherCollider;
};

// What a collision callback receives, seen from the receiving collider. The
// object is only valid during the callback; copy what you need to keep.
class Collision {
 public:
  Collision() = default;

  // The other side.
  Collider* collider() const;
  Rigidbody* rigidbody() const;
  // The other side's body transform when it has a body, else its collider's.
  Transform* transform() const;
  SceneObject* gameObject() const;

  // The other body's velocity minus this one's, from before the step.
  Vector3 relativeVelocity() const { return relativeVelocity_; }
  // Total impulse the contacts applied to this side in the step.
  Vector3 impulse() const { return impulse_; }

  int contactCount() const { return static_cast<int>(contacts_.size()); }
  // Throws ArgumentOutOfRangeError outside [0, contactCount()).
  const ContactPoint& GetContact(int index) const;
  std::span<const ContactPoint> contacts() const { return contacts_; }

  // Filled by the physics layer.
  void Set(Collider* other, Rigidbody* otherBody, Vector3 relativeVelocity, Vector3 impulse,
           std::span<const ContactPoint> contacts);

 private:
  Ref<Collider> other_;
  Ref<Rigidbody> otherBody_;
  Vector3 relativeVelocity_{0.f};
  Vector3 impulse_{0.f};
  std::span<const ContactPoint> contacts_;
};

// The result of a ray or sphere cast.
class RaycastHit {
 public:
  RaycastHit() = default;
  RaycastHit(Vector3 point, Vector3 normal, float distance, Collider* collider);

  Vector3 point() const { return point_; }
  void SetPoint(Vector3 p) { point_ = p; }
  Vector3 normal() const { return normal_; }
  void SetNormal(Vector3 n) { normal_ = n; }
  float distance() const { return distance_; }
  void SetDistance(float d) { distance_ = d; }

  Collider* collider() const;
  // The collider's attached body, or none.
  Rigidbody* rigidbody() const;
  // The body's transform when the collider has a body, else the collider's.
  Transform* transform() const;

 private:
  Vector3 point_{0.f};
  Vector3 normal_{0.f};
  float distance_ = 0.f;
  Ref<Collider> collider_;
};

}  // namespace Engine
