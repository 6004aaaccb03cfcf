/*
 * Keeps blend-shape names and their weights in two parallel vectors, where an index means the same
 * shape in both. Names set by code and names set through the registered property both pass through
 * SetBlendShapeNames, which keeps the two sizes equal. The weight accessors rely on that, as they
 * check the index against the name count only.
 */
#include "engine/rendering/skinned_mesh_renderer.hpp"

#include <string>

#include "engine/errors.hpp"
#include "engine/type_builder.hpp"

namespace Engine {

struct SkinnedMeshRendererFields {
  static std::vector<std::string> GetNames(const SkinnedMeshRenderer& r) { return r.blendShapeNames_; }
  static void SetNames(SkinnedMeshRenderer& r, std::vector<std::string> names) {
    // Uses the public setter rather than the field so that the weights are resized too.
    r.SetBlendShapeNames(std::move(names));
  }
};

ENGINE_REGISTER(SkinnedMeshRenderer, "Engine.SkinnedMeshRenderer", "Engine",
                .Property<std::vector<std::string>>("blendShapeNames", &SkinnedMeshRendererFields::GetNames,
                                                    &SkinnedMeshRendererFields::SetNames))

void SkinnedMeshRenderer::SetBlendShapeNames(std::vector<std::string> names) {
  blendShapeNames_ = std::move(names);
  // Runs after the names are replaced, as it needs the new count. Going from 3 names to 5 turns
  // weights 10, 20, 30 into 10, 20, 30, 0, 0.
  weights_.resize(blendShapeNames_.size(), 0.f);
}

int SkinnedMeshRenderer::GetBlendShapeIndex(std::string_view name) const {
  // The comparison is exact and case-sensitive; with duplicate names the lowest index wins.
  for (std::size_t i = 0; i < blendShapeNames_.size(); ++i)
    if (blendShapeNames_[i] == name) return static_cast<int>(i);
  return -1;
}

void SkinnedMeshRenderer::CheckIndex(int index) const {
  if (index < 0 || index >= blendShapeCount())
    throw ArgumentOutOfRangeError("Blend shape index " + std::to_string(index) + " is out of range (the mesh has " +
                                  std::to_string(blendShapeCount()) + ").");
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  CheckIndex(index);
  return weights_[static_cast<std::size_t>(index)];
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
  CheckIndex(index);
  weights_[static_cast<std::size_t>(index)] = weight;
}

}  // namespace Engine
