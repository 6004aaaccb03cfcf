/*
 * Keeps the clipboard text in one process-wide string behind a mutex that reads, writes and the
 * static reset all take.
 */
#include "engine/ui/clipboard.hpp"

#include <mutex>

#include "engine/player.hpp"

namespace Engine {

namespace {
std::mutex& Mutex() {
  static std::mutex mutex;
  return mutex;
}
std::string& Buffer() {
  static std::string buffer;
  return buffer;
}
}  // namespace

ENGINE_STATIC_RESET([] {
  std::lock_guard lock(Mutex());
  Buffer().clear();
})

std::string GUIUtility::systemCopyBuffer() {
  std::lock_guard lock(Mutex());
  // Copied while the lock is held, so later writes leave the caller's text alone.
  return Buffer();
}

void GUIUtility::SetSystemCopyBuffer(std::string text) {
  std::lock_guard lock(Mutex());
  Buffer() = std::move(text);
}

}  // namespace Engine
