// The game's command line: values that would run for ever or write where the
// user did not ask are refused with a message naming the flag.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/application.hpp"
#include "tests/support/process.hpp"

namespace {

namespace fs = std::filesystem;

class GameCommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(Engine::Application::persistentDataPath());
    fs::create_directories(folder_);
    // Where the game's default data folder would land.
    home_ = folder_ / "home";
    // Replaces any value already set. The folder itself is not created, so finding it after the
    // runs means that something wrote there.
    setenv("XDG_DATA_HOME", home_.c_str(), 1);
  }
  // Removes the variable instead of restoring an earlier value, so later tests in this process see
  // it unset.
  void TearDown() override { unsetenv("XDG_DATA_HOME"); }

  // Puts the case's arguments after the binary and the content folder. Without TW_SOURCE_DIR the
  // content is looked for under the current directory.
  TestSupport::Outcome Run(std::vector<std::string> args) {
    const char* root = std::getenv("TW_SOURCE_DIR");
    std::vector<std::string> argv = {TW_GAME_BINARY, "--content", std::string(root ? root : ".") + "/content"};
    argv.insert(argv.end(), args.begin(), args.end());
    return TestSupport::Execute(argv, folder_);
  }

  fs::path folder_;
  fs::path home_;
};

TEST_F(GameCommandLine, RefusesValuesOutsideTheirRange) {
  // Each message is matched as a part of the error output, so the two cases that give just a flag
  // name leave the rest of the wording open.
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      // Without the check "nan" passed the range and the run never ended.
      {{"--levels", "1", "--level-seconds", "nan"}, "--level-seconds: Value nan is not a number from 0 to 3600"},
      {{"--levels", "1", "--level-seconds", "inf"}, "--level-seconds: Value inf is not a number from 0 to 3600"},
      {{"--levels", "1", "--level-seconds", "-1"}, "--level-seconds: Value -1 is not a number from 0 to 3600"},
      {{"--levels", "1", "--level-seconds", "1e999"}, "--level-seconds: Value 1e999 is not a number from 0 to 3600"},
      {{"--seed", "-1"}, "--seed: Value -1 is not a whole number from 0"},
      {{"--frames", "-1"}, "--frames: Value -1 not in range"},
      {{"--frames", "nan"}, "--frames"},
      {{"--levels", "inf"}, "--levels"},
      {{"--data-dir", ""}, "game: --data-dir: an empty path names no folder"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    // The seed case, for example, runs with --seed -1 --frames 5 --data-dir and the test's own
    // data folder.
    args.insert(args.end(), {"--frames", "5"});
    // The empty --data-dir must stay the sole one given, or a second value could hide it.
    if (c.args[0] != "--data-dir") args.insert(args.end(), {"--data-dir", (folder_ / "data").string()});
    const TestSupport::Outcome run = Run(args);
    EXPECT_NE(run.status, 0) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "") << c.message << ": the game did not run";
  }
  // Checked after all the cases, so a write by any one of them shows.
  EXPECT_FALSE(fs::exists(home_)) << "nothing was written to the default data folder";

  // The counterpart to the refusals: the same flags with values in range must run, which shows
  // that the values above were refused and not the flags.
  const TestSupport::Outcome valid = Run({"--frames", "2", "--level-seconds", "0.5", "--seed", "7", "--data-dir",
                                          (folder_ / "data").string()});
  EXPECT_EQ(valid.status, 0) << valid.err;
  EXPECT_NE(valid.out.find("ran 2 frames"), std::string::npos) << valid.out;
}

}  // namespace
