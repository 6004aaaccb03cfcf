/*
 * Checks how a team scales damage dealt to other teams and whom it treats as an ally. The tests
 * write a team's entry lists directly and then call OnAfterDeserialize, so that the static queries
 * work from the edited lists. The remaining checks cover faulty entries, which are logged rather
 * than fatal, and the shared default team.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/log.hpp"
#include "gameplay/characters/team.hpp"

namespace Game::Scripts::Runtime::Characters {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

Team* MakeTeam(const char* name) {
  Team* t = Engine::Asset::CreateInstance<Team>();
  t->SetName(name);
  return t;
}

// Can be called repeatedly for one attacker: every call processes the whole list again, so the
// second call meets the first entry once more and must keep its factor.
void Multiply(Team* attacker, Team* target, float factor) {
  attacker->_multipliers.push_back(DamageMultiplier{target, factor});
  attacker->OnAfterDeserialize();
}

TEST(Team, MultipliersApplyOnlyBetweenTwoTeamsWithAnEntry) {
  Team* a = MakeTeam("A");
  Team* b = MakeTeam("B");
  Team* c = MakeTeam("C");
  Multiply(a, b, 2.f);
  Multiply(a, c, 0.f);
  struct Case {
    const Team* attacker;
    const Team* victim;
    float amount;
    float expected;
  };
  const Case cases[] = {
      {nullptr, b, 10.f, 10.f}, {a, nullptr, 10.f, 10.f}, {b, a, 10.f, 10.f},  // no entry for A
      {a, b, 10.f, 20.f},       {a, b, kInf, kInf},       {a, b, -5.f, -10.f},
      // A factor of 0 stops any amount, an infinite one too (no NaN).
      {a, c, 10.f, 0.f},        {a, c, kInf, 0.f},
  };
  for (const Case& k : cases) {
    const float got = Team::ApplyMultipliers(k.attacker, k.victim, k.amount);
    // Infinity times 0 is NaN in floating point, so a plain product would fail the last case. NaN
    // also equals nothing, and this separate check names that cause.
    EXPECT_FALSE(std::isnan(got));
    EXPECT_EQ(got, k.expected) << (k.attacker ? k.attacker->name() : "none") << " on "
                               << (k.victim ? k.victim->name() : "none") << ", " << k.amount;
  }
}

TEST(Team, AlliesAreReadFromTheVictimsTeamOnly) {
  Team* a = MakeTeam("A");
  Team* b = MakeTeam("B");
  Team* self = MakeTeam("Self");
  b->_allies.push_back(a);
  b->OnAfterDeserialize();
  self->_allies.push_back(self);
  self->OnAfterDeserialize();
  EXPECT_TRUE(Team::IsNullOrAlly(a, b)) << "B lists A";
  EXPECT_FALSE(Team::IsNullOrAlly(b, a)) << "A does not list B";
  EXPECT_TRUE(Team::IsNullOrAlly(nullptr, a));
  EXPECT_TRUE(Team::IsNullOrAlly(a, nullptr));
  EXPECT_FALSE(Team::IsNullOrAlly(a, a)) << "a team is not its own ally unless it lists itself";
  EXPECT_TRUE(Team::IsNullOrAlly(self, self));
}

TEST(Team, ASecondEntryForOneTargetLogsOnceAndTheFirstWins) {
  Team* a = MakeTeam("A");
  Team* b = MakeTeam("B");
  // Each bad entry should cost one error: the second for B, whose 5 must lose to the 3, and the
  // one with a null team.
  a->_multipliers = {DamageMultiplier{b, 3.f}, DamageMultiplier{b, 5.f}, DamageMultiplier{nullptr, 7.f}};
  Engine::LogCapture log;
  a->OnAfterDeserialize();
  EXPECT_EQ(Team::ApplyMultipliers(a, b, 1.f), 3.f);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2u) << "the duplicate and the entry without a team";
  EXPECT_TRUE(log.Contains("B", Engine::LogLevel::Error)) << "the message names the duplicate team";
  // Rebuilt on each load, not added to.
  a->_multipliers.resize(1);
  // The new factor differs from the old 3 on purpose. If the earlier result survived the reload,
  // the first entry would win again and the query would still give 3.
  a->_multipliers[0].Mutliplier = 4.f;
  a->OnAfterDeserialize();
  EXPECT_EQ(Team::ApplyMultipliers(a, b, 1.f), 4.f);
}

TEST(Team, TheDefaultTeamIsSharedAndMadeAnewOnceDestroyed) {
  Team* first = Team::Default();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Team::Default(), first);
  // The id is read before the destroy, since the pointer must not be used afterwards. Comparing
  // addresses would prove little, because a new object may get the old one's memory.
  const int id = first->GetInstanceID();
  Engine::Destroy(first);
  Team* second = Team::Default();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second->GetInstanceID(), id);
  EXPECT_EQ(DamageMultiplier::Default().Mutliplier, 2.f);
  EXPECT_FALSE(DamageMultiplier::Default().TargetTeam);
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Characters
