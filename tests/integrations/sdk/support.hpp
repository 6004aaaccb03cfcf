#pragma once
// Shared helpers of the SDK tests: SDK log lines, fake modules and services.

#include <string>
#include <string_view>
#include <vector>

#include "engine/log.hpp"
#include "engine/prefs.hpp"
#include "integrations/sdk/modules.hpp"
#include "integrations/sdk/settings.hpp"

namespace SdkTest {

// Every captured line that starts with "Velmora:".
inline std::vector<std::string> SdkLines(const Engine::LogCapture& capture) {
  std::vector<std::string> out;
  for (const auto& e : capture.entries())
    if (e.message.rfind("Velmora:", 0) == 0) out.push_back(e.message);
  return out;
}

inline void StoreLogLevel(std::string_view text) {
  Engine::PlayerPrefs::SetString(VelmoraSDK::Module::Core::LoggingSettings::LogLevelKey, text);
}

// A module that finishes on its first step and notes the order it ran in.
template <VelmoraSDK::Module::Core::ModuleType Type>
class FakeModule final : public VelmoraSDK::Module::Core::AbstractModuleInstaller {
 public:
  static inline std::vector<VelmoraSDK::Module::Core::ModuleType>* order = nullptr;
  VelmoraSDK::Module::Core::ModuleType Module() const override { return Type; }
  Engine::Routine Initialize() override {
    if (order) order->push_back(Type);
    SetInitialized(true);
    co_return;
  }

 protected:
  void InstallModule() override {}
};

}  // namespace SdkTest
