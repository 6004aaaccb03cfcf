#include "platform/ondrix/ondrix_plugin.hpp"

#include <fstream>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/macros.hpp"
#include "engine/player.hpp"
#include "platform/services/stand_in.hpp"

namespace Platform::Ondrix {

namespace {

using nlohmann::ordered_json;

// The mutex guards both other members. sequence holds the last number given out, so the first line
// gets 1.
struct EventsFile {
  std::mutex mutex;
  std::ofstream out;
  std::uint64_t sequence = 0;
};

// Never deleted, so events logged while other statics are being destroyed still find it. No
// destructor closes the stream, which is why WriteEvent flushes each line.
EventsFile& Events() {
  static EventsFile* file = new EventsFile();  // written to until exit
  return *file;
}

// An absent name becomes JSON null, while an empty one stays "", so the two can be told apart in
// the output.
ordered_json NameJson(const InstanceName& instance) { return instance ? ordered_json(*instance) : ordered_json(); }

class OndrixPluginStandIn final : public IOndrixPlugin, Services::StandIn {
 public:
  OndrixPluginStandIn() : StandIn(std::string(PluginClass), "ondrix") {}

  NativeObject CurrentActivity() override {
    Record("currentActivity");
    return NativeObject{1};
  }
  // Activity 1 gives application 2; handle 0 gives 0, so a missing activity carries through as a
  // missing application.
  NativeObject GetApplication(NativeObject activity) override {
    Record("getApplication", {{"activity", activity.id}});
    return activity ? NativeObject{2} : NativeObject{};
  }
  // The handles are fixed numbers with nothing behind them, so releasing one does not change what
  // the two getters return.
  void Release(NativeObject object) override { Record("release", {{"object", object.id}}); }

  void Init(const InstanceName& instance, NativeObject activity, std::string_view apiKey) override {
    Record("init", {{"instanceName", NameJson(instance)}, {"activity", activity.id}, {"apiKey", apiKey}}, {"apiKey"});
  }
  void EnableForegroundTracking(const InstanceName& instance, NativeObject application) override {
    Record("enableForegroundTracking", {{"instanceName", NameJson(instance)}, {"application", application.id}});
  }
  void SetDebug(const InstanceName& instance, bool isDebug) override {
    Record("setDebug", {{"instanceName", NameJson(instance)}, {"isDebug", isDebug}});
  }
  void SetTrackingOptions(const InstanceName& instance, std::string_view json) override {
    Record("setTrackingOptions", {{"instanceName", NameJson(instance)}, {"trackingOptions", json}});
  }
  void LogEvent(const InstanceName& instance, std::string_view evt) override {
    Record("logEvent", {{"instanceName", NameJson(instance)}, {"event", evt}});
    WriteEvent(instance, evt, nullptr, nullptr);
  }
  void LogEvent(const InstanceName& instance, std::string_view evt, std::string_view propertiesJson) override {
    Record("logEvent", {{"instanceName", NameJson(instance)}, {"event", evt}, {"properties", propertiesJson}});
    WriteEvent(instance, evt, &propertiesJson, nullptr);
  }
  // The flag goes by pointer so that false is written as false, while the shorter overloads pass
  // null and leave the key out.
  void LogEvent(const InstanceName& instance, std::string_view evt, std::string_view propertiesJson,
                bool outOfSession) override {
    Record("logEvent",
           {{"instanceName", NameJson(instance)}, {"event", evt}, {"properties", propertiesJson},
            {"outOfSession", outOfSession}});
    WriteEvent(instance, evt, &propertiesJson, &outOfSession);
  }
  // Recorded but not kept: later event lines do not carry these properties.
  void SetAbProperties(const InstanceName& instance, std::string_view evt, std::string_view propertiesJson) override {
    Record("setAbProperties", {{"instanceName", NameJson(instance)}, {"event", evt}, {"properties", propertiesJson}});
  }
  void ClearAbProperties(const InstanceName& instance) override {
    Record("clearAbProperties", {{"instanceName", NameJson(instance)}});
  }
  void SetServer(const InstanceName& instance, std::string_view serverName) override {
    Record("setServer", {{"instanceName", NameJson(instance)}, {"serverName", serverName}});
  }
  void SetMinTimeBetweenSessionsMillis(const InstanceName& instance, std::int64_t milliseconds) override {
    Record("setMinTimeBetweenSessionsMillis", {{"instanceName", NameJson(instance)}, {"milliseconds", milliseconds}});
  }
  void SetLibraryName(const InstanceName& instance, std::string_view libraryName) override {
    Record("setLibraryName", {{"instanceName", NameJson(instance)}, {"libraryName", libraryName}});
  }
  std::string GetLibraryVersion(const InstanceName& instance) override {
    Record("getLibraryVersion", {{"instanceName", NameJson(instance)}});
    return Answer<std::string>({"libraryVersion"}, "1.9.0");
  }
  void EnableCoppaControl(const InstanceName& instance) override {
    Record("enableCoppaControl", {{"instanceName", NameJson(instance)}});
  }
  void DisableCoppaControl(const InstanceName& instance) override {
    Record("disableCoppaControl", {{"instanceName", NameJson(instance)}});
  }
  void SetAppsFlyerId(const InstanceName& instance, std::string_view id) override {
    Record("setAppsFlyerId", {{"instanceName", NameJson(instance)}, {"id", id}}, {"id"});
  }
  void ForceSendEvents(const InstanceName& instance) override {
    Record("forceSendEvents", {{"instanceName", NameJson(instance)}});
  }

 private:
  // What the plugin would upload, as it came.
  static void WriteEvent(const InstanceName& instance, std::string_view evt, const std::string_view* properties,
                         const bool* outOfSession) {
    EventsFile& file = Events();
    // Held from numbering to flush, so lines from several threads stay whole and in sequence
    // order.
    std::lock_guard lock(file.mutex);
    // Leaves before the counter moves: events that arrive with no file open use up no number.
    if (!file.out.is_open()) return;
    ordered_json head = ordered_json::object();
    head["seq"] = ++file.sequence;
    head["instance"] = NameJson(instance);
    head["event"] = evt;
    // Compact, with non-ASCII text kept as it is; invalid UTF-8 is replaced where the default
    // handler would throw.
    std::string line = head.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
    line.pop_back();  // the closing brace; the properties text follows as it came
    if (properties) {
      line += ",\"properties\":";
      // Valid JSON is copied verbatim, keeping the client's key order and number format. Other
      // text goes in as a quoted string, so {a becomes "{a" and the object around it still parses.
      if (ordered_json::accept(*properties)) line.append(*properties);
      else line += ordered_json(*properties).dump(-1, ' ', false, ordered_json::error_handler_t::replace);
    }
    if (outOfSession) line += *outOfSession ? ",\"outOfSession\":true" : ",\"outOfSession\":false";
    line += "}\n";
    file.out << line;
    file.out.flush();
  }
};

}  // namespace

// Switching files does not restart the numbers: after 3 events in one file, the next file begins
// at 4 unless CloseEventsFile ran between. The old file is closed before the new one is tried, so
// on failure no file is open.
bool WriteEventsTo(const std::filesystem::path& file, std::string& error) {
  EventsFile& events = Events();
  std::lock_guard lock(events.mutex);
  if (events.out.is_open()) events.out.close();
  // Append keeps lines from earlier runs; binary keeps "\n" as one byte on Windows.
  events.out.open(file, std::ios::binary | std::ios::app);
  if (!events.out) {
    error = "cannot open " + file.string();
    return false;
  }
  return true;
}

void CloseEventsFile() {
  EventsFile& events = Events();
  std::lock_guard lock(events.mutex);
  if (events.out.is_open()) events.out.close();
  // Reset even when no file was open; reopening the same file then appends lines that count from 1
  // again.
  events.sequence = 0;
}

PLATFORM_STAND_IN(IOndrixPlugin, OndrixPluginStandIn)

}  // namespace Platform::Ondrix
