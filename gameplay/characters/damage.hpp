#pragma once
// The vocabulary of combat: what can take damage, a damage request and its
// outcome.

#include <functional>

#include "engine/event.hpp"
#include "engine/math_types.hpp"
#include "engine/object.hpp"
#include "engine/type_builder.hpp"

namespace Game::Scripts::Runtime::Characters {

class Team;
struct Damage;
struct DamageResult;

// Anything that takes damage. Every hit goes through TakeDamage.
class IDamagable {
  ENGINE_TYPE(IDamagable)
 public:
  virtual ~IDamagable() = default;
  virtual bool Dead() const = 0;
  // None: the damagable belongs to no team.
  virtual Team* GetTeam() const = 0;
  virtual Engine::Vector3 GetDamagablePosition() const = 0;
  virtual DamageResult TakeDamage(const Damage& damage) = 0;
};

// Anything that can name the damagable it belongs to (a bone names its
// character); none when it belongs to none.
class IDamagableProvider {
  ENGINE_TYPE(IDamagableProvider)
 public:
  virtual ~IDamagableProvider() = default;
  virtual IDamagable* GetDamagable() = 0;
};

// A weak handle to a damagable. A damagable that is an engine object reads as
// none once that object is destroyed; one that is not (the shared null
// damagable) lives for the process and is held as it is.
class DamagableRef {
 public:
  DamagableRef() = default;
  DamagableRef(IDamagable* damagable);  // NOLINT: stands for the damagable
  IDamagable* Get() const;
  explicit operator bool() const { return Get() != nullptr; }
  friend bool operator==(const DamagableRef& a, const DamagableRef& b) { return a.Get() == b.Get(); }

 private:
  Engine::Ref<Engine::Object> object_;
  IDamagable* target_ = nullptr;
  bool unowned_ = false;
};

// A damage request, copied on every pass.
struct Damage {
  // Damage points; positive infinity is a certain kill.
  float Amount = 0.f;
  // Taken even while the victim's invulnerability time runs.
  bool BaypassInvulnerabilityDelay = false;
  // World position where the hit landed.
  Engine::Vector3 Position{0.f};
  // Who deals it; its team selects the multiplier.
  DamagableRef Dealer;
  // A head bone broke.
  bool IsCritical = false;
  // What carried the damage (a grenade, an explosive prop); read with TryGetAgent.
  Engine::Ref<Engine::Object> Agent;

  Damage() = default;
  Damage(float amount, bool baypassInvulnerabilityDelay, Engine::Vector3 position, IDamagable* dealer,
         bool isCritical);

  // A certain kill by `dealer`, at the dealer's position. Without a dealer
  // it is Infinity().
  static Damage Infinity(IDamagable* dealer);
  // A certain kill without a dealer, at the origin.
  static Damage Infinity();
  static Damage Zero();
  // The request with another position; the agent is dropped.
  static Damage WithPosition(const Damage& damage, Engine::Vector3 position);

  // The agent when it is a live T; whether it is.
  template <typename T>
  bool TryGetAgent(T*& agent) const {
    agent = dynamic_cast<T*>(Agent.Get());
    return agent != nullptr;
  }
};

// What became of a damage request.
struct DamageResult {
  using Callback = std::function<void(const DamageResult&)>;
  using Event = Engine::Event<const DamageResult&>;

  bool Successful = false;
  // The request exactly as the victim received it (amount before multipliers).
  struct Damage Damage;
  bool CauseOfDeath = false;
  // None on a failed result.
  DamagableRef Victum;
  // The amount the victim applied (after multipliers, for characters).
  float DealtDamageAmount = 0.f;

  DamageResult() = default;
  DamageResult(bool successful, const struct Damage& damage, bool causeOfDeath, IDamagable* victim);

  static DamageResult Success(const struct Damage& damage, bool causeOfDeath, IDamagable* victim);
  static DamageResult Fail(const struct Damage& damage);

  explicit operator bool() const { return Successful; }
};

}  // namespace Game::Scripts::Runtime::Characters
