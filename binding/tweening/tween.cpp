/*
 * Runs a tween's clock and turns it into eased progress for its modules. An update first spends
 * its delta on the delay, raises Started when that is due, advances _time, closes a pass that
 * reached its end and then lets Drive write the progress and raise Updated. Modules must be added
 * before Push, which hands the tween to an engine. Stopping only sets a flag that later updates
 * test, while Release disposes the modules and returns their list to the shared pool.
 */
#include "binding/tweening/tween.hpp"

#include <limits>

#include "binding/tweening/tween_engines.hpp"
#include "binding/tweening/tween_handle.hpp"
#include "binding/tweening/tween_module.hpp"
#include "binding/tweening/tweening_util.hpp"
#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "engine/math.hpp"

namespace Tarnwick::Tweening::Runtime {

ENGINE_REGISTER_ENUM(LoopType, "Tarnwick.Tweening.Runtime.LoopType", "Tarnwick.Tweening.Runtime", {"None", 0},
                     {"PingPong", 1}, {"Repeat", 2})
ENGINE_REGISTER(BaseTweenData, "Tarnwick.Tweening.Runtime.BaseTweenData", "Tarnwick.Tweening.Runtime",
                .Field("delay", &BaseTweenData::delay)
                    .Field("duration", &BaseTweenData::duration)
                    .Field("ease", &BaseTweenData::ease)
                    .Field("maxLoopsCount", &BaseTweenData::maxLoopsCount)
                    .Field("loopType", &BaseTweenData::loopType)
                    .Field("ignoreTimescale", &BaseTweenData::ignoreTimescale))

namespace {

using ModuleList = std::vector<ITweenModule*>;

// The shared pool of module lists: a tween takes one when it is made and
// gives it back, emptied, on release. Lists keep their capacity. Lives for the
// whole process, so that tweens released during static destruction find it.
class ModuleListPool {
 public:
  static constexpr std::size_t kMaxSize = 10000;

  static ModuleListPool& Get() {
    static ModuleListPool* pool = new ModuleListPool();
    return *pool;
  }

  ModuleList* Take() {
    if (_stack.empty()) return new ModuleList();
    ModuleList* list = _stack.back();
    _stack.pop_back();
    return list;
  }

  // Clearing drops only the pointers, so Release disposes the modules before the list comes back
  // here.
  void Give(ModuleList* list) {
    list->clear();
    if (_stack.size() < kMaxSize)
      _stack.push_back(list);
    else
      delete list;
  }

 private:
  std::vector<ModuleList*> _stack;
};

constexpr float kMaxFloat = std::numeric_limits<float>::max();  // 3.4028235e38

}  // namespace

BaseTweenData BaseTweenData::Default() {
  BaseTweenData data;
  data.delay = 0.f;
  data.duration = 3.f;
  data.ease = EaseAggregator::Linear();
  data.maxLoopsCount = -1;
  data.loopType = LoopType::None;
  data.ignoreTimescale = false;
  return data;
}

Tween::Tween(float duration, float delay, std::int32_t maxLoopsCount, LoopType loopType, TweenDelegates::Ease ease,
             bool ignoreTimescale)
    : ITween(false),
      Duration(duration),
      _modules(ModuleListPool::Get().Take()),
      _flags{.ignoreTimescale = ignoreTimescale},
      _loopType(loopType),
      // Every negative count means unbounded.
      _maxLoopCount(maxLoopsCount >= 0 && maxLoopsCount < BaseTweenData::MAX_LOOP_COUNT
                        ? maxLoopsCount
                        : BaseTweenData::MAX_LOOP_COUNT),
      _delay(delay),
      _ease(std::move(ease)) {
  CacheEase();
  // Without a delay Started is still owed: the first update raises it, so listeners added after
  // construction hear it.
  if (delay <= 0.f) {
    _flags.delayEnded = true;
    _flags.tweenStartTriggered = true;
  }
}

Tween::~Tween() {
  if (_flags.disposed) return;
  try {
    Release();
  } catch (const std::exception& e) {
    Engine::Debug::LogError(e.what());
  }
}

TweenHandle Tween::Create(float duration) { return Create(duration, 0.f); }

TweenHandle Tween::Create(float duration, float delay) {
  return TweenHandle(std::make_shared<Tween>(duration, delay, BaseTweenData::MAX_LOOP_COUNT, LoopType::None,
                                             TweenDelegates::Ease(&Easing::Linear), false));
}

TweenHandle Tween::Create(const BaseTweenData& data) {
  return TweenHandle(std::make_shared<Tween>(data.duration, data.delay, data.maxLoopsCount, data.loopType,
                                             data.ease.func(), data.ignoreTimescale));
}

void Tween::AddModule(ITweenModule* module) {
  if (_state.pushed) {
    TweeningUtil::Log("Cannot AddModule module if Tween already pushed.", Engine::LogLevel::Error);
    return;
  }
  if (!module) throw Engine::ArgumentNullError("module");
  if (_flags.disposed) throw Engine::InvalidOperationError("Cannot access a disposed tween.");
  // Activated before it is listed: if Activate throws, the tween holds no pointer to the module
  // and will not dispose it later.
  module->Activate(*this);
  _modules->push_back(module);
  _firstModule = _modules->front();
  _moduleCount = static_cast<std::uint32_t>(_modules->size());
}

void Tween::Push(UpdateType updateType) {
  if (_state.pushed) {
    TweeningUtil::Log("Tween already pushed.", Engine::LogLevel::Error);
    return;
  }
  // shared_from_this throws std::bad_weak_ptr when no shared_ptr owns the tween. The flag is set
  // afterwards, so a throwing push leaves the tween unpushed.
  TweenEngines::GetEngine(updateType).Push(shared_from_this());
  _state.pushed = true;
}

float Tween::Progress() const { return ProgressOf(RawProgress()); }

// target gives null unless _ease holds exactly a float (*)(float); a lambda, for instance, is
// called through _ease instead. This must run after each change to _ease, or Ease keeps calling
// the earlier function.
void Tween::CacheEase() {
  using Function = float (*)(float);
  const Function* function = _ease.target<Function>();
  _easeFunction = function ? *function : nullptr;
}

float Tween::MaxDuration() const {
  const float passes = _loopType != LoopType::None ? Duration * static_cast<float>(_maxLoopCount) : Duration;
  return _delay + passes;
}

void Tween::Update(float scaledDelta, float unscaledDelta) { UpdateAndCheckCompleted(scaledDelta, unscaledDelta); }

// The raw progress is computed once per update (and once more after a pass
// ends), the ease once per module pass, and events with no listener cost a
// load each.
bool Tween::UpdateAndCheckCompleted(float scaledDelta, float unscaledDelta) {
  // After its release the tween has no modules left to drive.
  if (_state.stopped || _flags.disposed) return IsCompleted();
  const float d = _flags.ignoreTimescale ? unscaledDelta : scaledDelta;

  if (!_flags.delayEnded) {
    _currentDelay += d;
    if (_currentDelay < _delay) return IsCompleted();
    _flags.delayEnded = true;
    _started.Raise(*this);
    _flags.tweenStartTriggered = false;
  } else if (_flags.tweenStartTriggered) {
    _started.Raise(*this);
    _flags.tweenStartTriggered = false;
  }

  // The whole delta counts, also the part that finished the delay.
  _time += d;

  float raw = RawProgress();
  bool finish = false;
  if (Duration != 0.f && raw >= 1.f) {
    // _currentLoopCount starts at 1 and counts the pass now ending: with a maximum of 3 the pass
    // ends see 1, 2 and 3, and the third finishes. A maximum of 0 finishes at the first end too.
    finish = _loopType == LoopType::None || _currentLoopCount >= _maxLoopCount;
    // The list pointer is tested anew each round because a module's callback may release the
    // tween, which sets _modules to null.
    for (std::size_t i = 0; _modules && i < _modules->size(); ++i) {
      ITweenModule* module = (*_modules)[i];
      module->OnUpdate(Engine::Math::Clamp01(Progress()));
      module->OnLoopCompleted();
      // A relative module is activated again to take its start values anew, so a repeat goes on
      // from where the pass ended; a ping-pong has to return to the old start and keeps it.
      if (!finish && module->RelativeValues() && _loopType != LoopType::PingPong) module->Activate(*this);
    }
    if (!finish) {
      if (_loopType == LoopType::PingPong) _direction = -_direction;
      _time = 0.f;
      _currentLoopCount += 1;
      _newLoopStarted.Raise(*this);
    }
    // After a loop end the time is 0 again, so Drive writes the start of the next pass: the ease
    // of 0 for a repeat, of 1 - 0 for a ping-pong turning back. A finished tween keeps raw at 1.
    raw = RawProgress();
  }

  // The completion is read from raw at the end unless a callback moved the
  // clock meanwhile.
  const float timeOfRaw = _time;
  const float durationOfRaw = Duration;
  Drive(raw);

  if (finish && !_state.stopped) {
    // Set before the event, so a listener that calls Stop(true) does not raise Completed a second
    // time.
    _state.stopped = true;
    _completed.Raise(*this);
  }
  if (_time == timeOfRaw && Duration == durationOfRaw) return durationOfRaw != 0.f && raw >= 1.f;
  return IsCompleted();
}

void Tween::SetPause(bool isPaused) {
  if (_state.paused == isPaused) return;
  _state.paused = isPaused;
  _pauseChanged.Raise(*this, isPaused);
}

void Tween::Stop(bool invokeCallbacks) {
  if (_state.stopped) return;
  _state.stopped = true;
  if (invokeCallbacks) _completed.Raise(*this);
}

// One oversized update does the work: it gets past the delay, raises Started if still due and
// clamps raw to 1. With passes left, the tween moves on to the next one. On a stopped tween only
// the clock fields change.
void Tween::Complete() {
  _currentDelay = _delay;
  _time = Duration;
  Update(kMaxFloat, kMaxFloat);
}

void Tween::ResetValues() {
  for (std::size_t i = 0; _modules && i < _modules->size(); ++i) (*_modules)[i]->OnUpdate(0.f);
}

void Tween::ResetSurvivingValues() {
  for (std::size_t i = 0; _modules && i < _modules->size(); ++i) {
    try {
      (*_modules)[i]->OnUpdate(0.f);
    } catch (const Engine::NullReferenceError&) {
      // Its target went with the runner.
    }
  }
}

void Tween::Dispose() {
  if (_flags.disposed) {
    Engine::Debug::LogError("Tween.Dispose() called multiple times");
    return;
  }
  Release();
}

// Clearing the state matters for reuse: Push refuses a tween still marked pushed, and updates skip
// a stopped one. The ease is left as it was.
void Tween::Rearm(float duration, bool ignoreTimescale) {
  _state = State{};
  Duration = duration;
  if (!_modules) _modules = ModuleListPool::Get().Take();
  _firstModule = nullptr;
  _moduleCount = 0;
  _direction = 1;
  _time = 0.f;
  // The fast path in Advance needs a duration above 0, so an _inverseOf of 0 never matches and the
  // inverse is computed anew.
  _inverseDuration = 0.f;
  _inverseOf = 0.f;
  _flags = Flags{.delayEnded = true, .tweenStartTriggered = true, .ignoreTimescale = ignoreTimescale};
  _loopType = LoopType::None;
  _maxLoopCount = BaseTweenData::MAX_LOOP_COUNT;
  _currentLoopCount = 1;
  _delay = 0.f;
  _currentDelay = 0.f;
}

void Tween::Release() {
  // The fields are detached first, so a module whose Dispose reaches back into the tween finds it
  // disposed and without modules.
  _flags.disposed = true;
  ModuleList* modules = _modules;
  _modules = nullptr;
  _firstModule = nullptr;
  _moduleCount = 0;
  if (!modules) return;
  // Gives the list back even when a module's Dispose throws.
  struct GiveBack {
    ModuleList* list;
    ~GiveBack() { ModuleListPool::Get().Give(list); }
  } giveBack{modules};
  for (ITweenModule* module : *modules) module->Dispose();
}

}  // namespace Tarnwick::Tweening::Runtime
