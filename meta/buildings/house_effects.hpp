#pragma once
// What a house shows when it is complete: a particle effect and short tweens
// over all its pieces (a scale, a shift, a light band sweeping across). And
// a two-stage tween feedback that content can ask for.
//
// Effects run on the per-frame tween engine and touch the pieces; when the
// house goes before they end, the effector stops them and takes the shine's
// material copies back off the renderers.

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "binding/tweening/easing.hpp"
#include "binding/tweening/tween_handle.hpp"
#include "binding/tweening/tween_runner_base.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/rendering/material.hpp"
#include "engine/rendering/renderer.hpp"
#include "engine/routine.hpp"
#include "framework/core/optional.hpp"
#include "meta/buildings/house.hpp"

namespace Game::Scripts::Runtime::Buildings {

using PieceObjects = std::vector<Engine::Ref<Engine::SceneObject>>;

class HouseEffect : public std::enable_shared_from_this<HouseEffect> {
  ENGINE_TYPE(HouseEffect)
 public:
  virtual ~HouseEffect() = default;
  virtual const Engine::TypeInfo& GetType() const { return StaticType(); }

  void StartEffect(const PieceObjects& objects);
  // Ends a running effect without its completion, and undoes what it
  // leaves on the pieces that would outlive it.
  virtual void Abort();

  Tarnwick::Tweening::Runtime::TweenHandle Handle;

  // Authored.
  float _duration = 0.75f;
  Tarnwick::Tweening::Runtime::EaseAggregator _ease;

 protected:
  // Attaches the effect's update and completion to Handle.
  virtual void OnBeforeEffectStart(const PieceObjects& objects) = 0;
};

class ScalerEffect final : public HouseEffect {
  ENGINE_TYPE(ScalerEffect)
 public:
  const Engine::TypeInfo& GetType() const override { return StaticType(); }
  Engine::Vector3 _endScale{1.3f, 1.3f, 1.3f};

 protected:
  void OnBeforeEffectStart(const PieceObjects& objects) override;

 private:
  std::vector<std::pair<Engine::Ref<Engine::SceneObject>, Engine::Vector3>> starts_;
};

class ShiftPositionEffect final : public HouseEffect {
  ENGINE_TYPE(ShiftPositionEffect)
 public:
  const Engine::TypeInfo& GetType() const override { return StaticType(); }
  Engine::Vector3 _shiftPosition{0.f, 0.75f, 0.f};

 protected:
  void OnBeforeEffectStart(const PieceObjects& objects) override;

 private:
  std::vector<std::pair<Engine::Ref<Engine::SceneObject>, Engine::Vector3>> starts_;
};

class Shiner final : public HouseEffect {
  ENGINE_TYPE(Shiner)
 public:
  static constexpr std::string_view kDirectionVector = "_ShineDirection";
  static constexpr std::string_view kPositionVector = "_ShinePosition";
  static constexpr std::string_view kShineKeyword = "_SHINE_ON";

  const Engine::TypeInfo& GetType() const override { return StaticType(); }
  void Abort() override;

  Engine::Vector3 Start() const { return start_; }
  Engine::Vector3 End() const { return end_; }
  Engine::Material* Copy() const { return copy_.Get(); }

  // Authored.
  Engine::Ref<Engine::Material> _refMaterial;
  Engine::Vector3 _direction{0.5f, 0.5f, 0.5f};
  float _expandBounds = 0.5f;

 protected:
  void OnBeforeEffectStart(const PieceObjects& objects) override;

 private:
  // Takes the copy off every renderer and destroys it.
  void RemoveCopy();

  Engine::Ref<Engine::Material> copy_;
  std::vector<Engine::Ref<Engine::Renderer>> renderers_;
  Engine::Vector3 start_{0.f};
  Engine::Vector3 end_{0.f};
};

class CompleteHouseEffector final : public HouseModule {
  ENGINE_OBJECT(CompleteHouseEffector, HouseModule)
 public:
  CompleteHouseEffector() = default;

  void Init() override {}
  void LateInit() override;
  void OnBuildingCompleted();
  void OnDestroy() override;

  // Authored.
  Tarnwick::Core::Runtime::Optional<Engine::Ref<Engine::ParticleSystem>> _completeFX;
  std::vector<std::shared_ptr<HouseEffect>> _effects;

 private:
  Engine::Ref<ConstructableHouse> house_;
};

class BuildingFeedback final : public Engine::Component {
  ENGINE_OBJECT(BuildingFeedback, Engine::Component)
 public:
  BuildingFeedback() = default;

  void FeedbackRequest();
  void OnDisable() override;

  // Authored.
  Tarnwick::Core::Runtime::Optional<float> _delay;
  Engine::Ref<Tarnwick::Tweening::Runtime::TweenRunnerBase> _feedback;
  Engine::Ref<Tarnwick::Tweening::Runtime::TweenRunnerBase> _normalState;

 private:
  Engine::Routine Feedback();
  void Play(Tarnwick::Tweening::Runtime::TweenRunnerBase* runner, bool thenNormal);

  Engine::RoutineHandle routine_;
  std::unique_ptr<Tarnwick::Tweening::Runtime::ITweenHandleBase> tween_;
};

}  // namespace Game::Scripts::Runtime::Buildings
