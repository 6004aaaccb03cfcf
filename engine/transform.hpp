#pragma once
// The pose of a scene object in its parent's space, and the hierarchy.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/component.hpp"
#include "engine/math_types.hpp"

namespace Engine {

class Transform final : public Component {
  ENGINE_OBJECT(Transform, Component)
 public:
  Transform() = default;

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Changed();
  }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quaternion& q) {
    localRotation_ = q;
    Changed();
  }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Changed();
  }
  Vector3 localEulerAngles() const;
  void SetLocalEulerAngles(const Vector3& degrees);

  Vector3 position() const { return Cached().position; }
  void SetPosition(const Vector3& p);
  Quaternion rotation() const { return Cached().rotation; }
  void SetRotation(const Quaternion& q);
  Vector3 eulerAngles() const;
  void SetEulerAngles(const Vector3& degrees);
  Vector3 lossyScale() const { return Cached().lossyScale; }
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 forward() const;
  Vector3 right() const;
  Vector3 up() const;
  void SetForward(const Vector3& direction);

  Matrix4x4 localToWorldMatrix() const { return Cached().localToWorld; }
  Matrix4x4 worldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const;
  Vector3 InverseTransformDirection(const Vector3& d) const;
  Vector3 TransformVector(const Vector3& v) const;
  Vector3 InverseTransformVector(const Vector3& v) const;

  enum class Space { World, Self };
  void Translate(const Vector3& delta, Space relativeTo = Space::Self);
  void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
  void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::Self);
  void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3(0, 1, 0));

  Transform* parent() const { return parent_; }
  // Keeps the world pose when worldPositionStays, else keeps the local values.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root() const;
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  // A child by name, or a path of names separated by "/".
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* other) const;
  void DetachChildren();

  // Set on every change of this transform's local pose or parent, from one
  // count that all transforms share, so it only grows; lets physics tell a
  // moved transform from one it wrote itself.
  std::uint64_t version() const { return version_; }
  // The highest version of this transform and of those above it: it grows
  // whenever one of them changes. A read costs one flag test while nothing
  // above moved; after a move it refreshes the chain above first.
  std::uint64_t chainVersion() const { return chainDirty_ ? RefreshChainVersion() : chainVersion_; }
  // Physics watches the transforms its bodies and colliders hang from: a
  // change to a watched one (pose, parent, its object's layer) bumps
  // watchedChanges(), so physics skips its scan while nothing it uses moved.
  void Watch() { watched_ = true; }
  static std::uint64_t watchedChanges() { return watchedChanges_; }

  // What only the engine calls (moving a hierarchy into a scene, physics'
  // kept pose): engine/internal/transform.hpp.
  struct Internal;

 private:
  friend class SceneObject;
  friend class World;
  // The world pose, composed from the parent's as the reads define it and
  // kept until this transform or one above it changes. A dirty transform
  // has only dirty transforms below it, so marking stops at the first one
  // already dirty and a read refreshes the chain above it first.
  struct WorldPose {
    Matrix4x4 localToWorld{1.f};
    Quaternion rotation{1.f, 0.f, 0.f, 0.f};
    Vector3 position{0.f};
    Vector3 lossyScale{1.f};
  };
  mutable WorldPose world_;
  mutable Matrix4x4 worldToLocal_{1.f};
  mutable bool worldDirty_ = true;
  mutable bool inverseDirty_ = true;
  const WorldPose& Cached() const {
    if (worldDirty_) RefreshWorld();
    return world_;
  }
  void RefreshWorld() const;
  // The chain version is kept the same way, with a flag of its own: the
  // world pose and the chain version are refreshed by different readers.
  mutable std::uint64_t chainVersion_ = 0;
  mutable bool chainDirty_ = true;
  std::uint64_t RefreshChainVersion() const;
  void MarkWorldDirty() {
    if (!worldDirty_ || !chainDirty_) MarkSubtreeDirty();
  }
  void MarkSubtreeDirty();
  // The world pose as physics composes it (engine/physics/pose.cpp, through
  // Internal), with the chain version it was made at. Physics composes with
  // its own arithmetic, whose bits differ from world_'s, so it keeps its own.
  struct ComposedPose {
    Vector3 position{0.f};
    Quaternion rotation{1.f, 0.f, 0.f, 0.f};
    Vector3 scale{1.f};
    std::uint64_t at = ~0ull;  // none yet
  };
  mutable ComposedPose composed_;

  Vector3 localPosition_{0.f};
  Quaternion localRotation_{1.f, 0.f, 0.f, 0.f};
  Vector3 localScale_{1.f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  std::uint64_t version_ = 0;
  bool watched_ = false;
  static inline std::uint64_t watchedChanges_ = 0;
  static inline std::uint64_t versions_ = 0;

  // Moves the hierarchy into a scene (its objects' scene handles).
  void JoinScene(int scene);
  void Changed() {
    version_ = ++versions_;
    if (watched_) ++watchedChanges_;
    MarkWorldDirty();
  }
};

void DontDestroyOnLoad(Object* object);

}  // namespace Engine

#include "engine/scene_object.hpp"
