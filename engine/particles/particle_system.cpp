/*
 * Steps a list of particles once per frame and tracks when a play is over. Simulate emits,
 * collides, moves, removes the expired, reports hits and lastly checks for the end, and that order
 * matters. Emission can end while playing_ stays true until the list is empty, and only then does
 * the stop action run. Collide fills hits_, which SendCollisionMessages and GetCollisionEvents
 * read until the next step clears it.
 */
#include "engine/particles/particle_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/log.hpp"
#include "engine/physics/physics.hpp"
#include "engine/rendering/mesh_filter.hpp"
#include "engine/rendering/mesh_renderer.hpp"
#include "engine/time.hpp"

namespace Engine {

// These numbers repeat the enumerators' values in the header, so the two must change together.
ENGINE_REGISTER_ENUM(ParticleSystemStopAction, "Engine.ParticleSystemStopAction", "Engine", {"None", 0},
                     {"Disable", 1}, {"Destroy", 2}, {"Callback", 3})
ENGINE_REGISTER_ENUM(ParticleSystemSimulationSpace, "Engine.ParticleSystemSimulationSpace", "Engine", {"Local", 0},
                     {"World", 1}, {"Custom", 2})
ENGINE_REGISTER(ParticleSystem, "Engine.ParticleSystem", "Engine",
                .Field("duration", &ParticleSystem::duration)
                .Field("looping", &ParticleSystem::looping)
                .Field("playOnAwake", &ParticleSystem::playOnAwake)
                .Field("startLifetime", &ParticleSystem::startLifetime)
                .Field("startSpeed", &ParticleSystem::startSpeed)
                .Field("rateOverTime", &ParticleSystem::rateOverTime)
                .Field("maxParticles", &ParticleSystem::maxParticles)
                .Field("simulationSpace", &ParticleSystem::simulationSpace)
                .Field("customSimulationSpace", &ParticleSystem::customSimulationSpace)
                .Field("stopAction", &ParticleSystem::stopAction)
                .Field("shapeMeshRenderer", &ParticleSystem::shapeMeshRenderer)
                .Field("collisionEnabled", &ParticleSystem::collisionEnabled)
                .Field("collidesWith", &ParticleSystem::collidesWith)
                .Field("sendCollisionMessages", &ParticleSystem::sendCollisionMessages))

namespace {
constexpr std::size_t kReserveLimit = 4096;  // grows beyond on demand
}

void ParticleSystem::Awake() {
  // A negative maxParticles counts as zero; a limit of 100000 reserves only 4096 at first.
  particles_.reserve(std::min<std::size_t>(static_cast<std::size_t>(std::max(maxParticles, 0)), kReserveLimit));
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  // A deactivated system stops silently and loses its particles.
  particles_.clear();
  playing_ = false;
  emitting_ = false;
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Play() {
  // Three cases: already emitting changes nothing; playing with emission stopped resumes with the
  // clock and the fractional particle kept; fully stopped starts both from zero.
  if (playing_ && emitting_) return;
  if (!playing_) {
    time_ = 0.f;
    emitAccumulator_ = 0.f;
  }
  playing_ = true;
  emitting_ = true;
}

void ParticleSystem::Stop(ParticleSystemStopBehavior behavior) {
  emitting_ = false;
  if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
    particles_.clear();
    // With StopEmitting, Simulate finds the end once the list is empty. Here playing_ is cleared
    // before the action, so a callback that calls Stop again does not run it twice. A system that
    // was not playing runs no action.
    if (playing_) {
      playing_ = false;
      RunStopAction();
    }
  }
}

void ParticleSystem::Clear() { particles_.clear(); }

// Works whether or not the system is playing. In Local space the emitter itself is the frame of
// reference, so the defaults, the zero point and +Z, are already right.
void ParticleSystem::Emit(int count) {
  const Transform* t = transform();
  Vector3 origin(0.f);
  Vector3 direction(0.f, 0.f, 1.f);
  switch (simulationSpace) {
    case ParticleSystemSimulationSpace::Local:
      break;
    case ParticleSystemSimulationSpace::World:
      origin = t->position();
      direction = t->forward();
      break;
    case ParticleSystemSimulationSpace::Custom:
      // Without a custom space, coordinates are world ones; EmitOrigin and Collide fall back the
      // same way and must stay in agreement.
      if (const Transform* space = customSimulationSpace.Get()) {
        origin = space->InverseTransformPoint(t->position());
        direction = space->InverseTransformDirection(t->forward());
      } else {
        origin = t->position();
        direction = t->forward();
      }
      break;
  }
  // With 990 live and a maximum of 1000, a count of 25 adds 10. Room is negative when the limit
  // was lowered below the live count, and the loop then adds nothing.
  const auto room = static_cast<int>(std::max(maxParticles, 0)) - particleCount();
  for (int i = 0; i < std::min(count, room); ++i) {
    Particle p;
    p.position = EmitOrigin(origin);
    p.velocity = direction * startSpeed;
    p.remainingLifetime = startLifetime;
    p.startLifetime = startLifetime;
    particles_.push_back(p);
  }
}

Vector3 ParticleSystem::EmitOrigin(Vector3 fallback) {
  const MeshRenderer* shape = shapeMeshRenderer.Get();
  if (!shape) return fallback;
  const Transform* from = shape->transform();
  Vector3 world = from->position();
  if (const MeshFilter* filter = shape->GetComponent<MeshFilter>())
    if (const Mesh* mesh = filter->sharedMesh.Get(); mesh && !mesh->vertices().empty()) {
      // The counter carries over between calls, so it is wrapped before use in case the mesh now
      // has fewer vertices: 10 on a mesh of 4 reads vertex 2 and leaves 3.
      shapeVertex_ %= mesh->vertices().size();
      world = from->TransformPoint(mesh->vertices()[shapeVertex_++]);
    }
  switch (simulationSpace) {
    case ParticleSystemSimulationSpace::Local:
      return transform()->InverseTransformPoint(world);
    case ParticleSystemSimulationSpace::World:
      return world;
    case ParticleSystemSimulationSpace::Custom:
      if (const Transform* space = customSimulationSpace.Get()) return space->InverseTransformPoint(world);
      return world;
  }
  return world;
}

int ParticleSystem::GetParticles(std::span<Particle> buffer) const {
  const std::size_t n = std::min(buffer.size(), particles_.size());
  std::copy_n(particles_.begin(), n, buffer.begin());
  return static_cast<int>(n);
}

void ParticleSystem::SetParticles(std::span<const Particle> particles) {
  const std::size_t n = std::min(particles.size(), static_cast<std::size_t>(std::max(maxParticles, 0)));
  // Grows but never shrinks: writing 3 over 5 live particles replaces the first 3 and leaves 5.
  if (n > particles_.size()) particles_.resize(n);
  std::copy_n(particles.begin(), n, particles_.begin());
}

void ParticleSystem::Simulate(float dt) {
  if (playing_ && emitting_) {
    time_ += dt;
    emitAccumulator_ += rateOverTime * dt;
    const float whole = std::floor(emitAccumulator_);
    // Keeps the fraction for later steps: at 10 per second and steps of 0.25 s, 2.5 emits 2 and
    // keeps 0.5, then 3.0 emits 3. Whole particles that do not fit under the limit are dropped,
    // not carried over.
    emitAccumulator_ -= whole;
    // Clamped as a float first: an authored rate may be huge.
    Emit(static_cast<int>(std::clamp(whole, 0.f, static_cast<float>(std::max(maxParticles, 0)))));
    // Checked after emitting, so the step that reaches the duration still emits its share.
    if (!looping && time_ >= duration) emitting_ = false;
  }
  hits_.clear();
  // Must come before the move, since it casts from where each particle starts the step. A particle
  // that hit has zero velocity and lifetime, so the loop below leaves it in place and the erase
  // removes it.
  if (collisionEnabled) Collide(dt);
  for (Particle& p : particles_) {
    p.remainingLifetime -= dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0.f; });
  // Sent once the particle list is settled, so a receiver may emit or clear without disturbing a
  // loop over it.
  if (sendCollisionMessages && !hits_.empty()) SendCollisionMessages();
  // Particles emitted by hand on a system that is not playing die without a stop action.
  if (playing_ && !emitting_ && particles_.empty()) {
    playing_ = false;
    RunStopAction();
  }
}

void ParticleSystem::Collide(float dt) {
  // Positions are in the simulation space; casts are in the world.
  const Transform* space = nullptr;
  if (simulationSpace == ParticleSystemSimulationSpace::Local) space = transform();
  if (simulationSpace == ParticleSystemSimulationSpace::Custom) space = customSimulationSpace.Get();
  for (Particle& p : particles_) {
    if (p.remainingLifetime <= 0.f) continue;
    const Vector3 step = p.velocity * dt;
    const Vector3 from = space ? space->TransformPoint(p.position) : p.position;
    const Vector3 to = space ? space->TransformPoint(p.position + step) : p.position + step;
    // Measured in world units, so a scaled space still casts the right distance. The check below
    // also prevents a division by zero when normalizing the direction.
    const float length = glm::length(to - from);
    if (length <= 1e-6f) continue;
    RaycastHit hit;
    if (!Physics::Raycast(from, (to - from) / length, hit, length, collidesWith, QueryTriggerInteraction::Ignore))
      continue;
    Collider* collider = hit.collider();
    if (!collider) continue;
    // Taken before the particle's velocity is zeroed, so the event reports the speed at impact.
    const Vector3 velocity = space ? space->TransformVector(p.velocity) : p.velocity;
    hits_.push_back({Ref<SceneObject>(collider->gameObject()),
                     ParticleCollisionEvent{hit.point(), hit.normal(), velocity, Ref<Component>(collider)}});
    // The particle stops there and dies with this step.
    p.position = space ? space->InverseTransformPoint(hit.point()) : hit.point();
    p.velocity = Vector3(0.f);
    p.remainingLifetime = 0.f;
  }
}

// Hits on A, B and A again give one message for A and one for B; a receiver gets the individual
// hits from GetCollisionEvents.
void ParticleSystem::SendCollisionMessages() {
  hitObjects_.clear();
  for (const Hit& h : hits_)
    if (std::find(hitObjects_.begin(), hitObjects_.end(), h.object) == hitObjects_.end())
      hitObjects_.push_back(h.object);
  SceneObject* self = gameObject();
  for (const Ref<SceneObject>& ref : hitObjects_) {
    SceneObject* other = ref.Get();
    // An earlier receiver may have destroyed the object hit or this system's own object, so both
    // are tested again for every message.
    if (!other || !IsAlive(self)) continue;
    // A receiver may add or remove components: index, and skip the dead.
    const auto& components = self->components();
    for (std::size_t i = 0; i < components.size(); ++i) {
      Component* c = components[i].get();
      if (!IsAlive(c) || !c->isActiveAndEnabled()) continue;
      try {
        c->OnParticleCollision(*other);
      } catch (...) {
        // A throwing receiver is logged and the remaining ones still get their message.
        Debug::LogCurrentException(c);
      }
    }
  }
}

int ParticleSystem::GetCollisionEvents(const SceneObject* other, std::vector<ParticleCollisionEvent>& out) const {
  out.clear();
  for (const Hit& h : hits_)
    if (h.object.Get() == other && other) out.push_back(h.event);
  return static_cast<int>(out.size());
}

void ParticleSystem::RunStopAction() {
  SceneObject* object = gameObject();
  if (!object) return;
  switch (stopAction) {
    case ParticleSystemStopAction::None:
      break;
    case ParticleSystemStopAction::Disable:
      object->SetActive(false);
      break;
    case ParticleSystemStopAction::Destroy:
      Destroy(object);
      break;
    case ParticleSystemStopAction::Callback: {
      // A receiver may add or remove components: walk a copy.
      const std::vector<Component*> receivers = object->GetComponents<Component>();
      for (Component* c : receivers) {
        // An earlier receiver may have destroyed this one. Its pointer in the copy can still be
        // read because teardown waits for the end of the frame.
        if (!IsAlive(c)) continue;
        try {
          c->OnParticleSystemStopped();
        } catch (...) {
          Debug::LogCurrentException(c);
        }
      }
      break;
    }
  }
}

}  // namespace Engine
