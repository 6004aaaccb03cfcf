// Every test starts from a clean engine: no objects, scenes, routines or
// static state left from the test before, and its own data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "engine/application.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"

namespace {

class CleanEngine : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo& info) override {
    Engine::Log::SetTerminalEnabled(false);
    auto dir = std::filesystem::temp_directory_path() /
               ("tw-test-" + std::to_string(::getpid()) + "-" + info.test_suite_name() + "-" + info.name());
    std::string clean;
    for (char c : dir.string()) clean += (c == '/' || std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
    std::filesystem::remove_all(clean);
    Engine::Application::SetPersistentDataPath(clean);
    Engine::Statics::ResetAll();
    folder_ = clean;
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    Engine::Statics::ResetAll();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

 private:
  std::string folder_;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new CleanEngine);
  return RUN_ALL_TESTS();
}
