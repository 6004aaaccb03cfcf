/*
 * Keeps a character's health and carries it from hit to death. Awake sets the scaled maximum,
 * which LateInit then divides into the damage of one broken bone before listening to the physics
 * rig. Broken bones and direct hits end in TakeDamage, which applies team multipliers, stores the
 * clamped health, raises the damage events and runs the death steps at most once. Listeners are
 * called in the middle of this path and may deal damage themselves, which is why _dead is checked
 * again after them.
 */
#include "gameplay/characters/damagable_character.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "engine/physics/joint.hpp"
#include "engine/player.hpp"
#include "gameplay/characters/active_ragdoll.hpp"
#include "gameplay/characters/animations_controller.hpp"
#include "gameplay/characters/null_damagable.hpp"
#include "gameplay/ropes/feedback_utility.hpp"

namespace Game::Scripts::Runtime::Characters {

ENGINE_REGISTER(DamagableCharacter, "Game.Scripts.Runtime.Characters.DamagableCharacter", "Game.Scripts.Runtime",
                .Field("_team", &DamagableCharacter::_team)
                .Field("_allBonesIgnore", &DamagableCharacter::_allBonesIgnore)
                .Field("_ignoredBones", &DamagableCharacter::_ignoredBones)
                .Field("_bodyRenderer", &DamagableCharacter::_bodyRenderer)
                .Field("_bonesCountMultiplier", &DamagableCharacter::_bonesCountMultiplier)
                .Field("_maxHealth", &DamagableCharacter::_maxHealth)
                .Field("_headShotEnabled", &DamagableCharacter::_headShotEnabled)
                .Field("_headBoneForce", &DamagableCharacter::_headBoneForce)
                .Field("_killHitsCount", &DamagableCharacter::_killHitsCount)
                .Field("_deadMaterials", &DamagableCharacter::_deadMaterials)
                .Field("_equipmentMaterial", &DamagableCharacter::_equipmentMaterial)
                .Field("_deathHaptic", &DamagableCharacter::_deathHaptic)
                .Field("_deathSound", &DamagableCharacter::_deathSound)
                .Implements<IDamagable>()
                .Implements<IDamagableProvider>())

DamagableCharacter::StaticDeathCallback DamagableCharacter::sDied;
Engine::Event<const DamageResult&> DamagableCharacter::sDamaged;

// The static events outlive each character, so their listeners have to be dropped explicitly on a
// static reset.
ENGINE_STATIC_RESET([] {
  DamagableCharacter::sDied.Clear();
  DamagableCharacter::sDamaged.Clear();
})

namespace {
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr std::int32_t kHead = static_cast<std::int32_t>(Engine::HumanBodyBones::Head);
}  // namespace

DamagableCharacter::~DamagableCharacter() = default;

DamagableCharacter::RopeKey DamagableCharacter::KeyOf(const BoneComponent& bone) {
  return {bone.slotIndex(), bone.slotGeneration()};
}

void DamagableCharacter::Awake() {
  _maxHealthScaled = _maxHealth * CharacterScale(*this);
  _invulnerability = Tarnwick::Tweening::Runtime::Timer::Create(kInvulnerabilityDuration, nullptr, nullptr,
                                                                Tarnwick::Tweening::Runtime::UpdateType::Update,
                                                                false);
  // Sets full health silently: this is the starting value, not a change for listeners.
  _health.SetValueWithoutNotify(_maxHealthScaled);
  _ropes.clear();
}

void DamagableCharacter::OnDestroy() {
  if (_invulnerability) _invulnerability->Stop();
  // Removal goes through the handle kept in LateInit, so it reaches the same rig even if the
  // ragdoll no longer leads to it, and is skipped when that rig is gone.
  if (RigController* rig = _subscribedRig.Get()) rig->BoneBreaked().Remove(this, &DamagableCharacter::OnBoneBreaked);
}

void DamagableCharacter::LateInit() {
  const ActiveRagdoll* ragdoll = Ragdoll();
  RigController* physics = ragdoll ? ragdoll->PhysicsRig() : nullptr;
  int counted = 0;
  if (physics)
    for (const Engine::Ref<BoneComponent>& ref : physics->ActiveBoneComponents())
      if (const BoneComponent* c = ref.Get())
        if (std::find(_ignoredBones.begin(), _ignoredBones.end(),
                      static_cast<Engine::HumanBodyBones>(c->Bone().BoneType)) == _ignoredBones.end())
          ++counted;
  if (_allBonesIgnore) {
    _boneBreakDamage = 0.f;
  } else {
    // The cast drops the fraction: 17 counted bones at 0.5 give 8.5, hence 8, so with a scaled
    // maximum of 100 each break deals 12.5. One counted bone at 0.5 gives 0 and is treated like
    // none.
    const auto divisor = static_cast<float>(static_cast<int>(_bonesCountMultiplier * static_cast<float>(counted)));
    // No bone counted: a break empties any health; with no health to lose
    // (0 / 0) it deals nothing.
    if (divisor != 0.f) _boneBreakDamage = _maxHealthScaled / divisor;
    else _boneBreakDamage = _maxHealthScaled != 0.f ? kInfinity : 0.f;
  }
  if (physics) {
    physics->BoneBreaked().Add(this, &DamagableCharacter::OnBoneBreaked);
    _subscribedRig = physics;
  }
}

float DamagableCharacter::HealthNormalized() const {
  if (_maxHealthScaled == 0.f) return 0.f;
  const float q = _health.Value() / _maxHealthScaled;
  if (q < 0.f) return 0.f;
  return std::min(q, 1.f);
}

Engine::Material* DamagableCharacter::GetEquipmentMaterial() const {
  if (Engine::Material* m = _equipmentMaterial.Get()) return m;
  if (!_deadMaterials.empty()) return _deadMaterials.front().Get();
  return nullptr;
}

Engine::Vector3 DamagableCharacter::GetDamagablePosition() const {
  const ActiveRagdoll* ragdoll = Ragdoll();
  const RigController* physics = ragdoll ? ragdoll->PhysicsRig() : nullptr;
  if (physics)
    if (const Engine::Rigidbody* hips = physics->Hips().Rigidbody.Get()) return hips->position();
  return transform()->position();
}

DamageResult DamagableCharacter::TakeDamage(const Damage& damage) {
  if (!damage.BaypassInvulnerabilityDelay && _invulnerability && _invulnerability->IsRunning())
    return DamageResult::Fail(damage);
  if (_dead) return DamageResult::Fail(damage);
  const IDamagable* dealer = damage.Dealer.Get();
  const Team* attacking = dealer ? dealer->GetTeam() : nullptr;
  const float amount = Team::ApplyMultipliers(attacking, _team.Get(), damage.Amount);
  const float before = _health.Value();
  float health = before - amount;
  // An infinite hit on infinite health, or a NaN amount, gives NaN, which clamp would pass
  // through; the previous health is kept instead.
  if (std::isnan(health)) health = before;
  // The upper bound matters for negative amounts, which would otherwise lift health above the
  // maximum; an infinite amount ends at exactly 0.
  _health.SetValue(std::clamp(health, 0.f, _maxHealthScaled));
  // Accepted hits restart the delay, those that bypass it included. This happens before the damage
  // events, so a listener's own hit without bypass fails while the timer runs.
  if (_invulnerability) _invulnerability->Restart();

  DamageResult result = DamageResult::Success(damage, _health.Value() <= 0.f, this);
  // Success filled in the requested amount; listeners get the one after multipliers. It is not cut
  // to the health left: 50 dealt at 20 health still reports 50.
  result.DealtDamageAmount = amount;
  _damaged.Raise(result);
  sDamaged.Raise(result);
  // Only the call that kills runs the death: a lethal hit dealt from a
  // listener above has already done it.
  if (result.CauseOfDeath && !_dead) {
    RunDeathSteps();
    _died.Raise(result);
    sDied.Raise(this, result);
  }
  return result;
}

void DamagableCharacter::RunDeathSteps() {
  // Set first, so that damage dealt from a later step fails and new ropes no longer count as hits.
  _dead = true;
  if (ActiveRagdoll* ragdoll = Ragdoll()) ragdoll->SetBalanceEnabled(false);
  const Character* owner = Owner();
  // The joint and body are looked for on the owner's object, falling back to this one when there
  // is no owner.
  Engine::SceneObject* root = owner ? owner->gameObject() : gameObject();
  if (Engine::FixedJoint* anchor = root->GetComponent<Engine::FixedJoint>()) {
    Engine::Destroy(anchor);
    // The root's body (no gravity, no collider, no drag while the rig is
    // dynamic) would keep the speed the anchor last gave it and carry the
    // dead body's hierarchy away for good: it stops where the character died.
    if (Engine::Rigidbody* body = root->GetComponent<Engine::Rigidbody>(); body && !body->isKinematic()) {
      body->SetVelocity(Engine::Vector3(0.f));
      body->SetAngularVelocity(Engine::Vector3(0.f));
    }
  }
  if (Engine::Renderer* body = _bodyRenderer.Get()) body->SetSharedMaterials(_deadMaterials);
  if (AnimationsController* animations = Animations()) animations->SetIsDead(true);
  Ropes::FeedbackUtility::Play(_deathHaptic);
  RaiseSound(_deathSound, this);
}

int DamagableCharacter::KillHitsCount() const {
  try {
    return _killHitsCount.Value();
  } catch (const std::exception& e) {
    // A provider that names no property reads as "never".
    Engine::Debug::LogException(e, this);
    return 0;
  }
}

bool DamagableCharacter::IsRopeConnectedToBone(Engine::HumanBodyBones bone) const {
  const ActiveRagdoll* ragdoll = Ragdoll();
  const RigController* physics = ragdoll ? ragdoll->PhysicsRig() : nullptr;
  BoneComponent* component = nullptr;
  if (!physics || !physics->TryGetBoneComponent(static_cast<std::int32_t>(bone), component)) return false;
  if (component->Breaked()) return false;
  return _ropes.contains(KeyOf(*component));
}

void DamagableCharacter::OnBoneBreaked(BoneComponent* boneComponent, float) {
  if (!boneComponent) return;
  _ropes.erase(KeyOf(*boneComponent));
  float amount = _boneBreakDamage;
  bool critical = false;
  // A broken head replaces the bone share altogether, so it applies even when _allBonesIgnore has
  // set that share to 0.
  if (_headShotEnabled && boneComponent->Bone().BoneType == kHead) {
    amount = kInfinity;
    critical = true;
  }
  // Raised before the damage, so listeners learn of the lost bone while the character may still be
  // alive.
  _boneDismembered.Raise(boneComponent);
  Engine::Vector3 position = transform()->position();
  if (const Engine::Transform* node = boneComponent->Bone().Transform.Get()) position = node->position();
  // Bypassing the delay lets several bones that break within 0.2 seconds each deal their share.
  TakeDamage(Damage(amount, true, position, &NullDamagable::Instance(), critical));
}

}  // namespace Game::Scripts::Runtime::Characters
