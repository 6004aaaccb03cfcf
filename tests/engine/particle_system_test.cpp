// The particle system stand-in.
#include <gtest/gtest.h>

#include "engine/particles/particle_system.hpp"
#include "engine/player.hpp"

namespace {

class StopProbe final : public Engine::Component {
  ENGINE_OBJECT(StopProbe, Engine::Component)
 public:
  int stops = 0;
  void OnParticleSystemStopped() override { ++stops; }
};

// Emission lasts 0.5 s and a particle lives 0.25 s, so the system must count as playing until
// about 0.75 s.
TEST(ParticleStandIn, APlayedSystemStopsWhenItsLastParticleDies) {
  Engine::SceneObject* object = Engine::SceneObject::Create("burst");
  object->SetActive(false);
  auto* system = object->AddComponent<Engine::ParticleSystem>();
  auto* probe = object->AddComponent<StopProbe>();
  system->looping = false;
  system->duration = 0.5f;
  system->rateOverTime = 20.f;
  system->startLifetime = 0.25f;
  system->stopAction = Engine::ParticleSystemStopAction::Callback;
  object->SetActive(true);
  EXPECT_TRUE(system->isPlaying()) << "plays on awake";
  // 0.1 s at 20 per second makes two particles.
  Engine::Player::Current().RunFrame(0.1f);
  EXPECT_EQ(system->particleCount(), 2);
  Engine::Player::Current().RunFrames(20);
  EXPECT_TRUE(system->isPlaying()) << "0.43 s of a 0.5 s emission";
  EXPECT_EQ(probe->stops, 0);
  // Fifty default frames after the first 0.1 s bring the clock to about 0.93 s.
  Engine::Player::Current().RunFrames(30);  // past the emission and the last particle's life
  EXPECT_FALSE(system->isPlaying());
  EXPECT_EQ(system->particleCount(), 0);
  EXPECT_EQ(probe->stops, 1);

  // Stopping with a clear leaves no particle to wait for, so the stop action must run inside Stop,
  // with no frame in between. Disable sends no message, so the count stays at one.
  system->stopAction = Engine::ParticleSystemStopAction::Disable;
  system->Play();
  system->Stop(Engine::ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_FALSE(object->activeSelf());
  EXPECT_EQ(probe->stops, 1);
}

}  // namespace

// StopProbe is local to this source file, so its registration must be here too.
ENGINE_REGISTER(StopProbe, "Tests.StopProbe", "Tests")
