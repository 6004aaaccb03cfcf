#pragma once
// The physics scene: global settings, layers and queries.
//
// The scene steps inside the player's fixed step: FixedUpdate, then the
// step (bodies move, joints break and call OnJointBreak), then the contact
// and trigger callbacks of that step. Queries see colliders and transforms
// as they are at the call (Physics::SyncTransforms runs first).

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/physics/bones.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/joint.hpp"
#include "engine/physics/mesh.hpp"
#include "engine/physics/physic_material.hpp"
#include "engine/physics/physics_types.hpp"
#include "engine/physics/rigidbody.hpp"

namespace Engine {

class Physics {
 public:
  Physics() = delete;

  static constexpr std::int32_t IgnoreRaycastLayer = 1 << 2;
  static constexpr std::int32_t DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr std::int32_t AllLayers = -1;

  static Vector3 gravity();
  static void SetGravity(const Vector3& g);
  // Whether queries with QueryTriggerInteraction::UseGlobal report triggers.
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);
  static int defaultSolverIterations();
  static void SetDefaultSolverIterations(int n);
  static int defaultSolverVelocityIterations();
  static void SetDefaultSolverVelocityIterations(int n);
  static float defaultMaxAngularSpeed();
  static void SetDefaultMaxAngularSpeed(float w);

  // The 32 x 32 layer collision matrix (all pairs collide at start).
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
  // Contacts and triggers between two colliders (kept until either is destroyed).
  static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider* a, const Collider* b);

  // The nearest hit along the ray within maxDistance. A ray that starts
  // inside a shape does not hit that shape.
  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                      std::int32_t layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = kInfinity, std::int32_t layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      std::int32_t layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Every collider the ray hits (one hit each, in no set order), at most
  // results.size() of them; returns how many were written.
  static int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance = kInfinity,
                             std::int32_t layerMask = DefaultRaycastLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // The first shape a sphere moved along the ray touches. Shapes the sphere
  // already overlaps at the start are not reported. The hit's distance is
  // how far the sphere travelled; its point lies on the shape's surface.
  static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance = kInfinity, std::int32_t layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = kInfinity,
                         std::int32_t layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // The colliders touching or inside the sphere, each once.
  static std::vector<Collider*> OverlapSphere(const Vector3& position, float radius,
                                              std::int32_t layerMask = AllLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // The same into the caller's buffer, at most results.size(); returns the count.
  static int OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results,
                                   std::int32_t layerMask = AllLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Applies pending transform changes and new or changed colliders.
  static void SyncTransforms();
  // One step of dt seconds outside the player loop (tools and tests).
  static void Simulate(float dt);

  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
};

}  // namespace Engine
