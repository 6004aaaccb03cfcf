/*
 * Measures start-up against a stamp that InitStarted sets and CurrentTime subtracts. Durations
 * come from callers that pass back an earlier CurrentTime reading, or from service events wired by
 * SubscribeToInitializer, and they collect in one map keyed by module. InitCompleted copies that
 * map into a snapshot and raises it to listeners, so InitStarted has to run before the first
 * reading is taken.
 */
#include "integrations/sdk/init_observer.hpp"

#include <fmt/format.h>

#include "engine/time.hpp"
#include "integrations/sdk/velmora.hpp"

namespace VelmoraSDK::Module::Core {

float ModuleInfo::UserDependentTime() const {
  // Adds up the flagged records: 1.5 s flagged, 0.4 s unflagged and 2.0 s flagged give 3.5 s.
  float sum = 0.f;
  for (const auto& r : Records)
    if (r.IsUserDependent) sum += r.Duration;
  return sum;
}

// The services may outlive the observer: their callbacks check this flag.
InitObserver::~InitObserver() { *_alive = false; }

void InitObserver::Log(const std::string& line) const {
  if (_logger) _logger->LogInfo(line);
  else Velmora::Logger().LogInfo(line);
}

float InitObserver::CurrentTime() const {
  // Subtract in double and narrow afterwards, so a long engine uptime does not cost the result its
  // precision.
  return static_cast<float>(Engine::Time::realtimeAsDouble() - _timeSinceStartup);
}

void InitObserver::InitStarted() {
  Log("Start VelmoraSDK initialization");
  _timeSinceStartup = Engine::Time::realtimeAsDouble();
}

float InitObserver::InitCompleted() {
  _initTime = CurrentTime();
  Log(fmt::format("VelmoraSDK initialization time {0}", _initTime));
  // The snapshot holds a copy of the map, so later records do not reach it. It is a local, so a
  // listener that needs the data after the event must copy it.
  const VelmoraInitInfo info(static_cast<float>(_timeSinceStartup), _initTime, _moduleInfos);
  _onInitDataReady.Raise(info);
  return _initTime;
}

ModuleInfo& InitObserver::Info(ModuleType module) {
  auto [it, added] = _moduleInfos.try_emplace(module);
  // The name is filled in once, when the module is first seen, whichever kind of time arrives
  // first.
  if (added) it->second.Name = std::string(ToString(module));
  return it->second;
}

float InitObserver::SetModuleUnitInitTime(ModuleType module, const std::string& name, float startTime,
                                          bool isUserDependent) {
  const float now = CurrentTime();
  const float duration = now - startTime;
  ModuleInfo& info = Info(module);
  info.Records.push_back({name, duration, isUserDependent});
  Log(fmt::format("{0} time in {1} (+{2}) {3}", name, info.Name, duration, now));
  return duration;
}

float InitObserver::SetModuleInitTime(ModuleType module, float startTime) {
  const float now = CurrentTime();
  const float duration = now - startTime;
  ModuleInfo& info = Info(module);
  info.InitTime = duration;
  Log(fmt::format("{0} Initialization time: (+{1}) {2}", info.Name, duration, now));
  return duration;
}

void InitObserver::SubscribeToInitializer(IInitializable& initializable, ModuleType module,
                                          const std::string& serviceName) {
  // A service is recognised by its address; subscribing it again would record its start twice.
  for (const auto& r : _initializers)
    if (r.service == &initializable) return;
  StartRecord record;
  record.service = &initializable;
  record.module = module;
  record.name = serviceName;
  record.startTime = CurrentTime();
  _initializers.push_back(std::move(record));
  // The callbacks keep an index because a later push_back may move the records and leave a
  // reference dangling.
  const std::size_t index = _initializers.size() - 1;
  _initializers[index].started = initializable.OnServiceInitializationStart().Add(
      [this, alive = _alive, index](IInitializable*) {
        // The start event replaces the time of subscription: subscribed at 1.0 s, started at 2.5 s
        // and initialized at 4.0 s gives a record of 1.5 s.
        if (*alive) _initializers[index].startTime = CurrentTime();
      });
  _initializers[index].ended =
      initializable.OnServiceInitialized().Add([this, alive = _alive, index](IInitializable*, InitializationStatus) {
        if (!*alive) return;
        // The status is not consulted, so the time is recorded whatever the outcome.
        StartRecord& r = _initializers[index];
        SetModuleUnitInitTime(r.module, r.name, r.startTime, false);
      });
}

}  // namespace VelmoraSDK::Module::Core
