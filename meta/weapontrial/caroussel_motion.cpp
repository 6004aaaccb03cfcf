/*
 * Computes the carousel's placement and spin as plain numbers, without touching a scene object.
 * PlaceCell turns an index and an angle offset into a position, and FrontCell compares the depths
 * it returns. CarousselSpin starts with Begin, then Advance turns the angle, notes the front cell
 * and settles on the offset FrontAngleOf gives.
 */
#include "meta/weapontrial/caroussel_motion.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Game::Scripts::Runtime::WeaponTrial {

namespace {
float Lerp01(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.f, 1.f); }
float Radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.f; }
float Wrap360(float degrees) {
  // fmod keeps the sign of its input, so -90 stays -90 and becomes 270 here.
  float wrapped = std::fmod(degrees, 360.f);
  if (wrapped < 0.f) wrapped += 360.f;
  return wrapped;
}
}  // namespace

CellPlacement PlaceCell(int index, int count, float offsetDegrees, const CarousselShape& shape) {
  CellPlacement placement;
  if (count <= 0) return placement;
  // Cells are spread evenly: cell 2 of 6 at offset 30 stands at 60 * 2 + 30 = 150 degrees.
  const float a = Radians(360.f / static_cast<float>(count) * static_cast<float>(index) + offsetDegrees);
  const float sinA = std::sin(a);
  const float cosA = std::cos(a);
  // The front (0, 0, -1) turned by a about y.
  const Engine::Vector3 direction{-sinA, 0.f, -cosA};
  placement.depth = (cosA + 1.f) / 2.f;
  const float rx = shape.radiusRange.x;
  const float ry = shape.radiusRange.y;
  // Radius of an ellipse at angle a. With the default 400 and 600, a = 0 gives 240000 / 600 = 400
  // and a = 90 gives 240000 / 400 = 600. Zero radii would divide by zero, hence the test below.
  const float denominator = std::sqrt((rx * sinA) * (rx * sinA) + (ry * cosA) * (ry * cosA));
  const float r = denominator > 0.f ? rx * ry / denominator : 0.f;
  placement.position = {direction.x * r, Lerp01(shape.yOffsetRange.x, shape.yOffsetRange.y, placement.depth),
                        direction.z * r};
  placement.scale = Lerp01(shape.elementsScaleRange.x, shape.elementsScaleRange.y, placement.depth);
  return placement;
}

int FrontCell(int count, float offsetDegrees, const CarousselShape& shape) {
  int front = -1;
  // Depth is never below 0, so starting at -1 lets the first cell count even at the very back.
  float best = -1.f;
  for (int i = 0; i < count; ++i) {
    const float depth = PlaceCell(i, count, offsetDegrees, shape).depth;
    if (depth > best) {
      best = depth;
      front = i;
    }
  }
  return front;
}

// Cancels the cell's own angle: cell 2 of 6 gives 360 - 120 = 240, and 120 + 240 is a full turn.
// Cell 0 gives 360, not 0.
float FrontAngleOf(int index, int count) {
  return count > 0 ? 360.f - 360.f / static_cast<float>(count) * static_cast<float>(index) : 0.f;
}

void CarousselSpin::Begin(float duration, int count) {
  count_ = std::max(count, 0);
  duration_ = std::max(duration, 0.f);
  elapsed_ = 0.f;
  angle_ = 0.f;
  front_ = -1;
  winner_ = -1;
  justFinishedSpin_ = false;
  phase_ = count_ > 0 ? Phase::Spinning : Phase::Ended;
}

bool CarousselSpin::Advance(float dt, const Engine::AnimationCurve& speedCurve, float angularSpeed, float settleTime,
                            const CarousselShape& shape) {
  justFinishedSpin_ = false;
  if (phase_ == Phase::Spinning) {
    elapsed_ += dt;
    const float t = duration_ > 0.f ? std::clamp(elapsed_ / duration_, 0.f, 1.f) : 0.f;
    angle_ = std::fmod(angle_ + dt * angularSpeed * speedCurve.Evaluate(t), 360.f);
    const int front = FrontCell(count_, angle_, shape);
    // front_ starts at -1, so the first step of a spin is a tick.
    const bool tick = front != front_;
    front_ = front;
    if (elapsed_ > duration_) {
      justFinishedSpin_ = true;
      winner_ = front_;
      settleStart_ = angle_;
      // Takes the shorter way round. For a target of 240 and a start of 250, -10 wraps to 350 and
      // then becomes -10, a small turn back instead of almost a full one.
      float delta = Wrap360(FrontAngleOf(front_, count_) - settleStart_);
      if (delta > 180.f) delta -= 360.f;
      settleDelta_ = delta;
      // The settle has its own clock: the spin's has long passed its length.
      elapsed_ = 0.f;
      phase_ = Phase::Settling;
    }
    return tick;
  }
  if (phase_ == Phase::Settling) {
    elapsed_ += dt;
    // A settle time of zero goes straight to the target. Otherwise t has reached 1 by the time the
    // phase ends, so the last angle is the full settle.
    const float t = settleTime > 0.f ? std::clamp(elapsed_ / settleTime, 0.f, 1.f) : 1.f;
    angle_ = settleStart_ + t * settleDelta_;
    if (elapsed_ > settleTime) phase_ = Phase::Ended;
  }
  return false;
}

}  // namespace Game::Scripts::Runtime::WeaponTrial
