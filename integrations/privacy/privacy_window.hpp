#pragma once
// The privacy window: a portrait and a landscape popup, the one that fits the
// safe area shown, with the texts chosen by the consent state and the accept
// and link buttons wired to the privacy-policy service.

#include "engine/component.hpp"
#include "engine/event.hpp"
#include "engine/rendering/sprite.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_scaler.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "integrations/privacy/privacy_policy.hpp"
#include "integrations/sdk/utilities.hpp"

namespace VelmoraSDK::Module::PrivacyPolicy {

class PrivacyWindowView final : public Engine::Component {
  ENGINE_OBJECT(PrivacyWindowView, Engine::Component)
 public:
  void SetTexts(const Core::PrivacyPolicyTexts& texts, const std::string& description);
  void SetIcon(Engine::Sprite* icon);
  void Show() { gameObject()->SetActive(true); }
  void Hide() { gameObject()->SetActive(false); }
  // Sizes the popup relative to this view's rectangle, within the maxima (0 or less: none).
  void UpdateViewSize();

  int _maxHeight = 0;
  Engine::Ref<Engine::UI::Button> _acceptButton;
  Engine::Ref<Engine::UI::Button> _privacyLinkButton;
  Engine::Ref<Engine::UI::Button> _termsLinkButton;
  Engine::Ref<Engine::UI::RectTransform> _popupRect;
  Engine::Ref<Engine::UI::Text> _headerText;
  Engine::Ref<Engine::UI::Text> _descriptionText;
  Engine::Ref<Engine::UI::Text> _privacyLinkText;
  Engine::Ref<Engine::UI::Text> _termsLinkText;
  Engine::Ref<Engine::UI::Text> _acceptButtonText;
  Engine::Ref<Engine::UI::Image> _iconSource;
  float _widthRelativeToScreen = 1.f;
  float _heightRelativeToScreen = 1.f;
  int _maxWidth = 0;
  Engine::Ref<Engine::UI::RectTransform> _rectTransform;
};

class PrivacyPolicyController final : public Engine::Component {
  ENGINE_OBJECT(PrivacyPolicyController, Engine::Component)
 public:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  PrivacyWindowView* ActiveWindow() const { return _currentActiveWindow.Get(); }
  // The description the window shows in the current consent state.
  std::string Description() const;

  Engine::Ref<Engine::UI::RectTransform> _safeAreaRect;
  Engine::Ref<Engine::UI::CanvasScaler> _canvasScaler;
  int _landscapeStartWidth = 481;
  Engine::Ref<PrivacyWindowView> _portraitWindow;
  Engine::Ref<PrivacyWindowView> _landscapeWindow;
  Engine::Ref<Engine::Sprite> _defaultIcon;

 private:
  void Refresh();
  void UpdateSafeArea();
  void UpdatePopup();
  void AddListeners(PrivacyWindowView& window);
  void RemoveListeners(PrivacyWindowView& window);
  void OnAccept();

  Core::Ptr<Core::IScreenOrientationService> _screenOrientationService;
  Core::Ptr<IPrivacyPolicyService> _privacyPolicyService;
  Core::Ptr<Core::ScreenUtility> _screenUtility;
  const Core::PrivacyPolicyTexts* _privacyPolicyTexts = nullptr;
  Core::Ptr<Core::PrivacyPolicyTexts> _registeredTexts;
  Engine::Ref<PrivacyWindowView> _currentActiveWindow;
  Engine::EventToken _orientationToken, _sizeToken;
  Engine::EventToken _acceptToken, _privacyToken, _termsToken;
};

}  // namespace VelmoraSDK::Module::PrivacyPolicy
