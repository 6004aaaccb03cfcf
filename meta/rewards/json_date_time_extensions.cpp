/*
 * Converts local dates and time spans to and from fixed text forms and keeps those texts in JSON
 * objects. The TryGet readers look a text up with TextAt and hand it to the strict parser, the
 * SafeGet readers wrap them and drop the success flag, and the SetToJData writers format first and
 * then go through Store. The parsers share one cursor position that each helper moves forward, and
 * a text is accepted only when the cursor ends exactly at its end.
 */
#include "meta/rewards/json_date_time_extensions.hpp"

#include <fmt/format.h>

#include "engine/clock.hpp"

namespace Game::Scripts::Runtime::Rewards {

namespace chrono = std::chrono;

DateTime LocalNow() {
  const Engine::LocalClock::TimePoint now = Engine::LocalClock::Now();
  const auto utc = chrono::time_point_cast<chrono::microseconds>(now).time_since_epoch();
  // The offset is asked for the same instant that is converted, so both belong to one moment even
  // around a change of the offset. The sum is a wall-clock reading, no longer a UTC time.
  return DateTime{utc + chrono::seconds(Engine::LocalClock::UtcOffsetSeconds(now))};
}

double TotalSeconds(TimeSpan span) { return chrono::duration<double>(span).count(); }

namespace {
// Reads 1 to maxDigits digits at pos; false when there is none.
bool ReadNumber(std::string_view text, std::size_t& pos, int minDigits, int maxDigits, std::int64_t& value) {
  value = 0;
  int digits = 0;
  // Stops at maxDigits even when more digits follow; the surplus digit then fails the caller's
  // next Expect or end check. The cap also keeps value from overflowing.
  while (pos < text.size() && digits < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
    value = value * 10 + (text[pos] - '0');
    ++pos;
    ++digits;
  }
  return digits >= minDigits;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}
}  // namespace

std::string JsonDateTimeExtensions::FormatDate(DateTime date) {
  // Floor, not a truncating cast, keeps the time of day non-negative for dates before 1970: one
  // second before the epoch becomes 12/31/1969 23:59:59. Microseconds are dropped, so a date read
  // back can be up to a second earlier than the one stored.
  const auto days = chrono::floor<chrono::days>(date);
  const chrono::year_month_day ymd{days};
  const chrono::hh_mm_ss<chrono::seconds> time{chrono::floor<chrono::seconds>(date - days)};
  return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", static_cast<unsigned>(ymd.month()),
                     static_cast<unsigned>(ymd.day()), static_cast<int>(ymd.year()), time.hours().count(),
                     time.minutes().count(), time.seconds().count());
}

std::optional<DateTime> JsonDateTimeExtensions::ParseDate(std::string_view text) {
  std::size_t pos = 0;
  std::int64_t month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
  // Month, day and hour may have one digit, while year, minute and second need their full width.
  // The chain stops at the first mismatch, and the final position check refuses trailing
  // characters.
  if (!ReadNumber(text, pos, 1, 2, month) || !Expect(text, pos, '/') || !ReadNumber(text, pos, 1, 2, day) ||
      !Expect(text, pos, '/') || !ReadNumber(text, pos, 4, 4, year) || !Expect(text, pos, ' ') ||
      !ReadNumber(text, pos, 1, 2, hour) || !Expect(text, pos, ':') || !ReadNumber(text, pos, 2, 2, minute) ||
      !Expect(text, pos, ':') || !ReadNumber(text, pos, 2, 2, second) || pos != text.size())
    return std::nullopt;
  const chrono::year_month_day ymd{chrono::year{static_cast<int>(year)}, chrono::month{static_cast<unsigned>(month)},
                                   chrono::day{static_cast<unsigned>(day)}};
  // ok() checks the day against its month and year, so 02/29/2024 passes and 02/29/2025 does not.
  // Year 0 fits the four digits but lies before the zero date, so it is refused separately.
  if (year < 1 || !ymd.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  return DateTime{chrono::local_days{ymd}} + chrono::hours(hour) + chrono::minutes(minute) +
         chrono::seconds(second);
}

std::string JsonDateTimeExtensions::FormatSpan(TimeSpan span) {
  // Ticks of 100 ns, as the text's seven-digit fraction counts them.
  std::int64_t ticks = span.count() * 10;
  // The sign is taken off first because % on a negative number gives negative parts. It is written
  // once, in front of the days.
  const bool negative = ticks < 0;
  if (negative) ticks = -ticks;
  constexpr std::int64_t perSecond = 10'000'000;
  const std::int64_t fraction = ticks % perSecond;
  std::int64_t seconds = ticks / perSecond;
  const std::int64_t days = seconds / 86400;
  seconds %= 86400;
  std::string out = negative ? "-" : "";
  // Days and fraction appear only when they are not zero: 93784.5 s gives "1.02:03:04.5000000",
  // and 1.5 s gives "00:00:01.5000000".
  if (days > 0) out += fmt::format("{}.", days);
  out += fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
  if (fraction > 0) out += fmt::format(".{:07}", fraction);
  return out;
}

std::optional<TimeSpan> JsonDateTimeExtensions::ParseSpan(std::string_view text) {
  std::size_t pos = 0;
  const bool negative = pos < text.size() && text[pos] == '-';
  if (negative) ++pos;
  std::int64_t first = 0, days = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0;
  // Up to 8 digits of days keeps the total far inside 64 bits of microseconds.
  if (!ReadNumber(text, pos, 1, 8, first)) return std::nullopt;
  // The meaning of the first number is known only from the character after it: a dot makes it
  // days, otherwise it is hours. "1.02:03:04" is one day and two hours, while "02:03:04" has no
  // days.
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    days = first;
    if (!ReadNumber(text, pos, 1, 2, hours)) return std::nullopt;
  } else {
    if (first > 99) return std::nullopt;
    hours = first;
  }
  if (!Expect(text, pos, ':') || !ReadNumber(text, pos, 2, 2, minutes) || !Expect(text, pos, ':') ||
      !ReadNumber(text, pos, 2, 2, seconds))
    return std::nullopt;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    const std::size_t start = pos;
    if (!ReadNumber(text, pos, 1, 7, fraction)) return std::nullopt;
    // Scales a short fraction to seven digits: ".5" becomes 5000000 ticks, which is 500000
    // microseconds. Without this, ".5" would read as five ticks.
    for (std::size_t digits = pos - start; digits < 7; ++digits) fraction *= 10;
  }
  // Hours above 23 are refused even without a days part, so 30 hours must be written "1.06:00:00".
  if (pos != text.size() || hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;
  // Dividing by 10 turns ticks into microseconds and drops the seventh digit, which TimeSpan can't
  // hold.
  TimeSpan span = chrono::days(days) + chrono::hours(hours) + chrono::minutes(minutes) + chrono::seconds(seconds) +
                  chrono::microseconds(fraction / 10);
  return negative ? -span : span;
}

namespace {
// The result points into jdata, so it is good only until that value is changed or destroyed.
const std::string* TextAt(const nlohmann::json* jdata, std::string_view key) {
  if (!jdata || !jdata->is_object()) return nullptr;
  auto found = jdata->find(key);
  if (found == jdata->end() || !found->is_string()) return nullptr;
  return found->get_ptr<const std::string*>();
}

void Store(nlohmann::json& jdata, std::string_view key, std::string text) {
  // A null or any other non-object value is replaced as a whole; in an existing object the other
  // keys stay.
  if (!jdata.is_object()) jdata = nlohmann::json::object();
  jdata[std::string(key)] = std::move(text);
}
}  // namespace

bool JsonDateTimeExtensions::TryGetDateFromJData(const nlohmann::json* jdata, std::string_view key, DateTime& date) {
  // Set before anything can fail, so each early return leaves the zero date and not the caller's
  // old value.
  date = kZeroDate;
  const std::string* text = TextAt(jdata, key);
  if (!text) return false;
  std::optional<DateTime> parsed = ParseDate(*text);
  if (!parsed) return false;
  date = *parsed;
  return true;
}

DateTime JsonDateTimeExtensions::SafeGetDateFromJData(const nlohmann::json* jdata, std::string_view key) {
  DateTime date;
  TryGetDateFromJData(jdata, key, date);
  return date;
}

void JsonDateTimeExtensions::SetToJData(nlohmann::json& jdata, std::string_view key, DateTime date) {
  Store(jdata, key, FormatDate(date));
}

bool JsonDateTimeExtensions::TryGetSpanFromJData(const nlohmann::json* jdata, std::string_view key, TimeSpan& span) {
  span = TimeSpan::zero();
  const std::string* text = TextAt(jdata, key);
  if (!text) return false;
  std::optional<TimeSpan> parsed = ParseSpan(*text);
  if (!parsed) return false;
  span = *parsed;
  return true;
}

TimeSpan JsonDateTimeExtensions::SafeGetSpanFromJData(const nlohmann::json* jdata, std::string_view key) {
  // Needs no initial value, because TryGetSpanFromJData writes zero before its first check.
  TimeSpan span;
  TryGetSpanFromJData(jdata, key, span);
  return span;
}

void JsonDateTimeExtensions::SetToJData(nlohmann::json& jdata, std::string_view key, TimeSpan span) {
  Store(jdata, key, FormatSpan(span));
}

}  // namespace Game::Scripts::Runtime::Rewards
