#pragma once
// The privacy-policy module: the start-up consent sequence (the consent
// manager's initialisation, the privacy window until the policy is accepted,
// then the consent manager's start-up form), the acceptance in two stored
// settings, and the static facade the game's privacy buttons call.

#include <memory>
#include <string>
#include <string_view>

#include "engine/event.hpp"
#include "engine/routine.hpp"
#include "integrations/consent/consent_manager.hpp"
#include "integrations/sdk/init_observer.hpp"
#include "integrations/sdk/modules.hpp"
#include "integrations/sdk/root_components.hpp"
#include "integrations/sdk/settings.hpp"

namespace VelmoraSDK::Module::Core {
class Configuration;
}

namespace VelmoraSDK::Module::PrivacyPolicy {

struct PrivacyPolicyConstants {
  static constexpr std::string_view GdprKey = "VelmoraGDPR";
  static constexpr std::string_view TcfGdprKey = "VelmoraTcfGDPR";
  // The texts used when no text set is registered in the SDK container.
  static const Core::PrivacyPolicyTexts& DefaultTexts();
};

class IPrivacyPolicyService {
 public:
  virtual ~IPrivacyPolicyService() = default;
  virtual const std::string& PrivacyPolicyLink() const = 0;
  virtual const std::string& TermsOfUseLink() const = 0;
  virtual bool IsGdprAccepted() const = 0;
  virtual bool IsTcfGdprAccepted() const = 0;
  virtual bool IsTcfGdprNeeded() = 0;
  virtual Engine::Routine InitializeGDPR() = 0;
  virtual void AcceptPrivacyPolicy() = 0;
  virtual void OpenPrivacyPolicyLink() = 0;
  virtual void OpenTermsOfUseLink() = 0;
  virtual void AcceptTcfPrivacyPolicy() = 0;
};

class PrivacyPolicyService final : public IPrivacyPolicyService, public Core::IResolvable {
 public:
  void ResolveDependencies(Core::IServiceLocator& serviceLocator) override;

  const std::string& PrivacyPolicyLink() const override;
  const std::string& TermsOfUseLink() const override;
  bool IsGdprAccepted() const override;
  bool IsTcfGdprAccepted() const override;
  bool IsTcfGdprNeeded() override;
  Engine::Routine InitializeGDPR() override;
  void AcceptPrivacyPolicy() override;
  void OpenPrivacyPolicyLink() override;
  void OpenTermsOfUseLink() override;
  void AcceptTcfPrivacyPolicy() override;

  // Shows the privacy window until the policy is accepted (and no TCF choice is due).
  Engine::Routine ShowGdpr();

 private:
  void Open(const std::string& link);

  Core::Ptr<Core::PrivacyPolicySettings> _privacyPolicySettings;
  Core::Ptr<Core::IConsentManager> _consentManager;
  Core::Ptr<Core::IWebPresenter> _webPresenter;
  Core::Ptr<Core::IInitObserver> _initObserver;
};

class PrivacyPolicyModuleInstaller final : public Core::AbstractModuleInstaller {
 public:
  // Takes the privacy section of the SDK settings and registers it.
  PrivacyPolicyModuleInstaller();
  Core::ModuleType Module() const override { return Core::ModuleType::PrivacyPolicy; }
  // Runs the service's InitializeGDPR; leaves IsInitialized unset.
  Engine::Routine Initialize() override;

 protected:
  void InstallModule() override;
  bool IsModuleNeedToBeInstalled() override { return CoreSettings().IsPrivacyPolicyEnabled; }

 private:
  Core::Ptr<Core::PrivacyPolicySettings> privacyPolicySettings;
  Core::Ptr<IPrivacyPolicyService> privacyPolicyService;
};

class PrivacyPolicyConfiguration {
 public:
  // After the first scene has loaded.
  static void Configure();
};

namespace PrivacyPolicyExtensions {
// Fills the registered text set from `texts`, or registers `texts` as the set.
void SetPrivacyPolicyTexts(Core::Configuration& configuration, std::shared_ptr<Core::PrivacyPolicyTexts> texts);
}  // namespace PrivacyPolicyExtensions

}  // namespace VelmoraSDK::Module::PrivacyPolicy

namespace VelmoraSDK {

// What the game's privacy buttons call. Each call does nothing (and logs
// nothing) without the consent manager or the service.
class VelmoraPrivacyPolicy {
 public:
  static Engine::Event<>& OnConsentFormClosed();
  static bool IsConsentFormAvailable();
  static void ShowUpdateConsentForm();
  static void ResetConsentFormStatus();
  static void ShowPrivacyPolicy();
  static void ShowTermsOfUse();

  // Before the first scene: waits for the SDK's start of initialisation.
  static void Subscribe();
  static void Reset();
};

}  // namespace VelmoraSDK
