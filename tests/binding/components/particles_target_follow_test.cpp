/*
 * Checks a component that, in LateUpdate, pulls the particles of a system toward a target, more
 * strongly the older a particle is. The goal is the target's own position or one derived from it
 * by a callback, by projection through camera B, or by conversion from camera A's view to camera
 * B's. HasValidPositionSource tells whether the inputs for the chosen way are present; without
 * them LateUpdate moves nothing. Many tests place particles by hand and call LateUpdate directly,
 * so no simulation step changes their ages; others run frames, including those of the bundled
 * game.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/math.hpp"
#include "engine/player.hpp"
#include <nlohmann/json.hpp>

#include "binding/components/particles_target_follow.hpp"
#include "binding/models/members.hpp"
#include "engine/content.hpp"
#include "engine/log.hpp"
#include "tests/support/bundled_game.hpp"

using Tarnwick::Components::Runtime::ParticlesTargetFollow;
using Type = ParticlesTargetFollow::OverrideType;
using Engine::Particle;
using Engine::Vector3;
using Tarnwick::MVVM::Runtime::RefrenceType;
namespace Members = Tarnwick::MVVM::Runtime::Members;

namespace {

// An orthographic camera `size` units across (the screen is square in these tests).
Engine::Camera* MakeCamera(Vector3 position, float size) {
  auto* camera = Engine::SceneObject::Create("camera")->AddComponent<Engine::Camera>();
  camera->transform()->SetPosition(position);
  camera->SetOrthographic(true);
  // The camera takes half the extent: size 10 gives a view from -5 to 5 around its position.
  camera->SetOrthographicSize(size / 2.f);
  return camera;
}

// The age that drives the pull is 1 - remaining / startLifetime, so a remaining time of 0 means a
// full pull onto the target.
Particle At(Vector3 position, float startLifetime, float remaining) {
  Particle p;
  p.position = position;
  p.startLifetime = startLifetime;
  p.remainingLifetime = remaining;
  return p;
}

void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class ParticlesTargetFollowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A square screen gives the cameras an aspect of 1, so the same size holds for width and
    // height.
    Engine::Player::Current().settings().screenWidth = 1000;
    Engine::Player::Current().settings().screenHeight = 1000;
    Engine::SceneObject* object = Engine::SceneObject::Create("coins");
    object->SetActive(false);  // configured before it wakes
    system = object->AddComponent<Engine::ParticleSystem>();
    system->playOnAwake = false;
    system->simulationSpace = Engine::ParticleSystemSimulationSpace::World;
    follower = object->AddComponent<ParticlesTargetFollow>();
    object->SetActive(true);
    target = Engine::SceneObject::Create("counter")->transform();
    // Seen from particles at the origin, a pull of 0.125 covers 1 unit of these 8, and a pull of
    // 1/64 covers 0.125.
    target->SetPosition(Vector3(8.f, 0.f, 0.f));
    follower->SetTarget(target);
  }
  // The system writes into the caller's buffer, which therefore gets its size first. The result is
  // a snapshot, so tests read again after each LateUpdate.
  std::vector<Particle> Particles(const Engine::ParticleSystem* of) const {
    std::vector<Particle> out(static_cast<std::size_t>(of->particleCount()));
    of->GetParticles(out);
    return out;
  }

  Engine::ParticleSystem* system = nullptr;
  ParticlesTargetFollow* follower = nullptr;
  Engine::Transform* target = nullptr;
};

TEST_F(ParticlesTargetFollowTest, ParticlesArePulledByTheirAge) {
  const std::array<Particle, 3> start{At(Vector3(0.f), 1.f, 0.5f),  // half its life: 0.5 cubed
                                      At(Vector3(0.f), 1.f, 0.f),   // at its end: lands on the target
                                      At(Vector3(0.f), 2.f, 1.f)};  // half of a longer life: 0.5 to the 6th
  // The three expected places fit 8 * age^(3 * startLifetime): 0.5^3 gives 1, age 1 gives 8, and
  // 0.5^6 gives 0.125. At the same relative age, a longer life thus holds a particle back more.
  system->SetParticles(start);
  follower->LateUpdate();
  const auto moved = Particles(system);
  ASSERT_EQ(moved.size(), 3u);
  ExpectNear(moved[0].position, Vector3(1.f, 0.f, 0.f), "0.125 of the way");
  ExpectNear(moved[1].position, Vector3(8.f, 0.f, 0.f), "on the target");
  ExpectNear(moved[2].position, Vector3(0.125f, 0.f, 0.f), "1/64 of the way");
  EXPECT_EQ(moved[0].remainingLifetime, 0.5f);
}

TEST_F(ParticlesTargetFollowTest, LocalSpaceParticlesAreMovedInTheirSpace) {
  system->simulationSpace = Engine::ParticleSystemSimulationSpace::Local;
  follower->transform()->SetPosition(Vector3(10.f, 0.f, 0.f));
  follower->transform()->SetRotation(Engine::Math::Euler(0.f, 90.f, 0.f));
  target->SetPosition(Vector3(10.f, 0.f, 3.f));
  // The target lies 3 along world z from the object; with the object turned 90 degrees about y,
  // that is (-3, 0, 0) in its own space. Writing the world position instead would put the particle
  // elsewhere.
  const Vector3 local = follower->transform()->InverseTransformPoint(target->position());
  system->SetParticles(std::array<Particle, 1>{At(Vector3(0.f), 1.f, 0.f)});
  follower->LateUpdate();
  ExpectNear(Particles(system)[0].position, local, "the target in the object's own space");
  ExpectNear(follower->transform()->TransformPoint(Particles(system)[0].position), target->position(), "world");
}

TEST_F(ParticlesTargetFollowTest, MaxParticlesCountClampsAndLimitsThePull) {
  // The count is clamped to the range 0 to 512, so 600 becomes 512 and -5 becomes 0. With 1, just
  // the first of two particles is moved.
  follower->SetMaxParticlesCount(600);
  EXPECT_EQ(follower->MaxParticlesCount(), 512);
  follower->SetMaxParticlesCount(1);
  system->SetParticles(std::array<Particle, 2>{At(Vector3(0.f), 1.f, 0.f), At(Vector3(0.f), 1.f, 0.f)});
  follower->LateUpdate();
  EXPECT_EQ(Particles(system)[0].position, Vector3(8.f, 0.f, 0.f));
  EXPECT_EQ(Particles(system)[1].position, Vector3(0.f)) << "beyond the count: not moved";

  follower->SetMaxParticlesCount(-5);
  EXPECT_EQ(follower->MaxParticlesCount(), 0);
  // With a count of 0, even a particle at the end of its life, which would otherwise land on the
  // target, stays put.
  system->SetParticles(std::array<Particle, 1>{At(Vector3(0.f), 1.f, 0.f)});
  follower->LateUpdate();
  EXPECT_EQ(Particles(system)[0].position, Vector3(0.f));
}

TEST_F(ParticlesTargetFollowTest, LinkedSystemMirrorsAsManyParticlesAsItHas) {
  auto* linked = Engine::SceneObject::Create("trail")->AddComponent<Engine::ParticleSystem>();
  linked->playOnAwake = false;
  follower->_linkedParticleSystem = linked;
  system->SetParticles(std::array<Particle, 3>{At(Vector3(0.f), 1.f, 0.f), At(Vector3(0.f), 1.f, 0.f),
                                               At(Vector3(0.f), 1.f, 0.f)});
  // The linked particle starts with other values in each field, so the checks can tell copied
  // fields from kept ones. Three source particles meet one linked particle: that one is written
  // and none is added.
  linked->SetParticles(std::array<Particle, 1>{At(Vector3(-1.f), 4.f, 3.f)});
  follower->LateUpdate();
  const auto mirrored = Particles(linked);
  ASSERT_EQ(mirrored.size(), 1u);
  EXPECT_EQ(mirrored[0].position, Vector3(8.f, 0.f, 0.f));
  EXPECT_EQ(mirrored[0].remainingLifetime, 0.f);
  EXPECT_EQ(mirrored[0].startLifetime, 4.f) << "only position and remaining lifetime are copied";
}

TEST_F(ParticlesTargetFollowTest, PositionSourcesAndTheirValidity) {
  EXPECT_TRUE(follower->HasValidPositionSource());

  int calls = 0;
  // A camera type is set first to show that installing a callback switches the type to Scripted by
  // itself.
  follower->SetPositionOverrideType(Type::CameraToCamera);
  follower->SetPositionOverride([&](Engine::Transform* t) {
    ++calls;
    EXPECT_EQ(t, target);
    return Vector3(1.f, 2.f, 3.f);
  });
  EXPECT_EQ(follower->PositionOverrideType(), Type::Scripted);
  EXPECT_EQ(follower->FinalTargetPosition(), Vector3(1.f, 2.f, 3.f));
  EXPECT_EQ(calls, 1);
  follower->SetTarget(nullptr);
  EXPECT_FALSE(follower->HasValidPositionSource()) << "the callback is handed a target";
  EXPECT_THROW(follower->FinalTargetPosition(), Engine::NullReferenceError);
  follower->SetTarget(target);

  follower->SetPositionOverrideType(Type::CameraToCamera);
  follower->SetPositionOverride(nullptr);
  EXPECT_EQ(follower->PositionOverrideType(), Type::None) << "cleared, even from a camera type";

  // Without camera A nothing moves, target or not.
  follower->SetPositionOverrideType(Type::CameraToCamera);
  follower->SetCameraB(MakeCamera(Vector3(0.f), 10.f));
  EXPECT_FALSE(follower->HasValidPositionSource());
  system->SetParticles(std::array<Particle, 1>{At(Vector3(0.f), 1.f, 0.f)});
  follower->LateUpdate();
  EXPECT_EQ(Particles(system)[0].position, Vector3(0.f));
  Engine::Camera* cameraA = MakeCamera(Vector3(0.f), 10.f);
  follower->SetCameraA(cameraA);
  EXPECT_TRUE(follower->HasValidPositionSource());
  Engine::Destroy(cameraA);
  EXPECT_FALSE(follower->HasValidPositionSource()) << "a destroyed camera is missing";

  follower->SetPositionOverrideType(Type::CameraProjection);
  EXPECT_TRUE(follower->HasValidPositionSource()) << "projection needs camera B only";
}

// An interface counter and its camera published into model properties by
// other content: the follower finds them there on every read.
TEST_F(ParticlesTargetFollowTest, TargetAndCamerasFoundThroughModelProperties) {
  auto targetSlot = std::make_shared<Members::ComponentProperty>();
  // _refrenceType selects which part of the reference is read. The slot is still empty when it is
  // linked, so publishing into it later is enough for the follower to find the target.
  follower->_target._refrenceType = RefrenceType::MVVMComponentReference;
  follower->_target._mvvmComponentProperty.SetReference(targetSlot);
  EXPECT_FALSE(follower->HasValidPositionSource()) << "nothing published yet";
  targetSlot->SetValue(Engine::Ref<Engine::Component>(target));
  EXPECT_EQ(follower->Target(), target);
  system->SetParticles(std::array<Particle, 1>{At(Vector3(0.f), 1.f, 0.f)});
  follower->LateUpdate();
  EXPECT_EQ(Particles(system)[0].position, Vector3(8.f, 0.f, 0.f)) << "pulled to the published target";

  auto cameraSlot = std::make_shared<Members::CameraProperty>();
  follower->_cameraB._refrenceType = RefrenceType::MVVMPropertyReference;
  follower->_cameraB._mvvmProperty.SetReference(cameraSlot);
  follower->SetPositionOverrideType(Type::CameraProjection);
  EXPECT_FALSE(follower->HasValidPositionSource()) << "camera B not published yet";
  Engine::Camera* interfaceCamera = MakeCamera(Vector3(0.f), 10.f);
  cameraSlot->SetValue(Engine::Ref<Engine::Camera>(interfaceCamera));
  EXPECT_TRUE(follower->HasValidPositionSource());
  EXPECT_EQ(follower->CameraB(), interfaceCamera);

  // A component slot holding something other than a camera reads as none.
  auto anySlot = std::make_shared<Members::ComponentProperty>();
  // The slot accepts components of other types too; the target is a transform, so reading it as a
  // camera gives null and not a wrongly typed pointer.
  anySlot->SetValue(Engine::Ref<Engine::Component>(target));
  follower->_cameraA._refrenceType = RefrenceType::MVVMComponentReference;
  follower->_cameraA._mvvmComponentProperty.SetReference(anySlot);
  follower->SetPositionOverrideType(Type::CameraToCamera);
  EXPECT_EQ(follower->CameraA(), nullptr);
  EXPECT_FALSE(follower->HasValidPositionSource());
  follower->SetCameraA(interfaceCamera);
  EXPECT_EQ(follower->_cameraA._refrenceType, RefrenceType::DirectReference) << "writing links directly";
  EXPECT_TRUE(follower->HasValidPositionSource());

  // By now interfaceCamera is both camera A, by direct link, and camera B, through the model, so
  // neither is left.
  Engine::Destroy(interfaceCamera);
  EXPECT_FALSE(follower->HasValidPositionSource()) << "a destroyed published camera is missing";
}

TEST(ParticlesTargetFollowContent, AuthoredReferencesLinkObjectsOfTheSameFile) {
  // References name ids inside this object: ref 2 is a scene object and comes back as its
  // transform, while ref 4 is the camera component on the child with id 3. The children keep their
  // listed order, which GetChild(0) and GetChild(1) below rely on.
  const nlohmann::json object = {
      {"id", 1},
      {"name", "coins"},
      {"children", {{{"id", 2}, {"name", "counter"}, {"position", {3, 0, 0}}}, {{"id", 3}, {"name", "ui_camera"},
                    {"components", {{{"type", "Engine.Camera"}, {"id", 4}}}}}}},
      {"components",
       {{{"type", "Engine.ParticleSystem"}, {"fields", {{"playOnAwake", false}}}},
        {{"type", "Tarnwick.Components.Runtime.ParticlesTargetFollow"},
         {"fields",
          {{"_target", {{"_refrenceType", "DirectReference"}, {"_directReference", {{"ref", 2}}}}},
           {"_positionOverrideType", "CameraProjection"},
           {"_cameraB", {{"_refrenceType", "DirectReference"}, {"_directReference", {{"ref", 4}}}}},
           {"_maxParticlesCount", 8}}}}}}};
  Engine::SceneObject* built = Engine::Content::Build(Engine::Content::ParseObject(object, "coins"), nullptr,
                                                      Engine::SceneManager::GetActiveScene());
  auto* follower = built->GetComponent<ParticlesTargetFollow>();
  ASSERT_NE(follower, nullptr);
  EXPECT_EQ(follower->Target(), built->transform()->GetChild(0));
  EXPECT_EQ(follower->CameraB(), built->transform()->GetChild(1)->GetComponent<Engine::Camera>());
  EXPECT_EQ(follower->CameraA(), nullptr);
  EXPECT_EQ(follower->MaxParticlesCount(), 8);
  EXPECT_TRUE(follower->HasValidPositionSource());
  EXPECT_EQ(follower->TargetedParticleSystem(), built->GetComponent<Engine::ParticleSystem>());
}

// A root object of the bundled main scene, running frames until it has loaded.
Engine::SceneObject* FindInMain(const std::string& name) {
  // The scene is examined before a frame runs, so one that is already loaded costs none. A missing
  // name does not end the search early; null comes back after 300 frames.
  for (int frame = 0; frame < 300; ++frame) {
    const Engine::Scene main = Engine::SceneManager::GetSceneByPath("scenes/main");
    if (main.IsValid() && main.isLoaded())
      for (Engine::SceneObject* root : main.GetRootGameObjects())
        if (root->name() == name) return root;
    Engine::Player::Current().RunFrame();
    TestSupport::PassStartTutorial();
  }
  return nullptr;
}

// The bundled game: coins burst in the game camera's view and fly to the
// coin counter that the interface camera shows; the interface camera is
// found through the HUD model, where its own link publishes it.
TEST(ParticlesTargetFollowContent, BundledCoinsFlyToTheCounter) {
  // Created before the boot so that errors logged while the game loads count in the check at the
  // end.
  Engine::LogCapture log;
  TestSupport::BootBundledGame(TestSupport::BundledGameOptions().Playing(false).Frames(0));
  Engine::SceneObject* burst = FindInMain("CoinBurst");
  Engine::SceneObject* interfaceCamera = FindInMain("InterfaceCamera");
  ASSERT_NE(burst, nullptr);
  ASSERT_NE(interfaceCamera, nullptr);
  auto* follower = burst->GetComponent<ParticlesTargetFollow>();
  ASSERT_NE(follower, nullptr);
  EXPECT_EQ(follower->CameraA(), interfaceCamera->GetComponent<Engine::Camera>());
  EXPECT_EQ(follower->CameraB(), Engine::Camera::main());
  ASSERT_TRUE(follower->HasValidPositionSource());

  auto* system = burst->GetComponent<Engine::ParticleSystem>();
  // Starts far above the threshold, so if no particle is ever alive it stays there and the check
  // fails. The loop ends early once one particle comes within 0.05.
  float closest = 1e9f;
  for (int frame = 0; frame < 90 && closest > 0.05f; ++frame) {
    Engine::Player::Current().RunFrame();
    TestSupport::PassStartTutorial();
    // The level's camera moves with the hero: the counter's place in the game view moves with it.
    const Vector3 goal = follower->FinalTargetPosition();
    std::vector<Particle> live(static_cast<std::size_t>(system->particleCount()));
    system->GetParticles(live);
    for (const Particle& p : live) closest = std::min(closest, Engine::Math::Distance(p.position, goal));
  }
  EXPECT_LE(closest, 0.05f) << "the oldest coins reach the counter's place in the game view";
  EXPECT_EQ(log.Count(Engine::LogLevel::Error) + log.Count(Engine::LogLevel::Exception), 0u);
  TestSupport::QuitBundledGame();
}

TEST_F(ParticlesTargetFollowTest, CameraConversions) {
  Engine::Camera* a = MakeCamera(Vector3(0.f), 10.f);
  Engine::Camera* b = MakeCamera(Vector3(100.f, 0.f, 0.f), 2.f);
  const Vector3 seen(2.5f, 0.f, 7.f);  // viewport (0.75, 0.5) of A, 7 in front
  // A spans -5 to 5, so x = 2.5 lies a quarter of its width right of the centre. B is 2 wide
  // around x = 100, and the same share gives 100 + 0.25 * 2 = 100.5.
  ExpectNear(ParticlesTargetFollow::ConvertWorldPositionBetweenCameras(*a, *b, seen), Vector3(100.5f, 0.f, 7.f),
             "same viewport point and depth in B");
  // B looks along z, so of the fourth argument just z = 4 matters.
  ExpectNear(ParticlesTargetFollow::ConvertWorldPositionBetweenCameras(*a, *b, seen, Vector3(0.f, 0.f, 4.f)),
             Vector3(100.5f, 0.f, 4.f), "B's ray meets the plane through the depth source");

  // Projection through camera B onto the plane of the follower.
  follower->transform()->SetPosition(Vector3(0.f, 0.f, 5.f));
  follower->SetCameraB(b);
  follower->SetPositionOverrideType(Type::CameraProjection);
  // B's rays run parallel to z, so the target keeps its x and y and moves from z = 20 to the
  // follower's z = 5.
  target->SetPosition(Vector3(100.5f, 0.5f, 20.f));
  ExpectNear(follower->FinalTargetPosition(), Vector3(100.5f, 0.5f, 5.f), "projected");

  follower->SetCameraA(a);
  follower->SetPositionOverrideType(Type::CameraToCamera);
  target->SetPosition(seen);
  ExpectNear(follower->FinalTargetPosition(), Vector3(100.5f, 0.f, 7.f), "kept at the target's depth");
  // Swaps the source of the depth from the target, z = 7, to the follower, z = 5; x stays because
  // orthographic rays are parallel.
  follower->_keepProjectionDistance = true;
  ExpectNear(follower->FinalTargetPosition(), Vector3(100.5f, 0.f, 5.f), "at this object's depth");

  // A perspective game camera to an orthographic interface camera: a point at
  // the right edge of a 90-degree view lands on B's right edge.
  auto* game = Engine::SceneObject::Create("game")->AddComponent<Engine::Camera>();
  game->SetFieldOfView(90.f);
  // At 90 degrees, half the view's width equals the depth, so x = 3 at depth 3 is the right edge.
  // B's right edge is at 100 + 1 = 101.
  ExpectNear(ParticlesTargetFollow::ConvertWorldPositionBetweenCameras(*game, *b, Vector3(3.f, 0.f, 3.f)),
             Vector3(101.f, 0.f, 3.f), "perspective to orthographic");

  // The plane may lie behind the camera: the distance along the ray is then negative.
  b->transform()->SetRotation(Engine::Math::Euler(0.f, 90.f, 0.f));  // looking along +x
  // Using one camera on both sides leaves the ray unchanged and tests the plane alone: the camera
  // stands at x = 100 and the plane at x = 50, so the point ends up 50 units behind it.
  ExpectNear(ParticlesTargetFollow::ConvertWorldPositionBetweenCameras(*b, *b, Vector3(101.f, 0.2f, 0.5f),
                                                                      Vector3(50.f, 7.f, 7.f)),
             Vector3(50.f, 0.2f, 0.5f), "behind the camera");
}

TEST_F(ParticlesTargetFollowTest, PlayStartsOrEmitsTheTargetedSystem) {
  // With no emission over time, the five particles can come from Play(5) alone, which emits
  // without starting the system.
  system->rateOverTime = 0.f;
  follower->Play(5);
  EXPECT_EQ(system->particleCount(), 5);
  EXPECT_FALSE(system->isPlaying());
  follower->Play();
  EXPECT_TRUE(system->isPlaying());
  EXPECT_EQ(follower->TargetedParticleSystem(), system);
}

TEST_F(ParticlesTargetFollowTest, EveryFrameThePullFollowsTheSimulation) {
  system->simulationSpace = Engine::ParticleSystemSimulationSpace::World;
  system->startLifetime = 0.5f;
  // Without a speed of its own, the particle moves by the pull alone.
  system->startSpeed = 0.f;
  system->rateOverTime = 0.f;
  system->Emit(1);
  float previous = 8.f;
  // The loop has to end while the particle is alive, because index 0 is read without looking at
  // the count.
  for (int frame = 0; frame < 29; ++frame) {
    Engine::Player::Current().RunFrame();
    const float distance = 8.f - Particles(system)[0].position.x;
    EXPECT_LE(distance, previous + 1e-5f) << "never away from the target";
    previous = distance;
  }
  EXPECT_LT(previous, 0.5f) << "close to the target near the end of its life";
}

}  // namespace
