#pragma once
// Ballistics of a projectile launched at an elevation under constant gravity,
// without drag. Angles are radians; gravity is a positive magnitude.

#include <span>
#include <vector>

#include "engine/math_types.hpp"

namespace Game::Scripts::Runtime::Props {

class ProjectileMath {
 public:
  ProjectileMath() = delete;

  // The editor's colour for arc drawings.
  static Engine::Color DefaultColor() { return Engine::Color(1.f, 0.4f, 0.f, 1.f); }

  // The launch velocity that lands on toPoint at radAngle under the physics
  // engine's gravity. plantarDirection is the horizontal offset to the
  // target, yOffset the launch point's height above it. A target straight
  // above or below, or one the angle cannot reach, gives speed 0 and a zero
  // velocity (an unreachable one also logs a warning).
  static Engine::Vector3 GetProjectileVelocity(const Engine::Vector3& fromPoint, const Engine::Vector3& toPoint,
                                               float radAngle, Engine::Vector3& plantarDirection, float& speed,
                                               float& yOffset);
  // The speed that covers distance while falling yOffset; 0 when no real
  // speed does (distance 0, or the target too high for the angle).
  static float LaunchSpeed(float distance, float yOffset, float gravity, float radAngle);
  // The two angles that reach a target yOffset above at distance with speed:
  // radAngle0 the high arc, radAngle1 the low one. False (both 0) when out of reach.
  static bool LaunchAngle(float speed, float distance, float yOffset, float gravity, float& radAngle0,
                          float& radAngle1);
  // Seconds until a projectile launched yOffset above its target lands.
  static float TimeOfFlight(float speed, float radAngle, float yOffset, float gravity);
  // segments + 1 points of the arc, in a frame whose z axis is the
  // horizontal launch direction.
  static std::vector<Engine::Vector3> ProjectileArcPoints(int segments, float speed, float distance, float gravity,
                                                          float radAngle);
  // The same into points: an arc of (points.size() - 1) segments.
  static void ProjectileArcPoints(std::span<Engine::Vector3> points, float speed, float distance, float gravity,
                                  float radAngle);
};

}  // namespace Game::Scripts::Runtime::Props
