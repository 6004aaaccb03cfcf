/*
 * Holds the collider components' settings and answers geometric queries from them and the object's
 * transform. Setters compare first and, on a real change, flag the shape or the scene's structure
 * as dirty, so the physics scene does the rebuilding later. Enabling and disabling a collider
 * registers and unregisters it with that scene. bounds() and ClosestPoint() compute their answers
 * directly in world space and share the helpers in the unnamed namespace, so a change to how a
 * shape scales belongs there.
 */
#include "engine/physics/collider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/physics/mesh.hpp"
#include "engine/physics/physic_material.hpp"
#include "engine/physics/physics_scene.hpp"

namespace Engine {

using detail::PhysicsScene;

ENGINE_REGISTER(Collider, "Engine.Collider", "Engine",
                .Field("isTrigger", &Collider::settings_, &ColliderSettings::isTrigger)
                .Field("sharedMaterial", &Collider::settings_, &ColliderSettings::sharedMaterial))
ENGINE_REGISTER(BoxCollider, "Engine.BoxCollider", "Engine",
                .Field("center", &BoxCollider::settings_, &BoxColliderSettings::center)
                .Field("size", &BoxCollider::settings_, &BoxColliderSettings::size))
ENGINE_REGISTER(SphereCollider, "Engine.SphereCollider", "Engine",
                .Field("center", &SphereCollider::settings_, &SphereColliderSettings::center)
                .Field("radius", &SphereCollider::settings_, &SphereColliderSettings::radius))
ENGINE_REGISTER(CapsuleCollider, "Engine.CapsuleCollider", "Engine",
                .Field("center", &CapsuleCollider::settings_, &CapsuleColliderSettings::center)
                .Field("radius", &CapsuleCollider::settings_, &CapsuleColliderSettings::radius)
                .Field("height", &CapsuleCollider::settings_, &CapsuleColliderSettings::height)
                .Field("direction", &CapsuleCollider::settings_, &CapsuleColliderSettings::direction))
ENGINE_REGISTER(MeshCollider, "Engine.MeshCollider", "Engine",
                .Field("sharedMesh", &MeshCollider::settings_, &MeshColliderSettings::sharedMesh)
                .Field("convex", &MeshCollider::settings_, &MeshColliderSettings::convex))

Collider::Collider() : impl_(std::make_unique<detail::ColliderImpl>(this)) {}

// Repeats the cleanup of OnDestroy, so the scene calls may run twice for one collider. It must
// happen in this body, while impl_ is still alive; the member is freed only afterwards. With no
// existing scene there is nothing to leave.
Collider::~Collider() {
  if (PhysicsScene* s = PhysicsScene::Existing()) {
    s->Unregister(this);
    s->ForgetIgnores(*impl_);
  }
}

void Collider::OnEnable() { PhysicsScene::Get().Register(this); }
void Collider::OnDisable() {
  if (PhysicsScene* s = PhysicsScene::Existing()) s->Unregister(this);
}
void Collider::OnDestroy() {
  if (PhysicsScene* s = PhysicsScene::Existing()) {
    s->Unregister(this);
    s->ForgetIgnores(*impl_);
  }
}

void Collider::SetIsTrigger(bool trigger) {
  if (trigger == settings_.isTrigger) return;
  settings_.isTrigger = trigger;
  // The shape itself is unchanged, so shapeDirty stays as it was and only the structure is marked.
  if (impl_->registered) PhysicsScene::Get().MarkStructureDirty();
}

PhysicMaterial* Collider::sharedMaterial() const { return settings_.sharedMaterial.Get(); }
Mesh* MeshCollider::sharedMesh() const { return settings_.sharedMesh.Get(); }

void Collider::SetSharedMaterial(PhysicMaterial* material) {
  if (settings_.sharedMaterial.Get() == material) return;
  settings_.sharedMaterial = material;
  // A material has no effect on the geometry, so this neither marks the shape dirty nor depends on
  // the collider being registered.
  if (PhysicsScene* s = PhysicsScene::Existing()) s->NoteMaterialSwap();
}

void Collider::ShapeChanged() {
  // Set even while unregistered, so the change is remembered; only a registered collider has to
  // tell the scene at once.
  impl_->shapeDirty = true;
  if (impl_->registered) PhysicsScene::Get().MarkStructureDirty();
}

Rigidbody* Collider::attachedRigidbody() const {
  if (impl_->registered) {
    // Pending structure changes are applied first; otherwise impl_->body could still be the body
    // from before them.
    PhysicsScene::Get().SyncStructure();
    return impl_->body ? impl_->body->owner : nullptr;
  }
  // Not simulated: the body it would join.
  for (const Transform* t = transform(); t; t = t->parent())
    if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>()) return rb;
  return nullptr;
}

namespace {

struct ShapeFrame {
  Vector3 center;    // world
  Quaternion rotation;
  Vector3 scale;     // lossy, absolute
};

// Scale is made absolute so that a mirrored transform still gives positive sizes.
ShapeFrame FrameOf(const Collider& c, const Vector3& localCenter) {
  const detail::Pose p = detail::WorldPose(c.transform());
  return {p.Apply(localCenter), p.q, glm::abs(p.s)};
}

// Half extents of the world-aligned box around a rotated box: each rotated axis adds its absolute
// reach. Half extents (2, 1, 1) turned 90 degrees about z become (1, 2, 1).
Vector3 AbsRotate(const Quaternion& q, const Vector3& e) {
  const glm::mat3 m = glm::mat3_cast(q);
  return glm::abs(m[0]) * e.x + glm::abs(m[1]) * e.y + glm::abs(m[2]) * e.z;
}

// The capsule's segment (between the cap centres) and radius, in world space.
void CapsuleSegment(const CapsuleCollider& cap, Vector3& a, Vector3& b, float& r) {
  const ShapeFrame f = FrameOf(cap, cap.center());
  // SetDirection clamps as well, but the registration above names the field itself, not the
  // setter, so the value is clamped again before it is used as an index.
  const int d = std::clamp(cap.direction(), 0, 2);
  float other = 0.f;
  for (int i = 0; i < 3; ++i)
    if (i != d) other = std::max(other, f.scale[i]);
  // The larger of the two cross scales sets the radius, as the section must stay round. With
  // radius 0.5, height 2, direction 1 and scale (1, 2, 3), r is 1.5 and half is 2 - 1.5 = 0.5.
  // With scale (1, 1, 3) half would be negative, so it stops at 0 and the capsule becomes a
  // sphere.
  r = std::abs(cap.radius()) * other;
  const float half = std::max(std::abs(cap.height()) * f.scale[d] * 0.5f - r, 0.f);
  Vector3 axis(0.f);
  axis[d] = 1.f;
  axis = f.rotation * axis;
  a = f.center - axis * half;
  b = f.center + axis * half;
}

Bounds MeshBounds(const MeshCollider& mc) {
  const Mesh* mesh = mc.sharedMesh();
  // No mesh or no vertices gives a zero-size box at the transform's position, not the inverted box
  // the loop would start from.
  if (!mesh || mesh->vertices().empty()) return {mc.transform()->position(), Vector3(0.f)};
  const detail::Pose p = detail::WorldPose(mc.transform());
  Vector3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  // Transforms every vertex on each call, so the cost of bounds() and ClosestPoint() grows with
  // the mesh.
  for (const Vector3& v : mesh->vertices()) {
    const Vector3 w = p.Apply(v);
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace

Bounds Collider::bounds() const {
  if (!isActiveAndEnabled()) return {};
  switch (kind()) {
    case Kind::Box: {
      const auto& box = static_cast<const BoxCollider&>(*this);
      const ShapeFrame f = FrameOf(box, box.center());
      // Bounds takes a centre and half extents, hence the 0.5.
      return {f.center, AbsRotate(f.rotation, glm::abs(box.size()) * f.scale * 0.5f)};
    }
    case Kind::Sphere: {
      const auto& s = static_cast<const SphereCollider&>(*this);
      const ShapeFrame f = FrameOf(s, s.center());
      const float r = std::abs(s.radius()) * std::max({f.scale.x, f.scale.y, f.scale.z});
      return {f.center, Vector3(r)};
    }
    case Kind::Capsule: {
      Vector3 a, b;
      float r;
      CapsuleSegment(static_cast<const CapsuleCollider&>(*this), a, b, r);
      const Vector3 lo = glm::min(a, b) - Vector3(r), hi = glm::max(a, b) + Vector3(r);
      return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
    case Kind::Mesh: return MeshBounds(static_cast<const MeshCollider&>(*this));
  }
  return {};
}

// Unlike bounds(), this does not check whether the collider is enabled.
Vector3 Collider::ClosestPoint(const Vector3& position) const {
  switch (kind()) {
    case Kind::Box: {
      const auto& box = static_cast<const BoxCollider&>(*this);
      const ShapeFrame f = FrameOf(box, box.center());
      const Vector3 he = glm::abs(box.size()) * f.scale * 0.5f;
      const Vector3 local = glm::inverse(f.rotation) * (position - f.center);
      // Clamped in the box's own axes, then turned back to world space. For a unit box at the
      // origin, (2, 0, 0) gives (0.5, 0, 0); a point inside is left where it is, apart from
      // rounding.
      return f.center + f.rotation * glm::clamp(local, -he, he);
    }
    case Kind::Sphere: {
      const auto& s = static_cast<const SphereCollider&>(*this);
      const ShapeFrame f = FrameOf(s, s.center());
      const float r = std::abs(s.radius()) * std::max({f.scale.x, f.scale.y, f.scale.z});
      const Vector3 d = position - f.center;
      const float len = glm::length(d);
      // r is never negative, so a point exactly at the centre takes the first branch and the
      // division by a zero length is not reached.
      return len <= r ? position : f.center + d * (r / len);
    }
    case Kind::Capsule: {
      Vector3 a, b;
      float r;
      CapsuleSegment(static_cast<const CapsuleCollider&>(*this), a, b, r);
      const Vector3 ab = b - a;
      const float len2 = glm::dot(ab, ab);
      // len2 is 0 when the capsule has shrunk to a sphere; t is then 0 and both ends are the same
      // point.
      const float t = len2 > 0.f ? std::clamp(glm::dot(position - a, ab) / len2, 0.f, 1.f) : 0.f;
      const Vector3 onAxis = a + ab * t;
      const Vector3 d = position - onAxis;
      const float len = glm::length(d);
      return len <= r ? position : onAxis + d * (r / len);
    }
    case Kind::Mesh: {
      const Bounds bb = MeshBounds(static_cast<const MeshCollider&>(*this));
      // Clamps to the world-aligned box, so the result need not lie on the mesh's surface.
      return glm::clamp(position, bb.min(), bb.max());
    }
  }
  return position;
}

// The Apply methods go through the setters, so only fields that differ cause any rebuilding.
void Collider::ApplyColliderSettings(const ColliderSettings& s) {
  SetIsTrigger(s.isTrigger);
  SetSharedMaterial(s.sharedMaterial.Get());
}
void BoxCollider::ApplySettings(const BoxColliderSettings& s) {
  SetCenter(s.center);
  SetSize(s.size);
}
void SphereCollider::ApplySettings(const SphereColliderSettings& s) {
  SetCenter(s.center);
  SetRadius(s.radius);
}
void CapsuleCollider::ApplySettings(const CapsuleColliderSettings& s) {
  SetCenter(s.center);
  SetRadius(s.radius);
  SetHeight(s.height);
  SetDirection(s.direction);
}
void MeshCollider::ApplySettings(const MeshColliderSettings& s) {
  SetSharedMesh(s.sharedMesh.Get());
  SetConvex(s.convex);
}

void BoxCollider::SetCenter(const Vector3& c) {
  if (c == settings_.center) return;
  settings_.center = c;
  ShapeChanged();
}
void BoxCollider::SetSize(const Vector3& s) {
  if (s == settings_.size) return;
  settings_.size = s;
  ShapeChanged();
}
void SphereCollider::SetCenter(const Vector3& c) {
  if (c == settings_.center) return;
  settings_.center = c;
  ShapeChanged();
}
void SphereCollider::SetRadius(float r) {
  if (r == settings_.radius) return;
  settings_.radius = r;
  ShapeChanged();
}
void CapsuleCollider::SetCenter(const Vector3& c) {
  if (c == settings_.center) return;
  settings_.center = c;
  ShapeChanged();
}
void CapsuleCollider::SetRadius(float r) {
  if (r == settings_.radius) return;
  settings_.radius = r;
  ShapeChanged();
}
void CapsuleCollider::SetHeight(float h) {
  if (h == settings_.height) return;
  settings_.height = h;
  ShapeChanged();
}
void CapsuleCollider::SetDirection(int axis) {
  // Clamped before the comparison, so asking for 5 when the axis is already 2 changes nothing.
  axis = std::clamp(axis, 0, 2);
  if (axis == settings_.direction) return;
  settings_.direction = axis;
  ShapeChanged();
}
void MeshCollider::SetSharedMesh(Mesh* mesh) {
  // Compares which mesh it is, not its contents: assigning the same mesh again after editing its
  // vertices does not mark the shape dirty.
  if (settings_.sharedMesh.Get() == mesh) return;
  settings_.sharedMesh = mesh;
  ShapeChanged();
}
void MeshCollider::SetConvex(bool convex) {
  if (convex == settings_.convex) return;
  settings_.convex = convex;
  ShapeChanged();
}

}  // namespace Engine
