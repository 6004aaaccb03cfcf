/*
 * Records analytics calls and hands the results of the two queries to callbacks posted to the main
 * thread. Each query settles its answer during the call, so the posted task only delivers it.
 * Status names are turned into enum values and back through one table, which keeps both directions
 * in agreement.
 */
#include "platform/firebase/analytics_client.hpp"

#include <array>

#include "engine/main_thread.hpp"
#include "platform/services/stand_in.hpp"

namespace Platform::Firebase {

namespace {
// An entry's index is its enumerator's value, so the order must follow DependencyStatus: index 4
// is UnavailablePermission. Dropping an entry would still compile and leave an empty name at the
// end.
constexpr std::array<std::string_view, 8> DependencyNames{
    "Available",           "UnavailableDisabled",       "UnavailableInvalid",  "UnavilableMissing",
    "UnavailablePermission", "UnavailableUpdaterequired", "UnavailableUpdating", "UnavailableOther"};
constexpr std::array<std::string_view, 6> LogLevelNames{"Verbose", "Debug", "Info", "Warning", "Error", "Assert"};
}  // namespace

std::string_view ToString(DependencyStatus status) {
  // A negative value becomes a huge index here, so one comparison rejects values on both sides of
  // the range.
  const auto index = static_cast<std::size_t>(status);
  return index < DependencyNames.size() ? DependencyNames[index] : std::string_view();
}

// The match is exact, including case: "available" gives nullopt.
std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name) {
  for (std::size_t i = 0; i < DependencyNames.size(); ++i)
    if (DependencyNames[i] == name) return static_cast<DependencyStatus>(i);
  return std::nullopt;
}

std::string_view ToString(LogLevel level) {
  const auto index = static_cast<std::size_t>(level);
  return index < LogLevelNames.size() ? LogLevelNames[index] : std::string_view();
}

namespace {

using nlohmann::ordered_json;

// Starts from an object so that no parameters gives {} and not null. A repeated name keeps its
// first position but takes the last value: a=1, b=2, a=3 becomes a=3, b=2.
ordered_json ParametersJson(const std::vector<Parameter>& parameters) {
  ordered_json out = ordered_json::object();
  for (const Parameter& p : parameters)
    std::visit([&](const auto& v) { out[p.Name] = v; }, p.Value);
  return out;
}

constexpr std::string_view DefaultInstanceId = "0c7f3a9e2b5d41f8a6e1c3b7d9f20e54";

class FirebaseAnalyticsStandIn final : public IFirebaseAnalyticsClient, Services::StandIn {
 public:
  FirebaseAnalyticsStandIn() : StandIn("FirebaseAnalytics", "firebase_analytics") {}

  void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override {
    Record("checkAndFixDependenciesAsync");
    const std::string name = Answer<std::string>({"dependencyStatus"}, "Available");
    // An unrecognised name counts as UnavailableOther, so the callback still gets a declared
    // status.
    const DependencyStatus status = ParseDependencyStatus(name).value_or(DependencyStatus::UnavailableOther);
    Engine::MainThread::Post([done = std::move(done), status] { done(status); });
  }
  void DefaultApp() override { Record("defaultInstance"); }
  void SetLogLevel(LogLevel level) override { Record("setLogLevel", {{"level", ToString(level)}}); }
  void LogEvent(std::string_view name) override { Record("logEvent", {{"name", name}}); }
  void LogEvent(std::string_view name, const std::vector<Parameter>& parameters) override {
    Record("logEvent", {{"name", name}, {"parameters", ParametersJson(parameters)}});
  }
  void GetAnalyticsInstanceId(std::function<void(std::optional<std::string>, std::string)> done) override {
    Record("getAnalyticsInstanceIdAsync");
    std::optional<std::string> id = std::string(DefaultInstanceId);
    // Without the member the default id stands. A string replaces it, even an empty one; a number
    // clears it just as null does.
    if (const nlohmann::json* node = Find({"appInstanceId"})) {
      if (node->is_string()) id = node->get<std::string>();
      else id.reset();  // null: the query fails
    }
    Engine::MainThread::Post([done = std::move(done), id] {
      done(id, id ? std::string() : std::string("the instance id is not available"));
    });
  }
};

}  // namespace

PLATFORM_STAND_IN(IFirebaseAnalyticsClient, FirebaseAnalyticsStandIn)

}  // namespace Platform::Firebase
