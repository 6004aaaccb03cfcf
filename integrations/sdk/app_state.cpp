/*
 * Merges two sources of foreground and background notices, a native plugin or the application's
 * focus, into one pair of events and a running total of background seconds. Initialize picks the
 * source and connects it to two handlers, which update the timing before they raise the public
 * events. Everything shares one static state. Dispose disconnects the source but keeps the totals
 * and subscribers, while Reset clears those too and allows Initialize to run again.
 */
#include "integrations/sdk/app_state.hpp"

#include "engine/clock.hpp"
#include "engine/main_thread.hpp"
#include "engine/player.hpp"
#include "engine/time.hpp"
#include "integrations/sdk/root_components.hpp"
#include "integrations/sdk/velmora.hpp"

namespace VelmoraSDK::Module::Core {

AppStateListenerAndroid::AppStateListenerAndroid(std::shared_ptr<Platform::Native::INativeAppStateListener> plugin)
    : _plugin(std::move(plugin)) {
  // The plugin calls on its own thread: hand each notice to the main thread,
  // and drop it there if this listener is gone by then.
  std::weak_ptr<Alive> alive = _alive;
  auto post = [this, alive](void (AppStateListenerAndroid::*handler)()) {
    Engine::MainThread::Post([this, alive, handler] {
      // The check is made when the task runs, not when it is posted, so a notice still queued when
      // the listener is destroyed does not touch the freed object.
      if (alive.lock()) (this->*handler)();
    });
  };
  _plugin->SetProxy([post] { post(&AppStateListenerAndroid::onForeground); },
                    [post] { post(&AppStateListenerAndroid::onBackground); });
}

AppStateListenerAndroid::~AppStateListenerAndroid() { Dispose(); }

// Can be called repeatedly: the first call releases the plugin and later ones return early.
// AppState::Dispose relies on this, since it disposes of the listener and then destroys it, which
// calls this again.
void AppStateListenerAndroid::Dispose() {
  if (!_plugin) return;
  _plugin->ClearProxy();
  _plugin.reset();
}

void AppStateListenerAndroid::onForeground() {
  Velmora::Logger().LogInfo("AppStateListenerAndroid: App state: Foreground");
  _onForeground.Raise();
}

void AppStateListenerAndroid::onBackground() {
  Velmora::Logger().LogInfo("AppStateListenerAndroid: App state: Background");
  _onBackground.Raise();
}

namespace {

struct State {
  std::unique_ptr<IAppStateListener> listener;
  // Holds a value only between a background notice and the next foreground notice.
  std::optional<Engine::LocalClock::TimePoint> lastBackgroundEnterTime;
  double timeInBackground = 0.0;
  bool initialized = false;
  Engine::EventToken focusToken, destroyToken;
  Engine::Ref<AppEventsDispatcher> dispatcher;
  Engine::Event<> onForeground;
  Engine::Event<> onBackground;
};

State& S() {
  static State* s = new State();  // outlives every user, also at exit
  return *s;
}

void OnBackgroundEntered() {
  S().lastBackgroundEnterTime = Engine::LocalClock::Now();
  S().onBackground.Raise();
}

// Returning after 30 seconds adds 30 to the total, and a later stretch of 12.5 makes it 42.5. A
// foreground notice with no background notice before it adds nothing. The total is updated before
// the event is raised, so subscribers read the new value.
void OnForegroundEntered() {
  State& s = S();
  if (s.lastBackgroundEnterTime) {
    const auto spent = Engine::LocalClock::Now() - *s.lastBackgroundEnterTime;
    s.timeInBackground += std::chrono::duration<double>(spent).count();
    s.lastBackgroundEnterTime.reset();
  }
  s.onForeground.Raise();
}

}  // namespace

// The initialized flag survives Dispose, so only Reset makes another set-up possible. The
// dispatcher is optional: without it there is no automatic disposal and no focus source.
void AppState::Initialize(Engine::SceneObject* root) {
  State& s = S();
  if (s.initialized) return;
  s.initialized = true;
  s.timeInBackground = 0.0;
  auto* dispatcher = root ? root->GetComponent<AppEventsDispatcher>() : nullptr;
  s.dispatcher = dispatcher;
  if (auto plugin = Platform::Services::Clients::Get<Platform::Native::INativeAppStateListener>()) {
    s.listener = std::make_unique<AppStateListenerAndroid>(std::move(plugin));
  } else {
    auto focus = std::make_unique<FocusAppStateListener>();
    if (dispatcher) {
      // The handler holds a raw pointer to a listener owned by the state, so the focus
      // subscription must end before that listener is destroyed; Dispose keeps to that order.
      FocusAppStateListener* raw = focus.get();
      s.focusToken = dispatcher->OnFocus().Add([raw](bool focused) { raw->OnFocus(focused); });
    }
    s.listener = std::move(focus);
  }
  s.listener->OnAppForeground().Add(&OnForegroundEntered);
  s.listener->OnAppBackground().Add(&OnBackgroundEntered);
  if (dispatcher) s.destroyToken = dispatcher->OnDispatcherDestroy().Add(&AppState::Dispose);
}

Engine::Event<>& AppState::OnForeground() { return S().onForeground; }
Engine::Event<>& AppState::OnBackground() { return S().onBackground; }

// Counts finished stretches only; while the application is in the background the current stretch
// is not yet included.
float AppState::TimeInBackground() { return static_cast<float>(S().timeInBackground); }

// With 100 seconds since start-up and 30 of them in the background the result is 70. The
// subtraction is done in double and narrowed to float only at the end, which keeps precision in
// long sessions.
float AppState::RealtimeSinceStartupWithoutBackground() {
  return static_cast<float>(Engine::Time::realtimeAsDouble() - S().timeInBackground);
}

// Also runs when the dispatcher is destroyed. Its Ref yields null if the object is already gone,
// and the token removal is then skipped.
void AppState::Dispose() {
  State& s = S();
  if (AppEventsDispatcher* d = s.dispatcher.Get()) {
    d->OnFocus().Remove(s.focusToken);
    d->OnDispatcherDestroy().Remove(s.destroyToken);
  }
  s.dispatcher.Reset();
  if (s.listener) s.listener->Dispose();
  s.listener.reset();
}

// Disposes first, so that the old source is disconnected before the flag is cleared and a new
// Initialize can connect another.
void AppState::Reset() {
  Dispose();
  State& s = S();
  s.lastBackgroundEnterTime.reset();
  s.timeInBackground = 0.0;
  s.initialized = false;
  s.onForeground.Clear();
  s.onBackground.Clear();
}

ENGINE_STATIC_RESET(&AppState::Reset)

}  // namespace VelmoraSDK::Module::Core
