/*
 * Handles the privacy step at startup: a window for accepting the policy, a screen that covers the
 * view around the consent form, and a label that names the policy. The controller picks a portrait
 * or landscape window by aspect ratio and passes its clicks on to the privacy-policy service. The
 * fade screen waits until the SDK is initialized, then follows the consent form's events while a
 * coroutine waits for the answers. Controller, fade screen and label do not call one another; they
 * meet through services resolved from Velmora's service locator.
 */
#include "integrations/game/startup/custom_privacy.hpp"

#include <cmath>
#include <cstdlib>

#include "engine/log.hpp"
#include "engine/ui/screen.hpp"
#include "integrations/sdk/velmora.hpp"

namespace Game::Scripts::Runtime {

using VelmoraSDK::Velmora;
using VelmoraSDK::Module::Core::IConsentManager;
using VelmoraSDK::Module::Core::IScreenOrientationService;
using VelmoraSDK::Module::Core::PrivacyPolicyTexts;
using VelmoraSDK::Module::Core::ScreenOrientation;
using VelmoraSDK::Module::Core::ScreenUtility;
using VelmoraSDK::Module::PrivacyPolicy::IPrivacyPolicyService;

#define LIB "Game.Scripts.Runtime"
ENGINE_REGISTER(CustomPrivacyWindowView, "Game.Scripts.Runtime.CustomPrivacyWindowView", LIB,
                .Field("_acceptButton", &CustomPrivacyWindowView::_acceptButton)
                .Field("_privacyLinkButton", &CustomPrivacyWindowView::_privacyLinkButton)
                .Field("_termsLinkButton", &CustomPrivacyWindowView::_termsLinkButton)
                .Field("_popupRect", &CustomPrivacyWindowView::_popupRect)
                .Field("_iconSource", &CustomPrivacyWindowView::_iconSource))
ENGINE_REGISTER(CustomPrivacyPolicyController, "Game.Scripts.Runtime.CustomPrivacyPolicyController", LIB,
                .Field("_safeAreaRect", &CustomPrivacyPolicyController::_safeAreaRect)
                .Field("_landscapeStartPercent", &CustomPrivacyPolicyController::_landscapeStartPercent)
                .Field("_portraitWindow", &CustomPrivacyPolicyController::_portraitWindow)
                .Field("_landscapeWindow", &CustomPrivacyPolicyController::_landscapeWindow)
                .Field("_defaultIcon", &CustomPrivacyPolicyController::_defaultIcon))
ENGINE_REGISTER(PrivacyPolicyFadeScreen, "Game.Scripts.Runtime.PrivacyPolicyFadeScreen", LIB)
ENGINE_REGISTER(LocalizedPrivacyPolicy, "Game.Scripts.Runtime.LocalizedPrivacyPolicy", LIB,
                .Field("_localize", &LocalizedPrivacyPolicy::_localize)
                .Field("_classicGDPR", &LocalizedPrivacyPolicy::_classicGDPR)
                .Field("_tcfGDRP", &LocalizedPrivacyPolicy::_tcfGDRP)
                .Field("_GDRPmovedIntoTcf", &LocalizedPrivacyPolicy::_GDRPmovedIntoTcf))
#undef LIB

// --- the window's layouts ----------------------------------------------------------------------

void CustomPrivacyWindowView::SetAppIcon(Engine::Sprite* icon) {
  if (Engine::UI::Image* image = _iconSource.Get()) image->sprite = icon;
}

Engine::UI::RectTransform* CustomPrivacyWindowView::RectTransform() {
  // The flag records that the search was made, not that it succeeded, so a window without a
  // RectTransform is not searched again on later calls.
  if (!rectLookedUp_) {
    rectLookedUp_ = true;
    rect_ = GetComponent<Engine::UI::RectTransform>();
  }
  return rect_.Get();
}

// --- the controller ------------------------------------------------------------------------------

void CustomPrivacyPolicyController::Awake() {
  auto& locator = Velmora::ServiceLocator();
  // The methods below test these services for null before they use them, so a missing one disables
  // its own part and leaves the rest working.
  _privacyPolicyService = locator.Resolve<IPrivacyPolicyService>();
  _screenOrientationService = locator.Resolve<IScreenOrientationService>();
  _screenUtility = locator.Resolve<ScreenUtility>();
  if (IScreenOrientationService* orientation = _screenOrientationService.get()) {
    // A turn of the device and a change of screen size can both alter which layout fits, so both
    // lead to UpdateView. The tokens are kept for OnDestroy.
    orientationToken_ = orientation->OnOrientationChanged().Add(this, [this](ScreenOrientation) { UpdateView(); });
    sizeToken_ = orientation->OnScreenSizeChanged().Add(this, [this](int, int) { UpdateView(); });
  }
  VelmoraSDK::Module::Core::Settings* settings = Velmora::Settings();
  // Without settings SetIcon receives null and falls back to the default icon.
  SetIcon(settings ? settings->AppIconTexture.Get() : nullptr);
}

void CustomPrivacyPolicyController::OnDestroy() {
  if (IScreenOrientationService* orientation = _screenOrientationService.get()) {
    orientation->OnOrientationChanged().Remove(orientationToken_);
    orientation->OnScreenSizeChanged().Remove(sizeToken_);
  }
  // Only the current window carries listeners, since UpdatePopupRect takes them off the one it
  // leaves.
  if (CustomPrivacyWindowView* window = current_.Get()) RemoveListeners(*window);
}

void CustomPrivacyPolicyController::SetIcon(Engine::Texture* texture) {
  Engine::Sprite* icon = _defaultIcon.Get();
  // The cast gives null for a null texture and for one that is not a Texture2D; in both cases the
  // default icon stays. Otherwise the sprite spans the whole texture with its pivot in the middle.
  if (auto* texture2D = dynamic_cast<Engine::Texture2D*>(texture))
    icon = Engine::Sprite::Create(texture2D,
                                  Engine::Rect{0.f, 0.f, static_cast<float>(texture2D->width()),
                                               static_cast<float>(texture2D->height())},
                                  Engine::Vector2(0.5f, 0.5f));
  // The hidden window gets the icon too, because UpdatePopupRect may switch to it later and does
  // not set icons.
  for (CustomPrivacyWindowView* window : {_portraitWindow.Get(), _landscapeWindow.Get()})
    if (window) window->SetAppIcon(icon);
}

void CustomPrivacyPolicyController::UpdateSafeArea() {
  Engine::UI::RectTransform* area = _safeAreaRect.Get();
  if (!area) return;
  const int width = Engine::Screen::width();
  const int height = Engine::Screen::height();
  // With no extra size, the area's extent comes from the anchors set below.
  area->sizeDelta = Engine::Vector2(0.f);
  if (width <= 0 || height <= 0) {
    // A screen without a size has no insets to measure: the whole of it.
    area->anchorMin = Engine::Vector2(0.f);
    area->anchorMax = Engine::Vector2(1.f);
    return;
  }
  const VelmoraSDK::Module::Core::Insets insets =
      _screenUtility ? _screenUtility->GetScreenInsets() : VelmoraSDK::Module::Core::SafeAreaInsets();
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  // Insets in pixels become fractions of the screen. On 1000 x 2000 with 60 at the bottom and 100
  // at the top, the vertical anchors are 60 / 2000 = 0.03 and 1 - 100 / 2000 = 0.95. Taking the
  // absolute value makes an inset of either sign move its edge inward.
  area->anchorMin = Engine::Vector2(std::abs(insets.Left / w), std::abs(insets.Bottom / h));
  area->anchorMax = Engine::Vector2(1.f - std::abs(insets.Right / w), 1.f - std::abs(insets.Top / h));
}

void CustomPrivacyPolicyController::UpdatePopupRect() {
  // Stays 0 when no height is known, which avoids a division by zero and, with a threshold above
  // 0, selects the portrait window.
  float ratio = 0.f;
  if (Engine::UI::RectTransform* area = _safeAreaRect.Get()) {
    // The safe area's own shape decides when there is one, so its anchors should be up to date
    // before this runs; the full screen is used only without it.
    const Engine::Rect rect = area->rect();
    if (rect.height > 0.f) ratio = rect.width / rect.height;
  } else if (Engine::Screen::height() > 0) {
    ratio = static_cast<float>(Engine::Screen::width()) / static_cast<float>(Engine::Screen::height());
  }
  // An authored threshold that is not a number would pick one layout for every screen.
  const float threshold = std::isfinite(_landscapeStartPercent) ? _landscapeStartPercent : 0.6f;
  // With a threshold of 0.6, 1080 x 1920 gives 0.5625 and takes the portrait window, while 1536 x
  // 2048 gives 0.75 and takes the landscape one. A ratio equal to the threshold counts as
  // landscape.
  CustomPrivacyWindowView* wanted = ratio < threshold ? _portraitWindow.Get() : _landscapeWindow.Get();
  CustomPrivacyWindowView* current = current_.Get();
  // A layout without a window keeps the current one. Returning for an unchanged window also keeps
  // its handlers from being added a second time.
  if (!wanted || wanted == current) return;
  if (current) {
    // The old window's listeners must come off before AddListeners runs: both windows share the
    // three tokens, and once these are overwritten the old handlers could no longer be removed.
    RemoveListeners(*current);
    current->gameObject()->SetActive(false);
  }
  current_ = wanted;
  wanted->gameObject()->SetActive(true);
  AddListeners(*wanted);
}

void CustomPrivacyPolicyController::AddListeners(CustomPrivacyWindowView& window) {
  acceptToken_ = window.OnAcceptClicked().Add(this, [this] { AcceptPrivatePolicy(); });
  privacyToken_ = window.OnPrivacyLinkClicked().Add(this, [this] { OpenPrivatePolicyLink(); });
  termsToken_ = window.OnTermsLinkClicked().Add(this, [this] { OnOpenTermsOfUseButton(); });
}

void CustomPrivacyPolicyController::RemoveListeners(CustomPrivacyWindowView& window) {
  window.OnAcceptClicked().Remove(acceptToken_);
  window.OnPrivacyLinkClicked().Remove(privacyToken_);
  window.OnTermsLinkClicked().Remove(termsToken_);
  acceptToken_ = privacyToken_ = termsToken_ = {};
}

void CustomPrivacyPolicyController::AcceptPrivatePolicy() {
  IPrivacyPolicyService* service = _privacyPolicyService.get();
  if (!service) {
    Engine::Debug::LogError("CustomPrivacyPolicyController: the SDK has no privacy-policy service to accept", this);
    return;
  }
  service->AcceptPrivacyPolicy();
  // The TCF acceptance comes on top of the general one, and only where the service asks for it.
  if (service->IsTcfGdprNeeded()) service->AcceptTcfPrivacyPolicy();
}

void CustomPrivacyPolicyController::OpenPrivatePolicyLink() {
  if (IPrivacyPolicyService* service = _privacyPolicyService.get()) service->OpenPrivacyPolicyLink();
}

void CustomPrivacyPolicyController::OnOpenTermsOfUseButton() {
  if (IPrivacyPolicyService* service = _privacyPolicyService.get()) service->OpenTermsOfUseLink();
}

PrivacyPolicyTexts CustomPrivacyPolicyController::GetDefaultTexts() {
  return PrivacyPolicyTexts(
      "Before you play",
      "Please read our Terms of Use and our Privacy Policy. By tapping \"Play\" you accept both.",
      "Please read our Terms of Use and our Privacy Policy. Tap \"Play\" to choose your privacy settings; you can "
      "change them later in the game's settings.",
      "Privacy Policy", "Terms of Use", "Play",
      "Our Privacy Policy now follows the data protection rules of the EU. Tap \"Play\" to choose your privacy "
      "settings; you can change them later in the game's settings.");
}

// --- the fade screen -------------------------------------------------------------------------------

void PrivacyPolicyFadeScreen::Awake() {
  // If the SDK is already up, the work starts at once, without relying on an event that may have
  // fired before this object existed.
  if (Velmora::IsInitialized()) {
    OnVelmoraInitialized();
    return;
  }
  initializedToken_ = Velmora::OnInitialized().Add(this, [this] { OnVelmoraInitialized(); });
}

void PrivacyPolicyFadeScreen::OnDestroy() {
  // Matters when the screen is destroyed before the SDK is ready: the handler captures this and
  // must not be called afterwards.
  Velmora::OnInitialized().Remove(initializedToken_);
  Unsubscribe();
}

void PrivacyPolicyFadeScreen::OnVelmoraInitialized() {
  Subscribe();
  // Both services have to be stored before the coroutine starts, because WaitForConsent copies
  // them at its beginning and does not look at the members again.
  _privacyPolicyService = Velmora::ServiceLocator().Resolve<IPrivacyPolicyService>();
  StartCoroutine(WaitForConsent());
}

void PrivacyPolicyFadeScreen::Subscribe() {
  // Drops any earlier handlers while _consentManager still points to the manager they were added
  // to, so a repeated call does not double them.
  Unsubscribe();
  _consentManager = Velmora::ServiceLocator().Resolve<IConsentManager>();
  if (IConsentManager* consent = _consentManager.get()) {
    showedToken_ = consent->OnConsentFormShowed().Add(this, [this] { ConsentChanged(true); });
    closedToken_ = consent->OnConsentFormClosed().Add(this, [this] { ConsentChanged(false); });
  }
}

void PrivacyPolicyFadeScreen::Unsubscribe() {
  if (IConsentManager* consent = _consentManager.get()) {
    consent->OnConsentFormShowed().Remove(showedToken_);
    consent->OnConsentFormClosed().Remove(closedToken_);
  }
  showedToken_ = closedToken_ = {};
}

void PrivacyPolicyFadeScreen::ConsentChanged(bool shown) {
  if (shown)
    Show();
  else
    Hide();
}

// Waits in up to two stages and then uncovers the view. The form's events go on calling Show and
// Hide in the meantime, so the screen can change before this ends.
Engine::Routine PrivacyPolicyFadeScreen::WaitForConsent() {
  // Held here; the waits read them through plain pointers, as g++ 12 may
  // destroy a co_await temporary (and a shared capture) twice.
  const auto consent = _consentManager;
  const auto privacy = _privacyPolicyService;
  const auto* consentHeld = &consent;
  const auto* privacyHeld = &privacy;
  // First stage, skipped when no form is available: it lasts until the manager reports the user's
  // consent as either mutable or required.
  if (consent && consent->IsConsentFormAvailable())
    co_await Engine::Until([consentHeld] {
      IConsentManager* manager = consentHeld->get();
      return !manager || manager->IsUserConsentMutable() || manager->IsUserConsentRequired();
    });
  // Second stage: holds on until GDPR is accepted. It is skipped if that has already happened or
  // if either service is absent, so a missing service cannot keep the view covered.
  if (consent && privacy && !privacy->IsGdprAccepted())
    co_await Engine::Until([privacyHeld] {
      const IPrivacyPolicyService* service = privacyHeld->get();
      return !service || service->IsGdprAccepted();
    });
  Hide();
}

// --- the policy's name ---------------------------------------------------------------------------

void LocalizedPrivacyPolicy::OnEnable() {
  const auto service = Velmora::ServiceLocator().Resolve<IPrivacyPolicyService>();
  // The classic name is the default, also without a service. If TCF is needed, a player who has
  // not accepted GDPR sees _tcfGDRP, and one who has sees _GDRPmovedIntoTcf. The choice is made on
  // enable and does not follow a later acceptance until the next one.
  const std::string* term = &_classicGDPR;
  if (service && service->IsTcfGdprNeeded()) term = service->IsGdprAccepted() ? &_GDRPmovedIntoTcf : &_tcfGDRP;
  if (Platform::Localization::Localize* localize = _localize.Get()) localize->SetTerm(*term);
}

}  // namespace Game::Scripts::Runtime
