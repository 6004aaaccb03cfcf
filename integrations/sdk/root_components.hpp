/*
 * Declares the services that the SDK reaches through interfaces and the engine components behind
 * them. The engine drives the components through overridden callbacks such as Update and
 * OnApplicationPause, and they pass changes on as events or keep them as state to be queried. The
 * web view has an interface here without an implementation, while localization has a plain class
 * that is not a component.
 */
#pragma once
// The components the SDK root keeps on its persistent object: the main-thread
// dispatcher, the application events dispatcher, the routine runner, the
// screen orientation service and the native web presenter.

#include <functional>
#include <string>
#include <string_view>

#include "engine/component.hpp"
#include "engine/event.hpp"
#include "engine/routine.hpp"

namespace VelmoraSDK::Module::Core {

// Runs actions on the main thread; any thread may enqueue.
class MainThreadDispatcher final : public Engine::Component {
  ENGINE_OBJECT(MainThreadDispatcher, Engine::Component)
 public:
  // Static, so callers need no instance; the action is handed to the engine's main-thread queue.
  static void Enqueue(std::function<void()> action);
};

class IAppEventsDispatcher {
 public:
  virtual ~IAppEventsDispatcher() = default;
  virtual Engine::Event<bool>& OnFocus() = 0;
  virtual Engine::Event<bool>& OnPause() = 0;
  // Raised from the component's own OnDestroy, as a last chance for listeners to react while the
  // dispatcher still exists.
  virtual Engine::Event<>& OnDispatcherDestroy() = 0;
  // The last state reported by the engine, for code that subscribes after the change has happened.
  virtual bool IsPaused() const = 0;
  virtual bool IsFocused() const = 0;
};

class AppEventsDispatcher final : public Engine::Component, public IAppEventsDispatcher {
  ENGINE_OBJECT(AppEventsDispatcher, Engine::Component)
 public:
  Engine::Event<bool>& OnFocus() override { return _onFocus; }
  Engine::Event<bool>& OnPause() override { return _onPause; }
  Engine::Event<>& OnDispatcherDestroy() override { return _onDestroy; }
  bool IsPaused() const override { return _isPaused; }
  bool IsFocused() const override { return _isFocused; }

  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  Engine::Event<bool> _onFocus;
  Engine::Event<bool> _onPause;
  Engine::Event<> _onDestroy;
  // These starting values hold until the engine's first callback: the app is taken to be running
  // and in focus.
  bool _isPaused = false;
  bool _isFocused = true;
};

// Lets classes that are not components run coroutines.
class IRoutineRunner {
 public:
  virtual ~IRoutineRunner() = default;
  virtual Engine::RoutineHandle Run(Engine::Routine routine) = 0;
  // Waits the given seconds, then calls the action once. The handle can be used to stop it before
  // the delay has passed.
  virtual Engine::RoutineHandle Run(float delaySeconds, std::function<void()> action) = 0;
  // Takes a handle returned by Run of the same runner, since the coroutine was started on that
  // component.
  virtual void Stop(const Engine::RoutineHandle& handle) = 0;
};

class RoutineRunner final : public Engine::Component, public IRoutineRunner {
  ENGINE_OBJECT(RoutineRunner, Engine::Component)
 public:
  Engine::RoutineHandle Run(Engine::Routine routine) override { return StartCoroutine(std::move(routine)); }
  Engine::RoutineHandle Run(float delaySeconds, std::function<void()> action) override;
  void Stop(const Engine::RoutineHandle& handle) override { StopCoroutine(handle); }
};

enum class ScreenOrientation { Portrait, Landscape };

class IScreenOrientationService {
 public:
  virtual ~IScreenOrientationService() = default;
  // Computed from the current screen size at the time of the call, so it can be ahead of the
  // events, which wait for the next Update.
  virtual ScreenOrientation Orientation() const = 0;
  // (width, height) in pixels, raised when the screen's size changes.
  virtual Engine::Event<int, int>& OnScreenSizeChanged() = 0;
  // Raised after the size event of the same frame, and just when the change crosses between
  // portrait and landscape.
  virtual Engine::Event<ScreenOrientation>& OnOrientationChanged() = 0;
};

// Watches the screen once per frame.
class ScreenOrientationService final : public Engine::Component, public IScreenOrientationService {
  ENGINE_OBJECT(ScreenOrientationService, Engine::Component)
 public:
  ScreenOrientation Orientation() const override;
  Engine::Event<int, int>& OnScreenSizeChanged() override { return _onSizeChanged; }
  Engine::Event<ScreenOrientation>& OnOrientationChanged() override { return _onOrientationChanged; }
  void Awake() override;
  void Update() override;

 private:
  Engine::Event<int, int> _onSizeChanged;
  Engine::Event<ScreenOrientation> _onOrientationChanged;
  // The size last seen, set in Awake and compared in Update to detect a change.
  int _width = 0;
  int _height = 0;
};

class IWebPresenter {
 public:
  virtual ~IWebPresenter() = default;
  // Returns nothing, so a caller cannot learn whether the page was opened.
  virtual void Show(std::string_view url) = 0;
};

// Opens the address outside the app, in the phone's browser.
class NativeWebPresenter final : public Engine::Component, public IWebPresenter {
  ENGINE_OBJECT(NativeWebPresenter, Engine::Component)
 public:
  void Show(std::string_view url) override;
};

// Unlike IWebPresenter, it reports when the page is shown and closed, so a caller can wait for the
// user to come back.
class IWebView {
 public:
  virtual ~IWebView() = default;
  virtual void OpenURL(std::string_view url) = 0;
  virtual Engine::Event<>& OnShowed() = 0;
  virtual Engine::Event<>& OnClosed() = 0;
};

class ILocalizationManager {
 public:
  virtual ~ILocalizationManager() = default;
  // Returns an owned string, so the result does not depend on the lifetime of the term passed in.
  virtual std::string Translate(std::string_view term) const = 0;
};

// The SDK's own texts are English; a term is its own text.
class LocalizationManager final : public ILocalizationManager {
 public:
  // There is no lookup and so no missing-term case: "Accept" gives "Accept", and an empty term
  // gives an empty string.
  std::string Translate(std::string_view term) const override { return std::string(term); }
};

}  // namespace VelmoraSDK::Module::Core
