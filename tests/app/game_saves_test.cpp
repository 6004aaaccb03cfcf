// The game's saves across runs: what a run of the game writes, the next run
// of a fresh process reads back without a fault (every saved class is known
// to the reader before the first file is read).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/application.hpp"
#include "tests/support/process.hpp"

namespace {

namespace fs = std::filesystem;

TEST(GameSaves, TheNextRunReadsEverySaveTheLastOneWrote) {
  const fs::path folder = fs::path(Engine::Application::persistentDataPath());
  fs::create_directories(folder);
  const char* root = std::getenv("TW_SOURCE_DIR");
  const std::vector<std::string> argv = {TW_GAME_BINARY,  "--content", std::string(root ? root : ".") + "/content",
                                         "--data-dir",    (folder / "data").string(),
                                         "--levels",      "1",
                                         "--log-level",   "info"};
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    const TestSupport::Outcome outcome = TestSupport::Execute(argv, folder);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find(", 0 errors logged"), std::string::npos) << outcome.out;
    EXPECT_EQ(outcome.err.find("Cannot load"), std::string::npos) << outcome.err;
    const bool defaults = outcome.err.find("WITH DEFAULT VALUE") != std::string::npos;
    EXPECT_EQ(defaults, run == 1) << "only the first run starts from defaults";
  }
}

}  // namespace
