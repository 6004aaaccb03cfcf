/*
 * Checks the damage request, its result and the null damagable as plain values, without a
 * character or a running scene. Target stands in for whatever deals or takes a hit, and Grenade
 * for the thing that carries it. A request refers to its dealer and agent without keeping them
 * alive, so several tests destroy the object and read the reference again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "gameplay/characters/damage.hpp"
#include "gameplay/characters/null_damagable.hpp"
#include "gameplay/characters/team.hpp"

namespace Game::Scripts::Runtime::Characters {
namespace {

// A damagable component that counts its hits.
class Target final : public Engine::Component, public IDamagable {
 public:
  int hits = 0;
  bool Dead() const override { return false; }
  Team* GetTeam() const override { return nullptr; }
  // Not the origin, so a position taken from the dealer can be told from the zero of a request
  // without one.
  Engine::Vector3 GetDamagablePosition() const override { return Engine::Vector3(1.f, 2.f, 3.f); }
  DamageResult TakeDamage(const Damage& d) override {
    ++hits;
    // Reports each hit as taken and never as a cause of death; the count in hits is the only state
    // that changes.
    return DamageResult::Success(d, false, this);
  }
};

// Not an IDamagable and not related to Target, so it can be an agent but never pass for the other
// kind.
class Grenade final : public Engine::Component {};

TEST(Damage, FactoriesFillTheRequest) {
  auto* dealer = Engine::SceneObject::Create("Dealer")->AddComponent<Target>();
  const Damage kill = Damage::Infinity(dealer);
  EXPECT_TRUE(std::isinf(kill.Amount));
  EXPECT_TRUE(kill.BaypassInvulnerabilityDelay);
  EXPECT_EQ(kill.Position, Engine::Vector3(1.f, 2.f, 3.f)) << "at the dealer";
  EXPECT_EQ(kill.Dealer.Get(), dealer);
  EXPECT_FALSE(kill.IsCritical);

  // Without a dealer there is no position to ask for, so the request falls back to the origin.
  const Damage anonymous = Damage::Infinity(nullptr);
  EXPECT_TRUE(std::isinf(anonymous.Amount));
  EXPECT_FALSE(anonymous.Dealer);
  EXPECT_EQ(anonymous.Position, Engine::Vector3(0.f));

  const Damage zero = Damage::Zero();
  EXPECT_EQ(zero.Amount, 0.f);
  EXPECT_TRUE(zero.BaypassInvulnerabilityDelay);

  Damage carried(5.f, false, Engine::Vector3(0.f), dealer, true);
  carried.Agent = Engine::SceneObject::Create("Grenade")->AddComponent<Grenade>();
  // The copy keeps amount, bypass, critical flag and dealer. The agent has to be set again by a
  // caller that still needs it.
  const Damage moved = Damage::WithPosition(carried, Engine::Vector3(4.f, 0.f, 0.f));
  EXPECT_EQ(moved.Amount, 5.f);
  EXPECT_FALSE(moved.BaypassInvulnerabilityDelay);
  EXPECT_TRUE(moved.IsCritical);
  EXPECT_EQ(moved.Dealer.Get(), dealer);
  EXPECT_EQ(moved.Position, Engine::Vector3(4.f, 0.f, 0.f));
  EXPECT_FALSE(moved.Agent) << "the agent is dropped";
}

TEST(Damage, TheAgentIsReadOnlyAsItsOwnLiveKind) {
  Damage d;
  auto* grenade = Engine::SceneObject::Create("Grenade")->AddComponent<Grenade>();
  d.Agent = grenade;
  Grenade* g = nullptr;
  Target* t = nullptr;
  EXPECT_TRUE(d.TryGetAgent(g));
  EXPECT_EQ(g, grenade);
  EXPECT_FALSE(d.TryGetAgent(t)) << "another kind";
  EXPECT_EQ(t, nullptr);
  Engine::Destroy(grenade->gameObject());
  // g still points to the grenade from the first call, so this also shows that a failed read
  // clears the caller's pointer.
  EXPECT_FALSE(d.TryGetAgent(g)) << "a destroyed agent";
  EXPECT_EQ(g, nullptr);
}

TEST(Damage, ADealerReadsNoneOnceItsObjectIsDestroyed) {
  auto* dealer = Engine::SceneObject::Create("Dealer")->AddComponent<Target>();
  const Damage d = Damage::Infinity(dealer);
  Engine::Destroy(dealer->gameObject());
  EXPECT_EQ(d.Dealer.Get(), nullptr);
  // The shared null damagable is no engine object and is always there.
  const Damage fromNobody(1.f, true, Engine::Vector3(0.f), &NullDamagable::Instance(), false);
  EXPECT_EQ(fromNobody.Dealer.Get(), &NullDamagable::Instance());
}

TEST(DamageResult, KeepsTheRequestAndConvertsToItsSuccess) {
  auto* victim = Engine::SceneObject::Create("Victim")->AddComponent<Target>();
  const Damage d(7.f, false, Engine::Vector3(0.f), nullptr, false);
  const DamageResult failed = DamageResult::Fail(d);
  EXPECT_FALSE(static_cast<bool>(failed));
  EXPECT_FALSE(failed.CauseOfDeath);
  EXPECT_FALSE(failed.Victum);
  EXPECT_EQ(failed.Damage.Amount, 7.f);
  // A failed result repeats the requested 7 as dealt, so the amount means something only after
  // success has been checked.
  EXPECT_EQ(failed.DealtDamageAmount, 7.f);
  const DamageResult hit = DamageResult::Success(d, true, victim);
  EXPECT_TRUE(static_cast<bool>(hit));
  EXPECT_TRUE(hit.CauseOfDeath);
  EXPECT_EQ(hit.Victum.Get(), victim);
  EXPECT_EQ(hit.DealtDamageAmount, 7.f);
}

TEST(NullDamagable, TakesNothingAndBelongsToTheDefaultTeam) {
  NullDamagable& n = NullDamagable::Instance();
  EXPECT_EQ(&NullDamagable::Instance(), &n);
  EXPECT_FALSE(n.Dead());
  // It has a team, unlike a dealer that is null, so code that compares teams can ask it directly.
  EXPECT_EQ(n.GetTeam(), Team::Default());
  EXPECT_EQ(n.GetDamagablePosition(), Engine::Vector3(0.f));
  EXPECT_FALSE(static_cast<bool>(n.TakeDamage(Damage::Infinity())));
  EXPECT_EQ(n.GetDamagable(), &n);
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Characters
