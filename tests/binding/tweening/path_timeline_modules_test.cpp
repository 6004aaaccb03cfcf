// Blend-shape, path and timed-event modules.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "binding/tweening/blend_shape_module.hpp"
#include "binding/tweening/path_module.hpp"
#include "binding/tweening/timeline_module.hpp"
#include "binding/tweening/tween_handle.hpp"
#include "engine/errors.hpp"
#include "engine/math.hpp"
#include "engine/player.hpp"
#include "tween_test_support.hpp"

using namespace TweenTests;
using Engine::Vector3;
using Pellory::PathCreation::EndOfPathInstruction;
using Pellory::PathCreation::PathCreator;

namespace {

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
  // Compares the straight-line distance between the points, not each axis on its own.
  if (Engine::Math::Distance(a, b) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}

using OtherModulesTest = TweenEngineTest;

TEST_F(OtherModulesTest, BlendShapesGoToAClampedTargetWithoutOvershoot) {
  CreateEngines();
  auto* skin = Engine::SceneObject::Create("Face")->AddComponent<Engine::SkinnedMeshRenderer>();
  skin->SetBlendShapeNames({"Smile", "Blink"});
  // The weight must be set before AddModule, which captures it as the start value.
  skin->SetBlendShapeWeight(1, 20.f);
  auto* module = BlendShapeModule::Get(skin, 1, 150.f);
  // The requested 150 is already cut to 100 when the module is created, before it sees a tween.
  EXPECT_EQ(module->targetValue(), 100.f);
  auto tween = MakeTween(1.f);
  tween->AddModule(module);
  module->OnUpdate(0.5f);
  // Halfway between the captured 20 and the clamped 100.
  EXPECT_FLOAT_EQ(skin->GetBlendShapeWeight(1), 60.f);
  module->OnUpdate(1.3f);
  EXPECT_FLOAT_EQ(skin->GetBlendShapeWeight(1), 100.f) << "progress is clamped";
  // The clamp works at the lower end too: negative progress gives the start weight and does not go
  // below it.
  module->OnUpdate(-0.5f);
  EXPECT_FLOAT_EQ(skin->GetBlendShapeWeight(1), 20.f);
  EXPECT_EQ(skin->GetBlendShapeWeight(0), 0.f);

  // With two shapes the valid indices are 0 and 1, so 2 is the first one outside. Get accepts it
  // and activation throws.
  auto* outside = BlendShapeModule::Get(skin, 2, 50.f);
  EXPECT_THROW(tween->AddModule(outside), Engine::ArgumentOutOfRangeError);
  outside->Dispose();
}

TEST_F(OtherModulesTest, APathModuleMovesAlongTheFractionOfThePathsLength) {
  CreateEngines();
  Engine::SceneObject* pathObject = Engine::SceneObject::Create("Path");
  // The offset of 10 along z makes local and world positions differ, so a module that skipped the
  // path's transform would fail.
  pathObject->transform()->SetPosition(Vector3(0.f, 0.f, 10.f));
  auto* creator = pathObject->AddComponent<PathCreator>();
  creator->editorData._bezierPath =
      Pellory::PathCreation::BezierPath({Vector3(0.f), Vector3(4.f, 0.f, 0.f), Vector3(4.f, 0.f, 4.f)});
  Engine::Transform* rider = Engine::SceneObject::Create("Rider")->transform();

  // The flag makes the rider also turn along the path, which is why its forward vector is checked
  // below.
  auto* module = PathModule::Get(creator, true);
  module->SetTarget(rider);
  auto tween = MakeTween(1.f);
  tween->AddModule(module);
  const auto& path = creator->path();
  for (float p : {0.f, 0.3f, 0.5f, 0.8f}) {
    module->OnUpdate(p);
    // Progress is a share of the length, so the expected point is looked up by distance: p *
    // length. Equal steps of progress thus cover equal distances along the curve.
    EXPECT_TRUE(Near(rider->position(), path.GetPointAtDistance(p * path.length(), EndOfPathInstruction::Stop))) << p;
    EXPECT_TRUE(Near(rider->forward(), path.GetDirection(p, EndOfPathInstruction::Stop), 1e-3f)) << p;
  }
  module->OnUpdate(0.f);
  EXPECT_TRUE(Near(rider->position(), Vector3(0.f, 0.f, 10.f))) << "in world space, through the path's transform";
  for (float p : {1.f, 1.2f}) {
    // The end point is the local (4, 0, 4) plus the offset of 10 along z. An overshoot to 1.2 has
    // to stay there.
    module->OnUpdate(p);
    EXPECT_TRUE(Near(rider->position(), Vector3(4.f, 0.f, 14.f))) << p << ": the end holds, it does not loop back";
  }
}

TEST_F(OtherModulesTest, APathModuleFromItsFactoryHasNoStaleTarget) {
  CreateEngines();
  auto* creator = Engine::SceneObject::Create("Path")->AddComponent<PathCreator>();
  creator->editorData._bezierPath = Pellory::PathCreation::BezierPath({Vector3(0.f), Vector3(1.f, 0.f, 0.f)});
  auto* first = PathModule::Get(creator, false);
  first->SetTarget(Engine::SceneObject::Create("First")->transform());
  // Disposing returns the module to its pool and must also clear the target, or the next user
  // would move the first rider.
  first->Dispose();
  auto* second = PathModule::Get(creator, false);
  // If the pool gave out another instance, an empty target would say nothing about the reset, so
  // the test stops here.
  ASSERT_EQ(second, first) << "the same pooled module";
  EXPECT_EQ(second->target(), nullptr);
  auto tween = MakeTween(1.f);
  tween->AddModule(second);
  // Activation does not need a target; it is the first update that throws without one.
  EXPECT_THROW(second->OnUpdate(0.5f), Engine::NullReferenceError);
}

// Updates a tween of 1 s `frames` times by `step` seconds and records which
// events fired, with "|" after each update.
std::vector<std::string> RunTimeline(float step, int frames, LoopType loop = LoopType::None, int passes = 1) {
  std::vector<std::string> fired;
  // Builds one listener per event. They refer to the local vector, so they must not be called
  // after this function has returned.
  auto record = [&fired](const char* name) { return [&fired, name] { fired.push_back(name); }; };
  auto* module = TimelineModule::Get({TimelineModule::EventDefinition(0.25f, record("0.25")),
                                      TimelineModule::EventDefinition(0.5f, record("0.5")),
                                      TimelineModule::EventDefinition(0.9f, record("0.9"))});
  auto tween = MakeTween(1.f, 0.f, passes, loop);
  tween->AddModule(module);
  for (int i = 0; i < frames; ++i) {
    tween->Update(step, step);
    // The marker follows the update, so the names in front of it are the events that fired during
    // that update.
    fired.push_back("|");
  }
  return fired;
}

TEST_F(OtherModulesTest, TimelineEventsFireOnceAtTheirRawProgress) {
  CreateEngines();
  // Progress goes 0.3, 0.6, 0.9 and then past the end. Each of the first three updates passes one
  // event time, and the fourth has none left to fire.
  EXPECT_EQ(RunTimeline(0.3f, 4), (std::vector<std::string>{"0.25", "|", "0.5", "|", "0.9", "|", "|"}));
}

TEST_F(OtherModulesTest, EventsDueOnTheSameUpdateFireLastListedFirst) {
  CreateEngines();
  // One step of 1 s makes all three events due together, and they come out in the reverse of the
  // listed order. The second update fires nothing more.
  EXPECT_EQ(RunTimeline(1.f, 2), (std::vector<std::string>{"0.9", "0.5", "0.25", "|", "|"}));
}

TEST_F(OtherModulesTest, ARepeatingTweenFiresItsEventsInTheFirstPassOnly) {
  CreateEngines();
  // Twelve steps of 0.3 s are 3.6 s, enough for all three passes of 1 s.
  const auto fired = RunTimeline(0.3f, 12, LoopType::Repeat, 3);
  EXPECT_EQ(std::count(fired.begin(), fired.end(), "0.5"), 1);
  EXPECT_EQ(std::count(fired.begin(), fired.end(), "|"), 12);
  // Three events plus twelve markers; a second firing in a later pass would make the list longer.
  EXPECT_EQ(fired.size(), 15u);
}

TEST_F(OtherModulesTest, TimelinesAreSharedAndRefilledOnActivation) {
  CreateEngines();
  int count = 0;
  // An event at progress 0 is due on the first update, however small the step.
  auto timeline = std::make_shared<TimelineModule::Timeline>(
      std::vector<TimelineModule::EventDefinition>{{0.f, [&count] { ++count; }}});
  auto* a = TimelineModule::Get(timeline);
  auto* b = static_cast<TimelineModule*>(a->CopyPooled());
  EXPECT_EQ(b->timeline(), timeline) << "copies share the timeline";
  auto tween = MakeTween(1.f);
  tween->AddModule(a);
  tween->AddModule(b);
  tween->Update(0.1f, 0.1f);
  // The timeline is shared but each module works through a queue of its own; with one common queue
  // the first module would leave nothing for the second.
  EXPECT_EQ(count, 2) << "both copies fire the one shared listener";
  EXPECT_TRUE(a->eventsQueue().empty());
  // Firing empties the queue but leaves the timeline intact, so activating again fills the queue
  // with the same single event.
  a->Activate(*tween);
  EXPECT_EQ(a->eventsQueue().size(), 1u);
}

}  // namespace
