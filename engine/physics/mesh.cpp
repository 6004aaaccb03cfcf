/*
 * Stores vertices and per-sub-mesh index lists, and merges parts of other meshes into one. The
 * mutating methods raise both the mesh's own version and the counter shared by all meshes, so a
 * reader can check the shared one first and then find which mesh changed. CombineMeshes goes
 * through those same setters.
 */
#include "engine/physics/mesh.hpp"

#include <algorithm>

#include "engine/errors.hpp"
#include "engine/log.hpp"

namespace Engine {

ENGINE_REGISTER(Mesh, "Engine.Mesh", "Engine",
                .Field("vertices", &Mesh::vertices_)
                .Property<std::vector<int>>(
                    "triangles", [](const Mesh& m) { return m.triangles(); },
                    [](Mesh& m, std::vector<int> t) { m.SetTriangles(std::move(t)); }))

void Mesh::SetVertices(std::vector<Vector3> vertices) {
  vertices_ = std::move(vertices);
  ++version_;
  ++changeCount_;
}

void Mesh::SetSubMeshCount(int count) {
  if (count < 0) throw ArgumentOutOfRangeError("subMeshCount");
  subMeshes_.resize(static_cast<std::size_t>(count));
  ++version_;
  ++changeCount_;
}

const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
  if (subMesh < 0 || subMesh >= subMeshCount()) throw ArgumentOutOfRangeError("subMesh");
  return subMeshes_[static_cast<std::size_t>(subMesh)];
}

void Mesh::SetTriangles(std::vector<int> triangles, int subMesh) {
  if (subMesh < 0) throw ArgumentOutOfRangeError("subMesh");
  // Growing leaves the sub-meshes in between empty: writing index 3 of a one-sub-mesh mesh gives
  // four, with 1 and 2 empty.
  if (subMesh >= subMeshCount()) subMeshes_.resize(static_cast<std::size_t>(subMesh) + 1);
  subMeshes_[static_cast<std::size_t>(subMesh)] = std::move(triangles);
  ++version_;
  ++changeCount_;
}

void Mesh::SetTriangles(std::vector<int> triangles) {
  // Drops the other sub-meshes, so reading the flattened triangles and writing them back merges
  // them into one.
  subMeshes_.assign(1, std::move(triangles));
  ++version_;
  ++changeCount_;
}

std::vector<int> Mesh::triangles() const {
  std::vector<int> out;
  for (const auto& s : subMeshes_) out.insert(out.end(), s.begin(), s.end());
  return out;
}

void Mesh::Clear() {
  vertices_.clear();
  subMeshes_.assign(1, {});
  ++version_;
  ++changeCount_;
}

Bounds Mesh::bounds() const {
  if (vertices_.empty()) return {};
  Vector3 lo = vertices_[0], hi = vertices_[0];
  for (const Vector3& v : vertices_) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  // Centre and half size: corners (0,0,0) and (2,4,0) give (1,2,0) and (1,2,0).
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace Engine

namespace Engine {

void Mesh::CombineMeshes(std::span<const CombineInstance> parts, bool mergeSubMeshes, bool useMatrices) {
  // Results gather in locals, so this mesh may itself be among the parts.
  std::vector<Vector3> vertices;
  std::vector<std::vector<int>> subMeshes;
  if (mergeSubMeshes) subMeshes.emplace_back();
  for (const CombineInstance& part : parts) {
    const Mesh* mesh = part.mesh;
    if (!mesh || !IsAlive(mesh) || part.subMeshIndex < 0 || part.subMeshIndex >= mesh->subMeshCount()) {
      Debug::LogWarning("CombineMeshes: a part without a mesh or with a missing sub-mesh is skipped.");
      // Skipping comes before a sub-mesh is added, so without merging later parts move down one
      // index.
      continue;
    }
    // Only the vertices the sub-mesh uses are carried over.
    const std::vector<int>& source = mesh->subMeshes_[static_cast<std::size_t>(part.subMeshIndex)];
    // Maps old to new indices, -1 meaning not copied yet. For a first part, indices 5, 7, 5 become
    // 0, 1, 0 with two vertices copied. The map is per part, so parts never share vertices.
    std::vector<int> remap(mesh->vertices_.size(), -1);
    std::vector<int>& target = mergeSubMeshes ? subMeshes.front() : subMeshes.emplace_back();
    for (int index : source) {
      if (index < 0 || static_cast<std::size_t>(index) >= remap.size()) continue;
      int& mapped = remap[static_cast<std::size_t>(index)];
      if (mapped < 0) {
        const Vector3 v = mesh->vertices_[static_cast<std::size_t>(index)];
        mapped = static_cast<int>(vertices.size());
        vertices.push_back(useMatrices ? Vector3(part.transform * Vector4(v, 1.f)) : v);
      }
      target.push_back(mapped);
    }
  }
  SetVertices(std::move(vertices));
  // Trims sub-meshes left from before; with no usable part, merging leaves one empty sub-mesh and
  // not merging leaves none.
  SetSubMeshCount(static_cast<int>(subMeshes.size()));
  for (std::size_t i = 0; i < subMeshes.size(); ++i) SetTriangles(std::move(subMeshes[i]), static_cast<int>(i));
}

}  // namespace Engine
