#pragma once
// The engine log: levels, an optional context object, and sinks. The terminal
// sink filters by level; capture sinks keep entries for tests and for the
// debug panel's log tab.

#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace Engine {

class Object;

enum class LogLevel { Info = 0, Warning = 1, Error = 2, Exception = 3 };

std::string_view ToString(LogLevel level);
// Parses "info", "warning", "error", "exception" (any case); false when unknown.
bool ParseLogLevel(std::string_view text, LogLevel& out);

struct LogEntry {
  LogLevel level = LogLevel::Info;
  std::string message;
  std::string context;  // name of the context object, empty when none
};

class Log {
 public:
  using Sink = std::function<void(const LogEntry&)>;

  static void Write(LogLevel level, std::string message, const Object* context = nullptr);

  // Returns a token for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int token);

  // The terminal sink writes to stderr; entries below the level are dropped.
  // Rich-text tags show as colours and bold on a terminal and are stripped
  // elsewhere; sinks receive the exact text.
  static void SetTerminalLevel(LogLevel level);
  static void SetTerminalEnabled(bool enabled);

  // Errors and exceptions logged since start (or the last reset).
  static std::size_t ErrorCount();
  static void ResetCounters();
};

// The engine's logging calls, as game code writes them.
namespace Debug {
void Log(std::string message, const Object* context = nullptr);
void LogWarning(std::string message, const Object* context = nullptr);
void LogError(std::string message, const Object* context = nullptr);
// Logs "<type>: <message>" at the exception level.
void LogException(const std::exception& error, const Object* context = nullptr);
// Same for an exception caught with catch (...).
void LogCurrentException(const Object* context = nullptr);

template <typename... Args>
void LogFormat(fmt::format_string<Args...> format, Args&&... args) {
  Log(fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void LogErrorFormat(fmt::format_string<Args...> format, Args&&... args) {
  LogError(fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void LogWarningFormat(fmt::format_string<Args...> format, Args&&... args) {
  LogWarning(fmt::format(format, std::forward<Args>(args)...));
}
}  // namespace Debug

// Keeps every entry written while it lives. For tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& entries() const { return entries_; }
  bool Contains(std::string_view text, LogLevel level) const;
  bool Contains(std::string_view text) const;
  std::size_t Count(LogLevel level) const;
  void Clear() { entries_.clear(); }

 private:
  int token_;
  std::vector<LogEntry> entries_;
};

}  // namespace Engine
