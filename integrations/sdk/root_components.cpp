/*
 * Implements the components that bridge engine callbacks to SDK events and services. Application
 * and screen changes are stored first and raised afterwards, delayed actions run as coroutines,
 * and web addresses go to the platform's opener. Awake of the orientation service has to precede
 * its Update, which compares against the size stored there.
 */
#include "integrations/sdk/root_components.hpp"

#include "engine/main_thread.hpp"
#include "engine/ui/screen.hpp"
#include "platform/browser/url_opener.hpp"
#include "platform/services/stand_in.hpp"

namespace VelmoraSDK::Module::Core {

#define LIB "VelmoraSDK.Module.Core"
ENGINE_REGISTER(MainThreadDispatcher, "VelmoraSDK.Module.Core.MainThreadDispatcher", LIB)
ENGINE_REGISTER(AppEventsDispatcher, "VelmoraSDK.Module.Core.AppEventsDispatcher", LIB)
ENGINE_REGISTER(RoutineRunner, "VelmoraSDK.Module.Core.RoutineRunner", LIB)
ENGINE_REGISTER(ScreenOrientationService, "VelmoraSDK.Module.Core.ScreenOrientationService", LIB)
ENGINE_REGISTER(NativeWebPresenter, "VelmoraSDK.Module.Core.NativeWebPresenter", LIB)
#undef LIB

void MainThreadDispatcher::Enqueue(std::function<void()> action) { Engine::MainThread::Post(std::move(action)); }

void AppEventsDispatcher::OnApplicationFocus(bool hasFocus) {
  // Stored before the event, so a listener that reads IsFocused sees the new value; pausing works
  // the same way.
  _isFocused = hasFocus;
  _onFocus.Raise(hasFocus);
}

void AppEventsDispatcher::OnApplicationPause(bool paused) {
  _isPaused = paused;
  _onPause.Raise(paused);
}

void AppEventsDispatcher::OnDestroy() { _onDestroy.Raise(); }

namespace {
Engine::Routine Delayed(float delaySeconds, std::function<void()> action) {
  co_await Engine::Seconds(delaySeconds);
  // Calling an empty std::function would throw, so an empty action just lets the delay pass.
  if (action) action();
}
}  // namespace

Engine::RoutineHandle RoutineRunner::Run(float delaySeconds, std::function<void()> action) {
  return StartCoroutine(Delayed(delaySeconds, std::move(action)));
}

ScreenOrientation ScreenOrientationService::Orientation() const {
  // A square screen counts as portrait, because landscape needs a strictly greater width.
  return Engine::Screen::width() > Engine::Screen::height() ? ScreenOrientation::Landscape
                                                            : ScreenOrientation::Portrait;
}

void ScreenOrientationService::Awake() {
  // Without this first reading, Update would report a size change from 0 by 0 on its first frame.
  _width = Engine::Screen::width();
  _height = Engine::Screen::height();
}

void ScreenOrientationService::Update() {
  const int width = Engine::Screen::width();
  const int height = Engine::Screen::height();
  if (width == _width && height == _height) return;
  // Worked out from the old size, so it must come before the fields are overwritten. 1080x1920 to
  // 1920x1080 raises both events; 1080x1920 to 1080x1800 raises the size event alone.
  const ScreenOrientation before = _width > _height ? ScreenOrientation::Landscape : ScreenOrientation::Portrait;
  _width = width;
  _height = height;
  _onSizeChanged.Raise(width, height);
  if (Orientation() != before) _onOrientationChanged.Raise(Orientation());
}

void NativeWebPresenter::Show(std::string_view url) {
  // With no opener registered, the request is dropped silently.
  if (auto opener = Platform::Services::Clients::Get<Platform::Browser::IUrlOpener>()) opener->OpenURL(url);
}

}  // namespace VelmoraSDK::Module::Core
