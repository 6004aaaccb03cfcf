/*
 * Solves drag-free ballistic arcs: launch velocity or speed for a given angle, the angles for a
 * given speed, the flight time and points along the curve. GetProjectileVelocity and LaunchSpeed
 * share SpeedOrNaN, and both turn its NaN into zero for callers. Angles are in radians throughout.
 */
#include "gameplay/props/projectile_math.hpp"

#include <cmath>

#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/physics/physics.hpp"

namespace Game::Scripts::Runtime::Props {

namespace {

// The launch speed, or NaN when the angle gives none (a target too high, or
// an elevation at or past the vertical).
float SpeedOrNaN(float distance, float yOffset, float gravity, float radAngle) {
  const float cosine = std::cos(radAngle);
  const float denominator = 2.f * distance * std::sin(radAngle) + 2.f * yOffset * cosine;
  // The negated comparisons also reject NaN input, which a plain "<= 0" test would let through.
  if (!(cosine > 0.f) || !(denominator > 0.f) || !(gravity >= 0.f)) return std::nanf("");
  // On level ground with distance 10, gravity 10 and 45 degrees, this gives a speed of 10.
  const float speed = distance * std::sqrt(gravity) * std::sqrt(1.f / cosine) / std::sqrt(denominator);
  return std::isfinite(speed) ? speed : std::nanf("");
}

}  // namespace

Engine::Vector3 ProjectileMath::GetProjectileVelocity(const Engine::Vector3& fromPoint, const Engine::Vector3& toPoint,
                                                      float radAngle, Engine::Vector3& plantarDirection,
                                                      float& speed, float& yOffset) {
  const Engine::Vector3 up(0.f, 1.f, 0.f);
  plantarDirection = Engine::Math::ProjectOnPlane(toPoint - fromPoint, up);
  // Positive when the target lies below the launch point, which is why the warning prints it
  // negated.
  yOffset = fromPoint.y - toPoint.y;
  const float distance = Engine::Math::Magnitude(plantarDirection);
  speed = 0.f;
  // A target straight above or below has no horizontal direction to divide by; the result is zero,
  // without a warning.
  if (distance <= 0.f) return Engine::Vector3(0.f);
  const float gravity = Engine::Math::Magnitude(Engine::Physics::gravity());
  const float value = SpeedOrNaN(distance, yOffset, gravity, radAngle);
  if (std::isnan(value)) {
    Engine::Debug::LogWarning(fmt::format("No launch at {} degrees reaches a target {} away and {} higher.",
                                          radAngle * Engine::Math::Rad2Deg, distance, -yOffset));
    return Engine::Vector3(0.f);
  }
  speed = value;
  const Engine::Vector3 horizontal = plantarDirection / distance;
  return speed * (horizontal * std::cos(radAngle) + up * std::sin(radAngle));
}

float ProjectileMath::LaunchSpeed(float distance, float yOffset, float gravity, float radAngle) {
  const float value = SpeedOrNaN(distance, yOffset, gravity, radAngle);
  return std::isnan(value) ? 0.f : value;
}

bool ProjectileMath::LaunchAngle(float speed, float distance, float yOffset, float gravity, float& radAngle0,
                                 float& radAngle1) {
  radAngle0 = 0.f;
  radAngle1 = 0.f;
  const float speed2 = speed * speed;
  const float k = gravity * (gravity * distance * distance + 2.f * yOffset * speed2);
  // Too slow to reach the target at any angle; both outputs stay zero.
  if (speed2 * speed2 < k) return false;
  const float root = std::sqrt(speed2 * speed2 - k);
  // The first angle is the steep arc and the second the flat one: speed 10, distance 5, gravity 10
  // and no offset give about 75 and 15 degrees. Distance and gravity must not be zero.
  radAngle0 = std::atan((speed2 + root) / (gravity * distance));
  radAngle1 = std::atan((speed2 - root) / (gravity * distance));
  return true;
}

float ProjectileMath::TimeOfFlight(float speed, float radAngle, float yOffset, float gravity) {
  const float vertical = speed * std::sin(radAngle);
  // Takes the later root, when the projectile comes down: a level throw from 5 up with gravity 10
  // lands after 1 second. Gravity must not be zero.
  return (vertical + std::sqrt(vertical * vertical + 2.f * gravity * yOffset)) / gravity;
}

std::vector<Engine::Vector3> ProjectileMath::ProjectileArcPoints(int segments, float speed, float distance,
                                                                 float gravity, float radAngle) {
  // One point more than segments, so 12 segments give 13 points; fewer than 1 counts as 1.
  std::vector<Engine::Vector3> points(static_cast<std::size_t>(segments < 1 ? 1 : segments) + 1u);
  ProjectileArcPoints(points, speed, distance, gravity, radAngle);
  return points;
}

void ProjectileMath::ProjectileArcPoints(std::span<Engine::Vector3> points, float speed, float distance,
                                         float gravity, float radAngle) {
  if (points.size() < 2u) {
    if (!points.empty()) points[0] = Engine::Vector3(0.f);
    return;
  }
  const float step = distance / static_cast<float>(points.size() - 1u);
  const float horizontalSpeed = speed * std::cos(radAngle);
  const float verticalSpeed = speed * std::sin(radAngle);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const float x = step * static_cast<float>(i);
    const float t = horizontalSpeed != 0.f ? x / horizontalSpeed : 0.f;
    // Points lie in a local frame with the launch at the origin, y up and z along the flight, so
    // the caller has to rotate and move them into place.
    points[i] = Engine::Vector3(0.f, verticalSpeed * t - 0.5f * gravity * t * t, x);
  }
}

}  // namespace Game::Scripts::Runtime::Props
