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

namespace {
// A disabled collider has no bounds; counting its empty box would pull the
// bounds to the origin. Only an empty box needs asking which it is: the
// bounds already asked whether the collider is active.
bool Counted(const Engine::Collider& c, const Engine::Bounds& own) {
  const bool empty = own.center == Engine::Vector3(0.f) && own.extents == Engine::Vector3(0.f);
  return !empty || c.isActiveAndEnabled();
}
}  // namespace

Engine::Bounds Bone::GetBounds(ColliderBoxes* boxes) const {
  Engine::Bounds bounds;
  const Engine::Transform* node = Transform.Get();
  if (!node) return bounds;
  bounds.center = node->position();
  const bool keep = boxes && Colliders.size() > 1;
  for (const Engine::Ref<Engine::Collider>& ref : Colliders) {
    const Engine::Collider* c = ref.Get();
    if (!c) continue;
    // A kept box is grown in the same place of the same order: the result is the same to the bit.
    if (const ColliderBoxes::Entry* known = boxes ? boxes->Find(c) : nullptr) {
      if (known->counted) Engine::Math::Encapsulate(bounds, known->box);
      continue;
    }
    const Engine::Bounds own = c->bounds();
    const bool counted = Counted(*c, own);
    if (keep) boxes->Keep({c, own, counted});
    if (counted) Engine::Math::Encapsulate(bounds, own);
  }
  return bounds;
}

const Bone::ColliderBoxes::Entry* Bone::ColliderBoxes::Find(const Engine::Collider* collider) const {
  for (std::size_t i = 0; i < count_; ++i)
    if (entries_[i].collider == collider) return &entries_[i];
  return nullptr;
}

void Bone::ColliderBoxes::Keep(const Entry& entry) {
  if (count_ < kSize) entries_[count_++] = entry;
}

}  // namespace Game::Scripts::Runtime::Characters
