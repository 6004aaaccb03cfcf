/*
 * Checks which collision and trigger callbacks a physics step delivers, to which objects, how
 * often and with what data. A recording component is put on the objects of interest before they
 * touch, the scene is stepped, and its log is read back; since entries are appended as they
 * arrive, the last one is the latest event. Smaller components that override a single callback
 * cover how handlers are found, added, removed and kept apart when one throws or asks for another
 * step. The last test needs no scene and feeds contact runs straight to the grouping function.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/log.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/physics_scene.hpp"
#include "tests/engine/physics/physics_test_util.hpp"

namespace Engine {
namespace {

using namespace PhysicsTest;

// Records every contact and trigger callback its object receives.
class Recorder final : public Component {
 public:
  // Which fields are filled depends on the callback: trigger entries carry just the name and the
  // other collider, and a collision without points leaves the normal at zero and thisCollider
  // null. The collider pointers are plain and outlive the callback, so compare them, and do not
  // follow them once a collider may have been destroyed.
  struct Entry {
    std::string what;
    Collider* other = nullptr;
    int contacts = 0;
    Vector3 normal{0.f};
    Vector3 relativeVelocity{0.f};
    Vector3 impulse{0.f};
    Collider* thisCollider = nullptr;
  };
  std::vector<Entry> log;

  // Each comparison adds 0 or 1, so the sum is the number of entries with exactly this name;
  // "enter" does not count "trigger enter".
  int Count(const std::string& what) const {
    int n = 0;
    for (const Entry& e : log) n += e.what == what;
    return n;
  }
  // The result points into the log and is null if nothing matches. Assert a count before using it,
  // and read it before the next step, as a new entry may move the vector's storage.
  const Entry* First(const std::string& what) const {
    for (const Entry& e : log)
      if (e.what == what) return &e;
    return nullptr;
  }

  void OnCollisionEnter(const Collision& c) override { Record("enter", c); }
  void OnCollisionStay(const Collision& c) override { Record("stay", c); }
  void OnCollisionExit(const Collision& c) override { Record("exit", c); }
  void OnTriggerEnter(Collider& other) override { log.push_back({"trigger enter", &other}); }
  void OnTriggerStay(Collider& other) override { log.push_back({"trigger stay", &other}); }
  void OnTriggerExit(Collider& other) override { log.push_back({"trigger exit", &other}); }

 private:
  void Record(const char* what, const Collision& c) {
    Entry e{what, c.collider(), c.contactCount()};
    e.relativeVelocity = c.relativeVelocity();
    e.impulse = c.impulse();
    // An exit has no points, so contact 0 may be asked for only when the count is above zero. The
    // normal kept is that of the first point alone.
    if (c.contactCount() > 0) {
      e.normal = c.GetContact(0).normal;
      e.thisCollider = c.GetContact(0).thisCollider.Get();
    }
    log.push_back(e);
  }
};

TEST(Contacts, EnterStayAndExitReachBothSidesWithNormalsTowardTheReceiver) {
  BoxCollider* ground = Ground();
  auto* groundLog = ground->gameObject()->AddComponent<Recorder>();
  Rigidbody* ball = Ball(Vector3(0.f, 1.5f, 0.f));
  auto* ballLog = ball->gameObject()->AddComponent<Recorder>();
  Steps(60);
  // These are assertions and not expectations because the entries are dereferenced below and would
  // be null if no enter had arrived.
  ASSERT_EQ(ballLog->Count("enter"), 1);
  ASSERT_EQ(groundLog->Count("enter"), 1);
  EXPECT_GT(ballLog->Count("stay"), 10);
  const auto* hit = ballLog->First("enter");
  EXPECT_EQ(hit->other, ground);
  EXPECT_GT(hit->contacts, 0);
  // Each side sees itself as thisCollider and its partner as the other collider; the normal
  // likewise turns round between the two logs.
  EXPECT_EQ(hit->thisCollider, ball->GetComponent<SphereCollider>());
  EXPECT_TRUE(Near(hit->normal, Vector3(0.f, 1.f, 0.f), 1e-3f)) << "the ground pushes the ball up";
  EXPECT_TRUE(Near(groundLog->First("enter")->normal, Vector3(0.f, -1.f, 0.f), 1e-3f));
  // Dropped 1 m: about 4.4 m/s at impact, measured before the step resolved it.
  EXPECT_NEAR(glm::length(hit->relativeVelocity), std::sqrt(2.f * 9.81f * 1.f), 0.3f);
  // The ball is at rest by now, so its latest entry is a stay whose impulse is the ground holding
  // it up.
  EXPECT_GT(ballLog->log.back().impulse.y, 0.f);

  // Thrown upward, the ball parts from the ground within the ten steps and does not come back down
  // in them, so the exit is the last entry in its log.
  ball->SetVelocity(Vector3(0.f, 10.f, 0.f));
  Steps(10);
  EXPECT_EQ(ballLog->Count("exit"), 1);
  EXPECT_EQ(groundLog->Count("exit"), 1);
  EXPECT_EQ(ballLog->log.back().what, "exit");
  EXPECT_EQ(ballLog->log.back().other, ground);
  EXPECT_EQ(ballLog->log.back().contacts, 0) << "a pair that left has no points";
  EXPECT_TRUE(Near(ballLog->log.back().impulse, Vector3(0.f), 0.f));
}

TEST(Contacts, ChildCollidersReportToTheirObjectAndToTheBodysObject) {
  Ground();
  SceneObject* root = Node("Body", Vector3(0.f, 1.f, 0.f));
  root->AddComponent<Rigidbody>();
  auto* rootLog = root->AddComponent<Recorder>();
  // The foot hangs below a root that has no collider of its own, so whatever the root's recorder
  // hears comes from the foot's contact. One touch must give each of the two objects one enter,
  // not two.
  SceneObject* foot = Node("Foot", Vector3(0.f, 0.5f, 0.f), root);
  foot->AddComponent<SphereCollider>()->SetRadius(0.25f);
  auto* footLog = foot->AddComponent<Recorder>();
  Steps(60);
  EXPECT_EQ(rootLog->Count("enter"), 1);
  EXPECT_EQ(footLog->Count("enter"), 1);
  EXPECT_EQ(foot->GetComponent<SphereCollider>()->attachedRigidbody(), root->GetComponent<Rigidbody>());
}

TEST(Contacts, KinematicAgainstStaticMakesNoContacts) {
  Ground();
  SceneObject* o = Node("Sunk", Vector3(0.f, 0.f, 0.f));
  // The box starts sunk into the ground. A kinematic body is not pushed by contacts and the ground
  // cannot move, so the overlap stays for all five steps and still must report nothing.
  o->AddComponent<Rigidbody>()->SetIsKinematic(true);
  o->AddComponent<BoxCollider>();
  auto* log = o->AddComponent<Recorder>();
  Steps(5);
  EXPECT_TRUE(log->log.empty());
}

TEST(Triggers, KinematicTriggerOverStaticFiresOnTheFirstStepStaysAndExits) {
  BoxCollider* ground = Ground();
  auto* groundLog = ground->gameObject()->AddComponent<Recorder>();
  SceneObject* zone = Node("Zone", Vector3(0.f, 0.f, 0.f));
  auto* rb = zone->AddComponent<Rigidbody>();
  // The same kinematic against static pairing makes no collisions in the test above, but it does
  // report once one of the two is a trigger.
  rb->SetIsKinematic(true);
  auto* trigger = zone->AddComponent<BoxCollider>();
  trigger->SetIsTrigger(true);
  auto* zoneLog = zone->AddComponent<Recorder>();
  Steps(1);
  ASSERT_EQ(zoneLog->Count("trigger enter"), 1) << "already overlapping on the first step";
  EXPECT_EQ(zoneLog->First("trigger enter")->other, ground);
  EXPECT_EQ(groundLog->Count("trigger enter"), 1);
  EXPECT_EQ(groundLog->First("trigger enter")->other, trigger);
  Steps(3);
  // One stay for each of the three steps after the first: the step that reports the enter adds no
  // stay of its own.
  EXPECT_EQ(zoneLog->Count("trigger stay"), 3);
  // Moved through the transform and not by a velocity, the zone is out of the ground at once; the
  // exit must still be found by the following steps.
  zone->transform()->SetPosition(Vector3(0.f, 5.f, 0.f));
  Steps(2);
  EXPECT_EQ(zoneLog->Count("trigger exit"), 1);
  EXPECT_EQ(groundLog->Count("trigger exit"), 1);
  EXPECT_EQ(zoneLog->Count("enter"), 0) << "triggers make no collisions";
}

TEST(Triggers, StaticTriggerSeesABodyPassThroughAndDoesNotStopIt) {
  SceneObject* zone = Node("Zone", Vector3(0.f, 0.f, 0.f));
  auto* box = zone->AddComponent<BoxCollider>();
  box->SetIsTrigger(true);
  // The zone spans y -0.5 to 0.5. With radius 0.25 the ball touches it while its centre is between
  // 0.75 and -0.75, so a fall past y -1 gives one enter and one exit.
  box->SetSize(Vector3(4.f, 1.f, 4.f));
  auto* zoneLog = zone->AddComponent<Recorder>();
  Rigidbody* ball = Ball(Vector3(0.f, 2.f, 0.f), 0.25f);
  Steps(60);
  EXPECT_EQ(zoneLog->Count("trigger enter"), 1);
  EXPECT_EQ(zoneLog->Count("trigger exit"), 1);
  EXPECT_LT(ball->transform()->position().y, -1.f);
}

TEST(Triggers, KinematicTriggerAgainstAKinematicBodyReports) {
  SceneObject* zone = Node("Zone", Vector3(0.f));
  zone->AddComponent<Rigidbody>()->SetIsKinematic(true);
  zone->AddComponent<SphereCollider>()->SetIsTrigger(true);
  auto* log = zone->AddComponent<Recorder>();
  SceneObject* mover = Node("Mover", Vector3(3.f, 0.f, 0.f));
  auto* rb = mover->AddComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  auto* box = mover->AddComponent<BoxCollider>();
  Steps(2);
  // The mover still stands 3 away, so an entry here would come from a pair that does not overlap.
  EXPECT_TRUE(log->log.empty());
  // Both bodies are kinematic, so neither is driven by contacts; the trigger must notice the
  // overlap that this move brings about.
  rb->MovePosition(Vector3(0.5f, 0.f, 0.f));
  Steps(2);
  ASSERT_EQ(log->Count("trigger enter"), 1);
  EXPECT_EQ(log->First("trigger enter")->other, box);
}

// A shape deep inside a trigger (a fighter inside a section's zone) overlaps
// without a contact depth being worked out; it must still enter once, stay
// while inside and exit once it has left, whatever the pair of shapes.
TEST(Triggers, AShapeDeepInsideALargeTriggerEntersStaysAndExits) {
  enum class Shape { Capsule, Sphere, Box };
  for (const Shape shape : {Shape::Capsule, Shape::Sphere, Shape::Box}) {
    SCOPED_TRACE(static_cast<int>(shape));
    SceneObject* zone = Node("Zone", Vector3(0.f));
    auto* zoneBody = zone->AddComponent<Rigidbody>();
    zoneBody->SetIsKinematic(true);
    auto* box = zone->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    // The half size is (8, 3, 10) and the fighter starts near the middle, so even the nearest
    // face, the top one, is 2.8 away from its centre.
    box->SetSize(Vector3(16.f, 6.f, 20.f));
    auto* log = zone->AddComponent<Recorder>();
    SceneObject* fighter = Node("Fighter", Vector3(0.5f, 0.2f, -0.3f));
    auto* rb = fighter->AddComponent<Rigidbody>();
    // Without gravity the body stays where it is put, and only the velocity and the jump below
    // move it.
    rb->SetUseGravity(false);
    Collider* own = nullptr;
    switch (shape) {
      case Shape::Capsule: own = fighter->AddComponent<CapsuleCollider>(); break;
      case Shape::Sphere: own = fighter->AddComponent<SphereCollider>(); break;
      case Shape::Box: own = fighter->AddComponent<BoxCollider>(); break;
    }
    Steps(1);
    ASSERT_EQ(log->Count("trigger enter"), 1);
    EXPECT_EQ(log->First("trigger enter")->other, own);
    // At 1 m/s the fighter has about 7.5 m to go before its centre reaches the side, so all ten
    // steps are spent inside and each must bring one stay.
    rb->SetVelocity(Vector3(1.f, 0.f, 0.f));
    Steps(10);
    EXPECT_EQ(log->Count("trigger stay"), 10);
    EXPECT_EQ(log->Count("trigger exit"), 0);
    // At y 12 the fighter is far above the zone's top at y 3, whichever shape it has.
    fighter->transform()->SetPosition(Vector3(0.f, 12.f, 0.f));
    Steps(2);
    EXPECT_EQ(log->Count("trigger exit"), 1);
    EXPECT_EQ(log->Count("trigger enter"), 1);
    // Both objects go, and a step runs, before the next shape is tried; a zone left behind would
    // overlap the next fighter as well.
    Destroy(zone);
    Destroy(fighter);
    Steps(1);
  }
}

TEST(Triggers, TwoStaticCollidersNeverReport) {
  SceneObject* a = Node("A", Vector3(0.f));
  a->AddComponent<BoxCollider>()->SetIsTrigger(true);
  auto* log = a->AddComponent<Recorder>();
  // Neither object has a body, so although the two boxes lie in the same place and one is a
  // trigger, nothing is reported.
  Node("B", Vector3(0.f))->AddComponent<BoxCollider>();
  Steps(3);
  EXPECT_TRUE(log->log.empty());
}

TEST(Layers, TheMatrixAndIgnoredPairsFilterContacts) {
  constexpr int kGhost = 8;
  BoxCollider* ground = Ground();
  Rigidbody* ghost = Ball(Vector3(-2.f, 1.f, 0.f), 0.5f, 1.f, kGhost);
  Rigidbody* ignored = Ball(Vector3(2.f, 1.f, 0.f));
  // The control: same height and same ground but nothing ignored, so it must land while the other
  // two fall through.
  Rigidbody* normal = Ball(Vector3(0.f, 1.f, 0.f));
  Physics::IgnoreLayerCollision(0, kGhost);
  Physics::IgnoreCollision(ignored->GetComponent<Collider>(), ground);
  // Asked with the layers the other way round from the call that set it: the rule holds for the
  // pair, not for an order.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kGhost, 0));
  Steps(60);
  EXPECT_NEAR(normal->transform()->position().y, 0.5f, 0.02f);
  EXPECT_LT(ghost->transform()->position().y, -1.f);
  EXPECT_LT(ignored->transform()->position().y, -1.f);
}

TEST(Layers, RestoringAnIgnoredPairMakesItCollideAgain) {
  BoxCollider* ground = Ground();
  // The ball starts 0.1 deep in the ground, its radius being 0.5. If the pair were not ignored,
  // the ground would hold it up instead of letting it sink below y 0.3.
  Rigidbody* ball = Ball(Vector3(0.f, 0.4f, 0.f));
  Collider* sphere = ball->GetComponent<Collider>();
  Physics::IgnoreCollision(sphere, ground);
  Steps(10);
  EXPECT_LT(ball->transform()->position().y, 0.3f);
  ball->SetUseGravity(false);
  ball->SetVelocity(Vector3(0.f));
  // The ball is put back above the ground before the pair is restored, so the renewed contact
  // starts with a landing and not from a deep overlap.
  ball->transform()->SetPosition(Vector3(0.f, 1.f, 0.f));
  Physics::IgnoreCollision(sphere, ground, false);
  EXPECT_FALSE(Physics::GetIgnoreCollision(sphere, ground));
  ball->SetUseGravity(true);
  Steps(80);
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
}

TEST(Layers, IgnoringCollidersWithinOneBodyKeepsTheOthersTouching) {
  BoxCollider* ground = Ground();
  // Two feet on one body; only the left foot ignores the ground.
  SceneObject* root = Node("Body", Vector3(0.f, 1.f, 0.f));
  // With one foot carrying the body off to the side of its centre, it would tip over if it could
  // turn. Frozen rotation keeps the feet at their heights.
  root->AddComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeRotation);
  SceneObject* left = Node("Left", Vector3(-1.f, 0.5f, 0.f), root);
  auto* leftFoot = left->AddComponent<SphereCollider>();
  leftFoot->SetRadius(0.25f);
  SceneObject* right = Node("Right", Vector3(1.f, 0.25f, 0.f), root);
  right->AddComponent<SphereCollider>()->SetRadius(0.25f);
  auto* log = left->AddComponent<Recorder>();
  // Only this pair is named. If the rule spread to the whole body, the right foot would fall
  // through the ground too.
  Physics::IgnoreCollision(leftFoot, ground);
  Steps(80);
  // The right foot (lower) rests on the ground: its centre at y 0.25.
  EXPECT_NEAR(right->transform()->position().y, 0.25f, 0.03f);
  EXPECT_EQ(log->Count("enter"), 0);
}

// A callback that throws is logged and the others still run.
class Thrower final : public Component {
 public:
  void OnCollisionEnter(const Collision&) override { throw std::runtime_error("boom"); }
};

TEST(Contacts, AThrowingCallbackIsLoggedAndOthersStillRun) {
  // Created before the steps so that it is already listening when the callback throws.
  LogCapture capture;
  Ground();
  Rigidbody* ball = Ball(Vector3(0.f, 1.f, 0.f));
  ball->gameObject()->AddComponent<Thrower>();
  // On the same object as the thrower, so an exception that ended the delivery could cost this
  // recorder its enter.
  auto* log = ball->gameObject()->AddComponent<Recorder>();
  Steps(60);
  EXPECT_EQ(log->Count("enter"), 1);
  EXPECT_TRUE(capture.Contains("boom"));
}

TEST(Contacts, DestroyingAColliderEndsItsContactsForTheOtherSide) {
  BoxCollider* ground = Ground();
  auto* groundLog = ground->gameObject()->AddComponent<Recorder>();
  Rigidbody* ball = Ball(Vector3(0.f, 0.6f, 0.f));
  Steps(30);
  ASSERT_EQ(groundLog->Count("enter"), 1);
  // The ball vanishes while resting on the ground, and the ground must still be told that the
  // contact ended.
  Destroy(ball->gameObject());
  Steps(2);
  EXPECT_EQ(groundLog->Count("exit"), 1);
  // Only the name is compared: the entry's other collider may be one that is already destroyed.
  EXPECT_EQ(groundLog->log.back().what, "exit");
}

// Contacts and triggers reach only the classes that handle them; the
// handlers are found however the class declares them.
class StayOnly final : public Component {
 public:
  int stays = 0;
  void OnCollisionStay(const Collision&) override { ++stays; }
};
class EnterCounter : public Component {
 public:
  int enters = 0;
  void OnCollisionEnter(const Collision&) override { ++enters; }
};
// Overrides nothing itself. The handler comes from its base, so a search limited to the class's
// own members would miss it.
class InheritsEnter final : public EnterCounter {};
class PrivateTrigger final : public Component {
 public:
  int enters = 0;

 private:
  // Private here, yet still reached by a virtual call through Component. Finding it must not
  // depend on naming it from outside the class, which access rules would refuse.
  void OnTriggerEnter(Collider&) override { ++enters; }
};

// The set of overridden callbacks is a bit mask known at compile time, so a mistake in finding
// handlers stops the build. The last two lines hold the engine's own body and sphere collider to
// no contact handlers at all.
static_assert((detail::OverriddenFrameCallbacks<StayOnly>() & detail::kCollisionCallbacks) != 0);
static_assert((detail::OverriddenFrameCallbacks<StayOnly>() & detail::kTriggerCallbacks) == 0);
static_assert((detail::OverriddenFrameCallbacks<InheritsEnter>() & detail::kCollisionCallbacks) != 0);
static_assert((detail::OverriddenFrameCallbacks<PrivateTrigger>() & detail::kTriggerCallbacks) != 0);
static_assert((detail::OverriddenFrameCallbacks<Rigidbody>() & (detail::kCollisionCallbacks | detail::kTriggerCallbacks)) == 0);
static_assert((detail::OverriddenFrameCallbacks<SphereCollider>() & (detail::kCollisionCallbacks | detail::kTriggerCallbacks)) == 0);

TEST(Contacts, HandlersDeclaredAloneInABaseOrPrivatelyAllReceiveTheirMessages) {
  Ground();
  Rigidbody* ball = Ball(Vector3(0.f, 0.6f, 0.f));
  auto* stay = ball->gameObject()->AddComponent<StayOnly>();
  auto* inherited = ball->gameObject()->AddComponent<InheritsEnter>();
  // The zone lies round the ball's resting place, so the ball is in the trigger and on the ground
  // during the same steps.
  SceneObject* zone = Node("Zone", Vector3(0.f, 0.5f, 0.f));
  zone->AddComponent<BoxCollider>()->SetIsTrigger(true);
  auto* trigger = zone->AddComponent<PrivateTrigger>();
  Steps(30);
  EXPECT_GT(stay->stays, 0);
  EXPECT_EQ(inherited->enters, 1);
  EXPECT_EQ(trigger->enters, 1);
}

// A step asked for from a collision or break callback would reuse the
// buffers the running step still delivers from: it is refused with an
// error, and the running step's other messages still arrive.
class StepsOnEnter final : public Component {
 public:
  int enters = 0;
  void OnCollisionEnter(const Collision&) override {
    ++enters;
    // Runs while the outer step is still handing out messages, so it must return without stepping.
    Physics::Simulate(kStep);
  }
};

TEST(Contacts, AStepFromACallbackIsRefusedAndTheRunningStepCarriesOn) {
  LogCapture capture;
  BoxCollider* ground = Ground();
  auto* groundLog = ground->gameObject()->AddComponent<Recorder>();
  Rigidbody* ball = Ball(Vector3(0.f, 0.6f, 0.f));
  auto* stepper = ball->gameObject()->AddComponent<StepsOnEnter>();
  auto* ballLog = ball->gameObject()->AddComponent<Recorder>();
  Steps(30);
  // Exactly one enter on each side shows that the refused call neither repeated messages nor
  // dropped those still waiting.
  EXPECT_EQ(stepper->enters, 1);
  EXPECT_EQ(ballLog->Count("enter"), 1);
  EXPECT_EQ(groundLog->Count("enter"), 1);
  EXPECT_TRUE(capture.Contains("called from a physics callback"));
  // Outside the callbacks a step runs as before.
  const float before = ball->transform()->position().y;
  // The upward speed makes a single step visible: at rest the ball would keep its height whether
  // or not the step ran.
  ball->SetVelocity(Vector3(0.f, 5.f, 0.f));
  Physics::Simulate(kStep);
  EXPECT_GT(ball->transform()->position().y, before);
}

// Whether an object has a handler at all is kept as components come and go:
// one added in contact starts hearing it, and losing one handler leaves the
// object's other handlers hearing it.
TEST(Contacts, HandlersAddedOrRemovedInContactKeepTheObjectsOtherHandlers) {
  Ground();
  Rigidbody* ball = Ball(Vector3(0.f, 0.6f, 0.f));
  SceneObject* obj = ball->gameObject();
  // The contact begins while the object has no handler at all, so the components added next join a
  // touch already under way.
  Steps(30);
  auto* first = obj->AddComponent<StayOnly>();
  auto* second = obj->AddComponent<StayOnly>();
  Steps(3);
  EXPECT_EQ(first->stays, 3);
  EXPECT_EQ(second->stays, 3);
  Destroy(first);
  Steps(3);
  // Three stays from before plus three more: removing the first handler must not cost the second a
  // single step.
  EXPECT_EQ(second->stays, 6);
  Destroy(second);
  Steps(1);
  // After the step that follows the last removal, the object's mask has no collision bits left.
  // The third handler then has to set them again to hear its two stays.
  EXPECT_EQ(obj->componentCallbacks() & detail::kCollisionCallbacks, 0);
  auto* third = obj->AddComponent<StayOnly>();
  Steps(2);
  EXPECT_EQ(third->stays, 2);
}

// A step's points are grouped into pairs: each pair's points side by side
// and in the order they were found, pairs in key order. A point is named by
// its place in the list as first found (kept in its separation).
TEST(ContactRuns, PairsComeInKeyOrderWithTheirPointsInTheOrderFound) {
  // A stretch of points found together for one pair: count points starting at index first. One key
  // may appear in several runs.
  struct Run {
    std::uint64_t key;
    int first, count;
  };
  struct Case {
    const char* name;
    int points;
    std::vector<Run> runs;
    std::vector<std::pair<std::uint64_t, std::vector<int>>> pairs;
  };
  // In the last case the runs of key 7 are listed with starts 3, 0, 2, yet the points must come
  // out as 0, 1, 2, 3: the order follows where the points were found, not where their runs stand
  // in the list.
  const Case cases[] = {
      {"nothing", 0, {}, {}},
      {"one run per pair, out of key order", 5, {{9, 0, 2}, {3, 2, 1}, {5, 3, 2}}, {{3, {2}}, {5, {3, 4}}, {9, {0, 1}}}},
      {"a pair in two runs around another", 6, {{4, 0, 2}, {2, 2, 1}, {4, 3, 3}}, {{2, {2}}, {4, {0, 1, 3, 4, 5}}}},
      {"runs of one pair listed late first", 4, {{7, 3, 1}, {7, 0, 2}, {7, 2, 1}}, {{7, {0, 1, 2, 3}}}},
  };
  for (const Case& c : cases) {
    std::vector<detail::ContactRec> points;
    // The index is stored as the separation, so each point can still be recognised after it has
    // been moved.
    for (int i = 0; i < c.points; ++i) points.push_back({Vector3(0.f), Vector3(0.f), static_cast<float>(i), 0.f});
    std::vector<detail::ContactRun> runs;
    for (const Run& r : c.runs) runs.push_back({r.key, r.first, r.count, nullptr, nullptr, false});
    // Works in place on both lists. With runs {4, 0, 2}, {2, 2, 1}, {4, 3, 3}, three runs become
    // two: key 2 with point 2, then key 4 with points 0, 1, 3, 4, 5. Afterwards first refers to
    // the new order of the points, so indices taken earlier no longer fit.
    detail::GroupContactRuns(runs, points);
    // Must stop the test on a mismatch, since the loop below uses the same index for the expected
    // pairs.
    ASSERT_EQ(runs.size(), c.pairs.size()) << c.name;
    for (std::size_t p = 0; p < runs.size(); ++p) {
      EXPECT_EQ(runs[p].key, c.pairs[p].first) << c.name;
      std::vector<int> found;
      for (int n = 0; n < runs[p].count; ++n)
        found.push_back(static_cast<int>(points[static_cast<std::size_t>(runs[p].first + n)].separation));
      EXPECT_EQ(found, c.pairs[p].second) << c.name << ", pair " << p;
    }
  }
}

}  // namespace
}  // namespace Engine
