// Particle collisions with their normals, 3D rotations written back, the
// emission shape, trails, and the user-interface particle effect.
#include <gtest/gtest.h>

#include "engine/particles/particle_system.hpp"
#include "engine/physics/collider.hpp"
#include "engine/player.hpp"
#include "engine/rendering/line_renderer.hpp"
#include "engine/rendering/mesh_filter.hpp"
#include "engine/rendering/mesh_renderer.hpp"
#include "engine/time.hpp"
#include "engine/ui/particle_image.hpp"

namespace {

using namespace Engine;

// Orients the newest splatters by the drops' surface normals.
class SplatterProbe final : public Component {
  ENGINE_OBJECT(SplatterProbe, Component)
 public:
  Ref<ParticleSystem> drips;
  Ref<ParticleSystem> splatters;
  std::vector<ParticleCollisionEvent> events;
  // Room for fifty; the test creates five splatters.
  std::vector<Particle> buffer = std::vector<Particle>(50);
  int messages = 0;
  Ref<SceneObject> lastOther;

  void OnParticleCollision(SceneObject& other) override {
    ++messages;
    lastOther = &other;
    drips->GetCollisionEvents(&other, events);
    const int count = splatters->GetParticles(buffer);
    // Walks back from the last particle and stops when events or particles run out. Three events
    // and five particles touch indices 4, 3 and 2. The signed casts let count - 1 - i go below
    // zero and end the loop.
    for (int i = 0; i < static_cast<int>(events.size()) && count - 1 - i >= 0; ++i)
      buffer[static_cast<std::size_t>(count - 1 - i)].rotation3D = events[static_cast<std::size_t>(i)].normal;
    // Hands back just the particles that were read; the whole buffer would also pass its unused
    // tail.
    splatters->SetParticles(std::span(buffer.data(), static_cast<std::size_t>(count)));
  }
};

// The drops start at the origin and fall at 10 units per second toward a face 0.5 below, so they
// need 0.05 s to reach it.
TEST(ParticleCollisions, DropsReportWhereAndHowTheyHitAndDie) {
  auto* ground = SceneObject::Create("Ground");
  ground->transform()->SetPosition({0, -1, 0});
  ground->AddComponent<BoxCollider>()->SetSize({20, 1, 20});  // top face at y = -0.5

  auto* fx = SceneObject::Create("Drips");
  // The object stays inactive until the system is set up and the probe has both references, so
  // nothing runs half configured.
  fx->SetActive(false);
  fx->transform()->SetRotation(Quaternion(glm::radians(Vector3(90, 0, 0))));  // forward points down
  auto* drips = fx->AddComponent<ParticleSystem>();
  drips->playOnAwake = false;
  drips->simulationSpace = ParticleSystemSimulationSpace::World;
  drips->startSpeed = 10.f;
  drips->startLifetime = 5.f;
  drips->collisionEnabled = true;
  auto* splatters = SceneObject::Create("Splatters")->AddComponent<ParticleSystem>();
  splatters->playOnAwake = false;
  auto* probe = fx->AddComponent<SplatterProbe>();
  probe->drips = drips;
  probe->splatters = splatters;
  fx->SetActive(true);

  // Five splatters against three drops: two must be left untouched, which shows where the probe's
  // loop ends.
  std::vector<Particle> five(5);
  for (auto& p : five) p.remainingLifetime = 10.f;
  splatters->SetParticles(five);
  drips->Emit(3);
  // 0.01 s at speed 10 covers 0.1, short of the ground; the next 0.1 s adds 1.0 and crosses its
  // top face.
  drips->Simulate(0.01f);
  EXPECT_EQ(probe->messages, 0) << "not there yet";
  drips->Simulate(0.1f);
  ASSERT_EQ(probe->messages, 1) << "one message per object hit";
  EXPECT_EQ(probe->lastOther.Get(), ground);
  ASSERT_EQ(probe->events.size(), 3u);
  EXPECT_NEAR(probe->events[0].intersection.y, -0.5f, 1e-3f);
  EXPECT_NEAR(probe->events[0].normal.y, 1.f, 1e-4f);
  // The reported velocity is the one the drop arrived with, straight down, not a bounced or
  // stopped one.
  EXPECT_NEAR(probe->events[0].velocity.y, -10.f, 1e-3f);
  EXPECT_EQ(drips->particleCount(), 0) << "a drop dies where it hits";

  std::vector<Particle> back(5);
  splatters->GetParticles(back);
  EXPECT_LT(glm::length(back[4].rotation3D - Vector3(0, 1, 0)), 1e-5f) << "the newest first";
  EXPECT_LT(glm::length(back[2].rotation3D - Vector3(0, 1, 0)), 1e-5f);
  EXPECT_EQ(back[1].rotation3D, Vector3(0.f)) << "three events orient three particles";

  std::vector<ParticleCollisionEvent> none;
  // The emitter's own object was not hit, so it has no events.
  EXPECT_EQ(drips->GetCollisionEvents(fx, none), 0);
  // No drop is left to collide, so this step must replace the earlier three events with none.
  drips->Simulate(0.1f);
  EXPECT_EQ(drips->GetCollisionEvents(ground, none), 0) << "the events are those of the last step";
}

class StopCounter final : public Component {
  ENGINE_OBJECT(StopCounter, Component)
 public:
  int stops = 0;
  void OnParticleSystemStopped() override { ++stops; }
};

// Each burst emits for 0.05 s and its particles live 0.1 s, so it is over after about 0.15 s, well
// within the 30 frames.
TEST(ParticleStopActions, EachActionRunsOnceWhenAPlayedBurstEnds) {
  // The state expected after the burst: activeSelf, whether the object still exists, and the
  // number of stop messages. For Destroy, active and callbacks are not looked at.
  struct Case {
    ParticleSystemStopAction action;
    bool active, alive;
    int callbacks;
  };
  const Case cases[] = {{ParticleSystemStopAction::None, true, true, 0},
                        {ParticleSystemStopAction::Disable, false, true, 0},
                        {ParticleSystemStopAction::Destroy, true, false, 0},
                        {ParticleSystemStopAction::Callback, true, true, 1}};
  for (const Case& c : cases) {
    auto* object = SceneObject::Create("Burst");
    // Activation starts the system, so the settings and the stop action have to be in place first.
    object->SetActive(false);
    auto* system = object->AddComponent<ParticleSystem>();
    auto* counter = object->AddComponent<StopCounter>();
    system->looping = false;
    system->duration = 0.05f;
    system->startLifetime = 0.1f;
    system->rateOverTime = 100.f;
    system->stopAction = c.action;
    object->SetActive(true);
    // The Ref is what tells whether the object survived. The raw object, system and counter
    // pointers must not be touched once it reads null, hence the continue below.
    Ref<SceneObject> ref(object);
    Player::Current().RunFrames(30);
    ASSERT_EQ(ref.Get() != nullptr, c.alive) << static_cast<int>(c.action);
    if (!c.alive) continue;
    EXPECT_EQ(object->activeSelf(), c.active) << static_cast<int>(c.action);
    EXPECT_EQ(counter->stops, c.callbacks) << static_cast<int>(c.action);
    EXPECT_FALSE(system->isPlaying());
  }
}

// Vertices go from the rope's space to the world and then to the emitter's: (1, 0, 0) becomes (1,
// 5, 0), and less the emitter's (0, 1, 0) it is (1, 4, 0).
TEST(ParticleShape, ParticlesStartAtTheShapeMeshVerticesInTurn) {
  auto* rope = SceneObject::Create("Rope");
  rope->transform()->SetPosition({0, 5, 0});
  auto* mesh = Asset::CreateInstance<Mesh>();
  mesh->SetVertices({{1, 0, 0}, {0, 1, 0}});
  // The renderer is what the shape refers to, but the mesh hangs on the filter beside it, so both
  // must be on the same object.
  rope->AddComponent<MeshFilter>()->sharedMesh = mesh;
  auto* renderer = rope->AddComponent<MeshRenderer>();

  auto* fx = SceneObject::Create("Magnet");
  fx->transform()->SetPosition({0, 1, 0});
  auto* system = fx->AddComponent<ParticleSystem>();
  system->shapeMeshRenderer = renderer;
  // One particle more than there are vertices, so the third must wrap round to the first.
  system->Emit(3);
  Particle p[3];
  ASSERT_EQ(system->GetParticles(p), 3);
  EXPECT_EQ(p[0].position, Vector3(1, 4, 0)) << "local to the emitter";
  EXPECT_EQ(p[1].position, Vector3(0, 5, 0));
  EXPECT_EQ(p[2].position, Vector3(1, 4, 0));
}

// One second at 3e38 asks for far more particles than an integer can hold, and converting such a
// float to int is undefined in C++. The limit therefore has to apply before the conversion.
TEST(ParticleRates, AHugeAuthoredRateIsHeldToTheParticleLimit) {
  auto* system = SceneObject::Create("Burst")->AddComponent<ParticleSystem>();
  system->rateOverTime = 3e38f;
  system->maxParticles = 100;
  system->Simulate(1.f);
  EXPECT_EQ(system->particleCount(), 100);
}

TEST(Trails, ATrailKeepsRecentPointsAndClearForgetsThem) {
  auto* grenade = SceneObject::Create("Grenade");
  auto* trail = grenade->AddComponent<TrailRenderer>();
  // The three frames of 0.01 s stay under this 0.05 s, so no point expires while the distance rule
  // is being checked.
  trail->time = 0.05f;
  trail->minVertexDistance = 0.5f;
  Player::Current().RunFrame(0.01f);
  grenade->transform()->SetPosition({0.2f, 0, 0});
  Player::Current().RunFrame(0.01f);
  EXPECT_EQ(trail->positionCount(), 1) << "moved less than the vertex distance";
  // The trail's one point is still at the origin, as the 0.2 move added none; at distance 1 the
  // 0.5 threshold is passed and a second is added.
  grenade->transform()->SetPosition({1, 0, 0});
  Player::Current().RunFrame(0.01f);
  EXPECT_EQ(trail->positionCount(), 2);
  EXPECT_EQ(trail->GetPosition(1), Vector3(1, 0, 0));
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
  // The grenade now stands still for longer than the trail's time, so a single point at its place
  // is what remains.
  Player::Current().RunFrames(10);
  EXPECT_EQ(trail->positionCount(), 1) << "old points leave with time";
}

// Births fall at the end of a step: two particles at 0.05 s and the rest at 0.25 s, when emission
// is already over. With a life of 0.5 s, the last ones die after 0.75 s.
TEST(UiParticles, AnEffectStartsPullsToItsAttractorAndReportsItsLastParticle) {
  auto* counter = SceneObject::Create("Counter")->transform();
  counter->SetPosition({10, 0, 0});
  auto* object = SceneObject::Create("Coins");
  object->SetActive(false);
  auto* effect = object->AddComponent<UI::ParticleImage>();
  effect->playMode = UI::ParticlePlayMode::None;
  effect->duration = 0.1f;
  effect->rateOverTime = 20.f;
  effect->lifetime = 0.5f;
  effect->SetAttractorTarget(counter);
  int starts = 0, finishes = 0;
  effect->onStart.Add([&] { ++starts; });
  effect->onLastParticleFinished.Add([&] { ++finishes; });
  object->SetActive(true);
  EXPECT_FALSE(effect->isPlaying()) << "play mode none: it waits to be played";

  effect->Play();
  // Changing the rate just after Play must take effect in this run: 40 per second gives two
  // particles in 0.05 s, where the old 20 would give one.
  effect->SetEmissionRate(effect->emissionRate() * 2.f);  // a burst setter at its start
  EXPECT_EQ(starts, 1);
  effect->Simulate(0.05f);
  ASSERT_EQ(effect->particleCount(), 2);
  effect->Simulate(0.2f);
  EXPECT_FALSE(effect->isEmitting());
  // The first particle is 0.2 s old out of 0.5 s, so it has covered 4 of the 10 units to the
  // attractor.
  EXPECT_NEAR(effect->GetParticlePosition(0).x, 10.f * 0.2f / 0.5f, 1e-4f) << "two fifths through its life";
  effect->Simulate(0.2f);
  // The clock stands at 0.65 s: the first pair is gone, but the later ones are 0.4 s old and still
  // alive. The next step makes them 0.6 s old and ends the run.
  effect->Simulate(0.2f);
  EXPECT_EQ(finishes, 0) << "the last ones were born at 0.25 s";
  effect->Simulate(0.2f);
  EXPECT_EQ(finishes, 1);
  EXPECT_FALSE(effect->isPlaying());
  effect->Simulate(0.2f);
  EXPECT_EQ(finishes, 1) << "once per play";

  effect->Play();
  effect->Simulate(0.05f);
  // Passing true also removes the living particles. None reaches its natural end, so the finish
  // callback must stay silent.
  effect->Stop(true);
  EXPECT_EQ(effect->particleCount(), 0);
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(finishes, 1) << "a cleared effect reports nothing";

  effect->timeScale = UI::ParticleTimeScale::Unscaled;
  effect->Play();
  // The scale is set to zero after Play, so the particles expected below can only come from
  // unscaled frame time.
  Time::SetTimeScale(0.f);
  Player::Current().RunFrame(0.05f);
  EXPECT_GT(effect->particleCount(), 0) << "unscaled effects run while the game is paused";
}

}  // namespace

// The probe classes sit in an unnamed namespace, so they can be registered in this source file
// alone.
ENGINE_REGISTER(SplatterProbe, "Tests.SplatterProbe", "Tests")
ENGINE_REGISTER(StopCounter, "Tests.StopCounter", "Tests")
