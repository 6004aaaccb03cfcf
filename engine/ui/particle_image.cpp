#include "engine/ui/particle_image.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/errors.hpp"
#include "engine/time.hpp"

namespace Engine::UI {

ENGINE_REGISTER_ENUM(ParticlePlayMode, "Engine.UI.ParticlePlayMode", "Engine", {"None", 0}, {"OnEnable", 1})
ENGINE_REGISTER_ENUM(ParticleTimeScale, "Engine.UI.ParticleTimeScale", "Engine", {"Normal", 0}, {"Unscaled", 1})
ENGINE_REGISTER(ParticleImage, "Engine.UI.ParticleImage", "Engine",
                .Field("playMode", &ParticleImage::playMode)
                .Field("timeScale", &ParticleImage::timeScale)
                .Field("loop", &ParticleImage::loop)
                .Field("duration", &ParticleImage::duration)
                .Field("rateOverTime", &ParticleImage::rateOverTime)
                .Field("lifetime", &ParticleImage::lifetime)
                .Field("maxParticles", &ParticleImage::maxParticles)
                .Field("attractorTarget", &ParticleImage::attractorTarget))

namespace {
constexpr std::size_t kReserveLimit = 4096;
}

void ParticleImage::Awake() {
  particles_.reserve(std::min<std::size_t>(static_cast<std::size_t>(std::max(maxParticles, 0)), kReserveLimit));
}

void ParticleImage::OnEnable() {
  if (playMode == ParticlePlayMode::OnEnable) Play();
}

void ParticleImage::OnDisable() {
  particles_.clear();
  playing_ = false;
  emitting_ = false;
}

void ParticleImage::Update() {
  Simulate(timeScale == ParticleTimeScale::Unscaled ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleImage::Play() {
  if (playing_ && emitting_) return;
  time_ = 0.f;
  emitAccumulator_ = 0.f;
  playing_ = true;
  emitting_ = true;
  onStart.Raise();
}

void ParticleImage::Stop(bool clear) {
  emitting_ = false;
  if (clear) {
    particles_.clear();
    playing_ = false;
  }
}

Vector3 ParticleImage::GetParticlePosition(int index) const {
  if (index < 0 || index >= particleCount())
    throw ArgumentOutOfRangeError(
        fmt::format("Particle index {0} is out of range; the effect has {1} particles.", index, particleCount()));
  const State& p = particles_[static_cast<std::size_t>(index)];
  const Transform* target = attractorTarget.Get();
  if (!target || lifetime <= 0.f) return p.start;
  const float t = std::clamp(p.age / lifetime, 0.f, 1.f);
  return p.start + (target->position() - p.start) * t;
}

void ParticleImage::Simulate(float dt) {
  if (!playing_) return;
  for (State& p : particles_) p.age += dt;
  std::erase_if(particles_, [&](const State& p) { return p.age >= lifetime; });
  if (emitting_) {
    time_ += dt;
    emitAccumulator_ += rateOverTime * dt;
    const float whole = std::floor(emitAccumulator_);
    emitAccumulator_ -= whole;
    const int room = std::max(maxParticles, 0) - particleCount();
    const Vector3 origin = transform()->position();
    // Clamped as a float first: an authored rate may be huge.
    const int count = static_cast<int>(std::clamp(whole, 0.f, static_cast<float>(room)));
    for (int i = 0; i < count; ++i) particles_.push_back({origin, 0.f});
    if (!loop && time_ >= duration) emitting_ = false;
  }
  if (!emitting_ && particles_.empty()) {
    playing_ = false;
    onLastParticleFinished.Raise();
  }
}

}  // namespace Engine::UI
