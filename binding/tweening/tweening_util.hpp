#pragma once
// Diagnostics of the tween engine: engine log lines "TWEENING: <message>".

#include <exception>
#include <string_view>

#include "engine/log.hpp"

namespace Tarnwick::Tweening::Runtime {

class TweeningUtil {
 public:
  TweeningUtil() = delete;

  static void Log(std::string_view message, Engine::LogLevel level = Engine::LogLevel::Info);
  // At info level: the message immediately followed by the exception's text.
  static void LogExceptionWithMessage(const std::exception& exception, std::string_view message);
};

}  // namespace Tarnwick::Tweening::Runtime
