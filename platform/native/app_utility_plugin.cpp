/*
 * Stands in for the native utility classes, recording calls and answering them from the
 * "native_utility" configuration. Preference reads look first in a process-wide store filled
 * through NativePreferences, then in the configured values. The app state listener holds two
 * callbacks, and Deliver runs one of them on a temporary thread.
 */
#include "platform/native/app_utility_plugin.hpp"

#include <cstdlib>
#include <thread>

#include "engine/log.hpp"
#include "engine/player.hpp"
#include "platform/services/stand_in.hpp"

namespace Platform::Native {

namespace {

using Services::StandIn;

class ScreenUtilityStandIn final : public INativeScreenUtility, StandIn {
 public:
  ScreenUtilityStandIn() : StandIn(std::string(ScreenUtilityClass), "native_utility") {}
  void UpdateWindowInsets() override { Record("UpdateWindowInsets"); }
  int GetWindowInsetTop() override { return Inset("GetWindowInsetTop", "top"); }
  int GetWindowInsetRight() override { return Inset("GetWindowInsetRight", "right"); }
  int GetWindowInsetBottom() override { return Inset("GetWindowInsetBottom", "bottom"); }
  int GetWindowInsetLeft() override { return Inset("GetWindowInsetLeft", "left"); }

 private:
  // The four getters differ only in the side they look up under "windowInsets"; 0 is the default
  // answer.
  int Inset(std::string_view method, std::string_view side) {
    Record(method);
    return Answer<int>({"windowInsets", side}, 0);
  }
};

class AppUtilityStandIn final : public INativeAppUtility, StandIn {
 public:
  AppUtilityStandIn() : StandIn(std::string(AppUtilityClass), "native_utility") {}

  std::string GetPreferenceString(std::string_view key) override {
    Record("GetPreferenceString", {{"key", key}});
    // This copy must outlive value, which may point into it. A written value hides the configured
    // one even when its type does not fit: a key written as a number reads here as an empty
    // string.
    const std::optional<nlohmann::json> written = NativePreferences::Get(key);
    const nlohmann::json* value = written ? &*written : Find({"preferences", key});
    return value && value->is_string() ? value->get<std::string>() : std::string();
  }
  int GetPreferenceInt(std::string_view key, int defaultValue) override {
    Record("GetPreferenceInt", {{"key", key}, {"defaultValue", defaultValue}});
    const std::optional<nlohmann::json> written = NativePreferences::Get(key);
    const nlohmann::json* value = written ? &*written : Find({"preferences", key});
    // Only JSON integers count; 1.0 or "1" gives defaultValue.
    return value && value->is_number_integer() ? value->get<int>() : defaultValue;
  }
  void RaiseUncaughtException(std::string_view message) override {
    Record("uncaughtException", {{"exception", "java.lang.Exception"}, {"message", message}});
    Engine::Debug::LogError("Forced crash: " + std::string(message));
    // Ends the process without unwinding, so the record and the log line have to come first.
    std::abort();
  }
};

// The mutex guards values; each access in NativePreferences takes it.
struct WrittenPreferences {
  std::mutex mutex;
  nlohmann::json values = nlohmann::json::object();
};
WrittenPreferences& Written() {
  static WrittenPreferences w;
  return w;
}

}  // namespace

void NativePreferences::Set(std::string_view key, nlohmann::json value) {
  std::lock_guard lock(Written().mutex);
  Written().values[std::string(key)] = std::move(value);
}

// Returns a copy made under the lock, so the caller's value is unaffected by a later Set or Reset.
std::optional<nlohmann::json> NativePreferences::Get(std::string_view key) {
  std::lock_guard lock(Written().mutex);
  auto it = Written().values.find(key);
  if (it == Written().values.end()) return std::nullopt;
  return *it;
}

void NativePreferences::Reset() {
  std::lock_guard lock(Written().mutex);
  Written().values = nlohmann::json::object();
}

ENGINE_STATIC_RESET(&NativePreferences::Reset)

AppStateListenerStandIn::AppStateListenerStandIn() : StandIn(std::string(AppStateListenerClass), "native_utility") {}

void AppStateListenerStandIn::SetProxy(std::function<void()> onForeground, std::function<void()> onBackground) {
  Record("new", {{"package", "com.customsdk.apputility"}});
  std::lock_guard lock(mutex_);
  onForeground_ = std::move(onForeground);
  onBackground_ = std::move(onBackground);
}

void AppStateListenerStandIn::ClearProxy() {
  Record("dispose");
  std::lock_guard lock(mutex_);
  onForeground_ = nullptr;
  onBackground_ = nullptr;
}

// The callback is copied out and the lock released before it runs. The callback may itself call
// SetProxy or ClearProxy; with the lock still held it would wait for Deliver while Deliver waits
// in join.
void AppStateListenerStandIn::Deliver(bool foreground) {
  std::function<void()> callback;
  {
    std::lock_guard lock(mutex_);
    callback = foreground ? onForeground_ : onBackground_;
  }
  // Without a proxy nothing is recorded and no thread starts.
  if (!callback) return;
  std::thread native([&] {
    Record(foreground ? "onForeground" : "onBackground");
    callback();
  });
  // The thread uses this function's locals by reference, so it must finish before they go. A
  // caller must not hold a lock the callback needs, and an exception leaving the callback
  // terminates the process.
  native.join();
}

std::shared_ptr<AppStateListenerStandIn> AppStateListenerControl() {
  return std::dynamic_pointer_cast<AppStateListenerStandIn>(Services::Clients::Get<INativeAppStateListener>());
}

PLATFORM_STAND_IN(INativeScreenUtility, ScreenUtilityStandIn)
PLATFORM_STAND_IN(INativeAppUtility, AppUtilityStandIn)
PLATFORM_STAND_IN(INativeAppStateListener, AppStateListenerStandIn)

}  // namespace Platform::Native
