#pragma once
// Work handed to the main thread. Any thread may post; the player runs what
// was posted once per frame, in posting order, before the update hook
// (engine/player.cpp). Outside-service callbacks and native listeners reach
// game code only through here.

#include <cstddef>
#include <functional>
#include <thread>

namespace Engine {

class MainThread {
 public:
  // Thread-safe. Runs on the main thread during the next frame (an action
  // posted by an action runs in the frame after).
  static void Post(std::function<void()> action);
  // Runs the actions posted so far; each in the engine's exception
  // containment. Called by the player; allocates nothing when steady.
  static void Drain();
  static bool IsMainThread();
  // The thread the engine runs its frames on.
  static std::thread::id Id();
  static std::size_t Pending();
  static void Reset();
};

}  // namespace Engine
