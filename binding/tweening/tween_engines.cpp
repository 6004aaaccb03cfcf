/*
 * Runs pushed tweens to completion, with one engine per update type. A start-up hook creates the
 * engines and enters them in Map(), where GetEngine finds them by type. Push stores a tween and
 * updates it once with zero time; the engine's own frame or physics method then advances it until
 * it completes, is stopped or throws. Slot engines visit all their tweens on each walk, while the
 * segmented engine visits one segment per frame and hands it the time that has built up. User
 * callbacks run inside these loops and may push or stop tweens, so the loops tolerate lists that
 * change under them.
 */
#include "binding/tweening/tween_engines.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "binding/tweening/tween_sequence.hpp"
#include "binding/tweening/tweening_util.hpp"
#include "engine/errors.hpp"
#include "engine/player.hpp"
#include "engine/time.hpp"

namespace Tarnwick::Tweening::Runtime {

ENGINE_REGISTER(TweeningProjectSettings, "Tarnwick.Tweening.Runtime.TweeningProjectSettings",
                "Tarnwick.Tweening.Runtime", .Field("_updateCapacity", &TweeningProjectSettings::_updateCapacity)
                    .Field("_fixedCapacity", &TweeningProjectSettings::_fixedCapacity)
                    .Field("_lateCapacity", &TweeningProjectSettings::_lateCapacity)
                    .Field("_segmentedCapacity", &TweeningProjectSettings::_segmentedCapacity)
                    .Field("_segmentSize", &TweeningProjectSettings::_segmentSize))
ENGINE_REGISTER(TweenEngines::EngineBase, "Tarnwick.Tweening.Runtime.TweenEngines+EngineBase",
                "Tarnwick.Tweening.Runtime")
ENGINE_REGISTER(TweenEngines::UpdateEngine, "Tarnwick.Tweening.Runtime.TweenEngines+UpdateEngine",
                "Tarnwick.Tweening.Runtime")
ENGINE_REGISTER(TweenEngines::FixedUpdateEngine, "Tarnwick.Tweening.Runtime.TweenEngines+FixedUpdateEngine",
                "Tarnwick.Tweening.Runtime")
ENGINE_REGISTER(TweenEngines::LateUpdateEngine, "Tarnwick.Tweening.Runtime.TweenEngines+LateUpdateEngine",
                "Tarnwick.Tweening.Runtime")
ENGINE_REGISTER(SegmentedEngine, "Tarnwick.Tweening.Runtime.SegmentedEngine", "Tarnwick.Tweening.Runtime")

namespace {

// _updateTypeToEngine, in creation order. Never destroyed: engines left in
// the world when the program ends (a failed start-up) unregister from their
// destructors during static destruction, after a plain static would be gone.
std::vector<std::pair<UpdateType, ITweenEngine*>>& Map() {
  static auto* map = new std::vector<std::pair<UpdateType, ITweenEngine*>>();
  return *map;
}

// A tween that throws must not starve the others of its phase: it is logged,
// stopped and then removed by the caller.
void ReportFailedUpdate(ITween& tween, const char* what) {
  TweeningUtil::Log(fmt::format("A tween threw during its update and was removed: {0}", what),
                    Engine::LogLevel::Error);
  // Stop may throw as well. Letting that escape would abort the walk of the calling engine
  // halfway, with its _walking flag still set.
  try {
    tween.Stop(false);
  } catch (...) {
  }
}

// Returns false after an exception. Callers must test this result as well as their own completed
// flag, which stays false when the update throws before assigning it.
template <typename F>
bool GuardedUpdate(ITween& tween, F&& update) {
  try {
    update();
    return true;
  } catch (const std::exception& e) {
    ReportFailedUpdate(tween, e.what());
  } catch (...) {
    ReportFailedUpdate(tween, "unknown exception");
  }
  return false;
}

// Both kinds are final: a test of the kind instead of a virtual call, and
// their steady updates inline into the walks.
[[gnu::always_inline]] inline bool Advance(ITween& tween, float scaledDelta, float unscaledDelta) {
  // The casts are unchecked and rest on IsSequence() alone, so a further kind of ITween would need
  // its own branch here.
  if (tween.IsSequence()) return static_cast<TweenSequence&>(tween).Advance(scaledDelta, unscaledDelta);
  return static_cast<Tween&>(tween).Advance(scaledDelta, unscaledDelta);
}

// Callers give up the slot or list entry after this returns, so a std::exception from Dispose is
// logged here rather than skipping that step.
void DisposeGuarded(ITween& tween) {
  try {
    tween.Dispose();
  } catch (const std::exception& e) {
    TweeningUtil::Log(fmt::format("A tween threw while it was disposed: {0}", e.what()), Engine::LogLevel::Error);
  }
}

}  // namespace

ENGINE_REGISTER_ENUM(UpdateType, "Tarnwick.Tweening.Runtime.UpdateType", "Tarnwick.Tweening.Runtime", {"Update", 0},
                     {"FixedUpdate", 1}, {"LateUpdate", 2}, {"Segmented", 3})

std::string ToString(UpdateType type) {
  switch (type) {
    case UpdateType::Update: return "Update";
    case UpdateType::FixedUpdate: return "FixedUpdate";
    case UpdateType::LateUpdate: return "LateUpdate";
    case UpdateType::Segmented: return "Segmented";
  }
  // Reached by values outside the four enumerators: a UpdateType cast from 7 yields "7".
  return std::to_string(static_cast<int>(type));
}

// ------------------------------------------------------------ TweenEngines

void TweenEngines::InitRuntimeEngines() {
  // Register refuses a type that is already present, so entries left from an earlier start would
  // make the creation below throw.
  Map().clear();
  Engine::SceneObject* host = Engine::SceneObject::Create("tween_engine");
  Engine::DontDestroyOnLoad(host);
  TweeningProjectSettings* settings = TweeningProjectSettings::Get();
  if (!settings) {
    TweeningUtil::Log("TweeningProjectSettings asset is not loaded! Tween engines were not created.",
                      Engine::LogLevel::Error);
    return;
  }
  // This order is also the order in which EnumerateEngines lists the engines and StopAllTweens
  // stops them.
  CreateEngine<UpdateEngine>(host, settings->UpdateCapacity());
  CreateEngine<FixedUpdateEngine>(host, settings->FixedCapacity());
  CreateEngine<LateUpdateEngine>(host, settings->LateCapacity());
  CreateEngine<SegmentedEngine>(host, settings->SegmentedCapacity());
}

void TweenEngines::Register(ITweenEngine* engine) {
  auto& map = Map();
  const UpdateType type = engine->updateType();
  for (auto& [key, value] : map)
    if (key == type)
      throw Engine::ArgumentError(
          fmt::format("An item with the same key has already been added. Key: {0}", ToString(type)));
  map.emplace_back(type, engine);
}

// Matches the pointer, not the type: an old engine destroyed after a new start-up leaves its
// successor's entry alone, and an engine that was never entered changes nothing.
void TweenEngines::Unregister(const ITweenEngine* engine) {
  auto& map = Map();
  map.erase(std::remove_if(map.begin(), map.end(), [&](const auto& entry) { return entry.second == engine; }),
            map.end());
}

ITweenEngine& TweenEngines::GetEngine(UpdateType updateType) {
  for (auto& [key, engine] : Map())
    if (key == updateType) return *engine;
  throw Engine::KeyNotFoundError(
      fmt::format("The given key '{0}' was not present in the dictionary.", ToString(updateType)));
}

// Returns a copy of the list, so the loop in StopAllTweens stays valid if a callback changes the
// map. The engines themselves are not owned by it.
std::vector<ITweenEngine*> TweenEngines::EnumerateEngines() {
  std::vector<ITweenEngine*> out;
  out.reserve(Map().size());
  for (auto& entry : Map()) out.push_back(entry.second);
  return out;
}

void TweenEngines::StopAllTweens(bool invokeCallbacks) {
  for (ITweenEngine* engine : EnumerateEngines()) engine->StopAll(invokeCallbacks);
}

ENGINE_LOAD_HOOK(Engine::LoadPhase::BeforeFirstScene, &TweenEngines::InitRuntimeEngines)
ENGINE_STATIC_RESET([] { Map().clear(); })

// ------------------------------------------------------------ slot engines

TweenEngines::EngineBase::~EngineBase() { TweenEngines::Unregister(this); }

void TweenEngines::EngineBase::Init(int capacity) {
  // A negative capacity counts as 0, which leaves no free slot, so each push is refused.
  _capacity = std::max(capacity, 0);
  _tweens.clear();
  _tweens.resize(static_cast<std::size_t>(_capacity));
  _freeIndexes.clear();
  _freeIndexes.reserve(static_cast<std::size_t>(_capacity));
  // Filled downwards so that the lowest slot is on top: a capacity of 3 stacks 2, 1, 0, and the
  // first push takes slot 0.
  for (int i = _capacity - 1; i >= 0; --i) _freeIndexes.push_back(i);
  _usedIndexes.clear();
  // Entries removed during a walk stay until it ends, while callbacks may
  // push new ones: twice the capacity never reallocates.
  _usedIndexes.reserve(static_cast<std::size_t>(_capacity) * 2);
  _removedInWalk = 0;
}

void TweenEngines::EngineBase::Push(std::shared_ptr<ITween> tween) {
  if (_freeIndexes.empty()) {
    TweeningUtil::Log(fmt::format("Tweening engine \"{0}\" exceeded its capacity!", ToString(updateType())),
                      Engine::LogLevel::Error);
    return;
  }
  const int slot = _freeIndexes.back();
  _freeIndexes.pop_back();
  _usedIndexes.push_back(slot);
  // Taken before the move below, which leaves the tween parameter null.
  ITween& pushed = *tween;
  _tweens[static_cast<std::size_t>(slot)] = std::move(tween);
  // Runs last, when the slot is fully booked, so callbacks fired by this update can push more
  // tweens or read RunningCount(). A tween pushed during a walk lands behind the walk's position
  // and is first visited by the next one.
  pushed.Update(0.f, 0.f);
}

void TweenEngines::EngineBase::StopAll(bool invokeCallbacks) {
  // Tweens pushed by callbacks meanwhile are not stopped by this call.
  const std::size_t count = _usedIndexes.size();
  // The size is read again on each pass because a callback may shrink the list. Entries of -1
  // appear when this is called from inside a walk.
  for (std::size_t i = 0; i < count && i < _usedIndexes.size(); ++i) {
    const int slot = _usedIndexes[i];
    if (slot < 0) continue;
    if (ITween* tween = _tweens[static_cast<std::size_t>(slot)].get()) tween->Stop(invokeCallbacks);
  }
}

// Disposes while the slot is still off the free stack, so a push made from Dispose cannot land in
// it. RunningCount() subtracts the marks: five entries with two marked count as three.
void TweenEngines::EngineBase::RemoveTween(std::size_t usedPosition) {
  const int slot = _usedIndexes[usedPosition];
  std::shared_ptr<ITween>& held = _tweens[static_cast<std::size_t>(slot)];
  if (held) DisposeGuarded(*held);
  _usedIndexes[usedPosition] = -1;
  ++_removedInWalk;
  _freeIndexes.push_back(slot);
  held.reset();
}

void TweenEngines::EngineBase::UpdateTweens(float scaledDelta, float unscaledDelta) {
  // A callback may call back into this method. A nested walk would compact _usedIndexes while the
  // outer one still indexes into it, so it returns at once.
  if (_walking) return;
  _walking = true;
  // The test comes before the decrement takes effect in the body, so the unsigned index runs from
  // size - 1 down to 0 without wrapping.
  for (std::size_t i = _usedIndexes.size(); i-- > 0;) {
    const int slot = _usedIndexes[i];
    if (slot < 0) continue;
    ITween* tween = _tweens[static_cast<std::size_t>(slot)].get();
    if (!tween->Running()) [[unlikely]] {
      // Stopped or no longer pushed: removed; otherwise paused.
      if (tween->Stopped() || !tween->Pushed()) RemoveTween(i);
      continue;
    }
    bool completed = false;
    const bool ok =
        GuardedUpdate(*tween, [&] { completed = Advance(*tween, scaledDelta, unscaledDelta); });
    if (!ok || completed) RemoveTween(i);
  }
  if (_removedInWalk > 0) {
    // Keeps the push order of the survivors: 4, -1, 2, -1 becomes 4, 2.
    _usedIndexes.erase(std::remove(_usedIndexes.begin(), _usedIndexes.end(), -1), _usedIndexes.end());
    _removedInWalk = 0;
  }
  _walking = false;
}

void TweenEngines::UpdateEngine::Update() {
  UpdateTweens(Engine::Time::deltaTime(), Engine::Time::unscaledDeltaTime());
}

void TweenEngines::FixedUpdateEngine::FixedUpdate() {
  // Fixed steps advance scaled time and run only while the time scale is
  // above 0, so one step lasts fixedDeltaTime / timeScale unscaled seconds.
  const float step = Engine::Time::fixedDeltaTime();
  const float scale = Engine::Time::timeScale();
  // With a step of 0.02 and a time scale of 0.5, the unscaled delta is 0.04; at a scale of 2 it is
  // 0.01. The fallback avoids dividing by zero.
  UpdateTweens(step, scale > 0.f ? step / scale : step);
}

void TweenEngines::LateUpdateEngine::LateUpdate() {
  UpdateTweens(Engine::Time::deltaTime(), Engine::Time::unscaledDeltaTime());
}

// ------------------------------------------------------------ segmented engine

SegmentedEngine::Segment::Segment(int maxCapacity) : _maxCapacity(maxCapacity) {
  _tweens.reserve(static_cast<std::size_t>(std::max(maxCapacity, 0)));
}

void SegmentedEngine::Segment::Add(std::shared_ptr<ITween> tween) {
  // An empty segment has no use for its old time stamp. If it was last updated at 10 s and gets a
  // tween at 15 s, an update at 15.1 s must advance that tween by 0.1 s, not 5.1 s.
  if (Empty()) _lastUpdatedTime = Engine::Time::time();
  // Done before the tween joins the list, so an exception here leaves the segment unchanged.
  tween->Update(0.f, 0.f);
  _tweens.push_back(std::move(tween));
}

void SegmentedEngine::Segment::Update() {
  const float now = Engine::Time::time();
  const float delta = now - _lastUpdatedTime;
  for (std::size_t i = _tweens.size(); i-- > 0;) {
    // A callback may stop every engine, which empties this segment at once.
    if (i >= _tweens.size()) continue;
    // Held for the call: a callback may remove it from the segment meanwhile.
    std::shared_ptr<ITween> tween = _tweens[i];
    // Searches by pointer because callbacks may have shifted the entries, so that index i no
    // longer refers to this tween.
    const auto erase = [&] {
      auto it = std::find(_tweens.begin(), _tweens.end(), tween);
      if (it != _tweens.end()) _tweens.erase(it);
    };
    if (tween->Stopped() || !tween->Pushed()) {
      erase();
      continue;
    }
    // The time stamp still moves on at the end of this method, so a paused tween does not catch up
    // on the missed time when it resumes.
    if (tween->Paused()) continue;
    bool completed = false;
    // A segment tracks a single clock, so its elapsed game time is passed as both the scaled and
    // the unscaled delta.
    const bool ok = GuardedUpdate(*tween, [&] { completed = Advance(*tween, delta, delta); });
    if (!ok || completed) {
      DisposeGuarded(*tween);
      erase();
    }
  }
  _lastUpdatedTime = now;
}

void SegmentedEngine::Segment::StopAll(bool invokeCallbacks) {
  const std::size_t count = _tweens.size();
  for (std::size_t i = 0; i < count && i < _tweens.size(); ++i) {
    std::shared_ptr<ITween> tween = _tweens[i];
    tween->Stop(invokeCallbacks);
  }
}

SegmentedEngine::~SegmentedEngine() { TweenEngines::Unregister(this); }

// Counts what the segments hold, so paused tweens are included, and stopped ones too until their
// segment is next updated.
int SegmentedEngine::RunningCount() const {
  int count = 0;
  for (const auto& segment : _segments) count += segment->Count();
  return count;
}

void SegmentedEngine::Init(int capacity) {
  _maxCapacity = std::max(capacity, 0);
  _segments.clear();
  // Without a settings asset, the segment size of a new one.
  const TweeningProjectSettings* settings = TweeningProjectSettings::Get();
  // With the default settings, 100 segments of 50 tweens give a MaxCount() of 5000.
  _segmentSize = settings ? settings->SegmentSize() : 50;
}

void SegmentedEngine::Push(std::shared_ptr<ITween> tween) {
  // The first segment with room wins, so gaps are filled before a new segment opens: with a size
  // of 50 and counts of 50, 49 and 50, the tween joins the second.
  for (auto& segment : _segments) {
    if (!segment->Filled()) {
      segment->Add(std::move(tween));
      return;
    }
  }
  if (static_cast<int>(_segments.size()) < _maxCapacity) {
    _segments.push_back(std::make_unique<Segment>(_segmentSize));
    _segments.back()->Add(std::move(tween));
    return;
  }
  TweeningUtil::Log("SegmentedEngine: segements capacity exceeded!", Engine::LogLevel::Error);
}

void SegmentedEngine::StopAll(bool invokeCallbacks) {
  // The size is read on each pass because callbacks may push and so add segments. The segments are
  // held by unique_ptr, so the raw pointer survives a reallocation of the vector.
  for (std::size_t i = 0; i < _segments.size(); ++i) {
    Segment* segment = _segments[i].get();
    segment->StopAll(invokeCallbacks);
    // Takes the stopped tweens out now instead of when the segment's turn comes. The emptied
    // segment itself stays until Update() reaches it.
    segment->Update();
  }
}

void SegmentedEngine::Update() {
  if (_segments.empty()) return;
  // Removing the last segment can leave the index past the end: index 2 with two segments left
  // becomes 1. The early return above is needed because std::clamp requires a lower bound no
  // greater than the upper one.
  _currentSegmentIndex = std::clamp(_currentSegmentIndex, 0, static_cast<int>(_segments.size()) - 1);
  Segment* segment = _segments[static_cast<std::size_t>(_currentSegmentIndex)].get();
  segment->Update();
  if (segment->Empty()) {
    // The next segment moves into this index and runs on the next frame.
    auto it = std::find_if(_segments.begin(), _segments.end(), [&](const auto& s) { return s.get() == segment; });
    if (it != _segments.end()) _segments.erase(it);
  } else {
    // With four segments, each one is updated every fourth frame, by the time of all four frames.
    _currentSegmentIndex += 1;
    if (_currentSegmentIndex >= static_cast<int>(_segments.size())) _currentSegmentIndex = 0;
  }
}

}  // namespace Tarnwick::Tweening::Runtime
