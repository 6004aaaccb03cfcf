/*
 * DamageDealer keeps a list of the damagables touching it, fed by collision or by trigger
 * callbacks as _useTrigger decides, and Update damages them in passes spaced by an interval. Each
 * successful hit is raised through DamagedDealt. SpikeWall listens to that event, remembers the
 * victims and in FixedUpdate pulls their rigidbodies towards a plane. A victim stays on the wall's
 * list until it is destroyed, even when its contact with the dealer has ended.
 */
#include "gameplay/props/damage_dealer.hpp"

#include <algorithm>

#include "engine/math.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/time.hpp"

namespace Game::Scripts::Runtime::Props {

ENGINE_REGISTER(DamageDealer, "Game.Scripts.Runtime.Props.DamageDealer", "Game.Scripts.Runtime",
                .Field("_team", &DamageDealer::_team)
                .Field("_damageInterval", &DamageDealer::_damageInterval)
                .Field("_damage", &DamageDealer::_damage)
                .Field("_useTrigger", &DamageDealer::_useTrigger)
                .Implements<Characters::IDamagable>()
                .Implements<Characters::IDamagableProvider>())

ENGINE_REGISTER(SpikeWall, "Game.Scripts.Runtime.Props.SpikeWall", "Game.Scripts.Runtime",
                .Field("_damageDealer", &SpikeWall::_damageDealer)
                .Field("_normalPlane", &SpikeWall::_normalPlane)
                .Field("_attractForce", &SpikeWall::_attractForce)
                .Field("_forceMode", &SpikeWall::_forceMode))

namespace {

// The search runs up the hierarchy, so several colliders of one body can lead to the same
// damagable.
Characters::IDamagable* DamagableOf(Engine::Collider* other) {
  if (!other) return nullptr;
  auto* provider = other->GetComponentInParent<Characters::IDamagableProvider>();
  return provider ? provider->GetDamagable() : nullptr;
}

}  // namespace

Engine::Vector3 DamageDealer::GetDamagablePosition() const { return transform()->position(); }

std::vector<Characters::IDamagable*> DamageDealer::CurrentDamagables() const {
  std::vector<Characters::IDamagable*> out;
  for (const Contact& contact : _contacts) {
    if (Characters::IDamagable* damagable = contact.damagable.Get()) out.push_back(damagable);
  }
  return out;
}

// Keeps one entry per damagable: a further contact only replaces the stored point, so touching
// with two colliders does not double the damage. Without a contact point the damagable's own
// position stands in.
void DamageDealer::Begin(Engine::Collider* other, const Engine::Vector3* point) {
  Characters::IDamagable* damagable = DamagableOf(other);
  if (!damagable) return;
  const Engine::Vector3 at = point ? *point : damagable->GetDamagablePosition();
  for (Contact& contact : _contacts) {
    if (contact.damagable.Get() == damagable) {
      contact.point = at;
      return;
    }
  }
  _contacts.push_back(Contact{Characters::DamagableRef(damagable), at});
}

void DamageDealer::End(Engine::Collider* other) {
  Characters::IDamagable* damagable = DamagableOf(other);
  if (!damagable) return;
  std::erase_if(_contacts, [damagable](const Contact& contact) { return contact.damagable.Get() == damagable; });
}

void DamageDealer::OnCollisionEnter(const Engine::Collision& collision) {
  // Collision and trigger callbacks exclude each other through _useTrigger, so one touch is not
  // recorded by both routes.
  if (_useTrigger || !collision.collider() || collision.collider()->isTrigger()) return;
  Engine::Vector3 point(0.f);
  const bool hasPoint = collision.contactCount() > 0;
  if (hasPoint) point = collision.GetContact(0).point;
  Begin(collision.collider(), hasPoint ? &point : nullptr);
}

void DamageDealer::OnCollisionExit(const Engine::Collision& collision) {
  if (!_useTrigger) End(collision.collider());
}

void DamageDealer::OnTriggerEnter(Engine::Collider& other) {
  if (_useTrigger) Begin(&other, nullptr);
}

void DamageDealer::OnTriggerExit(Engine::Collider& other) {
  if (_useTrigger) End(&other);
}

void DamageDealer::Update() {
  // A destroyed object sends no exit: its entry is dropped here.
  std::erase_if(_contacts, [](const Contact& contact) { return !contact.damagable; });
  const float now = Engine::Time::time();
  // One timer serves all contacts. With an interval of 0.5, a hit at 2.0 s makes the pass at 2.4 s
  // return and lets the one at 2.5 s run; a target that arrives in between waits too.
  if (_everDamaged && now - _lastDamageTime < _damageInterval) return;
  // Cleared only when a new pass begins, so the results of the last pass stay available during the
  // interval.
  _lastResults.clear();
  // A kill may end contacts (and so change the map) while the pass runs:
  // walk a snapshot and skip the entries gone meanwhile.
  _pass.assign(_contacts.begin(), _contacts.end());
  bool any = false;
  for (const Contact& entry : _pass) {
    Characters::IDamagable* damagable = entry.damagable.Get();
    if (!damagable) continue;
    const bool stillThere = std::any_of(_contacts.begin(), _contacts.end(),
                                        [damagable](const Contact& c) { return c.damagable.Get() == damagable; });
    if (!stillThere) continue;
    Characters::DamageResult result =
        damagable->TakeDamage(Characters::Damage(_damage, false, entry.point, this, false));
    if (!result.Successful) continue;
    any = true;
    _lastResults.push_back(result);
    _damagedDealt.Raise(_lastResults.back());
  }
  _pass.clear();
  // A pass in which no damage succeeded leaves the timer alone, so the next Update tries again at
  // once.
  if (any) {
    _everDamaged = true;
    _lastDamageTime = now;
  }
}

void SpikeWall::Awake() {
  if (DamageDealer* dealer = _damageDealer.Get()) dealer->DamagedDealt().Add(this, &SpikeWall::OnDamageDealt);
}

void SpikeWall::OnDestroy() {
  if (DamageDealer* dealer = _damageDealer.Get()) dealer->DamagedDealt().Remove(this, &SpikeWall::OnDamageDealt);
}

void SpikeWall::OnDamageDealt(const Characters::DamageResult& result) {
  if (!result.Successful || !result.Victum) return;
  // The same victim is reported again with each later hit; a duplicate entry would pull it with
  // double force in FixedUpdate.
  for (const auto& victim : _victims) {
    if (victim == result.Victum) return;
  }
  _victims.push_back(result.Victum);
}

// Counts live victims only, since entries destroyed after the last FixedUpdate are still in the
// list.
std::size_t SpikeWall::VictimCount() const {
  return static_cast<std::size_t>(std::count_if(_victims.begin(), _victims.end(), [](const auto& v) { return bool(v); }));
}

void SpikeWall::FixedUpdate() {
  // Victims that were destroyed are forgotten.
  std::erase_if(_victims, [](const Characters::DamagableRef& victim) { return !victim; });
  Engine::Transform* plane = _normalPlane.Get();
  if (!plane || _victims.empty()) return;
  const Engine::Vector3 n = Engine::Math::Normalize(plane->forward());
  const Engine::Vector3 p0 = plane->position();
  for (const auto& victim : _victims) {
    // The list holds damagable interfaces, and the cast finds the component behind one; a victim
    // that is not a component gets no force.
    auto* component = dynamic_cast<Engine::Component*>(victim.Get());
    if (!component) continue;
    _bodies.clear();
    component->gameObject()->GetComponentsInChildren(_bodies);
    for (Engine::Rigidbody* body : _bodies) {
      const Engine::Vector3 position = body->position();
      // Signed distance from the plane along n. With n = (0, 0, 1), the plane at z = 2 and a body
      // at z = 5, d is 3 and the direction becomes (0, 0, -1); at z = 1, d is -1 and the direction
      // is (0, 0, 1). The pull therefore leads to the plane from both sides, with the same
      // strength at any distance.
      const float d = Engine::Math::Dot(n, position) - Engine::Math::Dot(n, p0);
      const Engine::Vector3 direction = Engine::Math::Normalize(-d * n);
      body->AddForce(direction * _attractForce, _forceMode);
    }
  }
  // The scratch list holds raw pointers, which must not be kept until the next physics step.
  _bodies.clear();
}

}  // namespace Game::Scripts::Runtime::Props
