#pragma once
// Leaves a static rope mesh where a rope hits one of the character's bones,
// scaled by the kind of bone.

#include "gameplay/characters/character.hpp"
#include "gameplay/characters/rig_config.hpp"
#include "gameplay/ropes/connection_point.hpp"

namespace Game::Scripts::Runtime::Ropes {
class Rope;
}

namespace Game::Scripts::Runtime::Characters {

class BoneComponent;
class DamagableCharacter;

// The anchor mesh scale per bone; the chosen value is used as it is.
class AnchorPointsConfig final : public RigConfig<float> {
  ENGINE_TYPE(AnchorPointsConfig)
 public:
  AnchorPointsConfig() : RigConfig(1.f, {}) {}
  float ProcessConfig(const float& value, std::int32_t /*boneId*/) const override { return value; }
};

class CharacterRopeFeedbacks final : public CharacterModule {
  ENGINE_OBJECT(CharacterRopeFeedbacks, CharacterModule)
 public:
  CharacterRopeFeedbacks() = default;

  // Authored.
  bool _spawnRopeAnchorPoint = true;
  AnchorPointsConfig _anchorScales;

  void Init() override;
  void OnDestroy() override;

 private:
  void OnRopeConnected(Ropes::Rope& rope, BoneComponent* bone, const Ropes::ConnectedPoint& point);

  Engine::Ref<DamagableCharacter> _damagableCharacter;
};

}  // namespace Game::Scripts::Runtime::Characters
