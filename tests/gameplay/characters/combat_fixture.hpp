#pragma once
// A hero to fight and an animator controller whose attack clip calls the
// combat receiver, for the combat and enemy tests.

#include <string>
#include <vector>

#include "engine/animation/animator_controller.hpp"
#include "gameplay/characters/character_combat.hpp"
#include "gameplay/characters/character_follower.hpp"
#include "gameplay/hero/player.hpp"
#include "gameplay/hero/player_weapon_controller.hpp"
#include "tests/gameplay/characters/character_test.hpp"
#include "tests/gameplay/ropes/rope_fixture.hpp"

namespace Game::Scripts::Runtime::Characters::Testing {

inline Team* MakeTeam(const char* name) {
  auto* team = Engine::Asset::CreateInstance<Team>();
  team->SetName(name);
  return team;
}

// The hero alone: a character with the player module, standing at `at`.
inline Hero::Player* MakeHero(Team* team, const Vector3& at) {
  Engine::SceneObject* o = Engine::SceneObject::Create("Hero");
  o->SetActive(false);
  o->transform()->SetPosition(at);
  o->AddComponent<Character>();
  auto* player = o->AddComponent<Hero::Player>();
  player->_team = team;
  o->SetActive(true);
  return player;
}

inline Engine::AnimationClip* Clip(const char* name, float length, std::vector<Engine::AnimationEvent> events = {}) {
  auto* clip = Engine::Asset::CreateInstance<Engine::AnimationClip>();
  clip->SetName(name);
  clip->length = length;
  clip->events = std::move(events);
  return clip;
}

// Idle, and an attack of `attackLength` seconds (on the attack trigger)
// whose hit moment is at its middle; the parameters the controller names.
inline Engine::AnimatorController* CombatController(float attackLength = 0.2f) {
  using P = Engine::AnimatorControllerParameterType;
  auto* controller = Engine::Asset::CreateInstance<Engine::AnimatorController>();
  controller->parameters = {{"IsMoving", P::Bool}, {"IsDead", P::Bool},  {"Speed", P::Float},
                            {"Attack", P::Trigger}, {"LeftArm", P::Bool}, {"Hit", P::Trigger}};
  Engine::AnimatorState idle("Idle");
  idle.clip = Clip("Idle", 1.f);
  Engine::AnimatorStateTransition toAttack;
  toAttack.destinationState = "Attack";
  toAttack.conditions.push_back({Engine::AnimatorConditionMode::If, "Attack"});
  idle.transitions.push_back(toAttack);
  Engine::AnimatorState attack("Attack");
  attack.clip = Clip("Attack", attackLength, {{0.5f, "OnAttack"}});
  Engine::AnimatorStateTransition back;
  back.destinationState = "Idle";
  back.hasExitTime = true;
  back.exitTime = 1.f;
  attack.transitions.push_back(back);
  controller->SetStates({idle, attack});
  return controller;
}

// A rope from the bone to a wall standing at x = 4 (its face at 3.5), tied
// at both ends or not.
inline Ropes::Rope* TieToWall(BoneComponent* bone, Engine::SceneObject* wall, bool finite = true) {
  Engine::Rigidbody* body = bone->Bone().Rigidbody.Get();
  Ropes::Test::RopeParts parts = Ropes::Test::MakeRope(Ropes::Test::Skin(), true, body->position());
  parts.rope->MakeConnection(Ropes::ConnectionPoint::Dynamic(body, body->position(), Vector3(1.f, 0.f, 0.f)),
                             Ropes::ConnectionPoint::Static(wall->transform(), Vector3(3.5f, 1.f, 0.f),
                                                            Vector3(-1.f, 0.f, 0.f)),
                             finite);
  return parts.rope;
}

}  // namespace Game::Scripts::Runtime::Characters::Testing
