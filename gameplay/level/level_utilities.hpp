#pragma once
// Small components of level content: size presets for a set of objects, an
// object stretched along its forward axis to the first surface ahead, and
// an impact sound that plays only inside the fighting part of a section.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "binding/audio/audio_event.hpp"
#include "binding/models/member_reference.hpp"
#include "engine/component.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigidbody.hpp"
#include "framework/core/optional.hpp"
#include "gameplay/level/section_actor.hpp"

namespace Game::Scripts::Runtime::Level {

class ObjectResizer final : public Engine::Component {
  ENGINE_OBJECT(ObjectResizer, Engine::Component)
 public:
  struct ResizeElement {
    ENGINE_TYPE(ResizeElement)
   public:
    Engine::Ref<Engine::Transform> _target;
    Engine::Vector3 _size{1.f};
    void Apply() const;
  };
  struct SizeData {
    ENGINE_TYPE(SizeData)
   public:
    std::string Key = "Size";
    std::vector<ResizeElement> Sizes;
    void Apply() const;
  };

  ObjectResizer() = default;

  // Authored, in this order.
  std::int32_t _selectedSize = 0;
  std::vector<SizeData> _sizes;

  // The selected preset; an index outside the presets is logged and changes nothing.
  void Resize();
  // The authoring choices: "<index>: <key>" and the index.
  std::vector<std::pair<std::string, std::int32_t>> GetAllSizeVariables() const;

  void OnEnable() override { Resize(); }
};

class RaycastLenghtAdapter final : public Engine::Component {
  ENGINE_OBJECT(RaycastLenghtAdapter, Engine::Component)
 public:
  RaycastLenghtAdapter() = default;

  // Authored. Hits on the owner's body are not surfaces.
  Engine::Ref<Engine::Rigidbody> _ownerRigidbody;
  Engine::LayerMask _layers;

  // The local z scale becomes the distance to the nearest hit ahead (in the
  // parent's units); no hit, a zero forward or a parent flat along z change nothing.
  void Adapt();
  void OnEnable() override { Adapt(); }

  static constexpr std::size_t kMaxHits = 10;
};

class CollisionSoundInvoker final : public Engine::Component, public ISectionActor {
  ENGINE_OBJECT(CollisionSoundInvoker, Engine::Component)
 public:
  CollisionSoundInvoker() = default;

  // Authored, in this order.
  Engine::Ref<Engine::Rigidbody> _rigidbody;
  Tarnwick::Core::Runtime::Optional<float> _minSpeed;
  float _playDelay = 0.01f;      // seconds between two plays of one sound by anyone
  float _playSelfDelay = 0.1f;   // seconds between two sounds of this object
  Tarnwick::MVVM::Runtime::Event<Tarnwick::Core::Runtime::Audio::AudioEventData> _sound;

  void OnSectionEnter(LevelSection& /*section*/) override { inSection_ = true; }
  void OnSectionExit(LevelSection& /*section*/) override { inSection_ = false; }
  void OnActorActivated() override {}
  void OnActorDeactivated() override { inSection_ = false; }

  void Start() override;
  void OnCollisionEnter(const Engine::Collision& collision) override;

  static void Reset();

 private:
  bool ready_ = false;
  bool inSection_ = false;
  float lastOwnSound_ = 0.f;
};

}  // namespace Game::Scripts::Runtime::Level
