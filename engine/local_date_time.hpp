#pragma once
// A local wall-clock date and time with no time zone: whole seconds since
// 01/01/0001 00:00:00. Seconds 0 is the zero date, which reads as "not set"
// where a date is optional, and still takes arithmetic. Calendar days are
// counted on dates, never by dividing seconds, so a daylight-saving change
// does not move a day.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/clock.hpp"

namespace Engine {

class LocalDateTime {
 public:
  static constexpr std::int64_t SecondsPerDay = 86400;

  constexpr LocalDateTime() = default;
  static constexpr LocalDateTime FromSeconds(std::int64_t seconds) { return LocalDateTime(seconds); }
  // Fields out of range (month 13, hour 24, ...) give nothing.
  static std::optional<LocalDateTime> FromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                                                int second = 0);
  // The local clock (Engine::LocalClock) read as a wall-clock time.
  static LocalDateTime Now();
  static LocalDateTime FromTimePoint(LocalClock::TimePoint at);
  // The instant this wall-clock time names, by the local clock's offset.
  LocalClock::TimePoint ToTimePoint() const;

  constexpr std::int64_t Seconds() const { return seconds_; }
  constexpr bool IsZero() const { return seconds_ == 0; }
  // Days since 01/01/0001.
  std::int64_t DayNumber() const;
  // Midnight of the same day.
  LocalDateTime Date() const { return LocalDateTime(DayNumber() * SecondsPerDay); }
  LocalDateTime AddSeconds(std::int64_t seconds) const { return LocalDateTime(seconds_ + seconds); }
  LocalDateTime AddDays(std::int64_t days) const { return AddSeconds(days * SecondsPerDay); }

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;

  // "MM/dd/yyyy HH:mm:ss" (12/25/2026 21:09:59), the form every stored date uses.
  std::string ToText() const;
  // Reads exactly that form; anything else gives nothing.
  static std::optional<LocalDateTime> Parse(std::string_view text);

  friend constexpr auto operator<=>(const LocalDateTime&, const LocalDateTime&) = default;

 private:
  constexpr explicit LocalDateTime(std::int64_t seconds) : seconds_(seconds) {}
  struct Civil {
    int year, month, day;
  };
  Civil ToCivil() const;
  std::int64_t SecondOfDay() const;

  std::int64_t seconds_ = 0;
};

}  // namespace Engine
