/*
 * Exercises DamageDealer, and SpikeWall on top of it, by feeding contacts in by hand: a test calls
 * OnTriggerEnter with a victim's collider, runs frames, and reads what the victim's TargetDummy
 * recorded. Damage is dealt during the frames and not in the enter call, so a test has to run at
 * least one frame before it looks at hits. Contacts stay with the dealer until OnTriggerExit or
 * until the victim is destroyed.
 */
#include <gtest/gtest.h>

#include "engine/math.hpp"
#include "gameplay/props/damage_dealer.hpp"
#include "tests/gameplay/props/props_fixture.hpp"

namespace Game::Scripts::Runtime::Props::Testing {
namespace {

using DamageDealerTest = PropsTest;

// The two handles a test needs: the collider is what enters and leaves the dealer, the dummy is
// where hits show up.
struct Victim {
  TargetDummy* dummy;
  Engine::Collider* collider;
};

Victim MakeVictim(const char* name, Engine::Vector3 position = Engine::Vector3(0.f)) {
  Engine::SceneObject* o = Engine::SceneObject::Create(name);
  o->transform()->SetPosition(position);
  auto* collider = o->AddComponent<Engine::SphereCollider>();
  return {o->AddComponent<TargetDummy>(), collider};
}

DamageDealer* MakeDealer() {
  Engine::SceneObject* o = Engine::SceneObject::Create("Spikes");
  auto* dealer = o->AddComponent<DamageDealer>();
  // Trigger mode, because the tests report contacts through OnTriggerEnter and OnTriggerExit.
  dealer->_useTrigger = true;
  return dealer;
}

TEST_F(DamageDealerTest, DamagesAtItsIntervalAndRetriesUntilAHitLands) {
  DamageDealer* dealer = MakeDealer();
  Victim a = MakeVictim("A", Engine::Vector3(1.f, 2.f, 3.f));
  // A refusing dummy shows that a failed pass does not start the interval: three frames give three
  // attempts, where a 0.2 s wait would have left just one.
  a.dummy->accepts = false;
  dealer->OnTriggerEnter(*a.collider);
  Frames(3);
  EXPECT_EQ(a.dummy->hits.size(), 3u) << "failed passes try again each frame";
  EXPECT_EQ(a.dummy->hits[0].Position, Engine::Vector3(1.f, 2.f, 3.f)) << "no contact point: the damagable's position";
  EXPECT_FALSE(a.dummy->hits[0].BaypassInvulnerabilityDelay);
  EXPECT_EQ(a.dummy->hits[0].Dealer.Get(), dealer);
  a.dummy->accepts = true;
  int raised = 0;
  dealer->DamagedDealt().Add([&](const Characters::DamageResult&) { ++raised; });
  Frames(1);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(dealer->GetLastDamageResults().size(), 1u);
  a.dummy->hits.clear();
  Frames(50);  // one second at a 0.02 s step per frame
  // Every 0.2 s once hits land (summed frame times may put a pass one frame late).
  EXPECT_GE(a.dummy->hits.size(), 4u);
  // Five passes fit into one second at 0.2 s apart; four are accepted because a pass that slips by
  // a frame can push the last one out of the window.
  EXPECT_LE(a.dummy->hits.size(), 5u);
  dealer->OnTriggerExit(*a.collider);
  a.dummy->hits.clear();
  // 30 frames are 0.6 s, long enough for about three more passes if the contact were still held.
  Frames(30);
  EXPECT_TRUE(a.dummy->hits.empty());
}

TEST_F(DamageDealerTest, AKillThatEndsAnotherContactMidPassSkipsIt) {
  DamageDealer* dealer = MakeDealer();
  Victim a = MakeVictim("A");
  Victim b = MakeVictim("B");
  Victim c = MakeVictim("C");
  // A enters first, and the test depends on that order: its hit callback has to run before the
  // pass gets to B and C.
  for (const Victim& v : {a, b, c}) dealer->OnTriggerEnter(*v.collider);
  // A's death takes B out of the contacts (and destroys C) during the pass.
  a.dummy->onHit = [&] {
    dealer->OnTriggerExit(*b.collider);
    Engine::Destroy(c.dummy->gameObject());
  };
  Frames(1);
  EXPECT_EQ(a.dummy->hits.size(), 1u);
  EXPECT_TRUE(b.dummy->hits.empty());
  // One result, A's own. B had left and C was being destroyed, so neither may add an entry to the
  // pass.
  EXPECT_EQ(dealer->GetLastDamageResults().size(), 1u);
  Frames(1);
  EXPECT_EQ(dealer->CurrentDamagables().size(), 1u) << "the destroyed one is dropped";
}

TEST_F(DamageDealerTest, SpikeWallPullsVictimsOntoItsPlaneFromEitherSide) {
  DamageDealer* dealer = MakeDealer();
  Engine::SceneObject* wallObject = dealer->gameObject();
  Engine::SceneObject* plane = Engine::SceneObject::Create("Plane");
  plane->transform()->SetPosition(Engine::Vector3(0.f, 0.f, 5.f));  // forward is +z
  // Switched off while the wall is added and wired, so that SpikeWall wakes up with its dealer and
  // plane already set.
  wallObject->SetActive(false);
  auto* wall = wallObject->AddComponent<SpikeWall>();
  wall->_damageDealer = dealer;
  wall->_normalPlane = plane->transform();
  wallObject->SetActive(true);

  struct Side {
    float z;
    float expectedSign;
  };
  // The plane stands at z = 5. A body at z = 2 has to move up the axis and one at z = 8 down it,
  // hence the signs 1 and -1.
  const Side sides[] = {{2.f, 1.f}, {8.f, -1.f}};
  std::vector<Engine::Rigidbody*> bodies;
  for (const Side& side : sides) {
    Engine::Rigidbody* body = Body("Victim", Engine::Vector3(0.f, 0.f, side.z));
    body->gameObject()->AddComponent<TargetDummy>();
    // The wall is told nothing directly; it picks up its victims from the contacts of the dealer.
    dealer->OnTriggerEnter(*body->GetComponent<Engine::Collider>());
    bodies.push_back(body);
  }
  Frames(5);
  EXPECT_EQ(wall->VictimCount(), 2u);
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    SCOPED_TRACE(i);
    // Multiplying by the sign lets one check serve both sides: a velocity of -3 on the far side
    // gives -3 * -1 = 3, which is above zero.
    EXPECT_GT(bodies[i]->velocity().z * sides[i].expectedSign, 0.f) << "toward the plane";
    EXPECT_NEAR(bodies[i]->velocity().x, 0.f, 1e-5f);
  }
  Engine::Destroy(bodies[0]->gameObject());
  Frames(2);
  EXPECT_EQ(wall->VictimCount(), 1u) << "a destroyed victim is forgotten";
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Props::Testing
