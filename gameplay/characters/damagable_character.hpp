#pragma once
// Health, a team, a short invulnerability after each hit, death, and the
// registry of the ropes attached to the character's bones. New rope
// connections count as hits; a set number of them kills. A bone that breaks
// off deals a share of the maximum health, the head a certain kill.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "binding/models/local_property.hpp"
#include "binding/models/value_provider.hpp"
#include "binding/tweening/timer.hpp"
#include "engine/rendering/material.hpp"
#include "engine/rendering/renderer.hpp"
#include "gameplay/characters/bone_component.hpp"
#include "gameplay/characters/character.hpp"
#include "gameplay/characters/character_sound.hpp"
#include "gameplay/characters/damage.hpp"
#include "gameplay/characters/rig_config.hpp"
#include "gameplay/characters/team.hpp"
#include "platform/haptics/haptics.hpp"

namespace Game::Scripts::Runtime::Ropes {
class Rope;
struct ConnectedPoint;
}  // namespace Game::Scripts::Runtime::Ropes

namespace Game::Scripts::Runtime::Characters {

class DamagableCharacter final : public CharacterModule, public IDamagable, public IDamagableProvider {
  ENGINE_OBJECT(DamagableCharacter, CharacterModule)
 public:
  using BoneDismemberingCallback = Engine::Event<BoneComponent*>;
  using RopeCallback = Engine::Event<Ropes::Rope&, BoneComponent*, const Ropes::ConnectedPoint&>;
  using StaticDeathCallback = Engine::Event<DamagableCharacter*, const DamageResult&>;

  // Seconds of scaled time after a hit in which hits without bypass fail.
  static constexpr float kInvulnerabilityDuration = 0.2f;

  DamagableCharacter() = default;
  ~DamagableCharacter() override;

  // Authored.
  Engine::Ref<Team> _team;
  bool _allBonesIgnore = false;  // broken bones deal no damage
  std::vector<Engine::HumanBodyBones> _ignoredBones;  // not counted for the bone-break damage
  Engine::Ref<Engine::Renderer> _bodyRenderer;
  float _bonesCountMultiplier = 0.5f;  // share of the counted bones whose loss empties the health
  float _maxHealth = 100.f;  // before scaling
  bool _headShotEnabled = true;
  BoneBreakConfig _headBoneForce = BoneBreakConfig::Default();  // head limits while a rope holds it
  // New rope connections that kill; 0 or less: never.
  Tarnwick::MVVM::Runtime::ValueProvider<int> _killHitsCount{0};
  std::vector<Engine::Ref<Engine::Material>> _deadMaterials;
  Engine::Ref<Engine::Material> _equipmentMaterial;
  Platform::Haptics::HapticPreset _deathHaptic = Platform::Haptics::HapticPreset::MediumImpact;
  OptionalAudioEvent _deathSound;

  const Tarnwick::MVVM::Runtime::IReadOnlyProperty<float>& Health() const { return _health; }
  // For listeners of its changes.
  Tarnwick::MVVM::Runtime::IReadOnlyProperty<float>& Health() { return _health; }
  float MaxHealth() const { return _maxHealthScaled; }
  // Health over maximum in [0, 1]; 0 with a maximum of 0.
  float HealthNormalized() const;
  bool Dead() const override { return _dead; }
  int ConnectedRopesCount() const { return _connectedRopesCount; }
  bool HeadShotEnabled() const { return _headShotEnabled; }
  const BoneBreakConfig& HeadBoneBreakConfig() const { return _headBoneForce; }
  const std::vector<Engine::Ref<Engine::Material>>& GetDeadMaterials() const { return _deadMaterials; }
  // The equipment material, else the first dead material, else none.
  Engine::Material* GetEquipmentMaterial() const;
  // Damage dealt by one broken bone (computed when the modules start).
  float BoneBreakDamage() const { return _boneBreakDamage; }
  int Hits() const { return _hits; }

  Team* GetTeam() const override { return _team.Get(); }
  // The physics rig's hips body, else the character's own position.
  Engine::Vector3 GetDamagablePosition() const override;
  DamageResult TakeDamage(const Damage& damage) override;
  IDamagable* GetDamagable() override { return this; }

  // Called by the bone components while they are intact. A missing bone
  // component throws ArgumentNullError.
  void RegisterRope(Ropes::Rope& rope, BoneComponent* boneComponent, const Ropes::ConnectedPoint& point,
                    bool isNewConnection);
  void UnregisterRope(Ropes::Rope& rope, BoneComponent* boneComponent, const Ropes::ConnectedPoint& point);

  // Every rope of every bone, bone after bone; a rope on two bones comes twice.
  template <typename F>
  void ForEachConnectedRope(F&& f) const {
    for (const auto& [bone, ropes] : _ropes)
      for (const RopeKey& rope : ropes)
        if (Ropes::Rope* r = rope.Get()) f(*r);
  }
  void EnumerateConnectedRopes(std::vector<Ropes::Rope*>& out) const;
  bool IsRopeConnectedToBone(Engine::HumanBodyBones bone) const;

  Engine::Event<const DamageResult&>& Damaged() { return _damaged; }
  Engine::Event<const DamageResult&>& Died() { return _died; }
  BoneDismemberingCallback& BoneDismembered() { return _boneDismembered; }
  RopeCallback& RopeConnected() { return _ropeConnected; }
  RopeCallback& RopeDisconnected() { return _ropeDisconnected; }
  static StaticDeathCallback sDied;
  static Engine::Event<const DamageResult&> sDamaged;

  void Init() override {}
  void LateInit() override;
  void Awake() override;
  void OnDestroy() override;

 private:
  // Keys by handle identity, so that a destroyed rope or bone still finds
  // its entry.
  struct RopeKey {
    std::uint32_t index = 0, generation = 0;
    Ropes::Rope* Get() const;
    friend bool operator==(const RopeKey&, const RopeKey&) = default;
  };
  struct KeyHash {
    std::size_t operator()(const RopeKey& k) const {
      return std::hash<std::uint64_t>()((std::uint64_t{k.index} << 32) | k.generation);
    }
  };
  using RopeSet = std::unordered_set<RopeKey, KeyHash>;

  static RopeKey KeyOf(const Ropes::Rope& rope);
  static RopeKey KeyOf(const BoneComponent& bone);
  void OnBoneBreaked(BoneComponent* boneComponent, float breakForce);
  void RunDeathSteps();
  int KillHitsCount() const;

  float _maxHealthScaled = 0.f;
  std::unique_ptr<Tarnwick::Tweening::Runtime::Timer> _invulnerability;
  bool _dead = false;
  float _boneBreakDamage = 0.f;
  int _hits = 0;
  std::unordered_map<RopeKey, RopeSet, KeyHash> _ropes;  // bone component -> ropes
  Tarnwick::MVVM::Runtime::LocalProperty<float> _health;
  int _connectedRopesCount = 0;
  Engine::Ref<RigController> _subscribedRig;

  Engine::Event<const DamageResult&> _damaged;
  Engine::Event<const DamageResult&> _died;
  BoneDismemberingCallback _boneDismembered;
  RopeCallback _ropeConnected;
  RopeCallback _ropeDisconnected;
};

}  // namespace Game::Scripts::Runtime::Characters
