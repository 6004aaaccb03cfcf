/*
 * Rescales user-interface targets by comparing a parent rectangle's current size with a captured
 * one. UpdateRefs stores the reference scale, size and mask paddings, InitTargets lists the
 * transforms to scale, and UpdateScale derives a factor from the two sizes and writes the results.
 * Each pass computes from the stored references and not from the last result, so running it every
 * frame does not compound the scale. UpdateRefs has to have captured a size before UpdateScale has
 * any effect.
 */
#include "meta/ui/scale_by_screen_shape.hpp"

#include <algorithm>

#include "engine/errors.hpp"
#include "engine/log.hpp"

namespace Game::Scripts::Runtime::UI {

using S = ScaleByAspectRatio;
// The numbers repeat the enumerator values in the header, so the two lists have to change
// together.
ENGINE_REGISTER_ENUM(S::AspectRatioType, "Game.Scripts.Runtime.UI.ScaleByAspectRatio+AspectRatioType",
                     "Game.Scripts.Runtime", {"None", 0}, {"Width", 1}, {"Height", 2}, {"MinSize", 3}, {"MaxSize", 4})
ENGINE_REGISTER_ENUM(S::TargetType, "Game.Scripts.Runtime.UI.ScaleByAspectRatio+TargetType", "Game.Scripts.Runtime",
                     {"Self", 0}, {"OneSiblingChildren", 1})
ENGINE_REGISTER(S::RectMaskRef, "Game.Scripts.Runtime.UI.ScaleByAspectRatio+RectMaskRef", "Game.Scripts.Runtime",
                .Field("RectMask", &S::RectMaskRef::RectMask)
                .Field("Padding", &S::RectMaskRef::Padding))
ENGINE_REGISTER(ScaleByAspectRatio, "Game.Scripts.Runtime.UI.ScaleByAspectRatio", "Game.Scripts.Runtime",
                .Field("_aspectRatio", &S::_aspectRatio)
                .Field("_parent", &S::_parent)
                .Field("_targetType", &S::_targetType)
                .Field("_maxAxisScale", &S::_maxAxisScale)
                .Field("_weight", &S::_weight)
                .Field("_invertScale", &S::_invertScale)
                .Field("_onlyDecrecreaseModifier", &S::_onlyDecrecreaseModifier)
                .Field("_refScale", &S::_refScale)
                .Field("_refCanvasSize", &S::_refCanvasSize)
                .Field("_maskRefs", &S::_maskRefs))

void ScaleByAspectRatio::InitTargets() {
  // Clearing first lets this be called again without listing a target twice. An unknown target
  // type throws with the list already empty.
  targets_.clear();
  switch (_targetType) {
    case TargetType::Self: targets_.emplace_back(transform()); break;
    case TargetType::OneSiblingChildren:
      // The children are listed once, so one added later is not scaled until InitTargets runs
      // again.
      for (Engine::Transform* child : transform()->children()) targets_.emplace_back(child);
      break;
    default: throw Engine::ArgumentOutOfRangeError("_targetType");
  }
  initialized_ = true;
}

void ScaleByAspectRatio::UpdateRefs() {
  Engine::UI::RectTransform* parent = _parent.Get();
  if (!parent) {
    Engine::Debug::LogError("ScaleByAspectRatio: no parent rectangle to capture the references from", this);
    return;
  }
  // With Self as target, UpdateScale writes to this same transform, so a capture taken after a
  // rescale makes the rescaled value the new reference.
  _refScale = transform()->localScale();
  const Engine::Rect rect = parent->rect();
  _refCanvasSize = Engine::Vector2(rect.width, rect.height);
  _maskRefs.clear();
  for (Engine::UI::RectMask2D* mask : parent->gameObject()->GetComponentsInChildren<Engine::UI::RectMask2D>()) {
    RectMaskRef entry;
    entry.RectMask = mask;
    entry.Padding = mask->padding;
    _maskRefs.push_back(entry);
  }
}

void ScaleByAspectRatio::UpdateScale() {
  Engine::UI::RectTransform* parent = _parent.Get();
  if (!parent) return;
  const Engine::Rect rect = parent->rect();
  const float w = rect.width, h = rect.height;
  const float W = _refCanvasSize.x, H = _refCanvasSize.y;
  // A layout not built yet, or references never captured.
  if (!(w > 0.f && h > 0.f && W > 0.f && H > 0.f)) return;
  // The two axes divide opposite ways. With a captured 1000 x 2000 and a current 800 x 2000, fx is
  // 1000 / 800 = 1.25 and fy is 1; inverted, fx is 0.8 and fy is still 1.
  const float fx = _invertScale ? w / W : W / w;
  const float fy = _invertScale ? H / h : h / H;

  Engine::Vector3 scale = _refScale;
  if (_aspectRatio == AspectRatioType::None) {
    // None puts the captured paddings back, which undoes what another mode wrote earlier. The
    // targets get the reference scale, still subject to the cap below.
    for (RectMaskRef& entry : _maskRefs)
      if (Engine::UI::RectMask2D* mask = entry.RectMask.Get()) mask->padding = entry.Padding;
  } else {
    float k = 1.f;
    switch (_aspectRatio) {
      case AspectRatioType::Width: k = fx; break;
      case AspectRatioType::Height: k = fy; break;
      case AspectRatioType::MinSize: k = fx < fy ? fx : fy; break;
      case AspectRatioType::MaxSize: k = fx >= fy ? fx : fy; break;
      default: return;
    }
    const float c = std::clamp(_weight, 0.f, 1.f);
    // Blends from the reference towards the fully scaled value: a reference of 1 with k = 0.8 and
    // a weight of 0.5 gives 1 + (0.8 - 1) * 0.5 = 0.9. A weight of 0 leaves the reference.
    scale = _refScale + (_refScale * k - _refScale) * c;
    for (RectMaskRef& entry : _maskRefs)
      if (Engine::UI::RectMask2D* mask = entry.RectMask.Get()) {
        const Engine::Vector4& p = entry.Padding;
        // The same blend for the padding, but without the cap that the targets get.
        mask->padding = p + (p * k - p) * c;
      }
  }
  const float cap = std::max(0.f, _maxAxisScale);  // a negative cap would make the clamp undefined
  for (int axis = 0; axis < 3; ++axis) {
    float v = scale[axis];
    // Mirrors an excess around the cap, so growth turns into shrinking: with a cap of 1, 1.25
    // becomes 0.75. From twice the cap upwards the mirrored value is 0 or less, and the clamp
    // makes it 0.
    if (_onlyDecrecreaseModifier && v > _maxAxisScale) v = 2.f * _maxAxisScale - v;
    scale[axis] = std::clamp(v, 0.f, cap);
  }
  for (const Engine::Ref<Engine::Transform>& ref : targets_)
    if (Engine::Transform* target = ref.Get()) target->SetLocalScale(scale);
}

}  // namespace Game::Scripts::Runtime::UI
