/*
 * Turns a rope's world positions into a model pose and lattice control points, and samples points
 * along the rope. UpdateDeformer does the main work: it checks the lattice's height, places the
 * model, converts the positions to the deformer's space and writes the grid one height layer at a
 * time. GetPositionForPoint gives the same result for a single control point, because both use the
 * Across, Height and Depth helpers. Nothing is kept between calls.
 */
#include "gameplay/ropes/rope_mesh_utility.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "engine/errors.hpp"
#include "engine/math.hpp"

namespace Game::Scripts::Runtime::Ropes::RopeMeshUtility {

namespace {

// Maps an index to 0..1 with both ends included: index 2 of 5 gives 2 / 4 = 0.5. A count of one
// gives 0 instead of dividing by zero.
float Fraction(int i, int count) { return count <= 1 ? 0.f : Engine::Math::Clamp01(static_cast<float>(i) / (count - 1)); }

}  // namespace

void SetRopeModelPosition(std::span<const Engine::Vector3> positions, Engine::Transform& ropeModel) {
  if (positions.empty()) return;
  const Engine::Vector3 first = positions.front();
  const Engine::Vector3 last = positions.back();
  const Engine::Vector3 d = first - last;
  const float length = Engine::Math::Magnitude(d);
  // Dividing by the length is left out when the ends nearly meet, since there is then no usable
  // direction.
  const Engine::Quaternion rotation =
      length > 0.00001f ? Engine::Math::LookRotation(d / length) : Engine::Math::Identity();
  ropeModel.SetPositionAndRotation((first + last) * 0.5f, rotation);
}

void GetRopeLocalConnectionPoints(std::span<const Engine::Vector3> positions, const Engine::Transform& deformer,
                                  Engine::Vector3& a, Engine::Vector3& b) {
  a = b = Engine::Vector3(0.f);
  if (positions.empty()) return;
  a = deformer.InverseTransformPoint(positions.front());
  b = deformer.InverseTransformPoint(positions.back());
}

namespace {
// A lattice point's place across the rope (x), along it (y) and in depth (z).
float Across(int x, int sizeX) { return 1.f - 2.f * Fraction(x, sizeX); }
// Spaces the layers evenly whatever the positions' own heights: with a.y = 0, b.y = 8 and 5
// layers, layer 1 lies at 2. Across falls from 1 to -1 as x grows, while Depth rises from -1 to 1.
float Height(int y, int sizeY, const Engine::Vector3& a, const Engine::Vector3& b) {
  return a.y + (b.y - a.y) * Fraction(y, sizeY);
}
float Depth(int z, int sizeZ) { return sizeZ <= 1 ? -1.f : 2.f * Fraction(z, sizeZ) - 1.f; }
}  // namespace

Engine::Vector3 GetPositionForPoint(Engine::Vector3Int point, Engine::Vector3Int size, const Engine::Vector3& local,
                                    const Engine::Vector3& a, const Engine::Vector3& b, float width) {
  return Engine::Vector3(local.x + Across(point.x, size.x) * width, Height(point.y, size.y, a, b),
                         local.z + Depth(point.z, size.z) * width);
}

void UpdateDeformer(std::span<const Engine::Vector3> positions, Engine::Transform& ropeModel,
                    Engine::LatticeDeformer& deformer, const Engine::AnimationCurve& widthCurve,
                    float widthMultiplier) {
  const Engine::Vector3Int size = deformer.resolution();
  // This check also keeps positions[y] in range in the loop below, and it throws before the model
  // has been moved.
  if (size.y != static_cast<int>(positions.size()))
    throw Engine::InvalidOperationError(fmt::format(
        "The rope lattice is {0} control points high, but the rope has {1} render positions.", size.y,
        positions.size()));
  // The model moves before anything is converted to the deformer's space. If the deformer hangs
  // under the model, converting first would use the old pose.
  SetRopeModelPosition(positions, ropeModel);
  const Engine::Transform& space = *deformer.transform();
  Engine::Vector3 a, b;
  GetRopeLocalConnectionPoints(positions, space, a, b);
  // The across and depth factors of GetPositionForPoint depend on x and z
  // alone: worked out once a call, and the points written straight into the
  // grid (x + X (y + Y z)), which the resolution already bounds.
  std::array<float, Engine::LatticeDeformer::kMaxResolution> across{}, depth{};
  for (int x = 0; x < size.x; ++x) across[static_cast<std::size_t>(x)] = Across(x, size.x);
  for (int z = 0; z < size.z; ++z) depth[static_cast<std::size_t>(z)] = Depth(z, size.z);
  const std::span<Engine::Vector3> points = deformer.controlPoints();
  const auto X = static_cast<std::size_t>(size.x), Y = static_cast<std::size_t>(size.y);
  // Checked before the first write, because the rows below are reached through a raw pointer. By
  // now the model has already been moved.
  if (points.size() < X * Y * static_cast<std::size_t>(size.z))
    throw Engine::InvalidOperationError(fmt::format("The rope lattice has {0} control points, too few for its resolution.",
                                                    points.size()));
  for (int y = 0; y < size.y; ++y) {
    const Engine::Vector3 local = space.InverseTransformPoint(positions[y]);
    const float width = widthCurve.Evaluate(Fraction(y, size.y)) * widthMultiplier;
    const float height = Height(y, size.y, a, b);
    for (int z = 0; z < size.z; ++z) {
      const float pz = local.z + depth[static_cast<std::size_t>(z)] * width;
      // In a 3 x 5 lattice the row for y = 2, z = 1 starts at 3 * (2 + 5 * 1) = 21.
      Engine::Vector3* row = points.data() + X * (static_cast<std::size_t>(y) + Y * static_cast<std::size_t>(z));
      for (int x = 0; x < size.x; ++x)
        row[x] = Engine::Vector3(local.x + across[static_cast<std::size_t>(x)] * width, height, pz);
    }
  }
}

Engine::Vector3 GetPointInRope(std::span<const Engine::Vector3> points, float t) {
  const int n = static_cast<int>(points.size());
  if (n == 0) return Engine::Vector3(0.f);
  if (n == 1) return points[0];
  if (!(t >= 0.f)) t = 0.f;  // NaN too
  t = std::min(t, 1.f);
  // Time is cut into n parts, not n - 1, so the last point is reached early and then held. With 4
  // points, t = 0.6 gives i = 2 and f = 0.4, which is 40% of the way from point 2 to point 3; from
  // t = 0.75 on the result is point 3.
  const float segment = 1.f / n;
  const int i = std::clamp(static_cast<int>(std::floor(t * n)), 0, n - 1);
  // In the last part the next point is the point itself, so the blend stays there and does not
  // read past the end.
  const int next = std::min(i + 1, n - 1);
  const float f = Engine::Math::Clamp01((t - i * segment) / segment);
  return points[i] + (points[next] - points[i]) * f;
}

}  // namespace Game::Scripts::Runtime::Ropes::RopeMeshUtility
