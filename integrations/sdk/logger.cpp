/*
 * Turns log calls into labelled engine log lines and masks values before they are logged. The
 * level-specific methods and the event form end in Logger::Log, which applies the threshold,
 * builds the line and picks the engine call by severity. Event properties given as JSON are first
 * reduced to text, then joined to the service and event names in a reused buffer.
 */
#include "integrations/sdk/logger.hpp"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "engine/log.hpp"
#include "platform/services/call_record.hpp"

namespace VelmoraSDK::Module::Core {

ENGINE_REGISTER_ENUM(LogLevel, "VelmoraSDK.Module.Core.LogLevel", "VelmoraSDK.Module.Core", {"Info", 0},
                     {"Warning", 1}, {"Error", 2}, {"None", 255})

std::string_view ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "Info";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Error: return "Error";
    case LogLevel::None: return "None";
  }
  return {};
}

std::optional<LogLevel> ParseLogLevel(std::string_view text) {
  for (LogLevel level : {LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::None}) {
    const std::string_view name = ToString(level);
    // The sizes are compared first because std::equal reads as many characters from text as name
    // has. "WARNING" matches Warning, while "Warn" fails on length.
    if (name.size() == text.size() && std::equal(name.begin(), name.end(), text.begin(), [](char a, char b) {
          // std::tolower is undefined for negative values, so a plain char has to pass through
          // unsigned char.
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        }))
      return level;
  }
  return std::nullopt;
}

void ILogger::LogEvent(std::string_view serviceName, std::string_view eventName,
                       const nlohmann::ordered_json& properties) {
  // Null and an empty object both become empty text, so the event line ends after its name instead
  // of showing "{}" or "null".
  if (properties.is_null() || (properties.is_object() && properties.empty()))
    return LogEvent(serviceName, eventName, std::string_view());
  // The dump is on one line, and invalid UTF-8 is replaced where the default handler would throw.
  // The view points into a temporary string that lives until this call returns, so an
  // implementation must not keep it.
  LogEvent(serviceName, eventName,
           std::string_view(properties.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)));
}

void Logger::Log(LogLevel level, std::string_view value, std::string_view colorHex) {
  // The comparison is numeric: with the logger at Warning (1), Info (0) is dropped and Error (2)
  // passes. A logger at None (255) drops those three.
  if (static_cast<int>(level) < static_cast<int>(_logLevel)) return;
  std::string_view label;
  switch (level) {
    case LogLevel::Info: label = "I"; break;
    case LogLevel::Warning: label = "W"; break;
    case LogLevel::Error: label = "E"; break;
    case LogLevel::None: break;
    default: Log(LogLevel::Error, "Unsupported LogLevel"); break;
  }
  std::string line = fmt::format("{}:{}: {}", Label, label, value);
  // The tag wraps the finished line, so the label is coloured along with the message.
  if (!colorHex.empty()) line = fmt::format("<color={0}>{1}</color>", colorHex, line);
  switch (level) {
    case LogLevel::Info: Engine::Debug::Log(std::move(line)); break;
    case LogLevel::Warning: Engine::Debug::LogWarning(std::move(line)); break;
    case LogLevel::Error: Engine::Debug::LogError(std::move(line)); break;
    case LogLevel::None: break;
    default: Engine::Debug::LogError(fmt::format("Unsupported LogLevel, {}", static_cast<int>(level))); break;
  }
}

void Logger::LogInfo(std::string_view value, std::string_view colorHex) { Log(LogLevel::Info, value, colorHex); }
void Logger::LogWarning(std::string_view value, std::string_view colorHex) {
  Log(LogLevel::Warning, value, colorHex);
}
void Logger::LogError(std::string_view value, std::string_view colorHex) { Log(LogLevel::Error, value, colorHex); }

void Logger::LogEvent(std::string_view serviceName, std::string_view eventName, std::string_view jsonProperties) {
  // Tested for equality, so raising the logger to Warning silences events before any text is
  // built.
  if (_logLevel != EventsLogLevel) return;
  _eventBuilder.clear();
  _eventBuilder.append(serviceName).append(": ").append(eventName);
  // An empty view counts as blank too, since all_of is true for an empty range.
  const bool blank = std::all_of(jsonProperties.begin(), jsonProperties.end(),
                                 [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
  if (!blank) _eventBuilder.append(": ").append(jsonProperties);
  Log(LogLevel::Info, _eventBuilder);
}

std::string MaskSecret(std::string_view secret) { return Platform::Services::Mask(secret); }

std::string MaskUrl(std::string_view url) {
  // The part before the first '?' or '#' is copied as it is. "page?id=7#top" is cut at 4, yields
  // "?id=****" and then "#****", and comes back as "page?id=****#****".
  const std::size_t cut = url.find_first_of("?#");
  if (cut == std::string_view::npos) return std::string(url);
  std::string out(url.substr(0, cut));
  // Keep the parameter names, mask their values.
  std::size_t i = cut;
  while (i < url.size()) {
    const char separator = url[i];
    std::size_t end = url.find_first_of("&#", i + 1);
    // A fragment runs to the end of the text, so an '&' inside it does not start a new parameter.
    if (separator == '#') end = url.size();
    if (end == std::string_view::npos) end = url.size();
    const std::string_view part = url.substr(i + 1, end - i - 1);
    out += separator;
    const std::size_t eq = part.find('=');
    if (separator == '#') out += part.empty() ? "" : "****";
    else if (eq == std::string_view::npos) out += part;
    else out.append(part.substr(0, eq + 1)).append("****");
    // Continue on the separator that ended this part. The end is at least i + 1, so the loop
    // always advances.
    i = end;
  }
  return out;
}

}  // namespace VelmoraSDK::Module::Core
