// The weapon trial carousel's layout and spin: where cells sit, which one is
// in front, and that the spin ends with its winner exactly in front.
#include <gtest/gtest.h>

#include <cmath>

#include "meta/weapontrial/caroussel_motion.hpp"

namespace CarousselMotionTest {

using namespace Game::Scripts::Runtime::WeaponTrial;

const CarousselShape kShape;
const Engine::AnimationCurve kCurve = Engine::AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);

float Wrapped(float degrees) {
  float w = std::fmod(degrees, 360.f);
  return w < 0.f ? w + 360.f : w;
}

TEST(CarousselLayout, TheFrontCellIsNearLargeAndLowAndTheSidesFarOut) {
  const CellPlacement front = PlaceCell(0, 4, 0.f, kShape);
  EXPECT_FLOAT_EQ(front.depth, 1.f);
  EXPECT_FLOAT_EQ(front.scale, 1.f);
  EXPECT_NEAR(front.position.z, -400.f, 1e-3f) << "the front radius straight ahead";
  EXPECT_NEAR(front.position.y, 0.f, 1e-3f);
  const CellPlacement side = PlaceCell(1, 4, 0.f, kShape);
  EXPECT_NEAR(std::abs(side.position.x), 600.f, 1e-2f) << "the side radius";
  EXPECT_NEAR(side.depth, 0.5f, 1e-5f);
  const CellPlacement back = PlaceCell(2, 4, 0.f, kShape);
  EXPECT_NEAR(back.scale, 0.3f, 1e-5f);
  EXPECT_NEAR(back.position.y, 300.f, 1e-3f);
}

TEST(CarousselLayout, FrontAngleOfPutsEachCellInFront) {
  for (int count : {1, 3, 6}) {
    for (int i = 0; i < count; ++i) {
      SCOPED_TRACE(testing::Message() << count << " cells, cell " << i);
      EXPECT_EQ(FrontCell(count, FrontAngleOf(i, count), kShape), i);
      EXPECT_NEAR(PlaceCell(i, count, FrontAngleOf(i, count), kShape).depth, 1.f, 1e-5f);
    }
  }
  EXPECT_EQ(FrontCell(0, 0.f, kShape), -1);
}

struct SpinRun {
  int ticks = 0;
  int frames = 0;
  int settleFrames = 0;
  float settleTravel = 0.f;
};

SpinRun RunSpin(CarousselSpin& spin, float dt, float speed = 30.f) {
  SpinRun run;
  float lastSpinAngle = 0.f;
  while (spin.phase() != CarousselSpin::Phase::Ended && run.frames < 100000) {
    const CarousselSpin::Phase before = spin.phase();
    if (spin.Advance(dt, kCurve, speed, 0.5f, kShape)) ++run.ticks;
    ++run.frames;
    if (before == CarousselSpin::Phase::Settling) ++run.settleFrames;
    if (spin.JustFinishedSpin()) lastSpinAngle = spin.Angle();
  }
  run.settleTravel = spin.Angle() - lastSpinAngle;
  return run;
}

TEST(CarousselSpin, EndsWithTheWinnerExactlyInFrontWithinTheSettleTimeTheShorterWay) {
  struct Case {
    float duration;
    int count;
    float speed;
  };
  const Case cases[] = {{2.f, 6, 30.f}, {4.f, 3, 30.f}, {2.f, 6, 400.f}, {3.3f, 5, 250.f}, {0.f, 4, 30.f}};
  const float dt = 1.f / 60.f;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.duration << " s, " << c.count << " cells, " << c.speed << " deg/s");
    CarousselSpin spin;
    spin.Begin(c.duration, c.count);
    const SpinRun run = RunSpin(spin, dt, c.speed);
    ASSERT_GE(spin.Winner(), 0);
    EXPECT_NEAR(Wrapped(spin.Angle() - FrontAngleOf(spin.Winner(), c.count) + 180.f) - 180.f, 0.f, 1e-3f);
    EXPECT_EQ(FrontCell(c.count, spin.Angle(), kShape), spin.Winner());
    EXPECT_LE(static_cast<float>(run.settleFrames) * dt, 0.5f + 2.f * dt) << "the settle keeps its own clock";
    EXPECT_LE(std::abs(run.settleTravel), 180.f / static_cast<float>(c.count) + 1e-3f) << "the shorter way";
  }
}

TEST(CarousselSpin, TicksOncePerFrontChange) {
  // 2 s at 30 deg/s along a smooth step turns 30 degrees in all: with six
  // cells (60 degrees apart) the front changes from none to cell 0, then at
  // most once more when passing 30 degrees.
  CarousselSpin spin;
  spin.Begin(2.f, 6);
  const SpinRun run = RunSpin(spin, 1.f / 60.f);
  EXPECT_GE(run.ticks, 1);
  EXPECT_LE(run.ticks, 2);

  // A fast spin over many cells ticks once per cell passed.
  CarousselSpin fast;
  fast.Begin(2.f, 6);
  const SpinRun fastRun = RunSpin(fast, 1.f / 240.f, 720.f);
  // 720 deg/s on a smooth step for 2 s turns about 720 degrees: 12 cell passes.
  EXPECT_NEAR(fastRun.ticks, 13, 1);
}

TEST(CarousselSpin, WithoutCellsItEndsAtOnceWithoutAWinner) {
  CarousselSpin spin;
  spin.Begin(2.f, 0);
  EXPECT_EQ(spin.phase(), CarousselSpin::Phase::Ended);
  EXPECT_EQ(spin.Winner(), -1);
  EXPECT_FALSE(spin.Advance(0.1f, kCurve, 30.f, 0.5f, kShape));
}

}  // namespace CarousselMotionTest
