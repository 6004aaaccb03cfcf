#pragma once
// The SDK logger: every line reads "Velmora:" + a level letter + ": " + the
// message, and lines below the logger's level are dropped (None drops all).

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/type_builder.hpp"

namespace VelmoraSDK::Module::Core {

enum class LogLevel { Info = 0, Warning = 1, Error = 2, None = 255 };
ENGINE_ENUM_TYPE(LogLevel)

// "Info", "Warning", "Error", "None"; empty for an unlisted value.
std::string_view ToString(LogLevel level);
// A level name in any case; numbers and other texts are not levels.
std::optional<LogLevel> ParseLogLevel(std::string_view text);

namespace LogColor {
inline constexpr std::string_view Red = "#FF0000";
inline constexpr std::string_view Black = "#000000";
inline constexpr std::string_view Blue = "#0000FF";
inline constexpr std::string_view Green = "#00FF00";
inline constexpr std::string_view Cyan = "#00FFFF";
inline constexpr std::string_view Gray = "#808080";
inline constexpr std::string_view Magenta = "#FF00FF";
inline constexpr std::string_view White = "#FFFFFF";
inline constexpr std::string_view Yellow = "#FFEB04";
}  // namespace LogColor

class ILogger {
 public:
  virtual ~ILogger() = default;
  virtual LogLevel GetLogLevel() const = 0;
  virtual void SetLogLevel(LogLevel level) = 0;
  virtual void Log(LogLevel level, std::string_view value, std::string_view colorHex = {}) = 0;
  virtual void LogInfo(std::string_view value, std::string_view colorHex = {}) = 0;
  virtual void LogWarning(std::string_view value, std::string_view colorHex = {}) = 0;
  virtual void LogError(std::string_view value, std::string_view colorHex = {}) = 0;
  // serviceName + ": " + eventName [+ ": " + properties], at the information level only.
  virtual void LogEvent(std::string_view serviceName, std::string_view eventName, std::string_view jsonProperties) = 0;
  void LogEvent(std::string_view serviceName, std::string_view eventName, const nlohmann::ordered_json& properties);
  // The map forms: a plain map, or a map from text to values of one type.
  template <typename Map>
  void LogEvent(std::string_view serviceName, std::string_view eventName, const Map* properties) {
    if (!properties || properties->empty()) return LogEvent(serviceName, eventName, std::string_view());
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& [key, value] : *properties) json[key] = value;
    LogEvent(serviceName, eventName, json);
  }
};

class Logger final : public ILogger {
 public:
  static constexpr std::string_view Label = "Velmora";
  static constexpr std::string_view ColorizedLogFormat = "<color={0}>{1}</color>";
  static constexpr LogLevel EventsLogLevel = LogLevel::Info;

  explicit Logger(LogLevel level) : _logLevel(level) {}

  LogLevel GetLogLevel() const override { return _logLevel; }
  void SetLogLevel(LogLevel level) override { _logLevel = level; }
  void Log(LogLevel level, std::string_view value, std::string_view colorHex = {}) override;
  void LogInfo(std::string_view value, std::string_view colorHex = {}) override;
  void LogWarning(std::string_view value, std::string_view colorHex = {}) override;
  void LogError(std::string_view value, std::string_view colorHex = {}) override;
  using ILogger::LogEvent;
  void LogEvent(std::string_view serviceName, std::string_view eventName, std::string_view jsonProperties) override;

 private:
  LogLevel _logLevel;
  std::string _eventBuilder;  // shared by event lines
};

// For values that must not reach a log line in the clear (keys, tokens,
// identifiers): "****" plus at most the last four characters.
std::string MaskSecret(std::string_view secret);
// An address with its query and fragment values masked.
std::string MaskUrl(std::string_view url);

}  // namespace VelmoraSDK::Module::Core
