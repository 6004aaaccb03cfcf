#pragma once
// The remote-configuration service over the Firebase Remote Config client:
// authored defaults, one fetch and activation per launch, a status, an
// initialised event and typed getters by key.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/asset.hpp"
#include "engine/event.hpp"
#include "platform/firebase/remote_config_client.hpp"

namespace VelmoraSDK::Module::Firebase::RemoteConfig {

enum class RemoteConfigStatus { NotInitialized = 0, Defaults = 1, Remotes = 2, RemoteFailedUsingDefault = 3 };
std::string_view ToString(RemoteConfigStatus status);

struct KeyValue {
  ENGINE_TYPE(KeyValue)
 public:
  std::string Key;
  std::string Value;
};

// The settings asset "RemoteConfigDefaults" of the resources, loaded on first use.
class RemoteConfigDefaults final : public Engine::Asset {
  ENGINE_OBJECT(RemoteConfigDefaults, Engine::Asset)
 public:
  static constexpr std::string_view AssetName = "RemoteConfigDefaults";
  // None when the asset is missing.
  static RemoteConfigDefaults* Instance();

  // A key listed twice keeps its first value (with a warning).
  std::map<std::string, std::string> GetDefaults() const;

  std::vector<KeyValue> _pairs;
};

class RemoteConfigService {
 public:
  static constexpr std::string_view RemoteConfigLabel = "[RemoteConfig] ";

  static Engine::Event<>& OnInitialized();
  static Engine::Event<RemoteConfigStatus>& StatusChanged();
  static RemoteConfigStatus RemotesStatus();
  // Stores the status and raises StatusChanged, also when it is unchanged.
  static void SetRemotesStatus(RemoteConfigStatus status);
  static bool IsInitialized();

  // The start-up hook's work: waits for the Firebase dependencies.
  static void Configure();
  // Unsubscribes itself, then starts with the authored defaults.
  static void Initialize();
  static void Initialize(const std::map<std::string, std::string>& defaults);

  static bool GetBool(std::string_view key);
  static double GetDouble(std::string_view key);
  static std::int64_t GetLong(std::string_view key);
  static std::string GetString(std::string_view key);
  static std::vector<std::uint8_t> GetBytes(std::string_view key);
  static void LogAllValues();
  // None when the client is absent on this platform.
  static Platform::Firebase::IRemoteConfigClient* Client();
  static Platform::Firebase::ConfigInfo Info();

  static void FetchConfig();
  static void ActivateFetch();

  static void Reset();
};

}  // namespace VelmoraSDK::Module::Firebase::RemoteConfig
