/*
 * Feeds a rope's render positions to up to two line renderers on each update. Awake subscribes to
 * two rope events: a skin change reapplies visibility, material and width and then resizes, while
 * a length change only resizes. Resizing gives positions_ and the renderers the same point count.
 * Update then refills that buffer in place, poses the renderers at the rope's first point and
 * hands the buffer over.
 */
#include "gameplay/ropes/rope_line_renderer.hpp"

#include <algorithm>

#include "engine/math.hpp"

namespace Game::Scripts::Runtime::Ropes {

ENGINE_REGISTER(RopeLineRenderer, "Game.Scripts.Runtime.Ropes.RopeLineRenderer", "Game.Scripts.Runtime",
                .Field("_rope", &RopeLineRenderer::_rope)
                .Field("_renderer", &RopeLineRenderer::_renderer)
                .Field("_crossSectionedRenderer", &RopeLineRenderer::_crossSectionedRenderer))

namespace {
const Engine::Vector3 kUp(0.f, 1.f, 0.f);
}

void RopeLineRenderer::Awake() {
  Rope* rope = _rope.Get();
  if (!rope) return;
  rope->LengthChanged.Add(this, &RopeLineRenderer::OnLengthChanged);
  rope->SkinChanged.Add(this, &RopeLineRenderer::OnSkinChanged);
  subscribed_ = true;
  // The rope may have woken first and given its skin and length already.
  if (rope->CurrentSkin()) UpdateSkin();
}

void RopeLineRenderer::OnDestroy() {
  Rope* rope = _rope.Get();
  // subscribed_ stays false when Awake found no rope, so a rope assigned later is not asked to
  // remove handlers it never got.
  if (!rope || !subscribed_) return;
  rope->LengthChanged.Remove(this, &RopeLineRenderer::OnLengthChanged);
  rope->SkinChanged.Remove(this, &RopeLineRenderer::OnSkinChanged);
}

void RopeLineRenderer::OnSkinChanged(Rope&) { UpdateSkin(); }
void RopeLineRenderer::OnLengthChanged(Rope&) { UpdatePositionCount(); }

void RopeLineRenderer::UpdateSkin() {
  Rope* rope = _rope.Get();
  const RopeSkin* skin = rope ? rope->CurrentSkin() : nullptr;
  if (!skin) return;
  const bool line = skin->LineRenderActive();
  if (Engine::LineRenderer* r = _renderer.Get()) r->gameObject()->SetActive(line);
  // The second line needs both flags: a skin that turns lines off hides it even when its
  // cross-section flag is set.
  if (Engine::LineRenderer* r = _crossSectionedRenderer.Get())
    r->gameObject()->SetActive(line && skin->UseCrossSectionedLineRenderer());
  const RopeSkin::LineRendererData& settings = skin->LineRendererSettings();
  for (Engine::LineRenderer* r : {_renderer.Get(), _crossSectionedRenderer.Get()}) {
    if (!r) continue;
    r->widthMultiplier = settings.Width;
    r->SetSharedMaterial(settings.Material.Get());
    r->alignment = settings.AlingWithRopeZ ? Engine::LineAlignment::TransformZ : Engine::LineAlignment::View;
    r->textureMode = settings.TexureMode;
  }
  // The new skin may switch between endpoints only and the full line, so the count is redone even
  // though the rope's length is the same.
  UpdatePositionCount();
}

void RopeLineRenderer::UpdatePositionCount() {
  Rope* rope = _rope.Get();
  const RopeSkin* skin = rope ? rope->CurrentSkin() : nullptr;
  if (!skin) return;
  // A rope with 12 render points gets 12 slots, or 2 when the skin draws only its endpoints. The
  // slots hold zeros until the next Update fills them.
  const int count = skin->LineRendererSettings().UseOnlyEndpoints ? 2 : rope->RenderLength();
  positions_.assign(count, Engine::Vector3(0.f));
  for (Engine::LineRenderer* r : {_renderer.Get(), _crossSectionedRenderer.Get()})
    if (r) r->SetPositionCount(count);
}

void RopeLineRenderer::Update() {
  Rope* rope = _rope.Get();
  const RopeSkin* skin = rope ? rope->CurrentSkin() : nullptr;
  if (!skin || !skin->LineRenderActive()) return;
  const auto render = rope->GetRenderPositions();
  if (render.empty()) return;
  const Engine::Vector3 first = render.front();
  const Engine::Vector3 last = render.back();
  // d runs along the rope from last to first, and f is a direction square to it. Looking along f
  // with d as up puts the transform's Y along the rope and its Z across it.
  const Engine::Vector3 d = Engine::Math::Normalize(first - last);
  const Engine::Vector3 f = Engine::Math::Rotate(Engine::Math::LookRotation(d), kUp);
  Engine::Quaternion rotation = Engine::Math::LookRotation(f, d);
  const RopeSkin::LineRendererData& settings = skin->LineRendererSettings();
  if (settings.AlingWithRopeZ) rotation = rotation * Engine::Math::AngleAxis(settings.ZRotationOffset, f);
  if (settings.UseOnlyEndpoints && positions_.size() == 2) {
    positions_[0] = first;
    positions_[1] = last;
  } else {
    // The rope's current positions and the buffer may differ in number. With 14 positions and 12
    // slots the first 12 are copied, so neither range is overrun.
    std::copy_n(render.begin(), std::min(render.size(), positions_.size()), positions_.begin());
  }
  if (Engine::LineRenderer* r = _renderer.Get()) {
    r->transform()->SetPositionAndRotation(first, rotation);
    r->SetPositions(positions_);
  }
  if (!skin->UseCrossSectionedLineRenderer()) return;
  if (Engine::LineRenderer* r = _crossSectionedRenderer.Get()) {
    Engine::Transform* t = r->transform();
    t->SetPositionAndRotation(first, rotation);
    // Local Y lies along the rope before any roll, so a quarter turn about it sets this line's
    // plane across the first one's.
    t->SetLocalRotation(t->localRotation() * Engine::Math::AngleAxis(90.f, kUp));
    r->SetPositions(positions_);
  }
}

}  // namespace Game::Scripts::Runtime::Ropes
