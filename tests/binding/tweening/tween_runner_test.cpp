// Runner components, tween assets and their auto behaviours.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "binding/tweening/position_module.hpp"
#include "binding/tweening/scale_module.hpp"
#include "binding/tweening/tween_constructor.hpp"
#include "binding/tweening/tweening_extentions.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "runner_test_support.hpp"

using namespace TweenTests;
using Engine::Vector3;

namespace {

// Uses the player's own default delta, unlike the helpers that pass one in.
void Frames(int n) { Engine::Player::Current().RunFrames(n); }

// A relative move of `offset` per pass, bound to the blackboard's transform.
std::shared_ptr<ITweenModule> Move(const Vector3& offset) {
  return Authored<PositionModule>({{"_relativeValues", true}, {"_vector", Engine::ToValue(offset)}});
}

// An inline runner moving `target` by (1, 0, 0) over `duration` seconds.
TweenRunner* InlineRunner(Engine::Transform* target, float duration = 1.f) {
  // The callback sets the runner up before it wakes. This matters because the runner gathers its
  // tween data on waking, and later changes to it need ForceInit.
  return AddRunner<TweenRunner>("Runner", [&](TweenRunner& r) {
    r.SetSourceType(TweenRunner::TweenSourceType::InlineTween);
    r._inlineTween.SetBaseData(Data(duration));
    r._inlineTween.Modules().push_back(Move(Vector3(1.f, 0.f, 0.f)));
    r._blackboard.transformTarget = target;
  });
}

Engine::Transform* Target(const char* name = "Target") { return Engine::SceneObject::Create(name)->transform(); }

using RunnerTest = TweenEngineTest;

TEST_F(RunnerTest, RunFlagsDecideWhetherAPreviousTweenKeepsRunning) {
  CreateEngines();
  struct Case {
    AutoBehaviour onRun;
    int running;
  };
  for (const Case c : {Case{AutoBehaviour::Stop | AutoBehaviour::Play, 1}, Case{AutoBehaviour::Play, 2}}) {
    // Clears what the previous round left running. Stopped tweens stay counted until a walk
    // removes them, hence the frame.
    TweenEngines::StopAllTweens(false);
    Frames(1);
    TweenRunner* runner = InlineRunner(Target());
    runner->SetOnRunBehaviour(c.onRun);
    runner->Run();
    // The second run decides the case: with Stop it ends the first tween and one remains, with
    // Play alone both run on.
    runner->Run();
    // Lets the engine drop the stopped tween before the running ones are counted.
    Frames(1);
    EXPECT_EQ(Running(), c.running) << static_cast<int>(c.onRun);
  }
}

TEST_F(RunnerTest, DefaultsStopAndResetOnDisableAndDoNothingOnEnable) {
  CreateEngines();
  Engine::Transform* target = Target();
  TweenRunner* runner = InlineRunner(target);
  EXPECT_EQ(runner->OnEnableBehaviour(), AutoBehaviour::None);
  EXPECT_EQ(runner->OnDisableBehaviour(), AutoBehaviour::Stop | AutoBehaviour::Reset);
  EXPECT_EQ(runner->OnRunBehaviour(), AutoBehaviour::Play);
  EXPECT_EQ(runner->UpdateType(), UpdateType::Update);
  EXPECT_EQ(Running(), 0) << "enabling ran nothing";

  runner->Run();
  // Roughly half of the one-second move, so the target is clearly away from its start when the
  // runner is disabled.
  Frames(30);
  EXPECT_GT(target->position().x, 0.3f);
  // The default behaviour on disabling is Stop and Reset, which acts at once without waiting for a
  // frame.
  runner->SetEnabled(false);
  EXPECT_EQ(target->position().x, 0.f) << "reset to the start";
  std::shared_ptr<ITween> tween;
  EXPECT_TRUE(TweenRunnerBase::TryGetAliveTween(*runner, tween)) << "stopped, not yet removed";
  EXPECT_TRUE(tween->Stopped());
  // The test's own reference would keep the tween alive and make the check after the next frame
  // fail.
  tween.reset();
  Frames(1);
  EXPECT_FALSE(TweenRunnerBase::TryGetAliveTween(*runner, tween));

  // Enabling with Play starts a tween on the chosen engine.
  runner->SetOnEnableBehaviour(AutoBehaviour::Play);
  // Chosen before enabling, because enabling with Play pushes the tween straight away.
  runner->SetUpdateType(UpdateType::LateUpdate);
  runner->SetEnabled(true);
  EXPECT_EQ(Running(UpdateType::LateUpdate), 1);
}

TEST_F(RunnerTest, TheRunnersListsHearTheirTweensEvents) {
  CreateEngines();
  std::vector<std::string> log;
  TweenRunner* runner = AddRunner<TweenRunner>("Runner", [&](TweenRunner& r) {
    r.SetSourceType(TweenRunner::TweenSourceType::InlineTween);
    // Two passes of 0.2 s raise one new-loop event between them and end after 0.4 s, well within
    // the 40 frames run below.
    r._inlineTween.SetBaseData(Data(0.2f, 2, LoopType::Repeat));
  });
  ITween* seen = nullptr;
  runner->TweenPlayed().Add([&](ITween& t) {
    // Remembers the tween that was announced, so the completion can be checked to come from the
    // same one.
    seen = &t;
    log.push_back("played");
  });
  runner->TweenStarted().Add([&](ITween&) { log.push_back("started"); });
  runner->TweenNewLoopStarted().Add([&](ITween&) { log.push_back("loop"); });
  runner->TweenCompleted().Add([&](ITween& t) {
    EXPECT_EQ(&t, seen);
    log.push_back("completed");
  });
  runner->TweenPauseChanged().Add([&](ITween&) { log.push_back("pause"); });
  int updates = 0;
  runner->TweenUpdated().Add([&](ITween&) { ++updates; });
  runner->Run();
  runner->SetPause(true);
  runner->SetPause(false);
  Frames(40);
  // "started" comes before "played" because the start event is raised while the tween is being
  // pushed. The two pause entries are one for pausing and one for resuming.
  EXPECT_EQ(log, (std::vector<std::string>{"started", "played", "pause", "pause", "loop", "completed"}));
  EXPECT_GE(updates, 24);
}

TEST_F(RunnerTest, ADestroyedRunnerHearsNothingFromTheTweenItLeftRunning) {
  CreateEngines();
  Engine::Transform* target = Target();
  TweenRunner* runner = InlineRunner(target, 0.5f);
  // With the default behaviour, destroying the runner would stop the tween and nothing would be
  // left running to test.
  runner->SetOnDisableBehaviour(AutoBehaviour::None);
  int completed = 0;
  runner->TweenCompleted().Add([&](ITween&) { ++completed; });
  runner->Run();
  Frames(5);
  Engine::Destroy(runner->gameObject());
  Frames(40);
  EXPECT_EQ(target->position().x, 1.f) << "the tween ran on";
  // The tween reached its end without the runner, whose listeners must no longer be called.
  EXPECT_EQ(completed, 0);
}

TEST_F(RunnerTest, ARunnerDestroyedWithItsTargetsDoesNotResetThem) {
  CreateEngines();
  Engine::LogCapture log;
  Engine::SceneObject* root = Engine::SceneObject::Create("Scene root");
  Engine::Transform* target = Target();
  // Target and runner share a root, so destroying it takes both away in one step.
  target->SetParent(root->transform(), false);
  TweenRunner* runner = InlineRunner(target);
  runner->transform()->SetParent(root->transform(), false);
  runner->Run();
  Frames(5);
  // Holds a strong reference so that the tween can still be examined once the runner is gone.
  std::shared_ptr<ITween> tween;
  ASSERT_TRUE(TweenRunnerBase::TryGetAliveTween(*runner, tween));
  // Torn down at once, as at the end of the frame a scene is unloaded in.
  Engine::DestroyImmediate(root);
  EXPECT_TRUE(tween->Stopped());
  tween.reset();
  Frames(1);
  // The default reset on disabling must pass over a destroyed target without an error. The
  // streamed message is evaluated only if the check fails, when the log has at least one entry.
  EXPECT_EQ(log.Count(Engine::LogLevel::Error) + log.Count(Engine::LogLevel::Exception), 0u)
      << log.entries().back().message;
  EXPECT_EQ(Running(), 0) << "the tween was stopped";
}

// Destroyed with one target and not the other: the survivor is reset, the
// one that went with it is passed over quietly.
TEST_F(RunnerTest, ADestroyedRunnerResetsTheTargetsThatSurviveIt) {
  CreateEngines();
  Engine::LogCapture log;
  Engine::Transform* survivor = Target("Survivor");
  Engine::Transform* child = Target("Child");
  TweenRunner* runner = InlineRunner(survivor);
  runner->_inlineTween.Modules().push_back(Authored<PositionModule>(
      {{"_relativeValues", true}, {"_vector", Engine::ToValue(Vector3(0.f, 1.f, 0.f))}}));
  // As a child of the runner this target is destroyed with it, while the survivor stays outside
  // that hierarchy.
  child->SetParent(runner->transform(), false);
  TweenRunner* second = AddRunner<TweenRunner>("Second", [&](TweenRunner& r) {
    r.SetSourceType(TweenRunner::TweenSourceType::InlineTween);
    r._inlineTween.SetBaseData(Data(1.f));
    r._inlineTween.Modules().push_back(Move(Vector3(1.f, 0.f, 0.f)));
    r._blackboard.transformTarget = child;
  });
  // The second runner goes down with the first, so its own target is destroyed in the same call.
  second->transform()->SetParent(runner->transform(), false);
  runner->Run();
  second->Run();
  Frames(10);
  // Without movement the reset check below would pass even if nothing had been reset.
  ASSERT_GT(survivor->position().x, 0.f);
  Engine::DestroyImmediate(runner->gameObject());
  EXPECT_EQ(survivor->position(), Vector3(0.f)) << "reset to where the tween started";
  Frames(1);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error) + log.Count(Engine::LogLevel::Exception), 0u)
      << log.entries().back().message;
}

TEST_F(RunnerTest, BaseDataComesFromTheSourceUnlessAnAssetIsOverridden) {
  CreateEngines();
  auto* asset = Engine::Asset::CreateInstance<TweenObject>();
  asset->_inlineTween.SetBaseData(Data(2.f));
  struct Case {
    TweenRunner::TweenSourceType source;
    bool override;
    float duration;
  };
  // The three sources have different durations, so the result tells which one was used: 2 from the
  // asset, 5 from the override, 0.5 from the inline data. The last case shows that the override
  // does not touch an inline source.
  const Case cases[] = {{TweenRunner::TweenSourceType::TweenObject, false, 2.f},
                        {TweenRunner::TweenSourceType::TweenObject, true, 5.f},
                        {TweenRunner::TweenSourceType::InlineTween, true, 0.5f}};
  for (const Case& c : cases) {
    TweenRunner* runner = AddRunner<TweenRunner>("Runner", [&](TweenRunner& r) {
      r.SetSourceType(c.source);
      r.SetTweenObject(asset);
      r.SetInlineBaseData(Data(0.5f));
      r.SetOverrideBaseData(c.override);
      r.SetOverridedBaseData(Data(5.f));
    });
    runner->Run();
    std::shared_ptr<ITween> tween;
    ASSERT_TRUE(TweenRunnerBase::TryGetAliveTween(*runner, tween));
    EXPECT_EQ(static_cast<Tween&>(*tween).Duration, c.duration) << static_cast<int>(c.source) << c.override;
  }
}

TEST_F(RunnerTest, ASourceChangedAfterWakingNeedsForceInit) {
  CreateEngines();
  Engine::Transform* target = Target();
  auto* runner = AddRunner<TweenRunner>("Runner", [&](TweenRunner& r) {
    r.SetSourceType(TweenRunner::TweenSourceType::InlineTween);
    r._inlineTween.SetBaseData(Data(0.1f));
    r._blackboard.transformTarget = target;
  });
  // Added after AddRunner has returned and the runner is awake, so the first run does not include
  // this move.
  runner->_inlineTween.Modules().push_back(Move(Vector3(0.f, 1.f, 0.f)));
  runner->Run();
  Frames(10);
  EXPECT_EQ(target->position().y, 0.f) << "the cache is gathered when the runner wakes";
  // Gathers the modules again. The run that follows then includes the move and takes the target to
  // y = 1.
  TweenRunnerBase::ForceInit(*runner);
  TweenRunnerBase::ForceRun(*runner);
  Frames(10);
  EXPECT_EQ(target->position().y, 1.f);
}

// A relative scale of +1 per pass, bound to the blackboard's transform.
std::shared_ptr<ITweenModule> Grow() {
  return Authored<ScaleModule>({{"_relativeValues", true}, {"_scale", Engine::ToValue(Vector3(1.f))}});
}

InlineTween Described(float duration, std::shared_ptr<ITweenModule> module, bool enabled = true) {
  InlineTween t;
  t.SetBaseData(Data(duration));
  // Set explicitly, since an InlineTween does not start out the same way in every case: the
  // default one is enabled, one built from data is not.
  t.SetEnabledInSequence(enabled);
  t.Modules().push_back(std::move(module));
  return t;
}

TEST_F(RunnerTest, SequenceRunnersLeaveOutTweensNotEnabledInSequence) {
  CreateEngines();
  Engine::Transform* target = Target();
  auto* runner = AddRunner<TweenSequenceRunner>("Sequence", [&](TweenSequenceRunner& r) {
    r.SetSourceType(TweenSequenceRunner::TweenSourceType::InlineTween);
    // Runners default to Parallel, so the mode must be set for the tweens to follow one another.
    r.SetSequenceMode(SequenceMode::Sequential);
    r._inlineTweens = {Described(0.25f, Move(Vector3(1.f, 0.f, 0.f))),
                       Described(0.25f, Move(Vector3(0.f, 5.f, 0.f)), false), Described(0.25f, Grow())};
    r._blackboard.transformTarget = target;
  });
  EXPECT_EQ(TweenSequenceRunner().SequenceMode(), SequenceMode::Parallel) << "the runner's default";
  runner->Run();
  auto sequence = runner->tweenSequenceHandle().GetValue();
  ASSERT_NE(sequence, nullptr);
  EXPECT_EQ(sequence->tweens().size(), 2u);
  // Ten frames end before the first 0.25 s tween does, so the scale must not have changed yet.
  Frames(10);
  EXPECT_GT(target->position().x, 0.f);
  EXPECT_EQ(target->localScale(), Vector3(1.f)) << "one after the other";
  // Together with the ten before, enough for both enabled tweens, which take 0.5 s in total.
  Frames(30);
  EXPECT_EQ(target->position(), Vector3(1.f, 0.f, 0.f)) << "the disabled move never ran";
  EXPECT_EQ(target->localScale(), Vector3(2.f));
}

TEST_F(RunnerTest, SequenceAssetsAndListsOfTweenAssets) {
  CreateEngines();
  auto* sequenceAsset = Engine::Asset::CreateInstance<TweenSequenceObject>();
  // A new sequence asset is sequential and already holds one inline tween, while a runner defaults
  // to parallel.
  EXPECT_EQ(sequenceAsset->_sequenceMode, SequenceMode::Sequential);
  ASSERT_EQ(sequenceAsset->_inlineTweens.size(), 1u);
  sequenceAsset->_inlineTweens = {Described(0.2f, Move(Vector3(0.f, 0.f, 1.f))), Described(0.2f, Grow())};
  auto* move = Engine::Asset::CreateInstance<TweenObject>();
  move->_inlineTween = Described(0.2f, Move(Vector3(0.f, 1.f, 0.f)));
  auto* grow = Engine::Asset::CreateInstance<TweenObject>();
  grow->_inlineTween = Described(0.2f, Grow());

  Engine::Transform* a = Target("A");
  Engine::Transform* b = Target("B");
  auto* fromAsset = AddRunner<TweenSequenceRunner>("FromAsset", [&](TweenSequenceRunner& r) {
    r.SetSourceType(TweenSequenceRunner::TweenSourceType::SequenceObject);
    r.SetTweenSequenceObject(sequenceAsset);
    r._blackboard.transformTarget = a;
  });
  auto* fromList = AddRunner<TweenSequenceRunner>("FromList", [&](TweenSequenceRunner& r) {
    // No source type or mode is set here: a list of tween assets is what the runner uses by
    // default, and it plays them in parallel.
    r.SetTweenObjects({move, nullptr, grow});
    r._blackboard.transformTarget = b;
  });
  fromAsset->Run();
  fromList->Run();
  EXPECT_EQ(fromAsset->tweenSequenceHandle().GetValue()->mode(), SequenceMode::Sequential) << "the asset's mode";
  EXPECT_EQ(fromList->tweenSequenceHandle().GetValue()->tweens().size(), 2u) << "a missing asset is left out";
  // Still inside the first 0.2 s: the list has begun to scale b, while the asset's sequence is
  // busy with its move and has not reached the scale of a.
  Frames(10);
  EXPECT_GT(b->localScale().x, 1.f) << "the list runs in parallel";
  EXPECT_EQ(a->localScale(), Vector3(1.f)) << "the asset's tweens one after the other";
  Frames(30);
  EXPECT_EQ(a->position(), Vector3(0.f, 0.f, 1.f));
  EXPECT_EQ(a->localScale(), Vector3(2.f));
  EXPECT_EQ(b->position(), Vector3(0.f, 1.f, 0.f));
}

TEST_F(RunnerTest, ConstructingIntoAHandleEndsThePreviousTweenFirst) {
  CreateEngines();
  struct Case {
    bool completePrevious;
    float end;
  };
  // The move is relative, so the end depends on where the second tween starts. Completing the
  // first takes x to 1 and the second adds 1, giving 2. Merely stopping it leaves x at 0.5, giving
  // 1.5.
  for (const Case c : {Case{true, 2.f}, Case{false, 1.5f}}) {
    Engine::Transform* target = Target();
    TweenRunner* runner = InlineRunner(target);
    std::unique_ptr<ITweenHandleBase> handle;
    // The first call fills the empty handle, and the second one below finds its previous tween
    // through that same handle.
    TweeningExtentions::ConstructTweenAndPush(*runner, handle, c.completePrevious);
    for (int i = 0; i < 100 && target->position().x < 0.5f; ++i) Frames(1);
    // The frames overshoot 0.5 by a varying amount, so x is set to it exactly to make the final
    // comparison exact.
    target->SetPosition(Vector3(0.5f, 0.f, 0.f));
    TweeningExtentions::ConstructTweenAndComplete(*runner, handle, c.completePrevious);
    EXPECT_EQ(target->position().x, c.end) << c.completePrevious;
    EXPECT_FALSE(runner->tweenHandle().IsAlive()) << "the runner's own handle is not involved";
  }
}

TEST_F(RunnerTest, ATweenConstructorPushesWhenItsScopeEnds) {
  CreateEngines();
  Engine::Transform* target = Target();
  TweenHandle handle;
  {
    // Puts a new tween into the handle and pushes it on destruction. Modules are therefore added
    // inside this block, before the tween starts.
    TweenConstructor constructor(0.5f, handle, UpdateType::FixedUpdate);
    handle.AddModule(PositionModule::Get(target, Vector3(3.f, 0.f, 0.f)));
    EXPECT_FALSE(handle.Value()->Pushed());
  }
  EXPECT_TRUE(handle.Value()->Pushed());
  EXPECT_EQ(Running(UpdateType::FixedUpdate), 1);

  TweenHandle other = Tween::Create(0.5f);
  TweenHandle out;
  {
    // Wraps a tween that already exists: the out handle refers to that same tween, and leaving the
    // block pushes it.
    TweenConstructor wrap(UpdateType::LateUpdate, other, out);
    EXPECT_EQ(out.Value(), other.Value());
  }
  EXPECT_EQ(Running(UpdateType::LateUpdate), 1);
}

TEST(InlineTweens, DefaultsCopiesAndTheEnabledOnes) {
  const InlineTween fresh = InlineTween::Default();
  EXPECT_TRUE(fresh.EnabledInSequence());
  EXPECT_EQ(fresh.BaseData().duration, 3.f);
  EXPECT_TRUE(fresh.Modules().empty());
  const InlineTween fromData(Data(1.f));
  EXPECT_FALSE(fromData.EnabledInSequence());
  EXPECT_EQ(InlineTween::GetEnabled({fresh, fromData, fresh}).size(), 2u);
  // A copy is enabled even though its source is not, so the flag is not carried over.
  EXPECT_TRUE(InlineTween::CopyOf(fromData).EnabledInSequence());
}

}  // namespace
