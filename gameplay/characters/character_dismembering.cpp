/*
 * Sets how easily the physics rig's joints break and reacts when they do. Each physics step counts
 * the finite ropes on the character, picks the matching limits and passes them to the rig when
 * something relevant has changed. Breaks reported by the rig switch animator flags, and a hit from
 * a listed kind of agent forces a break of its own. Init prepares the configs and must precede the
 * first step that applies them; LateInit then subscribes to the rig.
 */
#include "gameplay/characters/character_dismembering.hpp"

#include <algorithm>

#include "framework/core/collection_ext.hpp"
#include "gameplay/characters/active_ragdoll.hpp"
#include "gameplay/characters/animations_controller.hpp"
#include "gameplay/characters/character_kinematic_ragdoll.hpp"
#include "gameplay/characters/damagable_character.hpp"
#include "gameplay/ropes/rope.hpp"

namespace Game::Scripts::Runtime::Characters {

ENGINE_REGISTER(AnimatorModifier, "Game.Scripts.Runtime.Characters.AnimatorModifier", "Game.Scripts.Runtime",
                .Field("AnimatorBool", &AnimatorModifier::AnimatorBool)
                .Field("BoolState", &AnimatorModifier::BoolState)
                .Field("Chain", &AnimatorModifier::Chain))
ENGINE_REGISTER(AdditionalDismemberingConfig, "Game.Scripts.Runtime.Characters.AdditionalDismemberingConfig",
                "Game.Scripts.Runtime",
                .Field("_types", &AdditionalDismemberingConfig::_types)
                .Field("_bonesWhiteList", &AdditionalDismemberingConfig::_bonesWhiteList))
ENGINE_REGISTER(CharacterDismembering, "Game.Scripts.Runtime.Characters.CharacterDismembering", "Game.Scripts.Runtime",
                .Field("_ropesCountToConfig", &CharacterDismembering::_ropesCountToConfig)
                .Field("_animatorDetachModifier", &CharacterDismembering::_animatorDetachModifier)
                .Field("_dismemberingOnDamageCongigs", &CharacterDismembering::_dismemberingOnDamageCongigs)
                .Field("_dismemberingOnDamageForce", &CharacterDismembering::_dismemberingOnDamageForce)
                .Field("_dismemberingSound", &CharacterDismembering::_dismemberingSound))

namespace {
constexpr std::int32_t kHead = static_cast<std::int32_t>(Engine::HumanBodyBones::Head);
}

CharacterDismembering::CharacterDismembering()
    : _ropesCountToConfig{RigDismemberingConfig::Infinity(), RigDismemberingConfig::Default(),
                          RigDismemberingConfig::Default()} {}

RigController* CharacterDismembering::PhysicsRig() const {
  const ActiveRagdoll* ragdoll = Ragdoll();
  return ragdoll ? ragdoll->PhysicsRig() : nullptr;
}

void CharacterDismembering::Init() {
  Character* owner = Owner();
  _damagableCharacter = owner ? owner->Modules().Get<DamagableCharacter>() : nullptr;
  _kinematicRagdoll = owner ? owner->Modules().Get<CharacterKinematicRagdoll>() : nullptr;
  const float scale = CharacterScale(*this);
  for (RigDismemberingConfig& config : _ropesCountToConfig) {
    // The callback captures this, so the configs may be processed only while this module lives.
    config.ProcessConfigAction = [this](const RigDismemberingConfig& c, std::int32_t boneId, BoneBreakConfig limits) {
      return ProcessConfigAction(c, boneId, limits);
    };
    // Replaces the multiplier held by the config, so an authored value there has no effect after
    // Init.
    config.multiplier = scale;
  }
  // Forgets what was applied before, so the next physics step sends the configs with their new
  // callback and scale.
  _applied.reset();
  if (DamagableCharacter* damagable = _damagableCharacter.Get())
    damagable->Damaged().Add(this, &CharacterDismembering::OnDamaged);
  _initialised = true;
}

void CharacterDismembering::LateInit() {
  if (RigController* rig = PhysicsRig()) {
    rig->BoneBreaked().Add(this, &CharacterDismembering::OnBoneBreaked);
    // Remembers the exact rig subscribed to, so OnDestroy takes the handler off that one even if
    // the ragdoll returns another rig or none by then.
    _subscribedRig = rig;
  }
}

void CharacterDismembering::OnDestroy() {
  if (DamagableCharacter* damagable = _damagableCharacter.Get())
    damagable->Damaged().Remove(this, &CharacterDismembering::OnDamaged);
  if (RigController* rig = _subscribedRig.Get()) rig->BoneBreaked().Remove(this, &CharacterDismembering::OnBoneBreaked);
}

BoneBreakConfig CharacterDismembering::ProcessConfigAction(const RigDismemberingConfig& config, std::int32_t boneId,
                                                           BoneBreakConfig limits) const {
  const DamagableCharacter* damagable = _damagableCharacter.Get();
  // The swap comes before the default processing, so the head's own limits are scaled like those
  // of the other bones. If any of these conditions fails, the limits passed in are used.
  if (boneId == kHead && damagable && damagable->HeadShotEnabled() &&
      damagable->IsRopeConnectedToBone(Engine::HumanBodyBones::Head))
    limits = damagable->HeadBoneBreakConfig();
  return RigDismemberingConfig::ProcessConfigActionDefualt(config, boneId, limits);
}

void CharacterDismembering::FixedUpdate() {
  // Without a configuration the limits stay as they are.
  if (!_initialised || _ropesCountToConfig.empty()) return;
  RigController* rig = PhysicsRig();
  const DamagableCharacter* damagable = _damagableCharacter.Get();
  if (!rig || !damagable) return;
  // Ropes that do not report a finite connection hold the character without weakening its joints.
  std::size_t finite = 0;
  damagable->ForEachConnectedRope([&finite](Ropes::Rope& rope) {
    if (rope.IsFiniteConnection()) ++finite;
  });
  // With three configs, 0 ropes give index 0, 1 gives 1, and 2 or 5 give 2. The subtraction relies
  // on the empty check above, since an unsigned size of 0 would wrap around.
  const std::size_t index = std::min(finite, _ropesCountToConfig.size() - 1);
  // The limits hang only on the config, the head's own limits and whether a
  // rope holds the head (ProcessConfigAction), so an unchanged step keeps them.
  const bool headOverride = damagable->HeadShotEnabled() && damagable->IsRopeConnectedToBone(Engine::HumanBodyBones::Head);
  const AppliedLimits wanted{rig, index, headOverride, damagable->HeadBoneBreakConfig()};
  // Comparing the rig as well makes a replaced rig receive its limits at an unchanged rope count.
  // Edits inside a config entry are not compared: after changing one at run time, reset _applied
  // to have it sent again.
  if (_applied && _applied->rig.Get() == rig && _applied->config == index && _applied->headOverride == headOverride &&
      _applied->head == wanted.head)
    return;
  rig->SetDismemberingConfig(_ropesCountToConfig[index]);
  _applied = wanted;
}

void CharacterDismembering::OnBoneBreaked(BoneComponent* bone, float) {
  if (!bone) return;
  const auto kind = static_cast<Engine::HumanBodyBones>(bone->Bone().BoneType);
  for (const AnimatorModifier& modifier : _animatorDetachModifier) {
    // The first modifier whose chain holds the bone wins and later ones are ignored, so their
    // order in the list matters. The sound below plays even when none matches.
    if (std::find(modifier.Chain.begin(), modifier.Chain.end(), kind) == modifier.Chain.end()) continue;
    if (AnimationsController* animations = Animations()) animations->SetCustomBool(modifier.AnimatorBool, modifier.BoolState);
    break;
  }
  RaiseSound(_dismemberingSound, this);
}

void CharacterDismembering::OnDamaged(const DamageResult& result) {
  const Engine::Object* agent = result.Damage.Agent.Get();
  if (!_damagableCharacter || !agent) return;
  // Type descriptors are compared by address, so an agent of a type derived from a listed one does
  // not match.
  const Engine::TypeInfo* kind = &agent->GetType();
  AdditionalDismemberingConfig* match = nullptr;
  for (AdditionalDismemberingConfig& config : _dismemberingOnDamageCongigs) {
    for (Tarnwick::Core::Runtime::SerializableType& type : config.Types())
      if (type.Get() == kind) {
        match = &config;
        break;
      }
    // The first matching config is final: if its bones are all broken or absent from the rig,
    // later configs are not tried.
    if (match) break;
  }
  if (!match) return;
  RigController* rig = PhysicsRig();
  if (!rig) return;
  _candidates.clear();
  // A bone listed twice enters the candidates twice, which raises its chance of being picked.
  for (Engine::HumanBodyBones b : match->BonesWhiteList()) {
    BoneComponent* component = nullptr;
    if (rig->TryGetBoneComponent(static_cast<std::int32_t>(b), component) && !component->Breaked())
      _candidates.push_back(component);
  }
  if (_candidates.empty()) return;
  // The break needs the dynamic rig; the mode in force before comes back after.
  CharacterKinematicRagdoll* kinematic = _kinematicRagdoll.Get();
  const bool wasKinematic = kinematic && kinematic->KinematicEnabled();
  if (kinematic) kinematic->SetKinematicEnabled(false);
  BoneComponent* chosen = Tarnwick::Core::Runtime::CollectionExt::GetRandom(_candidates);
  // Emptied before the break, so the scratch list keeps no raw pointers while the break's
  // listeners run.
  _candidates.clear();
  // Listeners of the break may destroy the component, so it is read back through a reference that
  // can turn null before the body is pushed.
  const Engine::Ref<BoneComponent> chosenRef(chosen);
  chosen->ForceBreak(0.f);
  if (BoneComponent* broken = chosenRef.Get())
    if (Engine::Rigidbody* body = broken->Bone().Rigidbody.Get()) {
      // A velocity change ignores mass, so light and heavy bones fly off alike. With the default
      // force of 10, a bone whose up axis is world up gets -10 here and +0.5 from the next line,
      // 9.5 downwards in total.
      body->AddForce(-broken->transform()->up() * _dismemberingOnDamageForce, Engine::ForceMode::VelocityChange);
      body->AddForce(Engine::Vector3(0.f, 0.5f, 0.f), Engine::ForceMode::VelocityChange);
    }
  // Restored only if it was on before the hit, so a character that was already dynamic stays so.
  if (kinematic && wasKinematic) kinematic->SetKinematicEnabled(true);
  RaiseSound(_dismemberingSound, this);
}

}  // namespace Game::Scripts::Runtime::Characters
