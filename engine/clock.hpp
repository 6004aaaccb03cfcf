#pragma once
// The local wall clock, injectable so that tests and headless runs choose the date.

#include <chrono>
#include <functional>

namespace Engine {

class LocalClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  static TimePoint Now();
  // UTC offset of local time at the given instant, in seconds.
  static long UtcOffsetSeconds(TimePoint at);
  // nullptr restores the system clock.
  static void SetSource(std::function<TimePoint()> source);
  // A fixed local offset instead of the system's time zone; nullptr restores it.
  static void SetUtcOffset(std::function<long(TimePoint)> offset);
  static void Reset();
};

}  // namespace Engine
