// The character's registry of the ropes on its bones, as the bone
// components feed it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/gameplay/characters/character_test.hpp"

namespace Game::Scripts::Runtime::Characters::Testing {
namespace {

using B = HumanBodyBones;
using RopeRegistry = CharacterTest;

// Gives one entry per rope and bone pair, not one per rope.
std::vector<Ropes::Rope*> Listed(const DamagableCharacter* d) {
  std::vector<Ropes::Rope*> out;
  d->EnumerateConnectedRopes(out);
  return out;
}

// Each row attaches its ropes in order to a fresh character. Hits and connections are counted
// apart: an end that isn't new is registered without a hit, and a pair already registered adds
// neither.
TEST_F(RopeRegistry, NewConnectionsCountAsHitsAndEnoughKill) {
  struct Connection {
    B bone;
    int rope;
    bool isNew;
  };
  struct Case {
    // 0 turns death by hits off, as the fourth row shows: three hits and still alive.
    int killHits;
    std::vector<Connection> connections;
    int expectedHits;
    int expectedConnected;  // RopeConnected events
    bool dies;
  };
  const Case cases[] = {
      {3, {{B::Spine, 0, true}, {B::Head, 1, true}, {B::LeftHand, 2, true}}, 3, 3, true},
      {3, {{B::Spine, 0, true}, {B::Head, 1, false}, {B::LeftHand, 2, true}}, 2, 3, false},  // not new: no hit
      {3, {{B::Spine, 0, true}, {B::Spine, 0, true}, {B::Spine, 0, true}}, 1, 1, false},     // already there
      {0, {{B::Spine, 0, true}, {B::Head, 1, true}, {B::LeftHand, 2, true}}, 3, 3, false},   // never by hits
      {2, {{B::Spine, 0, true}, {B::Head, 0, true}}, 2, 2, true},  // one rope on two bones, two ends
  };
  for (const Case& c : cases) {
    HumanoidOptions o;
    o.killHits = c.killHits;
    Humanoid h = BuildHumanoid(o);
    Frames(1);
    Ropes::Rope* ropes[] = {BareRope(), BareRope(), BareRope()};
    int connected = 0;
    h.damagable->RopeConnected().Add([&](Ropes::Rope&, BoneComponent* bone, const Ropes::ConnectedPoint&) {
      ++connected;
      EXPECT_NE(bone, nullptr);
    });
    // Filled by the death event, and so read below only in the rows that expect a death.
    DamageResult death;
    h.damagable->Died().Add([&](const DamageResult& r) { death = r; });
    for (const Connection& k : c.connections) Attach(h.Component(k.bone), ropes[k.rope], k.isNew);
    EXPECT_EQ(h.damagable->Hits(), c.expectedHits);
    EXPECT_EQ(connected, c.expectedConnected);
    EXPECT_EQ(h.damagable->ConnectedRopesCount(), c.expectedConnected);
    EXPECT_EQ(h.damagable->Dead(), c.dies) << "kill hits " << c.killHits;
    if (c.dies) {
      // No outside dealer exists for this kind of death, so the result names the character itself
      // and places the damage at its hips.
      EXPECT_EQ(death.Damage.Dealer.Get(), h.damagable) << "a kill by hits is the character's own";
      EXPECT_EQ(death.Damage.Position, h.Body(B::Hips)->position());
    }
    // Removes this row's character and runs a frame before the next row builds its own at the same
    // place.
    Engine::Destroy(h.root);
    Frames(1);
  }
}

TEST_F(RopeRegistry, ADeadCharacterKeepsItsRopesButCountsNoHits) {
  HumanoidOptions o;
  o.killHits = 5;
  Humanoid h = BuildHumanoid(o);
  Frames(1);
  // Killed by damage, not by hits, so the count is still 0 when the rope arrives and has to stay
  // there.
  h.damagable->TakeDamage(Damage::Infinity());
  Attach(h.Component(B::Spine), BareRope());
  EXPECT_EQ(h.damagable->Hits(), 0);
  EXPECT_EQ(h.damagable->ConnectedRopesCount(), 1);
  EXPECT_TRUE(h.damagable->IsRopeConnectedToBone(B::Spine));
}

TEST_F(RopeRegistry, ARopeLeavingItsBoneIsTakenOutOnce) {
  Humanoid h = BuildHumanoid();
  Frames(1);
  Ropes::Rope* a = BareRope();
  Ropes::Rope* b = BareRope();
  std::vector<std::string> events;
  h.damagable->RopeDisconnected().Add([&](Ropes::Rope& r, BoneComponent*, const Ropes::ConnectedPoint&) {
    events.push_back(&r == a ? "a" : "b");
  });
  Attach(h.Component(B::Spine), a);
  Attach(h.Component(B::Spine), b);
  Attach(h.Component(B::Head), a);
  EXPECT_EQ(Listed(h.damagable).size(), 3u) << "a rope on two bones is listed twice";
  Detach(h.Component(B::Spine), a);
  Detach(h.Component(B::Spine), a);  // not there any more
  Detach(h.Component(B::LeftFoot), b);  // never there
  // Three detach calls but one event: the second finds the rope already gone from the spine, and
  // the third names a bone that `b` was never on.
  EXPECT_EQ(events, (std::vector<std::string>{"a"}));
  // Three ends less one: `b` on the spine and `a` on the head. The spine stays listed until its
  // last rope goes.
  EXPECT_EQ(h.damagable->ConnectedRopesCount(), 2);
  EXPECT_TRUE(h.damagable->IsRopeConnectedToBone(B::Spine));
  Detach(h.Component(B::Spine), b);
  EXPECT_FALSE(h.damagable->IsRopeConnectedToBone(B::Spine)) << "an emptied bone leaves the registry";
  EXPECT_TRUE(h.damagable->IsRopeConnectedToBone(B::Head));
  EXPECT_FALSE(h.damagable->IsRopeConnectedToBone(B::Neck)) << "no such bone in the rig";
}

TEST_F(RopeRegistry, ABoneThatBreaksOffTakesItsRopesOutOfTheRegistry) {
  Humanoid h = BuildHumanoid();
  Frames(1);
  Ropes::Rope* rope = BareRope();
  int disconnected = 0;
  h.damagable->RopeDisconnected().Add([&](Ropes::Rope&, BoneComponent*, const Ropes::ConnectedPoint&) { ++disconnected; });
  BoneComponent* hand = h.Component(B::LeftHand);
  Attach(hand, rope);
  ASSERT_TRUE(h.damagable->IsRopeConnectedToBone(B::LeftHand));
  // The break drops the bone's ropes from the registry without the disconnect event, so a listener
  // that counts ropes by events alone would keep one too many.
  hand->ForceBreak(0.f);
  EXPECT_FALSE(h.damagable->IsRopeConnectedToBone(B::LeftHand));
  EXPECT_TRUE(Listed(h.damagable).empty());
  EXPECT_EQ(disconnected, 0) << "no event for ropes that left with a bone";
  // Ends on the broken bone only move its own counter.
  Attach(hand, BareRope());
  // The bone's own counter survives the break: the rope from before it plus the one just attached
  // make 2, while the registry ignores both.
  EXPECT_EQ(hand->ConnectedRopes(), 2);
  EXPECT_TRUE(Listed(h.damagable).empty());
  // Lowers the bone's counter to 1 but raises no event, since the registry had already let go of
  // this rope.
  Detach(hand, rope);
  EXPECT_EQ(hand->ConnectedRopes(), 1);
  EXPECT_EQ(disconnected, 0);
}

TEST_F(RopeRegistry, ABonePartNamesItsCharacterAndTheRegistryNeedsABone) {
  Humanoid h = BuildHumanoid();
  Frames(1);
  EXPECT_EQ(h.Component(B::Head)->GetRopeCharacter(), h.character);
  // The bone component acts as the rope's agent itself, while the character it names is the one
  // the whole rig belongs to.
  EXPECT_EQ(h.Component(B::Head)->GetRopetAgent(), h.Component(B::Head));
  const Ropes::ConnectionConfig config = h.Component(B::Head)->ConnectionConfig();
  EXPECT_FALSE(config.ShowAnchorPoint);
  EXPECT_EQ(config.Width, 0.25f);
  EXPECT_TRUE(config.OverrideConnectionDepth);
  EXPECT_EQ(config.ConnectionDepth, 0.f);
  Ropes::Rope* rope = BareRope();
  // Both directions refuse a null bone by throwing, as entries are kept by bone; a caller has to
  // check for it first.
  EXPECT_THROW(h.damagable->RegisterRope(*rope, nullptr, Ropes::ConnectedPoint{}, true), Engine::ArgumentNullError);
  EXPECT_THROW(h.damagable->UnregisterRope(*rope, nullptr, Ropes::ConnectedPoint{}), Engine::ArgumentNullError);
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Characters::Testing
