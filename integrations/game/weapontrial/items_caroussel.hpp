#pragma once
// The weapon trial carousel: the trial weapons as pooled cells on an
// ellipse, spun for a random time on real time (the game is paused) once no
// full-screen ad is on screen, then settled with the winner exactly in front.

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "binding/models/member_reference.hpp"
#include "binding/tweening/tween_runner_base.hpp"
#include "binding/audio/audio_event.hpp"
#include "engine/animation_curve.hpp"
#include "engine/component.hpp"
#include "engine/event.hpp"
#include "engine/routine.hpp"
#include "framework/core/optional.hpp"
#include "framework/pooling/component_pool.hpp"
#include "meta/weapontrial/caroussel_element.hpp"
#include "meta/weapontrial/caroussel_motion.hpp"
#include "meta/weapontrial/try_weapon_processor.hpp"
#include "platform/haptics/haptics.hpp"

namespace Game::Scripts::Runtime::WeaponTrial {

class TryWeaponMenu;

class ItemsCaroussel final : public Engine::Component {
  ENGINE_OBJECT(ItemsCaroussel, Engine::Component)
 public:
  using AudioEventReference = Tarnwick::MVVM::Runtime::Event<Tarnwick::Core::Runtime::Audio::AudioEventData>;
  static constexpr std::string_view kAlreadyRotating = "ItemsCaroussel: a rotation is already running";

  // Draw order: the deeper cell (larger local z, the front being -z) first.
  struct ElementDepthComparer {
    bool operator()(const CarousselElement* a, const CarousselElement* b) const;
  };

  // Finds the processor, makes the cell pool and takes the cells placed under
  // the elements' parent into it.
  void Init(TryWeaponMenu* menu);
  // The trial weapons as closed cells, laid out at angle 0. The processor's
  // list is taken once: each listing advances its tag selector.
  void SetupItems();
  void RevealItems();
  // Throws InvalidOperationError while a rotation runs (that one goes on).
  // Without cells nothing turns and RotationEnded is not raised.
  void StartRotation();
  void StopRotation();
  bool IsRotating() const { return rotation_.IsRunning(); }

  // Lays the cells out at the offset (degrees); the front cell and its index,
  // none and -1 without cells.
  std::pair<CarousselElement*, int> UpdateItemsPositions(float angleOffset);
  // The active cells, in the order they were taken.
  const std::vector<Engine::Ref<CarousselElement>>& Elements() const;

  // The cell that won.
  Engine::Event<CarousselElement*> RotationEnded;

  void OnEnable() override { StopRotation(); }
  void OnDestroy() override;

  // Authored.
  Engine::Ref<CarousselElement> _carousselElementTemplate;
  Engine::Ref<Engine::Transform> _elementsParent;
  Engine::AnimationCurve _angularSpeedCurve = Engine::AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
  float _angularSpeed = 30.f;                   // degrees per second
  Engine::Vector2 _durationRange{2.f, 4.f};     // seconds
  Engine::Vector2 _elementsScaleRange{0.3f, 1.f};
  Engine::Vector2 _yOffsetRange{300.f, 0.f};
  float _spinUpTime = 0.5f;                     // seconds of the settle
  Engine::Vector2 _radiusRange{400.f, 600.f};
  Engine::Ref<Tarnwick::Tweening::Runtime::TweenRunnerBase> _dingleThingyTweenRunner;
  Tarnwick::Core::Runtime::Optional<Platform::Haptics::HapticPreset> _tickHaptic;
  Tarnwick::Core::Runtime::Optional<Platform::Haptics::HapticPreset> _completeHaptic;
  Tarnwick::Core::Runtime::Optional<AudioEventReference> _tickSound;
  Tarnwick::Core::Runtime::Optional<AudioEventReference> _completeSound;
  float _debugRotation = 0.f;  // a preview angle for content editing only

 private:
  using Pool = Tarnwick::Pooling::Runtime::ComponentRecordPool<CarousselElement>;

  Engine::Routine Rotate();
  CarousselShape Shape() const;
  void PlayTick();
  void PlayComplete();

  Engine::Ref<TryWeaponProcessor> processor_;
  Engine::Ref<TryWeaponMenu> menu_;
  std::unique_ptr<Pool> pool_;
  Engine::RoutineHandle rotation_;
  CarousselSpin spin_;
  // Reused by every layout; holds pointers only within one call.
  std::vector<CarousselElement*> drawOrder_;
};

}  // namespace Game::Scripts::Runtime::WeaponTrial
