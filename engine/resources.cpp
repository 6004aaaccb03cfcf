/*
 * Maps a resource name to a content file and loads it once the file is known to exist.
 */
#include "engine/resources.hpp"

#include <filesystem>
#include <string>

#include "engine/content.hpp"

namespace Engine {

namespace {
std::string ContentPath(std::string_view path) { return "resources/" + std::string(path); }
}  // namespace

bool Resources::Exists(std::string_view path) {
  if (path.empty() || path.find("..") != std::string_view::npos) return false;
  std::error_code ec;
  // The error_code overload reports a file system failure as false instead of throwing.
  return std::filesystem::is_regular_file(Content::folder() / (ContentPath(path) + ".json"), ec);
}

Asset* Resources::Load(std::string_view path) {
  if (!Exists(path)) return nullptr;
  return Content::TryLoad(ContentPath(path));
}

}  // namespace Engine
