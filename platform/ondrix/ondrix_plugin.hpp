#pragma once
// The Ondrix native plugin: static methods of its entry class, each taking
// the instance name first (absent for the default instance), shaped as the
// Ondrix client calls them.
//
// Stand-in answers: platform/ondrix.json
//   { "libraryVersion": "1.9.0" }
// Besides the record of outside calls, the stand-in can write every event it
// receives to a file, one JSON line per event:
//   {"seq":1,"instance":null,"event":"game_start_level","properties":{"level_number":1,"level_id":"1"}}
// where "properties" is the JSON text the client sent (absent for an event
// sent without properties; "outOfSession" is added when the client gave it).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Ondrix {

inline constexpr std::string_view PluginClass = "com.ondrix.sdk.OndrixPlugin";
inline constexpr std::string_view EventsFileName = "ondrix-events.jsonl";

using InstanceName = std::optional<std::string>;

// A handle to a native object (the activity, the application); 0 is none.
struct NativeObject {
  int id = 0;
  explicit operator bool() const { return id != 0; }
};

class IOndrixPlugin {
 public:
  virtual ~IOndrixPlugin() = default;
  // The engine player class's static "currentActivity".
  virtual NativeObject CurrentActivity() = 0;
  // The activity's "getApplication".
  virtual NativeObject GetApplication(NativeObject activity) = 0;
  virtual void Release(NativeObject object) = 0;

  virtual void Init(const InstanceName& instance, NativeObject activity, std::string_view apiKey) = 0;
  virtual void EnableForegroundTracking(const InstanceName& instance, NativeObject application) = 0;
  virtual void SetDebug(const InstanceName& instance, bool isDebug) = 0;
  virtual void SetTrackingOptions(const InstanceName& instance, std::string_view json) = 0;
  virtual void LogEvent(const InstanceName& instance, std::string_view evt) = 0;
  virtual void LogEvent(const InstanceName& instance, std::string_view evt, std::string_view propertiesJson) = 0;
  virtual void LogEvent(const InstanceName& instance, std::string_view evt, std::string_view propertiesJson,
                        bool outOfSession) = 0;
  virtual void SetAbProperties(const InstanceName& instance, std::string_view evt, std::string_view propertiesJson) = 0;
  virtual void ClearAbProperties(const InstanceName& instance) = 0;
  virtual void SetServer(const InstanceName& instance, std::string_view serverName) = 0;
  virtual void SetMinTimeBetweenSessionsMillis(const InstanceName& instance, std::int64_t milliseconds) = 0;
  virtual void SetLibraryName(const InstanceName& instance, std::string_view libraryName) = 0;
  virtual std::string GetLibraryVersion(const InstanceName& instance) = 0;
  virtual void EnableCoppaControl(const InstanceName& instance) = 0;
  virtual void DisableCoppaControl(const InstanceName& instance) = 0;
  virtual void SetAppsFlyerId(const InstanceName& instance, std::string_view id) = 0;
  virtual void ForceSendEvents(const InstanceName& instance) = 0;
};

// The file of received events (see above). Returns false with `error` set
// when the file cannot be opened.
bool WriteEventsTo(const std::filesystem::path& file, std::string& error);
void CloseEventsFile();

}  // namespace Platform::Ondrix
