/*
 * Drives the frame-rate and memory display through simulated frames and reads back its labels and
 * values. A sample is taken about every half second, and the first one after a start or a clear
 * sets only the current value. Later ones enter a window of at most 30 samples that feeds the
 * average. The tests also cover stopped time, scene loads and the choice of widget.
 */
#include <gtest/gtest.h>

#include <regex>

#include "debug/analysis_provider.hpp"
#include "engine/routine.hpp"
#include "engine/scene.hpp"
#include "engine/time.hpp"
#include "tests/debug/panel_fixture.hpp"

namespace DebugTests {
namespace {

using D::AnalysisProvider;

class AnalysisTest : public PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    Build([&](Engine::SceneObject& o) { analysis = o.AddComponent<AnalysisProvider>(); });
  }
  // Index 0 is the current rate, 1 the minimum, 2 the maximum and 3 the average.
  std::string Label(int i) const { return analysis->fpsLabel(i)->text(); }
  // One sample interval at 60 frames per second.
  static void Interval() { Frames(30); }
  AnalysisProvider* analysis = nullptr;
};

TEST_F(AnalysisTest, LabelsWaitForTheSecondSample) {
  EXPECT_EQ(Label(0), "FPS: ---");
  EXPECT_EQ(Label(1), "Min: ---");
  EXPECT_EQ(Label(2), "Max: ---");
  EXPECT_EQ(Label(3), "AVG: ---");
  EXPECT_EQ(analysis->currentFPS().Value(), -1);
  Interval();
  EXPECT_EQ(analysis->currentFPS().Value(), 60) << "the first sample feeds only the current value";
  EXPECT_EQ(analysis->windowSize(), 0u);
  EXPECT_EQ(Label(0), "FPS: ---");
  // The largest int is the starting minimum, so the first counted sample always replaces it. The
  // labels show dashes until then.
  EXPECT_EQ(analysis->minFPS().Value(), 2147483647);
  Interval();
  EXPECT_EQ(Label(0), "FPS: 60");
  EXPECT_EQ(Label(1), "Min: 60");
  EXPECT_EQ(Label(2), "Max: 60");
  EXPECT_EQ(Label(3), "AVG: 60");
}

TEST_F(AnalysisTest, TheMovingAverageKeeps30Samples) {
  // One interval more than the window holds, because the first sample is not stored.
  for (int i = 0; i < 31; ++i) Interval();
  EXPECT_EQ(analysis->windowSize(), 30u);
  EXPECT_EQ(analysis->averageFPS().Value(), 60);
  // Ten samples at 30 frames per second push ten 60s out of the window.
  for (int i = 0; i < 10 * 15; ++i) Engine::Player::Current().RunFrame(1.f / 30.f);
  EXPECT_EQ(analysis->windowSize(), 30u);
  EXPECT_EQ(analysis->minFPS().Value(), 30);
  EXPECT_EQ(analysis->maxFPS().Value(), 60);
  // Twenty samples of 60 and ten of 30 add up to 1500, and 1500 / 30 = 50.
  EXPECT_EQ(analysis->averageFPS().Value(), (20 * 60 + 10 * 30) / 30);
}

TEST_F(AnalysisTest, ClearStartsAfresh) {
  for (int i = 0; i < 3; ++i) Interval();
  std::shared_ptr<UI::Button> button;
  // The button is found by its caption. shared_from_this yields a pointer to the base element,
  // hence the cast, which the dynamic_cast before it has already proved valid.
  root().Walk([&](UI::VisualElement& e) {
    if (auto* b = dynamic_cast<UI::Button*>(&e); b && b->text() == "Clear FPS")
      button = std::static_pointer_cast<UI::Button>(e.shared_from_this());
  });
  ASSERT_NE(button, nullptr);
  button->Click();
  EXPECT_EQ(Label(1), "Min: ---");
  EXPECT_EQ(analysis->minFPS().Value(), 2147483647);
  EXPECT_EQ(analysis->currentFPS().Value(), -1);
  // Fifteen frames at 30 per second fill one interval. If that sample counted, the minimum below
  // would be 30 instead of 60.
  for (int i = 0; i < 15; ++i) Engine::Player::Current().RunFrame(1.f / 30.f);  // discarded
  Interval();
  EXPECT_EQ(analysis->minFPS().Value(), 60) << "the first real sample, not 2147483647";
}

TEST_F(AnalysisTest, NoSampleWhileTimeStands) {
  Interval();
  Engine::Time::SetTimeScale(0.f);
  // Two seconds of real frames, enough for four samples, pass with scaled time stopped. The window
  // must stay empty, and the next normal interval then adds exactly one sample.
  Frames(120);
  EXPECT_EQ(analysis->windowSize(), 0u);
  Engine::Time::SetTimeScale(1.f);
  Interval();
  EXPECT_EQ(analysis->windowSize(), 1u);
}

TEST_F(AnalysisTest, AZeroRealTimeIntervalDoesNotDivide) {
  Interval();
  Engine::Time::SetTimeScale(1.f);
  // Frames of no real time: the sample is skipped, nothing divides by zero.
  for (int i = 0; i < 40; ++i) Engine::Player::Current().RunFrame(0.f);
  EXPECT_EQ(analysis->currentFPS().Value(), 60);
}

TEST_F(AnalysisTest, ASceneLoadRestartsSamplingTwoFramesLater) {
  Interval();
  Interval();  // window: 60
  Frames(10);
  // A level loads (its notifications come before the frame's routines), and
  // the frames around it are long.
  Engine::SceneManager::sceneLoaded().Raise(Engine::Scene(), Engine::LoadSceneMode::Single);
  // Taken after the load has been raised, so the restart it scheduled is already counted. The
  // unload in the same frame must not add a second one.
  const std::size_t running = Engine::Routines::RunningCount();
  Engine::SceneManager::sceneUnloaded().Raise(Engine::Scene());
  EXPECT_EQ(Engine::Routines::RunningCount(), running) << "one restart per frame";
  // These long frames stand for the load. Had they counted, the minimum would fall far below 60: a
  // single frame of 0.5 s is only 2 frames per second.
  Engine::Player::Current().RunFrame(2.f);
  Engine::Player::Current().RunFrame(2.f);
  Engine::Player::Current().RunFrame(0.5f);
  Interval();
  Interval();
  EXPECT_EQ(analysis->minFPS().Value(), 60) << "the interval with the load does not count";
}

TEST_F(AnalysisTest, TheWidgetDropdown) {
  auto dropdown = root().Q<UI::DropdownField>("");
  ASSERT_NE(dropdown, nullptr);
  EXPECT_EQ(dropdown->label(), "Widget: ");
  EXPECT_EQ(dropdown->choices, (std::vector<std::string>{"Disable", "Minimalistic", "Extended"}));
  dropdown->SetIndex(1);
  ASSERT_NE(analysis->fpsWidget(), nullptr);
  EXPECT_EQ(analysis->fpsWidget()->parent(), panel->WidgetsContent());
  EXPECT_NE(dynamic_cast<D::Widgets::MinimalisticFPSWidget*>(analysis->fpsWidget()), nullptr);
  // Choosing another widget must remove the previous one from the panel, which the query for the
  // minimalistic type confirms.
  dropdown->SetIndex(2);
  EXPECT_NE(dynamic_cast<D::Widgets::ExtendedFPSWidget*>(analysis->fpsWidget()), nullptr);
  EXPECT_EQ(panel->WidgetsContent()->Query<D::Widgets::MinimalisticFPSWidget>().size(), 0u);
  dropdown->SetIndex(0);
  EXPECT_EQ(analysis->fpsWidget(), nullptr);
  // The choices run from 0 to 2, so 3 is the first invalid index. The failed call must leave no
  // widget behind.
  EXPECT_THROW(analysis->SwitchWidget(3), std::out_of_range);
  EXPECT_EQ(analysis->fpsWidget(), nullptr);
}

TEST_F(AnalysisTest, MemoryFiguresWhileShown) {
  Frames(2);
  // regex_match needs the whole label to fit: one of the three words, then whole megabytes with
  // nothing after the unit.
  const std::regex mb("(Using|Reserved|Total): [0-9]+MB");
  EXPECT_TRUE(std::regex_match(analysis->memoryLabel(0)->text(), mb)) << analysis->memoryLabel(0)->text();
  EXPECT_TRUE(std::regex_match(analysis->memoryLabel(1)->text(), mb)) << analysis->memoryLabel(1)->text();
  EXPECT_TRUE(std::regex_match(analysis->memoryLabel(3)->text(), mb)) << analysis->memoryLabel(3)->text();
  // The allocator reports its figures unless a sanitizer's allocator replaced it.
  EXPECT_EQ(analysis->isSupportedMonoMemeory(), D::ProcessMemory::AllocatedBytes() > 0);
  std::shared_ptr<UI::Label> title;
  root().Walk([&](UI::VisualElement& e) {
    if (auto* l = dynamic_cast<UI::Label*>(&e); l && l->text() == AnalysisProvider::kManagedTitle)
      title = std::static_pointer_cast<UI::Label>(e.shared_from_this());
  });
  EXPECT_NE(title, nullptr) << "the managed group says what it shows";
}

}  // namespace
}  // namespace DebugTests
