#pragma once
// A user-interface image drawn from a signed-distance-field sprite, with an
// optional outline and shadow. The headless player draws nothing: the image
// keeps its settings and counts the rebuilds its setters ask for.

#include <cstdint>

#include "engine/asset.hpp"
#include "engine/math_types.hpp"
#include "engine/rendering/sprite.hpp"
#include "engine/type_builder.hpp"
#include "engine/ui/graphic.hpp"

namespace Pellory::SDF::Runtime {

// The metadata of a distance-field sprite: the sprite it was made from and
// the distance field generated from it.
class SDFSpriteMetadataAsset final : public Engine::Asset {
  ENGINE_OBJECT(SDFSpriteMetadataAsset, Engine::Asset)
 public:
  SDFSpriteMetadataAsset() = default;

  Engine::Ref<Engine::Sprite> sourceSprite;
  Engine::Ref<Engine::Sprite> sdfSprite;
};

// Names a distance-field sprite by its metadata asset.
class SDFSpriteReference {
  ENGINE_TYPE(SDFSpriteReference)
 public:
  SDFSpriteReference() = default;
  explicit SDFSpriteReference(SDFSpriteMetadataAsset* metadata) : _metadata(metadata) {}

  SDFSpriteMetadataAsset* Metadata() const { return _metadata.Get(); }
  // The metadata's source sprite; none without metadata.
  Engine::Sprite* SourceSprite() const;

  friend bool operator==(const SDFSpriteReference& a, const SDFSpriteReference& b) {
    return a._metadata == b._metadata;
  }

 private:
  Engine::Ref<SDFSpriteMetadataAsset> _metadata;
};

class SDFImage final : public Engine::UI::Graphic {
  ENGINE_OBJECT(SDFImage, Engine::UI::Graphic)
 public:
  SDFImage() = default;

  // 0 to 1; other values are clamped. A change rebuilds the vertices.
  float FillAmount() const { return _fillAmount; }
  void SetFillAmount(float value);

  const Pellory::SDF::Runtime::SDFSpriteReference& SDFSpriteReference() const { return _sdfSpriteReference; }
  // A different sprite rebuilds everything and is tracked from then on.
  void SetSDFSpriteReference(const Pellory::SDF::Runtime::SDFSpriteReference& reference);

  bool RenderOutline() const { return _renderOutline; }
  void SetRenderOutline(bool value);
  bool RenderShadow() const { return _renderShadow; }
  void SetRenderShadow(bool value);

  // Pointer hits count only where the sprite's alpha reaches this; 0 hits the
  // whole rectangle. Headless textures keep no pixels, so a new sprite always
  // resets a positive threshold to 0.
  float alphaHitTestMinimumThreshold = 0.f;

  // Read when the image is drawn. Widths in pixels of the sprite.
  Engine::Color outlineColor = Engine::Color::black();
  float outlineWidth = 1.f;
  Engine::Color shadowColor{0.f, 0.f, 0.f, 0.5f};
  float shadowWidth = 1.f;
  Engine::Vector2 shadowOffset{2.f, -2.f};

  void SetVerticesDirty();
  void SetAllDirty();
  // How often a rebuild of the vertices (or of everything) was asked; for tests.
  int verticesDirtyCount() const { return _verticesDirtyCount; }
  int allDirtyCount() const { return _allDirtyCount; }
  // The sprite being tracked (the reference's source sprite when it was set).
  Engine::Sprite* trackedSprite() const { return _trackedSprite.Get(); }

 private:
  friend struct SDFImageFields;

  float _fillAmount = 1.f;
  Pellory::SDF::Runtime::SDFSpriteReference _sdfSpriteReference;
  bool _renderOutline = false;
  bool _renderShadow = false;
  Engine::Ref<Engine::Sprite> _trackedSprite;
  int _verticesDirtyCount = 0;
  int _allDirtyCount = 0;
};

}  // namespace Pellory::SDF::Runtime
