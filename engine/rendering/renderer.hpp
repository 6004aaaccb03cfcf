#pragma once
// Renderers: components that draw with a list of materials. The headless
// player draws nothing; it keeps the materials and the property-block
// overrides that game code sets and reads.
//
// Shared materials are the assets themselves. `materials()` gives the renderer
// its own copies: the first call replaces every shared material with a copy
// owned by this renderer ("<name> (Instance)"), and later calls return the
// same copies. Property blocks override values without touching any
// material: one for the whole renderer, and one per material index.

#include <vector>

#include "engine/component.hpp"
#include "engine/rendering/material.hpp"
#include "engine/rendering/material_property_block.hpp"

namespace Engine {

class Renderer : public Component {
  ENGINE_OBJECT(Renderer, Component)
 public:
  Renderer() = default;

  const std::vector<Ref<Material>>& sharedMaterials() const { return sharedMaterials_; }
  void SetSharedMaterials(std::vector<Ref<Material>> materials);
  // The first shared material; none when the list is empty.
  Material* sharedMaterial() const;
  void SetSharedMaterial(Material* material);

  // The renderer's own copies (see above).
  const std::vector<Ref<Material>>& materials();
  Material* material();

  // Copies the renderer's block (or the block of one material index) into
  // `dest`, which is cleared first; an index without a block gives an empty
  // block. A material index outside the shared material list raises
  // ArgumentOutOfRangeError.
  void GetPropertyBlock(MaterialPropertyBlock& dest) const;
  void GetPropertyBlock(MaterialPropertyBlock& dest, int materialIndex) const;
  void SetPropertyBlock(const MaterialPropertyBlock& block);
  void SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex);
  // Whether any block was set, for the renderer or for any material index.
  bool HasPropertyBlock() const;

  // The world box around what it draws: the mesh of a mesh filter on the
  // same object, placed by the transform; a zero-size box at the object's
  // position when there is none.
  Bounds bounds() const;

 private:
  void CheckIndex(int materialIndex) const;

  std::vector<Ref<Material>> sharedMaterials_;
  std::vector<Ref<Material>> ownCopies_;  // by index; the copy materials() made
  MaterialPropertyBlock rendererBlock_;
  bool hasRendererBlock_ = false;
  std::vector<MaterialPropertyBlock> indexBlocks_;
  std::vector<bool> hasIndexBlock_;
};

}  // namespace Engine
