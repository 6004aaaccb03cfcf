/*
 * Fires ropes in two shots. The first takes a rope from the pool, ties it from the muzzle to the
 * hit and keeps it as the held rope with attraction off; the second ties that same rope between
 * the new hit and the old one, switches attraction on and lets go of it. MakeConnection picks the
 * shot by whether a held rope is still tied. Between shots a preview anchor may sit on the muzzle,
 * and each shot plays particles, tweens and a sound before the events are raised.
 */
#include "gameplay/hero/gun_component.hpp"

#include <charconv>
#include <string_view>

#include "binding/tweening/value_module.hpp"
#include "engine/errors.hpp"
#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/player.hpp"
#include "engine/routine.hpp"

namespace Game::Scripts::Runtime::Hero {

using Ropes::AnchorPoint;
using Ropes::ConnectionPoint;
using Ropes::Rope;
using Ropes::RopeSkin;
using Tarnwick::Tweening::Runtime::BaseTweenData;
using Tarnwick::Tweening::Runtime::Tween;
using Tarnwick::Tweening::Runtime::TweenHandle;
using Tarnwick::Tweening::Runtime::UpdateType;
using Tarnwick::Tweening::Runtime::ValueModule;

ENGINE_REGISTER(GunComponent, "Game.Scripts.Runtime.Hero.GunComponent", "Game.Scripts.Runtime",
                .Implements<Ropes::IRopeAgent>()
                .Implements<Ropes::IRopeAgentProvider>()
                .Field("_ropes", &GunComponent::_ropes)
                .Field("_connectionPoint", &GunComponent::_connectionPoint)
                .Field("_shootFXParent", &GunComponent::_shootFXParent)
                .Field("_shootSound", &GunComponent::_shootSound)
                .Field("_clipIndicator", &GunComponent::_clipIndicator)
                .Field("_useSliderFeedback", &GunComponent::_useSliderFeedback)
                .Field("_slider", &GunComponent::_slider)
                .Field("_fillImage", &GunComponent::_fillImage)
                .Field("_sliderTweenData", &GunComponent::_sliderTweenData)
                .Field("_useShootBlendShape", &GunComponent::_useShootBlendShape)
                .Field("_renderer", &GunComponent::_renderer)
                .Field("_shapeIndex", &GunComponent::_shapeIndex)
                .Field("_blendShapeTweenData", &GunComponent::_blendShapeTweenData)
                .Field("_skin", &GunComponent::_skin))

Engine::Event<> GunComponent::sShooted;
ENGINE_STATIC_RESET([] { GunComponent::sShooted.Clear(); })

namespace {

// How long the muzzle's anchor stays hidden after a first shot (scaled seconds).
constexpr float kHiddenAnchorSeconds = 0.2f;

Engine::ParticleSystem* EffectOf(Engine::SceneObject* made) {
  return made ? made->GetComponentInChildren<Engine::ParticleSystem>(true) : nullptr;
}

// A shot animation: progress from 0 to 1 handed to `set` on every update;
// resetting it hands 0 back.
TweenHandle Feedback(const BaseTweenData& data, std::function<void(float)> set) {
  // Plain linear interpolation from 0 to 1; for example, t = 0.25 hands 0.25 to `set`.
  return Tween::Create(data).AddModule(ValueModule<float>::Get(
      [] { return 0.f; }, std::move(set), [](float from, float to, float t) { return from + (to - from) * t; }, 1.f));
}

void Restart(TweenHandle& running, TweenHandle next) {
  // Values are reset before the stop, because the reset acts only on a live tween. Without it the
  // new animation would begin from wherever the old one had left the weight or slider.
  running.ResetValuesIfAlive();
  running.StopIfAlive();
  running = std::move(next);
  running.Push(UpdateType::Update);
}

// Both parameters are copies because the routine outlives its caller. The reference lets a model
// destroyed during the wait be skipped.
Engine::Routine ShowAgainLater(Engine::Ref<Engine::SceneObject> model, bool wasActive) {
  co_await Engine::Seconds(kHiddenAnchorSeconds);
  if (Engine::SceneObject* m = model.Get()) m->SetActive(wasActive);
}

}  // namespace

GunComponent::~GunComponent() = default;

Engine::Transform* GunComponent::Muzzle() const {
  Engine::Transform* muzzle = _connectionPoint.Get();
  // Falls back to the gun's own transform, so callers get a usable muzzle even when none is
  // authored.
  return muzzle ? muzzle : transform();
}

ConnectionPoint GunComponent::OwnConnectionPoint() const {
  Engine::Transform* muzzle = Muzzle();
  return ConnectionPoint::Static(muzzle, muzzle->position(), muzzle->forward());
}

void GunComponent::Awake() {
  itemComponent_ = GetComponent<WeaponItemComponent>();
  if (!_connectionPoint.Get())
    Engine::Debug::LogError("The gun " + gameObject()->name() + " has no muzzle (_connectionPoint): ropes start at the gun.",
                            this);
  const RopeSkin* skin = _skin.Get();
  if (!skin) return;
  if (const Engine::Prefab* fx = skin->ShootFX()) {
    // This effect hangs from the gun or its authored parent, while the connection effect below has
    // no parent, as it is moved to each hit point.
    Engine::Transform* parent = _shootFXParent.Get() ? _shootFXParent.Get() : transform();
    shotEffect_ = EffectOf(Engine::Instantiate(fx, parent->position(), parent->rotation(), parent));
  }
  if (const Engine::Prefab* fx = skin->RopeConnectionFX()) {
    Engine::SceneObject* made = Engine::Instantiate(fx);
    connectionEffectObject_ = made;
    connectionEffect_ = EffectOf(made);
  }
}

// Awake has to come first: it finds the item component, without which no preview is made.
void GunComponent::Start() { TryPrespawnAnchorPoint(); }

void GunComponent::OnDestroy() {
  blendShapeTween_.StopIfAlive();
  sliderTween_.StopIfAlive();
  // Not a child of the gun: it would outlive it.
  if (Engine::SceneObject* fx = connectionEffectObject_.Get()) Engine::Destroy(fx);
  DestroyPrespawnedAnchorPoint();
  // A held rope must not call back into a gun that is gone; whoever destroys
  // the gun ends that rope first (the weapon controller does).
  if (Rope* rope = currentRope_.Get()) rope->ConnectionDestroyed.Remove(this, &GunComponent::OnHeldRopeDestroyed);
  currentRope_.Reset();
}

// Preview anchor

void GunComponent::TryPrespawnAnchorPoint() {
  // No preview while a rope is held, since that rope's own anchor already sits on the muzzle.
  if (currentRope_.Get() || !itemComponent_.Get()) return;
  DestroyPrespawnedAnchorPoint();
  RopeSkin* skin = _skin.Get();
  if (!skin) return;
  // Either the skin or the connection settings can ask for the preview; one of them is enough.
  if (!skin->AlwaysShowAnchorPoint() && !ConnectionConfig().ShowAnchorPoint) return;
  AnchorPoint* anchor = Rope::CreateAnchor(*skin, OwnConnectionPoint(), false);
  previewAnchor_ = anchor;
  SetupAnchor(*anchor, 0);
}

void GunComponent::DestroyPrespawnedAnchorPoint() {
  if (AnchorPoint* anchor = previewAnchor_.Get()) Engine::Destroy(anchor->gameObject());
  previewAnchor_.Reset();
}

void GunComponent::SetupAnchor(AnchorPoint& anchor, int stage) const {
  const RopeSkin* skin = _skin.Get();
  if (!skin) return;
  // The callers pass stage 0 for the preview and stage 1 for the muzzle end of a first shot. A
  // stage without a model keeps the anchor's current one.
  if (Engine::SceneObject* model = skin->AnchorPointStagesSettings().GetStageInstance(stage))
    anchor.SetCustomModel(model);
  if (Engine::SceneObject* display = anchor.DisplayModel()) {
    Engine::Transform* t = display->transform();
    // Scale and pose are set after the custom model is in place, so that they apply to the model
    // now shown.
    t->SetLocalScale(Engine::Vector3(Rope::GetAnchorPointScale(ConnectionConfig(), *skin, 0.f)));
    t->SetLocalPosition(Engine::Vector3(0.f));
    t->SetLocalRotation(Engine::Math::Identity());
  }
  // Exactly on the muzzle it hangs from.
  anchor.transform()->SetLocalPosition(Engine::Vector3(0.f));
  anchor.transform()->SetLocalRotation(Engine::Math::Identity());
}

// Shots

void GunComponent::PlayShotFeedback() {
  if (Engine::ParticleSystem* fx = shotEffect_.Get()) fx->Play();
  if (_useShootBlendShape)
    Restart(blendShapeTween_, Feedback(_blendShapeTweenData, [renderer = _renderer, index = _shapeIndex](float p) {
              // Progress 0 to 1 becomes a weight of 0 to 100: p = 0.25 gives 25. The renderer is
              // captured as a reference and looked up on each update, so its loss ends the effect
              // quietly.
              if (Engine::SkinnedMeshRenderer* r = renderer.Get()) r->SetBlendShapeWeight(index, p * 100.f);
            }));
  if (_useSliderFeedback)
    Restart(sliderTween_, Feedback(_sliderTweenData, [slider = _slider, fill = _fillImage](float p) {
              if (Engine::UI::Slider* s = slider.Get()) s->SetValue(p);
              if (Engine::UI::Image* i = fill.Get()) i->SetFillAmount(p);
            }));
}

Rope* GunComponent::MakeConnection(const Engine::RaycastHit& hit) {
  RopeSkin* skin = _skin.Get();
  // Checked before any feedback, so a gun without a skin throws without a visible shot. A failure
  // while tying comes later: the muzzle feedback has then played, but the sound and both events
  // are skipped.
  if (!skin) throw Engine::InvalidOperationError("The gun " + gameObject()->name() + " has no rope skin.");
  PlayShotFeedback();
  const ConnectionPoint hitPoint = ConnectionPoint::FromHit(hit, skin->AnchorPointNormalOffset());

  Rope* held = currentRope_.Get();
  // Only a rope that is still tied counts as held, which SecondShot relies on when it reads the
  // connection without a check.
  if (held && !held->CurrentConnection()) {
    // Untied behind the gun's back without telling: start over.
    ReleaseHeldRope();
    held = nullptr;
  }
  Rope* rope = held ? SecondShot(*held, hitPoint) : FirstShot(hitPoint, *skin);

  if (Engine::ParticleSystem* fx = connectionEffect_.Get()) {
    fx->transform()->SetPositionAndRotation(hit.point(), Engine::Math::LookRotation(hit.normal()));
    fx->Play();
  }
  Characters::RaiseSound(_shootSound, this);
  // The old preview goes before listeners run, so a new one made by a listener is kept.
  DestroyPrespawnedAnchorPoint();
  Shooted.Raise();
  sShooted.Raise();
  return rope;
}

Rope* GunComponent::FirstShot(const ConnectionPoint& hitPoint, RopeSkin& skin) {
  DestroyPrespawnedAnchorPoint();
  Rope* rope = _ropes.Get();
  if (!rope) throw Engine::InvalidOperationError("The rope pool of the gun " + gameObject()->name() + " gave no rope.");
  currentRope_ = rope;
  // Subscribed before the tie, so that a rope ended during the tie itself already clears the held
  // reference.
  rope->ConnectionDestroyed.Add(this, &GunComponent::OnHeldRopeDestroyed);
  rope->SetCurrentSkin(&skin);
  rope->transform()->SetPosition(Muzzle()->position());
  // Off until the second shot; a rope tied to the gun at one end should not pull yet.
  rope->SetAttractionEnabled(false);
  // Through the gun, so that the rope lives in the gun's scene.
  rope->transform()->SetParent(transform(), true);
  rope->transform()->SetParent(nullptr, true);
  try {
    rope->MakeConnection(OwnConnectionPoint(), hitPoint, false);
  } catch (...) {
    // The gun lets go before the rope returns to the pool, so the pooled rope carries no listener
    // of this gun and the next shot is a first shot again.
    ReleaseHeldRope();
    rope->ReturnToPool();
    throw;
  }
  // An agent at the hit may have ended the rope already.
  const Ropes::RopeConnectionPair* connection = rope->CurrentConnection();
  // End A is the muzzle, as the tie above passes it first; end B is the hit, which SecondShot
  // reads.
  AnchorPoint* muzzleAnchor = connection ? connection->A.ConnectedAnchor.Get() : nullptr;
  if (muzzleAnchor) {
    SetupAnchor(*muzzleAnchor, 1);
    if (Engine::SceneObject* model = muzzleAnchor->DisplayModel()) {
      // Remembered so that a model that was inactive before the shot is not switched on after the
      // wait.
      const bool wasActive = model->activeSelf();
      model->SetActive(false);
      StartCoroutine(ShowAgainLater(model, wasActive));
    }
  }
  return rope;
}

Rope* GunComponent::SecondShot(Rope& rope, const ConnectionPoint& hitPoint) {
  // Copied before the new tie replaces the connection. With a first hit P and a second hit Q, the
  // rope ends up tied from Q to P.
  const ConnectionPoint previous = rope.CurrentConnection()->B.OriginalPoint;
  // Let go before tying, so that the end of the old connection does not call back into the gun,
  // and so that the next shot takes a new rope even if this tie throws.
  ReleaseHeldRope();
  try {
    rope.MakeConnection(hitPoint, previous, true);
  } catch (...) {
    // Untied by the failed tie: nobody holds it any more.
    if (!rope.CurrentConnection()) rope.ReturnToPool();
    throw;
  }
  rope.SetAttractionEnabled(true);
  return &rope;
}

void GunComponent::ReleaseHeldRope() {
  // Gives up the listener and the reference only; the rope itself is neither untied nor pooled,
  // which is left to the callers.
  if (Rope* rope = currentRope_.Get()) rope->ConnectionDestroyed.Remove(this, &GunComponent::OnHeldRopeDestroyed);
  currentRope_.Reset();
}

void GunComponent::OnHeldRopeDestroyed(Rope& rope) {
  // Ignores a rope other than the held one, so a late call cannot drop a newer rope.
  if (&rope == currentRope_.Get()) ReleaseHeldRope();
}

void GunComponent::SetClipIndicatorValue(int value) {
  if (!_clipIndicator.Enabled) return;
  Engine::UI::Text* text = _clipIndicator.Value.Get();
  if (!text) return;
  // Room to spare: a 32-bit int needs at most 11 characters, sign included. to_chars writes no
  // terminator, so the length comes from the returned end; 42 gives a view of 2.
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  text->SetText(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

}  // namespace Game::Scripts::Runtime::Hero
