/*
 * Checks how a bar turns a bound float into an image fill or a slider value, and when it moves
 * instead of jumping. SetUp creates a health and a maximum property, and MakeBar wires a bar to
 * the health. Tests then change the model, run frames and read the widget. Enabling takes the
 * current value at once, whereas later changes are smoothed over smoothTime unless that is 0.
 */
#include <gtest/gtest.h>

#include "binding/ui/progress_bar_applicator.hpp"
#include "engine/time.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "tests/binding/ui/ui_test_support.hpp"

using namespace UiTests;
using MVVM::ProgressBarApplicator;

namespace {

constexpr const char* kHealth = "d0000000-0000-4000-8000-000000000001";
constexpr const char* kMax = "d0000000-0000-4000-8000-000000000002";

class ProgressBar : public ::testing::Test {
 protected:
  void SetUp() override {
    model = Model("Hero", {Member<Members::FloatProperty>(kHealth), Member<Members::FloatProperty>(kMax)});
    health = &Get<Members::FloatProperty>(*model, kHealth);
  }

  // A bar over the model's health, authored before it wakes.
  ProgressBarApplicator* MakeBar(ProgressBarApplicator::Mode mode, float smoothTime = 0.5f) {
    // Destroyed on return, so the caller receives a bar that has already woken and subscribed.
    // Fields changed after that may need the object switched off and on to take effect.
    Building build;
    Engine::SceneObject* o = Engine::SceneObject::Create("bar");
    image = o->AddComponent<Engine::UI::Image>();
    slider = o->AddComponent<Engine::UI::Slider>();
    auto* bar = o->AddComponent<ProgressBarApplicator>();
    bar->_mode = mode;
    bar->_image = image;
    bar->_slider = slider;
    bar->_value = Bound<MVVM::Property<float>>(*model, kHealth);
    bar->_lerpSettings.smoothTime = smoothTime;
    return bar;
  }

  MVVM::DataModel* model = nullptr;
  Members::FloatProperty* health = nullptr;
  Engine::UI::Image* image = nullptr;
  Engine::UI::Slider* slider = nullptr;
};

TEST_F(ProgressBar, MovesOnUnscaledTimeWithTheDefaultSettings) {
  ProgressBarApplicator* bar = MakeBar(ProgressBarApplicator::Mode::ImageFill);
  EXPECT_EQ(image->fillAmount(), 0.f) << "enabling shows the current value at once";
  // With scaled time stopped, only unscaled time can move the bar. The default smoothTime is 0.5
  // s, so 15 frames of 1/60 s bring it halfway from 0 to 1.
  Engine::Time::SetTimeScale(0.f);
  health->SetValue(1.f);
  Frames(15);  // 0.25 s
  EXPECT_NEAR(image->fillAmount(), 0.5f, 1e-3f) << "a paused game does not stop the bar";
  Frames(15);
  EXPECT_FLOAT_EQ(image->fillAmount(), 1.f);
  EXPECT_FLOAT_EQ(bar->Progress(), 1.f);
}

TEST_F(ProgressBar, EnablingJumpsWhileLaterChangesMove) {
  // Set before the bar exists, so 0.75 can reach the slider only through the enable step.
  health->SetValue(0.75f);
  ProgressBarApplicator* bar = MakeBar(ProgressBarApplicator::Mode::Slider);
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
  EXPECT_EQ(slider->minValue(), 0.f);
  EXPECT_EQ(slider->maxValue(), 1.f);
  health->SetValue(0.25f);
  Frames(1);
  EXPECT_GT(slider->value(), 0.25f);
  EXPECT_LT(slider->value(), 0.75f);

  // Switched off partway through the move from 0.75 to 0.25. Switching it on again must read the
  // new value, not resume the old move.
  bar->gameObject()->SetActive(false);
  health->SetValue(1.f);
  Frames(1);
  EXPECT_LT(slider->value(), 1.f) << "a disabled bar does not follow its value";
  bar->gameObject()->SetActive(true);
  EXPECT_FLOAT_EQ(slider->value(), 1.f);
}

TEST_F(ProgressBar, ProgressIsNormalisedAndClamped) {
  ProgressBarApplicator* bar = MakeBar(ProgressBarApplicator::Mode::ImageFill, 0.f);
  bar->_maxValue = MVVM::ValueProvider<float>(
      std::make_shared<MVVM::Property<float>>(Bound<MVVM::Property<float>>(*model, kMax)));
  bar->_minValue = MVVM::ValueProvider<float>(10.f);
  Get<Members::FloatProperty>(*model, kMax).SetValue(30.f);
  bar->gameObject()->SetActive(false);
  bar->gameObject()->SetActive(true);  // subscribes to the new provider

  // With a range of 10 to 30, health 20 gives (20 - 10) / 20 = 0.5. Health 40 gives 1.5, held at
  // 1, and health 0 gives -0.5, held at 0.
  const struct {
    float health;
    float fill;
  } cases[] = {{20.f, 0.5f}, {40.f, 1.f}, {0.f, 0.f}, {25.f, 0.75f}};
  for (const auto& c : cases) {
    health->SetValue(c.health);
    EXPECT_FLOAT_EQ(image->fillAmount(), c.fill) << "smoothTime 0 shows every change at once: " << c.health;
  }
  // Health stays at 25 here, so the change of the maximum alone must refresh the bar. The range is
  // now 10 to 10, which would otherwise mean dividing by zero.
  Get<Members::FloatProperty>(*model, kMax).SetValue(10.f);
  EXPECT_EQ(image->fillAmount(), 0.f) << "equal min and max give 0";

  bar->SetProgress(1.7f, true);
  EXPECT_EQ(image->fillAmount(), 1.f);
  bar->SetProgress(-2.f, true);
  EXPECT_EQ(image->fillAmount(), 0.f);
}

TEST_F(ProgressBar, TintsAlongTheGradient) {
  ProgressBarApplicator* bar = MakeBar(ProgressBarApplicator::Mode::ImageFill);
  bar->_lerpColor = true;
  bar->_targetGraphic = image;
  // Passing true applies the progress without running a frame, although this bar has a smoothTime
  // of 0.5. The gradient is the bar's own default: an even mix of red and green at 0.1, pure green
  // by 0.6.
  bar->SetProgress(0.1f, true);
  const Engine::Color c = image->color();
  EXPECT_NEAR(c.r, 0.5f, 1e-6f);
  EXPECT_NEAR(c.g, 0.5f, 1e-6f);
  EXPECT_EQ(c.b, 0.f);
  bar->SetProgress(0.6f, true);
  EXPECT_EQ(image->color(), Engine::Color(0.f, 1.f, 0.f, 1.f));
}

TEST_F(ProgressBar, AnUnboundBarKeepsItsProgress) {
  ProgressBarApplicator* bar = MakeBar(ProgressBarApplicator::Mode::ImageFill, 0.f);
  bar->SetProgress(0.4f, true);
  // The toggle below makes the bar drop its subscription to health and start again with an empty
  // reference, which must leave the 0.4 in place.
  bar->_value = MVVM::Property<float>();
  bar->gameObject()->SetActive(false);
  bar->gameObject()->SetActive(true);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.4f);
  EXPECT_TRUE(bar->GetUsedMembers().empty());
  health->SetValue(1.f);  // the old subscription is gone
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.4f);
}

}  // namespace
