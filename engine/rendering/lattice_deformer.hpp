#pragma once
// A lattice deformer: a grid of control points, in its transform's local
// space, that bends the mesh it deforms. Headless, only the grid is kept.
//
// Control point (x, y, z) sits at index x + X * (y + Y * z) for a resolution
// (X, Y, Z). A new grid spans the unit cube centred on the origin, evenly.

#include <span>
#include <vector>

#include "engine/component.hpp"

namespace Engine {

class LatticeDeformer final : public Component {
  ENGINE_OBJECT(LatticeDeformer, Component)
 public:
  LatticeDeformer() = default;

  // Each axis at least 1 and at most kMaxResolution.
  static constexpr int kMaxResolution = 256;

  Vector3Int resolution() const { return resolution_; }
  // Regenerates the grid; axes outside [1, kMaxResolution] are clamped (logged).
  void SetResolution(Vector3Int resolution);

  int controlPointCount() const { return static_cast<int>(points_.size()); }
  std::span<Vector3> controlPoints() { return points_; }
  std::span<const Vector3> controlPoints() const { return points_; }
  // Outside the grid raises ArgumentOutOfRangeError.
  Vector3 GetControlPoint(int x, int y, int z) const;
  void SetControlPoint(int x, int y, int z, const Vector3& point);

 private:
  friend struct LatticeFields;
  std::size_t Index(int x, int y, int z) const;
  Vector3Int resolution_{2, 2, 2};
  std::vector<Vector3> points_ = Grid({2, 2, 2});
  static std::vector<Vector3> Grid(Vector3Int resolution);
};

}  // namespace Engine
