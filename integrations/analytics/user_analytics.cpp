/*
 * Gathers device, graphics, storage, locale and sound facts into one property map and passes it,
 * with lifecycle, start-up, consent and conversion events, to the registered roles.
 * ResolveDependencies subscribes the service to the init observer and the app's foreground and
 * background events, which then drive the roles. The abstract roles turn these calls into
 * analytics events and keep the background time between two of them. Conversion sources push their
 * data in through OnConversionData, which hands it to the conversion roles. The subscriptions
 * capture the service's address, so Dispose, which the destructor also runs, has to remove them
 * before the object goes away.
 */
#include "integrations/analytics/user_analytics.hpp"

#include <algorithm>
#include <charconv>
#include <ctime>

#include <fmt/format.h>

#include "engine/clock.hpp"
#include "integrations/sdk/app_state.hpp"
#include "integrations/sdk/utilities.hpp"
#include "integrations/sdk/velmora.hpp"
#include "platform/services/stand_in.hpp"

namespace VelmoraSDK::Module::Analytics {

namespace K = UserAnalyticsEventConstants;

namespace {

// Uses std::to_chars, which ignores the locale, so the decimal separator is a point everywhere. It
// writes the shortest text that reads back as the same float: 0.1f gives "0.1" and -1.f gives
// "-1". A failed conversion gives an empty string.
std::string Invariant(float value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, ec == std::errc() ? end : buffer);
}

template <typename I>
std::string Decimal(I value) {
  return std::to_string(value);
}

// The do-nothing answers where the platform has no such client.
class NoDeviceFacts final : public Platform::Device::IDeviceFacts {
 public:
  std::string Model() override { return {}; }
  // Outside the range of a real level, so an unknown battery reaches the event as "-1" and can't
  // be mistaken for an empty one.
  float BatteryLevel() override { return -1.f; }
  std::string BatteryStatus() override { return "Unknown"; }
  std::string GpuName() override { return {}; }
  std::string GpuVendor() override { return {}; }
  std::string GraphicsApi() override { return {}; }
  bool GpuMultithreaded() override { return false; }
  int GpuMemoryMb() override { return 0; }
  std::string CpuType() override { return {}; }
  int CpuCores() override { return 0; }
  int RamTotalMb() override { return 0; }
  std::string ScreenOrientation() override { return {}; }
  float Dpi() override { return 0.f; }
  int ScreenWidth() override { return 0; }
  int ScreenHeight() override { return 0; }
  float Brightness() override { return 1.f; }
  std::string Locale() override { return {}; }
  std::string Reachability() override { return "NotReachable"; }
  std::string EngineVersion() override { return {}; }
  float MediaVolume() override { return 1.f; }
  bool MediaMuted() override { return false; }
};

// The empty CPU name source matters to BuildUserInfo, which then leaves the cpu_info key out
// altogether; the other empty texts are still sent under their keys.
class NoNativeUserData final : public Platform::Device::INativeUserData {
 public:
  std::string getBrandName() override { return {}; }
  std::string getManufacturerName() override { return {}; }
  int getApiVersion() override { return 0; }
  std::string getCPUNameSource() override { return {}; }
  std::string getCPUName() override { return {}; }
  std::string getCPUVendor() override { return {}; }
  int getMinCPUFrequency() override { return 0; }
  int getMaxCPUFrequency() override { return 0; }
  std::uint64_t getRamFreeSize() override { return 0; }
  std::int64_t getStorageFreeSize() override { return 0; }
  std::int64_t getStorageTotalSize() override { return 0; }
  std::int64_t getExtendedStorageFreeSize() override { return 0; }
  std::int64_t getExtendedStorageTotalSize() override { return 0; }
  std::string getCarrierName() override { return {}; }
  std::string getTimeZoneId() override { return {}; }
  bool getIsRooted() override { return false; }
  bool getIsEmulator() override { return false; }
  bool isHeadphonesConnected() override { return false; }
};

Ptr<IUserAnalyticsInfo> MakeInfo() {
  return Ptr<IUserAnalyticsInfo>(std::shared_ptr<IUserAnalyticsInfo>(std::make_shared<UserAnalyticsInfo>()));
}

}  // namespace

// ---- device facts

UserAnalyticsInfo::UserAnalyticsInfo() {
  _device = Platform::Services::Clients::Get<Platform::Device::IDeviceFacts>();
  if (!_device) _device = std::make_shared<NoDeviceFacts>();
  _native = Platform::Services::Clients::Get<Platform::Device::INativeUserData>();
  if (!_native) _native = std::make_shared<NoNativeUserData>();
}

// Only a cached value of exactly 1 counts as inside the zone. A missing utility service, or
// another cached value, gives false.
bool UserAnalyticsInfo::IsGdprZone() {
  Core::Ptr<Core::AppUtility> utility = Velmora::ServiceLocator().Resolve<Core::AppUtility>();
  return utility && utility->GetCachedIntValue(GdprAppliesKey) == 1;
}

std::string UserAnalyticsInfo::LocalTime() {
  const auto now = Engine::LocalClock::Now();
  // Shifts the time by the local offset and then splits it with gmtime_r, which applies no zone of
  // its own. With 12:00 UTC and an offset of 7200 seconds the parts read 14:00; localtime_r here
  // would add an offset a second time.
  const std::time_t local = std::chrono::system_clock::to_time_t(now) + Engine::LocalClock::UtcOffsetSeconds(now);
  std::tm parts{};
  gmtime_r(&local, &parts);
  // tm_year counts from 1900 and tm_mon from 0, so 125 and 0 print as 2025-01. The zero padding
  // keeps the text at a fixed width.
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                     parts.tm_hour, parts.tm_min, parts.tm_sec);
}

// ---- roles

void AbstractUserAnalytics::SendUserInfo(IUserAnalyticsInfo&, const EventProperties& data) {
  // The event gets the address of the caller's map, not a copy. The info argument is not needed
  // here, but an overriding role can read further facts from it.
  if (analytics) analytics->SendEvent(UserInfoEventName, &data, true);
}

// A second background call without a return in between replaces the stored time, so the report
// covers the stretch since the latest one.
void AbstractUserAnalytics::SendAppBackground() { _backgroundTimestamp = Engine::LocalClock::Now(); }

void AbstractUserAnalytics::SendAppForeground() {
  // Without a stored background time there is no time to report.
  if (!_backgroundTimestamp) return;
  const double seconds = std::chrono::duration<double>(Engine::LocalClock::Now() - *_backgroundTimestamp).count();
  // Cleared before the analytics check, so the stored time is used up even when there is no client
  // to send to. A second foreground call in a row then finds nothing and sends no event.
  _backgroundTimestamp.reset();
  if (!analytics) return;
  EventProperties properties{{std::string(K::TimeInBackground), Core::CSharpUtility::RoundToDecimal(seconds, 2)}};
  analytics->SendEvent(AppForegroundEventName, &properties, false);
}

void AbstractAnalyticsConversion::SendConversion(std::string_view serviceName, const EventProperties& data) {
  if (!analytics) return;
  // The service name goes in first and TryAdd keeps an existing key. If the source "a" delivers
  // data with its own "_service" of "b", the event still says "a".
  EventProperties properties{{std::string(ServiceParameter), serviceName}};
  // Outside data never replaces the name of its source.
  for (const auto& [key, value] : data) properties.TryAdd(key, value);
  analytics->SendEvent(ConversionEventName, &properties, true);
}

// ---- service

AnalyticsUserService::~AnalyticsUserService() { Dispose(); }

// The tokens kept here are what Dispose needs to unsubscribe. Another call would overwrite them,
// so run Dispose before resolving again. The init observer is optional; without it the start-up
// event has to be sent by a direct call.
void AnalyticsUserService::ResolveDependencies(Core::IServiceLocator& serviceLocator) {
  _initObserver = serviceLocator.Resolve<Core::IInitObserver>();
  if (_initObserver)
    _initToken = _initObserver->OnInitDataReady().Add(
        [this](const Core::IVelmoraInitInfo& info) { SendVelmoraSdkInited(info); });
  _userAnalyticsInfo = serviceLocator.Resolve<IUserAnalyticsInfo>();
  if (!_userAnalyticsInfo) _userAnalyticsInfo = MakeInfo();
  _foregroundToken = Core::AppState::OnForeground().Add([this] { ForEachUser([](auto& u) { u.SendAppForeground(); }); });
  _backgroundToken = Core::AppState::OnBackground().Add([this] { ForEachUser([](auto& u) { u.SendAppBackground(); }); });
}

// Can run more than once: the tokens are emptied and the lists cleared, so a second pass finds
// nothing to remove. The conversion sources are still held while their handlers are removed,
// because the list is cleared after the loop.
void AnalyticsUserService::Dispose() {
  if (_foregroundToken) Core::AppState::OnForeground().Remove(_foregroundToken);
  if (_backgroundToken) Core::AppState::OnBackground().Remove(_backgroundToken);
  _foregroundToken = _backgroundToken = {};
  if (_initObserver && _initToken) _initObserver->OnInitDataReady().Remove(_initToken);
  _initToken = {};
  for (auto& entry : _conversionSources) entry.source->OnConversionDataReceived().Remove(entry.token);
  _conversionSources.clear();
  _analyticsUsers.clear();
  _analyticsConversion.clear();
}

void AnalyticsUserService::AddAnalyticsUser(std::shared_ptr<IAnalyticsUser> user) {
  // Compares pointers, not contents. Without the search a role added twice would send each event
  // twice; without the null test ForEachUser would dereference a null pointer.
  if (user && std::find(_analyticsUsers.begin(), _analyticsUsers.end(), user) == _analyticsUsers.end())
    _analyticsUsers.push_back(std::move(user));
}

void AnalyticsUserService::AddAnalyticsConversion(std::shared_ptr<IAnalyticsConversion> conversion) {
  if (conversion &&
      std::find(_analyticsConversion.begin(), _analyticsConversion.end(), conversion) == _analyticsConversion.end())
    _analyticsConversion.push_back(std::move(conversion));
}

void AnalyticsUserService::RegisterConversionSource(std::shared_ptr<IConversionSource> source) {
  if (!source) return;
  for (const auto& entry : _conversionSources)
    if (entry.source == source) return;
  // The subscription is made before the source is moved into the list, as the pointer is empty
  // after the move. The token has to stay paired with this source for Dispose.
  Engine::EventToken token = source->OnConversionDataReceived().Add(
      [this](IConversionSource* from, const EventProperties& data) { OnConversionData(from, data); });
  _conversionSources.push_back({std::move(source), token});
}

void AnalyticsUserService::OnConversionData(IConversionSource* source, const EventProperties& data) {
  const std::string name = source ? source->ServiceName() : std::string();
  // Works on a copy, so a role may register another one or dispose the service while it handles
  // the data without breaking the loop.
  const auto roles = _analyticsConversion;
  for (const auto& role : roles) role->SendConversion(name, data);
}

void AnalyticsUserService::SendVelmoraSdkInited(const Core::IVelmoraInitInfo& initInfo) {
  ForEachUser([&](IAnalyticsUser& u) { u.SendVelmoraSdkInited(initInfo); });
}
void AnalyticsUserService::SendCmpClosed(const CmpInfo& info) {
  ForEachUser([&](IAnalyticsUser& u) { u.SendCmpClosed(info); });
}
void AnalyticsUserService::SendTryShowUpdateCmp(int formNumber) {
  ForEachUser([&](IAnalyticsUser& u) { u.SendTryShowUpdateCmp(formNumber); });
}

// Creates the info object on demand, so it also works before ResolveDependencies has run.
EventProperties AnalyticsUserService::BuildUserInfo() {
  EventProperties m;
  if (!_userAnalyticsInfo) _userAnalyticsInfo = MakeInfo();
  IUserAnalyticsInfo& info = *_userAnalyticsInfo;
  Platform::Device::IDeviceFacts& d = *info.Device();
  Platform::Device::INativeUserData& n = *info.Native();
  // The value types are part of the event. Numbers passed through Invariant or Decimal arrive as
  // text, while the screen size and flags such as is_rooted are passed as they are;
  // gpu_is_multithreaded is the text "True" or "False". The RAM total is raised to at least 0
  // before its unsigned cast, so -1 becomes "0" and not "4294967295".
  const auto set = [&m](std::string_view key, EventValue value) { m.Set(std::string(key), std::move(value)); };
  // Device
  set(K::Model, d.Model());
  set(K::BatteryLevel, Invariant(d.BatteryLevel()));
  set(K::BatteryStatus, d.BatteryStatus());
  set(K::IsRooted, n.getIsRooted());
  set(K::IsEmulator, n.getIsEmulator());
  // Graphics
  set(K::GpuName, d.GpuName());
  set(K::GpuVendor, d.GpuVendor());
  set(K::GraphicsApi, d.GraphicsApi());
  set(K::GpuIsMultithreaded, d.GpuMultithreaded() ? "True" : "False");
  set(K::GpuSize, Decimal(d.GpuMemoryMb()));
  // Processor
  if (std::string source = n.getCPUNameSource(); !source.empty()) set(K::CpuInfo, std::move(source));
  set(K::CpuName, n.getCPUName());
  set(K::CpuType, d.CpuType());
  set(K::CpuVendor, n.getCPUVendor());
  set(K::CpuCores, Decimal(d.CpuCores()));
  set(K::CpuFrequencyMax, Decimal(n.getMaxCPUFrequency()));
  set(K::CpuFrequencyMin, Decimal(n.getMinCPUFrequency()));
  // Memory
  set(K::RamFree, Decimal(n.getRamFreeSize()));
  set(K::RamTotal, Decimal(static_cast<unsigned>(std::max(0, d.RamTotalMb()))));
  // Screen
  set(K::ScreenOrientation, d.ScreenOrientation());
  set(K::Dpi, Invariant(d.Dpi()));
  set(K::ScreenWidth, d.ScreenWidth());
  set(K::ScreenHeight, d.ScreenHeight());
  set(K::Brightness, Invariant(d.Brightness()));
  // Storage
  set(K::StorageMainFree, Decimal(n.getStorageFreeSize()));
  set(K::StorageMainTotal, Decimal(n.getStorageTotalSize()));
  set(K::StorageSdFree, Decimal(n.getExtendedStorageFreeSize()));
  set(K::StorageSdTotal, Decimal(n.getExtendedStorageTotalSize()));
  // Locale
  set(K::Locale, d.Locale());
  set(K::Time, info.LocalTime());
  // Connection
  set(K::ConnCarrier, n.getCarrierName());
  set(K::ConnType, d.Reachability());
  // Custom
  set(K::HeadphonesPlugged, n.isHeadphonesConnected());
  set(K::IsGdprZone, info.IsGdprZone());
  // Versions
  set(K::EngineVersion, d.EngineVersion());
  set(K::SdkVersion, info.SDKVersion());
  // Sound
  set(K::VolumeMusicValue, Invariant(d.MediaVolume()));
  set(K::VolumeMusicMuted, d.MediaMuted());
  return m;
}

void AnalyticsUserService::SendUserInfo() {
  // Has to come before the fan-out: building the map guarantees that _userAnalyticsInfo is set,
  // and the lambda dereferences it. The facts are read once, so the roles all see the same values.
  const EventProperties map = BuildUserInfo();
  ForEachUser([&](IAnalyticsUser& u) { u.SendUserInfo(*_userAnalyticsInfo, map); });
}

}  // namespace VelmoraSDK::Module::Analytics
