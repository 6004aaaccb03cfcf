/*
 * Walks the bone list once and, for each entry, creates an object, places it, then adds the body,
 * the collider and the joint in that order. The alternative held in each variant picks the
 * component type, which AddShape and AddJoint then add and configure. Bodies made so far are the
 * only source of parents, so a parent must come before its children in the list.
 */
#include "engine/physics/bones.hpp"

#include <string>
#include <type_traits>

#include "engine/component.hpp"
#include "engine/log.hpp"

namespace Engine {

namespace {

template <typename T, typename S>
void AddShape(SceneObject* o, const ColliderSettings& common, const S& shape) {
  auto* c = o->AddComponent<T>();
  c->ApplyColliderSettings(common);
  c->ApplySettings(shape);
}

template <typename T, typename S>
void AddJoint(SceneObject* o, const JointSettings& common, Rigidbody* connected, const S& kind) {
  auto* j = o->AddComponent<T>();
  // Works on a copy so that the connected body chosen by the caller replaces whatever the
  // description holds in connectedBody.
  JointSettings s = common;
  s.connectedBody = connected;
  j->ApplyJointSettings(s);
  j->ApplySettings(kind);
}

}  // namespace

std::vector<Ref<Rigidbody>> BuildBones(std::span<const BoneSettings> bones, Transform* parent) {
  std::vector<Ref<Rigidbody>> made;
  made.reserve(bones.size());
  for (std::size_t i = 0; i < bones.size(); ++i) {
    const BoneSettings& b = bones[i];
    SceneObject* o = SceneObject::Create(b.name);
    if (parent) o->transform()->SetParent(parent, false);
    // Set after SetParent: the pose is in world space, so it must be written once the parent is in
    // place.
    o->transform()->SetPositionAndRotation(b.position, b.rotation);
    if (b.layer >= 0 && b.layer <= 31) {
      o->SetLayer(b.layer);
    } else {
      Debug::LogError("Bone " + std::to_string(i) + " (" + b.name + "): layer " + std::to_string(b.layer) +
                          " is not in [0, 31]; it stays in layer 0.",
                      o);
    }
    auto* rb = o->AddComponent<Rigidbody>();
    rb->ApplySettings(b.body);
    std::visit(
        [&](const auto& shape) {
          using S = std::decay_t<decltype(shape)>;
          // An empty variant matches no branch, so the bone gets no collider.
          if constexpr (std::is_same_v<S, BoxColliderSettings>) AddShape<BoxCollider>(o, b.collider, shape);
          else if constexpr (std::is_same_v<S, SphereColliderSettings>) AddShape<SphereCollider>(o, b.collider, shape);
          else if constexpr (std::is_same_v<S, CapsuleColliderSettings>) AddShape<CapsuleCollider>(o, b.collider, shape);
        },
        b.shape);
    Rigidbody* connected = nullptr;
    if (b.parent >= 0 && static_cast<std::size_t>(b.parent) < i) {
      // At bone i, `made` holds exactly i bodies, so the check against i also keeps this index in
      // range. Bone 3 may name parents 0 to 2.
      connected = made[static_cast<std::size_t>(b.parent)].Get();
    } else if (b.parent != -1) {
      Debug::LogError("Bone " + std::to_string(i) + " (" + b.name + "): parent " + std::to_string(b.parent) +
                          " is not an earlier bone; it is joined to the world.",
                      o);
    }
    std::visit(
        [&](const auto& kind) {
          using S = std::decay_t<decltype(kind)>;
          if constexpr (std::is_same_v<S, FixedJointSettings>) AddJoint<FixedJoint>(o, b.joint, connected, kind);
          else if constexpr (std::is_same_v<S, SpringJointSettings>) AddJoint<SpringJoint>(o, b.joint, connected, kind);
          else if constexpr (std::is_same_v<S, ConfigurableJointSettings>)
            AddJoint<ConfigurableJoint>(o, b.joint, connected, kind);
        },
        b.jointKind);
    made.emplace_back(rb);
  }
  return made;
}

}  // namespace Engine
