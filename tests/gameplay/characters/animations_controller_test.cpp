#include <gtest/gtest.h>

#include "tests/gameplay/characters/character_test.hpp"

namespace Game::Scripts::Runtime::Characters::Testing {
namespace {

using AnimationsTest = CharacterTest;

class Receiver final : public AnimationEventsReceiver {};

TEST_F(AnimationsTest, ClipOverridesSwapOnlyTheControllersOwnClips) {
  auto* idle = Engine::Asset::CreateInstance<Engine::AnimationClip>();
  auto* run = Engine::Asset::CreateInstance<Engine::AnimationClip>();
  auto* foreign = Engine::Asset::CreateInstance<Engine::AnimationClip>();
  auto* controller = Engine::Asset::CreateInstance<Engine::AnimatorController>();
  Engine::AnimatorState state("Idle");
  state.clip = idle;
  controller->SetStates({state});
  controller->parameters.push_back({"Speed", Engine::AnimatorControllerParameterType::Float, 0.25f});
  HumanoidOptions o;
  o.configure = [&](Engine::SceneObject* root, ActiveRagdoll*) {
    root->GetComponent<AnimationsController>()->_controller = controller;
  };
  Humanoid a = BuildHumanoid(o);
  Humanoid b = BuildHumanoid(o);
  Frames(1);
  ImplicitClipOverride toRun;
  toRun._overrideClip = run;
  toRun._overrideSpeed = true;
  toRun._speed = 2.f;
  toRun.Init(idle, a.animations->SpeedFloatHash());
  a.animations->SetClipOverride(toRun);
  auto* overridesA = dynamic_cast<Engine::AnimatorOverrideController*>(a.animations->Animator()->runtimeAnimatorController());
  auto* overridesB = dynamic_cast<Engine::AnimatorOverrideController*>(b.animations->Animator()->runtimeAnimatorController());
  ASSERT_TRUE(overridesA && overridesB);
  EXPECT_EQ(overridesA->Get(idle), run);
  EXPECT_NE(overridesB->Get(idle), run) << "each character has its own overrides";
  EXPECT_EQ(a.animations->Animator()->GetFloat("Speed"), 2.f);
  a.animations->ResetClipOverride(toRun);
  EXPECT_NE(overridesA->Get(idle), run);
  EXPECT_EQ(a.animations->Animator()->GetFloat("Speed"), 2.f) << "the speed is not reset";

  ImplicitClipOverride wrong;
  wrong._overrideClip = run;
  wrong.Init(foreign, 0);
  EXPECT_THROW(a.animations->SetClipOverride(wrong), Engine::ArgumentError);
  EXPECT_THROW(a.animations->ResetClipOverride(wrong), Engine::ArgumentError);

  Receiver* first = a.animations->CreateOrGetEventsReceiver<Receiver>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject(), a.animations->Animator()->gameObject());
  EXPECT_EQ(a.animations->CreateOrGetEventsReceiver<Receiver>(), first);
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Characters::Testing
