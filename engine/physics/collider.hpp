#pragma once
// Collision shapes. A collider belongs to the nearest rigid body on its
// object or its parents; without one it is static. Every collider of a body
// joins the body's one compound shape; triggers only report overlaps.
// Sizes are in the collider's local space and scale with its transform.

#include <memory>
#include <vector>

#include "engine/component.hpp"
#include "engine/physics/physics_types.hpp"

namespace Engine {

class PhysicMaterial;
class Mesh;

namespace detail {
struct ColliderImpl;
}  // namespace detail

// Authored settings: the content fields of each collider kind. Sizes are in
// the collider's local space.
struct ColliderSettings {
  bool isTrigger = false;
  Ref<PhysicMaterial> sharedMaterial;  // none: the default material
};
struct BoxColliderSettings {
  Vector3 center{0.f};
  Vector3 size{1.f};
};
struct SphereColliderSettings {
  Vector3 center{0.f};
  float radius = 0.5f;
};
struct CapsuleColliderSettings {
  Vector3 center{0.f};
  float radius = 0.5f;
  float height = 2.f;  // end to end, caps included; never less than twice the radius
  int direction = 1;   // the long axis: 0 x, 1 y, 2 z
};
struct MeshColliderSettings {
  Ref<Mesh> sharedMesh;
  bool convex = false;
};

class Collider : public Component {
  ENGINE_OBJECT(Collider, Component)
 public:
  Collider();
  ~Collider() override;

  const ColliderSettings& colliderSettings() const { return settings_; }
  void ApplyColliderSettings(const ColliderSettings& s);

  bool isTrigger() const { return settings_.isTrigger; }
  void SetIsTrigger(bool trigger);
  PhysicMaterial* sharedMaterial() const;
  void SetSharedMaterial(PhysicMaterial* material);

  // The body this collider moves with, or none.
  Rigidbody* attachedRigidbody() const;
  // The world-space box around the shape; empty (zero) while the collider
  // is disabled or its object inactive.
  Bounds bounds() const;
  // The point of the shape nearest to `position` (the position itself when
  // inside). Mesh shapes answer with their bounds.
  Vector3 ClosestPoint(const Vector3& position) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  detail::ColliderImpl* impl() const { return impl_.get(); }

  enum class Kind { Box, Sphere, Capsule, Mesh };
  virtual Kind kind() const = 0;

 protected:
  // A size or shape setting changed: rebuilt before the next step or query.
  void ShapeChanged();

 private:
  ColliderSettings settings_;
  std::unique_ptr<detail::ColliderImpl> impl_;
};

class BoxCollider final : public Collider {
  ENGINE_OBJECT(BoxCollider, Collider)
 public:
  BoxCollider() = default;
  const BoxColliderSettings& settings() const { return settings_; }
  void ApplySettings(const BoxColliderSettings& s);
  Vector3 center() const { return settings_.center; }
  void SetCenter(const Vector3& c);
  Vector3 size() const { return settings_.size; }
  void SetSize(const Vector3& s);
  Kind kind() const override { return Kind::Box; }

 private:
  BoxColliderSettings settings_;
};

class SphereCollider final : public Collider {
  ENGINE_OBJECT(SphereCollider, Collider)
 public:
  SphereCollider() = default;
  const SphereColliderSettings& settings() const { return settings_; }
  void ApplySettings(const SphereColliderSettings& s);
  Vector3 center() const { return settings_.center; }
  void SetCenter(const Vector3& c);
  float radius() const { return settings_.radius; }
  void SetRadius(float r);
  Kind kind() const override { return Kind::Sphere; }

 private:
  SphereColliderSettings settings_;
};

class CapsuleCollider final : public Collider {
  ENGINE_OBJECT(CapsuleCollider, Collider)
 public:
  CapsuleCollider() = default;
  const CapsuleColliderSettings& settings() const { return settings_; }
  void ApplySettings(const CapsuleColliderSettings& s);
  Vector3 center() const { return settings_.center; }
  void SetCenter(const Vector3& c);
  float radius() const { return settings_.radius; }
  void SetRadius(float r);
  // End to end, caps included; never less than twice the radius.
  float height() const { return settings_.height; }
  void SetHeight(float h);
  // The long axis: 0 x, 1 y, 2 z.
  int direction() const { return settings_.direction; }
  void SetDirection(int axis);
  Kind kind() const override { return Kind::Capsule; }

 private:
  CapsuleColliderSettings settings_;
};

// A triangle mesh. Static or on a kinematic body it collides as the mesh
// itself; convex (or on a dynamic body, which needs it) as the hull of its
// vertices.
class MeshCollider final : public Collider {
  ENGINE_OBJECT(MeshCollider, Collider)
 public:
  MeshCollider() = default;
  const MeshColliderSettings& settings() const { return settings_; }
  void ApplySettings(const MeshColliderSettings& s);
  Mesh* sharedMesh() const;
  void SetSharedMesh(Mesh* mesh);
  bool convex() const { return settings_.convex; }
  void SetConvex(bool convex);
  Kind kind() const override { return Kind::Mesh; }

 private:
  MeshColliderSettings settings_;
};

}  // namespace Engine
