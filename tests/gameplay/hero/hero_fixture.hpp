#pragma once
// The hero's parts built in code as content authors them: a rope pool, a
// rope gun with its muzzle, and walls to shoot at.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "binding/tweening/tween_engines.hpp"
#include "engine/animation/animator.hpp"
#include "framework/core/serializable_type.hpp"
#include "framework/pooling/pool_object.hpp"
#include "gameplay/hero/gun_component.hpp"
#include "gameplay/hero/gun_holder.hpp"
#include "engine/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/pointer_events.hpp"
#include "gameplay/characters/character.hpp"
#include "gameplay/hero/aim_input_panel.hpp"
#include "gameplay/hero/hand_item_component.hpp"
#include "gameplay/hero/player.hpp"
#include "gameplay/hero/player_camera.hpp"
#include "gameplay/hero/player_weapon_controller.hpp"
#include "meta/items/inventory_save.hpp"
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
// a muzzle 0.5 ahead and a clip label.
inline Engine::Prefab* WeaponPrefab(Ropes::RopeSkin* skin, Tarnwick::Pooling::Runtime::UniversalPoolObject* pool,
                                    const char* name = "RopeGun") {
  auto* o = Engine::SceneObject::Create(name);
  o->SetActive(false);
  o->AddComponent<WeaponItemComponent>();
  auto* gun = o->AddComponent<GunComponent>();
  gun->_clipIndicator = {true, o->AddComponent<Engine::UI::Text>()};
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

inline constexpr int kWallLayer = 10;

// A static wall on the layer the hero shoots at.
inline Engine::SceneObject* TargetWall(const Engine::Vector3& at, const Engine::Vector3& size) {
  auto* o = Engine::SceneObject::Create("Target");
  o->SetLayer(kWallLayer);
  o->transform()->SetPosition(at);
  o->AddComponent<Engine::BoxCollider>()->SetSize(size);
  return o;
}

// A screen canvas with a full-screen aim panel.
inline AimInputPanel* AimPanel() {
  auto* canvas = Engine::SceneObject::Create("Canvas");
  canvas->AddComponent<Engine::UI::RectTransform>();
  canvas->AddComponent<Engine::UI::Canvas>();
  auto* o = ChildObject(canvas->transform(), "AimPanel");
  auto* rect = o->AddComponent<Engine::UI::RectTransform>();
  rect->anchorMin = Engine::Vector2(0.f);
  rect->anchorMax = Engine::Vector2(1.f);
  rect->sizeDelta = Engine::Vector2(0.f);
  return o->AddComponent<AimInputPanel>();
}

// The hero as the level authors him: a character with the player, the
// weapon controller and the camera modules, the camera pivot with its two
// offset nodes, the hand holders and the look-at node; the main camera at
// the origin looking along +z, a wall 10 ahead, and the aim panel.
struct HeroRig {
  Ropes::RopeSkin* skin = nullptr;
  Tarnwick::Pooling::Runtime::UniversalPoolObject* pool = nullptr;
  Items::InventorySave* save = nullptr;
  Items::HandItem* hand = nullptr;
  Items::WeaponItem* weapon = nullptr;
  Engine::Camera* camera = nullptr;
  Engine::SceneObject* wall = nullptr;
  AimInputPanel* panel = nullptr;
  Engine::SceneObject* object = nullptr;
  Characters::Character* character = nullptr;
  Player* player = nullptr;
  PlayerWeaponController* controller = nullptr;
  PlayerCamera* view = nullptr;
  Engine::Transform* pivot = nullptr;
  Engine::Transform* xAxis = nullptr;
  Engine::Transform* yAxis = nullptr;
  Engine::Transform* lookAt = nullptr;

  Engine::UI::Text* Clip() const {
    GunComponent* gun = controller->CurrentGun();
    return gun ? gun->_clipIndicator.Value.Get() : nullptr;
  }
  std::string ClipText() const {
    Engine::UI::Text* text = Clip();
    return text ? text->text() : "<no clip>";
  }
  Engine::Vector2 ScreenPointOf(const Engine::Vector3& world) const {
    return Engine::Vector2(camera->WorldToScreenPoint(world));
  }
};

struct HeroOptions {
  // Runs before the hero wakes.
  std::function<void(HeroRig&)> configure;
};

inline HeroRig BuildHero(const HeroOptions& options = {}) {
  HeroRig r;
  StartTweenEngines();
  r.skin = Ropes::Test::Skin();
  r.pool = RopePool(r.skin);
  r.hand = MakeHandItem("hand", HandPrefab("Hand", {Engine::HumanBodyBones::RightHand}),
                        HandPrefab("AlternativeHand", {}));
  r.weapon = MakeWeaponItem("rope_gun", WeaponPrefab(r.skin, r.pool));
  r.save = Engine::Asset::CreateInstance<Items::InventorySave>();
  r.save->Equipped().Hand->SetValue(r.hand);
  r.save->Equipped().Weapon->SetValue(r.weapon);

  auto* eye = Engine::SceneObject::Create("MainCamera");
  eye->SetTag("MainCamera");
  r.camera = eye->AddComponent<Engine::Camera>();
  r.wall = TargetWall(Engine::Vector3(0.f, 0.f, 10.f), Engine::Vector3(40.f, 40.f, 1.f));
  r.panel = AimPanel();

  r.object = Engine::SceneObject::Create("Hero");
  r.object->SetActive(false);
  r.pivot = ChildObject(r.object->transform(), "Pivot")->transform();
  r.xAxis = ChildObject(r.pivot, "XAxis")->transform();
  r.yAxis = ChildObject(r.xAxis, "YAxis")->transform();
  Engine::Transform* handHolder = ChildObject(r.yAxis, "HandHolder", Engine::Vector3(0.3f, -0.3f, 0.5f))->transform();
  Engine::Transform* altHolder = ChildObject(r.yAxis, "AltHolder", Engine::Vector3(-0.3f, -0.3f, 0.5f))->transform();
  r.lookAt = ChildObject(r.object->transform(), "LookAt", Engine::Vector3(0.f, 0.f, 10.f))->transform();
  r.character = r.object->AddComponent<Characters::Character>();
  r.player = r.object->AddComponent<Player>();
  r.controller = r.object->AddComponent<PlayerWeaponController>();
  r.controller->_handHolder = handHolder;
  r.controller->_alternativeHandHolder = altHolder;
  r.controller->_save = r.save;
  r.controller->_defaultHand = r.hand;
  r.controller->_defaultWeapon = r.weapon;
  r.controller->_mask = Engine::LayerMask(1 << kWallLayer);
  r.view = r.object->AddComponent<PlayerCamera>();
  r.view->_cameraTargetPivot = r.pivot;
  r.view->_lookAt = r.lookAt;
  r.view->_cameraRef.SetDirectReference(r.camera);
  r.view->_xAxis.transform = r.xAxis;
  r.view->_yAxis.transform = r.yAxis;
  if (options.configure) options.configure(r);
  r.object->SetActive(true);
  return r;
}

// A finger's tap at a screen point, as the player would shoot.
inline void Tap(const Engine::Vector2& screenPoint) {
  Engine::UI::PointerInjector::Press(screenPoint);
  Frames(1);
  Engine::UI::PointerInjector::Release();
  Frames(1);
}

}  // namespace Game::Scripts::Runtime::Hero::Test
