#include "platform/gameanalytics/gameanalytics_client.hpp"

#include "platform/services/stand_in.hpp"

namespace Platform::GameAnalytics {
namespace {

class GameAnalyticsStandIn final : public IGameAnalyticsClient, Services::StandIn {
 public:
  GameAnalyticsStandIn() : StandIn("GameAnalytics", "gameanalytics") {}
  void SetEnabledInfoLogBuild(bool enabled) override { Record("setEnabledInfoLogBuild", {{"enabled", enabled}}); }
  void Initialize(std::string_view gameKey, std::string_view secretKey) override {
    Record("initialize", {{"gameKey", gameKey}, {"secretKey", secretKey}}, {"gameKey", "secretKey"});
  }
  void SubscribeToImpressionRevenue() override { Record("subscribeToImpressionRevenue"); }
};

}  // namespace
PLATFORM_STAND_IN(IGameAnalyticsClient, GameAnalyticsStandIn)
}  // namespace Platform::GameAnalytics
