// The outside-service layer: the call record and its file, stand-in answers,
// clients swapped for fakes, and the main-thread dispatcher.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/content.hpp"
#include "engine/log.hpp"
#include "engine/main_thread.hpp"
#include "engine/player.hpp"
#include "platform/native/app_utility_plugin.hpp"
#include "platform/services/stand_in.hpp"

using namespace Platform::Services;
using Platform::Native::INativeAppUtility;

namespace {

TEST(PlatformRecord, FileHoldsOneJsonLinePerCallWithSecretsMasked) {
  const auto file = std::filesystem::path(::testing::TempDir()) / "calls.jsonl";
  std::string error;
  ASSERT_TRUE(CallRecord::WriteTo(file, error)) << error;
  // The last list names the arguments to mask: the file shows four stars and the last four
  // characters, "****cdef". Add numbers the calls itself, so the 0 passed here is written as 1.
  CallRecord::Add({0, 0, true, "Ondrix", "init", {{"name", "game"}, {"key", "0123456789abcdef"}}, {"key"}});
  // The call passes true for the thread flag, yet the file says "other": Add looks at the thread
  // it runs on. The join makes sure the line is written before the file is closed.
  std::thread([] { CallRecord::Add({0, 0, true, "Ondrix", "logEvent", {{"event", "a"}}, {}}); }).join();
  CallRecord::CloseFile();

  std::ifstream in(file);
  std::string first, second, third;
  std::getline(in, first);
  std::getline(in, second);
  EXPECT_FALSE(std::getline(in, third));
  auto a = nlohmann::json::parse(first);
  EXPECT_EQ(a["seq"], 1);
  EXPECT_EQ(a["client"], "Ondrix");
  EXPECT_EQ(a["args"]["key"], "****cdef");
  EXPECT_EQ(nlohmann::json::parse(second)["thread"], "other");
  EXPECT_EQ(CallRecord::Calls("Ondrix")[0].args["key"], "0123456789abcdef") << "tests see what was sent";
  EXPECT_FALSE(CallRecord::WriteTo("/nonexistent-folder/x.jsonl", error));
  EXPECT_NE(error.find("/nonexistent-folder/x.jsonl"), std::string::npos);
  std::filesystem::remove(file);
}

TEST(PlatformStandIn, AnswersComeFromContentAndBadOnesFallBack) {
  const auto folder = std::filesystem::path(::testing::TempDir()) / "answers";
  std::filesystem::create_directories(folder / "platform");
  std::ofstream(folder / "platform" / "native_utility.json")
      << R"({"preferences": {"IABTCF_TCString": "CP-tcf", "IABTCF_gdprApplies": 1, "wrong": [1]},
            "windowInsets": {"top": "tall"}})";
  Engine::Content::SetFolder(folder);
  // Capturing starts before the clients are made, so warnings raised while they read their answers
  // are caught too.
  Engine::LogCapture log;
  auto utility = Clients::Get<INativeAppUtility>();
  ASSERT_TRUE(utility);
  EXPECT_EQ(utility->GetPreferenceString("IABTCF_TCString"), "CP-tcf");
  EXPECT_EQ(utility->GetPreferenceInt("IABTCF_gdprApplies", -1), 1);
  // An array is no number, so the caller's default of -1 comes back; a missing text gives an empty
  // one.
  EXPECT_EQ(utility->GetPreferenceInt("wrong", -1), -1);
  EXPECT_EQ(utility->GetPreferenceString("missing"), "");
  auto screen = Clients::Get<Platform::Native::INativeScreenUtility>();
  EXPECT_EQ(screen->GetWindowInsetTop(), 0);
  EXPECT_TRUE(log.Contains("/windowInsets/top has the wrong type", Engine::LogLevel::Warning));

  std::ofstream(folder / "platform" / "native_utility.json") << "{ not json";
  // Clients already made would keep their earlier answers. After the reset the next Get makes a
  // new one, which reads the broken file, logs an error and carries on without answers.
  Clients::Reset();
  EXPECT_EQ(Clients::Get<INativeAppUtility>()->GetPreferenceString("IABTCF_TCString"), "");
  EXPECT_TRUE(log.Contains("are not a JSON object", Engine::LogLevel::Error));
  std::filesystem::remove_all(folder);
}

TEST(PlatformStandIn, ClientsCanBeReplacedOrRemoved) {
  struct Fake final : INativeAppUtility {
    std::string GetPreferenceString(std::string_view) override { return "fake"; }
    int GetPreferenceInt(std::string_view, int) override { return 9; }
    void RaiseUncaughtException(std::string_view) override {}
  };
  Clients::Set<INativeAppUtility>(std::make_shared<Fake>());
  EXPECT_EQ(Clients::Get<INativeAppUtility>()->GetPreferenceString("k"), "fake");
  // Setting null is not the same as a reset: Get then returns nothing instead of making the
  // default client, until Reset brings that back.
  Clients::Set<INativeAppUtility>(nullptr);
  EXPECT_FALSE(Clients::Get<INativeAppUtility>());
  Clients::Reset();
  EXPECT_TRUE(Clients::Get<INativeAppUtility>());
}

TEST(PlatformMainThread, PostedWorkRunsInTheNextFrameInOrder) {
  std::vector<int> ran;
  // Joined before the checks, so the three posts are complete and their order is fixed by this one
  // thread.
  std::thread([&] {
    Engine::MainThread::Post([&] { ran.push_back(1); });
    Engine::MainThread::Post([] { throw std::runtime_error("broken callback"); });
    Engine::MainThread::Post([&] {
      ran.push_back(2);
      // Posted while the queue is being run, so it waits for the following frame: the first
      // RunFrame gives 1 and 2, the second adds 3. Work that keeps posting itself therefore can't
      // hold up a frame.
      Engine::MainThread::Post([&] { ran.push_back(3); });
    });
  }).join();
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(Engine::MainThread::Pending(), 3u);
  Engine::LogCapture log;
  Engine::Player::Current().RunFrame();
  // The 2 comes after the callback that throws, so an exception is logged and the rest of the
  // queue still runs.
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  EXPECT_TRUE(log.Contains("broken callback"));
  Engine::Player::Current().RunFrame();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

}  // namespace
