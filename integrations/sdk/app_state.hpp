#pragma once
// The application's foreground and background, and the real time spent in
// the background. The native listener calls from its own thread; everything
// it reports is handed to the main thread first.

#include <chrono>
#include <memory>
#include <optional>

#include "engine/event.hpp"
#include "engine/object.hpp"
#include "platform/native/app_utility_plugin.hpp"

namespace Engine {
class SceneObject;
}

namespace VelmoraSDK::Module::Core {

class IAppStateListener {
 public:
  virtual ~IAppStateListener() = default;
  virtual Engine::Event<>& OnAppForeground() = 0;
  virtual Engine::Event<>& OnAppBackground() = 0;
  virtual void Dispose() = 0;
};

// Through the plugin class "com.customsdk.apputility.AppStateListener". The
// events are raised on the main thread.
class AppStateListenerAndroid final : public IAppStateListener {
 public:
  explicit AppStateListenerAndroid(std::shared_ptr<Platform::Native::INativeAppStateListener> plugin);
  ~AppStateListenerAndroid() override;
  Engine::Event<>& OnAppForeground() override { return _onForeground; }
  Engine::Event<>& OnAppBackground() override { return _onBackground; }
  void Dispose() override;

 private:
  struct Alive {};
  void onForeground();
  void onBackground();

  std::shared_ptr<Platform::Native::INativeAppStateListener> _plugin;
  std::shared_ptr<Alive> _alive = std::make_shared<Alive>();
  Engine::Event<> _onForeground;
  Engine::Event<> _onBackground;
};

// Where there is no plugin: the application's focus (from the application
// events dispatcher) decides.
class FocusAppStateListener final : public IAppStateListener {
 public:
  Engine::Event<>& OnAppForeground() override { return _onForeground; }
  Engine::Event<>& OnAppBackground() override { return _onBackground; }
  void Dispose() override {}
  void OnFocus(bool focused) { (focused ? _onForeground : _onBackground).Raise(); }

 private:
  Engine::Event<> _onForeground;
  Engine::Event<> _onBackground;
};

class AppState {
 public:
  // Once; a second call does nothing.
  static void Initialize(Engine::SceneObject* root);
  static Engine::Event<>& OnForeground();
  static Engine::Event<>& OnBackground();
  static float RealtimeSinceStartupWithoutBackground();
  static float TimeInBackground();
  static void Dispose();
  static void Reset();
};

}  // namespace VelmoraSDK::Module::Core
