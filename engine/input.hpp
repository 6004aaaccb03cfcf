#pragma once
// The engine's input: touches, the mouse and the keyboard, as seen during one
// frame. A headless player has no devices, so tests and tools script it: every
// Set... call describes the state from the next frame on, and the "down" and
// "up" queries are true only during the frame in which the change took effect.
//
// Positions are screen pixels, origin at the bottom left; the screen's size is
// the player's setting (PlayerSettings::screenWidth and screenHeight).

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math_types.hpp"
#include "engine/type_builder.hpp"

namespace Engine {

// The engine's key codes (values as the engine numbers them; authored content
// names them).
enum class KeyCode : std::int32_t {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,  // also the phone's back key
  Space = 32,
  Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Delete = 127,
  UpArrow = 273, DownArrow, RightArrow, LeftArrow,
  F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  LeftShift = 304,
  LeftControl = 306,
  Menu = 319,
  Mouse0 = 323, Mouse1, Mouse2,
};
ENGINE_ENUM_TYPE(KeyCode)

enum class TouchPhase : std::int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };
ENGINE_ENUM_TYPE(TouchPhase)

struct Touch {
  int fingerId = 0;
  Vector2 position{0.f};       // pixels
  Vector2 deltaPosition{0.f};  // pixels since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // Pixels (x, y, 0).
  static Vector3 mousePosition();
  // Buttons 0 (left / primary), 1 (right), 2 (middle); other numbers read false.
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);

  static bool GetKeyDown(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // Any key or mouse button held / gone down this frame.
  static bool anyKey();
  static bool anyKeyDown();

  static int touchCount();
  // Throws ArgumentOutOfRangeError outside [0, touchCount).
  static Touch GetTouch(int index);
  static bool touchSupported() { return true; }

  // --- scripting, for the frames to come (tests and tools) ---
  static void SetMousePosition(const Vector2& pixels);
  static void SetMouseButton(int button, bool held);
  static void SetKey(KeyCode key, bool held);
  // The touches of the next frame, in order; an empty list lifts every finger.
  static void SetTouches(std::span<const Touch> touches);

  static void Reset();
};

}  // namespace Engine
