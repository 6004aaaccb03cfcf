/*
 * Checks the hero's rules for damage, death, revival, the single live instance, walking and the
 * hooks called as he moves between sections. The fixture builds a hero with a team and records the
 * static Player events as strings in one log, so a test can compare both what was raised and in
 * which order. Hits come from a stand-alone dealer component, and transitions from a path object
 * that fires its events when the test says so.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "binding/audio/audio_event.hpp"
#include "binding/models/data_model.hpp"
#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/routine.hpp"
#include "gameplay/characters/kill_zone.hpp"
#include "tests/gameplay/hero/hero_fixture.hpp"

namespace Game::Scripts::Runtime::Hero::Test {
namespace {

using Characters::Damage;
using Characters::DamageResult;
using Characters::IDamagable;
using Characters::Team;
using Engine::Vector3;

Team* MakeTeam(const char* name) {
  auto* team = Engine::Asset::CreateInstance<Team>();
  team->SetName(name);
  return team;
}

// A dealer of hits: a team, and a position the hero camera may look at.
class Dealer final : public Engine::Component, public IDamagable {
  ENGINE_OBJECT(Dealer, Engine::Component)
 public:
  Engine::Ref<Team> team;
  bool Dead() const override { return false; }
  Team* GetTeam() const override { return team.Get(); }
  Engine::Vector3 GetDamagablePosition() const override { return transform()->position(); }
  // Hits on the dealer itself are refused, so it can't die in the middle of a test.
  DamageResult TakeDamage(const Damage& d) override { return DamageResult::Fail(d); }
};

}  // namespace

// Dealer sits in an unnamed namespace, whose names are visible here in the enclosing one. The
// registration declares the damagable interface along with the class.
ENGINE_REGISTER(Dealer, "Game.Scripts.Runtime.Hero.Test.Dealer", "Tests", .Implements<Characters::IDamagable>())

namespace {

Dealer* MakeDealer(Team* team, const Vector3& at = Vector3(0.f)) {
  auto* o = Engine::SceneObject::Create("Dealer");
  o->transform()->SetPosition(at);
  auto* dealer = o->AddComponent<Dealer>();
  dealer->team = team;
  return dealer;
}

// Only the amount and the dealer vary between hits; the other arguments stay the same in all these
// tests.
Damage Hit(float amount, IDamagable* dealer) { return Damage(amount, false, Vector3(0.f), dealer, false); }

// A transition path as the level builds it, with the events it is given.
class FakePath final : public ITransitionPath {
 public:
  explicit FakePath(std::vector<TransitionEventType> types) {
    for (TransitionEventType t : types) events.push_back({0.5f, t});
  }
  // Gives the first event of the type and leaves `event` untouched when there is none. Undefined
  // is never found, even if the path lists it.
  bool TryGetEvent(TransitionEventType type, TimeEventDefinition& event) const override {
    for (const TimeEventDefinition& e : events)
      if (e.Type == type && type != TransitionEventType::Undefined) {
        event = e;
        return true;
      }
    return false;
  }
  EventCallback& EventInvoked() override { return invoked; }
  // Raises the event to the subscribers without looking in `events`, so the test alone decides the
  // order and the moment.
  void Fire(TransitionEventType type) { invoked.Raise(TimeEventDefinition{0.5f, type}); }

  std::vector<TimeEventDefinition> events;
  EventCallback invoked;
};

class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    heroes = MakeTeam("Heroes");
    enemies = MakeTeam("Enemies");
    // The team is set before the hero wakes. Without it each hit would be refused.
    hero = BuildHero({[this](HeroRig& r) { r.player->_team = heroes; }});
    Frames(1);
    // Subscribed after the hero has woken and run a frame, so the log starts empty of anything
    // raised during start-up.
    Player::sDied.Add([this] { log.push_back("sDied"); });
    Player::sDamaged.Add([this](const DamageResult& r) {
      // The suffix tells a lethal hit from an ordinary one when the log is compared.
      log.push_back(std::string("sDamaged") + (r.CauseOfDeath ? " lethal" : ""));
    });
    Player::sRevived.Add([this] { log.push_back("sRevived"); });
    Player::sReviveRejected.Add([this] { log.push_back("sReviveRejected"); });
  }

  Team* heroes = nullptr;
  Team* enemies = nullptr;
  HeroRig hero;
  std::vector<std::string> log;
};

TEST_F(PlayerTest, HitsTakeHealthAndTheLethalOneKillsBeforeItIsTold) {
  Dealer* enemy = MakeDealer(enemies);
  EXPECT_EQ(hero.player->Health(), 100.f);
  DamageResult first = hero.player->TakeDamage(Hit(60.f, enemy));
  EXPECT_TRUE(first.Successful);
  EXPECT_FALSE(first.CauseOfDeath);
  EXPECT_EQ(first.DealtDamageAmount, 60.f);
  EXPECT_EQ(hero.player->Health(), 40.f);
  EXPECT_FALSE(hero.player->Dead());

  // 40 - 60 leaves -20: health is not clamped at zero, and the result carries the cause of death.
  DamageResult second = hero.player->TakeDamage(Hit(60.f, enemy));
  EXPECT_TRUE(second.CauseOfDeath);
  EXPECT_EQ(hero.player->Health(), -20.f) << "no lower limit";
  EXPECT_TRUE(hero.player->Dead());
  EXPECT_EQ(hero.player->DeathDamageResult().Damage.Dealer.Get(), enemy);

  EXPECT_FALSE(hero.player->TakeDamage(Hit(60.f, enemy)).Successful) << "a dead hero takes no more";
  EXPECT_EQ(hero.player->Health(), -20.f);
  // On the lethal hit sDied comes before sDamaged, so a handler of sDamaged already finds the hero
  // dead. The third, refused hit adds no entry.
  EXPECT_EQ(log, (std::vector<std::string>{"sDamaged", "sDied", "sDamaged lethal"}));
}

TEST_F(PlayerTest, RefusedHitsChangeNothingAndRaiseNothing) {
  Team* friends = MakeTeam("Friends");
  heroes->_allies = {friends};
  // The allies are set in code rather than read from an asset, so the step that follows
  // deserialising is called by hand.
  heroes->OnAfterDeserialize();
  auto* zone = Engine::SceneObject::Create("KillZone")->AddComponent<Characters::KillZone>();
  const struct {
    const char* name;
    IDamagable* dealer;
  } cases[] = {
      {"no dealer", nullptr},
      {"a dealer without a team", MakeDealer(nullptr)},
      {"an ally", MakeDealer(friends)},
      {"a kill zone", zone},
  };
  for (const auto& c : cases) {
    DamageResult result = hero.player->TakeDamage(Hit(10.f, c.dealer));
    EXPECT_FALSE(result.Successful) << c.name;
  }
  hero.player->TakeDamage(Damage::Infinity());
  EXPECT_EQ(hero.player->Health(), 100.f);
  EXPECT_TRUE(log.empty());

  Player::Invincible().SetValue(true);
  EXPECT_FALSE(hero.player->TakeDamage(Hit(10.f, MakeDealer(enemies))).Successful) << "invincible";
  // The flag is static and not tied to this hero, so it is put back before the next hit, which has
  // to land.
  Player::Invincible().SetValue(false);
  EXPECT_TRUE(hero.player->TakeDamage(Hit(10.f, MakeDealer(enemies))).Successful);

  hero.player->_team = nullptr;
  EXPECT_FALSE(hero.player->TakeDamage(Hit(10.f, MakeDealer(enemies))).Successful) << "a hero without a team";
  // One successful hit of 10 brought 100 down to 90; the hit refused for the missing team took
  // nothing.
  EXPECT_EQ(hero.player->Health(), 90.f);
}

TEST_F(PlayerTest, ReviveAndReject) {
  // True for a living hero too: it tells whether a revive is left, not whether he is dead.
  EXPECT_TRUE(hero.player->CanBeRevived());
  hero.player->Revive();
  hero.player->RejectRevive();
  EXPECT_TRUE(log.empty()) << "nothing happens to a living hero";

  hero.player->TakeDamage(Hit(500.f, MakeDealer(enemies)));
  // Drops the entries of the death, so that the log compared below starts with the revive.
  log.clear();
  hero.player->Revive();
  EXPECT_FALSE(hero.player->Dead());
  // Health goes back to the full 100 from -400; the revive sets it rather than adding to it.
  EXPECT_EQ(hero.player->Health(), 100.f);
  EXPECT_FALSE(hero.player->CanBeRevived()) << "one revive by default";
  hero.player->TakeDamage(Hit(500.f, MakeDealer(enemies)));
  // Rejecting only raises its event here: the hero stays dead, which is why the Revive further
  // down still works.
  hero.player->RejectRevive();
  EXPECT_EQ(log, (std::vector<std::string>{"sRevived", "sDied", "sDamaged lethal", "sReviveRejected"}));
  log.clear();
  hero.player->Revive();  // the revive panel decides by CanBeRevived; Revive itself does not ask
  EXPECT_EQ(log, (std::vector<std::string>{"sRevived"}));
  // Revive was called three times, but the first call met a living hero and was not counted.
  EXPECT_EQ(hero.player->ReviveCount(), 2);
}

TEST_F(PlayerTest, OneLiveHeroAtATime) {
  Engine::LogCapture capture;
  EXPECT_EQ(Player::Instance().GetValue().Get(), hero.player);
  std::vector<Player*> told;
  // Added once the first hero is already the instance, so only later changes are recorded.
  Player::Instance().ValueChanged().Add(
      [&](const Engine::Ref<Player>&, const Engine::Ref<Player>& now) { told.push_back(now.Get()); });
  // The component is still created, but its waking logs an exception and the instance stays with
  // the first hero.
  auto* second = Engine::SceneObject::Create("SecondHero")->AddComponent<Player>();
  EXPECT_TRUE(capture.Contains("already a live hero", Engine::LogLevel::Exception));
  EXPECT_EQ(Player::Instance().GetValue().Get(), hero.player);
  (void)second;

  // The next level's hero, once this one's scene is gone.
  Engine::Destroy(hero.object);
  Frames(1);
  auto* next = Engine::SceneObject::Create("NextHero")->AddComponent<Player>();
  EXPECT_EQ(Player::Instance().GetValue().Get(), next);
  // One change in all: neither the refused second hero nor the destruction of the first was
  // reported.
  EXPECT_EQ(told, (std::vector<Player*>{next}));
}

TEST_F(PlayerTest, TheWalkTakesTheHeightAtOnceAndEasesTheRest) {
  hero.player->TargetPosition = Vector3(10.f, 2.f, -10.f);
  hero.player->TargetRotation = Engine::Math::Euler(0.f, 90.f, 0.f);
  Frames(1);  // 0.02 s x 5 per second: a tenth of the way
  const Vector3 p = hero.object->transform()->position();
  EXPECT_FLOAT_EQ(p.y, 2.f);
  EXPECT_NEAR(p.x, 1.f, 1e-5f);
  EXPECT_NEAR(p.z, -1.f, 1e-5f);
  // A normalised linear blend a tenth of the way from no turn to 90 degrees.
  const float half = std::atan2(0.1f * std::sin(glm::radians(45.f)), 0.9f + 0.1f * std::cos(glm::radians(45.f)));
  // In numbers: the blend gives w = 0.9707 and y = 0.0707, a half angle of 4.17 degrees. The hero
  // has turned 8.33 degrees and 81.67 remain, not the 81 an even turn would leave.
  EXPECT_NEAR(Engine::Math::Angle(hero.object->transform()->rotation(), hero.player->TargetRotation),
              90.f - 2.f * glm::degrees(half), 0.01f);
  // Without an argument the position goes all the way to the target in one call, with no frame
  // run.
  hero.player->UpdateTranslation();
  EXPECT_TRUE(Near(hero.object->transform()->position(), hero.player->TargetPosition, 1e-5f)) << "the snap";
  hero.player->UpdateTranslation(10.f);  // a factor above 1 does not overshoot
  EXPECT_TRUE(Near(hero.object->transform()->position(), hero.player->TargetPosition, 1e-5f));
}

TEST_F(PlayerTest, TheTransitionHooks) {
  auto* model = Engine::Asset::CreateInstance<Tarnwick::MVVM::Runtime::DataModel>();
  auto jump = std::make_shared<Tarnwick::Core::Runtime::Audio::AudioEvent>();
  auto landed = std::make_shared<Tarnwick::Core::Runtime::Audio::AudioEvent>();
  auto step = std::make_shared<Tarnwick::Core::Runtime::Audio::AudioEvent>();
  for (const auto& e : {jump, landed, step}) model->AddMember(e);
  jump->Invoked().Add([this] { log.push_back("jump sound"); });
  landed->Invoked().Add([this] { log.push_back("landed sound"); });
  // Steps are counted apart from the log, since their number depends on the frames run and would
  // blur the order of the jump sounds.
  int steps = 0;
  step->Invoked().Add([&] { ++steps; });
  hero.player->_jumpSound = {true, {}};
  hero.player->_jumpSound.Value.SetReference(jump);
  hero.player->_landedSound = {true, {}};
  hero.player->_landedSound.Value.SetReference(landed);
  hero.player->_footstepsSoundSimulator.Enabled = true;
  hero.player->_footstepsSoundSimulator.Value._sound.SetReference(step);

  PlayerWeaponController* weapon = hero.controller;
  // Taps at x = -1, 0 and 1 on the wall's near face: the first two tie one rope, the third starts
  // another whose second end is still free.
  for (int i = 0; i < 3; ++i) Tap(hero.ScreenPointOf(Vector3(-1.f + i, 0.f, 9.5f)));  // one tied, one held
  ASSERT_EQ(weapon->ActiveRopes().size(), 2u);
  Ropes::Rope* tied = weapon->ActiveRopes()[0].Get();

  FakePath path({TransitionEventType::JumpStarted, TransitionEventType::JumpEnding, TransitionEventType::JumpEnded});
  // The start of a transition blocks shooting and drops only the rope still held; the tied one
  // stays until the jump itself.
  hero.player->OnTransitionStarted(path);
  EXPECT_FALSE(weapon->CanShoot());
  EXPECT_EQ(weapon->ActiveRopes().size(), 1u) << "the held rope goes at the start";
  EXPECT_TRUE(tied->IsFiniteConnection());
  // No frame has run since the start, so the first step sounds at once, not after an interval.
  EXPECT_EQ(steps, 1) << "footsteps start";
  Frames(20);
  EXPECT_GT(steps, 1);

  Engine::Animator* hand = weapon->CurrentHand()->_animator.Get();
  path.Fire(TransitionEventType::JumpStarted);
  EXPECT_TRUE(weapon->ActiveRopes().empty()) << "every rope goes with the jump";
  EXPECT_TRUE(hand->GetBool("Jump"));
  const int stepsAtJump = steps;
  // Longer than the 20 frames that were enough for a further step above, so an unchanged count
  // means the steps have stopped.
  Frames(30);
  EXPECT_EQ(steps, stepsAtJump) << "no footsteps in the air";
  path.Fire(TransitionEventType::JumpEnding);
  // The animator's flag is cleared by JumpEnding already, before JumpEnded arrives.
  EXPECT_FALSE(hand->GetBool("Jump"));
  path.Fire(TransitionEventType::JumpEnded);
  hero.player->OnTransitionEnded();
  // Shooting was blocked by OnTransitionStarted and is allowed again once OnTransitionEnded has
  // been called.
  EXPECT_TRUE(weapon->CanShoot());
  EXPECT_EQ(log, (std::vector<std::string>{"jump sound", "landed sound"}));
}

TEST_F(PlayerTest, APathWithoutItsJumpEventsIsRefused) {
  // No events at all, a start without its end, and an end without its start: each path lacks
  // something the jump needs.
  const std::vector<std::vector<TransitionEventType>> paths = {
      {}, {TransitionEventType::JumpStarted}, {TransitionEventType::JumpEnding, TransitionEventType::JumpEnded}};
  for (const auto& events : paths) {
    FakePath path(events);
    EXPECT_THROW(hero.player->OnTransitionStarted(path), Engine::InvalidOperationError);
    // The path is checked before anything is subscribed, so a refusal leaves no handler behind on
    // it.
    EXPECT_FALSE(path.invoked.HasSubscribers()) << "nothing subscribed";
  }
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Hero::Test
