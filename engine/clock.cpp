/*
 * Supplies the time and the local UTC offset, each from an injected function if one is set and
 * otherwise from the system. The two overrides are independent, and Reset clears both.
 */
#include "engine/clock.hpp"

#include <ctime>

#include "engine/player.hpp"

namespace Engine {

namespace {
// A function-local static is built on first use, so the order of static initialization across
// files doesn't matter.
std::function<LocalClock::TimePoint()>& Source() {
  static std::function<LocalClock::TimePoint()> s;
  return s;
}
std::function<long(LocalClock::TimePoint)>& Offset() {
  static std::function<long(LocalClock::TimePoint)> o;
  return o;
}
}  // namespace

LocalClock::TimePoint LocalClock::Now() { return Source() ? Source()() : std::chrono::system_clock::now(); }

// The offset depends on the instant, since daylight saving can change it over the year. It is
// positive east of Greenwich: UTC+1 gives 3600.
long LocalClock::UtcOffsetSeconds(TimePoint at) {
  if (Offset()) return Offset()(at);
  const std::time_t t = std::chrono::system_clock::to_time_t(at);
  std::tm local{};
  localtime_r(&t, &local);
  return local.tm_gmtoff;
}

void LocalClock::SetSource(std::function<TimePoint()> source) { Source() = std::move(source); }
void LocalClock::SetUtcOffset(std::function<long(TimePoint)> offset) { Offset() = std::move(offset); }
void LocalClock::Reset() {
  Source() = nullptr;
  Offset() = nullptr;
}

ENGINE_STATIC_RESET(&LocalClock::Reset)

}  // namespace Engine
