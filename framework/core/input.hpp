#pragma once
// The game's single view of the primary pointer (mouse button 0, or the first
// touch as the engine reports it). A persistent updater on "input", created
// when the class is first used, samples the pointer once per frame; it runs
// among the other components' Update calls, so a reader in its own Update may
// see this frame's values or the previous frame's.
//
// Two coordinate systems: normalised (0 to 1 across the screen's width and
// height) and pixels (origin at the bottom left). Main thread only.

#include "engine/component.hpp"
#include "engine/input.hpp"

namespace Tarnwick::Common::Runtime {

class Input {
 public:
  Input() = delete;

  // The per-frame updater.
  class Engine final : public ::Engine::Component {
    ENGINE_OBJECT(Engine, ::Engine::Component)
   public:
    void Update() override;
  };

  static bool PointerPressed();   // button went down this frame
  static bool PointerPressing();  // button held
  static bool PointerUp();        // button went up this frame

  static bool GetKeyDown(::Engine::KeyCode key);
  static bool GetKey(::Engine::KeyCode key);
  static bool GetKeyUp(::Engine::KeyCode key);

  static ::Engine::Vector2 ScreenPointToViewport(const ::Engine::Vector2& pixels);
  static ::Engine::Vector2 ViewportPointToScreen(const ::Engine::Vector2& viewport);

  // The absolute movement along the axis since the previous update exceeds
  // the threshold clamped to [0, 1], while the button was held then and now.
  static bool HorizontalSwipe(float threshold);
  static bool VerticalSwipe(float threshold);
  // The direction tests compare the signed delta with the unclamped threshold.
  static bool LeftSwipe(float threshold);
  static bool RightSwipe(float threshold);
  static bool UpSwipe(float threshold);
  static bool BottomSwipe(float threshold);
  // The same with swipeThreshold.
  static bool HorizontalSwipe();
  static bool VerticalSwipe();
  static bool LeftSwipe();
  static bool RightSwipe();
  static bool UpSwipe();
  static bool BottomSwipe();

  // The sampled state (see the updater).
  static ::Engine::Vector2 lastPointerSwipedPosition();        // normalised, at the last press or held frame
  static ::Engine::Vector2 lastPointerSwipedScreenPosition();  // pixels
  static float swipeThreshold();                               // normalised; 0.01
  static ::Engine::Vector2 lastPointerPosition();              // normalised, end of the previous update
  static ::Engine::Vector2 lastPointerScreenPosition();        // pixels
  static ::Engine::Vector2 pointerDelta();                     // normalised, since the previous update
  static ::Engine::Vector2 pointerScreenDelta();               // pixels
  static ::Engine::Vector2 pointerSwipeDelta();                // normalised, per held frame; zero after release
  static ::Engine::Vector2 pointerSwipeScreenDelta();          // pixels
  static bool pointerPressedLastFrame();
  static ::Engine::Vector2 pointerOffsetFromCenter();  // -1 to 1 on each axis
  static ::Engine::Vector2 pointerPosition();          // normalised
  // The engine's current pointer position in pixels (not sampled).
  static ::Engine::Vector2 pointerScreenPosition();

 private:
  static void EnsureEngine();
  static bool Swipe(const ::Engine::Vector2& axis, float threshold);
};

}  // namespace Tarnwick::Common::Runtime
