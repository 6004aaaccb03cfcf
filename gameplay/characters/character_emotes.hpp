#pragma once
// The character's face: angry by default, hurt for a while after each hit or
// rope, dead after the killing hit.

#include <array>
#include <memory>

#include "binding/tweening/timer.hpp"
#include "gameplay/characters/character.hpp"
#include "gameplay/ropes/connection_point.hpp"

namespace Game::Scripts::Runtime::Ropes {
class Rope;
}

namespace Game::Scripts::Runtime::Characters {

class BoneComponent;
class DamagableCharacter;
struct DamageResult;

class CharacterEmotes final : public CharacterModule {
  ENGINE_OBJECT(CharacterEmotes, CharacterModule)
 public:
  CharacterEmotes();
  ~CharacterEmotes() override;

  // Authored: the three faces, all expected.
  Engine::Ref<Engine::SceneObject> _angry;
  Engine::Ref<Engine::SceneObject> _dead;
  Engine::Ref<Engine::SceneObject> _damaged;
  float _damagedEyesLifetime = 1.f;  // seconds of scaled time

  // Hides the three faces, then shows `face` (none: all stay hidden).
  void SetEmoteActive(Engine::SceneObject* face);
  // Angry, dead, damaged.
  std::array<Engine::SceneObject*, 3> EnumerateEmotes() const;
  Engine::SceneObject* ActiveEmote() const { return _active.Get(); }

  void Init() override;
  void OnDestroy() override;

 private:
  void OnDamaged(const DamageResult& result);
  void OnRopeConnected(Ropes::Rope& rope, BoneComponent* bone, const Ropes::ConnectedPoint& point);
  void ShowDamaged();

  Engine::Ref<DamagableCharacter> _damagableCharacter;
  Engine::Ref<Engine::SceneObject> _active;
  std::unique_ptr<Tarnwick::Tweening::Runtime::Timer> _timer;
};

}  // namespace Game::Scripts::Runtime::Characters
