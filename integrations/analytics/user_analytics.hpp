/*
 * Splits the work between a service that knows when something happened and roles that know how to
 * report it. Adapters derive from the abstract role classes, which hold the analytics client, and
 * hand their objects to the service, which shares ownership of them. Device facts come through
 * IUserAnalyticsInfo, so the service doesn't depend on where they are read. Conversion data
 * travels the other way: a source raises its event, and the service passes the data on with the
 * source's name. ResolveDependencies connects the service to these events and Dispose disconnects
 * it.
 */
#pragma once
// User analytics: one device-information event at the end of the analytics
// start-up, the time spent in the background at each return, the SDK's
// start-up timings, consent-form events and attribution conversion data,
// fanned out to the roles the adapters registered.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.hpp"
#include "integrations/analytics/analytics.hpp"
#include "integrations/sdk/init_observer.hpp"
#include "platform/device/device_facts.hpp"

namespace VelmoraSDK::Module::Analytics {

namespace UserAnalyticsEventConstants {
// These texts are the property keys as they leave in the events, so changing one changes the data
// that is sent. BuildUserInfo in the source file decides which value goes under which key.
inline constexpr std::string_view Model = "model", BatteryLevel = "battery_level", BatteryStatus = "battery_status",
                                  IsRooted = "is_rooted", IsEmulator = "is_emulator";
inline constexpr std::string_view GpuName = "gpu_name", GpuVendor = "gpu_vendor", GraphicsApi = "graphics_api",
                                  GpuIsMultithreaded = "gpu_is_multithreaded", GpuSize = "gpu_size";
inline constexpr std::string_view CpuInfo = "cpu_info", CpuName = "cpu_name", CpuType = "cpu_type",
                                  CpuVendor = "cpu_vendor", CpuCores = "cpu_cores",
                                  CpuFrequencyMax = "cpu_frequency_max", CpuFrequencyMin = "cpu_frequency_min";
inline constexpr std::string_view RamFree = "ram_free", RamTotal = "ram_total";
inline constexpr std::string_view ScreenOrientation = "screen_orientation", Dpi = "dpi", ScreenWidth = "screen_width",
                                  ScreenHeight = "screen_height", Brightness = "brightness";
inline constexpr std::string_view StorageMainFree = "storage_main_free", StorageMainTotal = "storage_main_total",
                                  StorageSdFree = "storage_sd_free", StorageSdTotal = "storage_sd_total";
inline constexpr std::string_view Locale = "locale", Time = "time";
inline constexpr std::string_view ConnCarrier = "conn_carrier", ConnType = "conn_type";
inline constexpr std::string_view HeadphonesPlugged = "headphones_plugged", IsGdprZone = "is_gdpr_zone";
inline constexpr std::string_view EngineVersion = "engine_version", SdkVersion = "sdk_version";
inline constexpr std::string_view VolumeMusicValue = "volume_music_value", VolumeMusicMuted = "volume_music_muted";
// time_in_bg belongs to the app_fg event and holds seconds; it is not part of the
// device-information map.
inline constexpr std::string_view TimeInBackground = "time_in_bg", Service = "_service";
}  // namespace UserAnalyticsEventConstants

// The consent window's outcome.
struct CmpInfo {
  std::string TcfString;
  std::string AdditionalConsents;
  int Num = 0;
  float Time = 0.f;
};

// An implementation must return non-null pointers from Device and Native, because the service
// dereferences both while building the map. The pointers are borrowed: the info object keeps
// ownership, so callers must not delete them.
class IUserAnalyticsInfo {
 public:
  virtual ~IUserAnalyticsInfo() = default;
  virtual Platform::Device::IDeviceFacts* Device() = 0;
  virtual Platform::Device::INativeUserData* Native() = 0;
  virtual bool IsGdprZone() = 0;
  virtual std::string_view SDKVersion() const = 0;
  // Local time as "yyyy-MM-dd HH:mm:ss".
  virtual std::string LocalTime() = 0;
};

// The engine's facts and the native class's; where the platform has neither,
// every fact reads as its documented default (platform/device).
class UserAnalyticsInfo final : public IUserAnalyticsInfo {
 public:
  // The key under which the IAB consent framework stores whether GDPR applies: 1 for yes, 0 for
  // no.
  static constexpr std::string_view GdprAppliesKey = "IABTCF_gdprApplies";
  UserAnalyticsInfo();
  Platform::Device::IDeviceFacts* Device() override { return _device.get(); }
  Platform::Device::INativeUserData* Native() override { return _native.get(); }
  bool IsGdprZone() override;
  std::string_view SDKVersion() const override { return "2.1.0"; }
  std::string LocalTime() override;

 private:
  // Set once in the constructor and not replaced afterwards, so the raw pointers from Device and
  // Native stay valid as long as this object lives.
  std::shared_ptr<Platform::Device::IDeviceFacts> _device;
  std::shared_ptr<Platform::Device::INativeUserData> _native;
};

// One receiver of the service's user events. Calls arrive in the order in which the roles were
// added, and the references passed in are meant for use during the call, so a role that needs the
// data later has to copy it.
class IAnalyticsUser {
 public:
  virtual ~IAnalyticsUser() = default;
  virtual void SendUserInfo(IUserAnalyticsInfo& info, const EventProperties& data) = 0;
  virtual void SendAppBackground() = 0;
  virtual void SendAppForeground() = 0;
  virtual void SendVelmoraSdkInited(const Core::IVelmoraInitInfo& initInfo) = 0;
  virtual void SendCmpClosed(const CmpInfo& info) = 0;
  virtual void SendTryShowUpdateCmp(int formNumber) = 0;
};

// Base for a role that reports to one analytics client. A null client is accepted: the send
// methods check for it and then do nothing.
class AbstractUserAnalytics : public IAnalyticsUser {
 public:
  static constexpr std::string_view UserInfoEventName = "application_start";
  static constexpr std::string_view AppForegroundEventName = "app_fg";

  explicit AbstractUserAnalytics(Ptr<IAnalytics> analytics) : analytics(std::move(analytics)) {}
  void SendUserInfo(IUserAnalyticsInfo& info, const EventProperties& data) override;
  void SendAppBackground() override;
  // Sends "app_fg" only when a background time was stored.
  void SendAppForeground() override;
  // Empty on purpose of the base class, not pure: a derived role overrides just the events it
  // reports.
  void SendVelmoraSdkInited(const Core::IVelmoraInitInfo&) override {}
  void SendCmpClosed(const CmpInfo&) override {}
  void SendTryShowUpdateCmp(int) override {}

 protected:
  Ptr<IAnalytics> analytics;

 private:
  // Empty means no background stretch is open. SendAppBackground fills it and SendAppForeground
  // empties it, so one background call gives at most one report.
  std::optional<std::chrono::system_clock::time_point> _backgroundTimestamp;
};

class IAnalyticsConversion {
 public:
  virtual ~IAnalyticsConversion() = default;
  virtual void SendConversion(std::string_view serviceName, const EventProperties& data) = 0;
};

// Sends conversion data as one event, with the name of its source added under ServiceParameter. A
// null client makes the call do nothing.
class AbstractAnalyticsConversion : public IAnalyticsConversion {
 public:
  static constexpr std::string_view ConversionEventName = "conversion_info";
  static constexpr std::string_view ServiceParameter = "_service";
  explicit AbstractAnalyticsConversion(Ptr<IAnalytics> analytics) : analytics(std::move(analytics)) {}
  void SendConversion(std::string_view serviceName, const EventProperties& data) override;

 protected:
  Ptr<IAnalytics> analytics;
};

// Must return the same event object on each call and keep it alive as long as the source lives,
// since the service adds its handler through one call and removes it through a later one.
class IConversionSource {
 public:
  virtual ~IConversionSource() = default;
  virtual Engine::Event<IConversionSource*, const EventProperties&>& OnConversionDataReceived() = 0;
  virtual std::string ServiceName() const = 0;
};

class IAnalyticsUserService {
 public:
  virtual ~IAnalyticsUserService() = default;
  // Null in AnalyticsUserService until ResolveDependencies or the first BuildUserInfo has run.
  // Inside the service classes this method's name hides the class of the same name, so the class
  // can't be named there without qualification.
  virtual IUserAnalyticsInfo* UserAnalyticsInfo() = 0;
  virtual void AddAnalyticsUser(std::shared_ptr<IAnalyticsUser> user) = 0;
  virtual void SendUserInfo() = 0;
  virtual void SendVelmoraSdkInited(const Core::IVelmoraInitInfo& initInfo) = 0;
  virtual void SendCmpClosed(const CmpInfo& info) = 0;
  virtual void SendTryShowUpdateCmp(int formNumber) = 0;
  virtual void AddAnalyticsConversion(std::shared_ptr<IAnalyticsConversion> conversion) = 0;
  virtual void RegisterConversionSource(std::shared_ptr<IConversionSource> source) = 0;
};

class AnalyticsUserService final : public IAnalyticsUserService, public Core::IResolvable {
 public:
  static constexpr std::string_view DateTimeFormat = "yyyy'-'MM'-'dd HH':'mm':'ss";

  ~AnalyticsUserService() override;
  IUserAnalyticsInfo* UserAnalyticsInfo() override { return _userAnalyticsInfo.get(); }
  void AddAnalyticsUser(std::shared_ptr<IAnalyticsUser> user) override;
  void SendUserInfo() override;
  void SendVelmoraSdkInited(const Core::IVelmoraInitInfo& initInfo) override;
  void SendCmpClosed(const CmpInfo& info) override;
  void SendTryShowUpdateCmp(int formNumber) override;
  void AddAnalyticsConversion(std::shared_ptr<IAnalyticsConversion> conversion) override;
  void RegisterConversionSource(std::shared_ptr<IConversionSource> source) override;
  void ResolveDependencies(Core::IServiceLocator& serviceLocator) override;
  void Dispose();

  // The device-information map, groups in their fixed order.
  EventProperties BuildUserInfo();

 private:
  // Iterates over a copy of the list. A role may add another or call Dispose from its handler: the
  // copied pointers keep the current roles alive to the end of the loop, and a role added
  // meanwhile gets the next event, not this one.
  template <typename F>
  void ForEachUser(F&& f) const {
    const auto users = _analyticsUsers;
    for (const auto& user : users) f(*user);
  }
  void OnConversionData(IConversionSource* source, const EventProperties& data);

  std::vector<std::shared_ptr<IAnalyticsUser>> _analyticsUsers;
  std::vector<std::shared_ptr<IAnalyticsConversion>> _analyticsConversion;
  // Pairs a source with the token its own event issued. The shared pointer keeps the source alive
  // until Dispose has removed the handler.
  struct Source {
    std::shared_ptr<IConversionSource> source;
    Engine::EventToken token;
  };
  std::vector<Source> _conversionSources;
  Ptr<IUserAnalyticsInfo> _userAnalyticsInfo;
  // Kept after resolving so that Dispose can unsubscribe from the same observer that issued
  // _initToken.
  Ptr<Core::IInitObserver> _initObserver;
  // An empty token means there is no subscription; Dispose tests for this and empties them again.
  Engine::EventToken _initToken, _foregroundToken, _backgroundToken;
};

}  // namespace VelmoraSDK::Module::Analytics
