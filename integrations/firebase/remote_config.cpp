/*
 * Takes the client from authored defaults to activated remote values through a chain of callbacks.
 * A start-up hook subscribes to the Firebase dependencies event; when that fires, the defaults are
 * set, their callback starts the fetch, and a successful fetch starts the activation. A failed
 * fetch or activation ends the chain with the RemoteFailedUsingDefault status. The status, the
 * initialised flag and the subscription token share one static state, which Reset replaces. The
 * getters look the client up on every call and give a zero or empty value without one.
 */
#include "integrations/firebase/remote_config.hpp"

#include <ctime>

#include <fmt/format.h>

#include "engine/player.hpp"
#include "engine/resources.hpp"
#include "integrations/firebase/firebase_analytics.hpp"
#include "integrations/sdk/velmora.hpp"
#include "platform/services/stand_in.hpp"

namespace VelmoraSDK::Module::Firebase::RemoteConfig {

#define LIB "VelmoraSDK.Module.Firebase.RemoteConfig"
ENGINE_REGISTER(KeyValue, "VelmoraSDK.Module.Firebase.RemoteConfig.KeyValue", LIB,
                .Field("Key", &KeyValue::Key)
                .Field("Value", &KeyValue::Value))
ENGINE_REGISTER(RemoteConfigDefaults, "VelmoraSDK.Module.Firebase.RemoteConfig.RemoteConfigDefaults", LIB,
                .Field("_pairs", &RemoteConfigDefaults::_pairs))
#undef LIB

namespace FB = Platform::Firebase;

std::string_view ToString(RemoteConfigStatus status) {
  switch (status) {
    case RemoteConfigStatus::NotInitialized: return "NotInitialized";
    case RemoteConfigStatus::Defaults: return "Defaults";
    case RemoteConfigStatus::Remotes: return "Remotes";
    case RemoteConfigStatus::RemoteFailedUsingDefault: return "RemoteFailedUsingDefault";
  }
  // Reached by a value outside the four enumerators, such as one cast from an integer; the caller
  // then gets an empty view.
  return {};
}

RemoteConfigDefaults* RemoteConfigDefaults::Instance() {
  static Engine::Ref<RemoteConfigDefaults> cached;
  if (RemoteConfigDefaults* found = cached.Get()) return found;
  // A missing asset is not remembered: the cached reference stays empty, so the next call looks
  // again.
  if (!Engine::Resources::Exists(AssetName)) return nullptr;
  cached = Engine::Resources::Load<RemoteConfigDefaults>(AssetName);
  return cached.Get();
}

std::map<std::string, std::string> RemoteConfigDefaults::GetDefaults() const {
  std::map<std::string, std::string> out;
  // emplace leaves an existing entry alone, so the pairs (a, 1) and (a, 2) give a = 1 and one
  // warning.
  for (const KeyValue& pair : _pairs)
    if (!out.emplace(pair.Key, pair.Value).second)
      Velmora::Logger().LogWarning(std::string(RemoteConfigService::RemoteConfigLabel) +
                                   "Default key listed twice, the first value is kept: " + pair.Key);
  return out;
}

namespace {

// What Reset must restore, apart from the event listeners, is kept together so that one assignment
// brings it back to the start values.
struct State {
  RemoteConfigStatus status = RemoteConfigStatus::NotInitialized;
  bool isInitialized = false;
  Engine::EventToken dependenciesToken;
};

State& S() {
  static State state;
  return state;
}

std::string Label(std::string_view message) { return std::string(RemoteConfigService::RemoteConfigLabel) + std::string(message); }

// Formats in the device's time zone. The 32 bytes leave room for the 19 characters of a date with
// a four-digit year and the terminator.
std::string LocalTime(std::chrono::system_clock::time_point time) {
  const std::time_t t = std::chrono::system_clock::to_time_t(time);
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

}  // namespace

Engine::Event<>& RemoteConfigService::OnInitialized() {
  static Engine::Event<> event;
  return event;
}

Engine::Event<RemoteConfigStatus>& RemoteConfigService::StatusChanged() {
  static Engine::Event<RemoteConfigStatus> event;
  return event;
}

RemoteConfigStatus RemoteConfigService::RemotesStatus() { return S().status; }

void RemoteConfigService::SetRemotesStatus(RemoteConfigStatus status) {
  // Stored before the event is raised, so a listener that calls RemotesStatus reads the new value.
  S().status = status;
  StatusChanged().Raise(status);
}

bool RemoteConfigService::IsInitialized() { return S().isInitialized; }

// The pointer is borrowed, so callers look it up again for each use instead of keeping it across a
// registry reset.
FB::IRemoteConfigClient* RemoteConfigService::Client() {
  // The registry keeps the instance until the next reset.
  return Platform::Services::Clients::Get<FB::IRemoteConfigClient>().get();
}

FB::ConfigInfo RemoteConfigService::Info() {
  FB::IRemoteConfigClient* client = Client();
  return client ? client->Info() : FB::ConfigInfo{};
}

void RemoteConfigService::Configure() {
  State& s = S();
  // Removing the previous subscription first keeps a second Configure from leaving two handlers,
  // which would start the whole chain twice.
  FirebaseAnalyticsService::OnFirebaseDependenciesReady().Remove(s.dependenciesToken);
  s.dependenciesToken = FirebaseAnalyticsService::OnFirebaseDependenciesReady().Add([] { Initialize(); });
}

void RemoteConfigService::Initialize() {
  // Makes the subscription one-shot: if the event were raised again, a handler still in place
  // would set the defaults and fetch once more.
  FirebaseAnalyticsService::OnFirebaseDependenciesReady().Remove(S().dependenciesToken);
  S().dependenciesToken = {};
  const RemoteConfigDefaults* defaults = RemoteConfigDefaults::Instance();
  // A missing defaults asset does not stop the start; an empty map is passed and the fetch still
  // follows.
  Initialize(defaults ? defaults->GetDefaults() : std::map<std::string, std::string>());
}

void RemoteConfigService::Initialize(const std::map<std::string, std::string>& defaults) {
  Velmora::Logger().LogInfo("Initialize Firebase RemoteConfig");
  FB::IRemoteConfigClient* client = Client();
  if (!client) {
    Velmora::Logger().LogError(Label("The remote config client is not available."));
    // The initialised flag stays false and OnInitialized is not raised on this path, so code
    // waiting for the start has to watch the status to learn of the failure.
    SetRemotesStatus(RemoteConfigStatus::RemoteFailedUsingDefault);
    return;
  }
  // The fetch starts inside the callback so that the defaults are in place before remote values
  // are asked for. StatusChanged listeners hear Defaults before the fetch begins.
  client->SetDefaults(defaults, [] {
    Velmora::Logger().LogInfo(Label("Defaults are set"));
    SetRemotesStatus(RemoteConfigStatus::Defaults);
    FetchConfig();
  });
}

void RemoteConfigService::FetchConfig() {
  FB::IRemoteConfigClient* client = Client();
  if (!client) return;
  // In Firebase a cache expiration of zero makes values fetched earlier count as stale, so fresh
  // ones are requested.
  client->Fetch(std::chrono::seconds(0), [](FB::TaskResult result) {
    if (result != FB::TaskResult::Completed) {
      SetRemotesStatus(RemoteConfigStatus::RemoteFailedUsingDefault);
      Velmora::Logger().LogError(Label("Fetching is not completed."));
      return;
    }
    // A completed task says that the call ended, not that values arrived. The fetch status is
    // therefore checked as well, and activation needs both to be good.
    const FB::ConfigInfo info = Info();
    if (info.LastFetchStatus == FB::LastFetchStatus::Success) {
      Velmora::Logger().LogInfo(Label("Fetching is completed"));
      ActivateFetch();
      return;
    }
    SetRemotesStatus(RemoteConfigStatus::RemoteFailedUsingDefault);
    Velmora::Logger().LogError(Label(fmt::format("Fetching failed ({0}) reason: {1}", FB::ToString(info.LastFetchStatus),
                                                 FB::ToString(info.LastFetchFailureReason))));
  });
}

void RemoteConfigService::ActivateFetch() {
  FB::IRemoteConfigClient* client = Client();
  if (!client) return;
  // A completed activation that reports nothing new is still success; a
  // faulted or cancelled one leaves the defaults in force.
  client->Activate([](FB::TaskResult result, bool) {
    if (result != FB::TaskResult::Completed) {
      SetRemotesStatus(RemoteConfigStatus::RemoteFailedUsingDefault);
      Velmora::Logger().LogError(Label(result == FB::TaskResult::Faulted ? "Activation failed."
                                                                         : "Activation was cancelled."));
      return;
    }
    Velmora::Logger().LogInfo(Label(fmt::format("Remote data loaded and ready for use. Last fetch time {0}.",
                                                LocalTime(Info().FetchTime))));
    // The flag is set before the event so that its handlers already read IsInitialized as true.
    // The status changes after them: on a first run they still see Defaults, and Remotes follows.
    S().isInitialized = true;
    OnInitialized().Raise();
    SetRemotesStatus(RemoteConfigStatus::Remotes);
    LogAllValues();
  });
}

bool RemoteConfigService::GetBool(std::string_view key) {
  FB::IRemoteConfigClient* client = Client();
  // Without a client the result is false, which a caller cannot tell from a stored false; the zero
  // and empty results of the other getters are alike in this.
  return client && client->GetBool(key);
}
double RemoteConfigService::GetDouble(std::string_view key) {
  FB::IRemoteConfigClient* client = Client();
  return client ? client->GetDouble(key) : 0.0;
}
std::int64_t RemoteConfigService::GetLong(std::string_view key) {
  FB::IRemoteConfigClient* client = Client();
  return client ? client->GetLong(key) : 0;
}
std::string RemoteConfigService::GetString(std::string_view key) {
  FB::IRemoteConfigClient* client = Client();
  return client ? client->GetString(key) : std::string();
}
std::vector<std::uint8_t> RemoteConfigService::GetBytes(std::string_view key) {
  FB::IRemoteConfigClient* client = Client();
  return client ? client->GetBytes(key) : std::vector<std::uint8_t>();
}

void RemoteConfigService::LogAllValues() {
  FB::IRemoteConfigClient* client = Client();
  // Builds one entry with a line per key, so the values stay together in the log. Without a client
  // just the heading is written.
  std::string text = Label("Current values:");
  if (client)
    for (const std::string& key : client->Keys()) text += "\n" + key + ": " + client->GetString(key);
  Velmora::Logger().LogInfo(text);
}

void RemoteConfigService::Reset() {
  // The events live outside State and need clearing on their own. As the listeners go first and
  // the state is assigned directly, nobody is notified of the return to NotInitialized.
  OnInitialized().Clear();
  StatusChanged().Clear();
  S() = State{};
}

ENGINE_STATIC_RESET(&RemoteConfigService::Reset)
ENGINE_LOAD_HOOK(Engine::LoadPhase::BeforeFirstScene, &RemoteConfigService::Configure)

}  // namespace VelmoraSDK::Module::Firebase::RemoteConfig
