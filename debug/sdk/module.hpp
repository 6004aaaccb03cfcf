#pragma once
// The SDK debug module's place in the SDK: its installer and start-up hook
// (both add nothing yet), the base of the modules' registrars that fill the
// menu, and the marks registrars put on their methods.

#include <functional>

#include "debug/sdk/velmora_debug.hpp"
#include "integrations/sdk/installers.hpp"

namespace VelmoraSDK::Module::Debug {

class DebugInstaller final : public Core::AbstractServiceInstaller {
 public:
  Core::InstallerPriority Priority() const override { return Core::InstallerPriority::Instant; }
  using AbstractServiceInstaller::Install;
  void Install() override {}
  void InitializeAllDebugRegistrars() {}
};

class DebugConfiguration {
 public:
  // The module's start-up hook: there is nothing to bind yet.
  static void Configure() {}
};

// What a module's registrar builds its elements with.
class DebugRegistrarBase {
 public:
  virtual ~DebugRegistrarBase() = default;

  static DebugCore::VelmoraSDKDebug& Debug() { return DebugCore::VelmoraSDKDebug::Instance(); }

  // Elements shown as usable: always. Elements updated every frame: none.
  std::function<bool()> IsActive = [] { return true; };
  std::function<bool()> IsUpdateNeeded = [] { return false; };
};

}  // namespace VelmoraSDK::Module::Debug

namespace VelmoraSDK::Module::Debug::Attributes {

// Marks a registrar method to be created and called, in Order.
struct CreateAndCallMethodsAttribute {
  explicit CreateAndCallMethodsAttribute(int order) : Order(order) {}
  int Order;
};

// Marks a registrar's debug method, in Order.
struct DebugAttribute {
  explicit DebugAttribute(int order) : Order(order) {}
  int Order;
};

}  // namespace VelmoraSDK::Module::Debug::Attributes
