#pragma once
// Keys open the chests of the chests room. A dead enemy or a broken cage may
// drop one (KeyDropPoint): it flies to the key display and counts for the
// current level. The display (KeysLabel) shows the keys as icons and fades
// out a while after each change.

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "binding/audio/audio_event.hpp"
#include "binding/components/particles_target_follow.hpp"
#include "binding/models/member_reference.hpp"
#include "binding/models/value_provider.hpp"
#include "binding/ui/data_model_applicator.hpp"
#include "engine/component.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/routine.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "framework/core/optional.hpp"
#include "gameplay/characters/character.hpp"
#include "gameplay/characters/damagable_character.hpp"
#include "meta/common/member_subscription.hpp"
#include "meta/keys/ad_feature_values.hpp"

namespace Game::Scripts::Runtime::Keys {

using AudioEventReference = Tarnwick::MVVM::Runtime::Event<Tarnwick::Core::Runtime::Audio::AudioEventData>;

class KeyDropPoint final : public Engine::Component {
  ENGINE_OBJECT(KeyDropPoint, Engine::Component)
 public:
  // A float in [0, 1], both ends included.
  using Draw = std::function<float()>;

  KeyDropPoint() = default;

  // A key at the position, when the remote rule allows drops and the draw
  // falls below the drop rate. A remote text that cannot be read means no
  // drop (logged).
  bool TryDrop(const Engine::Vector3& position);
  bool TryDrop() { return TryDrop(transform()->position()); }
  // One key now, without the chance test.
  void Drop();

  const AdFeatureValues& Params() const { return params_; }
  // Tests may fix the draw; the engine's shared generator otherwise.
  void SetDraw(Draw draw) { draw_ = std::move(draw); }

  // Authored.
  Tarnwick::MVVM::Runtime::ValueProvider<float> _dropRate{1.f};
  Engine::Ref<Tarnwick::Components::Runtime::ParticlesTargetFollow> _particleFollow;
  Tarnwick::MVVM::Runtime::Property<int> _levelKeys;
  Engine::Ref<Engine::ParticleSystem> _splashFX;
  Tarnwick::Core::Runtime::Optional<AudioEventReference> _dropSound;
  float _dropSoundDelay = 0.f;
  Tarnwick::MVVM::Runtime::Property<std::string> _rawParams;

 private:
  Engine::Routine DropSoundLater();

  AdFeatureValues params_;
  Draw draw_;
};

// Drops a key where its character's hips are when the character dies.
class KeyDropOnDeath final : public Characters::CharacterModule {
  ENGINE_OBJECT(KeyDropOnDeath, Characters::CharacterModule)
 public:
  KeyDropOnDeath() = default;

  void Init() override;
  void OnDestroy() override;

 private:
  void OnDied(const Characters::DamageResult& result);

  Engine::Ref<KeyDropPoint> dropPoint_;
  Engine::Ref<Characters::DamagableCharacter> damagable_;
};

// One key icon.
class KeyLabelElement final : public Engine::Component {
  ENGINE_OBJECT(KeyLabelElement, Engine::Component)
 public:
  KeyLabelElement() = default;

  void SetFilled(bool filled);
  bool Filled() const { return filled_; }

  // Authored.
  Engine::Ref<Engine::UI::Graphic> _inactiveImage;
  Engine::Ref<Engine::UI::Graphic> _activeImage;

 private:
  bool filled_ = false;
};

class KeysLabel final : public Tarnwick::MVVM::Runtime::DataModelApplicator {
  ENGINE_OBJECT(KeysLabel, Tarnwick::MVVM::Runtime::DataModelApplicator)
 public:
  KeysLabel() = default;

  // `count` filled icons; the others stay visible (empty) when `keep`.
  void SetKeysCount(int count, bool keep);
  void ValidateInit();

  void BeforeModelBinded() override;
  References GetUsedMembers() override;
  void AfterModelBinded() override;

  void Awake() override;
  void Update() override;
  void OnDestroy() override { Unsubscribe(); }

  const std::vector<Engine::Ref<KeyLabelElement>>& Elements() const { return elements_; }

  // Authored.
  Tarnwick::MVVM::Runtime::Property<int> _allKeys;
  Tarnwick::MVVM::Runtime::Property<int> _levelKeys;
  bool _alwaysVisible = false;
  float _aliveTime = 2.f;
  float _fadeSpeed = 3.f;
  bool _showAtStart = false;

 private:
  void Refresh();
  void Unsubscribe();

  std::vector<Engine::Ref<KeyLabelElement>> elements_;
  Engine::Ref<Engine::UI::CanvasGroup> canvasGroup_;
  float lastChange_ = std::numeric_limits<float>::lowest();
  bool initialised_ = false;
  MemberSubscription allKeysSubscription_;
  MemberSubscription levelKeysSubscription_;
};

}  // namespace Game::Scripts::Runtime::Keys
