#pragma once
// The weapon trial carousel's motion, apart from its cells: where each of n
// cells sits on the ellipse at an angle offset, which one is in front, and
// the spin that speeds up and slows down along a curve for a random time,
// then settles the front cell exactly into the front.
//
// "Front" is the direction opposite the cells' parent forward axis (local
// -z); angles turn about its up axis (local y).

#include "engine/animation_curve.hpp"
#include "engine/math_types.hpp"

namespace Game::Scripts::Runtime::WeaponTrial {

struct CarousselShape {
  Engine::Vector2 elementsScaleRange{0.3f, 1.f};  // back, front
  Engine::Vector2 yOffsetRange{300.f, 0.f};       // back, front
  Engine::Vector2 radiusRange{400.f, 600.f};      // ahead, to the side
};

struct CellPlacement {
  Engine::Vector3 position{};
  float scale = 1.f;
  float depth = 0.f;  // 0 at the back, 1 at the front
};

// Cell i of n at the offset (degrees).
CellPlacement PlaceCell(int index, int count, float offsetDegrees, const CarousselShape& shape);
// The cell with the largest depth (the first on a tie); -1 without cells.
int FrontCell(int count, float offsetDegrees, const CarousselShape& shape);
// The offset that puts the cell exactly in front.
float FrontAngleOf(int index, int count);

class CarousselSpin {
 public:
  enum class Phase { Idle, Spinning, Settling, Ended };

  // Starts a spin of the duration over count cells. Without cells there is
  // nothing to turn and no winner: the spin ends at once.
  void Begin(float duration, int count);
  // One frame of unscaled time; the first call runs at once. Returns true
  // when the front cell changed during the spin (a tick).
  bool Advance(float dt, const Engine::AnimationCurve& speedCurve, float angularSpeed, float settleTime,
               const CarousselShape& shape);

  Phase phase() const { return phase_; }
  float Angle() const { return angle_; }
  // The cell found in front when the spin ended; -1 before then or without cells.
  int Winner() const { return winner_; }
  // Set by the step that finished the spin, so the caller plays its completion once.
  bool JustFinishedSpin() const { return justFinishedSpin_; }

 private:
  Phase phase_ = Phase::Idle;
  int count_ = 0;
  float duration_ = 0.f;
  float elapsed_ = 0.f;
  float angle_ = 0.f;
  int front_ = -1;
  int winner_ = -1;
  float settleStart_ = 0.f;
  float settleDelta_ = 0.f;
  bool justFinishedSpin_ = false;
};

}  // namespace Game::Scripts::Runtime::WeaponTrial
