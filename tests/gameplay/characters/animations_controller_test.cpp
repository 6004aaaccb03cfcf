/*
 * Drives a humanoid's AnimationsController and reads the result back from its Animator and
 * override controller. Each test hands the controller asset to the component, or asks for a
 * kinematic module, through HumanoidOptions, builds the body, runs one frame and only then makes
 * its calls. Clip overrides are checked for what they replace and which speed they leave behind.
 * Damage and receiver calls are made directly, so the outcome doesn't depend on how far a clip has
 * played.
 */
#include <gtest/gtest.h>

#include "tests/gameplay/characters/combat_fixture.hpp"

namespace Game::Scripts::Runtime::Characters::Testing {
namespace {

using AnimationsTest = CharacterTest;

class Receiver final : public AnimationEventsReceiver {};

// Both humanoids get the same controller asset, so a swap made on the first would show up on the
// second if the override table were shared.
TEST_F(AnimationsTest, ClipOverridesSwapOnlyTheControllersOwnClips) {
  auto* idle = Engine::Asset::CreateInstance<Engine::AnimationClip>();
  auto* run = Engine::Asset::CreateInstance<Engine::AnimationClip>();
  auto* foreign = Engine::Asset::CreateInstance<Engine::AnimationClip>();
  auto* controller = Engine::Asset::CreateInstance<Engine::AnimatorController>();
  Engine::AnimatorState state("Idle");
  state.clip = idle;
  controller->SetStates({state});
  // The default of 0.25 differs from the override's speed of 2, so a later reading of 2 can only
  // come from the override.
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
  // Init ties the override to the clip it replaces and to the hash of the float that takes its
  // speed. It has to run before SetClipOverride.
  toRun.Init(idle, a.animations->SpeedFloatHash());
  a.animations->SetClipOverride(toRun);
  auto* overridesA = dynamic_cast<Engine::AnimatorOverrideController*>(a.animations->Animator()->runtimeAnimatorController());
  auto* overridesB = dynamic_cast<Engine::AnimatorOverrideController*>(b.animations->Animator()->runtimeAnimatorController());
  ASSERT_TRUE(overridesA && overridesB);
  EXPECT_EQ(overridesA->Get(idle), run);
  EXPECT_NE(overridesB->Get(idle), run) << "each character has its own overrides";
  EXPECT_EQ(a.animations->Animator()->GetFloat("Speed"), 2.f);
  // Resetting puts back the clip mapping only: Speed stays at 2 and doesn't return to its default
  // of 0.25.
  a.animations->ResetClipOverride(toRun);
  EXPECT_NE(overridesA->Get(idle), run);
  EXPECT_EQ(a.animations->Animator()->GetFloat("Speed"), 2.f) << "the speed is not reset";

  // No state of the controller uses the foreign clip, so both setting and resetting throw instead
  // of being ignored.
  ImplicitClipOverride wrong;
  wrong._overrideClip = run;
  wrong.Init(foreign, 0);
  EXPECT_THROW(a.animations->SetClipOverride(wrong), Engine::ArgumentError);
  EXPECT_THROW(a.animations->ResetClipOverride(wrong), Engine::ArgumentError);

  Receiver* first = a.animations->CreateOrGetEventsReceiver<Receiver>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject(), a.animations->Animator()->gameObject());
  // A second request for the same receiver type returns the existing component, so callers may ask
  // repeatedly without stacking receivers on the animator's object.
  EXPECT_EQ(a.animations->CreateOrGetEventsReceiver<Receiver>(), first);
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Characters::Testing

namespace Game::Scripts::Runtime::Characters::Testing {
namespace {

TEST_F(AnimationsTest, HitsThatDealDamagePlayTheHitAnimationWhenAsked) {
  for (const bool hitOnDamage : {false, true}) {
    SCOPED_TRACE(hitOnDamage ? "hit animation on" : "hit animation off");
    HumanoidOptions o;
    o.configure = [&](Engine::SceneObject* root, ActiveRagdoll*) {
      auto* animations = root->GetComponent<AnimationsController>();
      animations->_controller = CombatController();
      animations->_hitOnDamage = hitOnDamage;
    };
    Humanoid h = BuildHumanoid(o);
    Frames(1);
    Engine::Animator* animator = h.animations->Animator();
    // Zero damage goes first, while the trigger is still unset; after the hit of 10 a set trigger
    // would prove nothing about this case.
    h.damagable->TakeDamage(Damage(0.f, true, Vector3(0.f), nullptr, false));
    EXPECT_FALSE(animator->GetBool("Hit")) << "nothing dealt, nothing played";
    h.damagable->TakeDamage(Damage(10.f, true, Vector3(0.f), nullptr, false));
    // Hit is a trigger read as a bool. No transition in CombatController consumes it and no frame
    // runs after the damage, so it is still set here.
    EXPECT_EQ(animator->GetBool("Hit"), hitOnDamage);
    Engine::DestroyImmediate(h.root);
  }
}

TEST_F(AnimationsTest, AnExplicitOverrideNamesItsClipAndSpeedParameter) {
  Engine::AnimatorController* controller = CombatController();
  HumanoidOptions o;
  o.configure = [&](Engine::SceneObject* root, ActiveRagdoll*) {
    root->GetComponent<AnimationsController>()->_controller = controller;
  };
  Humanoid h = BuildHumanoid(o);
  Frames(1);
  ExplicitClipOverride fast;
  // CombatController stores its states as idle, then attack, so index 1 is the attack clip.
  // Reordering them there would change which clip this replaces.
  fast._originalClip = controller->states()[1].clip;
  fast._overrideClip = Clip("FastAttack", 0.1f);
  fast._overrideSpeed = true;
  fast._speed = 3.f;
  fast._speedParamName = "Speed";
  fast.Init();
  // The hash is made from the parameter name held by the override itself, and it must match the
  // one the component uses, or the speed would go to another parameter.
  EXPECT_EQ(fast.SpeedHash(), h.animations->SpeedFloatHash());
  h.animations->SetClipOverride(fast);
  EXPECT_EQ(h.animations->Animator()->GetFloat("Speed"), 3.f);
  // The same override is applied again with its flag off: the 5 is ignored and the 3 from the
  // first call remains.
  fast._overrideSpeed = false;
  fast._speed = 5.f;
  h.animations->SetClipOverride(fast);
  EXPECT_EQ(h.animations->Animator()->GetFloat("Speed"), 3.f) << "no speed asked, none set";
}

TEST_F(AnimationsTest, TheWalkClipsStartAndStopTheKinematicWalk) {
  HumanoidOptions o;
  o.kinematicModule = true;
  Humanoid h = BuildHumanoid(o);
  Frames(1);
  auto* reciever = h.animations->CreateOrGetEventsReceiver<CharacterCombat::Reciever>();
  // The receiver methods are called by hand in place of clip events, and the moving state must
  // change within the call, as no frame runs before the check.
  reciever->StartMoving();
  EXPECT_TRUE(h.animations->IsMoving());
  reciever->StopMoving();
  EXPECT_FALSE(h.animations->IsMoving());
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Characters::Testing
