#include <gtest/gtest.h>

#include <thread>

#include "debug/logger_provider.hpp"
#include "engine/clock.hpp"
#include "engine/log.hpp"
#include "engine/ui/clipboard.hpp"
#include "tests/debug/panel_fixture.hpp"

namespace DebugTests {
namespace {

using D::LoggerProvider;
using D::LogType;
using D::StyleClasses;

class LogsTest : public PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    // 13:45:09 local time.
    Engine::LocalClock::SetUtcOffset([](Engine::LocalClock::TimePoint) { return 0L; });
    Engine::LocalClock::SetSource([] { return Engine::LocalClock::TimePoint(std::chrono::seconds(13 * 3600 + 45 * 60 + 9)); });
    Build([&](Engine::SceneObject& o) { logs = o.AddComponent<LoggerProvider>(); });
    Frame();
    ASSERT_TRUE(logs->EnableState()) << "the only tab, in a shown panel";
  }
  void TearDown() override {
    Engine::LocalClock::Reset();
    PanelFixture::TearDown();
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (auto& m : logs->viewer()->messages()) out.push_back(m->Message);
    return out;
  }
  std::vector<D::LogElement*> Rows() const {
    std::vector<D::LogElement*> out;
    for (auto& row : logs->viewer()->logsView().rows())
      if (row.bound) out.push_back(static_cast<D::LogElement*>(row.element.get()));
    return out;
  }
  LoggerProvider* logs = nullptr;
};

TEST_F(LogsTest, CapturesTheEngineLogWithKindsAndCounters) {
  Engine::Debug::Log("hello");
  Engine::Debug::LogWarning("careful");
  Engine::Debug::LogError("broken");
  Engine::Debug::LogException(std::runtime_error("thrown"));
  EXPECT_EQ(logs->InfoCount.Value(), 1);
  EXPECT_EQ(logs->WarningCount.Value(), 1);
  EXPECT_EQ(logs->ErrorCount.Value(), 2);
  ASSERT_EQ(logs->messages().size(), 4u);
  EXPECT_EQ(logs->messages().back()->LogType_, LogType::Exception);
  EXPECT_EQ(logs->messages().front()->TimeMessage(), "[13:45:09]");
  EXPECT_EQ(logs->messages().front()->TypeMessage(), "[Log]");
  EXPECT_NE(logs->messages().front()->GUID, logs->messages().back()->GUID);

  // Types outside the five belong to no kind.
  logs->LogMessage("odd", "", static_cast<LogType>(9));
  EXPECT_EQ(logs->InfoCount.Value() + logs->WarningCount.Value() + logs->ErrorCount.Value(), 4);
  logs->InfoFilterEnabled.SetValue(false);
  logs->WarningFilterEnabled.SetValue(false);
  logs->ErrorFilterEnabled.SetValue(false);
  EXPECT_EQ(Shown(), std::vector<std::string>{"odd"});
  EXPECT_STREQ(LoggerProvider::TypeClass(static_cast<LogType>(9)), StyleClasses::infoLogType);
}

TEST_F(LogsTest, TheStoreKeepsTheNewest1500) {
  logs->LogMessage("first", "", LogType::Warning);
  for (int i = 0; i < 1499; ++i) logs->LogMessage("info", "", LogType::Log);
  EXPECT_EQ(logs->messages().size(), 1500u);
  EXPECT_EQ(logs->WarningCount.Value(), 1);
  EXPECT_EQ(Shown().front(), "first");
  logs->LogMessage("1501st", "", LogType::Log);
  EXPECT_EQ(logs->messages().size(), 1500u);
  EXPECT_EQ(logs->WarningCount.Value(), 0) << "the dropped message's kind counts down";
  EXPECT_EQ(logs->InfoCount.Value(), 1500);
  EXPECT_EQ(Shown().size(), 1500u);
  EXPECT_EQ(Shown().front(), "info") << "the dropped message leaves the shown list";
}

TEST_F(LogsTest, CountersShow999PlusFrom1000) {
  EXPECT_EQ(D::LogsTypeCounter::Format(0), "0");
  EXPECT_EQ(D::LogsTypeCounter::Format(999), "999");
  EXPECT_EQ(D::LogsTypeCounter::Format(1000), "999+");
  EXPECT_EQ(D::LogsTypeCounter::Format(1499), "999+");
  for (int i = 0; i < 999; ++i) logs->LogMessage("e", "", LogType::Error);
  auto counters = logs->countersContent()->Query<D::LogsTypeCounter>();
  ASSERT_EQ(counters.size(), 3u);  // info, warning, error
  EXPECT_EQ(counters[2]->label().text(), "999");
  logs->LogMessage("e", "", LogType::Error);
  EXPECT_EQ(counters[2]->label().text(), "999+");
  EXPECT_EQ(counters[0]->label().text(), "0");
  EXPECT_EQ(logs->countersContent()->name(), "LogsCountersContent");
}

TEST_F(LogsTest, CountersFreezeWhileTheTabIsNotVisible) {
  logs->LogMessage("a", "", LogType::Log);
  auto counters = logs->countersContent()->Query<D::LogsTypeCounter>();
  EXPECT_EQ(counters[0]->label().text(), "1");
  panel->ToggleDrawing();  // hide
  logs->LogMessage("b", "", LogType::Log);
  EXPECT_EQ(counters[0]->label().text(), "1");
  panel->ToggleDrawing();
  EXPECT_EQ(counters[0]->label().text(), "2");
}

TEST_F(LogsTest, FiltersHideAndRestoreInCaptureOrder) {
  logs->LogMessage("i1", "", LogType::Log);
  logs->LogMessage("w1", "", LogType::Warning);
  logs->LogMessage("i2", "", LogType::Log);
  logs->LogMessage("w2", "", LogType::Warning);
  logs->WarningFilterEnabled.SetValue(false);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"i1", "i2"}));
  logs->LogMessage("w3", "", LogType::Warning);
  EXPECT_EQ(logs->WarningCount.Value(), 3) << "the counter keeps counting";
  EXPECT_EQ(Shown(), (std::vector<std::string>{"i1", "i2"}));
  logs->WarningFilterEnabled.SetValue(true);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"i1", "w1", "i2", "w2", "w3"}));

  // The header while the tab is active: clear, info, split, warning, split, error.
  auto& right = panel->GetContentsHeader()->RightContainer();
  ASSERT_EQ(right.childCount(), 6u);
  EXPECT_EQ(right.ElementAt(0)->name(), "LogsHeader-Clear");
  EXPECT_TRUE(right.ElementAt(2)->ClassListContains(StyleClasses::verticallSplitLineAlternative));
  auto* warningButton = static_cast<UI::Button*>(right.ElementAt(3));
  EXPECT_TRUE(warningButton->ClassListContains(StyleClasses::selected));
  warningButton->Click();
  EXPECT_FALSE(logs->WarningFilterEnabled.Value());
  EXPECT_FALSE(warningButton->ClassListContains(StyleClasses::selected));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"i1", "i2"}));

  panel->ToggleDrawing();  // the header empties
  EXPECT_EQ(right.childCount(), 0u);
}

TEST_F(LogsTest, RowsShowPreviewsAndSelectionFillsTheDetails) {
  const std::string longLine(200, 'x');
  const std::string longTrace(150, 's');
  logs->LogMessage(longLine + "\nsecond line", longTrace + "\nframe 2", LogType::Error);
  logs->LogMessage("no trace", "", LogType::Log);
  auto& first = *logs->messages().front();
  EXPECT_EQ(first.MessagePreview(), std::string(180, 'x'));
  EXPECT_EQ(first.StackTracePreview(), std::string(120, 's'));
  Frame();
  auto rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->messageLabel().text(), "[13:45:09] " + std::string(180, 'x'));
  EXPECT_TRUE(rows[0]->typeIndicator().ClassListContains(StyleClasses::errorLogType));
  EXPECT_TRUE(rows[0]->ClassListContains(StyleClasses::divisible2Log));
  EXPECT_FALSE(rows[1]->ClassListContains(StyleClasses::divisible2Log));
  EXPECT_TRUE(rows[1]->stackTraceLabel().ClassListContains(StyleClasses::hidden));
  EXPECT_FALSE(rows[0]->stackTraceLabel().ClassListContains(StyleClasses::hidden));

  auto* viewer = logs->viewer();
  EXPECT_FALSE(viewer->copyButton().enabledSelf());
  rows[0]->Click();
  EXPECT_TRUE(rows[0]->ClassListContains(StyleClasses::selectedLog));
  EXPECT_TRUE(viewer->copyButton().enabledSelf());
  EXPECT_EQ(viewer->messageDetails().text(), "[13:45:09] [Error]\n" + longLine + "\nsecond line");
  EXPECT_EQ(viewer->stackTraceDetails().text(), longTrace + "\nframe 2");

  viewer->copyButton().Click();
  EXPECT_EQ(Engine::GUIUtility::systemCopyBuffer(),
            "[13:45:09] [Error] " + longLine + "\nsecond line\n\r\n\r" + longTrace + "\nframe 2");
  EXPECT_FALSE(viewer->copyButton().enabledSelf()) << "disabled until another row is clicked";
  EXPECT_EQ(viewer->LastSelectedMessage()->Message, first.Message) << "the selection stays";

  rows[1]->Click();
  EXPECT_FALSE(rows[0]->ClassListContains(StyleClasses::selectedLog));
  EXPECT_TRUE(viewer->copyButton().enabledSelf());

  // A filter that hides the selected message clears the selection.
  logs->InfoFilterEnabled.SetValue(false);
  EXPECT_EQ(viewer->LastSelectedMessage(), nullptr);
  EXPECT_EQ(viewer->messageDetails().text(), "");
  EXPECT_FALSE(viewer->copyButton().enabledSelf());
}

TEST_F(LogsTest, PreviewsCountUtf16Units) {
  // 179 ASCII letters then a character outside the basic plane (two units): it does not fit.
  logs->LogMessage(std::string(179, 'a') + "\xF0\x9F\x98\x80" + "tail", "", LogType::Log);
  EXPECT_EQ(logs->messages().back()->MessagePreview(), std::string(179, 'a'));
  logs->LogMessage("", "", LogType::Log);
  EXPECT_EQ(logs->messages().back()->MessagePreview(), "");
}

TEST_F(LogsTest, ClearEmptiesEverything) {
  logs->LogMessage("a", "", LogType::Error);
  logs->LogMessage("b", "", LogType::Warning);
  Frame();
  ASSERT_FALSE(Rows().empty());
  Rows()[0]->Click();
  int updates = 0;
  logs->onLogUpdate.Add([&] { ++updates; });
  static_cast<UI::Button*>(panel->GetContentsHeader()->RightContainer().ElementAt(0))->Click();
  EXPECT_EQ(updates, 1);
  EXPECT_TRUE(logs->messages().empty());
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(logs->ErrorCount.Value() + logs->WarningCount.Value() + logs->InfoCount.Value(), 0);
  EXPECT_EQ(logs->viewer()->LastSelectedMessage(), nullptr);
}

TEST_F(LogsTest, ErrorsFlashTheNotifier) {
  auto* notifier = logs->notifier();
  ASSERT_EQ(notifier->parent(), panel->WidgetsContent());
  EXPECT_EQ(notifier->pickingMode, UI::PickingMode::Ignore);
  logs->LogMessage("w", "", LogType::Warning);
  EXPECT_FALSE(notifier->flashing());
  logs->LogMessage("e", "", LogType::Error);
  EXPECT_TRUE(notifier->flashing());
  EXPECT_EQ(notifier->style().backgroundImageTint->a, 0.f);
  Frames(15);  // a quarter second: the first blink's top
  EXPECT_NEAR(notifier->style().backgroundImageTint->a, 0.5f, 1e-3f);
  logs->LogMessage("e2", "", LogType::Assert);
  EXPECT_EQ(notifier->style().backgroundImageTint->a, 0.f) << "a second error restarts the flash";
  Frames(70);
  EXPECT_FALSE(notifier->flashing());
  EXPECT_NEAR(notifier->style().backgroundImageTint->a, 0.f, 1e-3f);
}

TEST_F(LogsTest, ALineFromAnotherThreadIsShownOnTheNextFrame) {
  std::thread worker([] { Engine::Debug::LogWarning("from a worker"); });
  worker.join();
  EXPECT_TRUE(logs->messages().empty()) << "not on the writer's thread";
  EXPECT_EQ(D::LogEvents::pending(), 1u);
  Frame();
  ASSERT_EQ(logs->messages().size(), 1u);
  EXPECT_EQ(logs->messages().back()->Message, "from a worker");
  EXPECT_EQ(logs->messages().back()->LogType_, LogType::Warning);
}

TEST_F(LogsTest, ALineLoggedWhileHandlingALineDoesNotRecurse) {
  int depth = 0, maxDepth = 0;
  D::LogEvents::logMessageReceived().Add([&](const std::string&, const std::string&, LogType) {
    ++depth;
    maxDepth = std::max(maxDepth, depth);
    Engine::Debug::Log("echo");  // would come straight back
    --depth;
  });
  Engine::Debug::Log("start");
  EXPECT_EQ(maxDepth, 1);
  EXPECT_EQ(logs->messages().size(), 1u);
  Frame();  // the echo arrives, and echoes once more for the next frame
  EXPECT_EQ(maxDepth, 1);
  EXPECT_EQ(logs->messages().size(), 2u);
  EXPECT_EQ(logs->messages().back()->Message, "echo");
}

TEST_F(LogsTest, AListAtTheBottomFollowsNewLines) {
  for (int i = 0; i < 60; ++i) logs->LogMessage("line " + std::to_string(i), "", LogType::Log);
  Frames(2);
  auto& scroll = logs->viewer()->logsView().scrollView();
  EXPECT_GT(scroll.scrollOffset().y, 0.f);
  bool lastShown = false;
  for (auto* row : Rows()) lastShown = lastShown || row->Message()->Message == "line 59";
  EXPECT_TRUE(lastShown);

  // Scrolled up, the list stays where it is.
  scroll.SetScrollOffset(Engine::Vector2(0.f, 0.f));
  Frame();
  logs->LogMessage("line 60", "", LogType::Log);
  Frames(2);
  EXPECT_EQ(scroll.scrollOffset().y, 0.f);
}

TEST_F(LogsTest, LinesBeforeTheTabOpensAreShownWhenItOpens) {
  panel->ToggleDrawing();
  logs->LogMessage("while hidden", "", LogType::Log);
  EXPECT_FALSE(logs->viewer()->canUpdateVisual());
  panel->ToggleDrawing();
  Frame();
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_EQ(Rows()[0]->Message()->Message, "while hidden");
}

}  // namespace
}  // namespace DebugTests
