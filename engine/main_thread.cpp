/*
 * Queues callables from any thread under a mutex and runs them in posting order on the thread that
 * calls Drain.
 */
#include "engine/main_thread.hpp"

#include <mutex>
#include <thread>
#include <vector>

#include "engine/log.hpp"
#include "engine/player.hpp"

namespace Engine {

namespace {

struct Queue {
  std::mutex mutex;
  std::vector<std::function<void()>> posted;
  std::vector<std::function<void()>> running;  // reused between frames
  // Recorded when Q() first runs, so the thread making that first call counts as the main one.
  std::thread::id mainThread = std::this_thread::get_id();
};

Queue& Q() {
  static Queue q;
  return q;
}

}  // namespace

void MainThread::Post(std::function<void()> action) {
  if (!action) return;
  Queue& q = Q();
  std::lock_guard lock(q.mutex);
  q.posted.push_back(std::move(action));
}

void MainThread::Drain() {
  Queue& q = Q();
  {
    std::lock_guard lock(q.mutex);
    if (q.posted.empty()) return;
    // Swapping lets the actions run without the lock, so they may Post again; clear() below keeps
    // the capacity for reuse.
    q.running.swap(q.posted);
  }
  for (auto& action : q.running) {
    try {
      action();
    } catch (...) {
      Debug::LogCurrentException();
    }
  }
  q.running.clear();
}

bool MainThread::IsMainThread() { return std::this_thread::get_id() == Q().mainThread; }

std::thread::id MainThread::Id() { return Q().mainThread; }

std::size_t MainThread::Pending() {
  Queue& q = Q();
  std::lock_guard lock(q.mutex);
  return q.posted.size();
}

void MainThread::Reset() {
  Queue& q = Q();
  // Outlives the lock's scope, so the dropped callables are destroyed after the mutex is released
  // and their destructors may Post.
  std::vector<std::function<void()>> dropped;
  {
    std::lock_guard lock(q.mutex);
    dropped.swap(q.posted);
  }
}

ENGINE_STATIC_RESET(&MainThread::Reset)

}  // namespace Engine
