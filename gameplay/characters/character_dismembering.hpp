#pragma once
// How easily a character's limbs come off: the more finite ropes hold it,
// the weaker its joints (with the defaults: none, unbreakable; one or more,
// the default limits). The head keeps its own limits while a rope holds it,
// animator flags follow broken chains, and a hit carried by a listed kind of
// object breaks one random listed bone.

#include <optional>
#include <string>
#include <vector>

#include "engine/animation/avatar.hpp"
#include "framework/core/serializable_type.hpp"
#include "gameplay/characters/character.hpp"
#include "gameplay/characters/character_sound.hpp"
#include "gameplay/characters/damage.hpp"
#include "gameplay/characters/rig_config.hpp"

namespace Game::Scripts::Runtime::Characters {

class BoneComponent;
class CharacterKinematicRagdoll;
class DamagableCharacter;
class RigController;

// An animator bool set when a bone of the chain breaks.
struct AnimatorModifier {
  ENGINE_TYPE(AnimatorModifier)
 public:
  std::string AnimatorBool;
  bool BoolState = false;
  std::vector<Engine::HumanBodyBones> Chain;
};

// Hits carried by objects of these exact kinds break a random bone of the list.
class AdditionalDismemberingConfig {
  ENGINE_TYPE(AdditionalDismemberingConfig)
 public:
  std::vector<Tarnwick::Core::Runtime::SerializableType> _types;
  std::vector<Engine::HumanBodyBones> _bonesWhiteList;

  std::vector<Tarnwick::Core::Runtime::SerializableType>& Types() { return _types; }
  const std::vector<Engine::HumanBodyBones>& BonesWhiteList() const { return _bonesWhiteList; }
};

class CharacterDismembering final : public CharacterModule {
  ENGINE_OBJECT(CharacterDismembering, CharacterModule)
 public:
  CharacterDismembering();

  // Authored. Index = the number of finite ropes (the last one for more).
  std::vector<RigDismemberingConfig> _ropesCountToConfig;
  std::vector<AnimatorModifier> _animatorDetachModifier;
  std::vector<AdditionalDismemberingConfig> _dismemberingOnDamageCongigs;
  float _dismemberingOnDamageForce = 10.f;  // velocity change of a bone broken by a hit
  OptionalAudioEvent _dismemberingSound;

  // The limits of one bone: the head's own while a rope holds it (with head
  // shots on), then scaled by the config's multiplier.
  BoneBreakConfig ProcessConfigAction(const RigDismemberingConfig& config, std::int32_t boneId,
                                      BoneBreakConfig limits) const;

  void Init() override;
  void LateInit() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  void OnDamaged(const DamageResult& result);
  void OnBoneBreaked(BoneComponent* bone, float breakForce);
  RigController* PhysicsRig() const;

  Engine::Ref<DamagableCharacter> _damagableCharacter;
  Engine::Ref<CharacterKinematicRagdoll> _kinematicRagdoll;
  Engine::Ref<RigController> _subscribedRig;
  std::vector<BoneComponent*> _candidates;  // scratch of a hit
  bool _initialised = false;
  // What the rig's limits were last set from: they are set again only when it changes.
  struct AppliedLimits {
    Engine::Ref<RigController> rig;
    std::size_t config = 0;
    bool headOverride = false;
    BoneBreakConfig head;
  };
  std::optional<AppliedLimits> _applied;
};

}  // namespace Game::Scripts::Runtime::Characters
