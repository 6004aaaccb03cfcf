/*
 * Registers the gradient settings and runs the life of the private material copy. Awake makes the
 * copy, each later GetModifiedMaterial call refreshes it from the material handed in, and
 * OnDestroy discards it. The _overrideMaterial reference is the switch between the two states:
 * while it reads null, the graphic's material passes through untouched.
 */
#include "framework/components/linear_gradient_tweaker.hpp"

#include "engine/application.hpp"
#include "engine/rendering/shader.hpp"
#include "framework/core/errors.hpp"

namespace Tarnwick::UIExtensions::Gradient::Runtime {

ENGINE_REGISTER_ENUM(GradientProperties, "Tarnwick.UIExtensions.Gradient.Runtime.GradientProperties",
                     "Tarnwick.UIExtensions.Gradient.Runtime", {"None", 0}, {"TopColor", 2}, {"BottomCollor", 4},
                     {"AngleDirection", 8}, {"TopOffset", 16}, {"BottomOffset", 32}, {"Exponent", 64}, {"All", -1})
ENGINE_REGISTER(LinearGradientTweaker, "Tarnwick.UIExtensions.Gradient.Runtime.LinearGradientTweaker",
                "Tarnwick.UIExtensions.Gradient.Runtime",
                .Field("_graphic", &LinearGradientTweaker::_graphic)
                .Field("_overrideProperties", &LinearGradientTweaker::_overrideProperties)
                .Field("_topColor", &LinearGradientTweaker::_topColor)
                .Field("_bottomColor", &LinearGradientTweaker::_bottomColor)
                .Field("_gradientAngle", &LinearGradientTweaker::_gradientAngle)
                .Field("_exponent", &LinearGradientTweaker::_exponent)
                .Field("_topOffset", &LinearGradientTweaker::_topOffset)
                .Field("_bottomOffset", &LinearGradientTweaker::_bottomOffset))

LinearGradientTweaker::LinearGradientTweaker()
    : TOP_COLOR_PROPERTY(Engine::Shader::PropertyToID("_ColorTop")),
      BOTTOM_COLOR_PROPERTY(Engine::Shader::PropertyToID("_ColorBottom")),
      ANGLE_PROPERTY(Engine::Shader::PropertyToID("_GradientAngle")),
      TOP_OFFSET_PROPERTY(Engine::Shader::PropertyToID("_TopOffset")),
      BOTTOM_OFFSET_PROPERTY(Engine::Shader::PropertyToID("_BottomOffset")),
      EXPONENT_PROPERTY(Engine::Shader::PropertyToID("_Exponent")) {}

void LinearGradientTweaker::Awake() {
  // Outside play mode no copy is made here, so GetModifiedMaterial keeps returning its argument.
  if (Engine::Application::isPlaying()) InitializeOverride();
}

void LinearGradientTweaker::OnDestroy() { ClearOverride(); }

Engine::Material* LinearGradientTweaker::GetModifiedMaterial(Engine::Material* baseMaterial) {
  Engine::Material* copy = _overrideMaterial.Get();
  if (!copy) return baseMaterial;
  // The fields reach the copy only here, at a fetch. Changing _topColor, for example, shows
  // nothing until the graphic asks for its material again.
  UpdateOverride(baseMaterial, copy);
  return copy;
}

void LinearGradientTweaker::InitializeOverride() {
  Engine::UI::Graphic* graphic = _graphic.Get();
  // Returns before touching an earlier copy, which therefore stays in use when _graphic has become
  // null.
  if (!graphic) return;
  // Made again, so the earlier copy would otherwise be left behind.
  if (Engine::Material* earlier = _overrideMaterial.Get()) Engine::Destroy(earlier);
  _overrideGraphic = graphic;
  Engine::Material* original = graphic->material();
  // Kept as a record of the source; the fallback values in UpdateOverride come from the material
  // passed to each fetch, not from this reference.
  _targetOriginalMaterial = original;
  // The copy takes over the whole material, but UpdateOverride rewrites just six properties.
  // Everything else keeps the value it had at this moment, even if a later baseMaterial differs.
  _overrideMaterial = Engine::Material::Create(*original);
  // Without this call the graphic could go on drawing with the material it fetched before the copy
  // existed.
  if (!Engine::UI::Graphic::IsRebuildingGraphics()) graphic->SetMaterialDirty();
}

void LinearGradientTweaker::ClearOverride() {
  _overrideGraphic.Reset();
  _targetOriginalMaterial.Reset();
  // A copy that was never made or is already gone reads null, so calling this twice destroys
  // nothing the second time.
  if (Engine::Material* copy = _overrideMaterial.Get()) Engine::Destroy(copy);
  _overrideMaterial.Reset();
}

void LinearGradientTweaker::UpdateOverride(const Engine::Material* originalMaterial,
                                           Engine::Material* overrideMaterial) const {
  // Checked before the first write, unlike originalMaterial, whose check waits until a value is
  // needed from it.
  if (!overrideMaterial) throw Core::Runtime::NullReferenceError("overrideMaterial");
  // Only properties taken from the original need it.
  auto original = [originalMaterial]() -> const Engine::Material& {
    // With all flags chosen a null original is never noticed. With only TopColor chosen, the top
    // colour is written first and the throw comes at the bottom colour, leaving the copy partly
    // updated.
    if (!originalMaterial) throw Core::Runtime::NullReferenceError("originalMaterial");
    return *originalMaterial;
  };
  // Overrides tests the mask bit by bit: a mask of 6 (2 + 4) selects both colours, while 6 & 8 is
  // 0, so the angle comes from the original. All is -1, which has every bit set and selects all
  // six.
  overrideMaterial->SetColor(TOP_COLOR_PROPERTY, Overrides(GradientProperties::TopColor)
                                                     ? _topColor
                                                     : original().GetColor(TOP_COLOR_PROPERTY));
  overrideMaterial->SetColor(BOTTOM_COLOR_PROPERTY, Overrides(GradientProperties::BottomCollor)
                                                        ? _bottomColor
                                                        : original().GetColor(BOTTOM_COLOR_PROPERTY));
  overrideMaterial->SetFloat(ANGLE_PROPERTY, Overrides(GradientProperties::AngleDirection)
                                                 ? _gradientAngle
                                                 : original().GetFloat(ANGLE_PROPERTY));
  overrideMaterial->SetFloat(TOP_OFFSET_PROPERTY, Overrides(GradientProperties::TopOffset)
                                                      ? _topOffset
                                                      : original().GetFloat(TOP_OFFSET_PROPERTY));
  overrideMaterial->SetFloat(BOTTOM_OFFSET_PROPERTY, Overrides(GradientProperties::BottomOffset)
                                                         ? _bottomOffset
                                                         : original().GetFloat(BOTTOM_OFFSET_PROPERTY));
  overrideMaterial->SetFloat(EXPONENT_PROPERTY, Overrides(GradientProperties::Exponent)
                                                    ? _exponent
                                                    : original().GetFloat(EXPONENT_PROPERTY));
}

}  // namespace Tarnwick::UIExtensions::Gradient::Runtime
