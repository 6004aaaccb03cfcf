#pragma once
// The rope gun on the weapon model in the hero's hand. Each MakeConnection is
// one shot, and shots come in pairs:
// - the first takes a rope from the pool and ties it from the muzzle to the
//   hit, open (not finite) and without attraction: the gun holds it;
// - the second ties that rope between the new hit and the first one, finite
//   and attracting, and the gun lets go of it.
// While it holds no rope the gun may show a preview anchor on the muzzle.
// The gun is itself a rope agent, so the rope end at the muzzle takes the
// gun's look (no anchor model, thin, at the muzzle's very point).

#include "binding/tweening/tween.hpp"
#include "binding/tweening/tween_handle.hpp"
#include "engine/component.hpp"
#include "engine/content.hpp"
#include "engine/event.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/physics/physics_types.hpp"
#include "engine/rendering/skinned_mesh_renderer.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "framework/core/optional.hpp"
#include "framework/pooling/pool_object.hpp"
#include "gameplay/characters/character_sound.hpp"
#include "gameplay/hero/weapon_item_component.hpp"
#include "gameplay/ropes/rope.hpp"

namespace Game::Scripts::Runtime::Hero {

class GunComponent final : public Engine::Component, public Ropes::IRopeAgent {
  ENGINE_OBJECT(GunComponent, Engine::Component)
 public:
  GunComponent() = default;
  ~GunComponent() override;

  // Authored, in this order.
  Tarnwick::Pooling::Runtime::PoolObjectReference<Ropes::Rope> _ropes;
  // The muzzle: its position and forward axis make the gun's own attach point.
  Engine::Ref<Engine::Transform> _connectionPoint;
  Engine::Ref<Engine::Transform> _shootFXParent;
  Characters::OptionalAudioEvent _shootSound;
  Tarnwick::Core::Runtime::Optional<Engine::Ref<Engine::UI::Text>> _clipIndicator;
  bool _useSliderFeedback = false;
  Engine::Ref<Engine::UI::Slider> _slider;
  Engine::Ref<Engine::UI::Image> _fillImage;
  Tarnwick::Tweening::Runtime::BaseTweenData _sliderTweenData;
  bool _useShootBlendShape = false;
  Engine::Ref<Engine::SkinnedMeshRenderer> _renderer;
  std::int32_t _shapeIndex = 0;
  Tarnwick::Tweening::Runtime::BaseTweenData _blendShapeTweenData = Tarnwick::Tweening::Runtime::BaseTweenData::Default();
  Engine::Ref<Ropes::RopeSkin> _skin;

  // Raised at the end of every shot: the gun's own, then the static one.
  Engine::Event<> Shooted;
  static Engine::Event<> sShooted;

  // One shot at a hit of the weapon controller's cast; returns the rope the
  // shot used (held after a first shot, let go after a second). Throws
  // InvalidOperationError without a skin; a rope that fails to tie goes back
  // to its pool and the error reaches the caller.
  Ropes::Rope* MakeConnection(const Engine::RaycastHit& hit);

  // The weapon model on the same object; none for a gun outside any weapon.
  WeaponItemComponent* ItemComponent() const { return itemComponent_.Get(); }
  // The rope held after a first shot; none otherwise.
  Ropes::Rope* CurrentRope() const { return currentRope_.Get(); }
  // The preview anchor on the muzzle, while it exists.
  Ropes::AnchorPoint* PreviewAnchor() const { return previewAnchor_.Get(); }
  Engine::ParticleSystem* ShotEffect() const { return shotEffect_.Get(); }
  Engine::ParticleSystem* ConnectionEffect() const { return connectionEffect_.Get(); }

  // Shows the preview anchor while no rope is held, on a weapon model, when
  // the skin always shows anchors (the gun's own rope ends show none).
  void TryPrespawnAnchorPoint();
  void DestroyPrespawnedAnchorPoint();
  // The text of an enabled clip indicator becomes the value.
  void SetClipIndicatorValue(int value);

  // The gun's own attach point: static, on the muzzle, facing along it.
  Ropes::ConnectionPoint OwnConnectionPoint() const;

  // As a rope agent.
  Ropes::IRopeAgent* GetRopetAgent() override { return this; }
  Ropes::ConnectionConfig ConnectionConfig() const override { return Ropes::ConnectionConfig(false, 0.1f, 0.f); }
  void RegisterRope(Ropes::Rope&, const Ropes::RopeConnectionPair&, const Ropes::ConnectedPoint&, bool) override {}
  void UnregisterRope(Ropes::Rope&, const Ropes::RopeConnectionPair&, const Ropes::ConnectedPoint&) override {}

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  Engine::Transform* Muzzle() const;
  // Stage 0: the preview model, 1: the model of a held rope.
  void SetupAnchor(Ropes::AnchorPoint& anchor, int stage) const;
  void PlayShotFeedback();
  Ropes::Rope* FirstShot(const Ropes::ConnectionPoint& hitPoint, Ropes::RopeSkin& skin);
  Ropes::Rope* SecondShot(Ropes::Rope& rope, const Ropes::ConnectionPoint& hitPoint);
  void OnHeldRopeDestroyed(Ropes::Rope& rope);
  void ReleaseHeldRope();

  Engine::Ref<WeaponItemComponent> itemComponent_;
  Engine::Ref<Engine::ParticleSystem> shotEffect_;
  Engine::Ref<Engine::ParticleSystem> connectionEffect_;
  Engine::Ref<Engine::SceneObject> connectionEffectObject_;
  Tarnwick::Tweening::Runtime::TweenHandle blendShapeTween_;
  Tarnwick::Tweening::Runtime::TweenHandle sliderTween_;
  Engine::Ref<Ropes::Rope> currentRope_;
  Engine::Ref<Ropes::AnchorPoint> previewAnchor_;
};

}  // namespace Game::Scripts::Runtime::Hero
