#pragma once
// Dates and time spans kept as texts under keys of a JSON object (the bonus
// carousel's and the rolling offers' saved dates).
//
// A date is local wall-clock time, written "MM/dd/yyyy HH:mm:ss" (whole
// seconds, e.g. "03/07/2025 14:05:09"); a span is written
// "[-][d.]hh:mm:ss[.fffffff]" (e.g. "1.02:03:04"). Reading is strict: a
// text of another form, an impossible date, or a value that is not a text
// counts as absent.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Game::Scripts::Runtime::Rewards {

// Local wall-clock time.
using DateTime = std::chrono::local_time<std::chrono::microseconds>;
using TimeSpan = std::chrono::microseconds;

// The empty date: midnight of January 1st of year 1.
inline constexpr DateTime kZeroDate{std::chrono::local_days{std::chrono::year{1} / 1 / 1}};

// The phone's local time now (engine/clock.hpp, so tests choose it).
DateTime LocalNow();
// The span in seconds, fractions included.
double TotalSeconds(TimeSpan span);

class JsonDateTimeExtensions {
 public:
  JsonDateTimeExtensions() = delete;

  static std::string FormatDate(DateTime date);
  static std::optional<DateTime> ParseDate(std::string_view text);
  static std::string FormatSpan(TimeSpan span);
  static std::optional<TimeSpan> ParseSpan(std::string_view text);

  // False and the zero date when the object is missing, the key is absent
  // or its value does not read as a date.
  static bool TryGetDateFromJData(const nlohmann::json* jdata, std::string_view key, DateTime& date);
  static DateTime SafeGetDateFromJData(const nlohmann::json* jdata, std::string_view key);
  // Replaces an earlier value; a value that is not an object becomes one.
  static void SetToJData(nlohmann::json& jdata, std::string_view key, DateTime date);

  // False and zero when the object is missing, the key is absent or its
  // value does not read as a span.
  static bool TryGetSpanFromJData(const nlohmann::json* jdata, std::string_view key, TimeSpan& span);
  static TimeSpan SafeGetSpanFromJData(const nlohmann::json* jdata, std::string_view key);
  static void SetToJData(nlohmann::json& jdata, std::string_view key, TimeSpan span);
};

}  // namespace Game::Scripts::Runtime::Rewards
