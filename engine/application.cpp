#include "engine/application.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/errors.hpp"
#include "engine/internal/application.hpp"
#include "engine/player.hpp"

namespace Engine {

namespace {
struct AppState {
  std::string dataPath;
  unsigned dataPathGeneration = 1;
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

void Application::SetPersistentDataPath(std::string path) {
  A().dataPath = Trimmed(std::move(path));
  ++A().dataPathGeneration;
}
unsigned Application::dataPathGeneration() { return A().dataPathGeneration; }
bool Application::isPlaying() { return A().playing; }
void Application::SetPlaying(bool playing) { A().playing = playing; }
void Application::Quit() { A().quitRequested = true; }
bool Application::quitRequested() { return A().quitRequested; }
void Application::Internal::ClearQuitRequest() { A().quitRequested = false; }

void Application::Reset() {
  auto path = A().dataPath;
  const unsigned generation = A().dataPathGeneration;
  A() = AppState{};
  A().dataPath = path;
  A().dataPathGeneration = generation;  // tests point it at their own folder
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, FolderSync folderSync) {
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
  if (folderSync == FolderSync::Now) SyncFolder(dir, "the folder of " + path.string());
}

namespace {
std::atomic<std::size_t> g_folderSyncs{0};
}  // namespace

void SyncFolder(const std::filesystem::path& folder, std::string_view what) {
  const auto fail = [&](int err) { throw IOError("Cannot sync " + std::string(what) + ": " + std::strerror(err)); };
  g_folderSyncs.fetch_add(1, std::memory_order_relaxed);
  // A file system that cannot sync folders says so with EINVAL; anything else
  // is a failure the caller must hear of.
  const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) fail(errno);
  const int synced = ::fsync(dfd);
  const int syncError = errno;
  ::close(dfd);
  if (synced != 0 && syncError != EINVAL && syncError != ENOTSUP) fail(syncError);
}

std::size_t FolderSyncCount() { return g_folderSyncs.load(std::memory_order_relaxed); }

bool IsTemporaryFileName(std::string_view name) {
  // mkstemp's six characters follow ".tmp" at the very end.
  constexpr std::size_t kRandom = 6;
  constexpr std::string_view kMark = ".tmp";
  if (name.size() < 1 + 1 + kMark.size() + kRandom || name.front() != '.') return false;
  const std::string_view tail = name.substr(name.size() - kRandom);
  if (name.substr(name.size() - kRandom - kMark.size(), kMark.size()) != kMark) return false;
  return std::all_of(tail.begin(), tail.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

namespace {

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a file";
}

// Closes on every way out.
struct FileDescriptor {
  int fd;
  ~FileDescriptor() { ::close(fd); }
};

// Whether a failed open's path is known to be free: nothing there, not even
// a dangling link (which the open also reports as missing).
bool NothingAt(const std::filesystem::path& path, int openError) {
  return (openError == ENOENT || openError == ENOTDIR) && !MayExist(path);
}

// False when nothing lies at the path and the caller takes that (ifPresent).
template <typename Bytes>
bool ReadWhole(const std::filesystem::path& path, Bytes& out, std::size_t maxBytes, bool ifPresent = false) {
  // Non-blocking, so that opening a FIFO does not wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    const int err = errno;
    if (ifPresent && NothingAt(path, err)) return false;
    throw IOError("Cannot open " + path.string() + ": " + std::strerror(err));
  }
  const FileDescriptor closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) throw IOError("Cannot read " + path.string() + ": " + std::strerror(errno));
  if (!S_ISREG(info.st_mode)) throw IOError("Cannot read " + path.string() + ": it is " + KindOf(info.st_mode) + ", not a file");
  const auto tooLarge = [&] {
    return IOError("Cannot read " + path.string() + ": it is larger than " + std::to_string(maxBytes) + " bytes");
  };
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) throw tooLarge();
  out.clear();
  out.resize(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  for (;;) {
    if (done == out.size()) {
      // The file grew, or reports no size (as /proc files do); one byte past
      // the cap tells a file of exactly maxBytes from a larger one.
      if (done > maxBytes) throw tooLarge();
      const std::size_t past = maxBytes < SIZE_MAX ? maxBytes + 1 : maxBytes;
      out.resize(std::min(out.size() + 4096, past));
    }
    const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw IOError("Cannot read " + path.string() + ": " + std::strerror(errno));
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (done > maxBytes) throw tooLarge();
  out.resize(done);
  return true;
}

}  // namespace

void ReadFileInto(const std::filesystem::path& path, std::vector<std::uint8_t>& out, std::size_t maxBytes) {
  ReadWhole(path, out, maxBytes);
}

bool ReadFileIfPresent(const std::filesystem::path& path, std::vector<std::uint8_t>& out, std::size_t maxBytes) {
  return ReadWhole(path, out, maxBytes, true);
}

std::string ReadFile(const std::filesystem::path& path, std::size_t maxBytes) {
  std::string out;
  ReadWhole(path, out, maxBytes);
  return out;
}

bool MayExist(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

namespace {
// Puts a file at the first free name of "<name>.bad", "<name>.bad.2", ... in
// its folder. place(aside) makes the file appear there and must fail with
// EEXIST, never replace, when the name is taken.
template <typename Place>
std::filesystem::path PlaceAside(const std::filesystem::path& path, const char* verb, Place&& place) {
  constexpr int kMostCopies = 1000;
  for (int copy = 1; copy <= kMostCopies; ++copy) {
    std::filesystem::path aside = path;
    aside += copy == 1 ? std::string(".bad") : ".bad." + std::to_string(copy);
    const int err = place(aside);
    if (err == 0) return aside;
    if (err == EEXIST) continue;
    throw IOError(std::string("Cannot ") + verb + " " + path.string() + " aside: " + std::strerror(err));
  }
  throw IOError(std::string("Cannot ") + verb + " " + path.string() + " aside: " + std::to_string(kMostCopies) +
                " damaged copies are kept already");
}
}  // namespace

std::filesystem::path MoveAside(const std::filesystem::path& path) {
  return PlaceAside(path, "move", [&](const std::filesystem::path& aside) -> int {
    // Never over an earlier copy: the rename itself refuses a taken name.
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without that rename: a hard link fails on a taken name too.
    if (::link(path.c_str(), aside.c_str()) != 0) return errno;
    if (::unlink(path.c_str()) != 0) {
      const int err = errno;
      ::unlink(aside.c_str());
      return err;
    }
    return 0;
  });
}

std::filesystem::path CopyAside(const std::filesystem::path& path, std::string_view bytes) {
  // The copy is written and synced under a temporary name first, then linked
  // to its free name, so a half-written copy never stands as a kept one.
  const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  std::string tmpl = (dir / ("." + path.filename().string() + ".tmpXXXXXX")).string();
  const int fd = ::mkstemp(tmpl.data());
  if (fd < 0) throw IOError("Cannot copy " + path.string() + " aside: " + std::strerror(errno));
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  int err = 0;
  while (left > 0 && err == 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno != EINTR) err = errno;
      continue;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err != 0) {
    ::unlink(tmpl.c_str());
    throw IOError("Cannot copy " + path.string() + " aside: " + std::strerror(err));
  }
  try {
    auto aside = PlaceAside(path, "copy", [&](const std::filesystem::path& name) -> int {
      return ::link(tmpl.c_str(), name.c_str()) == 0 ? 0 : errno;
    });
    ::unlink(tmpl.c_str());
    return aside;
  } catch (...) {
    ::unlink(tmpl.c_str());
    throw;
  }
}

ENGINE_STATIC_RESET(&Application::Reset)

}  // namespace Engine
