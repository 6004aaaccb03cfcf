/*
 * Runs coroutines across frames. Start wraps a coroutine in a RoutineState and steps it to its
 * first co_await, where an await_transform overload records what it waits for; the frame,
 * end-of-frame and fixed-step passes later test those records and step the routines that are
 * ready. Step resumes a routine, and Finish ends it and hands control back to a waiting parent.
 * The states sit in one process-wide scheduler and are freed by Compact, which does nothing while
 * a pass or Start is on the stack.
 */
#include "engine/routine.hpp"

#include <unordered_map>
#include <vector>

#include "engine/component.hpp"
#include "engine/internal/routines.hpp"
#include "engine/log.hpp"
#include "engine/scene.hpp"
#include "engine/time.hpp"

namespace Engine {

enum class WaitKind { None, NextFrame, EndOfFrame, FixedStep, Seconds, RealSeconds, Until, While, Handle, Async, Child };

// One started routine and the record of its current wait. The value of wait tells which fields
// apply: target for the two timed waits, predicate for Until and While, waitId for Handle,
// operation for Async.
struct RoutineState {
  std::uint64_t id = 0;
  Routine::Handle coro;
  Ref<Component> host;
  WaitKind wait = WaitKind::None;
  std::uint64_t waitFrame = 0;
  std::uint64_t waitFixedStep = 0;
  std::uint64_t endOfFrameFrame = 0;
  double target = 0.0;
  std::function<bool()> predicate;
  std::uint64_t waitId = 0;
  std::shared_ptr<AsyncOperation> operation;
  RoutineState* parent = nullptr;
  RoutineState* child = nullptr;
  bool running = false;
  bool done = false;
  bool stopRequested = false;
};

namespace {

struct Scheduler {
  std::vector<std::unique_ptr<RoutineState>> all;
  std::unordered_map<std::uint64_t, RoutineState*> byId;
  std::uint64_t nextId = 1;
  bool inEndOfFramePass = false;
  int passDepth = 0;
};

Scheduler& S() {
  static Scheduler s;
  return s;
}

void Finish(RoutineState* state);

void Step(RoutineState* state) {
  if (state->done) return;
  state->wait = WaitKind::None;
  state->running = true;
  state->coro.resume();
  state->running = false;
  auto& promise = state->coro.promise();
  if (promise.error) {
    // Taken out of the promise first, since Finish destroys the coroutine frame that holds it.
    auto error = std::exchange(promise.error, nullptr);
    try {
      std::rethrow_exception(error);
    } catch (...) {
      Debug::LogCurrentException(state->host.Get());
    }
    Finish(state);
    return;
  }
  if (state->coro.done() || state->stopRequested) Finish(state);
}

void Finish(RoutineState* state) {
  if (state->done) return;
  // A coroutine can't be destroyed while it executes, so a routine that stops itself is just
  // marked here, and Step ends it once it suspends.
  if (state->running) {
    state->stopRequested = true;
    return;
  }
  state->done = true;
  if (state->coro) {
    state->coro.destroy();
    state->coro = {};
  }
  state->predicate = nullptr;
  state->operation.reset();
  // A routine takes the child it waits for down with it. The links are cut on both sides, so the
  // child's Finish finds no parent to resume.
  if (RoutineState* child = std::exchange(state->child, nullptr)) {
    child->parent = nullptr;
    Finish(child);
  }
  if (RoutineState* parent = std::exchange(state->parent, nullptr)) {
    // A parent waiting on this child goes on at once, within the same call, also when the child
    // ended by an exception.
    if (parent->child == state && parent->wait == WaitKind::Child) {
      parent->child = nullptr;
      if (!parent->done) Step(parent);
    }
  }
}

RoutineState* NewState(Component* host, Routine::Handle coro) {
  auto& s = S();
  auto state = std::make_unique<RoutineState>();
  state->id = s.nextId++;
  state->coro = coro;
  state->host = Ref<Component>(host);
  // The await_transform overloads reach the state through the promise, so this must be set before
  // the first Step.
  coro.promise().state = state.get();
  RoutineState* raw = state.get();
  s.byId.emplace(raw->id, raw);
  s.all.push_back(std::move(state));
  return raw;
}

bool HostAlive(const RoutineState* state) {
  Component* host = state->host.Get();
  return host && host->gameObject() && host->gameObject()->activeInHierarchy();
}

void Compact() {
  auto& s = S();
  // Outer loops index into all, and callers up the stack hold state pointers, so erasing waits for
  // the outermost pass or start.
  if (s.passDepth > 0) return;
  std::erase_if(s.all, [&](const std::unique_ptr<RoutineState>& st) {
    if (!st->done) return false;
    s.byId.erase(st->id);
    return true;
  });
}

template <typename Ready>
void Pass(Ready&& ready) {
  auto& s = S();
  ++s.passDepth;
  // Indexed because a stepped routine may start others, which append to all and can move its
  // storage. The size is read anew each turn, so the new ones are looked at too.
  for (std::size_t i = 0; i < s.all.size(); ++i) {
    RoutineState* state = s.all[i].get();
    if (state->done || state->running || state->wait == WaitKind::Child || state->wait == WaitKind::None) continue;
    if (!HostAlive(state)) {
      Finish(state);
      continue;
    }
    bool go = false;
    try {
      go = ready(*state);
    } catch (...) {
      Debug::LogCurrentException(state->host.Get());
      Finish(state);
      continue;
    }
    if (go) Step(state);
  }
  --s.passDepth;
  Compact();
}

}  // namespace

bool RoutineHandle::IsRunning() const { return Routines::IsRunning(*this); }

// --- awaiting ---------------------------------------------------------------

Routine::WaitAwaiter Routine::promise_type::await_transform(NextFrame) {
  state->wait = WaitKind::NextFrame;
  state->waitFrame = Time::frameCount();
  return {state};
}
Routine::WaitAwaiter Routine::promise_type::await_transform(EndOfFrame) {
  state->wait = WaitKind::EndOfFrame;
  // At frame 10 the target is 10, met by this frame's own pass. Asked for inside that pass it is
  // 11, so a routine started there, which the pass still reaches, holds until the next frame.
  state->endOfFrameFrame = S().inEndOfFramePass ? Time::frameCount() + 1 : Time::frameCount();
  return {state};
}
Routine::WaitAwaiter Routine::promise_type::await_transform(FixedStep) {
  state->wait = WaitKind::FixedStep;
  state->waitFixedStep = Time::fixedStepCount();
  return {state};
}
Routine::WaitAwaiter Routine::promise_type::await_transform(Seconds s) {
  state->wait = WaitKind::Seconds;
  state->waitFrame = Time::frameCount();
  // Time alone doesn't end the wait: with Seconds(0) at frame 10 the target is met at once, but
  // ResumeFrame still holds the routine until frame 11 because of waitFrame.
  state->target = Time::timeAsDouble() + static_cast<double>(s.seconds);
  return {state};
}
Routine::WaitAwaiter Routine::promise_type::await_transform(RealSeconds s) {
  state->wait = WaitKind::RealSeconds;
  state->waitFrame = Time::frameCount();
  state->target = Time::realtimeAsDouble() + static_cast<double>(s.seconds);
  return {state};
}
Routine::WaitAwaiter Routine::promise_type::await_transform(Until u) {
  state->wait = WaitKind::Until;
  state->waitFrame = Time::frameCount();
  state->predicate = std::move(u.predicate);
  return {state};
}
Routine::WaitAwaiter Routine::promise_type::await_transform(While w) {
  state->wait = WaitKind::While;
  state->waitFrame = Time::frameCount();
  state->predicate = std::move(w.predicate);
  return {state};
}
Routine::WaitAwaiter Routine::promise_type::await_transform(RoutineHandle h) {
  state->wait = WaitKind::Handle;
  state->waitFrame = Time::frameCount();
  state->waitId = h.id();
  return {state};
}
Routine::WaitAwaiter Routine::promise_type::await_transform(std::shared_ptr<AsyncOperation> op) {
  state->wait = WaitKind::Async;
  state->waitFrame = Time::frameCount();
  state->operation = std::move(op);
  return {state};
}
Routine::NestedAwaiter Routine::promise_type::await_transform(Routine child) {
  return NestedAwaiter{state, child.Release()};
}

bool Routine::NestedAwaiter::await_suspend(Handle) noexcept {
  // Returning false lets the parent go on without suspending: here for an empty Routine, below for
  // a child that ended in its first Step.
  if (!child) return false;
  RoutineState* childState = NewState(state->host.Get(), child);
  child = {};
  // Stepped before the links are set, so that a child ending right away doesn't make Finish step
  // the parent, which is still in the middle of suspending.
  Step(childState);
  if (childState->done) return false;
  state->wait = WaitKind::Child;
  state->child = childState;
  childState->parent = state;
  return true;
}

// --- scheduler ---------------------------------------------------------------

RoutineHandle Routines::Start(Component* host, Routine routine) {
  if (!routine) return {};
  if (!host || host->destroyed() || !host->gameObject() || !host->gameObject()->activeInHierarchy()) {
    Debug::LogError("Coroutine couldn't be started because the game object '" +
                        (host && host->gameObject() ? host->gameObject()->name() : std::string("?")) +
                        "' is inactive!",
                    host);
    return {};
  }
  RoutineState* state = NewState(host, routine.Release());
  const RoutineHandle handle(state->id);
  // Keeps a Stop or Start made by the routine itself from compacting away its state while Step
  // still uses it.
  ++S().passDepth;
  Step(state);
  --S().passDepth;
  Compact();
  return handle;
}

void Routines::Stop(const RoutineHandle& handle) {
  auto& s = S();
  auto it = s.byId.find(handle.id());
  if (it == s.byId.end()) return;
  Finish(it->second);
  Compact();
}

void Routines::StopAll(const Component* host) {
  auto& s = S();
  ++s.passDepth;
  for (std::size_t i = 0; i < s.all.size(); ++i) {
    RoutineState* state = s.all[i].get();
    if (!state->done && (state->host.Get() == host || !state->host.Get())) Finish(state);
  }
  --s.passDepth;
  Compact();
}

void Routines::StopInactive() {
  auto& s = S();
  ++s.passDepth;
  for (std::size_t i = 0; i < s.all.size(); ++i) {
    RoutineState* state = s.all[i].get();
    if (!state->done && !HostAlive(state)) Finish(state);
  }
  --s.passDepth;
  Compact();
}

bool Routines::IsRunning(const RoutineHandle& handle) {
  auto& s = S();
  auto it = s.byId.find(handle.id());
  // Ids start at 1, so the 0 of an empty handle is not found, nor is an id already compacted away;
  // both count as not running.
  return it != s.byId.end() && !it->second->done;
}

std::size_t Routines::RunningCount() {
  std::size_t n = 0;
  for (auto& st : S().all)
    if (!st->done) ++n;
  return n;
}

void Routines::Internal::ResumeFrame() {
  const std::uint64_t frame = Time::frameCount();
  Pass([frame](RoutineState& st) {
    if (frame <= st.waitFrame) return false;
    switch (st.wait) {
      case WaitKind::NextFrame: return true;
      case WaitKind::Seconds: return Time::timeAsDouble() >= st.target;
      case WaitKind::RealSeconds: return Time::realtimeAsDouble() >= st.target;
      case WaitKind::Until: return st.predicate();
      case WaitKind::While: return !st.predicate();
      case WaitKind::Handle: return !Routines::IsRunning(RoutineHandle(st.waitId));
      case WaitKind::Async: return !st.operation || st.operation->isDone();
      default: return false;
    }
  });
}

void Routines::Internal::ResumeEndOfFrame() {
  S().inEndOfFramePass = true;
  const std::uint64_t frame = Time::frameCount();
  Pass([frame](RoutineState& st) { return st.wait == WaitKind::EndOfFrame && frame >= st.endOfFrameFrame; });
  S().inEndOfFramePass = false;
}

void Routines::Internal::ResumeFixedStep() {
  const std::uint64_t step = Time::fixedStepCount();
  Pass([step](RoutineState& st) { return st.wait == WaitKind::FixedStep && step > st.waitFixedStep; });
}

void Routines::Reset() {
  auto& s = S();
  // Destroys the frames directly rather than through Finish, which would step waiting parents.
  // nextId is kept, so handles from before the reset match no later routine.
  for (auto& st : s.all)
    if (st->coro) {
      st->coro.destroy();
      st->coro = {};
    }
  s.all.clear();
  s.byId.clear();
  s.inEndOfFramePass = false;
  s.passDepth = 0;
}

}  // namespace Engine
