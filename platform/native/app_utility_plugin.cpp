#include "platform/native/app_utility_plugin.hpp"

#include <cstdlib>
#include <thread>

#include "engine/log.hpp"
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
    const nlohmann::json* value = Find({"preferences", key});
    return value && value->is_string() ? value->get<std::string>() : std::string();
  }
  int GetPreferenceInt(std::string_view key, int defaultValue) override {
    Record("GetPreferenceInt", {{"key", key}, {"defaultValue", defaultValue}});
    const nlohmann::json* value = Find({"preferences", key});
    return value && value->is_number_integer() ? value->get<int>() : defaultValue;
  }
  void RaiseUncaughtException(std::string_view message) override {
    Record("uncaughtException", {{"exception", "java.lang.Exception"}, {"message", message}});
    Engine::Debug::LogError("Forced crash: " + std::string(message));
    std::abort();
  }
};

}  // namespace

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

void AppStateListenerStandIn::Deliver(bool foreground) {
  std::function<void()> callback;
  {
    std::lock_guard lock(mutex_);
    callback = foreground ? onForeground_ : onBackground_;
  }
  if (!callback) return;
  std::thread native([&] {
    Record(foreground ? "onForeground" : "onBackground");
    callback();
  });
  native.join();
}

std::shared_ptr<AppStateListenerStandIn> AppStateListenerControl() {
  return std::dynamic_pointer_cast<AppStateListenerStandIn>(Services::Clients::Get<INativeAppStateListener>());
}

PLATFORM_STAND_IN(INativeScreenUtility, ScreenUtilityStandIn)
PLATFORM_STAND_IN(INativeAppUtility, AppUtilityStandIn)
PLATFORM_STAND_IN(INativeAppStateListener, AppStateListenerStandIn)

}  // namespace Platform::Native
