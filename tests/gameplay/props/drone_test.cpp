// The drone: hovering, taking off on a tied rope, flying up or diving.
#include <gtest/gtest.h>

#include "gameplay/props/drone.hpp"
#include "gameplay/props/explosive.hpp"
#include "gameplay/ropes/rope.hpp"
#include "tests/gameplay/props/roped_props_fixture.hpp"

namespace Game::Scripts::Runtime::Props::Testing {
namespace {

using DroneTest = RopedPropsTest;
using Engine::Vector3;
using Type = Drone::DroneFlyOutType;

// Stands in for the grenade: records what the drone asked of it.
class RecordingExplosive final : public Engine::Component, public IExplosive {
  ENGINE_OBJECT(RecordingExplosive, Engine::Component)
 public:
  // The recordings are static because the drone makes its own grenade from the template and the
  // test holds no pointer to that instance. They outlive a test, so one that reads them first
  // calls SetUpFreshRecording.
  static inline int exploded = 0;
  static inline float damage = 0.f;
  static inline bool bypass = false;
  static inline Characters::IDamagable* dealer = nullptr;
  static inline std::size_t ignored = 0;
  void SetDamage(const Characters::Damage& d) override {
    // Copies the fields out one by one, as the damage arrives by reference and may be gone by the
    // time the test looks.
    damage = d.Amount;
    bypass = d.BaypassInvulnerabilityDelay;
    dealer = d.Dealer.Get();
  }
  void SetCollidersIgnoreMatrix(const std::vector<Engine::Collider*>& colliders) override {
    ignored = colliders.size();
  }
  void Explode() override { ++exploded; }
};

ENGINE_REGISTER(RecordingExplosive, "Tests.RecordingExplosive", "Tests", .Implements<IExplosive>())

struct DroneParts {
  // The hook belongs to the blast child and not to the drone's own object; raising its
  // CollisionEnter is how the tests fake a contact.
  Drone* drone = nullptr;
  Drone::RBHook* hook = nullptr;
};

// Builds the drone on an inactive object and activates it once all fields are set, so that its
// start-up code sees the finished set-up. Nothing here adds the hook: it can be fetched from the
// blast object after activation, which is why the lookup stands in the return statement.
DroneParts MakeDrone(Type type, const Vector3& at) {
  auto* o = Engine::SceneObject::Create("Drone");
  o->SetActive(false);
  o->transform()->SetPosition(at);
  o->AddComponent<Engine::Rigidbody>()->SetUseGravity(false);
  o->AddComponent<Engine::SphereCollider>();
  auto* blast = Engine::SceneObject::Create("Blast");
  blast->transform()->SetParent(o->transform(), false);
  auto* blastBody = blast->AddComponent<Engine::Rigidbody>();
  blastBody->SetUseGravity(false);
  auto* model = Engine::SceneObject::Create("Model");
  model->transform()->SetParent(o->transform(), false);
  auto* drone = o->AddComponent<Drone>();
  drone->_flyOutType = type;
  // The fly-up test leans on these values: the drone is still rising after 0.3 s, has stopped by
  // 0.7 s, and its speed does not pass 2.
  drone->_upFlyValues = Drone::FlyValues{0.5f, 2.f, 4.f};
  drone->_kamikazeFlyValues = Drone::FlyValues{1.f, 10.f, 20.f};
  drone->_explosionRigidbody = blastBody;
  drone->_floatingModel = model->transform();
  drone->_damage = 40.f;
  auto* grenade = Engine::SceneObject::Create("Grenade");
  grenade->AddComponent<RecordingExplosive>();
  // The drone gets a prefab of the recording component in place of a real grenade, so an explosion
  // shows up as counters and needs no physics.
  drone->_grenadeTemplate = Ropes::Test::PrefabOf(grenade);
  o->SetActive(true);
  return {drone, blast->GetComponent<Drone::RBHook>()};
}

// A rope tied from the drone to a wall point.
Ropes::Rope* Tie(Ropes::Rope* rope, Drone* drone, const Vector3& wallPoint) {
  // Goes through a real connection and not through RegisterRope, so the rope itself reports to the
  // drone; callers expect TakenOff right after this returns. The rope is handed back so that a
  // test can check later whether the drone ended it.
  Engine::SceneObject* wall = Ropes::Test::Wall(wallPoint);
  rope->MakeConnection(Ropes::ConnectionPoint::FromSceneObject(drone->gameObject()),
                       Ropes::ConnectionPoint::Static(wall->transform(), wallPoint, Vector3(0.f, 1.f, 0.f)), true);
  return rope;
}

void SetUpFreshRecording() {
  RecordingExplosive::exploded = 0;
  RecordingExplosive::damage = 0.f;
  RecordingExplosive::dealer = nullptr;
}

TEST_F(DroneTest, AnyFlyOutValueButKamikazeFliesUp) {
  // Besides the two named values, 2 and -1 stand for numbers outside the enum, which must fall
  // back to flying up.
  const std::pair<int, Type> cases[] = {{0, Type::FlyUp}, {1, Type::Kamikaze}, {2, Type::FlyUp}, {-1, Type::FlyUp}};
  for (auto [value, type] : cases) EXPECT_EQ(Drone::TypeOf(value), type) << value;
}

TEST_F(DroneTest, AnOpenRopeOnlyHangsOnItATiedOneMakesItTakeOff) {
  DroneParts d = MakeDrone(Type::FlyUp, Vector3(0.f, 2.f, 0.f));
  Frames(1);
  // An open rope is registered first, to show that registration alone does not start the flight.
  d.drone->RegisterRope(*BareRope(), Pair(false), Ropes::ConnectedPoint{}, true);
  EXPECT_FALSE(d.drone->TakenOff());
  d.drone->RegisterRope(*BareRope(), Pair(true, Vector3(0.f, 2.f, 0.f), Vector3(4.f, 2.f, 0.f)),
                        Ropes::ConnectedPoint{}, true);
  EXPECT_TRUE(d.drone->TakenOff());
  // The blast body hangs on the hook's object and must be released from kinematic at take-off.
  EXPECT_FALSE(d.hook->gameObject()->GetComponent<Engine::Rigidbody>()->isKinematic());
}

TEST_F(DroneTest, AFlyUpDroneRisesThenDropsItsRopeAndStops) {
  DroneParts d = MakeDrone(Type::FlyUp, Vector3(0.f, 2.f, 0.f));
  Frames(1);
  // The wall point lies below the drone, at y = 0 against 2. If a fly-up drone followed its rope
  // it would sink, so the rise checked below proves that the rope does not steer it.
  Ropes::Rope* rope = Tie(BareRope(), d.drone, Vector3(3.f, 0.f, 0.f));
  ASSERT_TRUE(d.drone->TakenOff());
  d.drone->FlyOff();
  Seconds(0.3f);
  const float midway = d.drone->transform()->position().y;
  EXPECT_GT(midway, 2.f);
  EXPECT_GT(d.drone->Speed(), 0.f);
  EXPECT_LE(d.drone->Speed(), 2.f);
  // Brings the total to 0.7 s, past the end of the flight.
  Seconds(0.4f);
  EXPECT_FALSE(d.drone->TakenOff()) << "the flight time ended";
  EXPECT_FALSE(rope->IsFiniteConnection()) << "its rope was ended";
  const float stopped = d.drone->transform()->position().y;
  // With gravity off, a stopped drone must keep its height exactly, which is why the comparison
  // has no tolerance beyond float rounding.
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(d.drone->transform()->position().y, stopped);
  // An empty collision is enough, since the point is whether the drone reacts to contact at all.
  d.hook->CollisionEnter().Raise(Engine::Collision{});
  EXPECT_FALSE(d.drone->Exploded()) << "a fly-up drone never explodes";
}

TEST_F(DroneTest, AKamikazeDiveAtTheFarEndAndExplodesOnContactEndingEveryRope) {
  SetUpFreshRecording();
  DroneParts d = MakeDrone(Type::Kamikaze, Vector3(0.f, 2.f, 0.f));
  Frames(1);
  Ropes::Rope* open = BareRope();
  d.drone->RegisterRope(*open, Pair(false), Ropes::ConnectedPoint{}, true);  // an earlier rope, still held
  // From the drone at (0, 2, 0) to this far end at (0, 2, 6) the direction is (0, 0, 1). The open
  // rope before it and the tied one after it, which leads along x, must leave that unchanged.
  Ropes::Rope* first = Tie(BareRope(), d.drone, Vector3(0.f, 2.f, 6.f));
  Ropes::Rope* tied = Tie(BareRope(), d.drone, Vector3(4.f, 2.f, 0.f));
  EXPECT_TRUE(Ropes::Test::Near(d.drone->FlightDirection(), Vector3(0.f, 0.f, 1.f), 1e-4f))
      << "the first tied rope steers: its far end";
  d.drone->FlyOff();
  Seconds(0.2f);
  EXPECT_GT(d.drone->transform()->position().z, 0.f);
  // Both ends of the steering rope are at y = 2, so the dive runs level and the height must hold.
  EXPECT_NEAR(d.drone->transform()->position().y, 2.f, 1e-4f);

  d.hook->CollisionEnter().Raise(Engine::Collision{});
  EXPECT_TRUE(d.drone->Exploded());
  EXPECT_TRUE(d.drone->Dead());
  EXPECT_FALSE(first->IsFiniteConnection());
  EXPECT_FALSE(tied->IsFiniteConnection());
  // Zero also covers the open rope registered at the start, which has no finite connection to
  // check.
  EXPECT_EQ(d.drone->RopeCount(), 0);
  EXPECT_EQ(RecordingExplosive::exploded, 1);
  EXPECT_FLOAT_EQ(RecordingExplosive::damage, 40.f);
  EXPECT_TRUE(RecordingExplosive::bypass);
  EXPECT_EQ(RecordingExplosive::dealer, static_cast<Characters::IDamagable*>(d.drone));
  // A second contact in the same frame, before the drone is gone, must not set off another blast.
  d.hook->CollisionEnter().Raise(Engine::Collision{});
  EXPECT_EQ(RecordingExplosive::exploded, 1) << "once";
  Frames(1);
  // The search includes inactive objects, so a drone that was merely switched off would still be
  // found. From here on the pointers in d must not be used.
  EXPECT_EQ(Engine::FindObjectsOfType<Drone>(true).size(), 0u);
}

TEST_F(DroneTest, TheFarEndOfARopeLyingEvenlyIsEndA) {
  DroneParts d = MakeDrone(Type::Kamikaze, Vector3(0.f));
  Frames(1);
  // Both ends are 2 units from the drone at the origin, so distance cannot decide. End A at (2, 0,
  // 0) wins, which gives the direction (1, 0, 0); picking the other end would give (-1, 0, 0).
  d.drone->RegisterRope(*BareRope(), Pair(true, Vector3(2.f, 0.f, 0.f), Vector3(-2.f, 0.f, 0.f)),
                        Ropes::ConnectedPoint{}, true);
  EXPECT_TRUE(Ropes::Test::Near(d.drone->FlightDirection(), Vector3(1.f, 0.f, 0.f), 1e-5f));
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Props::Testing
