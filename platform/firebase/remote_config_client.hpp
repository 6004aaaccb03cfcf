#pragma once
// The Firebase Remote Config client, shaped as the remote-configuration
// service calls it: defaults, a fetch with a cache expiration, activation,
// typed lookups and the fetch information. Every asynchronous step is
// continued on the main thread (next frame).
//
// Stand-in answers: platform/firebase_remote_config.json
//   { "online": true,                 // false: the fetch completes with a failure
//     "fetchTask": "completed",       // or "faulted", "cancelled"
//     "activateTask": "completed",    // or "faulted", "cancelled"
//     "activateResult": true,         // what a completed activation returns
//     "fetchTimeMs": 1767225600000,   // the fetch time, UTC milliseconds
//     "values": { "key": "text", ... } }  // the server's values, served after activation

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Firebase {

enum class TaskResult { Completed, Faulted, Cancelled };
enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };
std::string_view ToString(LastFetchStatus status);
std::string_view ToString(FetchFailureReason reason);

struct ConfigInfo {
  Firebase::LastFetchStatus LastFetchStatus = Firebase::LastFetchStatus::Pending;
  FetchFailureReason LastFetchFailureReason = FetchFailureReason::Invalid;
  std::chrono::system_clock::time_point FetchTime{};
};

class IRemoteConfigClient {
 public:
  virtual ~IRemoteConfigClient() = default;
  virtual void SetDefaults(const std::map<std::string, std::string>& defaults, std::function<void()> done) = 0;
  virtual void Fetch(std::chrono::seconds cacheExpiration, std::function<void(TaskResult)> done) = 0;
  virtual ConfigInfo Info() const = 0;
  // `activated`: whether fetched values were new and are now in force.
  virtual void Activate(std::function<void(TaskResult, bool activated)> done) = 0;

  // A key without a value gives false, 0, the empty text, no bytes.
  virtual bool GetBool(std::string_view key) const = 0;
  virtual double GetDouble(std::string_view key) const = 0;
  virtual std::int64_t GetLong(std::string_view key) const = 0;
  virtual std::string GetString(std::string_view key) const = 0;
  virtual std::vector<std::uint8_t> GetBytes(std::string_view key) const = 0;
  // Every key with a value, sorted.
  virtual std::vector<std::string> Keys() const = 0;
};

}  // namespace Platform::Firebase
