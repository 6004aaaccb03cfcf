/*
 * Sends each log message to stderr, if the terminal is enabled and the level passes its filter,
 * and to the registered sinks. The Debug functions all end in Log::Write, and LogCapture is a sink
 * like any other. One LogState is shared by all of it: its mutex guards the sink list and terminal
 * settings and is released before anything is printed or a sink runs, while the error counter is
 * atomic and needs no lock.
 */
#include "engine/log.hpp"

#include <atomic>
#include <cstdio>
#include <cxxabi.h>
#include <memory>
#include <mutex>
#include <typeinfo>
#include <unistd.h>

#include "engine/object.hpp"
#include "engine/rich_text.hpp"

namespace Engine {

namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::pair<int, Log::Sink>> sinks;
  int nextToken = 1;
  LogLevel terminalLevel = LogLevel::Warning;
  bool terminalEnabled = true;
  std::atomic<std::size_t> errors{0};
};

LogState& State() {
  static LogState state;
  return state;
}

std::string Demangle(const char* name) {
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter; a name it can't
  // decode comes back unchanged.
  std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
  return status == 0 && out ? std::string(out.get()) : std::string(name);
}

}  // namespace

// Write prints the result's data() with %s, so what is returned here must be a null-terminated
// literal.
std::string_view ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "Info";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Error: return "Error";
    case LogLevel::Exception: return "Exception";
  }
  return "Info";
}

// Lowers ASCII letters by hand, whatever the locale; an unknown word leaves out untouched.
bool ParseLogLevel(std::string_view text, LogLevel& out) {
  std::string lower;
  for (char c : text) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (lower == "info") out = LogLevel::Info;
  else if (lower == "warning") out = LogLevel::Warning;
  else if (lower == "error") out = LogLevel::Error;
  else if (lower == "exception") out = LogLevel::Exception;
  else return false;
  return true;
}

void Log::Write(LogLevel level, std::string message, const Object* context) {
  // The context's name is copied now, so the entry holds no pointer to an object that may be gone
  // later.
  LogEntry entry{level, std::move(message), context ? context->name() : std::string()};
  auto& s = State();
  // Relies on the enum order: Exception ranks above Error and counts too, even when the terminal
  // filter drops the entry.
  if (level >= LogLevel::Error) s.errors.fetch_add(1, std::memory_order_relaxed);
  std::vector<Sink> sinks;
  bool terminal = false;
  {
    std::lock_guard lock(s.mutex);
    terminal = s.terminalEnabled && level >= s.terminalLevel;
    sinks.reserve(s.sinks.size());
    // Copies the sinks so they can run without the lock: a sink may itself log, or add and remove
    // sinks, which would deadlock on this non-recursive mutex.
    for (auto& [token, sink] : s.sinks) sinks.push_back(sink);
  }
  if (terminal) {
    // Rich-text tags show as colours on a terminal and are dropped elsewhere;
    // sinks keep the exact text.
    const std::string shown =
        ::isatty(::fileno(stderr)) ? RichText::ToAnsi(entry.message) : RichText::Strip(entry.message);
    if (entry.context.empty())
      std::fprintf(stderr, "[%s] %s\n", ToString(level).data(), shown.c_str());
    else
      std::fprintf(stderr, "[%s] %s (%s)\n", ToString(level).data(), shown.c_str(), entry.context.c_str());
  }
  for (auto& sink : sinks) sink(entry);
}

int Log::AddSink(Sink sink) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  const int token = s.nextToken++;
  s.sinks.emplace_back(token, std::move(sink));
  return token;
}

void Log::RemoveSink(int token) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.sinks, [token](const auto& e) { return e.first == token; });
}

void Log::SetTerminalLevel(LogLevel level) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.terminalLevel = level;
}

void Log::SetTerminalEnabled(bool enabled) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.terminalEnabled = enabled;
}

std::size_t Log::ErrorCount() { return State().errors.load(std::memory_order_relaxed); }
void Log::ResetCounters() { State().errors.store(0); }

namespace Debug {
void Log(std::string message, const Object* context) { Engine::Log::Write(LogLevel::Info, std::move(message), context); }
void LogWarning(std::string message, const Object* context) {
  Engine::Log::Write(LogLevel::Warning, std::move(message), context);
}
void LogError(std::string message, const Object* context) {
  Engine::Log::Write(LogLevel::Error, std::move(message), context);
}
void LogException(const std::exception& error, const Object* context) {
  // typeid on a reference to a polymorphic type gives the object's own class, so a
  // std::runtime_error passed as std::exception is logged under its real type name.
  Engine::Log::Write(LogLevel::Exception, Demangle(typeid(error).name()) + ": " + error.what(), context);
}
void LogCurrentException(const Object* context) {
  try {
    // Rethrows to learn the type, so this must run inside a catch handler; with no active
    // exception a bare throw calls std::terminate.
    throw;
  } catch (const std::exception& e) {
    LogException(e, context);
  } catch (...) {
    Engine::Log::Write(LogLevel::Exception, "unknown exception", context);
  }
}
}  // namespace Debug

LogCapture::LogCapture() {
  // The sink holds a pointer to this object, which is why copying is deleted and the destructor
  // removes the sink.
  token_ = Log::AddSink([this](const LogEntry& e) { entries_.push_back(e); });
}
LogCapture::~LogCapture() { Log::RemoveSink(token_); }

bool LogCapture::Contains(std::string_view text, LogLevel level) const {
  for (auto& e : entries_)
    if (e.level == level && e.message.find(text) != std::string::npos) return true;
  return false;
}
bool LogCapture::Contains(std::string_view text) const {
  for (auto& e : entries_)
    if (e.message.find(text) != std::string::npos) return true;
  return false;
}
std::size_t LogCapture::Count(LogLevel level) const {
  std::size_t n = 0;
  for (auto& e : entries_)
    if (e.level == level) ++n;
  return n;
}

}  // namespace Engine
