#pragma once
// The Firebase Analytics client, shaped as the Firebase adapter calls it.
// The dependency check and the instance-id query are continued on the main
// thread (next frame).
//
// Stand-in answers: platform/firebase_analytics.json
//   { "dependencyStatus": "Available",   // or one of the Unavailable... names
//     "appInstanceId": "...",            // a fixed id when absent; null: the query fails
//   }

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Platform::Firebase {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavilableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther
};
std::string_view ToString(DependencyStatus status);
std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name);

enum class LogLevel { Verbose, Debug, Info, Warning, Error, Assert };
std::string_view ToString(LogLevel level);

struct Parameter {
  std::string Name;
  std::variant<std::int64_t, double, std::string> Value;
  friend bool operator==(const Parameter&, const Parameter&) = default;
};

class IFirebaseAnalyticsClient {
 public:
  virtual ~IFirebaseAnalyticsClient() = default;
  virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
  // Touches the default app instance (creating it).
  virtual void DefaultApp() = 0;
  virtual void SetLogLevel(LogLevel level) = 0;
  virtual void LogEvent(std::string_view name) = 0;
  virtual void LogEvent(std::string_view name, const std::vector<Parameter>& parameters) = 0;
  // The id, or none with the failure's message.
  virtual void GetAnalyticsInstanceId(std::function<void(std::optional<std::string> id, std::string error)> done) = 0;
};

}  // namespace Platform::Firebase
