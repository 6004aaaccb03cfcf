#pragma once
// The GameAnalytics client, as far as the SDK starts it: build info logging,
// initialisation with the game's keys, and ad revenue from the mediation's
// impressions. No answers.

#include <string_view>

namespace Platform::GameAnalytics {

class IGameAnalyticsClient {
 public:
  virtual ~IGameAnalyticsClient() = default;
  virtual void SetEnabledInfoLogBuild(bool enabled) = 0;
  virtual void Initialize(std::string_view gameKey, std::string_view secretKey) = 0;
  virtual void SubscribeToImpressionRevenue() = 0;
};

}  // namespace Platform::GameAnalytics
