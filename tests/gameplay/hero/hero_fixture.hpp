#pragma once
// The hero's parts built in code as content authors them: a rope pool, a
// rope gun with its muzzle, and walls to shoot at.

#include <gtest/gtest.h>

#include "binding/tweening/tween_engines.hpp"
#include "framework/core/serializable_type.hpp"
#include "framework/pooling/pool_object.hpp"
#include "gameplay/hero/gun_component.hpp"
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

// A gun at `at` whose muzzle sits 0.5 ahead of it, facing +z. Built
// inactive; `configure` runs before it wakes.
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

}  // namespace Game::Scripts::Runtime::Hero::Test
