/*
 * Animates the colour, or only the alpha, of a canvas group, graphic, material or renderer. The
 * short Get overloads all pass through the long one, which fills in a module's settings. Activate
 * then reads the target's current colour into _from, sets _to and, for material-based targets,
 * resolves the shader property id. OnUpdate turns progress into a colour and writes it to the same
 * target, so it relies on Activate having run first.
 */
#include "binding/tweening/color_module.hpp"

#include <string>

#include "binding/tweening/blackboard.hpp"
#include "engine/errors.hpp"
#include "engine/rendering/shader.hpp"

namespace Tarnwick::Tweening::Runtime {

ENGINE_REGISTER_ENUM(ColorModule::TargetType, "Tarnwick.Tweening.Runtime.ColorModule+TargetType",
                     "Tarnwick.Tweening.Runtime", {"CanvasGroup", 0}, {"Graphic", 1}, {"Material", 2},
                     {"Renderer", 3}, {"PropertyBlock", 4})
ENGINE_REGISTER(ColorModule, "Tarnwick.Tweening.Runtime.ColorModule", "Tarnwick.Tweening.Runtime",
                .Base<ITweenModule>()
                    .Field("_targetType", &ColorModule::_targetType)
                    .Field("_modifyOnlyAlpha", &ColorModule::_modifyOnlyAlpha)
                    .Field("_materialTarget", &ColorModule::_materialTarget)
                    .Field("_useGradient", &ColorModule::_useGradient)
                    .Field("_overrideColor", &ColorModule::_overrideColor)
                    .Field("_color", &ColorModule::_color)
                    .Field("_gradient", &ColorModule::_gradient)
                    .Field("_canvasGroupTarget", &ColorModule::_canvasGroupTarget)
                    .Field("_graphicTarget", &ColorModule::_graphicTarget)
                    .Field("_rendererTarget", &ColorModule::_rendererTarget)
                    .Field("_materialIndex", &ColorModule::_materialIndex)
                    .Field("_colorPropertyPath", &ColorModule::_colorPropertyPath)
                    .Field("_colorOverride", &ColorModule::_colorOverride)
                    .Field("_gradientOverride", &ColorModule::_gradientOverride))

namespace {

// GetUsages returns all seven bindings whatever the target type is, as it does not evaluate the
// conditions in the third column. _materialTarget has no entry, so a material has to be set on the
// module itself. The two override fields receive blackboard values but take effect only while
// _overrideColor is set.
[[maybe_unused]] const bool bound = Blackboard::BindFields(
    ColorModule::StaticType(), {{"_canvasGroupTarget", "canvasGroupTarget", "canvas_group_validator"},
                                {"_graphicTarget", "graphicTarget", "graphic_validator"},
                                {"_rendererTarget", "rendererTarget", "renderer_validator"},
                                {"_materialIndex", "materialIndex", "material_index_validator"},
                                {"_colorPropertyPath", "propertyPath", "property_block_validator"},
                                {"_colorOverride", "color", "color_override_validator"},
                                {"_gradientOverride", "gradient", "gradient_override_validator"}});

// A material's main colour: the shader's property flagged as such, else "_Color".
int MainColorId(const Engine::Material& material) {
  // The first flagged property wins. A material without a shader, or a shader without a flagged
  // property, falls through to the default below.
  if (const Engine::Shader* shader = material.shader())
    for (const Engine::ShaderProperty& p : shader->properties())
      if ((p.flags & Engine::ShaderPropertyFlags::MainColor) != Engine::ShaderPropertyFlags::None)
        return Engine::Shader::PropertyToID(p.name);
  // Looked up once and then kept for all later calls.
  static const int colorId = Engine::Shader::PropertyToID(ColorModule::COLOR_PROP);
  return colorId;
}

// Turns a missing target into an error that names its kind, so the callers can use the reference
// without a check of their own.
template <typename T>
T& Need(const Engine::Ref<T>& ref, const char* what) {
  if (T* t = ref.Get()) return *t;
  throw Engine::NullReferenceError(std::string("ColorModule: the ") + what + " target is missing.");
}

Engine::Material& OwnMaterial(Engine::Renderer& renderer) {
  Engine::Material* m = renderer.material();
  if (!m) throw Engine::NullReferenceError("ColorModule: the renderer has no material.");
  return *m;
}

}  // namespace

ColorModule* ColorModule::Get(const Engine::Color& color, const Engine::Gradient* gradient, TargetType targetType,
                              bool modifyOnlyAlpha, Engine::UI::CanvasGroup* canvasGroupTarget,
                              Engine::UI::Graphic* graphicTarget, Engine::Material* materialTarget,
                              Engine::Renderer* rendererTarget, std::int32_t materialIndex,
                              std::string propertyPath) {
  // Each setting that has a parameter is overwritten below, apart from _gradient when none is
  // given. Whatever _gradient then holds does no harm, because ColorAt reads it only while
  // _useGradient is set.
  ColorModule* m = GetInstance();
  m->_color = color;
  m->_useGradient = gradient != nullptr;
  if (gradient) m->_gradient = *gradient;
  // Keeps the colours passed in by code in force: blackboard values copied into the override
  // fields are then ignored.
  m->_overrideColor = false;
  m->_targetType = targetType;
  m->_modifyOnlyAlpha = modifyOnlyAlpha;
  m->_canvasGroupTarget = canvasGroupTarget;
  m->_graphicTarget = graphicTarget;
  m->_materialTarget = materialTarget;
  m->_rendererTarget = rendererTarget;
  m->_materialIndex = materialIndex;
  m->_colorPropertyPath = std::move(propertyPath);
  return m;
}

ColorModule* ColorModule::Get(Engine::UI::CanvasGroup* target, float alpha) {
  // Only the alpha matters here, so the zero red, green and blue are placeholders that never reach
  // the canvas group.
  return Get(Engine::Color(0.f, 0.f, 0.f, alpha), nullptr, TargetType::CanvasGroup, true, target, nullptr, nullptr,
             nullptr, 0, std::string());
}

ColorModule* ColorModule::Get(Engine::UI::Graphic* target, const ColorAggregator& color, bool modifyOnlyAlpha) {
  // An aggregator in Gradient mode passes its gradient; otherwise the pointer is null and the
  // plain colour becomes the end point. The long overload copies the gradient, so a temporary
  // aggregator is fine.
  return Get(color.color(), color.GetGradientIfPossible(), TargetType::Graphic, modifyOnlyAlpha, nullptr, target,
             nullptr, nullptr, 0, std::string());
}

ColorModule* ColorModule::Get(Engine::Material* target, const ColorAggregator& color, bool modifyOnlyAlpha) {
  return Get(color.color(), color.GetGradientIfPossible(), TargetType::Material, modifyOnlyAlpha, nullptr, nullptr,
             target, nullptr, 0, std::string());
}

ColorModule* ColorModule::Get(Engine::Renderer* target, const ColorAggregator& color, bool modifyOnlyAlpha) {
  return Get(color.color(), color.GetGradientIfPossible(), TargetType::Renderer, modifyOnlyAlpha, nullptr, nullptr,
             nullptr, target, 0, std::string());
}

// Writes through a property block for one material index instead of changing a material. An empty
// path is accepted and becomes COLOR_PROP on activation.
ColorModule* ColorModule::Get(Engine::Renderer* target, const ColorAggregator& color, std::string colorProprtyPath,
                              std::int32_t materialIndex, bool modifyOnlyAlpha) {
  return Get(color.color(), color.GetGradientIfPossible(), TargetType::PropertyBlock, modifyOnlyAlpha, nullptr,
             nullptr, nullptr, target, materialIndex, std::move(colorProprtyPath));
}

void ColorModule::Activate() {
  switch (_targetType) {
    case TargetType::CanvasGroup:
      // A canvas group has no colour of its own, so _from gets black with the group's alpha, and
      // content that left the flag off is corrected here.
      _modifyOnlyAlpha = true;
      _from = Engine::Color(0.f, 0.f, 0.f, Need(_canvasGroupTarget, "canvas group").alpha);
      break;
    case TargetType::Graphic:
      _from = Need(_graphicTarget, "graphic").color();
      break;
    case TargetType::Material: {
      Engine::Material& material = Need(_materialTarget, "material");
      // The id is stored because OnUpdate writes through it and does not search the shader again.
      _colorPorpertyId = MainColorId(material);
      _from = material.GetColor(_colorPorpertyId);
      break;
    }
    case TargetType::Renderer: {
      // OnUpdate fetches the renderer's material afresh on each call but keeps the property id
      // found here.
      Engine::Material& material = OwnMaterial(Need(_rendererTarget, "renderer"));
      _colorPorpertyId = MainColorId(material);
      _from = material.GetColor(_colorPorpertyId);
      break;
    }
    case TargetType::PropertyBlock: {
      Engine::Renderer& renderer = Need(_rendererTarget, "renderer");
      // Created on the first activation and reused by later ones.
      if (!_materialPropertyBlock) _materialPropertyBlock = std::make_shared<Engine::MaterialPropertyBlock>();
      if (_colorPropertyPath.empty()) _colorPropertyPath = COLOR_PROP;
      _colorPorpertyId = Engine::Shader::PropertyToID(_colorPropertyPath);
      // The block of this material index only counts when it holds the colour;
      // a block set for another index reads empty here.
      bool fromBlock = false;
      if (renderer.HasPropertyBlock()) {
        // Reads into the member block that OnUpdate later sends back, so other values found for
        // this index are returned along with the new colour.
        renderer.GetPropertyBlock(*_materialPropertyBlock, _materialIndex);
        fromBlock = _materialPropertyBlock->HasColor(_colorPorpertyId);
        if (fromBlock) _from = _materialPropertyBlock->GetColor(_colorPorpertyId);
      }
      // With no colour in the block, the start comes from the shared material. The index is
      // checked only on this path: with two shared materials, 0 and 1 pass while -1 and 2 throw.
      if (!fromBlock) {
        const auto& shared = renderer.sharedMaterials();
        if (_materialIndex < 0 || _materialIndex >= static_cast<std::int32_t>(shared.size()))
          throw Engine::ArgumentOutOfRangeError("ColorModule: material index " + std::to_string(_materialIndex) +
                                                " is outside the renderer's " + std::to_string(shared.size()) +
                                                " shared materials.");
        Engine::Material* material = shared[static_cast<std::size_t>(_materialIndex)].Get();
        if (!material) throw Engine::NullReferenceError("ColorModule: the renderer's shared material is missing.");
        _from = material->GetColor(_colorPorpertyId);
      }
      break;
    }
    default:
      throw Engine::ArgumentOutOfRangeError("ColorModule: unknown target type " +
                                            std::to_string(static_cast<int>(_targetType)) + ".");
  }
  // The override replaces the stored colour for good.
  if (_overrideColor) _color = _colorOverride;
  // Not read in gradient mode, where the gradient supplies both ends.
  _to = _color;
}

Engine::Color ColorModule::ColorAt(float t) const {
  // A gradient ignores _from and _to, so at progress 0 the target takes the gradient's first
  // colour at once instead of blending from its current one.
  if (_useGradient) return (_overrideColor ? _gradientOverride : _gradient).Evaluate(t);
  // Progress is not clamped, so an overshooting ease goes past the end: alpha from 0.2 to 1 gives
  // 0.6 at 0.5 and 1.08 at 1.1.
  return _from + (_to - _from) * t;
}

void ColorModule::OnUpdate(float p) {
  const Engine::Color c = ColorAt(p);
  // Red, green and blue come from the colour captured at activation, not from the target's present
  // one, so changes made to them during the tween are overwritten. From (1, 0, 0, 1) to (0, 0, 0,
  // 0), progress 0.5 writes (1, 0, 0, 0.5).
  const Engine::Color written = _modifyOnlyAlpha ? Engine::Color(_from.r, _from.g, _from.b, c.a) : c;
  switch (_targetType) {
    case TargetType::CanvasGroup:
      Need(_canvasGroupTarget, "canvas group").alpha = written.a;
      break;
    case TargetType::Graphic:
      Need(_graphicTarget, "graphic").SetColor(written);
      break;
    case TargetType::Material:
      Need(_materialTarget, "material").SetColor(_colorPorpertyId, written);
      break;
    case TargetType::Renderer:
      OwnMaterial(Need(_rendererTarget, "renderer")).SetColor(_colorPorpertyId, written);
      break;
    case TargetType::PropertyBlock: {
      Engine::Renderer& renderer = Need(_rendererTarget, "renderer");
      // Only Activate creates the block, so a null one means that it has not run for this target
      // type.
      if (!_materialPropertyBlock) throw Engine::InvalidOperationError("ColorModule: updated before activation.");
      _materialPropertyBlock->SetColor(_colorPorpertyId, written);
      // SetColor above changes just the module's own block; this call hands it to the renderer for
      // the chosen material index.
      renderer.SetPropertyBlock(*_materialPropertyBlock, _materialIndex);
      break;
    }
    default:
      throw Engine::ArgumentOutOfRangeError("ColorModule: unknown target type " +
                                            std::to_string(static_cast<int>(_targetType)) + ".");
  }
}

// Copies the settings but not _from, _to, the property id or the block, which the copy works out
// in its own Activate. The block in particular must stay separate: it is held by a shared pointer,
// so two modules sharing it would overwrite each other's colour, and disposing one would clear the
// other's.
void ColorModule::CopyValuesTo(ColorModule& to) const {
  to._color = _color;
  to._targetType = _targetType;
  to._modifyOnlyAlpha = _modifyOnlyAlpha;
  to._useGradient = _useGradient;
  to._gradient = _gradient;
  to._overrideColor = _overrideColor;
  to._canvasGroupTarget = _canvasGroupTarget;
  to._graphicTarget = _graphicTarget;
  to._materialTarget = _materialTarget;
  to._rendererTarget = _rendererTarget;
  to._materialIndex = _materialIndex;
  to._colorPropertyPath = _colorPropertyPath;
  to._colorOverride = _colorOverride;
  to._gradientOverride = _gradientOverride;
}

void ColorModule::Dispose() {
  TweenModule<ColorModule>::Dispose();
  // The block is emptied but kept, so a later activation can reuse it without finding this run's
  // colour inside.
  if (_materialPropertyBlock) _materialPropertyBlock->Clear();
}

}  // namespace Tarnwick::Tweening::Runtime
