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
class PhysicsScene;
}  // namespace detail

class Collider : public Component {
  ENGINE_OBJECT(Collider, Component)
 public:
  Collider();
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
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
  friend class detail::PhysicsScene;
  bool isTrigger_ = false;
  Ref<PhysicMaterial> material_;
  std::unique_ptr<detail::ColliderImpl> impl_;
};

class BoxCollider final : public Collider {
  ENGINE_OBJECT(BoxCollider, Collider)
 public:
  BoxCollider() = default;
  Vector3 center() const { return center_; }
  void SetCenter(const Vector3& c);
  Vector3 size() const { return size_; }
  void SetSize(const Vector3& s);
  Kind kind() const override { return Kind::Box; }

 private:
  Vector3 center_{0.f};
  Vector3 size_{1.f};
};

class SphereCollider final : public Collider {
  ENGINE_OBJECT(SphereCollider, Collider)
 public:
  SphereCollider() = default;
  Vector3 center() const { return center_; }
  void SetCenter(const Vector3& c);
  float radius() const { return radius_; }
  void SetRadius(float r);
  Kind kind() const override { return Kind::Sphere; }

 private:
  Vector3 center_{0.f};
  float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
  ENGINE_OBJECT(CapsuleCollider, Collider)
 public:
  CapsuleCollider() = default;
  Vector3 center() const { return center_; }
  void SetCenter(const Vector3& c);
  float radius() const { return radius_; }
  void SetRadius(float r);
  // End to end, caps included; never less than twice the radius.
  float height() const { return height_; }
  void SetHeight(float h);
  // The long axis: 0 x, 1 y, 2 z.
  int direction() const { return direction_; }
  void SetDirection(int axis);
  Kind kind() const override { return Kind::Capsule; }

 private:
  Vector3 center_{0.f};
  float radius_ = 0.5f;
  float height_ = 2.f;
  int direction_ = 1;
};

// A triangle mesh. Static or on a kinematic body it collides as the mesh
// itself; convex (or on a dynamic body, which needs it) as the hull of its
// vertices.
class MeshCollider final : public Collider {
  ENGINE_OBJECT(MeshCollider, Collider)
 public:
  MeshCollider() = default;
  Mesh* sharedMesh() const;
  void SetSharedMesh(Mesh* mesh);
  bool convex() const { return convex_; }
  void SetConvex(bool convex);
  Kind kind() const override { return Kind::Mesh; }

 private:
  friend class detail::PhysicsScene;
  Ref<Mesh> mesh_;
  bool convex_ = false;
};

}  // namespace Engine
