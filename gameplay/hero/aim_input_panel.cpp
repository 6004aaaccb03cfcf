/*
 * Turns the pointer callbacks of one live panel into static events, so listeners need no reference
 * to the panel. Awake claims the live slot, and each handler checks it before raising anything. A
 * press flag, set on down and cleared on up or disable, decides whether a move is also raised as a
 * drag.
 */
#include "gameplay/hero/aim_input_panel.hpp"

#include "engine/errors.hpp"
#include "engine/player.hpp"

namespace Game::Scripts::Runtime::Hero {

ENGINE_REGISTER(AimInputPanel, "Game.Scripts.Runtime.Hero.AimInputPanel", "Game.Scripts.Runtime")

AimInputPanel::PointerEventCallback AimInputPanel::PointerDown;
AimInputPanel::PointerEventCallback AimInputPanel::PointerUp;
AimInputPanel::PointerEventCallback AimInputPanel::PointerMove;
AimInputPanel::PointerEventCallback AimInputPanel::PointerDrag;

namespace {
// A handle: a panel destroyed with its scene (a level reload) reads as none.
Engine::Ref<AimInputPanel> g_live;
}  // namespace

// Statics outlast a scene, so the live panel and all four listener lists are emptied together.
ENGINE_STATIC_RESET([] {
  g_live.Reset();
  AimInputPanel::PointerDown.Clear();
  AimInputPanel::PointerUp.Clear();
  AimInputPanel::PointerMove.Clear();
  AimInputPanel::PointerDrag.Clear();
})

AimInputPanel* AimInputPanel::Live() { return g_live.Get(); }

void AimInputPanel::Awake() {
  // Throws before g_live is written, so the earlier panel keeps the slot and this one fails IsLive
  // in every handler.
  if (AimInputPanel* other = Live(); other && other != this)
    throw Engine::InvalidOperationError("There is already a live AimInputPanel (on " + other->gameObject()->name() +
                                        "); only one aim panel may exist at a time.");
  g_live = this;
}

// Moves after the panel is enabled again are no drags until a new press.
void AimInputPanel::OnDisable() { pressed_ = false; }

void AimInputPanel::OnDestroy() {
  // A rejected second panel is destroyed too, and must not clear the slot of the live one.
  if (g_live.Get() == this) g_live.Reset();
}

void AimInputPanel::OnPointerDown(Engine::UI::PointerEventData& data) {
  if (!IsLive()) return;
  pressed_ = true;
  PointerDown.Raise(data);
}

void AimInputPanel::OnPointerUp(Engine::UI::PointerEventData& data) {
  if (!IsLive()) return;
  // Released even when a listener throws: the next move is no drag.
  struct Release {
    bool& pressed;
    ~Release() { pressed = false; }
  } release{pressed_};
  // Listeners still see Pressed() as true during this event; the flag falls when `release` leaves
  // scope.
  PointerUp.Raise(data);
}

void AimInputPanel::OnPointerMove(Engine::UI::PointerEventData& data) {
  if (!IsLive()) return;
  PointerMove.Raise(data);
  // A move while pressed raises both events, PointerMove first; PointerMove listeners therefore
  // run before the drag's.
  if (pressed_) PointerDrag.Raise(data);
}

}  // namespace Game::Scripts::Runtime::Hero
