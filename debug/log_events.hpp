#pragma once
// The engine log as the log tab hears it: (message, stack trace, type) on the
// main thread. Lines written on the main thread are raised at once; lines from
// other threads, and lines written while a captured line is being handled,
// wait in a bounded queue that the main thread drains at the start of each
// frame's update.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/event.hpp"

namespace Tarnwick::Core::Runtime::Debugging {

enum class LogType : std::int32_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

class LogEvents {
 public:
  using Handler = Engine::Event<const std::string&, const std::string&, LogType>;
  // Subscribing installs the capture (the calling thread counts as the main one).
  static Handler& logMessageReceived();
  static void Install();
  // Raises the queued lines; the player does it each frame.
  static void Drain();
  static std::size_t pending();
  // Lines beyond this many wait-listed are dropped, oldest first.
  static constexpr std::size_t kMaxPending = 1500;
};

}  // namespace Tarnwick::Core::Runtime::Debugging
