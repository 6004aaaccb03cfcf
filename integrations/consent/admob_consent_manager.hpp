#pragma once
// The consent manager over the mobile-ads client's consent service: learns
// whether consent is required, loads and shows the consent form at start-up
// and again from the game's privacy button, and reports each closed form with
// a running form number kept in the stored settings.

#include <memory>
#include <optional>
#include <string_view>

#include "integrations/consent/consent_manager.hpp"
#include "integrations/sdk/init_observer.hpp"
#include "integrations/sdk/modules.hpp"
#include "integrations/sdk/service_locator.hpp"
#include "platform/consent/consent_client.hpp"

namespace VelmoraSDK::Module::AdMob {

using Platform::Consent::ConsentStatus;

class AdMobConsentManager final : public Core::IConsentManager {
 public:
  static constexpr std::string_view FormNumberKey = "Velmora.Cmp.FormNum";

  AdMobConsentManager();
  ~AdMobConsentManager() override;

  Engine::Event<>& OnConsentStatusUpdate() override { return _onConsentStatusUpdate; }
  Engine::Event<>& OnConsentFormShowed() override { return _onConsentFormShowed; }
  Engine::Event<>& OnConsentFormClosed() override { return _onConsentFormClosed; }
  std::string_view PluginVersion() const override { return "stand-in"; }
  bool IsUserConsentRequired() override { return Status() == ConsentStatus::Required; }
  bool IsUserConsentMutable() override;
  bool IsConsentFormAvailable() override { return _consentForm != nullptr; }
  Engine::Routine Initialize() override;
  Engine::Routine LoadConsentForm() override;
  Engine::Routine ShowInitialConsentForm() override;
  void TryShowUpdateConsentForm() override;
  void ResetConsentStatus() override {}

  bool IsInitialConsentFormPassed() const { return _isInitialConsentFormPassed; }
  bool IsUpdateConsentFormShowing() const { return _isUpdateConsentFormShowing; }

 private:
  ConsentStatus Status();
  bool ClientHasForm();
  Engine::Routine UpdateConsentStatus();
  Engine::Routine ShowUpdateConsentForm();
  void OnInitializeConsentInfo(std::optional<Platform::Consent::FormError> error);
  void OnConsentFormLoaded(std::shared_ptr<Platform::Consent::ConsentForm> form,
                           std::optional<Platform::Consent::FormError> error);
  void OnCloseInitialConsentForm(std::optional<Platform::Consent::FormError> error);
  void OnCloseUpdateConsentForm(std::optional<Platform::Consent::FormError> error);
  // Events, the close line, then the form info.
  void OnFormClosed(std::string_view handler, const std::optional<Platform::Consent::FormError>& error);
  void SendFormInfo();
  void OnModuleInitialized(Core::ModuleType type);
  void SendCached();
  void ReportTime(std::string_view unit, std::optional<float> start, bool isUserDependent);
  int FormNumber() const;
  template <typename Handler>
  auto Guarded(Handler handler);

  Core::Ptr<Core::ICmpAnalytics> AnalyticsManager();
  Core::Ptr<Core::IModulesInitializer> ModulesInitializer();
  Core::Ptr<Core::IInitObserver> InitObserver();

  std::shared_ptr<Platform::Consent::IConsentClient> _client;
  std::shared_ptr<Platform::Consent::ConsentForm> _consentForm;
  bool _isConsentInfoLoading = false;
  bool _isConsentFormLoading = false;
  bool _isInitialConsentFormPassed = false;
  bool _isFirstFormLoading = true;
  bool _isUpdateConsentFormShowing = false;
  std::unique_ptr<Core::CmpInfo> _currentCmpFormInfo;
  std::unique_ptr<Core::CmpInfo> _cachedCmpFormInfo;
  bool _isInitialized = false;
  Core::Ptr<Core::ICmpAnalytics> _analyticsManager;
  Core::Ptr<Core::IInitObserver> _initObserver;
  Engine::EventToken _moduleInitializedToken;
  Engine::Event<> _onConsentStatusUpdate;
  Engine::Event<> _onConsentFormShowed;
  Engine::Event<> _onConsentFormClosed;
  // Client callbacks arriving after this manager is gone are dropped.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// Binds the consent manager into the SDK before the first scene.
class AdMobConfiguration {
 public:
  static void Configure();
};

}  // namespace VelmoraSDK::Module::AdMob
