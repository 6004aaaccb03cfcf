#include "app/game/tutorial_aim.hpp"

#include "engine/camera.hpp"
#include "engine/input.hpp"
#include "engine/player.hpp"
#include "engine/ui/pointer_events.hpp"
#include "gameplay/hero/player.hpp"
#include "gameplay/hero/player_weapon_controller.hpp"
#include "meta/tutorials/aim_tutorials.hpp"

namespace Game::Headless {

namespace {

using namespace Game::Scripts::Runtime;

// Frames between two taps: the hand plays its shot first.
constexpr int kFramesBetweenTaps = 12;
// Taps on one hint that hit nothing before the aimer takes over again: a
// stopped game never times out, so a hint the finger cannot follow must not
// hold it for good.
constexpr int kMaxMissedTaps = 3;

struct Finger {
  bool pressed = false;
  int wait = 0;
  int missed = 0;  // taps since the last shot that hit
  bool listening = false;
};

Finger& State() {
  static Finger finger;
  return finger;
}

ENGINE_STATIC_RESET([] { State() = Finger{}; })

bool CanShoot() {
  Hero::Player* hero = Hero::Player::Instance().GetValue().Get();
  Hero::PlayerWeaponController* weapon = hero && !hero->Dead() ? hero->WeaponController() : nullptr;
  return weapon && weapon->CanShoot() && !weapon->LockShoot();
}

}  // namespace

bool TutorialAim::TapPoint(Engine::Vector2& point) {
  Engine::Camera* camera = Engine::Camera::main();
  if (!camera) return false;
  for (const Engine::Ref<Tutorials::DynamicAimTutorial>& ref : Tutorials::DynamicAimTutorial::Enabled()) {
    const Tutorials::DynamicAimTutorial* marker = ref.Get();
    if (!marker || !marker->AimedThisFrame()) continue;
    const Engine::Vector3 screen = camera->WorldToScreenPoint(marker->AimedPoint());
    if (screen.z <= 0.f) continue;  // behind the camera
    point = Engine::Vector2(screen.x, screen.y);
    return true;
  }
  return false;
}

bool TutorialAim::Frame() {
  Finger& finger = State();
  if (!finger.listening) {
    Hero::PlayerWeaponController::ShootRequested.Add([] { State().missed = 0; });
    finger.listening = true;
  }
  if (finger.pressed) {
    Engine::UI::PointerInjector::Release();
    finger.pressed = false;
    finger.wait = kFramesBetweenTaps;
    return true;
  }
  Engine::Vector2 point;
  if (!TapPoint(point)) {
    finger.wait = 0;
    finger.missed = 0;
    return false;
  }
  if (Engine::Input::touchCount() > 0 || finger.missed >= kMaxMissedTaps) return false;
  if (finger.wait > 0) {
    --finger.wait;
    return true;
  }
  if (!CanShoot()) return true;
  Engine::UI::PointerInjector::Press(point);
  finger.pressed = true;
  ++finger.missed;
  return true;
}

}  // namespace Game::Headless
