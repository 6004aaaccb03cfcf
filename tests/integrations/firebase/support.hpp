#pragma once
// A content folder of the test's own for the outside clients' answers and
// resource assets; the previous folder comes back afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/content.hpp"
#include "platform/services/stand_in.hpp"

namespace FirebaseTest {

class AnswersFolder {
 public:
  AnswersFolder() : _previous(Engine::Content::folder()) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    _folder = std::filesystem::path(::testing::TempDir()) /
              (std::string("answers-") + info->test_suite_name() + "-" + info->name());
    std::filesystem::remove_all(_folder);
    std::filesystem::create_directories(_folder / "platform");
    std::filesystem::create_directories(_folder / "resources");
    Engine::Content::SetFolder(_folder);
  }
  ~AnswersFolder() {
    Engine::Content::SetFolder(_previous);
    std::filesystem::remove_all(_folder);
  }
  AnswersFolder(const AnswersFolder&) = delete;
  AnswersFolder& operator=(const AnswersFolder&) = delete;

  // platform/<name>.json; the client is made afresh on its next use.
  void Answers(std::string_view name, std::string_view json) {
    std::ofstream(_folder / "platform" / (std::string(name) + ".json")) << json;
    Platform::Services::Clients::Reset();
  }
  void Resource(std::string_view name, std::string_view json) {
    std::ofstream(_folder / "resources" / (std::string(name) + ".json")) << json;
  }

 private:
  std::filesystem::path _previous;
  std::filesystem::path _folder;
};

}  // namespace FirebaseTest
