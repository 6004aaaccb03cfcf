#pragma once
// The GameAnalytics client: build info logging, initialisation with the
// game's keys, ad revenue from the mediation's impressions, the progression
// and design events the game sends, and the remote configurations its A/B
// tests read. The update notification is raised on the main thread.
//
// Stand-in answers: platform/gameanalytics.json
//   { "remoteConfigs": { "key": "text", ... },  // served once delivered
//     "deliverRemoteConfigs": true }             // delivered in the frame after initialize
// Tests set values and raise the update through GameAnalyticsControl().

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/event.hpp"
#include "platform/services/stand_in.hpp"

namespace Platform::GameAnalytics {

enum class ProgressionStatus { Start, Complete, Fail };
std::string_view ToString(ProgressionStatus status);

using FieldValue = std::variant<std::int64_t, double, std::string>;
// Custom fields of a design event, in the order given.
using DesignFields = std::vector<std::pair<std::string, FieldValue>>;

class IGameAnalyticsClient {
 public:
  virtual ~IGameAnalyticsClient() = default;
  virtual void SetEnabledInfoLogBuild(bool enabled) = 0;
  virtual void Initialize(std::string_view gameKey, std::string_view secretKey) = 0;
  virtual void SubscribeToImpressionRevenue() = 0;
  virtual void NewProgressionEvent(ProgressionStatus status, std::string_view progression) = 0;
  virtual void NewDesignEvent(std::string_view eventName, const DesignFields& fields) = 0;
  // The delivered value of the key, or `defaultValue` when there is none.
  virtual std::string GetRemoteConfigsValueAsString(std::string_view key, std::string_view defaultValue) = 0;
  // Whether remote values have arrived: code that starts listening late reads
  // them at once instead of waiting for an update that already happened.
  virtual bool IsRemoteConfigsReady() const = 0;
  Engine::Event<> OnRemoteConfigsUpdated;
};

class GameAnalyticsStandIn final : public IGameAnalyticsClient, Services::StandIn {
 public:
  GameAnalyticsStandIn();
  void SetEnabledInfoLogBuild(bool enabled) override;
  void Initialize(std::string_view gameKey, std::string_view secretKey) override;
  void SubscribeToImpressionRevenue() override;
  void NewProgressionEvent(ProgressionStatus status, std::string_view progression) override;
  void NewDesignEvent(std::string_view eventName, const DesignFields& fields) override;
  std::string GetRemoteConfigsValueAsString(std::string_view key, std::string_view defaultValue) override;
  bool IsRemoteConfigsReady() const override { return ready_; }

  // Controls: the values served from now on, and the update raised at once.
  void SetRemoteConfigs(std::map<std::string, std::string, std::less<>> values) { delivered_ = std::move(values); }
  void DeliverRemoteConfigs();

 private:
  std::map<std::string, std::string, std::less<>> configured_;
  std::map<std::string, std::string, std::less<>> delivered_;
  bool deliverOnInitialize_ = true;
  bool ready_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The stand-in in use; none when a test put another client in its place.
std::shared_ptr<GameAnalyticsStandIn> GameAnalyticsControl();

}  // namespace Platform::GameAnalytics
