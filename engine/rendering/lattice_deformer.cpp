/*
 * Builds and indexes a grid of control points whose count always follows the resolution. Setting a
 * resolution clamps it and regenerates the points, and Index turns a checked (x, y, z) into a
 * position in the flat list for both point accessors. Authored data goes through the same path,
 * which is why its resolution must be applied before its points.
 */
#include "engine/rendering/lattice_deformer.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "engine/errors.hpp"
#include "engine/log.hpp"

namespace Engine {

struct LatticeFields {
  static Vector3Int GetResolution(const LatticeDeformer& d) { return d.resolution_; }
  static void SetResolution(LatticeDeformer& d, Vector3Int r) { d.SetResolution(r); }
  static std::vector<Vector3> GetPoints(const LatticeDeformer& d) { return d.points_; }
  // Authored points follow the resolution; a list of another length is refused.
  static void SetPoints(LatticeDeformer& d, std::vector<Vector3> p) {
    // Index checks coordinates against the resolution only, so a shorter list would let a valid
    // coordinate read past the end.
    if (p.size() != d.points_.size()) {
      Debug::LogError(fmt::format("LatticeDeformer: {0} control points given for a grid of {1}; the grid is kept.",
                                  p.size(), d.points_.size()));
      return;
    }
    d.points_ = std::move(p);
  }
};

// The resolution comes before the points, so authored points meet their grid.
ENGINE_REGISTER(LatticeDeformer, "Engine.LatticeDeformer", "Engine",
                .Property<Vector3Int>("resolution", &LatticeFields::GetResolution, &LatticeFields::SetResolution)
                .Property<std::vector<Vector3>>("controlPoints", &LatticeFields::GetPoints, &LatticeFields::SetPoints))

std::vector<Vector3> LatticeDeformer::Grid(Vector3Int r) {
  std::vector<Vector3> points(static_cast<std::size_t>(r.x) * static_cast<std::size_t>(r.y) *
                              static_cast<std::size_t>(r.z));
  // Spreads n points from -0.5 to 0.5: for n = 3 they are -0.5, 0 and 0.5. An axis with one point
  // sits at 0, which also avoids dividing by zero.
  auto at = [](int i, int n) { return n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) - 0.5f : 0.f; };
  std::size_t i = 0;
  // x runs fastest, then y, then z; Index relies on this order.
  for (int z = 0; z < r.z; ++z)
    for (int y = 0; y < r.y; ++y)
      for (int x = 0; x < r.x; ++x) points[i++] = {at(x, r.x), at(y, r.y), at(z, r.z)};
  return points;
}

void LatticeDeformer::SetResolution(Vector3Int r) {
  const Vector3Int clamped = glm::clamp(r, Vector3Int(1), Vector3Int(kMaxResolution));
  if (clamped != r)
    Debug::LogWarning(fmt::format("LatticeDeformer: resolution ({0}, {1}, {2}) clamped to ({3}, {4}, {5}).", r.x, r.y,
                                  r.z, clamped.x, clamped.y, clamped.z));
  resolution_ = clamped;
  // Moved points are lost even when the resolution is unchanged, and spans taken earlier from
  // controlPoints no longer refer to the grid.
  points_ = Grid(clamped);
}

std::size_t LatticeDeformer::Index(int x, int y, int z) const {
  if (x < 0 || y < 0 || z < 0 || x >= resolution_.x || y >= resolution_.y || z >= resolution_.z)
    throw ArgumentOutOfRangeError(fmt::format("Control point ({0}, {1}, {2}) is outside the lattice of {3} x {4} x {5}.",
                                              x, y, z, resolution_.x, resolution_.y, resolution_.z));
  // In a 2 x 3 x 4 grid, (1, 2, 3) gives 1 + 2 * (2 + 3 * 3) = 23, the last of 24 points.
  return static_cast<std::size_t>(x + resolution_.x * (y + resolution_.y * z));
}

Vector3 LatticeDeformer::GetControlPoint(int x, int y, int z) const { return points_[Index(x, y, z)]; }
void LatticeDeformer::SetControlPoint(int x, int y, int z, const Vector3& p) { points_[Index(x, y, z)] = p; }

}  // namespace Engine
