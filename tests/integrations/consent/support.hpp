#pragma once
// Helpers of the consent and privacy tests: stand-in answers in a content
// folder of the test's own, and a fake analytics user service.

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/application.hpp"
#include "engine/content.hpp"
#include "integrations/consent/consent_manager.hpp"

namespace ConsentTest {

// Writes platform/<name>.json into a fresh content folder and uses that folder.
inline void WriteAnswers(std::string_view name, std::string_view json) {
  const auto folder = std::filesystem::path(Engine::Application::persistentDataPath()) / "answers";
  std::filesystem::create_directories(folder / "platform");
  std::ofstream(folder / "platform" / (std::string(name) + ".json")) << json;
  Engine::Content::SetFolder(folder);
}

struct SentInfo {
  int num;
  std::string tcf, addtl;
  float time;
};

class FakeCmpAnalytics final : public VelmoraSDK::Module::Core::ICmpAnalytics {
 public:
  void SendCmpClosed(const VelmoraSDK::Module::Core::ICmpInfo& info) override {
    closed.push_back({info.Num(), info.TcfString(), info.AdditionalConsents(), info.Time()});
  }
  void SendTryShowUpdateCmp(int formNumber) override { tryShow.push_back(formNumber); }

  std::vector<SentInfo> closed;
  std::vector<int> tryShow;
};

}  // namespace ConsentTest
