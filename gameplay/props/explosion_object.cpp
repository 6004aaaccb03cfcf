/*
 * Turns one accepted contact into a blast around the prop. OnCollisionEnter filters the contact
 * through ValidCharacter, and Explosion applies the same filter to each collider in the radius
 * before dealing damage. Explosion then plays the effect, ends the ropes gathered by RegisterRope,
 * and switches the object off. _exploded stops later contacts from starting it again.
 */
#include "gameplay/props/explosion_object.hpp"

#include <algorithm>

#include "engine/log.hpp"
#include "engine/physics/physics.hpp"
#include "gameplay/characters/bone_component.hpp"
#include "gameplay/characters/character.hpp"
#include "gameplay/characters/null_damagable.hpp"
#include "gameplay/hero/player.hpp"
#include "gameplay/hero/player_weapon_controller.hpp"
#include "gameplay/ropes/rope.hpp"

namespace Game::Scripts::Runtime::Props {

ENGINE_REGISTER(ExplosionObject, "Game.Scripts.Runtime.Props.ExplosionObject", "Game.Scripts.Runtime",
                .Field("_settings", &ExplosionObject::_settings)
                .Field("_damage", &ExplosionObject::_damage)
                .Field("_onlyWithBones", &ExplosionObject::_onlyWithBones)
                .Field("_interactWithPlayer", &ExplosionObject::_interactWithPlayer)
                .Field("_explosionSound", &ExplosionObject::_explosionSound)
                .Field("_explosionFX", &ExplosionObject::_explosionFX)
                .Field("_disableKinematic", &ExplosionObject::_disableKinematic)
                .Implements<Ropes::IRopeAgentProvider>()
                .Implements<Ropes::IRopeAgent>())

bool ExplosionObject::ValidCharacter(Characters::IDamagableProvider* provider) const {
  // Both the trigger and the victims pass through here. With the default settings a player's bone
  // passes the bone test but is turned down by the last line, because its character has a
  // Hero::Player module.
  if (!provider) return false;
  if (_onlyWithBones && !dynamic_cast<Characters::BoneComponent*>(provider)) return false;
  // The provider interface gives no access to the hierarchy, so a provider that is not also a
  // component is refused.
  auto* component = dynamic_cast<Engine::Component*>(provider);
  Characters::Character* character = component ? component->GetComponentInParent<Characters::Character>() : nullptr;
  if (!character) return false;
  return _interactWithPlayer || !character->Modules().Get<Hero::Player>();
}

// Looks for the bone on the attached body first, and on the collider's own object only when there
// is no body. A collider without a bone is accepted; only a broken bone is refused.
bool ExplosionObject::ValidateByBone(Engine::Collider& collider) {
  Engine::Rigidbody* body = collider.attachedRigidbody();
  auto* bone = body ? body->GetComponent<Characters::BoneComponent>() : collider.GetComponent<Characters::BoneComponent>();
  return !bone || !bone->Breaked();
}

void ExplosionObject::OnCollisionEnter(const Engine::Collision& collision) {
  if (_exploded || !collision.collider()) return;
  if (ValidCharacter(collision.collider()->GetComponentInParent<Characters::IDamagableProvider>())) Explosion();
}

void ExplosionObject::Explosion() {
  const Engine::Vector3 position = transform()->position();
  const std::vector<Engine::Collider*> found = Engine::Physics::OverlapSphere(position, _settings.ExplosionRadius);
  // With nothing in range the prop stays active and unexploded, and keeps its ropes.
  if (found.empty()) return;
  std::vector<Characters::IDamagable*> met;
  for (Engine::Collider* collider : found) {
    auto* provider = collider->GetComponentInParent<Characters::IDamagableProvider>();
    if (!ValidCharacter(provider)) continue;
    Characters::IDamagable* damagable = provider->GetDamagable();
    // Several colliders can lead to one damagable; the list keeps it from being hit once per
    // collider.
    if (!damagable || std::find(met.begin(), met.end(), damagable) != met.end()) continue;
    met.push_back(damagable);
    if (!ValidateByBone(*collider)) continue;
    Characters::Damage damage(_damage, true, position, &Characters::NullDamagable::Instance(), false);
    // The damage source is the shared null damagable, so Agent is what ties the hit to this prop.
    damage.Agent = Engine::Ref<Engine::Object>(this);
    damagable->TakeDamage(damage);
  }
  if (_explosionFX.IsValid()) {
    // An effect that throws is logged and goes no further, so the ropes still end and the object
    // is still switched off.
    try {
      if (auto* effect = _explosionFX.Get()) {
        effect->transform()->SetPosition(position);
        if (Engine::ParticleSystem* system = effect->ParticleSystem()) system->Play();
      }
    } catch (const std::exception& e) {
      Engine::Debug::LogException(e, this);
    }
  }
  // Ending a rope unregisters it here: walk a copy.
  const std::vector<Engine::Ref<Ropes::Rope>> ropes = _ropes;
  for (const auto& ref : ropes) {
    if (Ropes::Rope* rope = ref.Get()) rope->DestroyConnectionAndReturnToPool();
  }
  // Silent unless its section has activated it; the damage does not depend on that.
  if (_activated) Characters::RaiseSound(_explosionSound, this);
  _exploded = true;
  gameObject()->SetActive(false);
}

void ExplosionObject::RegisterRope(Ropes::Rope& rope, const Ropes::RopeConnectionPair&, const Ropes::ConnectedPoint&,
                                   bool) {
  // Happens for any rope, finite or not, and UnregisterRope does not make the body kinematic
  // again.
  if (_disableKinematic.Enabled) {
    if (Engine::Rigidbody* body = _disableKinematic.Value.Get()) body->SetIsKinematic(false);
  }
  const Engine::Ref<Ropes::Rope> ref(&rope);
  // Kept once even if both ends are tied here, so Explosion ends it once.
  if (std::find(_ropes.begin(), _ropes.end(), ref) == _ropes.end()) _ropes.push_back(ref);
}

void ExplosionObject::UnregisterRope(Ropes::Rope& rope, const Ropes::RopeConnectionPair&,
                                     const Ropes::ConnectedPoint&) {
  const Engine::Ref<Ropes::Rope> ref(&rope);
  // Erasing a rope that is already gone does nothing, so a second call for its other end is
  // harmless.
  std::erase(_ropes, ref);
}

}  // namespace Game::Scripts::Runtime::Props
