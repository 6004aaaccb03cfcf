/*
 * Reports a stored value that GetValue could not turn into the requested type; the error is logged
 * and not thrown on, and GetValue then returns the caller's default.
 */
#include "framework/saving/static_container.hpp"

#include <fmt/format.h>

#include "framework/saving/save_core.hpp"

namespace Tarnwick::Saving::Runtime {

ENGINE_REGISTER(StaticContainer, "Tarnwick.Saving.Runtime.StaticContainer", "Tarnwick.Saving.Runtime")

void StaticContainer::LogUnreadable(std::string_view key, const std::exception& error) {
  SaveSystemCore::Log(fmt::format("The value \"{0}\" of the static container cannot be read: {1} The default is used.",
                                  key, error.what()),
                      Engine::LogLevel::Error);
}

}  // namespace Tarnwick::Saving::Runtime
