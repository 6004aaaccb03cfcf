/*
 * Forwards the static physics API to one shared PhysicsScene, created when first needed. Plain
 * getters look the scene up without creating it and fall back to defaults, while setters and
 * queries create it. A query syncs the scene first, so it sees the components as they are now. The
 * step reaches the scene through a function handed to the current player, which is installed again
 * after a static reset.
 */
#include "engine/physics/physics.hpp"

#include <algorithm>

#include "engine/physics/physics_scene.hpp"
#include "engine/internal/player.hpp"

namespace Engine {

using detail::PhysicsScene;

namespace {

// UseGlobal falls through to the scene's setting, or to that setting's default of true while there
// is no scene.
bool HitTriggers(QueryTriggerInteraction q) {
  if (q == QueryTriggerInteraction::Collide) return true;
  if (q == QueryTriggerInteraction::Ignore) return false;
  PhysicsScene* s = PhysicsScene::Existing();
  return s ? s->queriesHitTriggers : true;
}

// Passing false leaves pending kinematic moves alone: a query must not carry out a move that
// belongs to the next step.
PhysicsScene& Synced() {
  PhysicsScene& s = PhysicsScene::Get();
  s.Sync(false);
  return s;
}

// The lambda looks the scene up on each call instead of capturing it, because Reset deletes the
// scene and a kept pointer would dangle.
void InstallStep() {
  Player::Internal::SetPhysicsStep(Player::Current(), [](float dt) { PhysicsScene::Get().Step(dt); });
}

// The game binary gets the step from here; tests get it back after every reset.
[[maybe_unused]] const bool g_installed = (InstallStep(), true);

}  // namespace

ENGINE_STATIC_RESET([] {
  PhysicsScene::Reset();
  InstallStep();
})

Vector3 Physics::gravity() {
  // The fallback repeats the scene's own initial value, so asking before and after the scene
  // exists gives the same answer.
  PhysicsScene* s = PhysicsScene::Existing();
  return s ? s->gravity() : Vector3(0.f, -9.81f, 0.f);
}
void Physics::SetGravity(const Vector3& g) { PhysicsScene::Get().SetGravity(g); }

bool Physics::queriesHitTriggers() {
  PhysicsScene* s = PhysicsScene::Existing();
  return s ? s->queriesHitTriggers : true;
}
void Physics::SetQueriesHitTriggers(bool hit) { PhysicsScene::Get().queriesHitTriggers = hit; }

int Physics::defaultSolverIterations() {
  PhysicsScene* s = PhysicsScene::Existing();
  return s ? s->defaultSolverIterations : 6;
}
void Physics::SetDefaultSolverIterations(int n) { PhysicsScene::Get().defaultSolverIterations = std::max(n, 1); }
int Physics::defaultSolverVelocityIterations() {
  PhysicsScene* s = PhysicsScene::Existing();
  return s ? s->defaultSolverVelocityIterations : 1;
}
void Physics::SetDefaultSolverVelocityIterations(int n) {
  PhysicsScene::Get().defaultSolverVelocityIterations = std::max(n, 1);
}
float Physics::defaultMaxAngularSpeed() {
  PhysicsScene* s = PhysicsScene::Existing();
  return s ? s->defaultMaxAngularSpeed : 50.f;
}
void Physics::SetDefaultMaxAngularSpeed(float w) { PhysicsScene::Get().defaultMaxAngularSpeed = std::max(w, 0.f); }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  // The matrix stores which layers collide, the opposite of this flag, hence the negation.
  PhysicsScene::Get().SetLayerCollision(layer1, layer2, !ignore);
}
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  // LayersCollide masks its arguments with 31, so without this check layer 32 would answer for
  // layer 0.
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
  PhysicsScene* s = PhysicsScene::Existing();
  return s && !s->LayersCollide(layer1, layer2);
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
  if (!IsAlive(a) || !IsAlive(b)) return;
  PhysicsScene::Get().SetIgnore(a, b, ignore);
}
bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b) {
  PhysicsScene* s = PhysicsScene::Existing();
  return s && s->Ignored(a, b);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, std::int32_t layerMask,
                      QueryTriggerInteraction triggers) {
  return Synced().Raycast(origin, direction, maxDistance, layerMask, HitTriggers(triggers), nullptr);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      std::int32_t layerMask, QueryTriggerInteraction triggers) {
  return Synced().Raycast(origin, direction, maxDistance, layerMask, HitTriggers(triggers), &hit);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::int32_t layerMask,
                      QueryTriggerInteraction triggers) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance,
                             std::int32_t layerMask, QueryTriggerInteraction triggers) {
  return Synced().RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, HitTriggers(triggers), results);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, std::int32_t layerMask, QueryTriggerInteraction triggers) {
  return Synced().SphereCast(origin, radius, direction, maxDistance, layerMask, HitTriggers(triggers), hit);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, std::int32_t layerMask,
                         QueryTriggerInteraction triggers) {
  return SphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, std::int32_t layerMask,
                                              QueryTriggerInteraction triggers) {
  // A full buffer can't be told from one that was too small, so the search repeats until there is
  // room to spare. With 100 colliders the first pass fills all 64 slots, the second returns 100 of
  // 128, and the list is cut to 100. Exactly 64 colliders also take a second pass.
  std::vector<Collider*> out(64);
  for (;;) {
    const int n = OverlapSphereNonAlloc(position, radius, out, layerMask, triggers);
    if (n < static_cast<int>(out.size())) {
      out.resize(static_cast<std::size_t>(n));
      return out;
    }
    out.resize(out.size() * 2);
  }
}

int Physics::OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results,
                                   std::int32_t layerMask, QueryTriggerInteraction triggers) {
  return Synced().OverlapSphere(position, radius, layerMask, HitTriggers(triggers), results);
}

void Physics::SyncTransforms() { Synced(); }

// Step ignores a dt of zero or less, and logs an error when called from a callback of a running
// step.
void Physics::Simulate(float dt) { PhysicsScene::Get().Step(dt); }

}  // namespace Engine
