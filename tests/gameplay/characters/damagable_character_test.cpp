/*
 * Hits characters in every way the game can and checks their health, their events and the returned
 * DamageResult. Tests build either a bare object with Plain or a whole rig with BuildHumanoid, let
 * time pass with Frames, then call TakeDamage, break a bone or put a kill zone around them. Health
 * and the invulnerability timer belong to one character, while sDamaged and sDied are static and
 * hear of all characters. Events run inside the TakeDamage call, so their effects can be checked
 * right after it without another frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/rendering/mesh_renderer.hpp"
#include "engine/time.hpp"
#include "gameplay/characters/kill_zone.hpp"
#include "gameplay/characters/null_damagable.hpp"
#include "tests/gameplay/characters/character_test.hpp"

namespace Game::Scripts::Runtime::Characters::Testing {
namespace {

// As an amount of damage it empties any finite health, so it also serves as the expected damage of
// a head shot.
constexpr float kInf = std::numeric_limits<float>::infinity();

using DamagableCharacterTest = CharacterTest;

// A character with health and nothing else.
DamagableCharacter* Plain(float maxHealth = 100.f, Vector3 scale = Vector3(1.f)) {
  // The object stays inactive until its scale, health and components are in place, so it first
  // becomes active with its final values. Health can be read as soon as this returns:
  // HealthScalesWithTheCharacter does so without a frame in between.
  Engine::SceneObject* o = Engine::SceneObject::Create("Plain");
  o->SetActive(false);
  o->transform()->SetLocalScale(scale);
  auto* d = o->AddComponent<DamagableCharacter>();
  d->_maxHealth = maxHealth;
  o->AddComponent<Character>();
  o->SetActive(true);
  return d;
}

// The hit has no position and is not critical. Without a dealer no team takes part, so the amount
// is dealt as given.
Damage Hit(float amount, bool bypass = false, IDamagable* dealer = nullptr) {
  return Damage(amount, bypass, Vector3(0.f), dealer, false);
}

// Each case deals two hits of 10 to a new character. The time between them is framesApart x 0.02 s
// x timeScale, and that product, not the number of frames, decides whether the second hit counts.
TEST_F(DamagableCharacterTest, HitsWithinTheInvulnerabilityTimeFailUnlessTheyBypassIt) {
  struct Case {
    bool bypass;
    int framesApart;  // of 0.02 s
    float timeScale;
    bool secondTaken;
  };
  // The last two rows differ only in frames: at half speed 11 frames make 0.11 s and the hit
  // fails, while 22 make 0.22 s and it is taken.
  const Case cases[] = {
      {false, 5, 1.f, false},   // 0.1 s
      {true, 5, 1.f, true},     // bypass
      {false, 11, 1.f, true},   // 0.22 s: the time is over
      {false, 11, 0.5f, false}, // slow motion: only 0.11 s of scaled time
      {false, 22, 0.5f, true},
  };
  for (const Case& c : cases) {
    DamagableCharacter* d = Plain();
    Engine::Time::SetTimeScale(c.timeScale);
    Frames(1);
    EXPECT_TRUE(static_cast<bool>(d->TakeDamage(Hit(10.f))));
    Frames(c.framesApart);
    const DamageResult second = d->TakeDamage(Hit(10.f, c.bypass));
    EXPECT_EQ(static_cast<bool>(second), c.secondTaken)
        << "bypass " << c.bypass << ", " << c.framesApart << " frames, time scale " << c.timeScale;
    // From 100, two hits leave 80 and one leaves 90, so a refused hit must not cost health either.
    EXPECT_EQ(d->Health().GetValue(), c.secondTaken ? 80.f : 90.f);
    if (c.secondTaken && c.bypass) {
      // A bypassing hit restarts the timer too.
      EXPECT_FALSE(static_cast<bool>(d->TakeDamage(Hit(10.f))));
    }
    // The time scale belongs to the engine, not to the character, so it is put back before the
    // next case starts.
    Engine::Time::SetTimeScale(1.f);
    Engine::Destroy(d->gameObject());
  }
}

// Each listener adds a string to one shared list, so the order of the list is the order in which
// the events were raised.
TEST_F(DamagableCharacterTest, ALethalHitRaisesDamageThenDiesOnce) {
  Humanoid h = BuildHumanoid();
  Frames(1);
  std::vector<std::string> events;
  DamagableCharacter* d = h.damagable;
  d->Damaged().Add([&](const DamageResult& r) {
    // The suffix records Dead() at the moment of the call. Damaged already carries CauseOfDeath
    // while Dead() is still false, so a listener that needs to know about the kill has to read the
    // result.
    events.push_back(std::string("Damaged") + (d->Dead() ? " (dead)" : ""));
    EXPECT_TRUE(r.CauseOfDeath);
  });
  DamagableCharacter::sDamaged.Add([&](const DamageResult&) { events.push_back("sDamaged"); });
  d->Died().Add([&](const DamageResult&) {
    events.push_back(std::string("Died") + (d->Dead() ? " (dead)" : ""));
    EXPECT_FALSE(h.ragdoll->BalanceEnabled()) << "the death steps ran first";
    EXPECT_TRUE(h.animations->IsDead());
  });
  DamagableCharacter::sDied.Add([&](DamagableCharacter* who, const DamageResult&) {
    events.push_back("sDied");
    EXPECT_EQ(who, d);
  });
  const DamageResult r = d->TakeDamage(Hit(250.f));
  EXPECT_TRUE(r.Successful && r.CauseOfDeath);
  EXPECT_EQ(r.Victum.Get(), d);
  // 250 against 100 leaves 0 and not -150: health stops at zero.
  EXPECT_EQ(d->Health().GetValue(), 0.f);
  EXPECT_EQ(d->HealthNormalized(), 0.f);
  // Each instance event comes before its static twin, and the character turns dead between the
  // damage pair and the death pair.
  EXPECT_EQ(events, (std::vector<std::string>{"Damaged", "sDamaged", "Died (dead)", "sDied"}));
  // Emptied so that the refused hit below can be seen to raise nothing, although it bypasses the
  // invulnerability.
  events.clear();
  EXPECT_FALSE(static_cast<bool>(d->TakeDamage(Hit(1.f, true)))) << "the dead refuse every hit";
  EXPECT_TRUE(events.empty());
}

// The outer hit of 500 raises Damaged, and the listener deals an infinite hit while the outer call
// is still running. Both calls raise Damaged and both report CauseOfDeath, but the death events
// may come from only one of them.
TEST_F(DamagableCharacterTest, ALethalHitDealtInsideALethalHitKillsOnce) {
  DamagableCharacter* d = Plain();
  Frames(1);
  int died = 0, staticDied = 0, damaged = 0;
  bool nested = false;
  d->Damaged().Add([&](const DamageResult&) {
    ++damaged;
    // A listener that deals a lethal hit of its own (a bone breaking off).
    if (!nested) {
      // Set before the nested hit, because that hit raises Damaged again and re-enters this
      // listener. Set afterwards, the listener would go on dealing hits from inside itself.
      nested = true;
      // It bypasses the invulnerability, so the timer of the outer hit cannot refuse it.
      EXPECT_TRUE(d->TakeDamage(Hit(kInf, true)).CauseOfDeath);
    }
  });
  d->Died().Add([&](const DamageResult&) { ++died; });
  DamagableCharacter::sDied.Add([&](DamagableCharacter*, const DamageResult&) { ++staticDied; });
  const DamageResult outer = d->TakeDamage(Hit(500.f));
  EXPECT_TRUE(outer.CauseOfDeath);
  EXPECT_EQ(damaged, 2);
  EXPECT_EQ(died, 1);
  EXPECT_EQ(staticDied, 1) << "one kill, however many calls saw it";
}

// The multiplier sits on the dealer's team and names the victim's team: 10 x 2 = 20 is dealt and
// 100 falls to 80. The request inside the result still says 10, so the two amounts must not be
// mixed up.
TEST_F(DamagableCharacterTest, TeamsChooseTheFactorAndTheResultKeepsTheRequest) {
  Team* heroes = Engine::Asset::CreateInstance<Team>();
  Team* enemies = Engine::Asset::CreateInstance<Team>();
  heroes->_multipliers.push_back(DamageMultiplier{enemies, 2.f});
  // These teams are filled in code and not loaded, so the hook that follows loading is called by
  // hand, once the lists are complete.
  heroes->OnAfterDeserialize();
  enemies->_allies.push_back(heroes);  // allies do not refuse hits on characters
  enemies->OnAfterDeserialize();
  DamagableCharacter* dealer = Plain();
  DamagableCharacter* victim = Plain();
  dealer->_team = heroes;
  victim->_team = enemies;
  Frames(1);
  const DamageResult r = victim->TakeDamage(Hit(10.f, false, dealer));
  EXPECT_TRUE(r.Successful);
  EXPECT_EQ(r.DealtDamageAmount, 20.f);
  EXPECT_EQ(r.Damage.Amount, 10.f);
  EXPECT_EQ(victim->Health().GetValue(), 80.f);
  // A negative amount heals, up to the maximum.
  victim->TakeDamage(Hit(-50.f, true));
  // 80 + 50 would be 130; healing stops at the maximum of 100.
  EXPECT_EQ(victim->Health().GetValue(), 100.f);
}

TEST_F(DamagableCharacterTest, HealthScalesWithTheCharacter) {
  struct Case {
    float maxHealth;
    Vector3 scale;
    float expectedMax;
  };
  // A scale of 1.5 on all axes gives 150, not the 337.5 that the product of the axes would give.
  // The -2 gives 200, so a mirrored character keeps a positive maximum.
  const Case cases[] = {{100.f, Vector3(1.5f), 150.f}, {100.f, Vector3(-2.f, 1.f, 1.f), 200.f}, {80.f, Vector3(1.f), 80.f}};
  for (const Case& c : cases) {
    DamagableCharacter* d = Plain(c.maxHealth, c.scale);
    EXPECT_EQ(d->MaxHealth(), c.expectedMax);
    EXPECT_EQ(d->Health().GetValue(), c.expectedMax);
    EXPECT_EQ(d->HealthNormalized(), 1.f);
  }
  // With a maximum of 0 the share would be 0 / 0, which is NaN; it has to read as an empty bar
  // instead.
  DamagableCharacter* none = Plain(0.f);
  EXPECT_EQ(none->HealthNormalized(), 0.f);
  // A flat character would have no health to lose: its scale counts as 1.
  Engine::LogCapture log;
  DamagableCharacter* flat = Plain(100.f, Vector3(0.f, 1.f, 1.f));
  EXPECT_EQ(flat->MaxHealth(), 100.f);
  EXPECT_TRUE(log.Contains("scale", Engine::LogLevel::Error));
}

// One character gets a NaN hit, a rope and an infinite hit in turn. Faults in its content may be
// logged, but they must neither kill it early nor swallow the report of its death.
TEST_F(DamagableCharacterTest, BrokenContentNeverCostsAKill) {
  HumanoidOptions o;
  o.configure = [](Engine::SceneObject* root, ActiveRagdoll*) {
    auto* d = root->GetComponent<DamagableCharacter>();
    // A sound that names no event, and a kill-hit count that names no property.
    d->_deathSound.Enabled = true;
    d->_killHitsCount = Tarnwick::MVVM::Runtime::ValueProvider<int>();
  };
  Humanoid h = BuildHumanoid(o);
  DamagableCharacter* d = h.damagable;
  Frames(1);
  Engine::LogCapture log;
  int died = 0;
  DamagableCharacter::sDied.Add([&](DamagableCharacter*, const DamageResult&) { ++died; });
  // NaN spreads through arithmetic and makes comparisons false, so once stored as health it would
  // stop later checks against zero from working.
  d->TakeDamage(Hit(std::numeric_limits<float>::quiet_NaN(), true));
  EXPECT_EQ(d->Health().GetValue(), 100.f) << "no amount at all changes nothing";
  // Tying the rope raises Hits() to 1, which is when the kill-hit count matters, though its value
  // cannot be read.
  Attach(h.Component(HumanBodyBones::Spine), BareRope());
  EXPECT_EQ(d->Hits(), 1);
  EXPECT_FALSE(d->Dead()) << "an unreadable kill-hit count reads as never";
  d->TakeDamage(Hit(kInf, true));
  EXPECT_TRUE(d->Dead());
  EXPECT_EQ(died, 1) << "the death is told although its sound failed";
  // One exception comes from the kill-hit count and one from the death sound.
  EXPECT_EQ(log.Count(Engine::LogLevel::Exception), 2u) << "both faults are logged";
}

// A break deals the maximum health divided by the number of counted bones. A multiplier of 0 makes
// that number 0, so the two characters cover 0 / 0 and 100 / 0.
TEST_F(DamagableCharacterTest, NoHealthAndNoCountedBonesDealNoBoneBreakDamage) {
  HumanoidOptions o;
  o.maxHealth = 0.f;
  o.configure = [](Engine::SceneObject* root, ActiveRagdoll*) {
    root->GetComponent<DamagableCharacter>()->_bonesCountMultiplier = 0.f;
  };
  Humanoid h = BuildHumanoid(o);
  Frames(1);
  EXPECT_EQ(h.damagable->BoneBreakDamage(), 0.f) << "0 / 0 is no damage, not NaN";
  HumanoidOptions full;
  // Only the maximum health differs from the first character; the multiplier of 0 is reused.
  full.configure = o.configure;
  Humanoid g = BuildHumanoid(full);
  Frames(1);
  EXPECT_EQ(g.damagable->BoneBreakDamage(), kInf) << "no counted bone: a break empties the health";
}

// The share is 100 divided by the counted bones, and the head has a rule of its own when head
// shots are on. Each case breaks one bone by hand and reads the single hit that follows.
TEST_F(DamagableCharacterTest, ABrokenBoneDealsAShareOfTheHealthAndTheHeadKills) {
  struct Case {
    std::vector<HumanBodyBones> ignored;
    bool allIgnored;
    bool headShots;
    HumanBodyBones broken;
    float expectedDamage;
    bool critical;
  };
  using B = HumanBodyBones;
  // The count drops its fraction: 15 x 0.5 = 7.5 counts as 7. Ignoring both hands leaves 13 x 0.5
  // = 6.5, which counts as 6, so each remaining bone costs more. The last row shows that a head
  // without head shots is a bone like the others.
  const Case cases[] = {
      {{}, false, true, B::LeftHand, 100.f / 7.f, false},  // 15 bones x 0.5 = 7
      {{B::LeftHand, B::RightHand}, false, true, B::LeftFoot, 100.f / 6.f, false},
      {{}, true, true, B::LeftFoot, 0.f, false},
      {{}, false, true, B::Head, kInf, true},
      {{}, false, false, B::Head, 100.f / 7.f, false},
  };
  for (const Case& c : cases) {
    HumanoidOptions o;
    o.configure = [&c](Engine::SceneObject* root, ActiveRagdoll*) {
      auto* d = root->GetComponent<DamagableCharacter>();
      d->_ignoredBones = c.ignored;
      d->_allBonesIgnore = c.allIgnored;
      d->_headShotEnabled = c.headShots;
    };
    Humanoid h = BuildHumanoid(o);
    Frames(1);
    std::vector<DamageResult> hits;
    int dismembered = 0;
    h.damagable->Damaged().Add([&](const DamageResult& r) { hits.push_back(r); });
    h.damagable->BoneDismembered().Add([&](BoneComponent* b) {
      ++dismembered;
      EXPECT_TRUE(hits.empty()) << "announced before the damage";
      EXPECT_EQ(b->Bone().BoneType, static_cast<std::int32_t>(c.broken));
    });
    h.Component(c.broken)->ForceBreak(0.f);
    // An assertion that stops the test, because the lines below read hits[0] and the list could be
    // empty.
    ASSERT_EQ(hits.size(), 1u) << "the hand alone; bone " << static_cast<int>(c.broken);
    EXPECT_EQ(dismembered, 1);
    // EXPECT_FLOAT_EQ takes two equal infinities as equal, so the head shot needs no check of its
    // own.
    EXPECT_FLOAT_EQ(hits[0].Damage.Amount, c.expectedDamage);
    EXPECT_EQ(hits[0].Damage.IsCritical, c.critical);
    EXPECT_TRUE(hits[0].Damage.BaypassInvulnerabilityDelay);
    EXPECT_EQ(hits[0].Damage.Dealer.Get(), &NullDamagable::Instance());
    // From full health only the infinite share kills; 100 / 7 leaves about 85.7.
    EXPECT_EQ(hits[0].CauseOfDeath, std::isinf(c.expectedDamage));
    // Even a hit of nothing restarts the invulnerability.
    EXPECT_FALSE(static_cast<bool>(h.damagable->TakeDamage(Hit(1.f))));
    // The next case builds its rig in the same place, so this one is removed and a frame is run
    // first.
    Engine::Destroy(h.root);
    Frames(1);
  }
}

// With a rig the expected point is read from the hips' body, because the root's position is only
// where the character was placed.
TEST_F(DamagableCharacterTest, TheDamagablePositionIsTheHipsOrElseTheCharacter) {
  Humanoid h = BuildHumanoid(HumanoidOptions::At(Vector3(2.f, 0.f, 3.f)));
  Frames(1);
  EXPECT_EQ(h.damagable->GetDamagablePosition(), h.Body(HumanBodyBones::Hips)->position());
  DamagableCharacter* plain = Plain();
  plain->transform()->SetPosition(Vector3(5.f, 0.f, 0.f));
  EXPECT_EQ(plain->GetDamagablePosition(), Vector3(5.f, 0.f, 0.f)) << "a character without a rig";
  // A certain kill by that character as dealer starts from there.
  EXPECT_EQ(Damage::Infinity(plain).Position, Vector3(5.f, 0.f, 0.f));
}

// The materials are set from the last resort upwards, since the character's own equipment material
// would hide the fallback.
TEST_F(DamagableCharacterTest, EquipmentMaterialFallsBackToTheFirstDeadMaterial) {
  DamagableCharacter* d = Plain();
  EXPECT_EQ(d->GetEquipmentMaterial(), nullptr);
  auto* dead = Engine::Asset::CreateInstance<Engine::Material>();
  auto* equipment = Engine::Asset::CreateInstance<Engine::Material>();
  d->_deadMaterials = {dead};
  EXPECT_EQ(d->GetEquipmentMaterial(), dead);
  d->_equipmentMaterial = equipment;
  EXPECT_EQ(d->GetEquipmentMaterial(), equipment);
}

TEST_F(DamagableCharacterTest, ADeathChangesTheBodyAndLetsGoOfTheAnchor) {
  Humanoid h = BuildHumanoid();
  auto* body = h.root->AddComponent<Engine::MeshRenderer>();
  auto* dead = Engine::Asset::CreateInstance<Engine::Material>();
  h.damagable->_bodyRenderer = body;
  h.damagable->_deadMaterials = {dead};
  auto* anchor = h.root->AddComponent<Engine::FixedJoint>();
  Frames(1);
  h.damagable->TakeDamage(Damage::Infinity());
  EXPECT_EQ(body->sharedMaterial(), dead);
  EXPECT_TRUE(anchor->destroyed());
  EXPECT_FALSE(h.ragdoll->BalanceEnabled());
  EXPECT_TRUE(h.animations->IsDead());
}

// At death the root loses the joint that held it to the rig. Whatever speed it has at that moment
// would carry it away from the body, so the test gives it some just before the kill.
TEST_F(DamagableCharacterTest, TheRootBodyLetGoAtDeathStaysWhereTheCharacterDied) {
  Ground();
  HumanoidOptions walker;
  walker.kinematicModule = true;
  Humanoid h = BuildHumanoid(walker);
  Frames(5);
  h.kinematic->SetKinematicEnabled(false);  // the full ragdoll, anchored to the root
  Frames(2);
  Engine::Rigidbody* root = h.kinematic->Rigidbody();
  // Without this joint there would be nothing to let go of, and the rest of the test would prove
  // nothing.
  ASSERT_NE(h.root->GetComponent<Engine::FixedJoint>(), nullptr);
  // The anchor's last pull, as a rope's yank on the rig gives it.
  root->SetVelocity(Vector3(12.f, 3.f, 0.f));
  root->SetAngularVelocity(Vector3(0.f, 8.f, 0.f));
  h.damagable->TakeDamage(Damage::Infinity());
  // Read after the hit but before the next frame, so it is the place of death itself.
  const Vector3 diedAt = root->position();
  Frames(60);
  // At 12 units a second, 60 frames of 0.02 s would carry the root 14.4 units, far beyond the
  // limit of 0.01.
  EXPECT_LT(Engine::Math::Distance(root->position(), diedAt), 0.01f) << "the bodyless root drifted off";
  EXPECT_LT(Engine::Math::Magnitude(root->velocity()), 1e-4f);
}

TEST_F(DamagableCharacterTest, AKillZoneKillsWhatEntersIt) {
  Ground();
  Humanoid h = BuildHumanoid();
  // The ball has a body and a collider but nothing that can take damage, so the zone has to tell
  // the two kinds of visitor apart.
  Engine::SceneObject* ball = Engine::SceneObject::Create("Ball");
  ball->transform()->SetPosition(Vector3(3.f, 0.5f, 0.f));
  ball->AddComponent<Engine::Rigidbody>();
  ball->AddComponent<Engine::SphereCollider>()->SetRadius(0.3f);
  int deaths = 0;
  DamagableCharacter::sDied.Add([&](DamagableCharacter*, const DamageResult& r) {
    ++deaths;
    EXPECT_NE(dynamic_cast<KillZone*>(r.Damage.Dealer.Get()), nullptr);
  });
  Frames(5);
  // Around the character's legs and the ball.
  Engine::SceneObject* zone = Engine::SceneObject::Create("KillZone");
  zone->transform()->SetPosition(Vector3(1.5f, 0.5f, 0.f));
  zone->AddComponent<Engine::Rigidbody>();
  // Centred at x = 1.5, the box spans x from -0.5 to 3.5 and y from 0 to 1. That takes in the legs
  // at the origin and the ball, which reaches from 2.7 to 3.3.
  zone->AddComponent<Engine::BoxCollider>()->SetSize(Vector3(4.f, 1.f, 1.f));
  // Added after the body and the collider. The checks below run without a frame in between, so
  // adding the component is enough to make the one kinematic and the other a trigger.
  auto* kz = zone->AddComponent<KillZone>();
  EXPECT_TRUE(zone->GetComponent<Engine::Rigidbody>()->isKinematic());
  EXPECT_TRUE(zone->GetComponent<Engine::BoxCollider>()->isTrigger());
  EXPECT_EQ(kz->GetDamagable(), kz);
  EXPECT_EQ(kz->GetTeam(), nullptr);
  Frames(5);
  EXPECT_TRUE(h.damagable->Dead());
  EXPECT_EQ(deaths, 1) << "several bones entered; one death";
  EXPECT_FALSE(ball->destroyed()) << "a body without a damagable is left alone";
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Characters::Testing
