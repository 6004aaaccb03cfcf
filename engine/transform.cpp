/*
 * Derives world poses from local ones on demand and edits the parent-child hierarchy. Setters
 * store local values and call Changed(), which takes a new version and marks the subtree dirty;
 * the next world read goes through Cached() and recomputes what is stale, from the nearest clean
 * ancestor down. World-space setters first convert into the parent's space, so the local pose and
 * parent_ are the source and world_ is only a cache. SetParent() ties these together with scene
 * membership, active state and component callbacks, in an order that matters.
 */
#include "engine/transform.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/internal/scene_manager.hpp"
#include "engine/internal/world.hpp"
#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/routine.hpp"
#include "engine/world.hpp"

namespace Engine {

ENGINE_REGISTER(Transform, "Engine.Transform", "Engine")

namespace {
constexpr float kDeg2Rad = Math::Deg2Rad;
Quaternion EulerToQuat(const Vector3& degrees) { return Math::Euler(degrees); }
Vector3 QuatToEuler(const Quaternion& q) { return Math::EulerAngles(q); }
Quaternion LookRotationOf(const Vector3& forward, const Vector3& up) { return Math::LookRotation(forward, up); }
}  // namespace

// --- Transform ------------------------------------------------------------------

Vector3 Transform::localEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const Vector3& degrees) {
  localRotation_ = EulerToQuat(degrees);
  Changed();
}

namespace {

// The comparison with 0.f matches both signs of zero, so either one sends LocalMatrix to the full
// product.
bool AllFiniteNonZero(const Vector3& v) {
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(v[i]) || v[i] == 0.f) return false;
  return true;
}

// translate(p) * mat4_cast(q) * scale(s) to the bit, without its two full
// products. With finite inputs every dropped term is a product by one, or a
// signed zero added to a value that is not zero, so a result with no zero in
// its axes is the product's; any other falls back to the product itself.
Matrix4x4 LocalMatrix(const Vector3& p, const Quaternion& q, const Vector3& s) {
  const bool finite = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
  // Most transforms are only moved: with the identity's positive zeros and
  // a unit scale every zero of the product is positive too.
  if (finite && q.w == 1.f && std::bit_cast<std::uint32_t>(q.x) == 0u && std::bit_cast<std::uint32_t>(q.y) == 0u &&
      std::bit_cast<std::uint32_t>(q.z) == 0u && s == Vector3(1.f)) {
    Matrix4x4 m(1.f);
    m[3] = Vector4(p + Vector3(0.f), 1.f);
    return m;
  }
  const glm::mat3 r = glm::mat3_cast(q);
  Matrix4x4 m;
  bool same = finite;
  for (int j = 0; j < 3; ++j) {
    const Vector3 axis = r[j] * s[j];
    same = same && AllFiniteNonZero(axis);
    // The product's zero here carries the scale's sign.
    m[j] = Vector4(axis, std::copysign(0.f, s[j]));
  }
  // The product turns a negative zero of the translation positive.
  m[3] = Vector4(p + Vector3(0.f), 1.f);
  // An unrotated transform scaled by 2 has the first axis (2, 0, 0): its zeros clear same, so it
  // takes the full product below.
  if (same) return m;
  return glm::translate(Matrix4x4(1.f), p) * glm::mat4_cast(q) * glm::scale(Matrix4x4(1.f), s);
}

}  // namespace

void Transform::RefreshWorld() const {
  const Matrix4x4 local = LocalMatrix(localPosition_, localRotation_, localScale_);
  if (parent_) {
    // Cached() refreshes a dirty parent first, so the recursion climbs to the first clean
    // ancestor, or to the root.
    const WorldPose& p = parent_->Cached();
    world_.localToWorld = p.localToWorld * local;
    world_.position = Vector3(p.localToWorld * Vector4(localPosition_, 1.f));
    world_.rotation = p.rotation * localRotation_;
    // Scales multiply per axis and ignore rotation, so this can differ from the scaling in
    // localToWorld when a rotated child hangs under an unevenly scaled parent.
    world_.lossyScale = p.lossyScale * localScale_;
  } else {
    world_.localToWorld = local;
    world_.position = localPosition_;
    world_.rotation = localRotation_;
    world_.lossyScale = localScale_;
  }
  worldDirty_ = false;
  // The inverse is only flagged here; worldToLocalMatrix() computes it if somebody asks.
  inverseDirty_ = true;
}

// Recursive rather than through a stack of its own: a move allocates nothing.
// A child with both flags set has both set below it too, so marking stops there.
void Transform::MarkSubtreeDirty() {
  // Readers clear the two flags separately: after a position() read a transform has a clean world
  // pose but may still have a dirty chain version. That is why a child with just one flag set must
  // still be visited.
  worldDirty_ = true;
  chainDirty_ = true;
  for (Transform* c : children_)
    if (!c->worldDirty_ || !c->chainDirty_) c->MarkSubtreeDirty();
}

std::uint64_t Transform::RefreshChainVersion() const {
  // The parent's chainVersion() refreshes everything above before the maximum is taken. With a
  // parent chain at 12 and version_ 7 the result is 12; a later change here takes a number above
  // both.
  const std::uint64_t above = parent_ ? parent_->chainVersion() : 0;
  chainVersion_ = std::max(above, version_);
  chainDirty_ = false;
  return chainVersion_;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
  // Cached() has to run before the flag test, because a refresh is what sets inverseDirty_;
  // testing first could return the inverse of an old pose.
  const WorldPose& w = Cached();
  if (inverseDirty_) {
    worldToLocal_ = glm::inverse(w.localToWorld);
    inverseDirty_ = false;
  }
  return worldToLocal_;
}

void Transform::SetPosition(const Vector3& p) {
  // With an unrotated, unscaled parent at (10, 0, 0), a world position of (12, 0, 0) is stored as
  // (2, 0, 0).
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Changed();
}
void Transform::SetRotation(const Quaternion& q) {
  // World rotation is parent * local, so the parent's inverse goes on the left. Normalizing keeps
  // rounding from building up over repeated calls.
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q;
  Changed();
}
Vector3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::SetEulerAngles(const Vector3& degrees) { SetRotation(EulerToQuat(degrees)); }
// Each setter converts against the parent alone, so neither depends on the other's result;
// version_ advances twice.
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetPosition(p);
  SetRotation(q);
}

Vector3 Transform::forward() const { return rotation() * Vector3(0, 0, 1); }
Vector3 Transform::right() const { return rotation() * Vector3(1, 0, 0); }
Vector3 Transform::up() const { return rotation() * Vector3(0, 1, 0); }
void Transform::SetForward(const Vector3& direction) { SetRotation(LookRotationOf(direction, Vector3(0, 1, 0))); }

Vector3 Transform::TransformPoint(const Vector3& p) const {
  return Vector3(localToWorldMatrix() * Vector4(p, 1.f));
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return Vector3(worldToLocalMatrix() * Vector4(p, 1.f));
}
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }
// A w of 0 drops the translation but keeps rotation and scale, where TransformDirection applies
// the rotation only.
Vector3 Transform::TransformVector(const Vector3& v) const { return Vector3(localToWorldMatrix() * Vector4(v, 0.f)); }
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
  return Vector3(worldToLocalMatrix() * Vector4(v, 0.f));
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
  SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}
void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
  const Quaternion q = EulerToQuat(eulerDegrees);
  if (relativeTo == Space::Self) {
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's. Swapping the operands would swap the two spaces.
    localRotation_ = glm::normalize(localRotation_ * q);
    Changed();
  } else {
    SetRotation(glm::normalize(q * rotation()));
  }
}
void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
  const float len = glm::length(axis);
  // An axis this short has no usable direction and would make the division below blow up, so the
  // call changes nothing.
  if (len < 1e-6f) return;
  const Quaternion q = glm::angleAxis(degrees * kDeg2Rad, axis / len);
  if (relativeTo == Space::Self) {
    localRotation_ = glm::normalize(localRotation_ * q);
    Changed();
  } else {
    SetRotation(glm::normalize(q * rotation()));
  }
}
void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
  const Vector3 d = worldPosition - position();
  if (glm::length(d) < 1e-6f) return;
  SetRotation(LookRotationOf(d, worldUp));
}

// Recursive rather than through a stack of its own: re-parenting allocates nothing.
void Transform::JoinScene(int scene) {
  gameObject()->sceneHandle_ = scene;
  for (Transform* c : children_) c->JoinScene(scene);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // A cycle would make upward walks such as root() and the recursion in Cached() endless.
  // IsChildOf starts at the new parent and climbs, so it finds this at any depth.
  if (parent == this || (parent && parent->IsChildOf(this))) {
    Debug::LogError("Cannot make a transform the child of itself or of its own children.", this);
    return;
  }
  // The world pose must be read while the old parent is still in place, since these reads compose
  // through parent_.
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  const Vector3 worldScale = lossyScale();
  SceneObject* obj = gameObject();
  Transform* oldParent = parent_;
  World::Internal::SendToObject(obj, true, [](Component* c) { c->OnBeforeTransformParentChanged(); });
  const bool wasActive = obj->activeInHierarchy();
  if (parent_) {
    std::erase(parent_->children_, this);
  } else {
    // This needs the old scene handle, which JoinScene overwrites further down.
    SceneManager::Internal::RemoveRoot(obj->sceneHandle_, obj);
  }
  parent_ = parent;
  // What physics watches has its parents watched: a move of a new parent
  // must reach it as well.
  if (watched_)
    for (Transform* p = parent_; p && !p->watched_; p = p->parent_) p->watched_ = true;
  SceneObject::HierarchyChanged();
  MarkWorldDirty();
  if (parent_) {
    parent_->children_.push_back(this);
    // The moved hierarchy joins the parent's scene.
    JoinScene(parent_->gameObject()->sceneHandle_);
  } else {
    SceneManager::Internal::AddRoot(obj->sceneHandle_, obj);
  }
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1.f);
    // World scale 2 under a parent of scale 4 gives a local 0.5. An axis where the parent's scale
    // is 0 cannot be recovered and becomes 0.
    localScale_ = Vector3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                          ps.z != 0 ? worldScale.z / ps.z : 0);
  }
  // Needed even when the local values are kept: the new parent alone moves the world pose, so
  // version_ has to grow.
  Changed();
  const bool nowActive = obj->activeInHierarchy();
  // A parent's state can switch the object on or off without its own flag changing, so the state
  // before and after is compared.
  if (wasActive != nowActive) World::Internal::OnActiveChanged(obj, nowActive);
  World::Internal::SendToObject(obj, true, [](Component* c) { c->OnTransformParentChanged(); });
  if (oldParent)
    World::Internal::SendToObject(oldParent->gameObject(), false, [](Component* c) { c->OnTransformChildrenChanged(); });
  if (parent_)
    World::Internal::SendToObject(parent_->gameObject(), false, [](Component* c) { c->OnTransformChildrenChanged(); });
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) throw ArgumentOutOfRangeError("Transform child out of bounds");
  return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) {
    // A root has no parent list, so its place among the scene's roots is used, or 0 if it is not
    // found there.
    auto roots = gameObject()->scene().GetRootGameObjects();
    for (std::size_t i = 0; i < roots.size(); ++i)
      if (roots[i] == gameObject()) return static_cast<int>(i);
    return 0;
  }
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& c = parent_->children_;
  // Removing first makes index count among the remaining siblings: moving A to 1 in A, B, C gives
  // B, A, C. The order does not affect the pose, so Changed() is not called. Roots are left alone.
  std::erase(c, this);
  index = std::clamp(index, 0, static_cast<int>(c.size()));
  c.insert(c.begin() + index, this);
}
// childCount() is one past the last valid slot once this is removed, and the clamp brings it back
// to the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(parent_ ? parent_->childCount() : 0); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  // Each round takes one name and descends to the first live child bearing it, without going back
  // to try a later sibling of the same name. An empty path returns this transform, and "a/" finds
  // the same as "a".
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* found = nullptr;
    for (Transform* c : current->children_)
      if (!c->destroyed() && c->gameObject()->name() == part) {
        found = c;
        break;
      }
    if (!found) return nullptr;
    current = found;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

// The walk starts at this, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

void Transform::DetachChildren() {
  // SetParent erases from children_, so the loop runs over a copy.
  auto copy = children_;
  for (Transform* c : copy) c->SetParent(nullptr, true);
}

}  // namespace Engine
