/*
 * Keeps the points of lines and trails. A line holds what its callers write, with its count set
 * separately from its positions, while a trail edits its own list in LateUpdate, dropping old
 * points before it may add one. Single-point access is range-checked in both and raises an error,
 * whereas the bulk copies shorten to what fits.
 */
#include "engine/rendering/line_renderer.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "engine/errors.hpp"
#include "engine/time.hpp"

namespace Engine {

ENGINE_REGISTER_ENUM(LineAlignment, "Engine.LineAlignment", "Engine", {"View", 0}, {"TransformZ", 1})
ENGINE_REGISTER_ENUM(LineTextureMode, "Engine.LineTextureMode", "Engine", {"Stretch", 0}, {"Tile", 1},
                     {"DistributePerSegment", 2}, {"RepeatPerSegment", 3})

struct LineRendererFields {
  static std::vector<Vector3> Get(const LineRenderer& r) { return r.positions_; }
  // Replaces the whole list, so authored positions also set the count, unlike SetPositions, which
  // keeps it.
  static void Set(LineRenderer& r, std::vector<Vector3> p) { r.positions_ = std::move(p); }
};

ENGINE_REGISTER(LineRenderer, "Engine.LineRenderer", "Engine",
                .Field("widthMultiplier", &LineRenderer::widthMultiplier)
                .Field("alignment", &LineRenderer::alignment)
                .Field("textureMode", &LineRenderer::textureMode)
                .Field("useWorldSpace", &LineRenderer::useWorldSpace)
                .Property<std::vector<Vector3>>("positions", &LineRendererFields::Get, &LineRendererFields::Set))

ENGINE_REGISTER(TrailRenderer, "Engine.TrailRenderer", "Engine",
                .Field("time", &TrailRenderer::time)
                .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
                .Field("widthMultiplier", &TrailRenderer::widthMultiplier)
                .Field("emitting", &TrailRenderer::emitting))

void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<std::size_t>(std::max(count, 0))); }

void LineRenderer::CheckIndex(int index) const {
  if (index < 0 || index >= positionCount())
    throw ArgumentOutOfRangeError(
        fmt::format("Position index {0} is out of range; the line has {1} positions.", index, positionCount()));
}

Vector3 LineRenderer::GetPosition(int index) const {
  // Must come before the cast below, which would turn a negative index into a huge one.
  CheckIndex(index);
  return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
  CheckIndex(index);
  positions_[static_cast<std::size_t>(index)] = position;
}

void LineRenderer::SetPositions(std::span<const Vector3> positions) {
  // The line never grows here: five positions given to a line of three write three, and two given
  // to it leave the third as it was.
  const std::size_t n = std::min(positions.size(), positions_.size());
  std::copy_n(positions.begin(), n, positions_.begin());
}

int LineRenderer::GetPositions(std::span<Vector3> buffer) const {
  const std::size_t n = std::min(buffer.size(), positions_.size());
  std::copy_n(positions_.begin(), n, buffer.begin());
  return static_cast<int>(n);
}

Vector3 TrailRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount())
    throw ArgumentOutOfRangeError(
        fmt::format("Position index {0} is out of range; the trail has {1} positions.", index, positionCount()));
  return points_[static_cast<std::size_t>(index)].position;
}

void TrailRenderer::LateUpdate() {
  const float now = Time::time();
  // Runs before the emitting test, so a trail that stopped emitting still fades out. The bare
  // "time" is the lifetime field: at 5, a point goes once it is 5 seconds old. Erasing keeps the
  // order, so the last point stays the newest.
  std::erase_if(points_, [&](const Point& p) { return now - p.time >= time; });
  if (!emitting) return;
  const Vector3 here = transform()->position();
  // The empty test must come first, as back() needs a point. Distance is measured from the last
  // kept point, not the last frame, so slow movement adds up: at 0.04 a frame along a straight
  // line and a minimum of 0.1, the third frame adds a point.
  if (points_.empty() || glm::length(here - points_.back().position) >= minVertexDistance)
    points_.push_back({here, now});
}

}  // namespace Engine
