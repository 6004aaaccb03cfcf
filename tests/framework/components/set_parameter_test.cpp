/*
 * Tests an animator state behaviour that writes one animator parameter when its state is entered,
 * left or moved by root motion. Each test configures a behaviour, attaches it to a state, and then
 * drives the animator with `Play` and the player's frames, reading the parameter back to see which
 * callback wrote it. The last tests check the animator itself: its name hash and its handling of
 * bad parameter names and kinds.
 */
#include "framework/components/set_parameter.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "engine/log.hpp"
#include "engine/player.hpp"

namespace Tarnwick::Components::Runtime {
namespace {

using Context = SetParameter::SetContext;
using Type = Engine::AnimatorControllerParameterType;

// Contexts are bit flags, but a scoped enum has no built-in `|`, so the values are combined as
// integers and cast back.
Context operator|(Context a, Context b) {
  return static_cast<Context>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

class SetParameterTest : public ::testing::Test {
 protected:
  // One parameter of each kind, and an empty "Idle" state that gives the tests somewhere to go
  // when they leave "Run".
  void SetUp() override {
    animator = Engine::SceneObject::Create("enemy")->AddComponent<Engine::Animator>();
    animator->AddParameter("speed", Type::Float);
    animator->AddParameter("count", Type::Int);
    animator->AddParameter("grounded", Type::Bool);
    animator->AddParameter("jump", Type::Trigger);
    animator->AddState(Engine::AnimatorState{"Idle", {}});
  }

  // A "Run" state with one behaviour.
  std::shared_ptr<SetParameter> AddRun(Context context, Type type, const char* name) {
    // All three values are filled in whatever the kind is, so reading back 2.5, 7 or true shows
    // which field was used.
    auto behaviour = std::make_shared<SetParameter>();
    behaviour->_setContext = context;
    behaviour->_parameterType = type;
    behaviour->_parameterName = name;
    behaviour->_floatValue = 2.5f;
    behaviour->_intValue = 7;
    behaviour->_boolValue = true;
    animator->AddState(Engine::AnimatorState{"Run", {behaviour}});
    return behaviour;
  }

  Engine::Animator* animator = nullptr;
};

TEST_F(SetParameterTest, SetsTheParameterOfItsKindOnEntry) {
  Engine::AnimatorState run{"Run", {}};
  // Four behaviours share one state, so a single entry has to run them all, each writing its own
  // parameter.
  for (auto [type, name] : {std::pair{Type::Float, "speed"}, {Type::Int, "count"}, {Type::Bool, "grounded"},
                            {Type::Trigger, "jump"}}) {
    auto b = std::make_shared<SetParameter>();
    b->_setContext = Context::OnStateEnter;
    b->_parameterType = type;
    b->_parameterName = name;
    b->_floatValue = 2.5f;
    b->_intValue = 7;
    b->_boolValue = true;
    run.behaviours.push_back(b);
  }
  animator->AddState(run);

  // The capture starts before `Play` because a parameter set with the wrong kind logs a warning;
  // an empty log shows that each kind used its matching setter.
  Engine::LogCapture log;
  animator->Play("Run");
  EXPECT_EQ(animator->GetFloat("speed"), 2.5f);
  EXPECT_EQ(animator->GetInteger("count"), 7);
  EXPECT_TRUE(animator->GetBool("grounded"));
  EXPECT_TRUE(animator->GetBool("jump")) << "the trigger fired";
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(SetParameterTest, EnterAndExitNeverMove) {
  AddRun(Context::OnStateEnter | Context::OnStateExit, Type::Float, "speed");
  animator->SetApplyRootMotion(true);
  animator->Play("Run");
  EXPECT_EQ(animator->GetFloat("speed"), 2.5f);
  // Zeroing the value makes a later write visible: it must stay 0 through three root-motion frames
  // and return to 2.5 on exit.
  animator->SetFloat("speed", 0.f);
  Engine::Player::Current().RunFrames(3);
  EXPECT_EQ(animator->GetFloat("speed"), 0.f) << "root-motion updates do not set it";
  animator->Play("Idle");
  EXPECT_EQ(animator->GetFloat("speed"), 2.5f) << "set again on leaving";
}

TEST_F(SetParameterTest, OnStateMoveSetsOnEveryRootMotionUpdate) {
  AddRun(Context::OnStateMove, Type::Int, "count");
  animator->Play("Run");
  EXPECT_EQ(animator->GetInteger("count"), 0) << "not on entry";
  Engine::Player::Current().RunFrame();
  EXPECT_EQ(animator->GetInteger("count"), 0) << "no root motion, no moves";
  // The state is already playing; turning root motion on is enough for the next frame to deliver a
  // move.
  animator->SetApplyRootMotion(true);
  Engine::Player::Current().RunFrame();
  EXPECT_EQ(animator->GetInteger("count"), 7);
}

TEST_F(SetParameterTest, ResetTriggerClearsAPendingTrigger) {
  auto behaviour = AddRun(Context::OnStateEnter, Type::Trigger, "jump");
  behaviour->_resetTrigger = true;
  // The trigger is pending before entry, so reading false afterwards can come only from the
  // behaviour clearing it.
  animator->SetTrigger("jump");
  animator->Play("Run");
  EXPECT_FALSE(animator->GetBool("jump"));
}

TEST_F(SetParameterTest, TheHashIsTakenOnceWhenTheBehaviourIsCreated) {
  auto behaviour = AddRun(Context::OnStateEnter, Type::Bool, "grounded");
  EXPECT_EQ(behaviour->paramHash(), Engine::Animator::StringToHash("grounded"));
  // Renaming after the hash was taken has no effect: entry still sets "grounded", and "count"
  // stays 0.
  behaviour->_parameterName = "count";
  animator->Play("Run");
  EXPECT_TRUE(animator->GetBool("grounded"));
  EXPECT_EQ(animator->GetInteger("count"), 0);
}

TEST_F(SetParameterTest, OtherKindsAndNoContextDoNothing) {
  AddRun(Context::None, Type::Float, "speed");
  auto odd = std::make_shared<SetParameter>();
  odd->_setContext = Context::OnStateEnter;
  // The kind is built from a raw number. Entering the state with it must neither change "speed"
  // nor log anything.
  odd->_parameterType = static_cast<Type>(2);
  odd->_parameterName = "speed";
  animator->AddState(Engine::AnimatorState{"Odd", {odd}});
  Engine::LogCapture log;
  animator->Play("Run");
  animator->Play("Odd");
  EXPECT_EQ(animator->GetFloat("speed"), 0.f);
  EXPECT_TRUE(log.entries().empty());
}

TEST(AnimatorStandIn, StringToHashIsCrc32) {
  EXPECT_EQ(Engine::Animator::StringToHash(""), 0);
  // 0xCBF43926 is the standard CRC-32 check value for this input. It is above the int maximum, so
  // the cast turns it into -873187034, and hashes may be negative.
  EXPECT_EQ(Engine::Animator::StringToHash("123456789"), static_cast<int>(0xCBF43926u));
}

TEST(AnimatorStandIn, UnknownOrMismatchedParametersWarnAndChangeNothing) {
  auto* animator = Engine::SceneObject::Create("a")->AddComponent<Engine::Animator>();
  animator->AddParameter("speed", Type::Float);
  Engine::LogCapture log;
  // An int written to a float parameter is rejected, not converted. This call and the next each
  // add one warning, giving the two counted below.
  animator->SetInteger("speed", 3);
  animator->SetFloat("missing", 1.f);
  EXPECT_EQ(animator->GetFloat("speed"), 0.f);
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 2u);
}

}  // namespace
}  // namespace Tarnwick::Components::Runtime
