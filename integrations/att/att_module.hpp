#pragma once
// The app-tracking-transparency module. On this platform tracking is always
// enabled and the module is never installed: nothing calls
// AttModuleConfiguration::Configure.

#include "engine/routine.hpp"
#include "integrations/sdk/modules.hpp"

namespace VelmoraSDK::Module::AppTrackingTransparency {

class IAttService {
 public:
  virtual ~IAttService() = default;
  virtual bool IsTrackingEnabled() const = 0;
  virtual Engine::Routine RequestAttAuthorization() = 0;
};

class AttService final : public IAttService {
 public:
  bool IsTrackingEnabled() const override { return true; }
  // Ends on its first step.
  Engine::Routine RequestAttAuthorization() override;
};

class AttModuleInstaller final : public Core::AbstractModuleInstaller {
 public:
  Core::ModuleType Module() const override { return Core::ModuleType::Att; }
  Engine::Routine Initialize() override;

 protected:
  void InstallModule() override;
  bool IsModuleNeedToBeInstalled() override { return false; }

 private:
  Core::Ptr<IAttService> attService();
  Core::Ptr<IAttService> _attService;
};

class AttModuleConfiguration {
 public:
  static void Configure();
};

}  // namespace VelmoraSDK::Module::AppTrackingTransparency
