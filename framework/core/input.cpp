/*
 * Samples the mouse into one shared state and answers pointer and swipe queries from it. The
 * static queries pass through EnsureEngine, directly or by way of Swipe or swipeThreshold, so
 * whichever comes first creates the updater. Its Update then refreshes the state, and positions,
 * deltas and swipes reflect what it last stored. Button and key tests, screen conversions and
 * pointerScreenPosition ask the engine directly instead.
 */
#include "framework/core/input.hpp"

#include <algorithm>

#include "engine/math.hpp"
#include "engine/player.hpp"

namespace Tarnwick::Common::Runtime {

ENGINE_REGISTER(Input::Engine, "Tarnwick.Common.Runtime.Input+Engine", "Tarnwick.Common.Runtime")

namespace {

using Engine::Vector2;

struct PointerState {
  Vector2 lastPointerSwipedPosition{0.f};
  Vector2 lastPointerSwipedScreenPosition{0.f};
  float swipeThreshold = 0.01f;
  Vector2 lastPointerPosition{0.f};
  Vector2 lastPointerScreenPosition{0.f};
  Vector2 pointerDelta{0.f};
  Vector2 pointerScreenDelta{0.f};
  Vector2 pointerSwipeDelta{0.f};
  Vector2 pointerSwipeScreenDelta{0.f};
  // Button state as of the last Update; Swipe pairs it with the live state.
  bool pointerPressedLastFrame = false;
  Vector2 pointerOffsetFromCenter{0.f};
  Vector2 pointerPosition{0.f};
  bool created = false;
};

// A function-local static is built on the first call, so it is ready whenever other static code
// asks for it.
PointerState& S() {
  static PointerState state;
  return state;
}

// Replacing the whole state also clears created, so the next query makes a new host.
ENGINE_STATIC_RESET([] { S() = PointerState{}; })

// A headless player set to a zero-sized screen must not divide by zero.
Vector2 ScreenSize() {
  const auto& settings = Engine::Player::Current().settings();
  return {static_cast<float>(std::max(settings.screenWidth, 1)), static_cast<float>(std::max(settings.screenHeight, 1))};
}

Vector2 MousePixels() {
  const Engine::Vector3 m = Engine::Input::mousePosition();
  return {m.x, m.y};
}

}  // namespace

// Inside Input the name Engine means the updater class, so the engine's namespace needs its
// leading colons here.
void Input::EnsureEngine() {
  PointerState& s = S();
  if (s.created) return;
  // Set before the host exists, so a query made while it is being created returns at once instead
  // of creating a second one.
  s.created = true;
  s.swipeThreshold = 0.01f;
  ::Engine::SceneObject* host = ::Engine::SceneObject::Create("input");
  ::Engine::DontDestroyOnLoad(host);
  host->AddComponent<Input::Engine>();
}

void Input::Engine::Update() {
  PointerState& s = S();
  const Vector2 size = ScreenSize();
  const Vector2 mouse = MousePixels();

  // On a 1920 x 1080 screen, pixel (960, 270) becomes (0.5, 0.25).
  s.pointerPosition = Vector2(mouse.x / size.x, mouse.y / size.y);
  // Both deltas must be taken before the last positions are overwritten further down, or they
  // would come out as zero.
  s.pointerDelta = s.pointerPosition - s.lastPointerPosition;
  s.pointerScreenDelta = mouse - s.lastPointerScreenPosition;
  // A press only moves the anchor; the swipe delta is first measured on the next held frame, from
  // the press point.
  if (::Engine::Input::GetMouseButtonDown(0)) {
    s.lastPointerSwipedPosition = s.pointerPosition;
    s.lastPointerSwipedScreenPosition = mouse;
  } else if (::Engine::Input::GetMouseButton(0)) {
    s.pointerSwipeDelta = s.pointerPosition - s.lastPointerSwipedPosition;
    s.lastPointerSwipedPosition = s.pointerPosition;
    s.pointerSwipeScreenDelta = mouse - s.lastPointerSwipedScreenPosition;
    s.lastPointerSwipedScreenPosition = mouse;
  } else if (::Engine::Input::GetMouseButtonUp(0)) {
    // With the button idle no branch runs, so the zeros stay until the next held frame.
    s.pointerSwipeDelta = Vector2(0.f);
    s.pointerSwipeScreenDelta = Vector2(0.f);
  }
  s.lastPointerPosition = s.pointerPosition;
  s.lastPointerScreenPosition = mouse;
  // lastPointerPosition already holds this frame's sample here: (0.5, 0.25) maps to (0, -0.5).
  s.pointerOffsetFromCenter = 2.f * s.lastPointerPosition - Vector2(1.f, 1.f);
  s.pointerPressedLastFrame = ::Engine::Input::GetMouseButton(0);
}

bool Input::PointerPressed() {
  EnsureEngine();
  return ::Engine::Input::GetMouseButtonDown(0);
}
bool Input::PointerPressing() {
  EnsureEngine();
  return ::Engine::Input::GetMouseButton(0);
}
bool Input::PointerUp() {
  EnsureEngine();
  return ::Engine::Input::GetMouseButtonUp(0);
}

bool Input::GetKeyDown(::Engine::KeyCode key) {
  EnsureEngine();
  return ::Engine::Input::GetKeyDown(key);
}
bool Input::GetKey(::Engine::KeyCode key) {
  EnsureEngine();
  return ::Engine::Input::GetKey(key);
}
bool Input::GetKeyUp(::Engine::KeyCode key) {
  EnsureEngine();
  return ::Engine::Input::GetKeyUp(key);
}

// Nothing is clamped: a point outside the screen gives a value outside 0 to 1.
Vector2 Input::ScreenPointToViewport(const Vector2& pixels) {
  EnsureEngine();
  const Vector2 size = ScreenSize();
  return {pixels.x / size.x, pixels.y / size.y};
}

Vector2 Input::ViewportPointToScreen(const Vector2& viewport) {
  EnsureEngine();
  const Vector2 size = ScreenSize();
  return {viewport.x * size.x, viewport.y * size.y};
}

bool Input::Swipe(const Vector2& axis, float threshold) {
  EnsureEngine();
  const PointerState& s = S();
  // Requiring the live button as well ends a swipe at release, even if the updater has not yet
  // sampled it.
  if (!s.pointerPressedLastFrame || !::Engine::Input::GetMouseButton(0)) return false;
  // The axis zeroes the other component, leaving an absolute value: a delta of (-0.03, 0.2) gives
  // 0.03 for the horizontal axis.
  const float along = ::Engine::Math::Magnitude(Vector2(axis.x * s.pointerDelta.x, axis.y * s.pointerDelta.y));
  return ::Engine::Math::Clamp01(threshold) < along;
}

bool Input::HorizontalSwipe(float threshold) { return Swipe(Vector2(1.f, 0.f), threshold); }
bool Input::VerticalSwipe(float threshold) { return Swipe(Vector2(0.f, 1.f), threshold); }
// The magnitude test has already dropped small moves, so with a threshold from 0 to 1 this
// comparison only settles the sign. At 0.01, a delta of -0.03 passes both tests, while 0.03 passes
// the first and fails the second.
bool Input::LeftSwipe(float threshold) { return HorizontalSwipe(threshold) && S().pointerDelta.x < threshold; }
bool Input::RightSwipe(float threshold) { return HorizontalSwipe(threshold) && S().pointerDelta.x > threshold; }
bool Input::UpSwipe(float threshold) { return VerticalSwipe(threshold) && S().pointerDelta.y > threshold; }
bool Input::BottomSwipe(float threshold) { return VerticalSwipe(threshold) && S().pointerDelta.y < threshold; }

bool Input::HorizontalSwipe() { return HorizontalSwipe(swipeThreshold()); }
bool Input::VerticalSwipe() { return VerticalSwipe(swipeThreshold()); }
bool Input::LeftSwipe() { return LeftSwipe(swipeThreshold()); }
bool Input::RightSwipe() { return RightSwipe(swipeThreshold()); }
bool Input::UpSwipe() { return UpSwipe(swipeThreshold()); }
bool Input::BottomSwipe() { return BottomSwipe(swipeThreshold()); }

// The name serves as both the method and the PointerState member, so the two must match. Until the
// first Update a reader returns the member's default.
#define TW_INPUT_READ(Type, field) \
  Type Input::field() {            \
    EnsureEngine();                \
    return S().field;              \
  }
TW_INPUT_READ(Vector2, lastPointerSwipedPosition)
TW_INPUT_READ(Vector2, lastPointerSwipedScreenPosition)
TW_INPUT_READ(float, swipeThreshold)
TW_INPUT_READ(Vector2, lastPointerPosition)
TW_INPUT_READ(Vector2, lastPointerScreenPosition)
TW_INPUT_READ(Vector2, pointerDelta)
TW_INPUT_READ(Vector2, pointerScreenDelta)
TW_INPUT_READ(Vector2, pointerSwipeDelta)
TW_INPUT_READ(Vector2, pointerSwipeScreenDelta)
TW_INPUT_READ(bool, pointerPressedLastFrame)
TW_INPUT_READ(Vector2, pointerOffsetFromCenter)
TW_INPUT_READ(Vector2, pointerPosition)
#undef TW_INPUT_READ

Vector2 Input::pointerScreenPosition() {
  EnsureEngine();
  return MousePixels();
}

}  // namespace Tarnwick::Common::Runtime
