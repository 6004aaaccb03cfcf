#pragma once
// Triangle geometry: vertices and index lists per sub-mesh. Mesh colliders
// read it; a change is picked up on the next physics step.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/asset.hpp"
#include "engine/math_types.hpp"

namespace Engine {

class Mesh;

// One part of a combined mesh: a sub-mesh of a mesh, placed by a matrix.
struct CombineInstance {
  const Mesh* mesh = nullptr;
  int subMeshIndex = 0;
  Matrix4x4 transform{1.f};
};

class Mesh : public Asset {
  ENGINE_OBJECT(Mesh, Asset)
 public:
  Mesh() = default;

  const std::vector<Vector3>& vertices() const { return vertices_; }
  void SetVertices(std::vector<Vector3> vertices);

  int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  void SetSubMeshCount(int count);
  // Indices into vertices, three per triangle (clockwise seen from the front).
  // Throws ArgumentOutOfRangeError for a sub-mesh index out of range.
  const std::vector<int>& GetTriangles(int subMesh) const;
  void SetTriangles(std::vector<int> triangles, int subMesh);
  // Every sub-mesh's triangles, in order.
  std::vector<int> triangles() const;
  // Replaces everything with one sub-mesh.
  void SetTriangles(std::vector<int> triangles);
  // Replaces this mesh with the parts: one sub-mesh each, or a single one
  // when merging; with useMatrices the vertices are placed by each part's
  // matrix. A part without a mesh, or whose sub-mesh does not exist, is
  // skipped (logged).
  void CombineMeshes(std::span<const CombineInstance> parts, bool mergeSubMeshes = true, bool useMatrices = true);

  void Clear();
  // The box around the vertices (zero for none).
  Bounds bounds() const;

  // Bumped by every change.
  std::uint64_t version() const { return version_; }
  // Bumped with every mesh's version.
  static std::uint64_t changeCount() { return changeCount_; }

 private:
  std::vector<Vector3> vertices_;
  std::vector<std::vector<int>> subMeshes_{std::vector<int>{}};
  std::uint64_t version_ = 1;
  static inline std::uint64_t changeCount_ = 0;
};

}  // namespace Engine
