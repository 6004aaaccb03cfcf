/*
 * Runs the connectivity, covering and clean-up steps of start-up as coroutines and event handlers.
 * A preloading check reports through a callback that clears an in-progress flag, and Load polls
 * that flag. Queued work stays in a deque until a frame after the first AfterLoad event; then one
 * sequence drains it in order of arrival, waiting for a successful test before each entry. Focus
 * events reach both paths: they cut a back-off wait short and can restart the preloading check.
 */
#include "meta/startup/preloaders.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/log.hpp"
#include "engine/time.hpp"
#include "framework/core/coroutine_ext.hpp"
#include "meta/startup/world_graph_with_transition.hpp"
#include "platform/network/reachability.hpp"
#include "platform/web/web_request.hpp"

namespace Game::Scripts::Runtime::Preloading {

using Tarnwick::Core::Runtime::CoroutineExt;

#define LIB "Game.Scripts.Runtime"
ENGINE_REGISTER(InternetConnectionPreloader, "Game.Scripts.Runtime.Preloading.InternetConnectionPreloader", LIB,
                .Field("_address", &InternetConnectionPreloader::_address)
                .Field("_timeout", &InternetConnectionPreloader::_timeout))
ENGINE_REGISTER(EnableTransitionScreenPreloader, "Game.Scripts.Runtime.Preloading.EnableTransitionScreenPreloader",
                LIB)
ENGINE_REGISTER(PreloadingDisabler, "Game.Scripts.Runtime.Preloading.PreloadingDisabler", LIB,
                .Field("_canvas", &PreloadingDisabler::_canvas))
#undef LIB

namespace {
constexpr const char* Tag = "InternetConnectionPreloader: ";
// A time-out longer than this is taken as meant to be this long.
constexpr float MaxTimeout = 3600.f;
}  // namespace

// --- InternetConnectionPreloader --------------------------------------------------------------

bool InternetConnectionPreloader::ReachableByDevice() {
  return Platform::Network::Reachability::Current() != Platform::Network::NetworkReachability::NotReachable;
}

float InternetConnectionPreloader::Timeout() const {
  // The negated comparison also catches NaN, for which every ordered comparison is false.
  // Examples: -1 gives 10, 0.5 stays 0.5 and 5000 gives 3600.
  if (!(_timeout > 0.f)) return DefaultTimeout;
  return std::min(_timeout, MaxTimeout);
}

void InternetConnectionPreloader::Init() {
  if (!(_timeout > 0.f))
    Engine::Debug::LogWarning(std::string(Tag) + "a time-out of " + std::to_string(_timeout) +
                              " s would let the check wait for ever; using " + std::to_string(DefaultTimeout) + " s");
  // A repeated Init must not add the handler a second time.
  if (_subscribed) return;
  _subscribed = true;
  Manager::Level().AfterLoad.Add(this, &InternetConnectionPreloader::OnLevelLoaded);
}

void InternetConnectionPreloader::OnDestroy() {
  Manager::Level().AfterLoad.Remove(this, &InternetConnectionPreloader::OnLevelLoaded);
}

Engine::Routine InternetConnectionPreloader::Load() {
  // The check may finish inside this call; its callback has then already cleared the flag and no
  // wait is needed.
  UpdatePreloadingReachability();
  // An offline device has its answer at once.
  if (!_isProcessPreloadingReachability) co_return;
  // The routine runs on the modules' manager: it must not outlive this module.
  const Engine::Ref<InternetConnectionPreloader> self(this);
  // The running test covers a check that was stopped or threw before its callback, which would
  // leave the flag true. A check restarted by a focus event replaces the handle, so this wait
  // carries on with the new one.
  co_await Engine::Until([self] {
    const InternetConnectionPreloader* module = self.Get();
    return !module || !module->_isProcessPreloadingReachability || !module->_preloadingCheck.IsRunning();
  });
}

void InternetConnectionPreloader::UpdatePreloadingReachability() {
  // Both flags are set before the check starts, because it may finish inside StartCoroutine and
  // the callback's values must be written last.
  _isPreloadingReachability = false;
  _isProcessPreloadingReachability = true;
  CoroutineExt::StopCoroutine(*this, _preloadingCheck);
  _preloadingCheck = StartCoroutine(CheckConnection([this](bool reachable) {
    _isPreloadingReachability = reachable;
    _isProcessPreloadingReachability = false;
  }));
}

Engine::Routine InternetConnectionPreloader::CheckConnection(std::function<void(bool)> onResult) {
  bool reached = false;
  co_await TestConnection(&reached);
  if (onResult) onResult(reached);
}

Engine::Routine InternetConnectionPreloader::TestConnection(bool* reached) {
  *reached = false;
  if (!ReachableByDevice()) co_return;
  const std::shared_ptr<Platform::Web::WebRequest> request = Platform::Web::WebRequest::Get(_address);
  // The request takes whole seconds. Rounding up keeps a small fraction from becoming 0: 0.3 gives
  // 1, and 10 stays 10.
  request->timeout = static_cast<int>(std::ceil(Timeout()));
  const std::shared_ptr<Engine::AsyncOperation> sent = request->SendWebRequest();
  co_await sent;
  *reached = request->result() == Platform::Web::Result::Success;
  if (!*reached) Engine::Debug::Log(std::string(Tag) + "no connection: " + request->error());
  request->Dispose();
}

void InternetConnectionPreloader::OnApplicationFocus(bool hasFocus) {
  if (!hasFocus) return;
  // Raises a pulse that the frame wait below takes down. A second focus event stops the pending
  // reset first, so the older wait cannot end the new pulse early.
  _focusRegained = true;
  CoroutineExt::StopCoroutine(*this, _focusReset);
  _focusReset = CoroutineExt::WaitForFrame(*this, [this] {
    _focusRegained = false;
    _focusReset.Reset();
  });
  // Modules that wait on the result then wait for a fresh one.
  if (!_firstLevelLoaded && _isPreloadingReachability) UpdatePreloadingReachability();
}

Engine::Routine InternetConnectionPreloader::WaitForReachability() {
  int failures = 0;
  for (;;) {
    // Without a failure the wait is 1 s, after three failures 8 s, and from six on 64 s. The first
    // test therefore also comes after a wait, unless the focus pulse is up.
    const double wait = std::exp2(std::min(MaxBackOffExponent, failures));
    const double start = Engine::Time::timeAsDouble();
    co_await Engine::Until([this, start, wait] {
      return _focusRegained || Engine::Time::timeAsDouble() - start >= wait;
    });
    bool reached = false;
    co_await TestConnection(&reached);
    if (reached) co_return;
    // With the pulse up when the test ends, the back-off starts over: after a count of 4 the next
    // wait is 1 s instead of 32 s.
    failures = _focusRegained ? 0 : failures + 1;
  }
}

void InternetConnectionPreloader::WaitSecondarySequenceReachability(RoutineFactory factory) {
  if (_secondaryStarted) {
    Engine::Debug::Log(std::string(Tag) + "the work waiting for a connection has already started; this one is dropped");
    return;
  }
  if (_firstLevelLoaded)
    Engine::Debug::LogWarning(std::string(Tag) +
                              "work queued after the first level has loaded stays queued and will not run");
  _secondaryQueue.push_back(std::move(factory));
}

void InternetConnectionPreloader::OnLevelLoaded(Manager*, SceneHandle*, Engine::Scene) {
  Manager::Level().AfterLoad.Remove(this, &InternetConnectionPreloader::OnLevelLoaded);
  CoroutineExt::WaitForFrame(*this, [this] { OnFirstLevelFrame(); });
}

void InternetConnectionPreloader::OnFirstLevelFrame() {
  _firstLevelLoaded = true;
  if (_secondaryQueue.empty() || _secondaryStarted) return;
  // Set before the sequence starts, since part of it may run inside StartCoroutine. From here on
  // new work is refused, so the queue only shrinks while it is drained.
  _secondaryStarted = true;
  StartCoroutine(SecondarySequence());
}

Engine::Routine InternetConnectionPreloader::SecondarySequence() {
  while (!_secondaryQueue.empty()) {
    co_await WaitForReachability();
    if (_secondaryQueue.empty()) co_return;
    // Taken off the queue before it is called, so a factory that throws is not tried again.
    RoutineFactory factory = std::move(_secondaryQueue.front());
    _secondaryQueue.pop_front();
    Engine::RoutineHandle work;
    try {
      if (factory) work = factory();
    } catch (...) {
      // One failing piece of work does not keep the others from running.
      Engine::Debug::LogCurrentException(this);
    }
    if (work.IsRunning()) co_await work;
  }
}

// --- EnableTransitionScreenPreloader ------------------------------------------------------

Engine::Routine EnableTransitionScreenPreloader::Load() {
  // Shared with the completion, which may come after this routine was stopped.
  const auto covered = std::make_shared<bool>(false);
  WorldGraphWithTransition::ShowAndWaitLevel([covered] { *covered = true; });
  // Without a current instance, or with no screen set on it, the callback has already run inside
  // the call above.
  if (*covered) co_return;
  // A screen that goes away while covering would never report. (A plain
  // pointer in the wait: g++ 12 may destroy a co_await temporary twice.)
  const bool* done = covered.get();
  // The raw pointer stays valid because the shared flag is a local of this coroutine and outlives
  // the wait.
  co_await Engine::Until([done] { return *done || !WorldGraphWithTransition::Current(); });
}

// --- PreloadingDisabler ---------------------------------------------------------------------

void PreloadingDisabler::OnEnable() { Manager::Level().BeforeLoad.Add(this, &PreloadingDisabler::OnBeforeLoad); }

void PreloadingDisabler::OnDisable() {
  Manager::Level().BeforeLoad.Remove(this, &PreloadingDisabler::OnBeforeLoad);
}

void PreloadingDisabler::OnBeforeLoad(Manager*, Tarnwick::SceneManagement::Runtime::SceneHandle*) {
  if (Engine::UI::Canvas* canvas = _canvas.Get()) canvas->SetEnabled(false);
  gameObject()->SetActive(false);
}

}  // namespace Game::Scripts::Runtime::Preloading
