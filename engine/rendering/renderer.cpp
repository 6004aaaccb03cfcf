/*
 * Keeps a renderer's material list, its own material copies and its property-block overrides, and
 * works out its world bounds. Material copies are made lazily by materials(), which writes them
 * back into the shared list, so sharedMaterials() shows the copies from then on. Blocks per
 * material index sit in a vector with a parallel vector of flags, both grown on demand and checked
 * against the current material list.
 */
#include "engine/rendering/renderer.hpp"

#include <fmt/format.h>

#include "engine/errors.hpp"
#include "engine/math.hpp"
#include "engine/rendering/mesh_filter.hpp"

namespace Engine {

ENGINE_REGISTER(Renderer, "Engine.Renderer", "Engine",
                .Property<std::vector<Ref<Material>>>(
                    "sharedMaterials", [](const Renderer& r) { return r.sharedMaterials(); },
                    [](Renderer& r, std::vector<Ref<Material>> m) { r.SetSharedMaterials(std::move(m)); }))

void Renderer::SetSharedMaterials(std::vector<Ref<Material>> materials) {
  sharedMaterials_ = std::move(materials);
}

Bounds Renderer::bounds() const {
  const Transform* t = transform();
  Bounds world{t->position(), Vector3(0.f)};
  const MeshFilter* filter = gameObject()->GetComponent<MeshFilter>();
  const Mesh* mesh = filter ? filter->sharedMesh.Get() : nullptr;
  if (!mesh || mesh->vertices().empty()) return world;
  const Bounds local = mesh->bounds();
  // The box starts from the first corner, not from the object's position, which would otherwise be
  // enclosed even when the mesh lies away from it.
  bool first = true;
  for (int corner = 0; corner < 8; ++corner) {
    // Each bit of the corner number picks a side on one axis: corner 5 (binary 101) gives (1, -1,
    // 1). All eight corners are needed because a rotation can make any of them the outermost.
    const Vector3 sign((corner & 1) ? 1.f : -1.f, (corner & 2) ? 1.f : -1.f, (corner & 4) ? 1.f : -1.f);
    const Vector3 p = t->TransformPoint(local.center + local.extents * sign);
    if (first) {
      world = Bounds{p, Vector3(0.f)};
      first = false;
    } else {
      Math::Encapsulate(world, p);
    }
  }
  return world;
}

Material* Renderer::sharedMaterial() const {
  return sharedMaterials_.empty() ? nullptr : sharedMaterials_.front().Get();
}

void Renderer::SetSharedMaterial(Material* material) {
  // An empty list has no front to assign to, so it gets one slot first.
  if (sharedMaterials_.empty()) sharedMaterials_.emplace_back();
  sharedMaterials_.front() = material;
}

const std::vector<Ref<Material>>& Renderer::materials() {
  // Keeps the copies paired with the shared list by index; slots beyond its end are dropped.
  ownCopies_.resize(sharedMaterials_.size());
  for (std::size_t i = 0; i < sharedMaterials_.size(); ++i) {
    Material* shared = sharedMaterials_[i].Get();
    // Empty slots stay empty, and a slot that already holds its copy is left alone. A slot given
    // another material since then is copied again.
    if (!shared || shared == ownCopies_[i].Get()) continue;
    Material* copy = Material::Create(*shared);
    copy->SetName(shared->name() + " (Instance)");
    sharedMaterials_[i] = copy;
    ownCopies_[i] = copy;
  }
  return sharedMaterials_;
}

Material* Renderer::material() {
  // Calling front() on an empty list would be undefined. Otherwise this copies the materials of
  // the whole list, not just the first.
  if (sharedMaterials_.empty()) return nullptr;
  return materials().front().Get();
}

void Renderer::CheckIndex(int materialIndex) const {
  // The negative test must come first, since -1 cast to size_t would become a huge number.
  if (materialIndex < 0 || static_cast<std::size_t>(materialIndex) >= sharedMaterials_.size())
    throw ArgumentOutOfRangeError(fmt::format("Material index {0} is out of range; the renderer has {1} materials.",
                                              materialIndex, sharedMaterials_.size()));
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& dest) const {
  if (hasRendererBlock_) dest = rendererBlock_;
  else dest.Clear();
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& dest, int materialIndex) const {
  CheckIndex(materialIndex);
  const auto i = static_cast<std::size_t>(materialIndex);
  // The block vectors reach only as far as the highest index ever set, so a valid material index
  // may lie beyond them.
  if (i < hasIndexBlock_.size() && hasIndexBlock_[i]) dest = indexBlocks_[i];
  else dest.Clear();
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
  rendererBlock_ = block;
  hasRendererBlock_ = true;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex) {
  CheckIndex(materialIndex);
  const auto i = static_cast<std::size_t>(materialIndex);
  // Setting index 2 first grows both vectors to 3, with the flags of 0 and 1 false. They must grow
  // together, because readers check the size of one and then index both.
  if (i >= indexBlocks_.size()) {
    indexBlocks_.resize(i + 1);
    hasIndexBlock_.resize(i + 1, false);
  }
  indexBlocks_[i] = block;
  hasIndexBlock_[i] = true;
}

// A block that was set counts even if it holds no values.
bool Renderer::HasPropertyBlock() const {
  if (hasRendererBlock_) return true;
  for (bool has : hasIndexBlock_)
    if (has) return true;
  return false;
}

}  // namespace Engine
