#pragma once
// Line and trail renderers. Nothing is drawn headless: a line keeps the
// positions and settings game code gives it; a trail keeps the points its
// transform left behind within its time.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/rendering/renderer.hpp"

namespace Engine {

enum class LineAlignment : std::int32_t { View = 0, TransformZ = 1 };
ENGINE_ENUM_TYPE(LineAlignment)

enum class LineTextureMode : std::int32_t { Stretch = 0, Tile = 1, DistributePerSegment = 2, RepeatPerSegment = 3 };
ENGINE_ENUM_TYPE(LineTextureMode)

class LineRenderer final : public Renderer {
  ENGINE_OBJECT(LineRenderer, Renderer)
 public:
  LineRenderer() = default;

  // Authored.
  float widthMultiplier = 1.f;
  LineAlignment alignment = LineAlignment::View;
  LineTextureMode textureMode = LineTextureMode::Stretch;
  bool useWorldSpace = true;  // positions in world space, else in the transform's

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // New positions are at the origin; a negative count is 0. Keeps storage when shrinking.
  void SetPositionCount(int count);
  // An index outside [0, positionCount) raises ArgumentOutOfRangeError.
  Vector3 GetPosition(int index) const;
  void SetPosition(int index, const Vector3& position);
  // Writes the first min(positions.size(), positionCount) positions.
  void SetPositions(std::span<const Vector3> positions);
  // Copies the first positions into the buffer; returns how many.
  int GetPositions(std::span<Vector3> buffer) const;
  const std::vector<Vector3>& positions() const { return positions_; }

 private:
  friend struct LineRendererFields;
  void CheckIndex(int index) const;
  std::vector<Vector3> positions_;
};

class TrailRenderer final : public Renderer {
  ENGINE_OBJECT(TrailRenderer, Renderer)
 public:
  TrailRenderer() = default;

  // Authored.
  float time = 5.f;               // seconds a point stays
  float minVertexDistance = 0.1f;  // how far the transform moves before a new point
  float widthMultiplier = 1.f;
  bool emitting = true;

  int positionCount() const { return static_cast<int>(points_.size()); }
  Vector3 GetPosition(int index) const;
  // Forgets every point (a pooled object taken again starts without a trail).
  void Clear() { points_.clear(); }

  void LateUpdate() override;

 private:
  struct Point {
    Vector3 position;
    float time;
  };
  std::vector<Point> points_;
};

}  // namespace Engine
