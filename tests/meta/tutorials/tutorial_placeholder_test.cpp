// The tutorial overlay, the lifting of a control above it, the button
// tutorial and its rules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/content.hpp"
#include "engine/log.hpp"
#include "framework/saving/save_system.hpp"
#include "framework/saving/static_container.hpp"
#include "meta/tutorials/tutorial_placeholder.hpp"
#include "tests/meta/meta_test_support.hpp"

namespace {

using namespace MetaTests;
using namespace Game::Scripts::Runtime::Tutorials;
using Engine::UI::Canvas;
using Engine::UI::CanvasGroup;
using Engine::UI::GraphicRaycaster;
using Tarnwick::Saving::Runtime::SaveSystem;
using Tarnwick::Saving::Runtime::StaticContainer;

// A rule whose verdict the test sets and reports.
class FakeRule final : public TutorialRule {
  ENGINE_TYPE(FakeRule)
 public:
  const Engine::TypeInfo& GetType() const override { return StaticType(); }
  bool Pass() const override { return pass; }
  void Track() override { ++tracked; }
  void Untrack() override { ++untracked; }
  // Hands back the same object instead of a copy, so that the test's handle still controls the
  // rule if the tutorial works on clones. This needs `self`, which NewRule sets; on a rule made
  // otherwise the lock yields null.
  std::shared_ptr<TutorialRule> Clone() const override { return self.lock(); }
  // The verdict is stored before it is sent, so a listener that calls Pass while handling the
  // update gets the same answer. The update goes out whether or not the rule is tracked, which
  // lets a test prove that a tutorial has stopped listening.
  void Report(bool state) {
    pass = state;
    UpdateRequest(state);
  }
  bool pass = false;
  // Calls are counted instead of kept as a flag, so tracking twice would be noticed.
  int tracked = 0;
  int untracked = 0;
  // Weak on purpose: a shared pointer to itself would keep the rule alive for ever.
  std::weak_ptr<FakeRule> self;
};
ENGINE_REGISTER(FakeRule, "Tests.FakeRule", "Tests", .Base<TutorialRule>())

std::shared_ptr<FakeRule> NewRule(bool pass) {
  auto rule = std::make_shared<FakeRule>();
  rule->pass = pass;
  rule->self = rule;
  return rule;
}

// Gives each test a save container and one overlay with a fade of one second, so elapsed time
// reads directly as the fraction of the fade. Tests drive it with Frames(count, step) and look at
// the canvas group, the overlay canvas and the lifted target.
class Tutorials : public TweenFixture {
 protected:
  void SetUp() override {
    TweenFixture::SetUp();
    container = Engine::Asset::CreateInstance<StaticContainer>();
    SaveSystem::SetContainer(container);
    auto* object = Engine::SceneObject::Create("Overlay");
    // The overlay is built while inactive, so its canvas, canvas group and fade length are all in
    // place when it is first enabled. The sorting layer 7 serves as a recognisable value that a
    // lifted canvas must take over.
    object->SetActive(false);
    overlayCanvas = object->AddComponent<Canvas>();
    overlayCanvas->sortingLayerID = 7;
    group = object->AddComponent<CanvasGroup>();
    overlay = object->AddComponent<TutorialPlaceholder>();
    overlay->_fadeDuration = 1.f;
    object->SetActive(true);
  }
  void TearDown() override { SaveSystem::SetContainer(nullptr); }

  // A button tutorial lifting `target`, on an inactive object.
  TutorialPlaceholderButton* NewButtonTutorial(std::vector<std::shared_ptr<TutorialRule>> rules) {
    // Each call makes a new target and button and points the fixture's members at them, so after a
    // second call `target` belongs to the newer tutorial.
    target = Engine::SceneObject::Create("Target");
    button = target->AddComponent<Engine::UI::Button>();
    auto* object = Engine::SceneObject::Create("Tutorial");
    object->SetActive(false);
    auto* tutorial = object->AddComponent<TutorialPlaceholderButton>();
    tutorial->_saveID = Tarnwick::Saving::Runtime::SaveID("tutorial.build");
    tutorial->_button = button;
    tutorial->_targetObject = target;
    tutorial->_rules = std::move(rules);
    return tutorial;
  }

  StaticContainer* container = nullptr;
  Canvas* overlayCanvas = nullptr;
  CanvasGroup* group = nullptr;
  TutorialPlaceholder* overlay = nullptr;
  Engine::SceneObject* target = nullptr;
  Engine::UI::Button* button = nullptr;
};

TEST_F(Tutorials, TheOverlayStartsHiddenAndFadesInAndOut) {
  EXPECT_EQ(TutorialPlaceholder::Instance(), overlay);
  // Four frames of 0.5 s run for twice the fade length, which is enough to reveal a fade that
  // started by itself.
  Frames(4, 0.5f);
  EXPECT_EQ(group->alpha, 0.f);
  EXPECT_FALSE(group->blocksRaycasts);
  EXPECT_FALSE(overlayCanvas->enabled());

  // Input blocking and the canvas switch on within the call, while the alpha starts from 0 and
  // needs frames: 2 x 0.25 s is half of the fade, and the next full second runs past its end,
  // where the alpha stays at 1.
  overlay->SetEnable();
  EXPECT_TRUE(group->blocksRaycasts);
  EXPECT_TRUE(overlayCanvas->enabled());
  EXPECT_EQ(group->alpha, 0.f);
  Frames(2, 0.25f);
  EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
  Frames(2, 0.5f);
  EXPECT_EQ(group->alpha, 1.f);

  // Fading out has the reverse order: the alpha falls first, and the canvas and the input blocking
  // go off when the fade has ended.
  overlay->SetDisable();
  Frames(2, 0.25f);
  EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
  EXPECT_TRUE(group->blocksRaycasts) << "input is taken until the fade ends";
  Frames(2, 0.5f);
  EXPECT_EQ(group->alpha, 0.f);
  EXPECT_FALSE(group->blocksRaycasts);
  EXPECT_FALSE(overlayCanvas->enabled());
}

TEST_F(Tutorials, ANewerFadeCancelsTheOlderOneWithItsCallback) {
  overlay->SetEnable();
  Frames(3, 0.5f);
  overlay->SetDisable();
  // The fade-out is interrupted halfway. The following 2 s are longer than the half second it had
  // left, so its closing callback would have fired by now if it had not been cancelled.
  Frames(2, 0.25f);
  overlay->SetEnable();
  Frames(4, 0.5f);
  EXPECT_EQ(group->alpha, 1.f);
  EXPECT_TRUE(group->blocksRaycasts) << "the cancelled fade-out never switched the overlay off";
  EXPECT_TRUE(overlayCanvas->enabled());
}

TEST_F(Tutorials, AFadeOfNoLengthEndsAtOnce) {
  // With no duration the end values have to be applied inside the call itself, including the
  // switch-off that otherwise follows the fade. No frame is run here for that reason.
  overlay->_fadeDuration = 0.f;
  overlay->SetEnable();
  EXPECT_EQ(group->alpha, 1.f);
  overlay->SetDisable();
  EXPECT_EQ(group->alpha, 0.f);
  EXPECT_FALSE(group->blocksRaycasts);
}

TEST_F(Tutorials, APassingRuleShowsTheOverlayAndLiftsTheTargetFromTheNextFrame) {
  auto rule = NewRule(true);
  auto* tutorial = NewButtonTutorial({rule});
  tutorial->gameObject()->SetActive(true);
  EXPECT_EQ(rule->tracked, 1);
  // Shown is an optional: it is empty before the first decision, so comparing with an engaged true
  // also proves that a decision was made.
  EXPECT_EQ(tutorial->Shown(), std::optional<bool>(true));
  EXPECT_TRUE(group->blocksRaycasts);
  EXPECT_EQ(target->GetComponent<Canvas>(), nullptr) << "the lift waits a frame";
  // The two frames perform the delayed lift and also bring the fade to 0.5. The added canvas sorts
  // at 100 on layer 7, the layer of the overlay canvas, and the raycaster comes with it so that
  // the control can still be pressed.
  Frames(2, 0.25f);
  const Canvas* lifted = target->GetComponent<Canvas>();
  ASSERT_NE(lifted, nullptr);
  EXPECT_TRUE(lifted->overrideSorting);
  EXPECT_EQ(lifted->sortingOrder, 100);
  EXPECT_EQ(lifted->sortingLayerID, 7);
  EXPECT_NE(target->GetComponent<GraphicRaycaster>(), nullptr);
  EXPECT_NEAR(group->alpha, 0.5f, 1e-4f);
}

TEST_F(Tutorials, PressingTheLiftedButtonCompletesForGood) {
  auto rule = NewRule(true);
  auto* tutorial = NewButtonTutorial({rule});
  tutorial->gameObject()->SetActive(true);
  Frames(3, 0.5f);
  ASSERT_TRUE(tutorial->Lifted());

  // The click stores the completion and takes the canvas and the raycaster off the target within
  // the call; the overlay's fade-out still needs the frames below.
  ASSERT_TRUE(button->Click());
  EXPECT_TRUE(container->GetBool("tutorial.build", false));
  EXPECT_EQ(tutorial->Shown(), std::optional<bool>(false));
  EXPECT_EQ(target->GetComponent<Canvas>(), nullptr);
  EXPECT_EQ(target->GetComponent<GraphicRaycaster>(), nullptr);
  Frames(3, 0.5f);
  EXPECT_EQ(group->alpha, 0.f);
  EXPECT_FALSE(group->blocksRaycasts);

  // Two ways back are tried, enabling again and a passing rule report. The stored completion has
  // to win over both.
  tutorial->SetEnabled(false);
  tutorial->SetEnabled(true);
  rule->Report(true);
  Frames(2, 0.5f);
  EXPECT_EQ(tutorial->Shown(), std::optional<bool>(false));
  EXPECT_FALSE(group->blocksRaycasts);
  EXPECT_EQ(target->GetComponent<Canvas>(), nullptr);
}

TEST_F(Tutorials, DisablingAndReEnablingWithinAFrameLiftsAgainAFrameLater) {
  auto* tutorial = NewButtonTutorial({NewRule(true)});
  tutorial->gameObject()->SetActive(true);
  Frames(1);
  ASSERT_TRUE(tutorial->Lifted());
  Engine::LogCapture logs;
  // Disabling removes the lift at once, but enabling again still waits a frame to add it. Were the
  // old canvas still there at that point, the new lift would meet it, so the test asks for no
  // logged error and exactly one canvas.
  tutorial->SetEnabled(false);
  tutorial->SetEnabled(true);
  EXPECT_FALSE(tutorial->Lifted());
  Frames(1);
  EXPECT_TRUE(tutorial->Lifted());
  EXPECT_EQ(logs.Count(Engine::LogLevel::Error), 0u);
  int canvases = 0;
  for (const Engine::Component* c : target->GetComponents<Canvas>()) canvases += c != nullptr;
  EXPECT_EQ(canvases, 1);
}

TEST_F(Tutorials, ASecondLiftOfALiftedTargetIsOnlyLogged) {
  auto* tutorial = NewButtonTutorial({NewRule(true)});
  tutorial->gameObject()->SetActive(true);
  Frames(1);
  ASSERT_TRUE(tutorial->Lifted());
  Engine::LogCapture logs;
  // Calls the lift directly, past the tutorial's own bookkeeping. It is carried out a frame later,
  // which is why the log is read after Frames(1).
  tutorial->SetupTutorialElements(target);
  Frames(1);
  EXPECT_TRUE(logs.Contains("still carries the canvas of an earlier lift", Engine::LogLevel::Error));
  int canvases = 0;
  for (const Engine::Component* c : target->GetComponents<Canvas>()) canvases += c != nullptr;
  EXPECT_EQ(canvases, 1);
}

TEST_F(Tutorials, EachRuleReportDecidesAndAnyPassingRuleShowsOnEnabling) {
  struct Case {
    const char* what;
    bool first, second;
    bool shown;
  };
  const Case cases[] = {{"none passes", false, false, false},
                        {"the second passes", false, true, true},
                        {"both pass", true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* tutorial = NewButtonTutorial({NewRule(c.first), NewRule(c.second)});
    tutorial->gameObject()->SetActive(true);
    // On enabling, the rules are combined as an "or": one passing rule is enough, whichever
    // position it has.
    EXPECT_EQ(tutorial->Shown(), std::optional<bool>(c.shown));
    Engine::Destroy(tutorial->gameObject());
    Frames(1);
  }

  auto passing = NewRule(true);
  auto failing = NewRule(false);
  auto* tutorial = NewButtonTutorial({passing, failing});
  tutorial->gameObject()->SetActive(true);
  // After enabling, a report is taken as the whole answer and the other rules are not asked again.
  // The false from the second rule hides although the first still passes, and the true that
  // follows shows again: the latest report decides.
  failing->Report(false);
  EXPECT_EQ(tutorial->Shown(), std::optional<bool>(false)) << "one report hides, whatever the others say";
  passing->Report(true);
  EXPECT_EQ(tutorial->Shown(), std::optional<bool>(true));

  tutorial->SetEnabled(false);
  EXPECT_EQ(passing->untracked, 1);
  passing->Report(true);
  EXPECT_EQ(tutorial->Shown(), std::optional<bool>(false)) << "no longer listening";
}

TEST_F(Tutorials, WithoutAnOverlayNothingShowsAndAHiddenFirstDecisionLeavesTheOverlayAlone) {
  auto* tutorial = NewButtonTutorial({NewRule(false)});
  overlay->SetEnable();
  tutorial->gameObject()->SetActive(true);
  EXPECT_EQ(tutorial->Shown(), std::optional<bool>(false));
  EXPECT_TRUE(group->blocksRaycasts) << "the first decision does not fade the shared overlay";

  // Destroyed immediately, because the next tutorial is enabled in this same frame and must not
  // find the shared instance.
  Engine::DestroyImmediate(overlay->gameObject());
  auto* orphan = NewButtonTutorial({NewRule(true)});
  orphan->gameObject()->SetActive(true);
  // Accepts both an undecided state and a decided "hidden"; what matters is that a passing rule
  // shows nothing and lifts nothing without an overlay.
  EXPECT_FALSE(orphan->Shown().value_or(false));
  Frames(1);
  EXPECT_FALSE(orphan->Lifted());
}

TEST(TutorialOverlayPrefab, BuildsHiddenAndBecomesTheSharedOverlay) {
  // This test does not derive from the tween fixture, so it sets up the tween settings and engines
  // itself before an overlay exists that could fade.
  Engine::Asset::CreateInstance<Tarnwick::Tweening::Runtime::TweeningProjectSettings>();
  Tarnwick::Tweening::Runtime::TweenEngines::InitRuntimeEngines();
  // Without the environment variable, the content folder is looked up relative to the working
  // directory.
  const char* source = std::getenv("TW_SOURCE_DIR");
  Engine::Content::SetFolder(std::filesystem::path(source ? source : ".") / "content");
  // The capture starts before the prefab is loaded, so the final count of zero covers errors from
  // loading and instantiating as well as from the fades.
  Engine::LogCapture logs;
  auto* prefab = Engine::Content::Load<Engine::Prefab>("prefabs/tutorials/tutorial_overlay");
  ASSERT_NE(prefab, nullptr);
  Engine::SceneObject* object = Engine::Instantiate(prefab);
  ASSERT_NE(object, nullptr);
  TutorialPlaceholder* overlay = TutorialPlaceholder::Instance();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->gameObject(), object);
  auto* group = object->GetComponent<CanvasGroup>();
  // The fade length comes from the prefab here, so it has to fit into 30 frames of the default
  // step for the checks below to hold.
  Frames(30);
  EXPECT_EQ(group->alpha, 0.f);
  EXPECT_FALSE(group->blocksRaycasts);
  overlay->SetEnable();
  Frames(30);
  EXPECT_EQ(group->alpha, 1.f);
  EXPECT_TRUE(group->blocksRaycasts);
  EXPECT_TRUE(object->GetComponent<Canvas>()->enabled());
  EXPECT_EQ(logs.Count(Engine::LogLevel::Error), 0u);
}

}  // namespace
