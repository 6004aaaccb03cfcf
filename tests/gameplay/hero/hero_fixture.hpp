#pragma once
// The hero's parts built in code as content authors them: a rope pool, a
// rope gun with its muzzle, and walls to shoot at.

#include <gtest/gtest.h>

#include "binding/tweening/tween_engines.hpp"
#include "engine/animation/animator.hpp"
#include "framework/core/serializable_type.hpp"
#include "framework/pooling/pool_object.hpp"
#include "gameplay/hero/gun_component.hpp"
#include "gameplay/hero/gun_holder.hpp"
#include "gameplay/hero/hand_item_component.hpp"
#include "meta/items/weapon_item.hpp"
#include "tests/gameplay/ropes/rope_fixture.hpp"

namespace Game::Scripts::Runtime::Hero::Test {

using Ropes::Test::Frames;
using Ropes::Test::Near;

// A shared pool of ropes copied from an inactive rope made with `skin`.
inline Tarnwick::Pooling::Runtime::UniversalPoolObject* RopePool(Ropes::RopeSkin* skin) {
  using namespace Tarnwick::Pooling::Runtime;
  Ropes::Test::RopeParts templ = Ropes::Test::MakeRope(skin, false);
  auto* pool = Engine::Asset::CreateInstance<UniversalPoolObject>();
  pool->SetName("Ropes");
  pool->_serializedTargetType = Tarnwick::Core::Runtime::SerializableType(Engine::TypeOf<Ropes::Rope>());
  pool->_elementTemplate = templ.rope;
  pool->OnAfterDeserialize();
  pool->Init();
  return pool;
}

inline void StartTweenEngines() {
  Engine::Asset::CreateInstance<Tarnwick::Tweening::Runtime::TweeningProjectSettings>();
  Tarnwick::Tweening::Runtime::TweenEngines::InitRuntimeEngines();
}

struct GunParts {
  Engine::SceneObject* object = nullptr;
  GunComponent* gun = nullptr;
  Engine::Transform* muzzle = nullptr;
};

// A gun on a weapon model at `at`, whose muzzle sits 0.5 ahead of it,
// facing +z. Built inactive; `configure` runs before it wakes.
template <typename F>
GunParts MakeGun(Ropes::RopeSkin* skin, Tarnwick::Pooling::Runtime::UniversalPoolObject* pool, F&& configure,
                 const Engine::Vector3& at = Engine::Vector3(0.f, 1.f, 0.f)) {
  GunParts parts;
  parts.object = Engine::SceneObject::Create("Gun");
  parts.object->SetActive(false);
  parts.object->transform()->SetPosition(at);
  auto* muzzle = Engine::SceneObject::Create("Muzzle");
  muzzle->transform()->SetParent(parts.object->transform(), false);
  muzzle->transform()->SetLocalPosition(Engine::Vector3(0.f, 0.f, 0.5f));
  parts.muzzle = muzzle->transform();
  parts.object->AddComponent<WeaponItemComponent>();
  parts.gun = parts.object->AddComponent<GunComponent>();
  parts.gun->_skin = skin;
  parts.gun->_ropes._pool = pool;
  parts.gun->_connectionPoint = parts.muzzle;
  configure(parts);
  parts.object->SetActive(true);
  return parts;
}
inline GunParts MakeGun(Ropes::RopeSkin* skin, Tarnwick::Pooling::Runtime::UniversalPoolObject* pool) {
  return MakeGun(skin, pool, [](GunParts&) {});
}

// A hit on the face of a static wall, as the controller's cast reports it.
inline Engine::RaycastHit HitOn(Engine::SceneObject* wall, const Engine::Vector3& point, const Engine::Vector3& normal) {
  return Engine::RaycastHit(point, normal, 1.f, wall->GetComponent<Engine::Collider>());
}

// A prefab of a hierarchy built inactive (so that nothing woke), whose
// copies are active.
inline Engine::Prefab* PrefabOfInactive(Engine::SceneObject* object) {
  Engine::Prefab* prefab = Ropes::Test::PrefabOf(object);
  prefab->root.active = true;
  return prefab;
}

inline Engine::SceneObject* ChildObject(Engine::Transform* parent, const char* name,
                                        const Engine::Vector3& at = Engine::Vector3(0.f)) {
  auto* o = Engine::SceneObject::Create(name);
  o->transform()->SetParent(parent, false);
  o->transform()->SetLocalPosition(at);
  return o;
}

// A hand model with an animator (the hand's four parameters), an aiming
// axis and a weapon holder at each given bone.
inline Engine::Prefab* HandPrefab(const char* name, std::initializer_list<Engine::HumanBodyBones> bones) {
  auto* o = Engine::SceneObject::Create(name);
  o->SetActive(false);
  auto* animator = o->AddComponent<Engine::Animator>();
  animator->AddParameter("Shoot", Engine::AnimatorControllerParameterType::Trigger);
  animator->AddParameter("Grab", Engine::AnimatorControllerParameterType::Trigger);
  animator->AddParameter("Speed", Engine::AnimatorControllerParameterType::Float);
  animator->AddParameter("Jump", Engine::AnimatorControllerParameterType::Bool);
  auto* hand = o->AddComponent<HandItemComponent>();
  hand->_animator = animator;
  hand->_aimingAxis = ChildObject(o->transform(), "AimingAxis")->transform();
  float x = 0.f;
  for (Engine::HumanBodyBones bone : bones) {
    Engine::SceneObject* holder = ChildObject(o->transform(), BoneName(bone).c_str(), Engine::Vector3(x, 0.f, 0.f));
    holder->AddComponent<GunHolder>()->_bone = bone;
    x += 1.f;
  }
  return PrefabOfInactive(o);
}

// The rope gun's weapon model: a WeaponItemComponent and a GunComponent with
// a muzzle 0.5 ahead.
inline Engine::Prefab* WeaponPrefab(Ropes::RopeSkin* skin, Tarnwick::Pooling::Runtime::UniversalPoolObject* pool,
                                    const char* name = "RopeGun") {
  auto* o = Engine::SceneObject::Create(name);
  o->SetActive(false);
  o->AddComponent<WeaponItemComponent>();
  auto* gun = o->AddComponent<GunComponent>();
  gun->_skin = skin;
  gun->_ropes._pool = pool;
  gun->_connectionPoint = ChildObject(o->transform(), "Muzzle", Engine::Vector3(0.f, 0.f, 0.5f))->transform();
  return PrefabOfInactive(o);
}

template <typename T>
T* MakeItem(const char* id) {
  T* item = Engine::Asset::CreateInstance<T>();
  item->SetName(id);
  item->_guid._guid = id;
  return item;
}

inline Items::WeaponItem* MakeWeaponItem(const char* id, Engine::Prefab* model,
                                         Engine::HumanBodyBones bone = Engine::HumanBodyBones::RightHand) {
  auto* item = MakeItem<Items::WeaponItem>(id);
  item->_weapon.Template = model;
  item->_weapon.Bone = bone;
  return item;
}

inline Items::HandItem* MakeHandItem(const char* id, Engine::Prefab* model, Engine::Prefab* alternative = nullptr) {
  auto* item = MakeItem<Items::HandItem>(id);
  item->_template = model;
  item->_alternativeTemplate = alternative;
  return item;
}

}  // namespace Game::Scripts::Runtime::Hero::Test
