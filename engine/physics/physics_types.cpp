/*
 * Answers which collider, body, transform and scene object a contact report or query hit refers
 * to, and registers the layer's enums and layer mask. Both result types hold Refs and resolve them
 * on each call, so accessors can return null. A transform comes from the body first, then from the
 * collider.
 */
#include "engine/physics/physics_types.hpp"

#include "engine/component.hpp"
#include "engine/errors.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"

namespace Engine {

// Names and numbers here repeat the enums in the header, so change both together. Combined names
// are sums of axis bits: FreezePosition is 2+4+8 = 14, and FreezeAll is 14+112 = 126.
ENGINE_REGISTER_ENUM(ForceMode, "Engine.ForceMode", "Engine", {"Force", 0}, {"Impulse", 1}, {"VelocityChange", 2},
                     {"Acceleration", 5})
ENGINE_REGISTER_ENUM(RigidbodyConstraints, "Engine.RigidbodyConstraints", "Engine", {"None", 0},
                     {"FreezePositionX", 2}, {"FreezePositionY", 4}, {"FreezePositionZ", 8}, {"FreezeRotationX", 16},
                     {"FreezeRotationY", 32}, {"FreezeRotationZ", 64}, {"FreezePosition", 14},
                     {"FreezeRotation", 112}, {"FreezeAll", 126})
ENGINE_REGISTER_ENUM(QueryTriggerInteraction, "Engine.QueryTriggerInteraction", "Engine", {"UseGlobal", 0},
                     {"Ignore", 1}, {"Collide", 2})
ENGINE_REGISTER(LayerMask, "Engine.LayerMask", "Engine", .Field("value", &LayerMask::value))

Collider* Collision::collider() const { return other_.Get(); }
Rigidbody* Collision::rigidbody() const { return otherBody_.Get(); }

Transform* Collision::transform() const {
  if (Rigidbody* b = otherBody_.Get()) return b->transform();
  if (Collider* c = other_.Get()) return c->transform();
  return nullptr;
}

SceneObject* Collision::gameObject() const {
  Transform* t = transform();
  return t ? t->gameObject() : nullptr;
}

// With no contacts every index throws, 0 included.
const ContactPoint& Collision::GetContact(int index) const {
  if (index < 0 || index >= contactCount())
    throw ArgumentOutOfRangeError("Index was out of range. Must be non-negative and less than the size of the collection.");
  return contacts_[static_cast<std::size_t>(index)];
}

// The span is stored without copying its points, so the caller's array must outlive every use of
// contacts_, including references from GetContact.
void Collision::Set(Collider* other, Rigidbody* otherBody, Vector3 relativeVelocity, Vector3 impulse,
                    std::span<const ContactPoint> contacts) {
  other_ = other;
  otherBody_ = otherBody;
  relativeVelocity_ = relativeVelocity;
  impulse_ = impulse;
  contacts_ = contacts;
}

RaycastHit::RaycastHit(Vector3 point, Vector3 normal, float distance, Collider* collider)
    : point_(point), normal_(normal), distance_(distance), collider_(collider) {}

Collider* RaycastHit::collider() const { return collider_.Get(); }

Rigidbody* RaycastHit::rigidbody() const {
  Collider* c = collider_.Get();
  return c ? c->attachedRigidbody() : nullptr;
}

// Differs from the collider's own transform when the attached body sits on another object.
Transform* RaycastHit::transform() const {
  Collider* c = collider_.Get();
  if (!c) return nullptr;
  if (Rigidbody* b = c->attachedRigidbody()) return b->transform();
  return c->transform();
}

}  // namespace Engine
