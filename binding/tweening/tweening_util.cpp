/*
 * Prefixes the tween engine's messages and writes them to the engine log.
 */
#include "binding/tweening/tweening_util.hpp"

#include <fmt/format.h>

namespace Tarnwick::Tweening::Runtime {

void TweeningUtil::Log(std::string_view message, Engine::LogLevel level) {
  Engine::Log::Write(level, fmt::format("{0}: {1}", "TWEENING", message));
}

void TweeningUtil::LogExceptionWithMessage(const std::exception& exception, std::string_view message) {
  // No separator is added, so the message brings its own, as in "Failed: ".
  Log(fmt::format("{0}{1}", message, exception.what()), Engine::LogLevel::Info);
}

}  // namespace Tarnwick::Tweening::Runtime
