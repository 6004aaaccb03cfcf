// The section transitions: the arc's geometry and events, the drawn path's
// jump events, what makes a transition valid, the event order of a move,
// and a hero carried along both shapes to the end point.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math.hpp"
#include "gameplay/hero/player.hpp"
#include "tests/gameplay/hero/hero_fixture.hpp"
#include "tests/gameplay/level/level_fixture.hpp"

namespace Game::Scripts::Runtime::Level::Test {
namespace {

using Hero::Test::BuildHero;
using Hero::Test::HeroRig;
using Ropes::Test::Frames;
using Ropes::Test::Near;
namespace Paths = Pellory::PathCreation;

// A zero-length segment can turn a normalised direction into NaN, and a NaN fails every ordinary
// comparison without saying why, so the path tests ask for finiteness component by component.
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Both points are created anew for each call. The shape is used on its own, without a section or a
// SectionTransition around it, and its other fields keep their defaults.
TwoPointTransition Arc(const Vector3& start, const Vector3& end) {
  TwoPointTransition arc;
  arc._startPoint = Point("Start", start);
  arc._endPoint = Point("End", end);
  return arc;
}

TEST(TwoPointTransitionTest, TheArcRisesOverTheMidpointByTheDistance) {
  TwoPointTransition arc = Arc(Vector3(0.f), Vector3(4.f, 0.f, 0.f));
  // The control point is 4 x 0.5 above the midpoint; the curve reaches half of it.
  EXPECT_TRUE(Near(arc.GetPositionBetweenTwoPoints(0.5f), Vector3(2.f, 1.f, 0.f), 1e-5f));
  // At 0 and 1 the control point has no weight, so the curve has to meet both points however high
  // it rises between them.
  EXPECT_TRUE(Near(arc.GetPositionBetweenTwoPoints(0.f), Vector3(0.f), 1e-6f));
  EXPECT_TRUE(Near(arc.GetPositionBetweenTwoPoints(1.f), Vector3(4.f, 0.f, 0.f), 1e-6f));
  // The top of the box is the curve's own peak, 1, and not the height of the control point, 2. A
  // box drawn around the control points would fail here.
  const Engine::Bounds box = arc.Bounds();
  EXPECT_TRUE(Near(box.min(), Vector3(0.f), 1e-5f));
  EXPECT_TRUE(Near(box.max(), Vector3(4.f, 1.f, 0.f), 1e-5f));
}

TEST(TwoPointTransitionTest, TheWalkBendsTowardTheHerosFacing) {
  TwoPointTransition arc = Arc(Vector3(10.f, 0.f, 10.f), Vector3(20.f, 0.f, 20.f));
  // The straight walk from the origin to (10, 0, 10) would pass through (5, 0, 5). The hero looks
  // along +z, so the middle point is pulled 2.25 that way and 2.25 back in x, which gives (2.75,
  // 0, 7.25).
  Engine::Transform* hero = Point("Hero", Vector3(0.f));  // facing +z
  std::vector<Vector3> points;
  std::vector<PositionEventDefinition> events;
  arc.FillPathData(*hero, points, events);
  // Three points of the walk come first, then 17 samples of the arc. The start point is in the
  // list twice, as the last of the walk and the first of the arc.
  ASSERT_EQ(points.size(), 3u + 17u);
  EXPECT_TRUE(Near(points[0], Vector3(0.f), 1e-6f));
  EXPECT_TRUE(Near(points[1], Vector3(2.75f, 0.f, 7.25f), 1e-3f));
  EXPECT_TRUE(Near(points[2], Vector3(10.f, 0.f, 10.f), 1e-6f));
  EXPECT_TRUE(Near(points[3], points[2], 1e-6f)) << "the arc starts where the walk ends";
  EXPECT_TRUE(Near(points.back(), Vector3(20.f, 0.f, 20.f), 1e-5f));
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].Type, TransitionEventType::JumpStarted);
  EXPECT_TRUE(Near(events[0].WorldPosition, Vector3(10.f, 0.f, 10.f), 1e-6f));
  EXPECT_EQ(events[1].Type, TransitionEventType::JumpEnding);
  // The ending event sits at parameter 0.8 of the arc alone, not of the whole path with its walk.
  // Events leave here as world positions; TransitionPath turns them into times.
  EXPECT_TRUE(Near(events[1].WorldPosition, arc.GetPositionBetweenTwoPoints(0.8f), 1e-6f));
  EXPECT_EQ(events[2].Type, TransitionEventType::JumpEnded);
}

TEST(TwoPointTransitionTest, AHeroOnTheStartPointGetsAFinitePath) {
  TwoPointTransition arc = Arc(Vector3(3.f, 0.f, 0.f), Vector3(3.f, 0.f, 6.f));
  Engine::Transform* hero = Point("Hero", Vector3(3.f, 0.f, 0.f));
  std::vector<Vector3> points;
  std::vector<PositionEventDefinition> events;
  arc.FillPathData(*hero, points, events);
  // With no distance to walk, the three walk points fall together exactly, so the path has to be
  // built over segments of length zero.
  EXPECT_EQ(points[0], points[1]);
  EXPECT_EQ(points[1], points[2]);
  const Paths::VertexPath path = CreatePath(points, nullptr);
  ASSERT_GT(path.NumPoints(), 1);
  // Time 0 matters most, as the repeated points lie there and a direction taken between them has
  // no length to divide by.
  for (float t : {0.f, 0.25f, 0.5f, 1.f}) {
    EXPECT_TRUE(Finite(path.GetPointAtTime(t, Paths::EndOfPathInstruction::Stop))) << t;
    EXPECT_TRUE(Finite(path.GetDirection(t, Paths::EndOfPathInstruction::Stop))) << t;
  }
  // The points are 6 apart and the arc peaks at 1.5, so the curve is a little under 7 long. The
  // tolerance of 3 leaves room for the rise, not for a path that doubles back.
  EXPECT_NEAR(path.length(), Engine::Math::Distance(points[0], points.back()) * 1.f, 3.f);
}

// One condition is broken at a time and put back before the next, so each refusal has a single
// cause.
TEST(SectionTransitionTest, ValidNeedsEveryPointAndAnActiveNextSection) {
  SectionParts a = MakeSection("A", Vector3(0.f), true);
  SectionParts b = MakeSection("B", Vector3(0.f, 0.f, 10.f), false);
  Connect(a, b);
  b.object()->SetActive(true);
  // The cast holds only while Connect gives the transition a two-point shape.
  auto* shape = static_cast<TwoPointTransition*>(a.transition->_transition.get());
  EXPECT_TRUE(a.transition->Valid());

  // The reference is kept to restore the shape, and serves again below as the end point of the
  // drawn path.
  Engine::Ref<Engine::Transform> end = shape->_endPoint;
  shape->_endPoint = {};
  EXPECT_FALSE(a.transition->Valid()) << "no end point";
  shape->_endPoint = end;
  Engine::Ref<Engine::Transform> start = shape->_startPoint;
  shape->_startPoint = {};
  EXPECT_FALSE(a.transition->Valid()) << "no start point";
  shape->_startPoint = start;
  b.object()->SetActive(false);
  EXPECT_FALSE(a.transition->Valid()) << "the next section's object is inactive";
  b.object()->SetActive(true);
  // This comes last because nothing connects the section again afterwards.
  a.transition->OverrideConnectedSection(nullptr);
  EXPECT_FALSE(a.transition->Valid()) << "no next section";

  PathTransition drawn;
  auto* creator = Engine::SceneObject::Create("Path")->AddComponent<Paths::PathCreator>();
  drawn._path = creator;
  EXPECT_FALSE(drawn.Valid()) << "a drawn path without its end point";
  drawn._endPoint = end;
  EXPECT_TRUE(drawn.Valid());
}

TEST(TransitionPathTest, EventsFireOnceEachAndTogetherLastListedFirst) {
  std::vector<Vector3> points{Vector3(0.f), Vector3(0.f, 0.f, 10.f)};
  TransitionPath path(CreatePath(points, nullptr),
                      {{Vector3(0.f, 0.f, 2.f), TransitionEventType::JumpStarted},
                       {Vector3(0.f, 0.f, 8.f), TransitionEventType::JumpEnding},
                       {Vector3(0.f, 0.f, 10.f), TransitionEventType::JumpEnded}});
  // The path is 10 long, so an event at z 2 gets the time 2 / 10 = 0.2.
  EXPECT_NEAR(path.PendingEvents()[0].TimeAtPath, 0.2f, 0.02f);
  std::vector<TransitionEventType> fired;
  path.EventInvoked().Add([&](const TimeEventDefinition& e) { fired.push_back(e.Type); });
  TimeEventDefinition found;
  // A type that no event carries is not found, even while three events are pending.
  EXPECT_FALSE(path.TryGetEvent(TransitionEventType::Undefined, found));
  EXPECT_TRUE(path.TryGetEvent(TransitionEventType::JumpEnding, found));

  path.UpdateEvents(0.1f);
  EXPECT_TRUE(fired.empty());
  // The step from 0.1 to 0.5 passes the event at 0.2 and stops short of the one at 0.8. The same
  // time given again below passes nothing new.
  path.UpdateEvents(0.5f);
  EXPECT_EQ(fired, std::vector<TransitionEventType>{TransitionEventType::JumpStarted});
  path.UpdateEvents(0.5f);
  EXPECT_EQ(fired.size(), 1u) << "each event once";

  // A second path is needed, since the first has already spent its JumpStarted.
  TransitionPath immediate(CreatePath(points, nullptr), {{Vector3(0.f, 0.f, 2.f), TransitionEventType::JumpStarted},
                                                         {Vector3(0.f, 0.f, 8.f), TransitionEventType::JumpEnding},
                                                         {Vector3(0.f, 0.f, 10.f), TransitionEventType::JumpEnded}});
  fired.clear();
  immediate.EventInvoked().Add([&](const TimeEventDefinition& e) { fired.push_back(e.Type); });
  // One update to the end passes all three events, and they fire from the back of the list. A
  // listener to an immediate move therefore hears JumpEnded before JumpStarted and can't count on
  // the order of a played one.
  immediate.UpdateEvents(1.f);
  EXPECT_EQ(fired, (std::vector<TransitionEventType>{TransitionEventType::JumpEnded, TransitionEventType::JumpEnding,
                                                     TransitionEventType::JumpStarted}));
  EXPECT_FALSE(immediate.TryGetEvent(TransitionEventType::JumpStarted, found)) << "nothing pending";
}

// The hero on section A's stand point, B 10 ahead.
class MoveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hero = BuildHero();
    a = MakeSection("A", Vector3(0.f), true);
    b = MakeSection("B", Vector3(0.f, 0.f, 10.f), false);
    // B is turned so that the rotation check after the jump can tell the landing from the pose the
    // hero began with.
    b.stand->SetRotation(Engine::Math::Euler(0.f, 90.f, 0.f));
    a.object()->SetActive(true);
    b.object()->SetActive(true);
    Frames(1);
    a.transition->onChangedActiveState.Add([this](bool on) { log.push_back(on ? "active" : "inactive"); });
  }

  void Run(bool immediate) {
    done = false;
    // The lambda captures nothing and takes all it needs as parameters. Parameters are copied into
    // the coroutine's frame, while captures would live in the lambda object, which is gone once
    // Run returns.
    auto routine = [](SectionTransition* t, Engine::Ref<Hero::Player> p, bool now, bool* flag) -> Engine::Routine {
      Engine::Routine move = t->Transition(p, now);
      co_await std::move(move);
      *flag = true;
    };
    // The flag is a member of the fixture, so the pointer stays good while the routine runs on
    // over later frames.
    a.section->StartCoroutine(routine(a.transition, hero.player, immediate, &done));
  }

  HeroRig hero;
  SectionParts a, b;
  std::vector<std::string> log;
  bool done = false;
};

TEST_F(MoveTest, AJumpCarriesTheHeroToTheEndPoint) {
  Connect(a, b);
  std::vector<TransitionEventType> events;
  // The routine runs up to its first wait inside this call, which is why the log and the hero's
  // state can be checked before a frame has passed.
  Run(false);
  EXPECT_EQ(log, std::vector<std::string>{"active"});
  EXPECT_FALSE(hero.controller->CanShoot()) << "the hero's transition started";
  // The cap turns a move that never ends into a failed assertion instead of a hang.
  for (int i = 0; i < 600 && !done; ++i) Frames(1);
  ASSERT_TRUE(done);
  EXPECT_EQ(log, (std::vector<std::string>{"active", "inactive"}));
  EXPECT_TRUE(Near(hero.player->TargetPosition, b.stand->position(), 1e-3f));
  EXPECT_TRUE(Engine::Math::Approximately(hero.player->TargetRotation, b.stand->rotation()));
  EXPECT_TRUE(hero.controller->CanShoot()) << "the hero landed";
}

TEST_F(MoveTest, AnImmediateJumpEndsAfterAFrameAStepAndAFrame) {
  Connect(a, b);
  // The hero stands on B before any frame has passed; only the end of the routine is still to
  // come.
  Run(true);
  EXPECT_TRUE(Near(hero.object->transform()->position(), b.stand->position(), 1e-3f)) << "snapped";
  // Two frames are too few and four are enough, which bounds the wait from both sides.
  Frames(2);
  EXPECT_FALSE(done);
  Frames(2);
  EXPECT_TRUE(done);
  EXPECT_TRUE(hero.controller->CanShoot());
}

TEST_F(MoveTest, ADrawnPathCarriesTheJumpEventsTheHeroNeeds) {
  auto* creator = Engine::SceneObject::Create("Drawn")->AddComponent<Paths::PathCreator>();
  // The curve is replaced through a reference, so PathUpdated has to follow to tell the creator
  // about it.
  creator->bezierPath() = Paths::BezierPath({Vector3(0.f, 0.f, 1.f), Vector3(3.f, 1.f, 5.f), Vector3(0.f, 0.f, 10.f)});
  creator->PathUpdated();
  auto shape = std::make_shared<PathTransition>();
  shape->_path = creator;
  shape->_endPoint = b.stand;
  shape->_speed = 10.f;
  // The shape and the next section are set by hand, as Connect is not used here.
  a.transition->_transition = shape;
  a.transition->_connectedSection = b.section;

  // The shape is given no events, yet the path made from it must hold all three, since the hero's
  // jump waits on them.
  std::unique_ptr<TransitionPath> path = a.transition->CreatePathFromTransition(*hero.object->transform());
  TimeEventDefinition e;
  ASSERT_TRUE(path->TryGetEvent(TransitionEventType::JumpStarted, e));
  ASSERT_TRUE(path->TryGetEvent(TransitionEventType::JumpEnding, e));
  // The ending event lies at the very end of a drawn path, unlike the arc's. Each lookup
  // overwrites e, so this reads the JumpEnding just found.
  EXPECT_NEAR(e.TimeAtPath, 1.f, 1e-3f);
  ASSERT_TRUE(path->TryGetEvent(TransitionEventType::JumpEnded, e));

  Run(false);
  for (int i = 0; i < 600 && !done; ++i) Frames(1);
  ASSERT_TRUE(done);
  EXPECT_TRUE(Near(hero.player->TargetPosition, Vector3(0.f, 0.f, 10.f), 1e-3f));
  EXPECT_TRUE(hero.controller->CanShoot());
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Level::Test
