#pragma once
// The fixed texts of the game's own analytics events: names, parameter keys
// and values of the level, A/B and audio-ad events, and the manager's log
// lines. Dashboards read these names, so they never change.

#include <string_view>

namespace Game::Scripts::Integrations::AnalyticsTexts {

// Level progression: "Level_7". The level key of the design events is the prefix.
inline constexpr std::string_view ProgressionPrefix = "Level";
inline constexpr std::string_view ProgressionSeparator = "_";
inline constexpr std::string_view LevelKey = ProgressionPrefix;
inline constexpr std::string_view RestartDesignEvent = "level_restart";
inline constexpr std::string_view WinDesignEvent = "level_win_stats";
inline constexpr std::string_view KillsKey = "kills";
inline constexpr std::string_view ShotsKey = "shots";

// The attribution service's event of every won level.
inline constexpr std::string_view SingleLevelAchievedEvent = "level_achieved";
inline constexpr std::string_view SingleLevelAchievedKey = "level";

// A/B values reported to Ondrix.
inline constexpr std::string_view AbEventName = "ab_test";

// Audio ads.
inline constexpr std::string_view AudioPlacementType = "AudioIconAd";
inline constexpr std::string_view AudioNetworkKey = "ad_network";
inline constexpr std::string_view AudioNetworkName = "Odeeo";
inline constexpr std::string_view AudioCurrency = "USD";
inline constexpr std::string_view AudioInitStartEvent = "audio_ad_sdk_init";
inline constexpr std::string_view AudioInitStartKey = "status";
inline constexpr std::string_view AudioInitStartValue = "start";
inline constexpr std::string_view AudioInitFailedEvent = "audio_ad_sdk_init_error";
inline constexpr std::string_view AudioInitializedEvent = "audio_ad_sdk_init_success";
inline constexpr std::string_view AudioAvailabilityEvent = "audio_ad_availability";
inline constexpr std::string_view AudioTryShowEvent = "audio_ad_try_show";
inline constexpr std::string_view AudioShowEvent = "audio_ad_show";
inline constexpr std::string_view AudioShowFailedEvent = "audio_ad_show_error";
inline constexpr std::string_view AudioCloseEvent = "audio_ad_close";
inline constexpr std::string_view AudioImpressionEvent = "audio_ad_ilrd";
inline constexpr std::string_view AudioClickEvent = "audio_ad_click";
inline constexpr std::string_view ErrorCodeKey = "errcode";
inline constexpr std::string_view ErrorTextKey = "errtext";
inline constexpr std::string_view AvailabilityKey = "available";
inline constexpr std::string_view EcpmKey = "ecpm";
inline constexpr std::string_view CounterKey = "num";
inline constexpr std::string_view PlacementKey = "placement";
inline constexpr std::string_view PlacementTypeKey = "placement_type";
inline constexpr std::string_view CloseReasonKey = "close_reason";
inline constexpr std::string_view RevenueKey = "revenue";
inline constexpr std::string_view CountryKey = "country";

// Log lines.
inline constexpr std::string_view LevelStartedLine = "Analytics: level started ";
inline constexpr std::string_view LevelRestartLine = "Analytics: level restarted ";
inline constexpr std::string_view LevelFailedLine = "Analytics: level failed ";
inline constexpr std::string_view LevelWonLine = "Analytics: level won ";
inline constexpr std::string_view StartInsideRunError = "Analytics: a level started while another run is in progress";
inline constexpr std::string_view FailOutsideRunError = "Analytics: a level failed outside a level run";
inline constexpr std::string_view WinOutsideRunError = "Analytics: a level won outside a level run";
inline constexpr std::string_view NoAudioIntegrator = "Analytics: no audio-ad integrator under the ads manager";

}  // namespace Game::Scripts::Integrations::AnalyticsTexts
