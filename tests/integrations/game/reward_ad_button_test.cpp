// The rewarded-ad button, the interstitial point, the tween guard and the
// banner offset.
#include <gtest/gtest.h>

#include "binding/components/safe_area_fitter.hpp"
#include "engine/camera.hpp"
#include "engine/log.hpp"
#include "engine/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/screen.hpp"
#include "integrations/game/banner_offseter.hpp"
#include "integrations/game/reward_ad_button.hpp"
#include "tests/integrations/game/ads_support.hpp"

using namespace AdsTest;

namespace {

// The engine objects behind one button, held as plain pointers because the scene owns them.
struct ButtonParts {
  Engine::SceneObject* object = nullptr;
  Engine::SceneObject* loading = nullptr;
  Engine::SceneObject* video = nullptr;
  Engine::SceneObject* decline = nullptr;
  Engine::UI::Button* button = nullptr;
  RewardAdButton* reward = nullptr;
  // Shared with the button's _freeClicksProp. It counts the clicks already used, not those left:
  // with a maximum of 2 and a value of 1, one free click remains.
  std::shared_ptr<Members::IntProperty> freeClicks = std::make_shared<Members::IntProperty>();
};

// Builds the button on an inactive object and leaves it inactive, so a test can set the callback
// and placement before activation runs the button's own start-up.
ButtonParts MakeButton(bool useFreeClicks, int maxFree, int used) {
  ButtonParts p;
  p.object = Engine::SceneObject::Create("button");
  p.object->SetActive(false);
  p.loading = Engine::SceneObject::Create("loading");
  p.video = Engine::SceneObject::Create("video");
  p.decline = Engine::SceneObject::Create("decline");
  p.button = p.object->AddComponent<Engine::UI::Button>();
  p.reward = p.object->AddComponent<RewardAdButton>();
  p.reward->_loadingCircle = p.loading;
  p.reward->_videoIcon = p.video;
  p.reward->_linkedNoThanksButton = p.decline;
  p.reward->_useFreeClicks = useFreeClicks;
  p.reward->_maxFreeClicksCount = maxFree;
  // Sets the starting count without raising a change, as this is setup and not a spent click.
  p.freeClicks->SetValueWithoutNotify(used);
  p.reward->_freeClicksProp.SetReference(p.freeClicks);
  return p;
}

class RewardAdButtonTest : public ::testing::Test {
 protected:
  // The members are built before SetUp runs, so the hub already exists when the SDK becomes ready
  // and the level loads. They are destroyed in reverse order, the hub before the sdk.
  void SetUp() override {
    SdkReady();
    LevelLoaded();
  }
  Sdk sdk;
  Hub hub;
};

TEST_F(RewardAdButtonTest, FreeClicksGrantWithoutAnAdUntilUsedUp) {
  // One of two free clicks is used, so the first press spends the last one, 1 to 2, and the button
  // leaves free mode.
  auto p = MakeButton(true, 2, 1);
  int granted = 0;
  p.reward->SetRewardAdCallback("chest", [&] { ++granted; });
  p.object->SetActive(true);
  EXPECT_TRUE(p.reward->IsFreeClickMode());
  EXPECT_TRUE(p.reward->RewardAccess());
  EXPECT_FALSE(p.decline->activeSelf());  // hidden in free mode
  EXPECT_FALSE(hub.Ads().IsTrackedAdContains("chest", AdType::RewardedVideo));  // free mode: no tracking

  EXPECT_TRUE(p.button->Click());
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(p.freeClicks->Value(), 2);
  // The switch to ad mode happens within the click, with no frame in between: the loading circle
  // replaces the video icon, the button stops taking presses and the decline button comes back.
  EXPECT_FALSE(p.reward->IsFreeClickMode());
  EXPECT_FALSE(p.reward->RewardAccess());  // no ad cached for the placement yet
  EXPECT_TRUE(p.loading->activeSelf());
  EXPECT_FALSE(p.video->activeSelf());
  EXPECT_FALSE(p.button->interactable);
  EXPECT_TRUE(p.decline->activeSelf());

  p.object->SetActive(false);  // still ends one tracking: a key without a count is ignored
  EXPECT_FALSE(p.decline->activeSelf());
}

TEST_F(RewardAdButtonTest, NoFreeModeWithoutAPositiveCount) {
  // Used clicks are 0 in both rounds, and the flag is on. A maximum of 0 or below must still give
  // no free mode, so a negative maximum does not act as "unlimited".
  for (int max : {0, -1}) {
    auto p = MakeButton(true, max, 0);
    p.object->SetActive(true);
    EXPECT_FALSE(p.reward->IsFreeClickMode()) << max;
  }
}

TEST_F(RewardAdButtonTest, TracksItsPlacementAndShowsTheAd) {
  auto p = MakeButton(false, 2, 0);
  int granted = 0;
  int sounds = 0;
  p.reward->onRewardSound.Add([&] { ++sounds; });
  p.reward->SetRewardAdCallback("keys", [&] { ++granted; });
  p.object->SetActive(true);
  Frames(1);  // tracking starts a frame later
  EXPECT_TRUE(hub.Ads().IsTrackedAdContains("keys", AdType::RewardedVideo));
  EXPECT_TRUE(p.reward->RewardAccess());
  // Counting starts once access is already true, so the expected 2 stands for one loss and one
  // return.
  int flips = 0;
  p.reward->onRewardAccessChanged.Add([&] { ++flips; });
  // Changing the availability is only half of it: Load makes the mediation report the new state,
  // and the button is checked after that.
  sdk.mediation->SetAvailable(AdType::RewardedVideo, false);
  sdk.mediation->Load(AdType::RewardedVideo);
  EXPECT_FALSE(p.reward->RewardAccess());
  EXPECT_FALSE(p.reward->IsHighlighted());
  EXPECT_TRUE(p.loading->activeSelf());
  sdk.mediation->SetAvailable(AdType::RewardedVideo, true);
  sdk.mediation->Load(AdType::RewardedVideo);
  EXPECT_TRUE(p.reward->RewardAccess());
  EXPECT_EQ(flips, 2);
  EXPECT_TRUE(p.reward->IsHighlighted());
  p.reward->AddAdditionalLockState("tutorial");
  EXPECT_FALSE(p.reward->IsHighlighted());
  EXPECT_TRUE(p.button->interactable);  // locks touch only the highlight
  p.reward->RemoveAdditionalLockState("tutorial");
  EXPECT_TRUE(p.reward->IsHighlighted());

  EXPECT_TRUE(p.button->Click());
  sdk.mediation->Open(AdType::RewardedVideo);
  sdk.mediation->Reward();
  sdk.mediation->Close(AdType::RewardedVideo);
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(sounds, 0);  // the sound follows at the end of the frame
  Frames(1);
  EXPECT_EQ(sounds, 1);

  // A new placement ends the old tracking at once, but the new tracking starts a frame later,
  // hence the frame between the two checks.
  p.reward->UpdatePlacement("other");
  EXPECT_FALSE(hub.Ads().IsTrackedAdContains("keys", AdType::RewardedVideo));
  Frames(1);
  EXPECT_TRUE(hub.Ads().IsTrackedAdContains("other", AdType::RewardedVideo));
}

TEST_F(RewardAdButtonTest, TheDefaultPlacementNeverTracksAndTheDefaultActionOnlyLogs) {
  auto p = MakeButton(true, 1, 0);
  p.object->SetActive(true);
  Frames(1);
  EXPECT_FALSE(hub.Ads().IsTrackedAdContains(RewardAdButton::DEFAULT_PLACEMENT_NAME, AdType::RewardedVideo));
  Engine::LogCapture log;
  // The missing action is logged as an exception and the used count stays at 0, so a click is
  // spent only when its reward was really given.
  EXPECT_TRUE(p.button->Click());  // free click with no success action set
  EXPECT_TRUE(log.Contains(Texts::NoSuccessAction, Engine::LogLevel::Exception));
  EXPECT_EQ(p.freeClicks->Value(), 0);  // nothing granted, nothing spent
  EXPECT_TRUE(p.reward->IsFreeClickMode());
}

// A plain test without the fixture, so there is no hub and no ads manager. Two frames pass and one
// error is expected, which shows that the message is not repeated on every frame.
TEST(RewardAdButtonAlone, WithoutAnAdsManagerItIsNotAvailableAndLogsOnce) {
  Engine::LogCapture log;
  auto p = MakeButton(false, 2, 0);
  p.reward->SetRewardAdCallback("keys", [] {});
  p.object->SetActive(true);
  Frames(2);
  EXPECT_FALSE(p.reward->RewardAccess());
  EXPECT_TRUE(p.loading->activeSelf());
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains(Texts::NoAdsManager));
}

// Adds nothing to the fixture; it gives the interstitial tests a suite name of their own with the
// same SetUp.
class InterPointTest : public RewardAdButtonTest {};

TEST_F(InterPointTest, AsksExactlyAtItsDelay) {
  hub.params->SetValue("0;0;*");
  auto* object = Engine::SceneObject::Create("inter");
  object->SetActive(false);
  auto* button = object->AddComponent<Engine::UI::Button>();
  auto* point = object->AddComponent<InterPoint>();
  point->_minDelayAfterActivation = 1.f;
  point->_placement = "menu";
  Engine::LogCapture log;
  point->TryShowInter();  // never enabled: the activation time is the largest float
  EXPECT_FALSE(log.Contains(Texts::InterPointPrefix));
  object->SetActive(true);
  // Four frames make up the one-second delay, a quarter of a second each, so after three of them
  // 0.75 seconds have passed and the click must not ask.
  Frames(3);
  button->Click();
  EXPECT_FALSE(log.Contains(Texts::InterPointPrefix));
  Frames(1);
  // Guards the premise of the test: exactly 1 second has passed, not a little more. The click that
  // follows then proves that reaching the delay is enough. Quarters add up without rounding in a
  // float, which is why an exact comparison works.
  ASSERT_EQ(Engine::Time::time() - point->ActivationTime(), 1.f);
  button->Click();
  EXPECT_TRUE(log.Contains(std::string(Texts::InterPointPrefix) + "1"));
  EXPECT_TRUE(hub.Ads().IsRequestedShowingInterstitial());
  EXPECT_EQ(sdk.mediation->LastShownPlacement(AdType::Interstitial), "menu");
}

TEST_F(InterPointTest, TheTypeFilterMustHoldItsValue) {
  hub.params->SetValue("0;0;*");
  auto type = std::make_shared<Members::IntProperty>();
  auto* object = Engine::SceneObject::Create("inter");
  auto* point = object->AddComponent<InterPoint>();
  // With no delay to wait for, the type filter alone decides between the two attempts.
  point->_minDelayAfterActivation = 0.f;
  point->_typeFilterEnabled = true;
  point->_typeFilter._type.SetReference(type);
  point->_typeFilter._requireType = 2;
  // The property has not been given the required 2 yet, so the point stays silent. After SetValue
  // the same call goes through, which shows that the value is read on each attempt.
  point->TryShowInter();
  EXPECT_FALSE(hub.Ads().IsRequestedShowingInterstitial());
  type->SetValue(2);
  point->TryShowInter();
  EXPECT_TRUE(hub.Ads().IsRequestedShowingInterstitial());
}

TEST_F(InterPointTest, AfterInterForceTweenNeedsARecentAd) {
  auto* guard = Engine::SceneObject::Create("guard")->AddComponent<AfterInterForceTween>();
  EXPECT_NO_THROW(guard->TryForceStop());  // initial last time: nothing to finish
  // With the manager destroyed the guard cannot look up the last ad time, and the lookup throws
  // instead of falling back to a default.
  Engine::Destroy(hub.ads.Get());
  EXPECT_THROW(guard->TryForceStop(), Engine::KeyNotFoundError);
}

class BannerOffsetTest : public RewardAdButtonTest {
 protected:
  // The object stays inactive until both cameras and the counter are in place, because enabling it
  // recomputes the offset and raises the event. Activated earlier, it would run without cameras
  // and the counter would miss the first change.
  BannerOffseter* Make() {
    auto* object = Engine::SceneObject::Create("cameras");
    object->SetActive(false);
    main = Engine::SceneObject::Create("main")->AddComponent<Engine::Camera>();
    strip = Engine::SceneObject::Create("strip")->AddComponent<Engine::Camera>();
    auto* offseter = object->AddComponent<BannerOffseter>();
    offseter->Camera = main;
    offseter->CameraOffset = strip;
    offseter->sOnAnyChange().Add([this] { ++changes; });
    object->SetActive(true);
    return offseter;
  }
  Engine::Camera* main = nullptr;
  Engine::Camera* strip = nullptr;
  int changes = 0;
};

TEST_F(BannerOffsetTest, RaisesTheViewByTheBannerAndTheBottomInset) {
  auto* offseter = Make();
  EXPECT_EQ(changes, 1);  // enabling always recomputes
  EXPECT_EQ(main->rect(), (Engine::Rect{0.f, 0.f, 1.f, 1.f}));
  const float height = static_cast<float>(Engine::Screen::height());
  // The height is a divisor below, so a screen without one has to stop the test here.
  ASSERT_GT(height, 0.f);
  // The safe area starts 20 pixels above the bottom and is 20 pixels shorter than the screen, so
  // the whole inset lies at the bottom.
  Engine::Screen::SetSafeArea(Engine::Rect{0.f, 20.f, static_cast<float>(Engine::Screen::width()), height - 20.f});
  sdk.mediation->Open(AdType::Banner);
  // The offseter picks up the opened banner on its next update, so a frame has to run first.
  Frames(1);
  EXPECT_TRUE(offseter->IsBannerShown());
  // The offset is a fraction of the screen height: banner plus bottom inset. On a screen 1000
  // pixels high with 50 dp taking 100 pixels it would be 0.1 + 0.02 = 0.12. The main view moves up
  // by that much and keeps its height of 1, while the strip camera gets a height of 0.12.
  const float expected = BannerOffseter::DpToPixels(50.f) / height + 20.f / height;
  EXPECT_FLOAT_EQ(main->rect().y, expected);
  EXPECT_EQ(main->rect().height, 1.f);
  EXPECT_FLOAT_EQ(strip->rect().height, expected);
  EXPECT_EQ(strip->rect().width, 1.f);
  // The bottom inset is already part of the offset; if the fitter applied it too, it would count
  // twice.
  EXPECT_FALSE(Tarnwick::Components::Runtime::SafeAreaFitter::IsUpdateBottomArea());
  EXPECT_EQ(changes, 2);
  Frames(1);
  EXPECT_EQ(changes, 2);  // no change, no update
  // The safe area is shared screen state and would otherwise carry over into later tests.
  Engine::Screen::ResetSafeArea();
}

TEST(BannerOffsetAlone, WithoutAnAdsManagerThereIsNoBanner) {
  auto* main = Engine::SceneObject::Create("main")->AddComponent<Engine::Camera>();
  // The view starts at 0.3 so that the 0 expected below can only come from the offseter writing it
  // when enabled. No strip camera is set either, so the offseter has to manage with the main one
  // alone.
  main->SetRect(Engine::Rect{0.f, 0.3f, 1.f, 1.f});
  auto* object = Engine::SceneObject::Create("cameras");
  object->SetActive(false);
  auto* offseter = object->AddComponent<BannerOffseter>();
  offseter->Camera = main;
  object->SetActive(true);
  EXPECT_FALSE(offseter->IsBannerShown());
  EXPECT_EQ(main->rect().y, 0.f);
  EXPECT_EQ(ScreenInsetsProvider::scaleFactor, 1.f);
}

}  // namespace
