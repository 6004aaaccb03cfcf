/*
 * Declares the client object that callers use and the bridge interface behind it. The client owns
 * exactly one bridge, chosen at construction, so its methods forward without asking which platform
 * they run on. The bridges hold no state per instance; the name passed with each call tells the
 * plugin which instance is meant.
 */
#pragma once
// The Ondrix analytics client: one object per instance name, property maps
// turned into compact JSON, an optional diagnostic line per call, and every
// call forwarded with the instance name first to the platform bridge (the
// native plugin where there is one, a do-nothing bridge elsewhere).

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "integrations/analytics/event_value.hpp"
#include "platform/ondrix/ondrix_plugin.hpp"

namespace OndrixSDK {

using Properties = VelmoraSDK::Module::Analytics::EventProperties;
using InstanceName = Platform::Ondrix::InstanceName;

// The seam between the client and the platform. Text arrives as views, often into strings that
// live only for the call, so an implementation that keeps any of it must copy it.
class IOndrixPlatform {
 public:
  // Virtual because the client deletes its bridge through this type.
  virtual ~IOndrixPlatform() = default;
  virtual void Init(const InstanceName& instanceName, std::string_view apiKey) = 0;
  virtual void EnableLog(const InstanceName& instanceName, bool isDebug) = 0;
  virtual void SetTrackingOptions(const InstanceName& instanceName, std::string_view trackingOptionsJson) = 0;
  virtual void LogEvent(const InstanceName& instanceName, std::string_view evt) = 0;
  virtual void LogEvent(const InstanceName& instanceName, std::string_view evt, std::string_view propertiesJson) = 0;
  virtual void LogEvent(const InstanceName& instanceName, std::string_view evt, std::string_view propertiesJson,
                        bool outOfSession) = 0;
  virtual void SetAbProperties(const InstanceName& instanceName, std::string_view evt,
                               std::string_view propertiesJson) = 0;
  virtual void ClearAbProperties(const InstanceName& instanceName) = 0;
  virtual void SetServer(const InstanceName& instanceName, std::string_view value) = 0;
  virtual void SetMinTimeBetweenSessionsMillis(const InstanceName& instanceName, std::int64_t milliseconds) = 0;
  virtual void SetLibraryName(const InstanceName& instanceName, std::string_view libraryName) = 0;
  // The one call that returns something, so every bridge has to supply a text for the client's
  // start-up log line.
  virtual std::string GetLibraryVersion(const InstanceName& instanceName) = 0;
  virtual void SetCoppaEnabled(const InstanceName& instanceName, bool isEnabled) = 0;
  virtual void SetAppsFlyerId(const InstanceName& instanceName, std::string_view appsFlyerId) = 0;
  virtual void ForceSendEvents(const InstanceName& instanceName) = 0;
};

// Through the native plugin's static methods.
class OndrixAndroid final : public IOndrixPlatform {
 public:
  // Shares ownership of the plugin, which must not be null: the methods use it untested, and the
  // client's constructor checks it before making this bridge.
  explicit OndrixAndroid(std::shared_ptr<Platform::Ondrix::IOndrixPlugin> plugin) : _plugin(std::move(plugin)) {}
  // "init" with the current activity, then "enableForegroundTracking" with its
  // application; both handles are released, also when a call throws.
  void Init(const InstanceName& instanceName, std::string_view apiKey) override;
  // The plugin knows this switch as its debug setting.
  void EnableLog(const InstanceName& instanceName, bool isDebug) override { _plugin->SetDebug(instanceName, isDebug); }
  void SetTrackingOptions(const InstanceName& instanceName, std::string_view json) override {
    _plugin->SetTrackingOptions(instanceName, json);
  }
  void LogEvent(const InstanceName& instanceName, std::string_view evt) override { _plugin->LogEvent(instanceName, evt); }
  void LogEvent(const InstanceName& instanceName, std::string_view evt, std::string_view json) override {
    _plugin->LogEvent(instanceName, evt, json);
  }
  void LogEvent(const InstanceName& instanceName, std::string_view evt, std::string_view json,
                bool outOfSession) override {
    _plugin->LogEvent(instanceName, evt, json, outOfSession);
  }
  void SetAbProperties(const InstanceName& instanceName, std::string_view evt, std::string_view json) override {
    _plugin->SetAbProperties(instanceName, evt, json);
  }
  void ClearAbProperties(const InstanceName& instanceName) override { _plugin->ClearAbProperties(instanceName); }
  void SetServer(const InstanceName& instanceName, std::string_view value) override {
    _plugin->SetServer(instanceName, value);
  }
  void SetMinTimeBetweenSessionsMillis(const InstanceName& instanceName, std::int64_t milliseconds) override {
    _plugin->SetMinTimeBetweenSessionsMillis(instanceName, milliseconds);
  }
  void SetLibraryName(const InstanceName& instanceName, std::string_view libraryName) override {
    _plugin->SetLibraryName(instanceName, libraryName);
  }
  std::string GetLibraryVersion(const InstanceName& instanceName) override {
    return _plugin->GetLibraryVersion(instanceName);
  }
  void SetCoppaEnabled(const InstanceName& instanceName, bool isEnabled) override {
    // The plugin has two separate calls instead of a flag, so the value picks one; false actively
    // switches the control off rather than doing nothing.
    if (isEnabled) _plugin->EnableCoppaControl(instanceName);
    else _plugin->DisableCoppaControl(instanceName);
  }
  void SetAppsFlyerId(const InstanceName& instanceName, std::string_view id) override {
    _plugin->SetAppsFlyerId(instanceName, id);
  }
  void ForceSendEvents(const InstanceName& instanceName) override { _plugin->ForceSendEvents(instanceName); }

 private:
  std::shared_ptr<Platform::Ondrix::IOndrixPlugin> _plugin;
};

// Lets the client work unchanged where there is no plugin: calls are dropped without an error, and
// the client's own log lines still appear if logging is on.
class OndrixDummy final : public IOndrixPlatform {
 public:
  void Init(const InstanceName&, std::string_view) override {}
  void EnableLog(const InstanceName&, bool) override {}
  void SetTrackingOptions(const InstanceName&, std::string_view) override {}
  void LogEvent(const InstanceName&, std::string_view) override {}
  void LogEvent(const InstanceName&, std::string_view, std::string_view) override {}
  void LogEvent(const InstanceName&, std::string_view, std::string_view, bool) override {}
  void SetAbProperties(const InstanceName&, std::string_view, std::string_view) override {}
  void ClearAbProperties(const InstanceName&) override {}
  void SetServer(const InstanceName&, std::string_view) override {}
  void SetMinTimeBetweenSessionsMillis(const InstanceName&, std::int64_t) override {}
  void SetLibraryName(const InstanceName&, std::string_view) override {}
  // Answers with the client's PackageVersion, as there is no native library to ask.
  std::string GetLibraryVersion(const InstanceName&) override;
  void SetCoppaEnabled(const InstanceName&, bool) override {}
  void SetAppsFlyerId(const InstanceName&, std::string_view) override {}
  void ForceSendEvents(const InstanceName&) override {}
};

// Objects come from GetInstance and live in its table until ResetInstances. The table's lock
// covers finding and making them; the methods below take no lock of their own.
class Ondrix {
 public:
  static constexpr std::string_view SdkName = "ONDRIX";
  static constexpr std::string_view LibraryName = "ondrix-cpp-headless";
  static constexpr std::string_view PackageVersion = "1.9.0";
  // Table key only: the object made for an absent or empty name gets an empty InstanceName, and
  // that is what the bridge receives, not this text.
  static constexpr std::string_view DefaultInstanceKey = "$default_instance";

  // The object of that name, made on first use; an absent or empty name is
  // the default instance. Safe from any thread.
  static Ondrix& GetInstance(const std::optional<std::string>& instanceName = std::nullopt);
  // Do not keep the reference across ResetInstances, which destroys the object behind it; ask
  // again instead.
  static Ondrix& Instance() { return GetInstance(); }

  // Switches both this object's log lines and the bridge's debug setting, for this instance name
  // only.
  void EnableLog(bool value);
  void SetLibraryName(std::string_view libraryName);
  void Init(std::string_view apiKey);
  // Null is ignored; otherwise the map goes out as one JSON object of booleans.
  void SetTrackingOptions(const std::map<std::string, bool>* options);
  void SendEvent(std::string_view evt);
  // Null properties are sent as an empty map, here and in the overload below.
  void SendEvent(std::string_view evt, const Properties* properties);
  void SendEvent(std::string_view evt, const Properties* properties, bool outOfSession);
  // Null is sent as an empty object. This call writes no log line.
  void SetAbProperties(std::string_view evt, const Properties* properties);
  void RemoveAbProperties();
  // The value is logged as given when logging is on, unlike the AppsFlyer id, which is masked.
  void SetServer(std::string_view value);
  void SetMinTimeBetweenSessionsMillis(std::int64_t milliseconds);
  void SetPrivacyRestrictionCoppa(bool value);
  void SetAppsFlyerId(std::string_view appsFlyerId);
  void ForceSendEvents();

  bool IsLogEnabled() const { return _isLogEnabled; }
  const InstanceName& Name() const { return _instanceName; }

  // Drops every instance (tests; the engine's static reset).
  static void ResetInstances();

 private:
  // Private so that each object is made through the table, which keeps one per name.
  explicit Ondrix(InstanceName instanceName);
  // Takes finished text, so the caller pays for building it even when logging is off; the event
  // methods with properties therefore test the flag first.
  void Log(const std::string& line) const;
  // The JSON text for a log line, identifier values masked.
  static std::string ForLog(const Properties& properties);

  // Set in the constructor and never replaced, so the methods use it without a null test. Being a
  // unique_ptr, it also makes the class non-copyable.
  std::unique_ptr<IOndrixPlatform> _ondrix;
  // First argument of each bridge call; fixed at construction.
  InstanceName _instanceName;
  // Starts true in the editor and false elsewhere, until EnableLog changes it.
  bool _isLogEnabled;
  bool _enableCoppa = false;
};

}  // namespace OndrixSDK
