/*
 * Records the game's analytics calls and serves remote configurations in two steps: values are
 * read at construction into configured_, then become visible in delivered_ once Initialize's
 * posted task runs. Lookups read only delivered_, so before that they give the caller's default.
 */
#include "platform/gameanalytics/gameanalytics_client.hpp"

#include "engine/main_thread.hpp"

namespace Platform::GameAnalytics {

std::string_view ToString(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start: return "Start";
    case ProgressionStatus::Complete: return "Complete";
    case ProgressionStatus::Fail: return "Fail";
  }
  return "Start";
}

GameAnalyticsStandIn::GameAnalyticsStandIn() : StandIn("GameAnalytics", "gameanalytics") {
  if (const nlohmann::json* values = Find({"remoteConfigs"}); values && values->is_object())
    for (const auto& [key, value] : values->items())
      configured_[key] = value.is_string() ? value.get<std::string>() : value.dump();
  deliverOnInitialize_ = Answer<bool>({"deliverRemoteConfigs"}, true);
}

void GameAnalyticsStandIn::SetEnabledInfoLogBuild(bool enabled) {
  Record("setEnabledInfoLogBuild", {{"enabled", enabled}});
}

void GameAnalyticsStandIn::Initialize(std::string_view gameKey, std::string_view secretKey) {
  Record("initialize", {{"gameKey", gameKey}, {"secretKey", secretKey}}, {"gameKey", "secretKey"});
  if (!deliverOnInitialize_) return;
  // The task may outlive this object. alive_ is destroyed with it, so the expired check must come
  // before any member is used.
  std::weak_ptr<bool> alive = alive_;
  Engine::MainThread::Post([this, alive] {
    if (alive.expired()) return;
    // Overwrites values set through SetRemoteConfigs before this task runs.
    delivered_ = configured_;
    DeliverRemoteConfigs();
  });
}

void GameAnalyticsStandIn::SubscribeToImpressionRevenue() { Record("subscribeToImpressionRevenue"); }

void GameAnalyticsStandIn::NewProgressionEvent(ProgressionStatus status, std::string_view progression) {
  Record("newProgressionEvent", {{"status", ToString(status)}, {"progression", progression}});
}

void GameAnalyticsStandIn::NewDesignEvent(std::string_view eventName, const DesignFields& fields) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  // The key is a structured binding, captured here through a named reference. A repeated key keeps
  // its last value.
  for (const auto& [key, value] : fields) std::visit([&, &k = key](const auto& v) { out[k] = v; }, value);
  Record("newDesignEvent", {{"eventName", eventName}, {"fields", std::move(out)}});
}

std::string GameAnalyticsStandIn::GetRemoteConfigsValueAsString(std::string_view key, std::string_view defaultValue) {
  auto it = delivered_.find(key);
  // A delivered empty text is returned as it is; only a missing key gives the default.
  return it == delivered_.end() ? std::string(defaultValue) : it->second;
}

void GameAnalyticsStandIn::DeliverRemoteConfigs() {
  // Set before raising, so a listener that asks IsRemoteConfigsReady during the update sees true.
  ready_ = true;
  OnRemoteConfigsUpdated.Raise();
}

std::shared_ptr<GameAnalyticsStandIn> GameAnalyticsControl() {
  // The result shares ownership of the client, and callers must check it for null.
  return std::dynamic_pointer_cast<GameAnalyticsStandIn>(Services::Clients::Get<IGameAnalyticsClient>());
}

PLATFORM_STAND_IN(IGameAnalyticsClient, GameAnalyticsStandIn)

}  // namespace Platform::GameAnalytics
