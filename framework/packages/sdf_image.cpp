/*
 * Registers the three types with the engine under their full names and implements the image's
 * setters. Each value setter compares first and does nothing when the value is unchanged;
 * otherwise it stores the value and raises the dirty counters, so these count real changes rather
 * than calls. Registered fields bind straight to the members, so a write through them bypasses the
 * setters and leaves the counters alone.
 */
#include "framework/packages/sdf_image.hpp"

#include "engine/math.hpp"

namespace Pellory::SDF::Runtime {

struct SDFImageFields {
  static float GetFill(const SDFImage& i) { return i._fillAmount; }
  // Clamps like SetFillAmount but marks nothing dirty, so a fill amount written through the
  // registered property asks for no rebuild.
  static void SetFill(SDFImage& i, float v) { i._fillAmount = Engine::Math::Clamp01(v); }
};

ENGINE_REGISTER(SDFSpriteMetadataAsset, "Pellory.SDF.Runtime.SDFSpriteMetadataAsset", "Pellory.SDF.Runtime",
                .Field("sourceSprite", &SDFSpriteMetadataAsset::sourceSprite)
                    .Field("sdfSprite", &SDFSpriteMetadataAsset::sdfSprite))
ENGINE_REGISTER(SDFSpriteReference, "Pellory.SDF.Runtime.SDFSpriteReference", "Pellory.SDF.Runtime",
                .Field("_metadata", &SDFSpriteReference::_metadata))
ENGINE_REGISTER(SDFImage, "Pellory.SDF.Runtime.SDFImage", "Pellory.SDF.Runtime",
                .Property<float>("_fillAmount", &SDFImageFields::GetFill, &SDFImageFields::SetFill)
                    .Field("_sdfSpriteReference", &SDFImage::_sdfSpriteReference)
                    .Field("_renderOutline", &SDFImage::_renderOutline)
                    .Field("_renderShadow", &SDFImage::_renderShadow)
                    .Field("alphaHitTestMinimumThreshold", &SDFImage::alphaHitTestMinimumThreshold)
                    .Field("outlineColor", &SDFImage::outlineColor)
                    .Field("outlineWidth", &SDFImage::outlineWidth)
                    .Field("shadowColor", &SDFImage::shadowColor)
                    .Field("shadowWidth", &SDFImage::shadowWidth)
                    .Field("shadowOffset", &SDFImage::shadowOffset))

Engine::Sprite* SDFSpriteReference::SourceSprite() const {
  const SDFSpriteMetadataAsset* metadata = _metadata.Get();
  return metadata ? metadata->sourceSprite.Get() : nullptr;
}

void SDFImage::SetFillAmount(float value) {
  // Clamping comes before the comparison, so 1.5 on a full image becomes 1, matches and counts no
  // rebuild.
  value = Engine::Math::Clamp01(value);
  if (value == _fillAmount) return;
  _fillAmount = value;
  SetVerticesDirty();
}

void SDFImage::SetSDFSpriteReference(const Pellory::SDF::Runtime::SDFSpriteReference& reference) {
  if (reference == _sdfSpriteReference) return;
  _sdfSpriteReference = reference;
  if (alphaHitTestMinimumThreshold > 0.f) alphaHitTestMinimumThreshold = 0.f;
  SetAllDirty();
  // Resolved once, here: a later change of the metadata's sourceSprite does not reach
  // _trackedSprite.
  _trackedSprite = reference.SourceSprite();
}

void SDFImage::SetRenderOutline(bool value) {
  if (value == _renderOutline) return;
  _renderOutline = value;
  SetVerticesDirty();
}

void SDFImage::SetRenderShadow(bool value) {
  if (value == _renderShadow) return;
  _renderShadow = value;
  SetVerticesDirty();
}

void SDFImage::SetVerticesDirty() { ++_verticesDirtyCount; }

void SDFImage::SetAllDirty() {
  // One call adds one to both counters, because SetVerticesDirty counts as well.
  ++_allDirtyCount;
  SetMaterialDirty();
  SetVerticesDirty();
}

}  // namespace Pellory::SDF::Runtime
