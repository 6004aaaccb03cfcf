#pragma once
// The hero's view: a virtual camera follows the pivot node and looks at the
// look-at node, and this module moves both. Every frame it turns the pivot
// toward the current section's enemies (adaptive camera), tilts two offset
// nodes by the drag on the aim panel (offset camera), and turns the hand's
// aiming axis toward the touch (or the screen centre). Once the hero is
// dead, the look-at node goes to whatever killed him.
//
// The section calls OnActorActivated and OnActorDeactivated: the adaptive
// and offset behaviours run only while the hero's section fights (each also
// only when its authored switch is on).

#include "binding/ui/component_reference.hpp"
#include "engine/camera.hpp"
#include "engine/math_types.hpp"
#include "engine/ui/pointer_events.hpp"
#include "engine/virtual_camera.hpp"
#include "gameplay/characters/character.hpp"
#include "gameplay/level/section_actor.hpp"

namespace Game::Scripts::Runtime::Hero {

class Player;
class PlayerWeaponController;

// The box around the live enemies of the current section, which the level's
// sections manager keeps every physics step; the adaptive camera turns
// toward its centre. Centre (0, 0, 0) and size (1, 1, 1) until one is set.
class SectionEnemiesBounds {
 public:
  SectionEnemiesBounds() = delete;
  static const Engine::Bounds& Current();
  static void Set(const Engine::Bounds& bounds);
  static void Reset();
};

class PlayerCamera final : public Characters::CharacterModule, public Level::ISectionActor {
  ENGINE_OBJECT(PlayerCamera, Characters::CharacterModule)
 public:
  // One offset node and the angle the drag gave it.
  struct Axis {
    ENGINE_TYPE(Axis)
   public:
    Engine::Ref<Engine::Transform> transform;
    Engine::Vector2 anglesRange{-25.f, 25.f};  // degrees: minimum, maximum
    Engine::Vector3 rotationAxis{0.f};         // set at Init
    float currentAngle = 0.f;                  // degrees
  };

  PlayerCamera() = default;

  // Authored, in this order.
  Engine::Ref<Engine::Transform> _cameraTargetPivot;
  Engine::Ref<Engine::Transform> _lookAt;
  // None: the main camera.
  Tarnwick::MVVM::Runtime::ComponentReference<Engine::Camera> _cameraRef;
  float _handLerpSpeed = 2.f;  // per second
  bool _useOffsetCamera = false;
  float _cameraOffsetSensitivity = 5.f;  // degrees per pixel of drag per second of frame
  Axis _xAxis;
  Axis _yAxis;
  float _axisLerpSpeed = 10.f;  // per second
  bool _useAdaptiveCamera = false;
  float _adaptiveCameraLerpSpeed = 2.f;  // per second

  Engine::Transform* Follow() const { return _cameraTargetPivot.Get(); }
  Engine::Transform* LookAt() const { return _lookAt.Get(); }
  bool AdaptiveCameraActive() const { return adaptiveActive_ && _useAdaptiveCamera; }
  bool OffsetCameraActive() const { return offsetActive_ && _useOffsetCamera; }
  const Axis& XAxis() const { return _xAxis; }
  const Axis& YAxis() const { return _yAxis; }
  // The ray the hand aims along this frame.
  const Engine::Ray& AimRay() const { return aimRay_; }

  void Init() override;
  void OnSectionEnter(Level::LevelSection& /*section*/) override {}
  void OnSectionExit(Level::LevelSection& /*section*/) override {}
  void OnActorActivated() override;
  void OnActorDeactivated() override;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnPointerDown(const Engine::UI::PointerEventData& data);
  void OnPointerDrag(const Engine::UI::PointerEventData& data);
  void OnPointerUp(const Engine::UI::PointerEventData& data);
  void SetActorActive(bool active);
  // The referenced camera, else the main camera.
  Engine::Camera* SceneCamera();
  void UpdateAxis(Axis& axis, float dt) const;

  Engine::Vector3 lookAtLocalPosition_{0.f};
  Engine::Ref<Player> player_;
  Engine::Ref<PlayerWeaponController> weaponController_;
  Engine::Ref<Engine::Camera> camera_;
  bool adaptiveActive_ = false;
  bool offsetActive_ = false;
  Engine::Ray pointerRay_;
  Engine::Ray aimRay_;
  bool pointerHeld_ = false;
};

// On the virtual camera's object: points it at the live hero's camera nodes
// whenever the hero changes.
class VirtualCameraPlayerBinder final : public Engine::Component {
  ENGINE_OBJECT(VirtualCameraPlayerBinder, Engine::Component)
 public:
  VirtualCameraPlayerBinder() = default;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnHeroChanged(const Engine::Ref<Player>& previous, const Engine::Ref<Player>& hero);
  void Bind(Player* hero);

  Engine::Ref<Engine::VirtualCamera> camera_;
};

}  // namespace Game::Scripts::Runtime::Hero
