/*
 * Registers the settings types with the engine and implements their behaviour beyond plain fields.
 * The log level comes from an override in PlayerPrefs if there is one, otherwise from the
 * environment's level. The privacy texts are checked and filled in one place, which the
 * constructor shares. Settings::Instance loads the asset on first use and keeps a handle to it and
 * a mark that loading was tried; the reset at the end clears both, together with the debug event's
 * handlers.
 */
#include "integrations/sdk/settings.hpp"

#include <algorithm>
#include <cctype>

#include "engine/player.hpp"
#include "engine/prefs.hpp"
#include "engine/resources.hpp"
#include "integrations/sdk/velmora.hpp"

namespace VelmoraSDK::Module::Core {

// Shared by the registrations below and undefined after the last one, so the short name does not
// reach later code.
#define LIB "VelmoraSDK.Module.Core"
// Each entry pairs a name string with a member. The two may differ, as with IsDebugEnabled and
// _isDebugEnabled, so renaming a member does not by itself change the registered name.
ENGINE_REGISTER(CoreSettings, "VelmoraSDK.Module.Core.CoreSettings", LIB,
                .Field("IsPrivacyPolicyEnabled", &CoreSettings::IsPrivacyPolicyEnabled)
                .Field("IsAttEnabled", &CoreSettings::IsAttEnabled)
                .Field("IsAnalyticsEnabled", &CoreSettings::IsAnalyticsEnabled)
                .Field("IsAdvertisingEnabled", &CoreSettings::IsAdvertisingEnabled)
                .Field("UseInAppWebPresenter", &CoreSettings::UseInAppWebPresenter)
                .Field("IsDebugEnabled", &CoreSettings::_isDebugEnabled))
ENGINE_REGISTER(LoggingSettings, "VelmoraSDK.Module.Core.LoggingSettings", LIB,
                .Field("EditorLogLevel", &LoggingSettings::EditorLogLevel)
                .Field("DebugBuildLogLevel", &LoggingSettings::DebugBuildLogLevel)
                .Field("ReleaseBuildLogLevel", &LoggingSettings::ReleaseBuildLogLevel)
                .Field("IsIosDebugBuildLogsInConsoleEnabled", &LoggingSettings::IsIosDebugBuildLogsInConsoleEnabled))
ENGINE_REGISTER(OndrixSettings, "VelmoraSDK.Module.Core.OndrixSettings", LIB,
                .Field("_iosApiKey", &OndrixSettings::_iosApiKey)
                .Field("_androidApiKey", &OndrixSettings::_androidApiKey)
                .Field("_iosServerName", &OndrixSettings::_iosServerName)
                .Field("_adnroidServerName", &OndrixSettings::_adnroidServerName))
ENGINE_REGISTER(PrivacyPolicyTexts, "VelmoraSDK.Module.Core.PrivacyPolicyTexts", LIB,
                .Field("Header", &PrivacyPolicyTexts::Header)
                .Field("DefaultDescription", &PrivacyPolicyTexts::DefaultDescription)
                .Field("TcfDescription", &PrivacyPolicyTexts::TcfDescription)
                .Field("DefaultToTcfDescription", &PrivacyPolicyTexts::DefaultToTcfDescription)
                .Field("PrivacyPolicyLinkText", &PrivacyPolicyTexts::PrivacyPolicyLinkText)
                .Field("TermsOfUseLinkText", &PrivacyPolicyTexts::TermsOfUseLinkText)
                .Field("AcceptButton", &PrivacyPolicyTexts::AcceptButton))
ENGINE_REGISTER(PrivacyPolicySettings, "VelmoraSDK.Module.Core.PrivacyPolicySettings", LIB,
                .Field("_privacyPolicyTemplate", &PrivacyPolicySettings::_privacyPolicyTemplate)
                .Field("_iosPrivacyPolicyLink", &PrivacyPolicySettings::_iosPrivacyPolicyLink)
                .Field("_iosTermsLink", &PrivacyPolicySettings::_iosTermsLink)
                .Field("_androidPrivacyPolicyLink", &PrivacyPolicySettings::_androidPrivacyPolicyLink)
                .Field("_androidTermsLink", &PrivacyPolicySettings::_androidTermsLink)
                .Field("_useAdMobConsentForn", &PrivacyPolicySettings::_useAdMobConsentForn)
                .Field("PrivacyPolicyTexts", &PrivacyPolicySettings::PrivacyPolicyTexts))
ENGINE_REGISTER(AnalyticsSettings, "VelmoraSDK.Module.Core.AnalyticsSettings", LIB,
                .Field("UseLegacyEventSystem", &AnalyticsSettings::UseLegacyEventSystem))
ENGINE_REGISTER(FacebookSDKSettings, "VelmoraSDK.Module.Core.FacebookSDKSettings", LIB,
                .Field("_appName", &FacebookSDKSettings::_appName)
                .Field("_appId", &FacebookSDKSettings::_appId)
                .Field("_clientToken", &FacebookSDKSettings::_clientToken))
ENGINE_REGISTER(GameAnalyticsSettings, "VelmoraSDK.Module.Core.GameAnalyticsSettings", LIB,
                .Field("_iosGameAnalyticsGameKey", &GameAnalyticsSettings::_iosGameAnalyticsGameKey)
                .Field("_iosGameAnalyticsSecretKey", &GameAnalyticsSettings::_iosGameAnalyticsSecretKey)
                .Field("_androidGameAnalyticsGameKey", &GameAnalyticsSettings::_androidGameAnalyticsGameKey)
                .Field("_androidGameAnalyticsSecretKey", &GameAnalyticsSettings::_androidGameAnalyticsSecretKey))
ENGINE_REGISTER(AppMetricaSettings, "VelmoraSDK.Module.Core.AppMetricaSettings", LIB,
                .Field("_appMetricaApiKey", &AppMetricaSettings::_appMetricaApiKey))
ENGINE_REGISTER(FirebaseSettings, "VelmoraSDK.Module.Core.FirebaseSettings", LIB,
                .Field("_activeModules", &FirebaseSettings::_activeModules))
ENGINE_REGISTER(AppsFlyerSettings, "VelmoraSDK.Module.Core.AppsFlyerSettings", LIB,
                .Field("_appsFlyerDevKey", &AppsFlyerSettings::_appsFlyerDevKey)
                .Field("_appsFlyerAndroidDevKey", &AppsFlyerSettings::_appsFlyerAndroidDevKey)
                .Field("_iosAppId", &AppsFlyerSettings::_iosAppId))
ENGINE_REGISTER(AdvertisingSettings, "VelmoraSDK.Module.Core.AdvertisingSettings", LIB,
                .Field("ActiveLoadingAdModules", &AdvertisingSettings::ActiveLoadingAdModules))
ENGINE_REGISTER(CrossPromoSettings, "VelmoraSDK.Module.Core.CrossPromoSettings", LIB)
ENGINE_REGISTER(Settings, "VelmoraSDK.Module.Core.Settings", LIB,
                .Field("AppIconTexture", &Settings::AppIconTexture)
                .Field("CoreSettings", &Settings::CoreSettings)
                .Field("PrivacyPolicySettings", &Settings::PrivacyPolicySettings)
                .Field("LoggingSettings", &Settings::LoggingSettings)
                .Field("AnalyticsSettings", &Settings::AnalyticsSettings)
                .Field("FacebookSDKSettings", &Settings::FacebookSDKSettings)
                .Field("GameAnalyticsSettings", &Settings::GameAnalyticsSettings)
                .Field("AppMetricaSettings", &Settings::AppMetricaSettings)
                .Field("FirebaseSettings", &Settings::FirebaseSettings)
                .Field("AppsFlyerSettings", &Settings::AppsFlyerSettings)
                .Field("OndrixSettings", &Settings::OndrixSettings)
                .Field("AdvertisingSettings", &Settings::AdvertisingSettings)
                .Field("CrossPromoSettings", &Settings::CrossPromoSettings))
#undef LIB

Engine::Event<bool>& CoreSettings::OnDebugAvailabilityStatusChanged() {
  // One event for all CoreSettings objects, built on first use, so code that runs during static
  // initialisation can already subscribe.
  static Engine::Event<bool> event;
  return event;
}

void CoreSettings::SetIsDebugEnabled(bool enabled) {
  // Only a real change is announced: from false, two calls with true raise the event once.
  if (enabled == _isDebugEnabled) return;
  // Stored before the event is raised, so a handler that reads the setting sees the new value.
  _isDebugEnabled = enabled;
  OnDebugAvailabilityStatusChanged().Raise(enabled);
}

// Reads PlayerPrefs on each call and caches nothing, so a changed override counts from the next
// read.
std::optional<LogLevel> LoggingSettings::OverridenLogLevel() const {
  if (!Engine::PlayerPrefs::HasKey(LogLevelKey)) return std::nullopt;
  return ParseLogLevel(Engine::PlayerPrefs::GetString(LogLevelKey));
}

void LoggingSettings::SetOverridenLogLevel(std::optional<LogLevel> level) const {
  // No level and the release level are both kept as a missing key, which OverridenLogLevel reads
  // back as none.
  if (!level || *level == ReleaseBuildLogLevel) {
    Engine::PlayerPrefs::DeleteKey(LogLevelKey);
  } else {
    // Written as text, so the names ToString gives must stay readable by ParseLogLevel; renaming a
    // level affects overrides already stored on a device.
    Engine::PlayerPrefs::SetString(LogLevelKey, ToString(*level));
  }
  // Comes after both branches, so a deleted key is saved as well as a new value.
  Engine::PlayerPrefs::Save();
}

LogLevel LoggingSettings::CurrentLogLevel() const {
  if (auto level = OverridenLogLevel()) return *level;
  return EnvironmentLogLevel();
}

// All seven arguments are strings, so the compiler cannot catch two that are swapped. Note that
// defaultToTcfDescription comes last here, not beside the other descriptions.
PrivacyPolicyTexts::PrivacyPolicyTexts(std::string header, std::string defaultDescription, std::string tcfDescription,
                                       std::string privacyPolicyLinkText, std::string termsOfUseLinkText,
                                       std::string acceptButton, std::string defaultToTcfDescription) {
  FillTexts(std::move(header), std::move(defaultDescription), std::move(tcfDescription),
            std::move(privacyPolicyLinkText), std::move(termsOfUseLinkText), std::move(acceptButton),
            std::move(defaultToTcfDescription));
}

namespace {
// An empty string counts as blank, because all_of is true for an empty range; so does one made
// only of spaces and line breaks.
bool IsBlank(const std::string& text) {
  // isspace is undefined for negative values other than EOF. Where char is signed, the bytes of
  // non-ASCII UTF-8 text are negative, hence the cast.
  return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}
}  // namespace

// A blank text is logged but still stored, so the call always replaces all seven fields and the
// caller gets no sign of the problem beyond the log.
void PrivacyPolicyTexts::FillTexts(std::string header, std::string defaultDescription, std::string tcfDescription,
                                   std::string privacyPolicyLinkText, std::string termsOfUseLinkText,
                                   std::string acceptButton, std::string defaultToTcfDescription) {
  // The entries point at the parameters, so the check has to run before these are moved from.
  // defaultToTcfDescription is left out because it may be blank and has a fallback.
  const std::pair<const std::string*, const char*> checked[] = {
      {&header, "header"},
      {&defaultDescription, "defaultDescription"},
      {&tcfDescription, "tcfDescription"},
      {&privacyPolicyLinkText, "privacyPolicyLinkText"},
      {&termsOfUseLinkText, "termsOfUseLinkText"},
      {&acceptButton, "acceptButton"},
  };
  // Logs one error per blank argument: a blank header and a blank acceptButton give two.
  for (const auto& [text, name] : checked)
    if (IsBlank(*text)) Velmora::Logger().LogError(std::string("Invalid text! Argument: ") + name);
  // Must stay above the move of tcfDescription, which the fallback copies. With tcfDescription "A"
  // and a blank defaultToTcfDescription, both fields end up as "A"; in the other order the
  // fallback could read a moved-from string.
  DefaultToTcfDescription = IsBlank(defaultToTcfDescription) ? tcfDescription : std::move(defaultToTcfDescription);
  Header = std::move(header);
  DefaultDescription = std::move(defaultDescription);
  TcfDescription = std::move(tcfDescription);
  PrivacyPolicyLinkText = std::move(privacyPolicyLinkText);
  TermsOfUseLinkText = std::move(termsOfUseLinkText);
  AcceptButton = std::move(acceptButton);
}

// Copies the texts as they are, without the blank check or the fallback. A text field added to the
// type needs a line here and in the other overload, or it keeps its old value.
void PrivacyPolicyTexts::FillTexts(const PrivacyPolicyTexts& other) {
  Header = other.Header;
  DefaultDescription = other.DefaultDescription;
  TcfDescription = other.TcfDescription;
  DefaultToTcfDescription = other.DefaultToTcfDescription;
  PrivacyPolicyLinkText = other.PrivacyPolicyLinkText;
  TermsOfUseLinkText = other.TermsOfUseLinkText;
  AcceptButton = other.AcceptButton;
}

namespace {
// A handle, not an owning pointer: it can tell an asset that was never loaded from one that was
// loaded and later destroyed, and Instance relies on the difference.
Engine::Ref<Settings>& Loaded() {
  static Engine::Ref<Settings> loaded;
  return loaded;
}
bool& Tried() {
  static bool tried = false;
  return tried;
}
}  // namespace

Settings* Settings::Instance() {
  if (Settings* s = Loaded().Get()) return s;
  // A load that found nothing leaves the handle unset, so later calls return null without
  // searching again. If the asset was loaded and then destroyed, the handle is still set and the
  // code goes on to load it anew.
  if (Tried() && !Loaded().IsSet()) return nullptr;
  // Marked before loading, so a call to Instance from within the first load returns null instead
  // of starting another load.
  Tried() = true;
  Loaded() = Engine::Resources::Load<Settings>(AssetName);
  return Loaded().Get();
}

// The handle and the mark have to be reset together. With the handle cleared but the mark left
// true, Instance would take the asset for missing and return null without loading.
ENGINE_STATIC_RESET([] {
  Loaded().Reset();
  Tried() = false;
  // The event is static and outlives its subscribers; handlers left on it would still be called at
  // the next change of the debug setting.
  CoreSettings::OnDebugAvailabilityStatusChanged().Clear();
})

}  // namespace VelmoraSDK::Module::Core
