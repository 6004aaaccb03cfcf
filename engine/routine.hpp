#pragma once
// Routines: C++20 coroutines that wait across frames.
//
//   Engine::Routine Blink(Light* l) {
//     for (;;) { l->Toggle(); co_await Engine::Seconds(0.5f); }
//   }
//   handle = component->StartCoroutine(Blink(light));
//
// A started routine runs at once up to its first wait. Waits: NextFrame,
// EndOfFrame, FixedStep, Seconds (scaled time; 0 still waits one frame),
// RealSeconds, Until(pred), While(pred), another Routine (started in place and
// awaited), a RoutineHandle, and an AsyncOperation. A routine stops with its
// host's deactivation or destruction, or through its handle. An exception
// thrown inside a routine is logged and ends that routine only.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace Engine {

class Component;
class AsyncOperation;
struct RoutineState;

struct NextFrame {};
struct EndOfFrame {};
struct FixedStep {};
struct Seconds {
  float seconds;
  explicit Seconds(float s) : seconds(s) {}
};
struct RealSeconds {
  float seconds;
  explicit RealSeconds(float s) : seconds(s) {}
};
struct Until {
  std::function<bool()> predicate;
  explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
};
struct While {
  std::function<bool()> predicate;
  explicit While(std::function<bool()> p) : predicate(std::move(p)) {}
};

// Identifies a started routine; serves to stop it or wait for it.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::uint64_t id) : id_(id) {}
  std::uint64_t id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  // Whether the routine is still running.
  bool IsRunning() const;
  void Reset() { id_ = 0; }
  friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

 private:
  std::uint64_t id_ = 0;
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct WaitAwaiter {
    RoutineState* state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle) const noexcept {}
    void await_resume() const noexcept {}
  };

  struct NestedAwaiter {
    RoutineState* state;
    Handle child;
    bool finished = false;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle) noexcept;  // false when the child ended at once
    void await_resume() const noexcept {}
  };

  struct promise_type {
    RoutineState* state = nullptr;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    WaitAwaiter await_transform(NextFrame);
    WaitAwaiter await_transform(EndOfFrame);
    WaitAwaiter await_transform(FixedStep);
    WaitAwaiter await_transform(Seconds);
    WaitAwaiter await_transform(RealSeconds);
    WaitAwaiter await_transform(Until);
    WaitAwaiter await_transform(While);
    WaitAwaiter await_transform(RoutineHandle);
    WaitAwaiter await_transform(std::shared_ptr<AsyncOperation>);
    NestedAwaiter await_transform(Routine child);
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  explicit operator bool() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

// The scheduler. Components start routines through StartCoroutine.
class Routines {
 public:
  static RoutineHandle Start(Component* host, Routine routine);
  static void Stop(const RoutineHandle& handle);
  static void StopAll(const Component* host);
  // Stops the routines of every component of objects no longer active.
  static void StopInactive();
  static bool IsRunning(const RoutineHandle& handle);
  static std::size_t RunningCount();

  static void Reset();

  // The passes that resume waiting routines, which only the player runs:
  // engine/internal/routines.hpp.
  struct Internal;
};

}  // namespace Engine
