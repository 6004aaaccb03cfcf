#include "engine/application.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/errors.hpp"
#include "engine/player.hpp"

namespace Engine {

namespace {
struct AppState {
  std::string dataPath;
  bool playing = false;
  bool quitRequested = false;
};
AppState& A() {
  static AppState a;
  return a;
}

std::string DefaultDataPath() {
  if (const char* env = std::getenv("TW_DATA_DIR"); env && *env) return env;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/ropegun";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/ropegun";
  return "data";
}

std::string Trimmed(std::string path) {
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  return path;
}
}  // namespace

std::string Application::persistentDataPath() {
  auto& a = A();
  if (a.dataPath.empty()) a.dataPath = Trimmed(DefaultDataPath());
  std::error_code ec;
  std::filesystem::create_directories(a.dataPath, ec);
  return a.dataPath;
}

void Application::SetPersistentDataPath(std::string path) { A().dataPath = Trimmed(std::move(path)); }
bool Application::isPlaying() { return A().playing; }
void Application::SetPlaying(bool playing) { A().playing = playing; }
void Application::Quit() { A().quitRequested = true; }
bool Application::quitRequested() { return A().quitRequested; }
void Application::ClearQuitRequest() { A().quitRequested = false; }

void Application::Reset() {
  auto path = A().dataPath;
  A() = AppState{};
  A().dataPath = path;  // tests point it at their own folder
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::string tmpl = (dir / ("." + path.filename().string() + ".tmpXXXXXX")).string();
  int fd = ::mkstemp(tmpl.data());
  if (fd < 0) throw IOError("Cannot create a temporary file for " + path.string() + ": " + std::strerror(errno));
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      ::unlink(tmpl.c_str());
      throw IOError("Cannot write " + path.string() + ": " + std::strerror(err));
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    const int err = errno;
    ::unlink(tmpl.c_str());
    throw IOError("Cannot write " + path.string() + ": " + std::strerror(err));
  }
  if (::rename(tmpl.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(tmpl.c_str());
    throw IOError("Cannot replace " + path.string() + ": " + std::strerror(err));
  }
  // Make the rename itself durable.
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw IOError("Cannot open " + path.string());
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) throw IOError("Cannot read " + path.string());
  return ss.str();
}

ENGINE_STATIC_RESET(&Application::Reset)

}  // namespace Engine
