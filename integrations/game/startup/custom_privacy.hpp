#pragma once
// The game's own consent window: a tall and a wide layout of the privacy
// window, the one that fits the safe area's shape shown; a fade screen that
// darkens the game while consent is pending; and a localised text naming the
// policy that applies. The publisher SDK keeps the acceptance and the links.

#include <string>

#include "engine/component.hpp"
#include "engine/event.hpp"
#include "engine/rendering/sprite.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "integrations/consent/consent_manager.hpp"
#include "integrations/privacy/privacy_policy.hpp"
#include "integrations/sdk/root_components.hpp"
#include "integrations/sdk/settings.hpp"
#include "integrations/sdk/utilities.hpp"
#include "meta/startup/fade_screens.hpp"
#include "platform/localization/localize.hpp"

namespace Game::Scripts::Runtime {

// One layout of the consent window.
class CustomPrivacyWindowView final : public Engine::Component {
  ENGINE_OBJECT(CustomPrivacyWindowView, Engine::Component)
 public:
  CustomPrivacyWindowView() = default;

  void SetAppIcon(Engine::Sprite* icon);
  // Its own rectangle, looked up once.
  Engine::UI::RectTransform* RectTransform();
  // The click events of its three buttons (an event never raised for a
  // button that is not set).
  Engine::Event<>& OnAcceptClicked() { return ClickOf(_acceptButton, unboundAccept_); }
  Engine::Event<>& OnPrivacyLinkClicked() { return ClickOf(_privacyLinkButton, unboundPrivacy_); }
  Engine::Event<>& OnTermsLinkClicked() { return ClickOf(_termsLinkButton, unboundTerms_); }

  // Authored.
  Engine::Ref<Engine::UI::Button> _acceptButton;
  Engine::Ref<Engine::UI::Button> _privacyLinkButton;
  Engine::Ref<Engine::UI::Button> _termsLinkButton;
  Engine::Ref<Engine::UI::RectTransform> _popupRect;
  Engine::Ref<Engine::UI::Image> _iconSource;

 private:
  static Engine::Event<>& ClickOf(const Engine::Ref<Engine::UI::Button>& button, Engine::Event<>& unbound) {
    Engine::UI::Button* b = button.Get();
    return b ? b->onClick : unbound;
  }
  Engine::Ref<Engine::UI::RectTransform> rect_;
  bool rectLookedUp_ = false;
  Engine::Event<> unboundAccept_, unboundPrivacy_, unboundTerms_;
};

class CustomPrivacyPolicyController final : public Engine::Component {
  ENGINE_OBJECT(CustomPrivacyPolicyController, Engine::Component)
 public:
  CustomPrivacyPolicyController() = default;

  // Resolves the SDK's services, follows rotations and size changes, and
  // shows the application icon.
  void Awake() override;
  void Start() override { UpdateView(); }
  void OnDestroy() override;

  // The icon of both layouts: `_defaultIcon` without a texture, else a
  // sprite over the whole texture with its pivot in the centre.
  void SetIcon(Engine::Texture* texture);
  // Anchors the safe-area rectangle to the screen's safe area.
  void UpdateSafeArea();
  // Shows the tall layout below `_landscapeStartPercent` (width over height
  // of the safe area), the wide one from it; the shown layout holds the
  // button listeners.
  void UpdatePopupRect();
  void UpdateView() {
    UpdateSafeArea();
    UpdatePopupRect();
  }
  // The classic acceptance, and the TCF one when it is needed.
  void AcceptPrivatePolicy();
  void OpenPrivatePolicyLink();
  void OnOpenTermsOfUseButton();
  static VelmoraSDK::Module::Core::PrivacyPolicyTexts GetDefaultTexts();

  CustomPrivacyWindowView* CurrentWindow() const { return current_.Get(); }

  // Authored.
  Engine::Ref<Engine::UI::RectTransform> _safeAreaRect;
  float _landscapeStartPercent = 0.6f;
  Engine::Ref<CustomPrivacyWindowView> _portraitWindow;
  Engine::Ref<CustomPrivacyWindowView> _landscapeWindow;
  Engine::Ref<Engine::Sprite> _defaultIcon;

 private:
  void AddListeners(CustomPrivacyWindowView& window);
  void RemoveListeners(CustomPrivacyWindowView& window);

  VelmoraSDK::Module::Core::Ptr<VelmoraSDK::Module::PrivacyPolicy::IPrivacyPolicyService> _privacyPolicyService;
  VelmoraSDK::Module::Core::Ptr<VelmoraSDK::Module::Core::IScreenOrientationService> _screenOrientationService;
  VelmoraSDK::Module::Core::Ptr<VelmoraSDK::Module::Core::ScreenUtility> _screenUtility;
  Engine::Ref<CustomPrivacyWindowView> current_;
  Engine::EventToken orientationToken_, sizeToken_;
  Engine::EventToken acceptToken_, privacyToken_, termsToken_;
};

// Darkens the game while the consent form is open and until the privacy
// policy is accepted, then uncovers once. It does not follow level loads.
class PrivacyPolicyFadeScreen final : public FadeScreen {
  ENGINE_OBJECT(PrivacyPolicyFadeScreen, FadeScreen)
 public:
  PrivacyPolicyFadeScreen() = default;

  void Awake() override;
  void OnEnable() override {}
  void OnDisable() override {}
  void OnDestroy() override;

  // The consent form's showing covers, its closing uncovers.
  void Subscribe() override;
  void Unsubscribe() override;
  void OnVelmoraInitialized();
  void ConsentChanged(bool shown);

 private:
  Engine::Routine WaitForConsent();

  VelmoraSDK::Module::Core::Ptr<VelmoraSDK::Module::Core::IConsentManager> _consentManager;
  VelmoraSDK::Module::Core::Ptr<VelmoraSDK::Module::PrivacyPolicy::IPrivacyPolicyService> _privacyPolicyService;
  Engine::EventToken initializedToken_, showedToken_, closedToken_;
};

// Shows the term that names the policy in force.
class LocalizedPrivacyPolicy final : public Engine::Component {
  ENGINE_OBJECT(LocalizedPrivacyPolicy, Engine::Component)
 public:
  LocalizedPrivacyPolicy() = default;

  // The classic term without a TCF need; with one, the moved-into-TCF term
  // once the policy was accepted, else the TCF term.
  void OnEnable() override;

  // Authored.
  Engine::Ref<Platform::Localization::Localize> _localize;
  std::string _classicGDPR = "Privacy/ClassicPolicy";
  std::string _tcfGDRP = "Privacy/TcfPolicy";
  std::string _GDRPmovedIntoTcf = "Privacy/PolicyMovedIntoTcf";
};

}  // namespace Game::Scripts::Runtime
