/*
 * Models remote configuration as text values that move through stages: the constructor fills
 * _server, a successful Fetch copies it to _fetched, and a completed Activate moves that to
 * _active. Lookups see only _active and, behind it, _defaults, so fetched values stay invisible
 * until activation. State changes during the call itself, while the callback is posted to the main
 * thread and runs later. The typed getters convert the stored text at each read.
 */
#include "platform/firebase/remote_config_client.hpp"

#include <algorithm>
#include <charconv>
#include <set>

#include "engine/main_thread.hpp"
#include "platform/services/stand_in.hpp"

namespace Platform::Firebase {

std::string_view ToString(LastFetchStatus status) {
  switch (status) {
    case LastFetchStatus::Success: return "Success";
    case LastFetchStatus::Failure: return "Failure";
    case LastFetchStatus::Pending: return "Pending";
  }
  return {};
}

std::string_view ToString(FetchFailureReason reason) {
  switch (reason) {
    case FetchFailureReason::Invalid: return "Invalid";
    case FetchFailureReason::Throttled: return "Throttled";
    case FetchFailureReason::Error: return "Error";
  }
  return {};
}

namespace {

using nlohmann::ordered_json;

// Any other text, including "Faulted" with a capital, counts as completed.
TaskResult ParseTask(std::string_view text) {
  if (text == "faulted") return TaskResult::Faulted;
  if (text == "cancelled") return TaskResult::Cancelled;
  return TaskResult::Completed;
}


class RemoteConfigStandIn final : public IRemoteConfigClient, Services::StandIn {
 public:
  RemoteConfigStandIn() : StandIn("FirebaseRemoteConfig", "firebase_remote_config") {
    // Strings are taken as they are, because dump() would add quotes; other values keep their JSON
    // text, so 5 becomes "5" and true becomes "true".
    if (const nlohmann::json* values = Find({"values"}); values && values->is_object())
      for (const auto& [key, value] : values->items())
        _server[key] = value.is_string() ? value.get<std::string>() : value.dump();
  }

  void SetDefaults(const std::map<std::string, std::string>& defaults, std::function<void()> done) override {
    Record("setDefaultsAsync", {{"defaults", ordered_json(defaults)}});
    // Replaces the earlier defaults instead of merging with them. The iterator pair is needed
    // because the two map types have different comparators.
    _defaults = {defaults.begin(), defaults.end()};
    Engine::MainThread::Post(std::move(done));
  }

  void Fetch(std::chrono::seconds cacheExpiration, std::function<void(TaskResult)> done) override {
    Record("fetchAsync", {{"cacheExpirationSeconds", cacheExpiration.count()}});
    const TaskResult result = ParseTask(Answer<std::string>({"fetchTask"}, "completed"));
    // The task result and the fetch status are separate: offline, the task still completes and
    // only Info() shows the failure. A faulted or cancelled task leaves _info and _fetched
    // untouched. The cache expiration is recorded but does not hold back the copy.
    if (result == TaskResult::Completed) {
      if (Answer<bool>({"online"}, true)) {
        _info.LastFetchStatus = LastFetchStatus::Success;
        _info.FetchTime = std::chrono::system_clock::time_point(
            std::chrono::milliseconds(Answer<std::int64_t>({"fetchTimeMs"}, 1767225600000)));
        _fetched = _server;
        _hasFetched = true;
      } else {
        _info.LastFetchStatus = LastFetchStatus::Failure;
        _info.LastFetchFailureReason = FetchFailureReason::Error;
      }
    }
    Engine::MainThread::Post([done = std::move(done), result] { done(result); });
  }

  ConfigInfo Info() const override { return _info; }

  void Activate(std::function<void(TaskResult, bool)> done) override {
    Record("activateAsync");
    const TaskResult result = ParseTask(Answer<std::string>({"activateTask"}, "completed"));
    bool activated = false;
    if (result == TaskResult::Completed) {
      // A second Activate with no successful fetch in between reports false and keeps _active. The
      // configured activateResult changes only what the callback is told, not whether the values
      // move.
      activated = _hasFetched && Answer<bool>({"activateResult"}, true);
      // The whole map is replaced, so a key the server no longer has falls back to its default.
      if (_hasFetched) _active = _fetched;
      _hasFetched = false;
    }
    Engine::MainThread::Post([done = std::move(done), result, activated] { done(result, activated); });
  }

  bool GetBool(std::string_view key) const override {
    const std::string* text = Value(key);
    if (!text) return false;
    std::string lower = *text;
    // The unsigned char parameter matters: std::tolower is undefined for negative char values.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower == "1" || lower == "true" || lower == "t" || lower == "yes" || lower == "y" || lower == "on";
  }
  double GetDouble(std::string_view key) const override {
    const std::string* text = Value(key);
    double out = 0.0;
    // from_chars reads the longest numeric prefix and leaves out at 0 on failure: "1.5x" gives
    // 1.5, while " 1.5" gives 0 because leading spaces are not skipped.
    if (text) std::from_chars(text->data(), text->data() + text->size(), out);
    return out;
  }
  std::int64_t GetLong(std::string_view key) const override {
    const std::string* text = Value(key);
    std::int64_t out = 0;
    // Stops at the first character that is not part of an integer, so "3.7" gives 3; a number too
    // large for 64 bits gives 0.
    if (text) std::from_chars(text->data(), text->data() + text->size(), out);
    return out;
  }
  std::string GetString(std::string_view key) const override {
    const std::string* text = Value(key);
    return text ? *text : std::string();
  }
  std::vector<std::uint8_t> GetBytes(std::string_view key) const override {
    const std::string* text = Value(key);
    return text ? std::vector<std::uint8_t>(text->begin(), text->end()) : std::vector<std::uint8_t>();
  }
  std::vector<std::string> Keys() const override {
    // The set merges keys present in both maps and supplies the sorted order.
    std::set<std::string> keys;
    for (const auto& [key, value] : _defaults) keys.insert(key);
    for (const auto& [key, value] : _active) keys.insert(key);
    return {keys.begin(), keys.end()};
  }

 private:
  // Active remote values first, then the defaults.
  const std::string* Value(std::string_view key) const {
    // An active value hides the default even when it is empty text. The pointer refers into the
    // map, so it must not be kept across SetDefaults or Activate.
    if (auto it = _active.find(key); it != _active.end()) return &it->second;
    if (auto it = _defaults.find(key); it != _defaults.end()) return &it->second;
    return nullptr;
  }

  std::map<std::string, std::string, std::less<>> _server;
  std::map<std::string, std::string, std::less<>> _fetched;
  std::map<std::string, std::string, std::less<>> _active;
  std::map<std::string, std::string, std::less<>> _defaults;
  // True from a successful fetch until the next completed activation.
  bool _hasFetched = false;
  ConfigInfo _info;
};


}  // namespace

PLATFORM_STAND_IN(IRemoteConfigClient, RemoteConfigStandIn)

}  // namespace Platform::Firebase
