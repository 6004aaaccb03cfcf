/*
 * Carries start-up timings from the code that measures them to the listeners of OnInitDataReady.
 * An IInitObserver gathers TimeRecord entries into one ModuleInfo per module and, on completion,
 * hands them out behind the read-only IVelmoraInitInfo. Start times passed in are seconds on the
 * observer's own clock, which InitStarted sets to zero, so they must come from CurrentTime of the
 * same observer.
 */
#pragma once
// Start-up timing: the total, per module, and per unit of a module (a
// service's start, a wait on the user).

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/event.hpp"
#include "integrations/sdk/logger.hpp"
#include "integrations/sdk/modules.hpp"
#include "integrations/sdk/service_locator.hpp"
#include "integrations/sdk/services_initializer.hpp"

namespace VelmoraSDK::Module::Core {

// One timed unit of a module's start-up; the flag lets waits on the user be told apart from the
// SDK's own work.
struct TimeRecord {
  std::string Name;
  float Duration = 0.f;
  bool IsUserDependent = false;
};

struct ModuleInfo {
  std::string Name;
  // Stays 0 until SetModuleInitTime runs, even if Records already has entries. It is measured
  // separately and is not the sum of the records.
  float InitTime = 0.f;
  std::vector<TimeRecord> Records;
  // The seconds spent waiting on the user (consent dialogs).
  float UserDependentTime() const;
};

class IVelmoraInitInfo {
 public:
  virtual ~IVelmoraInitInfo() = default;
  // The engine's clock reading when InitStarted ran, not a duration of the SDK's own start-up;
  // InitTime is that duration.
  virtual float TimeSinceStartup() const = 0;
  virtual float InitTime() const = 0;
  virtual const std::map<ModuleType, ModuleInfo>& ModuleInfos() const = 0;
};

// Owns its copy of the module map, so it stays unchanged while the observer goes on recording.
class VelmoraInitInfo final : public IVelmoraInitInfo {
 public:
  VelmoraInitInfo(float timeSinceStartup, float initTime, std::map<ModuleType, ModuleInfo> infos)
      : _timeSinceStartup(timeSinceStartup), _initTime(initTime), _moduleInfos(std::move(infos)) {}
  float TimeSinceStartup() const override { return _timeSinceStartup; }
  float InitTime() const override { return _initTime; }
  const std::map<ModuleType, ModuleInfo>& ModuleInfos() const override { return _moduleInfos; }

 private:
  float _timeSinceStartup;
  float _initTime;
  std::map<ModuleType, ModuleInfo> _moduleInfos;
};

class IInitObserver {
 public:
  virtual ~IInitObserver() = default;
  virtual Engine::Event<const IVelmoraInitInfo&>& OnInitDataReady() = 0;
  // Seconds since start-up began.
  virtual float CurrentTime() const = 0;
  virtual void InitStarted() = 0;
  virtual float InitCompleted() = 0;
  // Returns the duration it recorded, which is the current time minus startTime. Calls append, so
  // repeating a name adds a second record.
  virtual float SetModuleUnitInitTime(ModuleType module, const std::string& name, float startTime,
                                      bool isUserDependent) = 0;
  // Overwrites the module's earlier total, unlike the unit times, which accumulate.
  virtual float SetModuleInitTime(ModuleType module, float startTime) = 0;
  virtual void SubscribeToInitializer(IInitializable& initializable, ModuleType module,
                                      const std::string& serviceName) = 0;
};

class InitObserver final : public IInitObserver {
 public:
  explicit InitObserver(Ptr<ILogger> logger) : _logger(std::move(logger)) {}
  ~InitObserver() override;

  Engine::Event<const IVelmoraInitInfo&>& OnInitDataReady() override { return _onInitDataReady; }
  float CurrentTime() const override;
  void InitStarted() override;
  float InitCompleted() override;
  float SetModuleUnitInitTime(ModuleType module, const std::string& name, float startTime,
                              bool isUserDependent) override;
  float SetModuleInitTime(ModuleType module, float startTime) override;
  void SubscribeToInitializer(IInitializable& initializable, ModuleType module,
                              const std::string& serviceName) override;

  // The live map, which grows as times arrive; the event's snapshot is the stable view.
  const std::map<ModuleType, ModuleInfo>& ModuleInfos() const { return _moduleInfos; }

  // Optional, so a time that was not set can be told from one of 0 s.
  std::optional<float> PrivacyAcceptTime;
  std::optional<float> ConsentAcceptTime;
  std::optional<float> AttAcceptTime;

 private:
  ModuleInfo& Info(ModuleType module);
  void Log(const std::string& line) const;

  struct StartRecord {
    // Used for comparing addresses once the subscription is made; it is not dereferenced later.
    IInitializable* service = nullptr;
    ModuleType module = ModuleType::PrivacyPolicy;
    std::string name;
    // Begins as the time of subscription and is replaced when the service reports its start.
    float startTime = 0.f;
    Engine::EventToken started, ended;
  };
  std::map<ModuleType, ModuleInfo> _moduleInfos;
  // Records are appended and not removed or reordered, which keeps the indexes captured by the
  // callbacks valid.
  std::vector<StartRecord> _initializers;
  // Kept in double because it is subtracted from the engine's double clock.
  double _timeSinceStartup = 0.0;
  float _initTime = 0.f;
  // May be null; log lines then go to the SDK root's logger.
  Ptr<ILogger> _logger;
  Engine::Event<const IVelmoraInitInfo&> _onInitDataReady;
  // The callbacks hold copies of this pointer, so the flag itself outlives the observer and can
  // still be read after the destructor has cleared it.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace VelmoraSDK::Module::Core
