/*
 * Connects scene components to the privacy SDK and the localization manager. The macros register
 * each class and its fields under text names, and the engine's lifecycle callbacks drive the rest:
 * button clicks open privacy screens, consent availability switches content, and translated terms
 * become window texts or a font. Event subscriptions are kept as tokens and undone in the opposite
 * callback, Start with OnDestroy and OnEnable with OnDisable, because their handlers capture
 * `this`.
 */
#include "integrations/privacy/game_components.hpp"

#include "engine/log.hpp"
#include "integrations/privacy/privacy_policy.hpp"
#include "integrations/sdk/velmora.hpp"
#include "platform/localization/localization.hpp"

namespace Game::Scripts::Integrations {

// Shared by the registrations below and undefined after them, so the second namespace can set its
// own value.
#define LIB "Game.Scripts.Integrations"
// The numbers must agree with the enum's values in the header. The quoted names here and below are
// plain text: renaming a C++ member does not change its string.
ENGINE_REGISTER_ENUM(PrivacyAction, "Game.Scripts.Integrations.PrivacyAction", LIB, {"PrivacySettings", 0},
                     {"PrivacyPolicyLink", 1}, {"TermOfUseLink", 2})
ENGINE_REGISTER(PrivacyButton, "Game.Scripts.Integrations.PrivacyButton", LIB,
                .Field("_privacyAction", &PrivacyButton::_privacyAction))
ENGINE_REGISTER(CMPChecker, "Game.Scripts.Integrations.CMPChecker", LIB,
                .Field("_content", &CMPChecker::_content)
                .Field("_isInvert", &CMPChecker::_isInvert))
ENGINE_REGISTER(DisableAtPlatform, "Game.Scripts.Integrations.DisableAtPlatform", LIB,
                .Field("_ignoreInEdtior", &DisableAtPlatform::_ignoreInEdtior)
                .Field("_andorid", &DisableAtPlatform::_andorid)
                .Field("_ios", &DisableAtPlatform::_ios))
ENGINE_REGISTER(StartupLogger, "Game.Scripts.Integrations.StartupLogger", LIB)
#undef LIB

using VelmoraSDK::VelmoraPrivacyPolicy;

void PrivacyButton::Start() {
  _button = GetComponent<Engine::UI::Button>();
  // With no Button on the object nothing is subscribed, and OnDestroy then has nothing to remove.
  if (Engine::UI::Button* button = _button.Get()) _clickToken = button->onClick.Add(this, [this] { OnClick(); });
}

void PrivacyButton::OnDestroy() {
  // The button may be gone before this component, so it is looked up again before the handler is
  // removed.
  if (Engine::UI::Button* button = _button.Get()) button->onClick.Remove(_clickToken);
}

void PrivacyButton::OnClick() {
  // There is no default branch: a value outside the three does nothing.
  switch (_privacyAction) {
    case PrivacyAction::PrivacySettings: VelmoraPrivacyPolicy::ShowUpdateConsentForm(); break;
    case PrivacyAction::PrivacyPolicyLink: VelmoraPrivacyPolicy::ShowPrivacyPolicy(); break;
    case PrivacyAction::TermOfUseLink: VelmoraPrivacyPolicy::ShowTermsOfUse(); break;
  }
}

void CMPChecker::OnEnable() {
  // With a form available, `_isInvert` false gives true (shown) and true gives false (hidden);
  // with no form the results swap. Availability is read only here, so a later change shows at the
  // next enable.
  if (Engine::SceneObject* content = _content.Get())
    content->SetActive(VelmoraPrivacyPolicy::IsConsentFormAvailable() != _isInvert);
}

void DisableAtPlatform::OnEnable() {
  // Runs at each enable, so an object switched on again with the flag set goes straight back off.
  if (_andorid) gameObject()->SetActive(false);
}

void StartupLogger::Awake() { Engine::Debug::Log(std::string(Line)); }

}  // namespace Game::Scripts::Integrations

namespace Game::VelmoraStore {

#define LIB "Game.VelmoraStore"
ENGINE_REGISTER(OptionalTerm, "Game.VelmoraStore.OptionalTerm", LIB,
                .Field("Enabled", &OptionalTerm::Enabled)
                .Field("Value", &OptionalTerm::Value))
ENGINE_REGISTER(VelmoraPrivacyPolicyLocalization, "Game.VelmoraStore.VelmoraPrivacyPolicyLocalization", LIB,
                .Field("_headerTems", &VelmoraPrivacyPolicyLocalization::_headerTems)
                .Field("_defaultDescriptionTerms", &VelmoraPrivacyPolicyLocalization::_defaultDescriptionTerms)
                .Field("_tcfDescriptionTerms", &VelmoraPrivacyPolicyLocalization::_tcfDescriptionTerms)
                .Field("_privacyPolicyLinkTextTems", &VelmoraPrivacyPolicyLocalization::_privacyPolicyLinkTextTems)
                .Field("_termsOfUseLinkTerms", &VelmoraPrivacyPolicyLocalization::_termsOfUseLinkTerms)
                .Field("_acceptButtonTerms", &VelmoraPrivacyPolicyLocalization::_acceptButtonTerms)
                .Field("_defaultToTcfDescriptionTerms", &VelmoraPrivacyPolicyLocalization::_defaultToTcfDescriptionTerms))
ENGINE_REGISTER(LocalizedFontSetter, "Game.VelmoraStore.LocalizedFontSetter", LIB,
                .Field("_fontTerm", &LocalizedFontSetter::_fontTerm)
                .Field("_text", &LocalizedFontSetter::_text))
#undef LIB

using Platform::Localization::LocalizationManager;

// The terms are translated once, in the language current at wake.
void VelmoraPrivacyPolicyLocalization::Awake() {
  auto translate = [](const std::string& term) { return LocalizationManager::GetTranslation(term, true); };
  // A disabled term yields an empty string whatever its Value holds, and no lookup is made.
  const std::string defaultToTcf =
      _defaultToTcfDescriptionTerms.Enabled ? translate(_defaultToTcfDescriptionTerms.Value) : std::string();
  // The texts are all strings matched by position, so a swapped pair would still compile; keep
  // this order in step with the constructor.
  auto texts = std::make_shared<VelmoraSDK::Module::Core::PrivacyPolicyTexts>(
      translate(_headerTems), translate(_defaultDescriptionTerms), translate(_tcfDescriptionTerms),
      translate(_privacyPolicyLinkTextTems), translate(_termsOfUseLinkTerms), translate(_acceptButtonTerms),
      defaultToTcf);
  VelmoraSDK::Module::PrivacyPolicy::PrivacyPolicyExtensions::SetPrivacyPolicyTexts(VelmoraSDK::Velmora::Configuration(),
                                                                                    std::move(texts));
}

void LocalizedFontSetter::OnEnable() {
  _languageToken = LocalizationManager::OnLocalizeEvent().Add(this, [this] { Apply(); });
  // The event reports only later language changes, so the font for the current one is applied at
  // once. This also catches up on changes made while the component was disabled.
  Apply();
}

void LocalizedFontSetter::OnDisable() {
  LocalizationManager::OnLocalizeEvent().Remove(_languageToken);
  _languageToken = {};
}

// Two lookups: the term's translation is a font name, and that name finds the font. If the term
// translates to "FontA", GetFont is asked for "FontA".
void LocalizedFontSetter::Apply() {
  if (Engine::UI::Text* text = _text.Get())
    text->font = LocalizationManager::GetFont(LocalizationManager::GetTranslation(_fontTerm, false));
}

void LocalizedFontSetter::CheckExist() {
  // Repeats Apply's two lookups without touching the text; a null font counts as missing.
  const bool found = LocalizationManager::GetFont(LocalizationManager::GetTranslation(_fontTerm, false)) != nullptr;
  Engine::Debug::Log(std::string(CheckPrefix) + _fontTerm + std::string(found ? FoundText : MissingText));
}

}  // namespace Game::VelmoraStore
