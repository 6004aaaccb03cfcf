/*
 * The controller resolves its services and fills both layouts in Awake, then picks and sizes one
 * of them in Start and again on each orientation or screen-size change. Each refresh first fits
 * the safe area to the screen insets and then chooses the layout from that area's width. Button
 * listeners are attached to the active layout alone and move with it when the layout changes.
 * Accepting only stores flags through the service; the controller does not close the window
 * itself.
 */
#include "integrations/privacy/privacy_window.hpp"

#include <cmath>
#include <cstdlib>

#include "engine/ui/screen.hpp"
#include "integrations/sdk/velmora.hpp"

namespace VelmoraSDK::Module::PrivacyPolicy {

#define LIB "VelmoraSDK.Module.PrivacyPolicy"
// The registered names are strings separate from the C++ identifiers, so renaming a member does
// not rename its field here.
ENGINE_REGISTER(PrivacyWindowView, "VelmoraSDK.Module.PrivacyPolicy.PrivacyWindowView", LIB,
                .Field("_maxHeight", &PrivacyWindowView::_maxHeight)
                .Field("_acceptButton", &PrivacyWindowView::_acceptButton)
                .Field("_privacyLinkButton", &PrivacyWindowView::_privacyLinkButton)
                .Field("_termsLinkButton", &PrivacyWindowView::_termsLinkButton)
                .Field("_popupRect", &PrivacyWindowView::_popupRect)
                .Field("_headerText", &PrivacyWindowView::_headerText)
                .Field("_descriptionText", &PrivacyWindowView::_descriptionText)
                .Field("_privacyLinkText", &PrivacyWindowView::_privacyLinkText)
                .Field("_termsLinkText", &PrivacyWindowView::_termsLinkText)
                .Field("_acceptButtonText", &PrivacyWindowView::_acceptButtonText)
                .Field("_iconSource", &PrivacyWindowView::_iconSource)
                .Field("_widthRelativeToScreen", &PrivacyWindowView::_widthRelativeToScreen)
                .Field("_heightRelativeToScreen", &PrivacyWindowView::_heightRelativeToScreen)
                .Field("_maxWidth", &PrivacyWindowView::_maxWidth)
                .Field("_rectTransform", &PrivacyWindowView::_rectTransform))
ENGINE_REGISTER(PrivacyPolicyController, "VelmoraSDK.Module.PrivacyPolicy.PrivacyPolicyController", LIB,
                .Field("_safeAreaRect", &PrivacyPolicyController::_safeAreaRect)
                .Field("_canvasScaler", &PrivacyPolicyController::_canvasScaler)
                .Field("_landscapeStartWidth", &PrivacyPolicyController::_landscapeStartWidth)
                .Field("_portraitWindow", &PrivacyPolicyController::_portraitWindow)
                .Field("_landscapeWindow", &PrivacyPolicyController::_landscapeWindow)
                .Field("_defaultIcon", &PrivacyPolicyController::_defaultIcon))
#undef LIB

namespace {
void SetText(const Engine::Ref<Engine::UI::Text>& label, const std::string& text) {
  if (Engine::UI::Text* t = label.Get()) t->SetText(text);
}

// min(size, maximum) with a maximum of 0 or less meaning none; the integer part.
float Bounded(float size, int maximum) {
  // For example, a size of 812.7 with a maximum of 600 gives 600, while a maximum of 0 leaves
  // 812.7, which is cut to 812.
  const float bounded = maximum > 0 ? std::min(size, static_cast<float>(maximum)) : size;
  return std::trunc(bounded);
}
}  // namespace

// The description comes separately because the set holds three variants and the controller picks
// one by consent state. Labels that are not assigned are skipped.
void PrivacyWindowView::SetTexts(const Core::PrivacyPolicyTexts& texts, const std::string& description) {
  SetText(_headerText, texts.Header);
  SetText(_descriptionText, description);
  SetText(_privacyLinkText, texts.PrivacyPolicyLinkText);
  SetText(_termsLinkText, texts.TermsOfUseLinkText);
  SetText(_acceptButtonText, texts.AcceptButton);
}

void PrivacyWindowView::SetIcon(Engine::Sprite* icon) {
  if (Engine::UI::Image* image = _iconSource.Get()) image->sprite = icon;
}

// With an own rectangle of 1000 by 600, relative sizes 0.75 and 0.5, a maximum width of 700 and no
// maximum height, the popup becomes 700 by 300: the width of 750 is capped and the height of 300
// is kept. If either rectangle is missing, the size is left as it was.
void PrivacyWindowView::UpdateViewSize() {
  Engine::UI::RectTransform* own = _rectTransform.Get();
  Engine::UI::RectTransform* popup = _popupRect.Get();
  if (!own || !popup) return;
  const Engine::Rect rect = own->rect();
  popup->sizeDelta = Engine::Vector2(Bounded(rect.width * _widthRelativeToScreen, _maxWidth),
                                     Bounded(rect.height * _heightRelativeToScreen, _maxHeight));
}

// If no TCF choice is due, or there is no service to ask, the default text is used. If one is due,
// the stored ordinary acceptance decides between the text for returning users and the one for new
// users. Before Awake has set the texts the result is empty.
std::string PrivacyPolicyController::Description() const {
  if (!_privacyPolicyTexts) return {};
  IPrivacyPolicyService* service = _privacyPolicyService.get();
  if (!service || !service->IsTcfGdprNeeded()) return _privacyPolicyTexts->DefaultDescription;
  return service->IsGdprAccepted() ? _privacyPolicyTexts->DefaultToTcfDescription : _privacyPolicyTexts->TcfDescription;
}

void PrivacyPolicyController::Awake() {
  Core::ServiceLocator& locator = Velmora::ServiceLocator();
  _privacyPolicyService = locator.Resolve<IPrivacyPolicyService>();
  _registeredTexts = locator.Resolve<Core::PrivacyPolicyTexts>();
  // The raw pointer refers either to the registered set, which the member above keeps hold of, or
  // to the static defaults. It is therefore non-null from here on, and the loop below dereferences
  // it without a check.
  _privacyPolicyTexts = _registeredTexts ? _registeredTexts.get() : &PrivacyPolicyConstants::DefaultTexts();
  _screenOrientationService = locator.Resolve<Core::IScreenOrientationService>();
  _screenUtility = locator.Resolve<Core::ScreenUtility>();
  // Dividing by 160 makes one UI unit one pixel at 160 dpi and two at 320 dpi, so layout sizes
  // follow physical size rather than pixel count. _landscapeStartWidth is compared with a width in
  // these scaled units, so the scale is set before the first layout in Start.
  if (Engine::UI::CanvasScaler* scaler = _canvasScaler.Get()) {
    scaler->uiScaleMode = Engine::UI::CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler->SetScaleFactor(Engine::Screen::dpi() / 160.f);
  }
  // Both events lead to the same full refresh. The tokens are kept so that OnDestroy can take the
  // subscriptions back.
  if (Core::IScreenOrientationService* orientation = _screenOrientationService.get()) {
    _orientationToken = orientation->OnOrientationChanged().Add(this, [this](Core::ScreenOrientation) { Refresh(); });
    _sizeToken = orientation->OnScreenSizeChanged().Add(this, [this](int, int) { Refresh(); });
  }
  Engine::Sprite* icon = _defaultIcon.Get();
  Core::Settings* settings = Velmora::Settings();
  // The app icon replaces the default only when the configured asset is a Texture2D; with no
  // settings or another asset type the default sprite stays. The sprite covers the whole texture
  // and has its pivot at the centre.
  if (auto* texture = settings ? dynamic_cast<Engine::Texture2D*>(settings->AppIconTexture.Get()) : nullptr)
    icon = Engine::Sprite::Create(
        texture, Engine::Rect{0.f, 0.f, static_cast<float>(texture->width()), static_cast<float>(texture->height())},
        Engine::Vector2(0.5f, 0.5f));
  // Both layouts are filled now, so switching between them later needs no new texts. The
  // description is chosen once, from the consent state at this moment.
  const std::string description = Description();
  for (PrivacyWindowView* window : {_portraitWindow.Get(), _landscapeWindow.Get()}) {
    if (!window) continue;
    window->SetTexts(*_privacyPolicyTexts, description);
    window->SetIcon(icon);
  }
}

void PrivacyPolicyController::Start() { Refresh(); }

// The safe area has to come first, because UpdatePopup reads its width to choose the layout.
void PrivacyPolicyController::Refresh() {
  UpdateSafeArea();
  UpdatePopup();
}

// Turns pixel insets into anchor fractions. On a 1000 by 2000 screen with a top inset of 100 and
// no others, the anchors run from (0, 0) to (1, 0.95). The absolute values accept insets of either
// sign, and the lower bound of 1 on the screen size prevents a division by zero.
void PrivacyPolicyController::UpdateSafeArea() {
  Engine::UI::RectTransform* area = _safeAreaRect.Get();
  if (!area) return;
  const Core::Insets insets = _screenUtility ? _screenUtility->GetScreenInsets() : Core::SafeAreaInsets();
  const float width = static_cast<float>(std::max(Engine::Screen::width(), 1));
  const float height = static_cast<float>(std::max(Engine::Screen::height(), 1));
  area->anchorMin = Engine::Vector2(std::abs(insets.Left) / width, std::abs(insets.Bottom) / height);
  area->anchorMax = Engine::Vector2(1.f - std::abs(insets.Right) / width, 1.f - std::abs(insets.Top) / height);
  area->sizeDelta = Engine::Vector2(0.f);
}

// With the default threshold of 481, a safe area 481 units wide gets the landscape layout and one
// of 480 the portrait layout; a missing area counts as portrait. If the chosen layout is not
// assigned, the current one stays as it is.
void PrivacyPolicyController::UpdatePopup() {
  Engine::UI::RectTransform* area = _safeAreaRect.Get();
  const bool landscape = area && area->rect().width >= static_cast<float>(_landscapeStartWidth);
  PrivacyWindowView* chosen = landscape ? _landscapeWindow.Get() : _portraitWindow.Get();
  if (!chosen) return;
  PrivacyWindowView* current = _currentActiveWindow.Get();
  // An unchanged layout is only resized. Going on would hide and show it again and rewire its
  // buttons on each refresh.
  if (chosen == current) {
    chosen->UpdateViewSize();
    return;
  }
  // The old listeners go first, because there is a single set of tokens and AddListeners
  // overwrites it; after that the old ones could no longer be removed.
  if (current) {
    RemoveListeners(*current);
    current->Hide();
  }
  _currentActiveWindow = chosen;
  chosen->UpdateViewSize();
  chosen->Show();
  AddListeners(*chosen);
}

// The stored flags are what ShowGdpr is waiting for, so the window goes away as a result of these
// writes. Without a service the tap has no effect.
void PrivacyPolicyController::OnAccept() {
  IPrivacyPolicyService* service = _privacyPolicyService.get();
  if (!service) return;
  // Asked before accepting: accepting does not change whether a TCF choice is due.
  const bool tcfNeeded = service->IsTcfGdprNeeded();
  service->AcceptPrivacyPolicy();
  if (tcfNeeded) service->AcceptTcfPrivacyPolicy();
}

// The link handlers capture their own copy of the service pointer and do not touch the controller,
// while the accept handler goes through it. A button that is not assigned leaves its token empty.
void PrivacyPolicyController::AddListeners(PrivacyWindowView& window) {
  auto service = _privacyPolicyService;
  if (Engine::UI::Button* accept = window._acceptButton.Get())
    _acceptToken = accept->onClick.Add(this, [this] { OnAccept(); });
  if (Engine::UI::Button* privacy = window._privacyLinkButton.Get())
    _privacyToken = privacy->onClick.Add(this, [service] {
      if (service) service->OpenPrivacyPolicyLink();
    });
  if (Engine::UI::Button* terms = window._termsLinkButton.Get())
    _termsToken = terms->onClick.Add(this, [service] {
      if (service) service->OpenTermsOfUseLink();
    });
}

// Must be given the same view that AddListeners was last called with, since the tokens belong to
// that view's buttons. Clearing them marks that nothing is attached.
void PrivacyPolicyController::RemoveListeners(PrivacyWindowView& window) {
  if (Engine::UI::Button* accept = window._acceptButton.Get()) accept->onClick.Remove(_acceptToken);
  if (Engine::UI::Button* privacy = window._privacyLinkButton.Get()) privacy->onClick.Remove(_privacyToken);
  if (Engine::UI::Button* terms = window._termsLinkButton.Get()) terms->onClick.Remove(_termsToken);
  _acceptToken = _privacyToken = _termsToken = {};
}

// Takes back the subscriptions made in Awake and the listeners on the active layout; the other
// layout has none, because UpdatePopup removed them when switching.
void PrivacyPolicyController::OnDestroy() {
  if (Core::IScreenOrientationService* orientation = _screenOrientationService.get()) {
    orientation->OnOrientationChanged().Remove(_orientationToken);
    orientation->OnScreenSizeChanged().Remove(_sizeToken);
  }
  if (PrivacyWindowView* current = _currentActiveWindow.Get()) RemoveListeners(*current);
}

}  // namespace VelmoraSDK::Module::PrivacyPolicy
