/*
 * Holds the process-wide table of Ondrix objects and turns their calls into bridge calls.
 * GetInstance finds or makes an object, whose constructor chooses the bridge; from then on each
 * method writes its optional log line and forwards to that bridge. Property maps take two paths:
 * the full JSON goes to the bridge, a masked copy to the log.
 */
#include "integrations/ondrix/ondrix_client.hpp"

#include <fmt/format.h>

#include "engine/application.hpp"
#include "engine/log.hpp"
#include "engine/macros.hpp"
#include "engine/player.hpp"
#include "platform/services/call_record.hpp"
#include "platform/services/stand_in.hpp"

namespace OndrixSDK {

namespace Analytics = VelmoraSDK::Module::Analytics;

void OndrixAndroid::Init(const InstanceName& instanceName, std::string_view apiKey) {
  Platform::Ondrix::NativeObject activity = _plugin->CurrentActivity();
  Platform::Ondrix::NativeObject application;
  // The guard holds references, so it also sees the application handle, which is assigned only
  // after the guard is built. Empty handles are skipped, and the application is released before
  // the activity it came from.
  struct Release {
    Platform::Ondrix::IOndrixPlugin& plugin;
    Platform::Ondrix::NativeObject& activity;
    Platform::Ondrix::NativeObject& application;
    ~Release() {
      if (application) plugin.Release(application);
      if (activity) plugin.Release(activity);
    }
  } release{*_plugin, activity, application};
  _plugin->Init(instanceName, activity, apiKey);
  application = _plugin->GetApplication(activity);
  _plugin->EnableForegroundTracking(instanceName, application);
}

std::string OndrixDummy::GetLibraryVersion(const InstanceName&) { return std::string(Ondrix::PackageVersion); }

namespace {

struct Instances {
  std::mutex InstanceLock;
  // Null until the first GetInstance and again after ResetInstances; read and replaced only under
  // InstanceLock.
  std::unique_ptr<std::map<std::string, std::unique_ptr<Ondrix>>> _instances;
};

Instances& S() {
  // Never deleted, so no destructor runs at exit while other code may still ask for an instance.
  static Instances* s = new Instances();  // used until exit
  return *s;
}

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

Ondrix& Ondrix::GetInstance(const std::optional<std::string>& instanceName) {
  Instances& s = S();
  std::lock_guard lock(s.InstanceLock);
  if (!s._instances) s._instances = std::make_unique<std::map<std::string, std::unique_ptr<Ondrix>>>();
  // An absent name and an empty one share one key and so one object, which carries an empty
  // InstanceName.
  const bool isDefault = !instanceName || instanceName->empty();
  const std::string key = isDefault ? std::string(DefaultInstanceKey) : *instanceName;
  auto it = s._instances->find(key);
  // The constructor is private, which rules out make_unique. It runs with the lock held, so
  // nothing in it may call GetInstance: the mutex is not recursive.
  if (it == s._instances->end())
    it = s._instances->emplace(key, std::unique_ptr<Ondrix>(new Ondrix(isDefault ? InstanceName() : instanceName)))
             .first;
  return *it->second;
}

void Ondrix::ResetInstances() {
  // Declared before the lock and therefore destroyed after it is released, so the instances'
  // destructors run outside the lock. References handed out earlier are invalid from then on.
  std::unique_ptr<std::map<std::string, std::unique_ptr<Ondrix>>> dropped;
  Instances& s = S();
  std::lock_guard lock(s.InstanceLock);
  dropped.swap(s._instances);
}

ENGINE_STATIC_RESET(&Ondrix::ResetInstances)

Ondrix::Ondrix(InstanceName instanceName)
    : _instanceName(std::move(instanceName)), _isLogEnabled(Engine::Application::isEditor) {
  // The plugin where the platform has one, nothing elsewhere.
  if (auto plugin = Platform::Services::Clients::Get<Platform::Ondrix::IOndrixPlugin>())
    _ondrix = std::make_unique<OndrixAndroid>(std::move(plugin));
  else
    _ondrix = std::make_unique<OndrixDummy>();
  // Needs the bridge, so it follows the choice above.
  SetLibraryName(LibraryName);
}

void Ondrix::Log(const std::string& line) const {
  if (_isLogEnabled) Engine::Debug::Log(line);
}

std::string Ondrix::ForLog(const Properties& properties) {
  return Analytics::ToJson(Analytics::MaskedForLog(properties));
}

void Ondrix::EnableLog(bool value) {
  // Logged under the old setting: switching off still prints this line, switching on from off does
  // not.
  Log(fmt::format("{0}: EnableLog {1}", SdkName, TrueFalse(value)));
  _isLogEnabled = value;
  _ondrix->EnableLog(_instanceName, value);
}

void Ondrix::SetLibraryName(std::string_view libraryName) { _ondrix->SetLibraryName(_instanceName, libraryName); }

void Ondrix::Init(std::string_view apiKey) {
  Log(fmt::format("{0} version: {1}", SdkName, PackageVersion));
  Log("ONDRIX Native library version: " + _ondrix->GetLibraryVersion(_instanceName));
  // The key itself never reaches a log line.
  Log(fmt::format("{0} Init with api key ({1})", SdkName, apiKey.empty() ? "empty" : "given"));
  _ondrix->Init(_instanceName, apiKey);
}

void Ondrix::SetTrackingOptions(const std::map<std::string, bool>* options) {
  // Null sends nothing and leaves the bridge's options as they are; an empty map is still sent.
  if (!options) return;
  Properties map;
  for (const auto& [key, value] : *options) map.Set(key, value);
  const std::string json = Analytics::ToJson(map);
  Log("ONDRIX setting tracking options " + json);
  _ondrix->SetTrackingOptions(_instanceName, json);
}

void Ondrix::SendEvent(std::string_view evt) {
  Log("ONDRIX sendEvent " + std::string(evt));
  _ondrix->LogEvent(_instanceName, evt);
}

void Ondrix::SendEvent(std::string_view evt, const Properties* properties) {
  static const Properties none;
  // Null properties count as an empty map, so the bridge still gets a JSON argument, unlike with
  // the overload that takes the name alone.
  const Properties& map = properties ? *properties : none;
  const std::string json = Analytics::ToJson(map);
  // Tested here although Log tests it too, to spare the masking and the second JSON text when
  // logging is off.
  if (_isLogEnabled) Log("ONDRIX sendEvent " + std::string(evt) + " with properties " + ForLog(map));
  _ondrix->LogEvent(_instanceName, evt, json);
}

void Ondrix::SendEvent(std::string_view evt, const Properties* properties, bool outOfSession) {
  static const Properties none;
  const Properties& map = properties ? *properties : none;
  const std::string json = Analytics::ToJson(map);
  if (_isLogEnabled)
    Log(std::string(SdkName) +
        fmt::format(" sendEvent {0} with properties {1} and outOfSession {2}", evt, ForLog(map), TrueFalse(outOfSession)));
  _ondrix->LogEvent(_instanceName, evt, json, outOfSession);
}

void Ondrix::SetAbProperties(std::string_view evt, const Properties* properties) {
  // Null becomes an empty JSON object, so the bridge call is made either way.
  _ondrix->SetAbProperties(_instanceName, evt, properties ? Analytics::ToJson(*properties) : std::string("{}"));
}

void Ondrix::RemoveAbProperties() {
  Log("ONDRIX: Remove Ab Properties");
  _ondrix->ClearAbProperties(_instanceName);
}

void Ondrix::SetServer(std::string_view value) {
  Log("ONDRIX:  SetServer " + std::string(value));
  _ondrix->SetServer(_instanceName, value);
}

void Ondrix::SetMinTimeBetweenSessionsMillis(std::int64_t milliseconds) {
  Log(fmt::format("{0}:  minTimeBetweenSessionsMillis {1}", SdkName, milliseconds));
  _ondrix->SetMinTimeBetweenSessionsMillis(_instanceName, milliseconds);
}

void Ondrix::SetPrivacyRestrictionCoppa(bool value) {
  Log(value ? "ONDRIX: COPPA enabled" : "ONDRIX: disableCoppaControl");
  _enableCoppa = value;
  _ondrix->SetCoppaEnabled(_instanceName, value);
}

void Ondrix::SetAppsFlyerId(std::string_view appsFlyerId) {
  // Only the log line is masked; the bridge gets the full id.
  Log("ONDRIX: Set AppsFlyerId: " + Platform::Services::Mask(appsFlyerId));
  _ondrix->SetAppsFlyerId(_instanceName, appsFlyerId);
}

void Ondrix::ForceSendEvents() { _ondrix->ForceSendEvents(_instanceName); }

}  // namespace OndrixSDK
