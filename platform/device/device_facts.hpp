#pragma once
// Facts about the phone that the analytics report: what the engine knows of
// the device (model, battery, graphics, processor, memory, screen, locale,
// connection, sound) and what the publisher's native class
// "com.customsdk.analytics.AndroidUserData" reads from the system.
//
// Stand-in answers: platform/device.json, one member per fact (the names
// below); the headless machine has no phone, so each fact has a fixed
// default:
//   engine: "model" "Headless", "batteryLevel" -1, "batteryStatus" "Unknown",
//     "gpuName" "Headless GPU", "gpuVendor" "None", "graphicsApi" "Null",
//     "gpuMultithreaded" false, "gpuMemoryMb" 0, "cpuType" "x86_64",
//     "cpuCores" 1, "ramTotalMb" 0, "screenOrientation" "Portrait", "dpi" 160,
//     "screenWidth" 1080, "screenHeight" 1920, "brightness" 1, "locale" "en-US",
//     "reachability" "ReachableViaLocalAreaNetwork", "engineVersion" "headless",
//     "mediaVolume" 1, "mediaMuted" false
//   native: "brandName" "", "manufacturerName" "", "apiVersion" 0,
//     "cpuNameSource" "", "cpuName" "", "cpuVendor" "", "minCpuFrequency" 0,
//     "maxCpuFrequency" 0, "ramFreeSize" 0, "storageFreeSize" 0,
//     "storageTotalSize" 0, "extendedStorageFreeSize" 0,
//     "extendedStorageTotalSize" 0, "carrierName" "", "timeZoneId" "UTC",
//     "isRooted" false, "isEmulator" false, "headphonesConnected" false

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Platform::Device {

inline constexpr std::string_view NativeUserDataClass = "com.customsdk.analytics.AndroidUserData";

// What the engine reads of the device.
class IDeviceFacts {
 public:
  virtual ~IDeviceFacts() = default;
  virtual std::string Model() = 0;
  virtual float BatteryLevel() = 0;          // 0..1, -1 when unknown
  virtual std::string BatteryStatus() = 0;   // the engine's battery status name
  virtual std::string GpuName() = 0;
  virtual std::string GpuVendor() = 0;
  virtual std::string GraphicsApi() = 0;
  virtual bool GpuMultithreaded() = 0;
  virtual int GpuMemoryMb() = 0;
  virtual std::string CpuType() = 0;
  virtual int CpuCores() = 0;
  virtual int RamTotalMb() = 0;
  virtual std::string ScreenOrientation() = 0;
  virtual float Dpi() = 0;
  virtual int ScreenWidth() = 0;
  virtual int ScreenHeight() = 0;
  virtual float Brightness() = 0;
  virtual std::string Locale() = 0;
  virtual std::string Reachability() = 0;  // the engine's reachability name
  virtual std::string EngineVersion() = 0;
  virtual float MediaVolume() = 0;  // 0..1
  virtual bool MediaMuted() = 0;
};

// "com.customsdk.analytics.AndroidUserData", constructed with the current activity.
class INativeUserData {
 public:
  virtual ~INativeUserData() = default;
  virtual std::string getBrandName() = 0;
  virtual std::string getManufacturerName() = 0;
  virtual int getApiVersion() = 0;
  virtual std::string getCPUNameSource() = 0;
  virtual std::string getCPUName() = 0;
  virtual std::string getCPUVendor() = 0;
  virtual int getMinCPUFrequency() = 0;
  virtual int getMaxCPUFrequency() = 0;
  virtual std::uint64_t getRamFreeSize() = 0;
  virtual std::int64_t getStorageFreeSize() = 0;
  virtual std::int64_t getStorageTotalSize() = 0;
  virtual std::int64_t getExtendedStorageFreeSize() = 0;
  virtual std::int64_t getExtendedStorageTotalSize() = 0;
  virtual std::string getCarrierName() = 0;
  virtual std::string getTimeZoneId() = 0;
  virtual bool getIsRooted() = 0;
  virtual bool getIsEmulator() = 0;
  virtual bool isHeadphonesConnected() = 0;
};

}  // namespace Platform::Device
