#pragma once
// The publisher's native utility plugin ("com.customsdk.apputility"): window
// insets, the app's native preferences, the crash path and the application
// foreground/background listener, shaped as the SDK calls the native classes.
//
// Stand-in answers: platform/native_utility.json
//   { "windowInsets": {"top": 0, "right": 0, "bottom": 0, "left": 0},
//     "preferences": {"IABTCF_TCString": "...", "IABTCF_gdprApplies": 1} }
// Preference texts answer GetPreferenceString, integers GetPreferenceInt.
// Values other clients write at run time (NativePreferences) come first.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/stand_in.hpp"

namespace Platform::Native {

inline constexpr std::string_view ScreenUtilityClass = "com.customsdk.apputility.ScreenUtility";
inline constexpr std::string_view AppUtilityClass = "com.customsdk.apputility.AppUtility";
inline constexpr std::string_view AppStateListenerClass = "com.customsdk.apputility.AppStateListener";

// The app's native preferences as other outside clients write them (the
// consent client stores its IAB TCF values here). Safe from any thread.
class NativePreferences {
 public:
  static void Set(std::string_view key, nlohmann::json value);
  static std::optional<nlohmann::json> Get(std::string_view key);
  static void Reset();
};

// "com.customsdk.apputility.ScreenUtility", static methods.
class INativeScreenUtility {
 public:
  virtual ~INativeScreenUtility() = default;
  virtual void UpdateWindowInsets() = 0;
  virtual int GetWindowInsetTop() = 0;
  virtual int GetWindowInsetRight() = 0;
  virtual int GetWindowInsetBottom() = 0;
  virtual int GetWindowInsetLeft() = 0;
};

// "com.customsdk.apputility.AppUtility", static methods, and the platform's
// crash path (an uncaught exception handed to the main thread's handler).
class INativeAppUtility {
 public:
  virtual ~INativeAppUtility() = default;
  virtual std::string GetPreferenceString(std::string_view key) = 0;
  virtual int GetPreferenceInt(std::string_view key, int defaultValue) = 0;
  // Does not return.
  virtual void RaiseUncaughtException(std::string_view message) = 0;
};

// "com.customsdk.apputility.AppStateListener" with its proxy. The plugin calls
// the proxy's onForeground / onBackground on a thread of its own.
class INativeAppStateListener {
 public:
  virtual ~INativeAppStateListener() = default;
  virtual void SetProxy(std::function<void()> onForeground, std::function<void()> onBackground) = 0;
  virtual void ClearProxy() = 0;
};

// The stand-in listener. Tests and tools make the app enter the background or
// come back with Deliver: the proxy is called on a separate thread, as on the
// phone, and Deliver returns once the proxy has run.
class AppStateListenerStandIn final : public INativeAppStateListener, Services::StandIn {
 public:
  AppStateListenerStandIn();
  void SetProxy(std::function<void()> onForeground, std::function<void()> onBackground) override;
  void ClearProxy() override;
  void Deliver(bool foreground);

 private:
  std::mutex mutex_;
  std::function<void()> onForeground_;
  std::function<void()> onBackground_;
};

// The stand-in in use, none when a test put another listener in its place.
std::shared_ptr<AppStateListenerStandIn> AppStateListenerControl();

}  // namespace Platform::Native
