/*
 * Checks the ballistic helpers against closed-form results and against each other. The first test
 * runs the full velocity solver over a table of reachable and unreachable targets. The second
 * feeds a computed launch speed back into the angle and flight-time functions, which must agree on
 * the same throw. The last samples a whole arc and checks its ends, its apex and the single-point
 * case.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/physics/physics.hpp"
#include "gameplay/props/projectile_math.hpp"

namespace Game::Scripts::Runtime::Props {
namespace {

constexpr float kRad45 = 45.f * Engine::Math::Deg2Rad;

struct VelocityCase {
  const char* name;
  Engine::Vector3 from, to;
  float degrees;
  float speed;  // expected; 0 for no launch
  // Kept apart from the speed because a target straight above gives no launch and yet no warning.
  bool warns;
};

TEST(ProjectileMath, LaunchVelocities) {
  // The solver takes no gravity argument, unlike the other helpers, so the world value has to
  // match the 9.81 in the expected speeds.
  Engine::Physics::SetGravity(Engine::Vector3(0.f, -9.81f, 0.f));
  // On level ground the range is v * v * sin(2a) / g, so 10 away at 45 degrees needs sqrt(98.1),
  // about 9.9. Starting 5 higher needs only about 8.09. A target 20 up makes the term under the
  // root negative, 20 sin - 40 cos, so no speed exists.
  const VelocityCase cases[] = {
      {"level ground, 10 away at 45", {0.f, 0.f, 0.f}, {0.f, 0.f, 10.f}, 45.f, std::sqrt(98.1f), false},
      {"level ground along x", {0.f, 1.f, 0.f}, {10.f, 1.f, 0.f}, 45.f, std::sqrt(98.1f), false},
      {"launch 5 above the target", {0.f, 5.f, 0.f}, {0.f, 0.f, 10.f}, 45.f,
       10.f * std::sqrt(9.81f) * std::sqrt(1.f / std::cos(kRad45)) /
           std::sqrt(20.f * std::sin(kRad45) + 10.f * std::cos(kRad45)),
       false},
      {"straight above", {0.f, 0.f, 0.f}, {0.f, 4.f, 0.f}, 45.f, 0.f, false},
      {"too high for the angle", {0.f, 0.f, 0.f}, {0.f, 20.f, 10.f}, 45.f, 0.f, true},
      {"vertical launch", {0.f, 0.f, 0.f}, {0.f, 0.f, 10.f}, 90.f, 0.f, true},
  };
  for (const VelocityCase& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::LogCapture log;
    // Non-zero starting values show that the solver writes its outputs even when there is no
    // launch.
    Engine::Vector3 plantar(1.f);
    float speed = -1.f, yOffset = 0.f;
    const Engine::Vector3 v =
        ProjectileMath::GetProjectileVelocity(c.from, c.to, c.degrees * Engine::Math::Deg2Rad, plantar, speed, yOffset);
    EXPECT_NEAR(speed, c.speed, 1e-3f);
    // Positive when the launch point is the higher one.
    EXPECT_FLOAT_EQ(yOffset, c.from.y - c.to.y);
    EXPECT_FLOAT_EQ(plantar.y, 0.f);
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    EXPECT_NEAR(Engine::Math::Magnitude(v), c.speed, 1e-3f);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning) > 0, c.warns);
    // Skipped without a launch, since a target straight above leaves no horizontal direction to
    // normalize.
    if (c.speed > 0.f) {
      const float rad = c.degrees * Engine::Math::Deg2Rad;
      EXPECT_NEAR(v.y, c.speed * std::sin(rad), 1e-3f) << "elevation";
      const Engine::Vector3 flat = Engine::Math::Normalize(plantar) * (c.speed * std::cos(rad));
      EXPECT_NEAR(v.x, flat.x, 1e-3f);
      EXPECT_NEAR(v.z, flat.z, 1e-3f);
    }
  }
  EXPECT_NEAR(std::sqrt(98.1f), 9.9f, 0.01f);
}

TEST(ProjectileMath, SpeedAngleAndFlightTimeAgree) {
  const float g = 9.81f;
  // A target 12 away and 3 above the launch point, thrown at 40 degrees.
  const float distance = 12.f, rise = 3.f, angle = 40.f * Engine::Math::Deg2Rad;
  // LaunchSpeed takes launch height minus target height, hence -3 here, while LaunchAngle takes
  // the rise as +3. The speed comes out near 13.05.
  const float speed = ProjectileMath::LaunchSpeed(distance, -rise, g, angle);
  ASSERT_GT(speed, 0.f);
  float high = 0.f, low = 0.f;
  ASSERT_TRUE(ProjectileMath::LaunchAngle(speed, distance, rise, g, high, low));
  // One speed reaches the target on two arcs, here about 40 and 64 degrees, so either output may
  // be the original angle.
  EXPECT_TRUE(std::abs(high - angle) < 1e-3f || std::abs(low - angle) < 1e-3f) << "one arc is the one thrown";
  EXPECT_GT(high, low);
  // The flight time covers the distance at the horizontal speed.
  const float t = ProjectileMath::TimeOfFlight(speed, angle, -rise, g);
  EXPECT_NEAR(t * speed * std::cos(angle), distance, 1e-2f);
  // Level ground: 2 v sin(a) / g.
  EXPECT_NEAR(ProjectileMath::TimeOfFlight(10.f, kRad45, 0.f, g), 2.f * 10.f * std::sin(kRad45) / g, 1e-4f);

  float a0 = 1.f, a1 = 1.f;
  // At 2 units per second the level range is at most 4 / 9.81, about 0.41, far short of 50. Both
  // angles must then be cleared from 1 to 0.
  EXPECT_FALSE(ProjectileMath::LaunchAngle(2.f, 50.f, 0.f, g, a0, a1)) << "too slow to reach";
  EXPECT_EQ(a0, 0.f);
  EXPECT_EQ(a1, 0.f);
  EXPECT_EQ(ProjectileMath::LaunchSpeed(10.f, -20.f, g, kRad45), 0.f) << "no real speed reads as none";
  EXPECT_EQ(ProjectileMath::LaunchSpeed(0.f, 0.f, g, kRad45), 0.f);
}

TEST(ProjectileMath, ArcPointsStartAndLandOnTheLine) {
  const float g = 9.81f, distance = 10.f, speed = std::sqrt(g * distance);
  const auto points = ProjectileMath::ProjectileArcPoints(12, speed, distance, g, kRad45);
  // Twelve segments need thirteen points, which makes index 6 the midpoint, at height 10 / 4 =
  // 2.5.
  ASSERT_EQ(points.size(), 13u);
  EXPECT_FLOAT_EQ(points.front().z, 0.f);
  EXPECT_NEAR(points.back().z, distance, 1e-4f);
  EXPECT_NEAR(points.back().y, 0.f, 1e-3f) << "lands level";
  EXPECT_NEAR(points[6].y, distance / 4.f, 1e-3f) << "the apex of a 45 degree arc is a quarter of its range";
  for (const auto& p : points) EXPECT_EQ(p.x, 0.f);
  std::array<Engine::Vector3, 1> single{Engine::Vector3(5.f)};
  ProjectileMath::ProjectileArcPoints(single, speed, distance, g, kRad45);
  EXPECT_EQ(single[0], Engine::Vector3(0.f)) << "one point is the launch point";
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Props
