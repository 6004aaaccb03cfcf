#pragma once
// A level built in code as content authors one: sections with their
// trigger boxes, stand points and transitions, the game-events model, and
// enemies placed under the sections.

#include <string>
#include <vector>

#include "binding/models/members.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "gameplay/enemies/enemy.hpp"
#include "gameplay/level/level_section.hpp"
#include "gameplay/level/section_transition.hpp"
#include "gameplay/level/sections_manager.hpp"
#include "meta/models/game_events_interface.hpp"
#include "tests/binding/models/model_helpers.hpp"
#include "tests/gameplay/characters/humanoid.hpp"

namespace Game::Scripts::Runtime::Level::Test {

namespace MVVM = Tarnwick::MVVM::Runtime;
using Engine::Vector3;

// The game-events model with its authored member GUIDs.
inline MVVM::DataModel* GameEventsModel() {
  return ModelTests::Model("game_events", {ModelTests::Member<MVVM::VoidEvent>("da1f72bd-e97c-4c98-827b-d2b0bf56046e"),
                                           ModelTests::Member<MVVM::VoidEvent>("e0bf1916-2677-4024-835c-38a0f9f61118"),
                                           ModelTests::Member<MVVM::VoidEvent>("1ee5b93b-36c8-4b2e-baf5-4399d80466c6"),
                                           ModelTests::Member<MVVM::VoidEvent>("bf983195-01b9-493a-bf33-1cd9348f82fd")});
}

inline Engine::Transform* Point(const char* name, const Vector3& at, Engine::Transform* parent = nullptr) {
  auto* o = Engine::SceneObject::Create(name);
  if (parent) o->transform()->SetParent(parent, false);
  o->transform()->SetPosition(at);
  return o->transform();
}

struct SectionParts {
  LevelSection* section = nullptr;
  SectionTransition* transition = nullptr;
  Engine::Transform* stand = nullptr;
  Engine::SceneObject* object() const { return section->gameObject(); }
};

// A section whose trigger box of `size` is centred on `at`, its stand point
// at `at`; built inactive so that its enemies can be placed before it wakes.
inline SectionParts MakeSection(const char* name, const Vector3& at, bool start, const Vector3& size = Vector3(8.f)) {
  SectionParts p;
  auto* o = Engine::SceneObject::Create(name);
  o->SetActive(false);
  o->transform()->SetPosition(at);
  o->AddComponent<Engine::Rigidbody>();
  o->AddComponent<Engine::BoxCollider>()->SetSize(size);
  p.stand = Point("Stand", at, o->transform());
  p.section = o->AddComponent<LevelSection>();
  p.section->_startSection = start;
  p.section->_playerStandPoint = p.stand;
  p.transition = o->AddComponent<SectionTransition>();
  return p;
}

// `from`'s transition jumps onto `to`'s stand point from a start point
// 1 ahead of `from`'s stand point.
inline void Connect(SectionParts& from, SectionParts& to) {
  auto shape = std::make_shared<TwoPointTransition>();
  shape->_startPoint = Point("JumpStart", from.stand->position() + Vector3(0.f, 0.f, 1.f), from.object()->transform());
  shape->_endPoint = to.stand;
  shape->_speed = 10.f;
  from.transition->_transition = shape;
  from.transition->_connectedSection = to.section;
}

// A ragdoll enemy standing under the section, counted as its enemy.
inline Characters::Testing::Humanoid PlaceEnemy(SectionParts& section, const Vector3& at) {
  Characters::Testing::HumanoidOptions options = Characters::Testing::HumanoidOptions::At(at);
  Engine::Transform* parent = section.object()->transform();
  options.configure = [parent](Engine::SceneObject* root, Characters::ActiveRagdoll*) {
    root->AddComponent<Characters::Enemy>();
    root->transform()->SetParent(parent, true);
  };
  return Characters::Testing::BuildHumanoid(options);
}

}  // namespace Game::Scripts::Runtime::Level::Test
