/*
 * Keeps two process-wide settings in file-local variables and hands Reset to the static reset
 * hook.
 */
#include "engine/settings.hpp"

#include "engine/player.hpp"

namespace Engine {

namespace {
int g_targetFrameRate = -1;
bool g_multiTouchEnabled = true;
}  // namespace

int Settings::targetFrameRate() { return g_targetFrameRate; }
void Settings::SetTargetFrameRate(int framesPerSecond) { g_targetFrameRate = framesPerSecond; }
bool Settings::multiTouchEnabled() { return g_multiTouchEnabled; }
void Settings::SetMultiTouchEnabled(bool enabled) { g_multiTouchEnabled = enabled; }

// Repeats the initial values above, so a changed default must be edited in both places.
void Settings::Reset() {
  g_targetFrameRate = -1;
  g_multiTouchEnabled = true;
}

ENGINE_STATIC_RESET(&Settings::Reset)

}  // namespace Engine
