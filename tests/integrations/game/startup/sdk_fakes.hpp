/*
 * Answers SDK calls from plain public fields, so a test steers the code under test by writing a
 * flag and checks it by reading a counter. Services creates the three SDK fakes and binds them in
 * the locator, while the test keeps shared pointers to the same objects; a flag changed later
 * therefore alters the next answer. Changing a flag raises no event, so a test that needs one
 * raises it on the fake. Build Services before the component under test, which may look its
 * services up as soon as it is enabled. The A/B manager is not bound here but added to a hub
 * object as a component.
 */
#pragma once
// Stand-ins for the SDK services the start-up code asks for: a consent
// manager and a privacy-policy service whose answers the test sets, an
// orientation service the test rotates, and an A/B manager in the hub.

#include <memory>
#include <string>

#include "integrations/consent/consent_manager.hpp"
#include "integrations/game/integration_manager.hpp"
#include "integrations/game/startup/sdk_preloaders.hpp"
#include "integrations/privacy/privacy_policy.hpp"
#include "integrations/sdk/root_components.hpp"
#include "integrations/sdk/velmora.hpp"

namespace StartupSdkTests {

class FakeConsentManager final : public VelmoraSDK::Module::Core::IConsentManager {
 public:
  Engine::Event<>& OnConsentStatusUpdate() override { return statusUpdate; }
  Engine::Event<>& OnConsentFormShowed() override { return formShowed; }
  Engine::Event<>& OnConsentFormClosed() override { return formClosed; }
  std::string_view PluginVersion() const override { return "test"; }
  // The three answers are independent, so a test can set up mixed states such as consent required
  // with no form available.
  bool IsUserConsentRequired() override { return required; }
  bool IsUserConsentMutable() override { return mutableConsent; }
  bool IsConsentFormAvailable() override { return formAvailable; }
  // The routines end at once and leave flags and events alone, so running them never counts as
  // giving consent.
  Engine::Routine Initialize() override { co_return; }
  Engine::Routine LoadConsentForm() override { co_return; }
  Engine::Routine ShowInitialConsentForm() override { co_return; }
  void TryShowUpdateConsentForm() override {}
  void ResetConsentStatus() override {}

  bool required = false;
  bool mutableConsent = false;
  bool formAvailable = false;
  Engine::Event<> statusUpdate, formShowed, formClosed;
};

class FakePrivacyService final : public VelmoraSDK::Module::PrivacyPolicy::IPrivacyPolicyService {
 public:
  const std::string& PrivacyPolicyLink() const override { return link; }
  const std::string& TermsOfUseLink() const override { return link; }
  bool IsGdprAccepted() const override { return accepted; }
  bool IsTcfGdprAccepted() const override { return tcfAccepted; }
  // Stops being true once the TCF policy is accepted, even if tcfNeeded stays set. The ordinary
  // acceptance does not change it.
  bool IsTcfGdprNeeded() override { return tcfNeeded && !tcfAccepted; }
  Engine::Routine InitializeGDPR() override { co_return; }
  void AcceptPrivacyPolicy() override {
    // The counter tells a repeated call from a single one, which the flag alone cannot show.
    ++accepts;
    accepted = true;
  }
  void OpenPrivacyPolicyLink() override { ++privacyOpened; }
  void OpenTermsOfUseLink() override { ++termsOpened; }
  // Leaves the ordinary acceptance untouched, so code that needs both has to make both calls.
  void AcceptTcfPrivacyPolicy() override {
    ++tcfAccepts;
    tcfAccepted = true;
  }

  std::string link = "https://example.com/";
  bool accepted = false, tcfAccepted = false, tcfNeeded = false;
  int accepts = 0, tcfAccepts = 0, privacyOpened = 0, termsOpened = 0;
};

class FakeOrientation final : public VelmoraSDK::Module::Core::IScreenOrientationService {
 public:
  // Raising the change event does not update this value; a test that needs the two to agree sets
  // both.
  VelmoraSDK::Module::Core::ScreenOrientation Orientation() const override { return orientation; }
  Engine::Event<int, int>& OnScreenSizeChanged() override { return sizeChanged; }
  Engine::Event<VelmoraSDK::Module::Core::ScreenOrientation>& OnOrientationChanged() override { return changed; }

  VelmoraSDK::Module::Core::ScreenOrientation orientation = VelmoraSDK::Module::Core::ScreenOrientation::Portrait;
  Engine::Event<int, int> sizeChanged;
  Engine::Event<VelmoraSDK::Module::Core::ScreenOrientation> changed;
};

// The hub's A/B manager as the remote-configuration wait sees it.
class FakeAbManager final : public Game::Scripts::Integrations::IntegrationService,
                            public Game::Scripts::Runtime::Preloading::IRemoteConfigsState {
  ENGINE_OBJECT(FakeAbManager, Game::Scripts::Integrations::IntegrationService)
 public:
  void Init(Game::Scripts::Integrations::IntegrationManager&) override {}
  bool IsRemoteConfigsReady() const override { return ready; }
  bool ready = false;
};

// Binds the fakes in the SDK's container; each may be left out.
struct Services {
  // All three fakes exist even when they are not bound, so tests can set their fields without
  // checking for null.
  std::shared_ptr<FakeConsentManager> consent = std::make_shared<FakeConsentManager>();
  std::shared_ptr<FakePrivacyService> privacy = std::make_shared<FakePrivacyService>();
  std::shared_ptr<FakeOrientation> orientation = std::make_shared<FakeOrientation>();

  explicit Services(bool withConsent = true, bool withPrivacy = true) {
    auto& locator = VelmoraSDK::Velmora::ServiceLocator();
    // A service left out is simply never bound, which lets a test take the path for a missing
    // service. The pointer cast shares ownership, so the container and the test hold the same
    // object.
    if (withConsent)
      locator.Bind<VelmoraSDK::Module::Core::IConsentManager>().FromInstance(
          std::static_pointer_cast<VelmoraSDK::Module::Core::IConsentManager>(consent));
    if (withPrivacy)
      locator.Bind<VelmoraSDK::Module::PrivacyPolicy::IPrivacyPolicyService>().FromInstance(
          std::static_pointer_cast<VelmoraSDK::Module::PrivacyPolicy::IPrivacyPolicyService>(privacy));
    locator.Bind<VelmoraSDK::Module::Core::IScreenOrientationService>().FromInstance(
        std::static_pointer_cast<VelmoraSDK::Module::Core::IScreenOrientationService>(orientation));
  }
};

}  // namespace StartupSdkTests
