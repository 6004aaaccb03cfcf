/*
 * Answers questions about a phone's hardware and system from configured data, falling back to a
 * fixed default written at each getter. Both classes read the same "device" data but differ in
 * what they leave behind: an engine fact is only looked up, while a native getter records its call
 * first and then answers. Neither class stores a fact itself, so a result comes from the lookup
 * made during that call. Callers work through the two interfaces, which are paired with these
 * classes at the end.
 */
#include "platform/device/device_facts.hpp"

#include "platform/services/stand_in.hpp"

namespace Platform::Device {

namespace {

using Services::StandIn;

class DeviceFactsStandIn final : public IDeviceFacts, StandIn {
 public:
  DeviceFactsStandIn() : StandIn("engine.SystemInfo", "device") {}
  std::string Model() override { return Text("model", "Headless"); }
  // The default lies below the 0..1 range, so an unknown level cannot be taken for an empty
  // battery, which is 0.
  float BatteryLevel() override { return Answer<float>({"batteryLevel"}, -1.f); }
  std::string BatteryStatus() override { return Text("batteryStatus", "Unknown"); }
  std::string GpuName() override { return Text("gpuName", "Headless GPU"); }
  std::string GpuVendor() override { return Text("gpuVendor", "None"); }
  std::string GraphicsApi() override { return Text("graphicsApi", "Null"); }
  bool GpuMultithreaded() override { return Answer<bool>({"gpuMultithreaded"}, false); }
  int GpuMemoryMb() override { return Answer<int>({"gpuMemoryMb"}, 0); }
  std::string CpuType() override { return Text("cpuType", "x86_64"); }
  int CpuCores() override { return Answer<int>({"cpuCores"}, 1); }
  int RamTotalMb() override { return Answer<int>({"ramTotalMb"}, 0); }
  std::string ScreenOrientation() override { return Text("screenOrientation", "Portrait"); }
  float Dpi() override { return Answer<float>({"dpi"}, 160.f); }
  // Width, height and orientation are separate answers: 1080 by 1920 fits the default "Portrait",
  // but changing one of them does not adjust the others.
  int ScreenWidth() override { return Answer<int>({"screenWidth"}, 1080); }
  int ScreenHeight() override { return Answer<int>({"screenHeight"}, 1920); }
  float Brightness() override { return Answer<float>({"brightness"}, 1.f); }
  std::string Locale() override { return Text("locale", "en-US"); }
  std::string Reachability() override { return Text("reachability", "ReachableViaLocalAreaNetwork"); }
  std::string EngineVersion() override { return Text("engineVersion", "headless"); }
  float MediaVolume() override { return Answer<float>({"mediaVolume"}, 1.f); }
  bool MediaMuted() override { return Answer<bool>({"mediaMuted"}, false); }

 private:
  // Naming std::string as the answer type turns the literal fallback into an owned string. The
  // path has a single step, so the fact is a top-level member.
  std::string Text(std::string_view name, const char* fallback) const {
    return Answer<std::string>({name}, fallback);
  }
};

// Each getter is a call on the native class, so each is recorded.
class NativeUserDataStandIn final : public INativeUserData, StandIn {
 public:
  // Recording in the constructor puts "new" ahead of the getter calls made on this object.
  NativeUserDataStandIn() : StandIn(std::string(NativeUserDataClass), "device") { Record("new", {{"activity", 1}}); }
  std::string getBrandName() override { return Get<std::string>("getBrandName", "brandName", ""); }
  std::string getManufacturerName() override { return Get<std::string>("getManufacturerName", "manufacturerName", ""); }
  int getApiVersion() override { return Get<int>("getApiVersion", "apiVersion", 0); }
  std::string getCPUNameSource() override { return Get<std::string>("getCPUNameSource", "cpuNameSource", ""); }
  std::string getCPUName() override { return Get<std::string>("getCPUName", "cpuName", ""); }
  std::string getCPUVendor() override { return Get<std::string>("getCPUVendor", "cpuVendor", ""); }
  int getMinCPUFrequency() override { return Get<int>("getMinCPUFrequency", "minCpuFrequency", 0); }
  int getMaxCPUFrequency() override { return Get<int>("getMaxCPUFrequency", "maxCpuFrequency", 0); }
  std::uint64_t getRamFreeSize() override { return Get<std::uint64_t>("getRamFreeSize", "ramFreeSize", 0); }
  std::int64_t getStorageFreeSize() override { return Get<std::int64_t>("getStorageFreeSize", "storageFreeSize", 0); }
  std::int64_t getStorageTotalSize() override {
    return Get<std::int64_t>("getStorageTotalSize", "storageTotalSize", 0);
  }
  std::int64_t getExtendedStorageFreeSize() override {
    return Get<std::int64_t>("getExtendedStorageFreeSize", "extendedStorageFreeSize", 0);
  }
  std::int64_t getExtendedStorageTotalSize() override {
    return Get<std::int64_t>("getExtendedStorageTotalSize", "extendedStorageTotalSize", 0);
  }
  std::string getCarrierName() override { return Get<std::string>("getCarrierName", "carrierName", ""); }
  // Unlike the other text facts of this class, the default is not empty, so a caller that looks
  // the zone up has a real id.
  std::string getTimeZoneId() override { return Get<std::string>("getTimeZoneId", "timeZoneId", "UTC"); }
  bool getIsRooted() override { return Get<bool>("getIsRooted", "isRooted", false); }
  bool getIsEmulator() override { return Get<bool>("getIsEmulator", "isEmulator", false); }
  bool isHeadphonesConnected() override { return Get<bool>("isHeadphonesConnected", "headphonesConnected", false); }

 private:
  // The method and fact names are passed separately because no single rule links them: getIsRooted
  // reads "isRooted", but isHeadphonesConnected reads "headphonesConnected". T is spelled out at
  // each call, so a plain 0 becomes the 64-bit fallback where the getter needs one.
  template <typename T>
  T Get(std::string_view method, std::string_view fact, T fallback) {
    Record(method);
    return Answer<T>({fact}, fallback);
  }
};

}  // namespace

// Both classes sit in an unnamed namespace and can be named only in this source file, so the
// pairing has to stay here.
PLATFORM_STAND_IN(IDeviceFacts, DeviceFactsStandIn)
PLATFORM_STAND_IN(INativeUserData, NativeUserDataStandIn)

}  // namespace Platform::Device
