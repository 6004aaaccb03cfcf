/*
 * Answers screen queries from the current player's settings on each call, with one shared override
 * for the safe area that holds until it is reset.
 */
#include "engine/ui/screen.hpp"

#include <optional>

#include "engine/player.hpp"

namespace Engine {

namespace {
std::optional<Rect> g_safeArea;
}  // namespace

ENGINE_STATIC_RESET([] { g_safeArea.reset(); })

int Screen::width() { return Player::Current().settings().screenWidth; }
int Screen::height() { return Player::Current().settings().screenHeight; }
float Screen::dpi() { return Player::Current().settings().dpi; }

Rect Screen::safeArea() {
  if (g_safeArea) return *g_safeArea;
  // Built anew each time, so it follows the player's size.
  return Rect{0.f, 0.f, static_cast<float>(width()), static_cast<float>(height())};
}

void Screen::SetSafeArea(const Rect& area) { g_safeArea = area; }
void Screen::ResetSafeArea() { g_safeArea.reset(); }

}  // namespace Engine
