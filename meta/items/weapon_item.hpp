#pragma once
// Weapon items (rope guns) and hand items: the two kinds of item the hero
// equips. Their models are prefabs: a weapon's template root carries the
// weapon model component, a hand's its hand model component (both
// ItemComponentBase classes of the hero), spawned with Item::Spawn<T>.

#include <cstdint>
#include <vector>

#include "engine/animation/animator_controller.hpp"
#include "engine/animation/avatar.hpp"
#include "meta/items/item.hpp"

namespace Game::Scripts::Runtime::Items {

// A model template and the humanoid bone of the hand it is held at.
struct TemplateHolder {
  ENGINE_TYPE(TemplateHolder)
 public:
  Engine::Ref<Engine::Prefab> Template;
  Engine::HumanBodyBones Bone = Engine::HumanBodyBones::RightHand;
};

class WeaponItem final : public Item {
  ENGINE_OBJECT(WeaponItem, Item)
 public:
  const TemplateHolder& WeaponTemplate() const { return _weapon; }
  const std::vector<TemplateHolder>& AdditionalParts() const { return _additionalParts; }
  Engine::RuntimeAnimatorController* HandAnimatorContorller() const { return _handAnimatorContorller.Get(); }

  // The weapon model (T: the hero's weapon model component) under the
  // parent. The holder's bone is for the hand, not for spawning.
  template <typename T>
  T* Spawn(Engine::Transform* parent) {
    return Item::Spawn<T>(_weapon.Template.Get(), parent);
  }

  TemplateHolder _weapon;
  std::vector<TemplateHolder> _additionalParts;
  Engine::Ref<Engine::RuntimeAnimatorController> _handAnimatorContorller;
};

// What a weapon part may shift to fit one particular hand.
struct TransformAdaptableData {
  ENGINE_TYPE(TransformAdaptableData)
 public:
  enum AdaptableType : std::int32_t { ShiftPositionType = 2, ShiftRotationType = 4, ShiftScaleType = 8 };

  // A combination of AdaptableType flags.
  std::int32_t AdaptableTypes = 0;
  Engine::Vector3 ShiftPosition{0.f};
  // Euler degrees.
  Engine::Vector3 ShiftRotation{0.f};
  Engine::Vector3 ShiftScale{0.f};

  bool ValidShiftPosition() const { return (AdaptableTypes & ShiftPositionType) != 0; }
  bool ValidShiftRotation() const { return (AdaptableTypes & ShiftRotationType) != 0; }
  bool ValidShiftScale() const { return (AdaptableTypes & ShiftScaleType) != 0; }
};

// The shift for the parts held at one bone.
struct TransformAdaptableBoneData : TransformAdaptableData {
  ENGINE_TYPE(TransformAdaptableBoneData)
 public:
  Engine::HumanBodyBones Bone = Engine::HumanBodyBones::RightHand;
};

class HandItem final : public Item {
  ENGINE_OBJECT(HandItem, Item)
 public:
  const std::vector<TransformAdaptableBoneData>& AdaptableTransforms() const { return _adaptableDatas; }

  // The hand model, or its alternative (T: the hero's hand model component).
  template <typename T>
  T* Spawn(Engine::Transform* parent) {
    return Item::Spawn<T>(_template.Get(), parent);
  }
  template <typename T>
  T* SpawnAlternative(Engine::Transform* parent) {
    return Item::Spawn<T>(_alternativeTemplate.Get(), parent);
  }

  Engine::Ref<Engine::Prefab> _template;
  Engine::Ref<Engine::Prefab> _alternativeTemplate;
  std::vector<TransformAdaptableBoneData> _adaptableDatas;
};

}  // namespace Game::Scripts::Runtime::Items
