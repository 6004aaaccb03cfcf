/*
 * Builds the combined message while keeping reason and offset apart for separate access.
 */
#include "engine/nrbf/format_error.hpp"

namespace Engine::Nrbf {

FormatError::FormatError(const std::string& reason, std::size_t offset)
    : std::runtime_error(reason + " (at byte " + std::to_string(offset) + ")"), reason_(reason), offset_(offset) {}

}  // namespace Engine::Nrbf
