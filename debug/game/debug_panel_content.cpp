#include "debug/game/debug_panel_content.hpp"

#include <set>

#include "engine/application.hpp"
#include "integrations/anrchecker/anr_checker_starter.hpp"
#include "integrations/game/ads_manager.hpp"
#include "integrations/privacy/privacy_policy.hpp"
#include "platform/localization/localization.hpp"

namespace Game::Scripts::Runtime {

ENGINE_REGISTER(DebugPanelContent, "Game.Scripts.Runtime.DebugPanelContent", "Game.Scripts.Runtime",
                .Field("_infinitySkipRV", &DebugPanelContent::_infinitySkipRV))

using Tarnwick::Core::Runtime::Debugging::GroupOptions;
using Platform::Localization::LocalizationManager;

namespace {
constexpr GroupOptions Row = GroupOptions::Horizontal | GroupOptions::Borderless;
}  // namespace

void DebugPanelContent::PopulateContent() {
  PopulateIntegrations();
  if (Engine::Application::isPlaying()) StartCoroutine(PopulateLanguagesNextFrame());
}

void DebugPanelContent::PopulateIntegrations() {
  Group integrations(*this, GroupOptions::Expandable, "Integrations", false);
  AddButton("Show interstitial", [] {
    Integrations::AdsManager* ads = nullptr;
    if (auto* registry = Integrations::IntegrationManager::ServiceLocator(); registry && registry->TryGet(ads))
      ads->ShowInterstitial(InterstitialPlacement);
  });
  {
    Group row(*this, Row);
    const bool unlimited = _infinitySkipRV.HasReference() && _infinitySkipRV.Value();
    _infinitySkipRVToggle = AddToggle("Unlimited ad skips", unlimited, [this](bool value) {
      if (_infinitySkipRV.HasReference()) _infinitySkipRV.SetValue(value);
    });
  }
  Group row(*this, Row);
  AddButton("Reset consent form", [] { VelmoraSDK::VelmoraPrivacyPolicy::ResetConsentFormStatus(); });
  AddButton("Test not responding", [] { Integrations::AnrCheckerStarter::GenerateANR(); });
}

Engine::Routine DebugPanelContent::PopulateLanguagesNextFrame() {
  co_await Engine::NextFrame{};
  PopulateLanguages();
}

void DebugPanelContent::PopulateLanguages() {
  Group language(*this, GroupOptions::Vertical | GroupOptions::Expandable, "Language", false);
  const std::vector<std::string>& languages = LocalizationManager::Languages();
  const std::vector<std::string>& codes = LocalizationManager::LanguageCodes();
  std::set<std::string, std::less<>> seen;
  std::size_t inRow = 0;
  for (std::size_t i = 0; i < languages.size() && i < codes.size(); ++i) {
    const std::string& code = codes[i];
    if (code.empty() || !seen.insert(code).second) continue;
    if (inRow == LanguagesPerRow) {
      EndGroup();
      inRow = 0;
    }
    if (inRow == 0) BeginGroup(Row);
    AddButton(code, [name = languages[i]] { LocalizationManager::SetCurrentLanguage(name, true); });
    ++inRow;
  }
  if (inRow > 0) EndGroup();
}

void DebugPanelContent::InfinitySkipRVChanged(bool value) {
  if (_infinitySkipRVToggle) _infinitySkipRVToggle->SetValueWithoutNotify(value);
}

void DebugPanelContent::OnEnable() {
  if (_infinitySkipRV.HasReference())
    _infinitySkipRVToken =
        _infinitySkipRV.ValueChanged().Add(this, [this](const bool&, const bool& value) { InfinitySkipRVChanged(value); });
}

void DebugPanelContent::OnDisable() {
  if (_infinitySkipRV.HasReference()) _infinitySkipRV.ValueChanged().Remove(_infinitySkipRVToken);
  _infinitySkipRVToken = {};
}

}  // namespace Game::Scripts::Runtime
