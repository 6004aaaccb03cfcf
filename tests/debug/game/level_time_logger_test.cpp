// The level timer: one coloured line per level end, an error line when a
// level ends without having started.
#include <gtest/gtest.h>

#include "binding/models/members.hpp"
#include "debug/game/level_time_logger.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"
#include "framework/scenes/world_graph_manager.hpp"
#include "gameplay/level/sections_manager_events.hpp"

namespace DebugTests {
namespace {

using Game::Scripts::Runtime::LevelTimeLogger;

class LevelTimer : public ::testing::Test {
 protected:
  void SetUp() override {
    start->SetName("LevelStarted");
    number->SetValueWithoutNotify(12);
    auto& world = Engine::World::Get();
    world.BeginBuild();
    logger = Engine::SceneObject::Create("Timer")->AddComponent<LevelTimeLogger>();
    logger->_levelStart.SetReference(start);
    logger->_levelNumber.SetReference(number);
    world.EndBuild();
    sink = Engine::Log::AddSink([this](const Engine::LogEntry& entry) { lines.push_back(entry); });
  }
  void TearDown() override { Engine::Log::RemoveSink(sink); }
  static void Complete() {
    Tarnwick::SceneManagement::Runtime::WorldGraphManager::AfterLevelCompletion().Raise(nullptr, nullptr,
                                                                                        Engine::Scene{});
  }

  std::shared_ptr<Tarnwick::MVVM::Runtime::VoidEvent> start = std::make_shared<Tarnwick::MVVM::Runtime::VoidEvent>();
  std::shared_ptr<Tarnwick::MVVM::Runtime::Members::IntProperty> number =
      std::make_shared<Tarnwick::MVVM::Runtime::Members::IntProperty>();
  LevelTimeLogger* logger = nullptr;
  std::vector<Engine::LogEntry> lines;
  int sink = 0;
};

TEST(LevelTimeLine, ColoursTheNumberTheResultAndTheWholeLine) {
  EXPECT_EQ(LevelTimeLogger::FormatLine(7, 12.345, true),
            "<color=#00ffff>Level <color=#ffeb04>7</color> took 12.35 s: <color=#00ff00>won</color></color>");
  EXPECT_EQ(LevelTimeLogger::FormatLine(3, 0.0, false),
            "<color=#00ffff>Level <color=#ffeb04>3</color> took 0.00 s: <color=#ff0000>failed</color></color>");
}

TEST_F(LevelTimer, AFailedLevelBeforeAnyStartLogsTheErrorLineOnly) {
  Game::Scripts::Runtime::Level::SectionsManagerEvents::LevelFailed.Raise();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, Engine::LogLevel::Error);
  EXPECT_EQ(lines[0].message, LevelTimeLogger::NotStartedLine);
}

TEST_F(LevelTimer, OneLinePerLevelEndFromItsStart) {
  start->Invoke();
  Complete();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, Engine::LogLevel::Info);
  EXPECT_NE(lines[0].message.find("<color=#ffeb04>12</color>"), std::string::npos) << lines[0].message;
  EXPECT_NE(lines[0].message.find("<color=#00ff00>won</color>"), std::string::npos) << lines[0].message;

  Complete();  // measured once: the second end has no start
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].message, LevelTimeLogger::NotStartedLine);

  start->Invoke();
  Game::Scripts::Runtime::Level::SectionsManagerEvents::LevelFailed.Raise();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[2].message.find("<color=#ff0000>failed</color>"), std::string::npos) << lines[2].message;

  logger->SetEnabled(false);
  start->Invoke();
  Complete();
  EXPECT_EQ(lines.size(), 3u) << "a disabled timer hears nothing";
}

}  // namespace
}  // namespace DebugTests
