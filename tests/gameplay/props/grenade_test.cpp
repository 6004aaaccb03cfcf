/*
 * Covers a Grenade's fuse, blinking, blast, touch trigger and pooling, mostly on a grenade built
 * by hand outside any pool. The blast finds its targets through the physics scene, so tests place
 * the bodies, call SyncTransforms and then Explode, in that order. TargetDummy records damage,
 * while a body's velocity shows whether it was pushed. Time advances through Frames, at 0.02 s a
 * frame, and the grenade's state is read back from Armed and from the colour in its renderer's
 * property block.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math.hpp"
#include "engine/physics/physics.hpp"
#include "engine/rendering/material.hpp"
#include "engine/rendering/mesh_renderer.hpp"
#include "engine/rendering/shader.hpp"
#include "gameplay/props/grenade.hpp"
#include "tests/gameplay/props/props_fixture.hpp"

namespace Game::Scripts::Runtime::Props::Testing {
namespace {

using GrenadeTest = PropsTest;

// The marker differs from both colours the grenade shows, green at rest and red while blinking, so
// a marker that has vanished proves that the grenade wrote a colour.
const Engine::Color kRest(0.f, 1.f, 0.f, 1.f);
const Engine::Color kMarker(0.f, 0.f, 1.f, 1.f);

// A grenade outside any pool, its renderer's colour authored as kRest.
Grenade* MakeGrenade(Engine::Vector3 position = Engine::Vector3(0.f)) {
  // Kept inactive until the renderer is assigned and its colour written: the grenade takes its
  // rest colour from the property block when it is activated, and one activated earlier would miss
  // kRest.
  Engine::SceneObject* o = Engine::SceneObject::Create("Grenade");
  o->SetActive(false);
  o->transform()->SetPosition(position);
  auto* renderer = o->AddComponent<Engine::MeshRenderer>();
  // No shader is needed, as the colour is kept in the property block and the material merely fills
  // slot 0.
  renderer->SetSharedMaterial(Engine::Material::Create(static_cast<Engine::Shader*>(nullptr)));
  Engine::MaterialPropertyBlock block;
  block.SetColor("_Color", kRest);
  renderer->SetPropertyBlock(block, 0);
  auto* body = o->AddComponent<Engine::Rigidbody>();
  body->SetUseGravity(false);
  // Kinematic and without gravity, so the grenade stays where it was put while the fuse burns.
  body->SetIsKinematic(true);
  auto* grenade = o->AddComponent<Grenade>();
  grenade->_renderer = renderer;
  o->SetActive(true);
  return grenade;
}

// Reads the colour back from slot 0, the same slot that MakeGrenade and Paint write.
Engine::Color RendererColor(const Grenade& grenade) {
  Engine::MaterialPropertyBlock block;
  grenade._renderer.Get()->GetPropertyBlock(block, 0);
  return block.GetColor(Engine::Shader::PropertyToID("_Color"));
}

void Paint(const Grenade& grenade, Engine::Color color) {
  Engine::MaterialPropertyBlock block;
  block.SetColor("_Color", color);
  grenade._renderer.Get()->SetPropertyBlock(block, 0);
}

TEST_F(GrenadeTest, BlinksTwiceThenExplodesAfterTheDelay) {
  Grenade* grenade = MakeGrenade();
  Engine::SceneObject* dummyObject = Engine::SceneObject::Create("Dummy");
  dummyObject->transform()->SetPosition(Engine::Vector3(1.f, 0.f, 0.f));
  dummyObject->AddComponent<Engine::SphereCollider>()->SetRadius(0.2f);
  auto* dummy = dummyObject->AddComponent<TargetDummy>();
  EXPECT_EQ(grenade->RestColor(), kRest);

  const float start = Engine::Time::time();
  grenade->StartExplodeTimer();
  struct Toggle {
    float at;
    Engine::Color color;
  };
  std::vector<Toggle> toggles;
  // The cap of 200 frames is 4 s, twice the fuse, so a grenade that fails to go off ends in a
  // failed assertion and not in an endless loop.
  for (int frame = 0; frame < 200 && grenade->Armed(); ++frame) {
    Paint(*grenade, kMarker);  // any write of the blinking colour replaces it
    Frames(1);
    // The marker was painted before the frame, so any other colour now was written during it. This
    // also catches a write that repeats the previous colour, which comparing two frames with each
    // other would miss.
    if (!(RendererColor(*grenade) == kMarker)) toggles.push_back({Engine::Time::time() - start, RendererColor(*grenade)});
  }
  ASSERT_FALSE(grenade->Armed());
  ASSERT_EQ(dummy->hits.size(), 1u);
  EXPECT_NEAR(dummy->hitTimes[0] - start, 2.f, 0.05f);
  // A third toggle may fall in the last frames before the blast.
  ASSERT_GE(toggles.size(), 2u);
  // Toggles come at 1 s, 1.5 s and possibly 2 s. The last one falls together with the blast, so
  // whether it is seen depends on how the frame times add up.
  ASSERT_LE(toggles.size(), 3u);
  if (toggles.size() == 3u) {
    EXPECT_NEAR(toggles[2].at, 2.f, 0.05f);
    EXPECT_EQ(toggles[2].color, kRest);
  }
  EXPECT_NEAR(toggles[0].at, 1.f, 0.05f);
  EXPECT_EQ(toggles[0].color, kRest) << "the first toggle shows the rest colour";
  EXPECT_NEAR(toggles[1].at, 1.5f, 0.05f);
  EXPECT_EQ(toggles[1].color, (Engine::Color(1.f, 0.f, 0.f, 1.f)));
}

TEST_F(GrenadeTest, BlastDamagesEachDamagableOnceAndPushesEachBodyOnce) {
  // A character of two bodies, each with a collider, a loose body with two
  // colliders and a loose body with one, all within the radius.
  Engine::SceneObject* character = Engine::SceneObject::Create("Character");
  // The dummy sits on the parent while the colliders sit on the children, so both limbs lead to
  // the same damagable and it must be hit once, not twice.
  auto* dummy = character->AddComponent<TargetDummy>();
  Engine::Rigidbody* arm = Body("Arm", Engine::Vector3(1.f, 0.f, 0.f), character->transform());
  Engine::Rigidbody* leg = Body("Leg", Engine::Vector3(-1.f, 0.f, 0.f), character->transform());
  Engine::Rigidbody* crate = Body("Crate", Engine::Vector3(0.f, 0.f, 1.f));
  Engine::SceneObject* extra = Engine::SceneObject::Create("Extra");
  extra->transform()->SetParent(crate->transform(), false);
  extra->AddComponent<Engine::SphereCollider>()->SetRadius(0.2f);
  Engine::Rigidbody* single = Body("Single", Engine::Vector3(0.f, 0.f, -1.f));
  // Equal masses make the speeds of the crate and the single body comparable below.
  for (Engine::Rigidbody* b : {arm, leg, crate, single}) b->SetMass(1.f);

  Grenade* grenade = MakeGrenade();
  // The position of 9 and the empty agent are there to be replaced: the blast has to fill in its
  // own position and itself as the agent, yet keep the amount of 35.
  grenade->SetDamage(Characters::Damage(35.f, true, Engine::Vector3(9.f), nullptr, false));
  Engine::Physics::SyncTransforms();
  grenade->Explode();
  ASSERT_EQ(dummy->hits.size(), 1u);
  EXPECT_EQ(dummy->hits[0].Position, Engine::Vector3(0.f)) << "moved to the blast";
  EXPECT_EQ(dummy->hits[0].Agent.Get(), grenade);
  EXPECT_FLOAT_EQ(dummy->hits[0].Amount, 35.f);
  EXPECT_GT(Engine::Math::Magnitude(arm->velocity()), 0.f);
  EXPECT_GT(Engine::Math::Magnitude(leg->velocity()), 0.f);
  // Both bodies are 1 unit from the blast, on opposite sides. If every collider passed on a push,
  // the crate with its two would end up at twice the speed of the other.
  EXPECT_NEAR(Engine::Math::Magnitude(crate->velocity()), Engine::Math::Magnitude(single->velocity()), 1e-4f)
      << "a body with two colliders in range is pushed once";
  EXPECT_GT(Engine::Math::Magnitude(single->velocity()), 0.f);

  // Nothing has re-armed the grenade in between, so a second call must do no more damage.
  grenade->Explode();
  EXPECT_EQ(dummy->hits.size(), 1u) << "a spent grenade outside any pool stays spent";
}

TEST_F(GrenadeTest, AFailedHitIsNotPushedThroughTheColliderThatTried) {
  Engine::SceneObject* character = Engine::SceneObject::Create("Character");
  auto* dummy = character->AddComponent<TargetDummy>();
  // The dummy refuses the hit. The first collider found makes the one attempt and its body gets no
  // push; the second finds the damagable already handled and its body is pushed as usual.
  dummy->accepts = false;
  Engine::Rigidbody* arm = Body("Arm", Engine::Vector3(1.f, 0.f, 0.f), character->transform());
  Engine::Rigidbody* leg = Body("Leg", Engine::Vector3(-1.f, 0.f, 0.f), character->transform());
  Grenade* grenade = MakeGrenade();
  Engine::Physics::SyncTransforms();
  grenade->Explode();
  EXPECT_EQ(dummy->hits.size(), 1u);
  // Adds up two comparisons, so the result is the number of limbs moving. The order in which the
  // colliders are found is left open, so the test asks for one and does not say which.
  const int pushed = (Engine::Math::Magnitude(arm->velocity()) > 0.f) + (Engine::Math::Magnitude(leg->velocity()) > 0.f);
  EXPECT_EQ(pushed, 1) << "the other collider's body is still pushed";
}

TEST_F(GrenadeTest, OnlyTheFirstFiftyCollidersCount) {
  std::vector<Engine::Rigidbody*> bodies;
  // Ten bodies more than the limit of 50.
  for (int i = 0; i < 60; ++i) {
    const float a = static_cast<float>(i) * 0.1f;
    // Places the bodies on a rising ring of radius 1. The last angle is 5.9, short of a full turn,
    // and the greatest height 0.59, so the farthest body is about 1.16 units away and still in
    // range.
    bodies.push_back(Body("Loose", Engine::Vector3(std::cos(a), 0.01f * static_cast<float>(i), std::sin(a))));
  }
  Grenade* grenade = MakeGrenade();
  Engine::Physics::SyncTransforms();
  grenade->Explode();
  int pushed = 0;
  for (Engine::Rigidbody* b : bodies) pushed += Engine::Math::Magnitude(b->velocity()) > 0.f;
  // The grenade built here has no collider of its own that could use up a place, so the number
  // pushed equals the capacity exactly.
  EXPECT_EQ(pushed, Grenade::kOverlapCapacity);
}

TEST_F(GrenadeTest, TouchExplodesOnlyAfterTheFirstSecond) {
  Grenade* grenade = MakeGrenade();
  grenade->_explosionByHit.SetValue(true);
  // Taking it from the pool arms the grenade and starts the clock, so the touch option has to be
  // set before this call.
  grenade->OnGetInPool();
  Engine::SceneObject* victim = Engine::SceneObject::Create("Victim");
  victim->transform()->SetPosition(Engine::Vector3(0.5f, 0.f, 0.f));
  auto* collider = victim->AddComponent<Engine::SphereCollider>();
  auto* dummy = victim->AddComponent<TargetDummy>();
  Engine::SceneObject* plain = Engine::SceneObject::Create("Plain");
  auto* plainCollider = plain->AddComponent<Engine::SphereCollider>();
  Engine::Physics::SyncTransforms();

  Frames(45);  // 0.9 s
  grenade->OnTriggerEnter(*collider);
  EXPECT_TRUE(grenade->Armed()) << "within the first second";
  // Brings the time to 55 frames or 1.1 s: past the first second, yet well short of the 2 s fuse,
  // so an explosion now has to come from the touch.
  Frames(10);
  // The plain collider has nothing damagable on it, and such a touch must leave the grenade armed.
  grenade->OnTriggerEnter(*plainCollider);
  EXPECT_TRUE(grenade->Armed()) << "no damagable touched";
  grenade->OnTriggerEnter(*collider);
  EXPECT_FALSE(grenade->Armed());
  EXPECT_EQ(dummy->hits.size(), 1u);
}

TEST_F(GrenadeTest, ARendererWithoutTheBlinkSlotIsLoggedAndLeftAlone) {
  Engine::SceneObject* o = Engine::SceneObject::Create("Grenade");
  o->SetActive(false);
  auto* renderer = o->AddComponent<Engine::MeshRenderer>();
  auto* grenade = o->AddComponent<Grenade>();
  grenade->_renderer = renderer;
  // Slot 3 does not exist on this renderer, which was given no materials at all.
  grenade->_blinkSlot = 3;
  // Has to exist before the activation on the next line, as that is when the missing slot is
  // reported.
  Engine::LogCapture log;
  o->SetActive(true);
  EXPECT_GT(log.Count(Engine::LogLevel::Error) + log.Count(Engine::LogLevel::Exception), 0u);
  grenade->StartExplodeTimer();
  // 150 frames are 3 s, one more than the fuse.
  Frames(150);
  EXPECT_FALSE(grenade->Armed()) << "it still explodes";
}

TEST_F(GrenadeTest, ReleaseFreezesRotationAndDisarms) {
  Grenade* grenade = MakeGrenade();
  auto* body = grenade->GetComponent<Engine::Rigidbody>();
  int released = 0;
  grenade->ReleasedToPool().Add([&](Grenade*) { ++released; });
  // Called directly, with no pool behind the grenade; the event raised here is what an owner can
  // listen to.
  grenade->OnReleaseInPool();
  EXPECT_FALSE(grenade->Armed());
  EXPECT_TRUE(body->freezeRotation());
  EXPECT_EQ(released, 1);
  grenade->Explode();
  EXPECT_EQ(released, 1) << "a grenade in its pool does not explode";
  // A grenade handed out again is armed by this call alone, without StartExplodeTimer, and the
  // frozen, disarmed state from its release must not hold it back.
  grenade->OnGetInPool();
  EXPECT_TRUE(grenade->Armed());
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Props::Testing
