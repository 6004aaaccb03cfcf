/*
 * Plays tweens over a completed house's pieces, and runs a separate delayed feedback in two
 * stages. CompleteHouseEffector subscribes to the house's completion in LateInit, collects the
 * living pieces and hands the same list to each effect. HouseEffect creates the tween, lets the
 * subclass record start values and attach callbacks, then pushes it. Effects must be owned by a
 * shared_ptr, because their callbacks test a weak pointer before touching the effect.
 * BuildingFeedback uses none of this: it has its own coroutine and tween.
 */
#include "meta/buildings/house_effects.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "binding/tweening/tweening_extentions.hpp"
#include "engine/content.hpp"
#include "engine/log.hpp"
#include "framework/core/coroutine_ext.hpp"
#include "engine/math.hpp"
#include "engine/rendering/mesh_renderer.hpp"
#include "engine/rendering/shader.hpp"

namespace Game::Scripts::Runtime::Buildings {

namespace Tweening = Tarnwick::Tweening::Runtime;

ENGINE_REGISTER(HouseEffect, "Game.Scripts.Runtime.Buildings.HouseEffect", "Game.Scripts.Runtime",
                .Field("_duration", &HouseEffect::_duration)
                .Field("_ease", &HouseEffect::_ease))
ENGINE_REGISTER(ScalerEffect, "Game.Scripts.Runtime.Buildings.ScalerEffect", "Game.Scripts.Runtime",
                .Base<HouseEffect>().Field("_endScale", &ScalerEffect::_endScale))
ENGINE_REGISTER(ShiftPositionEffect, "Game.Scripts.Runtime.Buildings.ShiftPositionEffect", "Game.Scripts.Runtime",
                .Base<HouseEffect>().Field("_shiftPosition", &ShiftPositionEffect::_shiftPosition))
ENGINE_REGISTER(Shiner, "Game.Scripts.Runtime.Buildings.Shiner", "Game.Scripts.Runtime",
                .Base<HouseEffect>()
                .Field("_refMaterial", &Shiner::_refMaterial)
                .Field("_direction", &Shiner::_direction)
                .Field("_expandBounds", &Shiner::_expandBounds))
ENGINE_REGISTER(CompleteHouseEffector, "Game.Scripts.Runtime.Buildings.CompleteHouseEffector", "Game.Scripts.Runtime",
                .Field("_completeFX", &CompleteHouseEffector::_completeFX)
                .Field("_effects", &CompleteHouseEffector::_effects))
ENGINE_REGISTER(BuildingFeedback, "Game.Scripts.Runtime.Buildings.BuildingFeedback", "Game.Scripts.Runtime",
                .Field("_delay", &BuildingFeedback::_delay)
                .Field("_feedback", &BuildingFeedback::_feedback)
                .Field("_normalState", &BuildingFeedback::_normalState))

// ---------------------------------------------------------------- effects

void HouseEffect::StartEffect(const PieceObjects& objects) {
  Handle = Tweening::Tween::Create(_duration);
  Handle.SetEase(_ease);
  // Must come before Push, so that the tween's first update already finds its callbacks and the
  // start values they read.
  OnBeforeEffectStart(objects);
  Handle.Push(Tweening::UpdateType::Update);
}

void HouseEffect::Abort() { Handle.StopIfAlive(false); }

void ScalerEffect::OnBeforeEffectStart(const PieceObjects& objects) {
  starts_.clear();
  for (const auto& ref : objects)
    if (const Engine::SceneObject* o = ref.Get()) starts_.emplace_back(ref, o->transform()->localScale());
  // The lambda captures a plain this, which the tween can outlive, so the weak pointer is tested
  // before starts_ is read. Without a shared_ptr owner it would be empty and the callback would do
  // nothing.
  std::weak_ptr<HouseEffect> self = weak_from_this();
  Handle.AddOnUpdate([this, self](float p) {
    if (self.expired()) return;
    // Each axis blends from the piece's own start: 1 to 1.3 at p = 0.5 gives 1 + 0.3 * 0.5 = 1.15.
    // Pieces destroyed meanwhile are skipped.
    for (const auto& [ref, start] : starts_)
      if (Engine::SceneObject* o = ref.Get()) o->transform()->SetLocalScale(start + (_endScale - start) * p);
  });
}

void ShiftPositionEffect::OnBeforeEffectStart(const PieceObjects& objects) {
  starts_.clear();
  for (const auto& ref : objects)
    if (const Engine::SceneObject* o = ref.Get()) starts_.emplace_back(ref, o->transform()->position());
  std::weak_ptr<HouseEffect> self = weak_from_this();
  Handle.AddOnUpdate([this, self](float p) {
    if (self.expired()) return;
    // _shiftPosition is an offset, not a target: a piece at y 2 with a shift of 0.75 is at 2.375
    // for p = 0.5 and at 2.75 for p = 1, where it is left.
    for (const auto& [ref, start] : starts_)
      if (Engine::SceneObject* o = ref.Get()) o->transform()->SetPosition(start + _shiftPosition * p);
  });
}

void Shiner::OnBeforeEffectStart(const PieceObjects& objects) {
  // On a restart the previous copy has to go first: copy_ and renderers_ are overwritten below,
  // and with them the way to find it.
  RemoveCopy();
  Engine::Material* source = _refMaterial.Get();
  Engine::Material* copy = source ? Engine::Material::Create(*source) : nullptr;
  copy_ = copy;
  renderers_.clear();
  for (const auto& ref : objects) {
    const Engine::SceneObject* o = ref.Get();
    if (!o) continue;
    std::vector<Engine::MeshRenderer*> found = o->GetComponents<Engine::MeshRenderer>();
    for (Engine::Transform* child : o->transform()->children())
      child->gameObject()->GetComponentsInChildren(found, false);
    for (Engine::MeshRenderer* renderer : found) renderers_.emplace_back(renderer);
  }
  Engine::Bounds bounds;
  bool first = true;
  for (const auto& ref : renderers_) {
    Engine::Renderer* renderer = ref.Get();
    if (copy) {
      auto materials = renderer->sharedMaterials();
      materials.emplace_back(copy);
      renderer->SetSharedMaterials(std::move(materials));
    }
    const Engine::Bounds b = renderer->bounds();
    if (first) {
      bounds = b;
      first = false;
    } else {
      Engine::Math::Encapsulate(bounds, b);
    }
  }
  // Half of _expandBounds is added to each extent, so a value of 0.5 moves every face of the box
  // out by 0.25.
  bounds.extents += Engine::Vector3(_expandBounds * 0.5f);
  start_ = BoundsPointToward(bounds, -_direction);
  end_ = BoundsPointToward(bounds, _direction);
  const float length = Engine::Math::Magnitude(_direction);
  // A direction of almost no length gives a zero vector instead of a division by zero. The default
  // (0.5, 0.5, 0.5) has length 0.866 and becomes about 0.577 per axis.
  const Engine::Vector3 n = length > 1e-5f ? _direction / length : Engine::Vector3(0.f);
  Engine::Shader::SetGlobalVector(kDirectionVector, Engine::Vector4(n, 0.f));
  Engine::Shader::SetGlobalVector(kPositionVector, Engine::Vector4(start_, 0.f));
  if (copy) copy->EnableKeyword(kShineKeyword);
  std::weak_ptr<HouseEffect> self = weak_from_this();
  Handle.AddOnUpdate([this, self](float p) {
    if (self.expired()) return;
    Engine::Shader::SetGlobalVector(kPositionVector,
                                    Engine::Vector4(start_ + (end_ - start_) * std::clamp(p, 0.f, 1.f), 0.f));
  });
  // Covers the natural end only; a tween stopped by Abort does not complete, which is why Abort
  // calls RemoveCopy itself.
  Handle.AddOnComplete([this, self] {
    if (!self.expired()) RemoveCopy();
  });
}

void Shiner::RemoveCopy() {
  Engine::Material* copy = copy_.Get();
  if (copy) {
    for (const auto& ref : renderers_) {
      Engine::Renderer* renderer = ref.Get();
      if (!renderer) continue;
      auto materials = renderer->sharedMaterials();
      std::erase_if(materials, [copy](const Engine::Ref<Engine::Material>& m) { return m.Get() == copy; });
      renderer->SetSharedMaterials(std::move(materials));
    }
    // Destroyed after the loop, once no living renderer in the list still refers to it.
    Engine::Destroy(copy);
  }
  // With copy_ reset, a later call, such as Abort after a finished sweep, finds nothing to remove.
  copy_.Reset();
  renderers_.clear();
}

void Shiner::Abort() {
  HouseEffect::Abort();
  RemoveCopy();
}

// ---------------------------------------------------------------- effector

void CompleteHouseEffector::LateInit() {
  House* house = Owner();
  ConstructableHouse* constructable = house ? house->Modules().Get<ConstructableHouse>() : nullptr;
  if (!constructable) {
    Engine::Debug::LogError(
        fmt::format("CompleteHouseEffector {0}: the house has no ConstructableHouse; no effect will play", name()),
        this);
    return;
  }
  house_ = constructable;
  constructable->onBuildingCompleted.Add(this, [this] { OnBuildingCompleted(); });
}

void CompleteHouseEffector::OnBuildingCompleted() {
  if (_completeFX.Enabled)
    if (Engine::ParticleSystem* fx = _completeFX.Value.Get()) fx->Play();
  const ConstructableHouse* house = house_.Get();
  if (!house) return;
  PieceObjects objects;
  for (const auto& piece : house->GetAllObjects())
    if (const BuildingObject* p = piece.Get()) objects.emplace_back(p->gameObject());
  for (const auto& effect : _effects)
    if (effect) effect->StartEffect(objects);
}

void CompleteHouseEffector::OnDestroy() {
  for (const auto& effect : _effects)
    if (effect) effect->Abort();
}

// ---------------------------------------------------------------- feedback

void BuildingFeedback::FeedbackRequest() {
  // A new request replaces one still waiting: with a delay of 1 second and requests at 0 and 0.6,
  // the feedback plays once, at 1.6.
  Tarnwick::Core::Runtime::CoroutineExt::StopCoroutine(*this, routine_);
  routine_ = Engine::Routines::Start(this, Feedback());
}

Engine::Routine BuildingFeedback::Feedback() {
  if (_delay.Enabled) co_await Engine::Seconds(_delay.Value);
  Play(_feedback.Get(), true);
}

void BuildingFeedback::Play(Tweening::TweenRunnerBase* runner, bool thenNormal) {
  // Stopped without completion, so an interrupted feedback does not go on to the normal state. As
  // this precedes the runner check, a null runner still ends the current tween.
  if (tween_) tween_->StopIfAlive(false);
  if (!runner) return;
  Tweening::TweeningExtentions::ConstructTweenAndPush(*runner, tween_, true);
  if (!thenNormal || !tween_) return;
  // The completion holds a Ref instead of this, because the component may be gone when the tween
  // ends.
  const Engine::Ref<BuildingFeedback> self(this);
  tween_->AddOnCompleteIfAlive([self](Tweening::ITween&) {
    if (BuildingFeedback* alive = self.Get()) alive->Play(alive->_normalState.Get(), false);
  });
}

void BuildingFeedback::OnDisable() {
  Tarnwick::Core::Runtime::CoroutineExt::StopCoroutine(*this, routine_);
  if (tween_) tween_->StopIfAlive(false);
}

}  // namespace Game::Scripts::Runtime::Buildings
