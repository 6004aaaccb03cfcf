// The decline button, the canvas-group switch and the helpers of the
// user-interface particle effect.
#include <gtest/gtest.h>

#include "binding/tweening/tween_engines.hpp"
#include "engine/time.hpp"
#include "framework/pooling/component_pool.hpp"
#include "meta/ui/no_thanks_button.hpp"
#include "meta/ui/ui_particle_effects.hpp"
#include "tests/meta/meta_test_support.hpp"

namespace {

using namespace MetaTests;
using namespace Game::Scripts::Runtime::UI;
namespace Tweening = Tarnwick::Tweening::Runtime;
using Engine::UI::CanvasGroup;
using Engine::UI::ParticleImage;

// Checks small user-interface components by setting their fields on an inactive object, activating
// it and stepping simulated frames. This fixture holds a button that fades in through a canvas
// group and accepts clicks when the fade is over. The particle tests build on a shared helper that
// gives an effect which does not start by itself, so emission rate, attractor and particle count
// change through the component under test or an explicit Play. The last fixture adds a pool and
// follows an effect from being taken to being returned.
class NoThanks : public TweenFixture {
 protected:
  void SetUp() override {
    TweenFixture::SetUp();
    auto* object = Engine::SceneObject::Create("NoThanks");
    // Kept inactive so that each test can set the curve before the fade begins on enable.
    object->SetActive(false);
    group = object->AddComponent<CanvasGroup>();
    object->AddComponent<Engine::UI::Button>();
    button = object->AddComponent<NoThanksButton>();
  }
  CanvasGroup* group = nullptr;
  NoThanksButton* button = nullptr;
};

// A scaled clock would leave the fade at 0 for good here, because the time scale is 0. The curve
// is linear, so alpha equals progress: 3 frames of 0.5 s are 1.5 s of the 3 s fade, hence 0.5.
TEST_F(NoThanks, FadesInOverRealSecondsWhileTheGameIsPaused) {
  button->_alphaCurve = Engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
  Engine::Time::SetTimeScale(0.f);
  button->gameObject()->SetActive(true);
  EXPECT_EQ(group->alpha, 0.f);
  EXPECT_FALSE(group->interactable);
  EXPECT_FALSE(button->Button()->Click()) << "locked while it fades in";
  Frames(3, 0.5f);
  EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
  EXPECT_FALSE(group->interactable);
  Frames(3, 0.5f);
  EXPECT_EQ(group->alpha, 1.f);
  EXPECT_TRUE(group->interactable);
  EXPECT_TRUE(button->Button()->Click());
}

// Disabling stops the fade without finishing it, and enabling starts the full time again.
TEST_F(NoThanks, ADisabledFadeStartsAgainFromNothingAndTheEmptyCurveAppearsAtTheEnd) {
  button->gameObject()->SetActive(true);
  Frames(3, 0.5f);
  EXPECT_EQ(group->alpha, 0.f) << "the empty curve reads 0";
  button->SetEnabled(false);
  // Five seconds pass, more than what was left of the fade, so a tween that kept running would
  // have unlocked the button by now.
  Frames(10, 0.5f);
  EXPECT_FALSE(group->interactable) << "stopped, not completed";
  button->SetEnabled(true);
  // 2.5 s into the new fade. Had it resumed from the 1.5 s reached before, it would already be
  // over; one more frame makes it 3 s.
  Frames(5, 0.5f);
  EXPECT_FALSE(group->interactable) << "3 s again from the new start";
  Frames(1, 0.5f);
  EXPECT_EQ(group->alpha, 1.f);
  EXPECT_TRUE(group->interactable);

  button->SetEnabled(false);
  // With an appear time of 0 the end state is set during enabling itself, so no frame is run
  // before the checks.
  button->_noThanksAppearTime = Tarnwick::MVVM::Runtime::ValueProvider<float>(0.f);
  button->SetEnabled(true);
  EXPECT_EQ(group->alpha, 1.f) << "no delay: at once";
  EXPECT_TRUE(group->interactable);
}

TEST(CanvasGroupSwitch, SwitchesAlphaAndLeavesInputAlone) {
  auto* object = Engine::SceneObject::Create("Badge");
  auto* group = object->AddComponent<CanvasGroup>();
  // Set to false beforehand, so a switch that also turned input on would be caught after
  // SetActive(true).
  group->interactable = false;
  auto* badge = object->AddComponent<CanvasGroupSwitch>();
  badge->SetActive(false);
  EXPECT_EQ(group->alpha, 0.f);
  badge->SetActive(true);
  EXPECT_EQ(group->alpha, 1.f);
  EXPECT_FALSE(group->interactable);
}

ParticleImage* Effect(Engine::SceneObject* object, float rate) {
  auto* effect = object->AddComponent<ParticleImage>();
  effect->playMode = Engine::UI::ParticlePlayMode::None;
  effect->rateOverTime = rate;
  return effect;
}

// The rate at start is the first rate times the percentage, raised to the minimum when that is
// enabled: 0.5 with a minimum of 0.8 gives 80, without it 50, and 0.9 is above the minimum and
// gives 90.
TEST(ParticleEffectBurstSetter, ScalesTheFirstRateAtEveryStart) {
  struct Case {
    float percent;
    bool minEnabled;
    float rate;
  };
  for (const Case& c : {Case{0.5f, true, 80.f}, Case{0.5f, false, 50.f}, Case{0.9f, true, 90.f}}) {
    auto* object = Engine::SceneObject::Create("Coins");
    object->SetActive(false);
    auto* effect = Effect(object, 100.f);
    auto* burst = object->AddComponent<ParticleEffectBurstSetter>();
    burst->_percent = Tarnwick::MVVM::Runtime::ValueProvider<float>(c.percent);
    burst->_minPercent = {c.minEnabled, 0.8f};
    object->SetActive(true);
    EXPECT_EQ(effect->emissionRate(), 100.f) << "until it starts";
    effect->Play();
    EXPECT_EQ(effect->emissionRate(), c.rate);
    effect->Stop(true);
    // The second start must go back to the stored 100. Scaling the current rate instead would give
    // 64, 25 and 81 for the three cases.
    effect->Play();
    EXPECT_EQ(effect->emissionRate(), c.rate) << "from the first rate, not compounded";
  }
}

TEST(ParticleAttractorSetter, PointsTheAttractorAtTheReferenceAndFollowsTheTrackedProperty) {
  auto* model = NewModel();
  auto counter = AddMember<Members::ComponentProperty>(*model, "counter");
  auto* coins = Engine::SceneObject::Create("CoinsCounter")->transform();
  auto* keys = Engine::SceneObject::Create("KeysCounter")->transform();
  counter->SetValue(coins);
  auto* object = Engine::SceneObject::Create("Burst");
  object->SetActive(false);
  auto* effect = Effect(object, 10.f);
  auto* setter = object->AddComponent<ParticleAttractorSetter>();
  setter->_targetPosition._refrenceType = Tarnwick::MVVM::Runtime::RefrenceType::MVVMComponentReference;
  setter->_targetPosition._mvvmComponentProperty =
      Bound<Tarnwick::MVVM::Runtime::Property<Engine::Ref<Engine::Component>>>(counter);
  // The same member is bound twice: above as the source of the target, here as the signal to read
  // that source again. Without tracking, the attractor would stay on the coins counter.
  setter->_trackChangingProperty = {true, Bound<Tarnwick::MVVM::Runtime::Property<>>(counter)};
  object->SetActive(true);
  EXPECT_EQ(effect->attractor(), coins);
  counter->SetValue(keys);
  EXPECT_EQ(effect->attractor(), keys);
  // An empty reference clears the attractor rather than leaving the last target in place.
  counter->SetValue(Engine::Ref<Engine::Component>());
  EXPECT_EQ(effect->attractor(), nullptr);
  setter->SetEnabled(false);
  counter->SetValue(coins);
  EXPECT_EQ(effect->attractor(), nullptr) << "no tracking while disabled";
}

TEST(ParticleEffectStopper, StopsAndClearsOnDisable) {
  auto* object = Engine::SceneObject::Create("Sparks");
  auto* effect = Effect(object, 50.f);
  object->AddComponent<ParticleEffectStopper>();
  // Looping, so the effect cannot have ended by itself when the object is deactivated.
  effect->loop = true;
  effect->Play();
  Frames(3, 0.1f);
  ASSERT_GT(effect->particleCount(), 0);
  object->SetActive(false);
  EXPECT_FALSE(effect->isPlaying());
  EXPECT_EQ(effect->particleCount(), 0);
}

class PooledEffects : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* source = Engine::SceneObject::Create("Reward");
    auto* effect = Effect(source, 20.f);
    // Emission of 0.2 s plus a lifetime of 0.3 s means the last particle is gone after about 0.5
    // s. The tests' frame counts rest on this.
    effect->duration = 0.2f;
    effect->lifetime = 0.3f;
    source->AddComponent<PoolableParticleEffect>();
    // The source is deactivated before the pool is built from it, so the template itself is not
    // left active in the scene.
    source->SetActive(false);
    pool = std::make_unique<Tarnwick::Pooling::Runtime::ComponentPool<PoolableParticleEffect>>(
        source->GetComponent<PoolableParticleEffect>());
  }
  std::unique_ptr<Tarnwick::Pooling::Runtime::ComponentPool<PoolableParticleEffect>> pool;
};

TEST_F(PooledEffects, PlaysWhenTakenAndReturnsWhenItsLastParticleIsGone) {
  PoolableParticleEffect* effect = pool->Get();
  ASSERT_NE(effect, nullptr);
  EXPECT_TRUE(effect->taken());
  EXPECT_TRUE(effect->Particle()->isPlaying());
  // One second, well past the 0.5 s the effect lasts. Nothing in the test releases it: the effect
  // goes back to its pool by itself.
  Frames(10, 0.1f);
  EXPECT_FALSE(effect->gameObject()->activeSelf());
  EXPECT_FALSE(effect->taken());
  EXPECT_EQ(pool->CountInactive(), 1);
}

TEST_F(PooledEffects, UnderAMenuClosedMidwayItIsBackInThePoolAFrameLaterAndOutOfTheMenu) {
  auto* menu = Engine::SceneObject::Create("WinMenu");
  PoolableParticleEffect* effect = pool->Get();
  effect->transform()->SetParent(menu->transform(), true);
  // Only 0.05 s in, so the effect is still playing when the menu closes and cannot have returned
  // by running out.
  Frames(1, 0.05f);
  menu->SetActive(false);
  EXPECT_EQ(pool->CountInactive(), 0) << "not in the same frame";
  Frames(1, 0.05f);
  EXPECT_EQ(pool->CountInactive(), 1);
  // The pooled object must leave the menu's hierarchy, or it would share the menu's active state
  // and its destruction while waiting in the pool.
  EXPECT_NE(effect->transform()->parent(), menu->transform());
  EXPECT_FALSE(effect->taken());
  menu->SetActive(true);
  EXPECT_EQ(menu->transform()->childCount(), 0);
}

}  // namespace
