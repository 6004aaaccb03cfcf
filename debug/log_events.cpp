/*
 * Passes engine log entries on to the subscribers of logMessageReceived, on the main thread.
 * OnEntry raises an entry at once when it is written on the main thread outside a handler;
 * otherwise it queues the entry for Drain to raise. Install has to run on the thread that is to
 * count as the main one, because it records that thread besides adding the sink and the loop step.
 */
#include "debug/log_events.hpp"

#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/log.hpp"
#include "engine/player.hpp"

namespace Tarnwick::Core::Runtime::Debugging {

namespace {

struct Line {
  std::string message;
  LogType type;
};

struct State {
  std::mutex mutex;
  std::deque<Line> queue;
  std::vector<Line> draining;  // reused by each drain
  std::thread::id mainThread;
  bool sinkAdded = false;
  bool stepInstalled = false;
};

State& S() {
  static State state;
  return state;
}

// True while this thread is inside Raise, so a line logged by a handler is queued instead of
// calling the handlers recursively.
thread_local bool handling = false;

LogType TypeOf(Engine::LogLevel level) {
  switch (level) {
    case Engine::LogLevel::Info: return LogType::Log;
    case Engine::LogLevel::Warning: return LogType::Warning;
    case Engine::LogLevel::Error: return LogType::Error;
    case Engine::LogLevel::Exception: return LogType::Exception;
  }
  return LogType::Log;
}

const std::string& NoStackTrace() {
  static const std::string empty;
  return empty;
}

void Raise(const std::string& message, LogType type) {
  handling = true;
  try {
    LogEvents::logMessageReceived().Raise(message, NoStackTrace(), type);
  } catch (...) {
    handling = false;
    throw;
  }
  handling = false;
}

void OnEntry(const Engine::LogEntry& entry) {
  State& s = S();
  const LogType type = TypeOf(entry.level);
  bool direct = false;
  {
    // The lock ends before Raise: a handler that logs comes back into OnEntry and would lock the
    // same mutex again.
    std::lock_guard lock(s.mutex);
    direct = std::this_thread::get_id() == s.mainThread && !handling;
    if (!direct) {
      if (s.queue.size() >= LogEvents::kMaxPending) s.queue.pop_front();
      s.queue.push_back(Line{entry.message, type});
    }
  }
  if (direct) {
    try {
      Raise(entry.message, type);
    } catch (...) {
      // A throwing handler must not take the writer down; nothing is logged
      // here, which would come straight back.
    }
  }
}

}  // namespace

ENGINE_STATIC_RESET([] {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.queue.clear();
  // sinkAdded is kept, so the next Install adds the loop step again but no second sink.
  s.stepInstalled = false;
  LogEvents::logMessageReceived().Clear();
})

LogEvents::Handler& LogEvents::logMessageReceived() {
  static Handler handler;
  return handler;
}

void LogEvents::Install() {
  State& s = S();
  bool addSink = false, addStep = false;
  {
    std::lock_guard lock(s.mutex);
    s.mainThread = std::this_thread::get_id();
    addSink = !s.sinkAdded;
    addStep = !s.stepInstalled;
    s.sinkAdded = s.stepInstalled = true;
  }
  if (addSink) Engine::Log::AddSink(&OnEntry);
  if (addStep) Engine::Player::Current().AddLoopStep(Engine::LoopPoint::BeforeUpdate, &LogEvents::Drain);
}

void LogEvents::Drain() {
  State& s = S();
  {
    std::lock_guard lock(s.mutex);
    if (s.queue.empty()) return;
    // Moved out under the lock and raised after it, so lines logged by handlers join the queue for
    // the next drain.
    for (auto& line : s.queue) s.draining.push_back(std::move(line));
    s.queue.clear();
  }
  for (auto& line : s.draining) {
    try {
      Raise(line.message, line.type);
    } catch (...) {
    }
  }
  s.draining.clear();
}

std::size_t LogEvents::pending() {
  std::lock_guard lock(S().mutex);
  return S().queue.size();
}

}  // namespace Tarnwick::Core::Runtime::Debugging
