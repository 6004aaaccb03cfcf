#pragma once
// The SDK's settings asset "VelmoraSDKSettings" (loaded from the resources)
// with one section per module, and the small settings types of the core.

#include <optional>
#include <string>
#include <string_view>

#include "engine/asset.hpp"
#include "engine/content.hpp"
#include "engine/event.hpp"
#include "engine/rendering/texture.hpp"
#include "integrations/sdk/logger.hpp"

namespace VelmoraSDK::Module::Core {

// Module switches.
struct CoreSettings {
  ENGINE_TYPE(CoreSettings)
 public:
  bool IsPrivacyPolicyEnabled = true;
  bool IsAttEnabled = true;
  bool IsAnalyticsEnabled = true;
  bool IsAdvertisingEnabled = true;
  bool UseInAppWebPresenter = true;

  bool IsDebugEnabled() const { return _isDebugEnabled; }
  // Raises OnDebugAvailabilityStatusChanged when the value changes.
  void SetIsDebugEnabled(bool enabled);
  static Engine::Event<bool>& OnDebugAvailabilityStatusChanged();

  bool _isDebugEnabled = false;
};

struct LoggingSettings {
  ENGINE_TYPE(LoggingSettings)
 public:
  static constexpr std::string_view LogLevelKey = "VelmoraSDK.Logging.LogLevel";

  LogLevel EditorLogLevel = LogLevel::Info;
  LogLevel DebugBuildLogLevel = LogLevel::Info;
  LogLevel ReleaseBuildLogLevel = LogLevel::Warning;
  bool IsIosDebugBuildLogsInConsoleEnabled = true;

  // The phone build is a release build.
  LogLevel EnvironmentLogLevel() const { return ReleaseBuildLogLevel; }
  // The stored level when the key holds a level name (any case).
  std::optional<LogLevel> OverridenLogLevel() const;
  // Absent, or the release level, deletes the key; another level stores its name.
  void SetOverridenLogLevel(std::optional<LogLevel> level) const;
  LogLevel CurrentLogLevel() const;
  bool IsExternalSdkInfoLogEnabled() const { return CurrentLogLevel() == LogLevel::Info; }
};

// The Ondrix client's section. The keys are authored values of the asset and
// never appear in a log line.
struct OndrixSettings {
  ENGINE_TYPE(OndrixSettings)
 public:
  static constexpr std::string_view DefaultServerName = "EU1";

  const std::string& PlatformApiKey() const { return _androidApiKey; }
  const std::string& PlatformServerName() const { return _adnroidServerName; }

  std::string _iosApiKey;
  std::string _androidApiKey;
  std::string _iosServerName{DefaultServerName};
  std::string _adnroidServerName{DefaultServerName};
};

// The texts of the consent window.
struct PrivacyPolicyTexts {
  ENGINE_TYPE(PrivacyPolicyTexts)
 public:
  PrivacyPolicyTexts() = default;
  PrivacyPolicyTexts(std::string header, std::string defaultDescription, std::string tcfDescription,
                     std::string privacyPolicyLinkText, std::string termsOfUseLinkText, std::string acceptButton,
                     std::string defaultToTcfDescription);

  // Logs "Invalid text! Argument: <name>" for each blank text; stores them all the same.
  void FillTexts(std::string header, std::string defaultDescription, std::string tcfDescription,
                 std::string privacyPolicyLinkText, std::string termsOfUseLinkText, std::string acceptButton,
                 std::string defaultToTcfDescription);
  void FillTexts(const PrivacyPolicyTexts& other);

  std::string Header;
  std::string DefaultDescription;
  std::string TcfDescription;
  std::string DefaultToTcfDescription;
  std::string PrivacyPolicyLinkText;
  std::string TermsOfUseLinkText;
  std::string AcceptButton;
};

struct AnalyticsSettings {
  ENGINE_TYPE(AnalyticsSettings)
 public:
  bool UseLegacyEventSystem = false;
};

// The privacy-policy module's section: the window template, the two links
// (the Android pair is used) and the texts.
struct PrivacyPolicySettings {
  ENGINE_TYPE(PrivacyPolicySettings)
 public:
  Engine::Ref<Engine::Prefab> _privacyPolicyTemplate;
  std::string _iosPrivacyPolicyLink;
  std::string _iosTermsLink;
  std::string _androidPrivacyPolicyLink;
  std::string _androidTermsLink;
  bool _useAdMobConsentForn = true;
  Core::PrivacyPolicyTexts PrivacyPolicyTexts;
};

// The sections that later modules fill; each module reads its own.
#define VELMORA_SETTINGS_SECTION(Name) \
  struct Name {                        \
    ENGINE_TYPE(Name)                  \
  };
VELMORA_SETTINGS_SECTION(CrossPromoSettings)
#undef VELMORA_SETTINGS_SECTION

// The sections of the other analytics clients; keys, ids and tokens are
// authored values of the asset and never appear in a log line.
struct FacebookSDKSettings {
  ENGINE_TYPE(FacebookSDKSettings)
 public:
  std::string _appName;
  std::string _appId;
  std::string _clientToken;
};

struct GameAnalyticsSettings {
  ENGINE_TYPE(GameAnalyticsSettings)
 public:
  std::string _iosGameAnalyticsGameKey;
  std::string _iosGameAnalyticsSecretKey;
  std::string _androidGameAnalyticsGameKey;
  std::string _androidGameAnalyticsSecretKey;
};

struct AppMetricaSettings {
  ENGINE_TYPE(AppMetricaSettings)
 public:
  std::string _appMetricaApiKey;
};

// The attribution client's section; the keys are authored values of the asset
// and never appear in a log line.
struct AppsFlyerSettings {
  ENGINE_TYPE(AppsFlyerSettings)
 public:
  std::string _appsFlyerDevKey;
  std::string _appsFlyerAndroidDevKey;
  std::string _iosAppId;
};

enum class FirebaseModule { None = 0, Analytics = 1, Crashlytics = 2, RemoteConfig = 4 };

struct FirebaseSettings {
  ENGINE_TYPE(FirebaseSettings)
 public:
  int _activeModules = 0;  // flags of FirebaseModule
  bool IsModuleActive(FirebaseModule module) const {
    const int flag = static_cast<int>(module);
    return flag != 0 && (_activeModules & flag) == flag;
  }
};

// The advertising section: the ad types the loaders may load now (AdType flags).
struct AdvertisingSettings {
  ENGINE_TYPE(AdvertisingSettings)
 public:
  int ActiveLoadingAdModules = 0;
};

class Settings final : public Engine::Asset {
  ENGINE_OBJECT(Settings, Engine::Asset)
 public:
  static constexpr std::string_view AssetName = "VelmoraSDKSettings";

  // Loaded from the resources on first read; none when the asset is missing
  // (the SDK does not start without it).
  static Settings* Instance();

  Engine::Ref<Engine::Texture> AppIconTexture;
  Core::CoreSettings CoreSettings;
  Core::PrivacyPolicySettings PrivacyPolicySettings;
  Core::LoggingSettings LoggingSettings;
  Core::AnalyticsSettings AnalyticsSettings;
  Core::FacebookSDKSettings FacebookSDKSettings;
  Core::GameAnalyticsSettings GameAnalyticsSettings;
  Core::AppMetricaSettings AppMetricaSettings;
  Core::FirebaseSettings FirebaseSettings;
  Core::AppsFlyerSettings AppsFlyerSettings;
  Core::OndrixSettings OndrixSettings;
  Core::AdvertisingSettings AdvertisingSettings;
  Core::CrossPromoSettings CrossPromoSettings;
};

}  // namespace VelmoraSDK::Module::Core
