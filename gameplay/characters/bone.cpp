#include "gameplay/characters/bone.hpp"

#include "engine/math.hpp"

namespace Game::Scripts::Runtime::Characters {

Bone Bone::Of(Engine::Transform* node, std::int32_t boneType) {
  Bone bone;
  bone.BoneType = boneType;
  if (!node) return bone;
  bone.Transform = node;
  bone.InitialRotation = node->localRotation();
  Engine::SceneObject* o = node->gameObject();
  for (Engine::Collider* c : o->GetComponents<Engine::Collider>()) bone.Colliders.emplace_back(c);
  bone.Joint = o->GetComponent<Engine::ConfigurableJoint>();
  bone.Rigidbody = o->GetComponent<Engine::Rigidbody>();
  return bone;
}

Bone Bone::WithChildColliders() const {
  Bone bone = *this;
  bone.Colliders.clear();
  if (Engine::Transform* node = Transform.Get())
    for (Engine::Collider* c : node->gameObject()->GetComponentsInChildren<Engine::Collider>(false))
      bone.Colliders.emplace_back(c);
  return bone;
}

Engine::Bounds Bone::GetBounds() const {
  Engine::Bounds bounds;
  const Engine::Transform* node = Transform.Get();
  if (!node) return bounds;
  bounds.center = node->position();
  for (const Engine::Ref<Engine::Collider>& ref : Colliders) {
    const Engine::Collider* c = ref.Get();
    if (!c) continue;
    // A disabled collider has no bounds; counting its empty box would pull
    // the bounds to the origin. Only an empty box needs asking which it is:
    // the bounds already asked whether the collider is active.
    const Engine::Bounds own = c->bounds();
    const bool empty = own.center == Engine::Vector3(0.f) && own.extents == Engine::Vector3(0.f);
    if (!empty || c->isActiveAndEnabled()) Engine::Math::Encapsulate(bounds, own);
  }
  return bounds;
}

}  // namespace Game::Scripts::Runtime::Characters
