/*
 * Converts between a count of whole seconds since 01/01/0001 and calendar fields, text and clock
 * instants. DaysFromCivil and ToCivil are inverse day-count formulas, and kEpochDay shifts their
 * 1970-based count to the year-1 base that seconds_ uses. Parse only reads digits and leaves the
 * range checks to FromCivil.
 */
#include "engine/local_date_time.hpp"

#include <charconv>

#include <fmt/format.h>

namespace Engine {

namespace {

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March here, so January and February belong to the year before and the
  // leap day comes last. For 1970-01-01: y 1969, era 4, yoe 369, doy 306, doe 135080, and 4 *
  // 146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// 01/01/0001 counted from 1970-01-01.
constexpr std::int64_t kEpochDay = DaysFromCivil(1, 1, 1);

constexpr bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
constexpr int DaysInMonth(int y, int m) {
  constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Rounds towards minus infinity where plain division rounds towards zero: one second before the
// zero date gives day -1, and SecondOfDay then gives 86399 instead of -1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

bool ReadNumber(std::string_view text, std::size_t at, std::size_t digits, int& out) {
  if (at + digits > text.size()) return false;
  // from_chars alone would accept "-1" or stop early at "1 ", so each character must prove to be a
  // digit first.
  for (std::size_t i = at; i < at + digits; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  const auto result = std::from_chars(text.data() + at, text.data() + at + digits, out);
  return result.ec == std::errc();
}

}  // namespace

std::optional<LocalDateTime> LocalDateTime::FromCivil(int year, int month, int day, int hour, int minute,
                                                      int second) {
  // The month is tested before DaysInMonth uses it as a table index, so the order of these
  // conditions matters.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return {};
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return {};
  const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kEpochDay;
  return LocalDateTime(days * SecondsPerDay + hour * 3600 + minute * 60 + second);
}

LocalDateTime LocalDateTime::FromTimePoint(LocalClock::TimePoint at) {
  // floor instead of a truncating cast: an instant half a second before 1970 belongs to second -1,
  // not 0.
  const std::int64_t unix =
      std::chrono::floor<std::chrono::seconds>(at.time_since_epoch()).count() + LocalClock::UtcOffsetSeconds(at);
  return LocalDateTime(unix - kEpochDay * SecondsPerDay);
}

LocalDateTime LocalDateTime::Now() { return FromTimePoint(LocalClock::Now()); }

LocalClock::TimePoint LocalDateTime::ToTimePoint() const {
  const std::int64_t unix = seconds_ + kEpochDay * SecondsPerDay;
  // Takes the wall-clock seconds as if they were UTC, just to ask for the offset; with an offset
  // of +3600, 12:00 becomes 11:00 UTC.
  const LocalClock::TimePoint guess{std::chrono::seconds(unix)};
  return guess - std::chrono::seconds(LocalClock::UtcOffsetSeconds(guess));
}

std::int64_t LocalDateTime::DayNumber() const { return FloorDiv(seconds_, SecondsPerDay); }
std::int64_t LocalDateTime::SecondOfDay() const { return seconds_ - DayNumber() * SecondsPerDay; }

LocalDateTime::Civil LocalDateTime::ToCivil() const {
  // civil_from_days, on days since 1970-01-01.
  const std::int64_t z = DayNumber() + kEpochDay + 719468;
  // Undoes DaysFromCivil step by step. For seconds_ 0: z 306, doe 306, yoe 0, doy 306, mp 10
  // (January, counted from March), which gives d 1, m 1 and y 1.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
  return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

int LocalDateTime::Year() const { return ToCivil().year; }
int LocalDateTime::Month() const { return ToCivil().month; }
int LocalDateTime::Day() const { return ToCivil().day; }
int LocalDateTime::Hour() const { return static_cast<int>(SecondOfDay() / 3600); }
int LocalDateTime::Minute() const { return static_cast<int>(SecondOfDay() / 60 % 60); }
int LocalDateTime::Second() const { return static_cast<int>(SecondOfDay() % 60); }

std::string LocalDateTime::ToText() const {
  const Civil c = ToCivil();
  return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", c.month, c.day, c.year, Hour(), Minute(), Second());
}

std::optional<LocalDateTime> LocalDateTime::Parse(std::string_view text) {
  // MM/dd/yyyy HH:mm:ss
  if (text.size() != 19 || text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':')
    return {};
  int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
  if (!ReadNumber(text, 0, 2, month) || !ReadNumber(text, 3, 2, day) || !ReadNumber(text, 6, 4, year) ||
      !ReadNumber(text, 11, 2, hour) || !ReadNumber(text, 14, 2, minute) || !ReadNumber(text, 17, 2, second))
    return {};
  // Digits can still name no real date, such as 02/30, so FromCivil decides last.
  return FromCivil(year, month, day, hour, minute, second);
}

}  // namespace Engine
