#pragma once
// Keeps the distance to a target (by default the hero) and turns the ragdoll
// toward it every frame.

#include <limits>

#include "gameplay/characters/character.hpp"
#include "gameplay/level/section_actor.hpp"

namespace Game::Scripts::Runtime::Characters {

class DamagableCharacter;

class CharacterFollower final : public CharacterModule, public Level::ISectionActor {
  ENGINE_OBJECT(CharacterFollower, CharacterModule)
 public:
  CharacterFollower() = default;

  // Authored.
  Engine::Ref<Engine::Transform> _target;
  bool _fillWithPlayerAtStart = false;
  bool _fillWithPlayerAtActorActivated = true;

  Engine::Transform* Target() const { return _target.Get(); }
  void SetTarget(Engine::Transform* target) { _target = target; }
  // Positive infinity without a target, else the distance of the last frame.
  float DistanceToTarget() const;

  void Init() override;
  void Update() override;

  void OnSectionEnter(Level::LevelSection&) override {}
  void OnSectionExit(Level::LevelSection&) override {}
  // The hero becomes the target when asked to.
  void OnActorActivated() override;
  void OnActorDeactivated() override {}

 private:
  void FillWithPlayer();

  Engine::Ref<DamagableCharacter> _damagable;
  float _distance = std::numeric_limits<float>::infinity();
};

}  // namespace Game::Scripts::Runtime::Characters
