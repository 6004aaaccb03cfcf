#pragma once
// The renderer of a skinned mesh, reduced to what game code drives: the
// weights of the mesh's blend shapes. The headless player keeps no mesh, so
// the renderer carries the blend-shape names itself.

#include <string>
#include <string_view>
#include <vector>

#include "engine/rendering/renderer.hpp"

namespace Engine {

class SkinnedMeshRenderer final : public Renderer {
  ENGINE_OBJECT(SkinnedMeshRenderer, Renderer)
 public:
  SkinnedMeshRenderer() = default;

  // Authored: one name per blend shape, in the mesh's order. Changing the
  // list keeps the weights of the shapes that remain.
  const std::vector<std::string>& blendShapeNames() const { return blendShapeNames_; }
  void SetBlendShapeNames(std::vector<std::string> names);
  int blendShapeCount() const { return static_cast<int>(blendShapeNames_.size()); }
  // -1 when the mesh has no shape of that name.
  int GetBlendShapeIndex(std::string_view name) const;

  // Weights usually lie in [0, 100]; they are not clamped. An index outside
  // [0, blendShapeCount) raises ArgumentOutOfRangeError.
  float GetBlendShapeWeight(int index) const;
  void SetBlendShapeWeight(int index, float weight);

 private:
  friend struct SkinnedMeshRendererFields;
  void CheckIndex(int index) const;

  std::vector<std::string> blendShapeNames_;
  std::vector<float> weights_;
};

}  // namespace Engine
