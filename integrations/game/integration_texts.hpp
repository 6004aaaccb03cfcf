#pragma once
// The fixed texts of the game's integration code: the syntax of remote
// parameter texts, lock reasons, placements and diagnostic lines. Remote
// values are authored in this syntax, so these never change.

#include <string_view>

namespace Game::Scripts::Integrations::Texts {

// Remote parameter texts: "3;30;level_end|revive" (pieces split on ';',
// placements on '|', '*' stands for every placement, '.' is the decimal mark).
inline constexpr std::string_view ParamSeparator = ";";
inline constexpr char PlacementSeparator = '|';
inline constexpr std::string_view PlacementWildcard = "*";
inline constexpr char DecimalSeparator = '.';

inline constexpr std::string_view ParamTypeError = "Parameter type mismatch";
inline constexpr std::string_view ParamOutOfRangeError = "Parameter index out of range";
inline constexpr std::string_view ParamCountError = "Parameter count mismatch";
inline constexpr std::string_view UnsupportedTypeError = "Unsupported parameter type";
inline constexpr std::string_view ValueParseError = "Cannot read value";

// Ads manager.
inline constexpr std::string_view StartupLockReason = "StartupLock";
inline constexpr std::string_view WebPresenterLockReason = "WebPresenterLock";
inline constexpr std::string_view BannerPlacement = "main_banner";
inline constexpr std::string_view InterLevelReason = "Interstitial refused: level below the minimum";
inline constexpr std::string_view InterCooldownReason = "Interstitial refused: cool-down not over";
inline constexpr std::string_view InterPlacementReason = "Interstitial refused: placement not listed";
inline constexpr std::string_view InterNotParsedReason = "Interstitial refused: parameters not parsed";
inline constexpr std::string_view InterTryPrefix = "Try interstitial, seconds since the last full-screen ad: ";
inline constexpr std::string_view InterPassed = "Interstitial gate passed";
inline constexpr std::string_view InterNotAvailable = "Interstitial not available";
inline constexpr std::string_view InterOpened = "Interstitial opened";
inline constexpr std::string_view InterClosed = "Interstitial closed";
inline constexpr std::string_view InterShowFailed = "Interstitial show failed";
inline constexpr std::string_view RewardedPending = "Rewarded video refused: another request is pending";
inline constexpr std::string_view RewardedClosed = "Rewarded video closed";
inline constexpr std::string_view RewardedFailed = "Rewarded video failed; the request is dropped";
inline constexpr std::string_view BadPlacement = "Placement refused: empty or holding a full stop: ";
inline constexpr std::string_view ParamsRejected = "Ad parameters rejected: ";

// Rewarded-ad button and interstitial point.
inline constexpr std::string_view DefaultPlacementName = "NONE";
inline constexpr std::string_view NoSuccessAction = "Reward button clicked without a success action";
inline constexpr std::string_view NoAdsManager = "Ads manager not registered; rewarded ads are not available";
inline constexpr std::string_view InterPointPrefix = "Inter point after seconds: ";

}  // namespace Game::Scripts::Integrations::Texts
