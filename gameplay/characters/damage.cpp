/*
 * Builds damage requests and their results, and refers to dealer and victim through handles that
 * can outlast their objects. A request goes into a victim's TakeDamage, and Success or Fail wraps
 * a copy of it with the outcome. Dealers and victims are resolved when read, so a result kept for
 * later may name nobody.
 */
#include "gameplay/characters/damage.hpp"

#include <limits>

namespace Game::Scripts::Runtime::Characters {

ENGINE_REGISTER(IDamagable, "Game.Scripts.Runtime.Characters.IDamagable", "Game.Scripts.Runtime")
ENGINE_REGISTER(IDamagableProvider, "Game.Scripts.Runtime.Characters.IDamagableProvider", "Game.Scripts.Runtime")

namespace {
constexpr float kInfinity = std::numeric_limits<float>::infinity();
}

DamagableRef::DamagableRef(IDamagable* damagable) : target_(damagable) {
  if (!damagable) return;
  // The interface is not an engine object itself, so a run-time cast decides whether a lifetime
  // can be tracked.
  if (auto* object = dynamic_cast<Engine::Object*>(damagable)) {
    object_ = object;
    if (!object_.IsSet()) target_ = nullptr;  // already destroyed
  } else {
    unowned_ = true;
  }
}

IDamagable* DamagableRef::Get() const {
  if (unowned_) return target_;
  // The stored pointer cannot tell whether its object still exists, so it is handed out only after
  // the handle confirms it.
  return object_.Get() ? target_ : nullptr;
}

Damage::Damage(float amount, bool baypassInvulnerabilityDelay, Engine::Vector3 position, IDamagable* dealer,
               bool isCritical)
    : Amount(amount),
      BaypassInvulnerabilityDelay(baypassInvulnerabilityDelay),
      Position(position),
      Dealer(dealer),
      IsCritical(isCritical) {}

Damage Damage::Infinity(IDamagable* dealer) {
  if (!dealer) return Infinity();
  return Damage(kInfinity, true, dealer->GetDamagablePosition(), dealer, false);
}

Damage Damage::Infinity() { return Damage(kInfinity, true, Engine::Vector3(0.f), nullptr, false); }

Damage Damage::Zero() { return Damage(0.f, true, Engine::Vector3(0.f), nullptr, false); }

Damage Damage::WithPosition(const Damage& damage, Engine::Vector3 position) {
  Damage copy(damage.Amount, damage.BaypassInvulnerabilityDelay, position, nullptr, damage.IsCritical);
  // Copies the handle itself, so the dealer's tracking carries over without being resolved first.
  copy.Dealer = damage.Dealer;
  return copy;
}

DamageResult::DamageResult(bool successful, const struct Damage& damage, bool causeOfDeath, IDamagable* victim)
    : Successful(successful),
      Damage(damage),
      CauseOfDeath(causeOfDeath),
      Victum(victim),
      DealtDamageAmount(damage.Amount) {}

DamageResult DamageResult::Success(const struct Damage& damage, bool causeOfDeath, IDamagable* victim) {
  return DamageResult(true, damage, causeOfDeath, victim);
}

DamageResult DamageResult::Fail(const struct Damage& damage) { return DamageResult(false, damage, false, nullptr); }

}  // namespace Game::Scripts::Runtime::Characters
