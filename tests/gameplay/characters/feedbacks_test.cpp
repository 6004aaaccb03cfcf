// What makes damage visible on a character, and the gear a rope tears off.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/log.hpp"
#include "engine/rendering/mesh_renderer.hpp"
#include "engine/time.hpp"
#include "engine/ui/slider.hpp"
#include "gameplay/characters/character_emotes.hpp"
#include "gameplay/characters/character_equipment.hpp"
#include "gameplay/characters/character_feedbacks.hpp"
#include "gameplay/characters/character_health_bar.hpp"
#include "gameplay/characters/character_rope_feedbacks.hpp"
#include "gameplay/characters/detachable_equipment.hpp"
#include "gameplay/presentation/boss_health_bar.hpp"
#include "gameplay/ropes/static_rope_mesh.hpp"
#include "meta/observers/level_run_events.hpp"
#include "tests/gameplay/characters/character_test.hpp"
#include "tests/gameplay/ropes/rope_fixture.hpp"

namespace Game::Scripts::Runtime::Characters::Testing {
namespace {

using B = HumanBodyBones;
using Tarnwick::Pooling::Runtime::PoolableParticle;
using Tarnwick::Pooling::Runtime::UniversalPoolObject;
using Feedbacks = CharacterTest;

// An infinite hit is how these tests kill, since it exceeds whatever maximum health a character
// was built with.
constexpr float kInf = std::numeric_limits<float>::infinity();

// The other arguments of the damage are the same in every test, so hits differ only in amount and
// position. The default position serves the tests that do not look at where a hit landed.
Damage Hit(float amount, const Vector3& at = Vector3(0.f)) { return Damage(amount, true, at, nullptr, false); }

float Now() { return Engine::Time::time(); }
// Rounded rather than truncated, because the float division can land just under a whole number: a
// step of 0.02 s must give 50, not 49. Tests turn seconds into frame counts with this, which holds
// as long as one frame advances time by one fixed step.
int FramesPerSecond() { return static_cast<int>(std::lround(1.f / Engine::Time::fixedDeltaTime())); }

// A skin that leaves static meshes, with the mesh prefab they are made from.
Ropes::RopeSkin* SkinWithMeshes() {
  // The renderer sits on a child of the object that carries StaticRopeMesh. Both are in place
  // before the prefab is made, so each mesh spawned from it has a renderer whose material a test
  // can check.
  Ropes::RopeSkin* skin = Ropes::Test::Skin();
  auto* o = Engine::SceneObject::Create("Stitch");
  auto* child = Engine::SceneObject::Create("Mesh");
  child->transform()->SetParent(o->transform(), false);
  child->AddComponent<Engine::MeshRenderer>();
  o->AddComponent<Ropes::StaticRopeMesh>();
  skin->_smallStaticMesh = Ropes::Test::PrefabOf(o);
  return skin;
}

// Counts the whole scene, including meshes left by earlier ropes, so callers take a count first
// and compare against it.
std::size_t StaticMeshes() { return Engine::FindObjectsOfType<Ropes::StaticRopeMesh>().size(); }

// A pool of particle effects that do not play until asked.
UniversalPoolObject* ParticlePool(const char* name) {
  auto* o = Engine::SceneObject::Create(name);
  // The object stays inactive while it is put together and afterwards as the pool's template, so
  // the template itself does not show up as a playing effect.
  o->SetActive(false);
  auto* system = o->AddComponent<Engine::ParticleSystem>();
  system->playOnAwake = false;
  system->looping = false;
  // Long enough that an effect started early in a test still counts as playing at its end. The
  // powerful effect test waits about half a second and expects the first two effects to be counted
  // together with the third.
  system->duration = 10.f;
  system->rateOverTime = 0.f;
  auto* particle = o->AddComponent<PoolableParticle>();
  auto* pool = Engine::Asset::CreateInstance<UniversalPoolObject>();
  // The pool is filled in by hand, so the type and the template must be set before
  // OnAfterDeserialize and Init, which stand in for loading the asset.
  pool->_serializedTargetType = Tarnwick::Core::Runtime::SerializableType(Engine::TypeOf<PoolableParticle>());
  pool->_elementTemplate = particle;
  pool->OnAfterDeserialize();
  pool->Init();
  return pool;
}

// Collects from all pools at once and skips instances whose system is idle. The order is that of
// the object search, not of playing, so a test with several effects has to look for one by
// position.
std::vector<PoolableParticle*> Playing() {
  std::vector<PoolableParticle*> out;
  for (PoolableParticle* p : Engine::FindObjectsOfType<PoolableParticle>())
    if (p->ParticleSystem() && p->ParticleSystem()->isPlaying()) out.push_back(p);
  return out;
}

// ---- Detachable equipment ---------------------------------------------------

struct Gear {
  Engine::SceneObject* holder = nullptr;
  DetachableEquipment* equipment = nullptr;
  Engine::Rigidbody* body = nullptr;
};

// Builds a piece riding 0.2 m above a holder at 1.5 m, so its world position starts at 1.7 m. The
// offset lets the tear-off test tell a kept world position from a kept local one.
Gear MakeGear(bool detachOnFinite) {
  Gear g;
  g.holder = Engine::SceneObject::Create("Bone");
  g.holder->transform()->SetPosition(Vector3(0.f, 1.5f, 0.f));
  auto* o = Engine::SceneObject::Create("Helmet");
  // Inactive until the flag below is set, so the equipment wakes with its final configuration.
  o->SetActive(false);
  o->transform()->SetParent(g.holder->transform(), false);
  o->transform()->SetLocalPosition(Vector3(0.f, 0.2f, 0.f));
  g.body = o->AddComponent<Engine::Rigidbody>();
  o->AddComponent<Engine::BoxCollider>()->SetSize(Vector3(0.3f));
  g.equipment = o->AddComponent<DetachableEquipment>();
  g.equipment->_detachOnFiniteConnection = detachOnFinite;
  o->SetActive(true);
  return g;
}

// Takes the body's position at the time of the call, so a point made for a later shot follows gear
// that has already come off.
Ropes::ConnectionPoint OnGear(const Gear& g) {
  return Ropes::ConnectionPoint::Dynamic(g.body, g.body->transform()->position(), Vector3(0.f, 1.f, 0.f));
}

// Fires several ropes at one piece and checks after each shot whether it came off, then that the
// events fired once however many ropes followed.
TEST_F(Feedbacks, EquipmentTearsOffOnceByTheRopesItIsSetFor) {
  struct Case {
    bool detachOnFinite;
    std::vector<bool> shots;  // each rope's connection is finite
    int detachedAfterShot;    // 1-based; 0: never
  };
  // In the first case shot 1 is not finite and leaves the piece on, shot 2 tears it off, and shot
  // 3 hits a loose piece and must raise nothing more. In the last case the first shot already
  // suffices, so the second one checks the same.
  const Case cases[] = {
      {true, {false, true, true}, 2},  // the open rope of the first shot only leaves a mesh
      {true, {false, false}, 0},
      {false, {false, true}, 1},  // any rope tears it off
  };
  for (const Case& c : cases) {
    Ropes::RopeSkin* skin = SkinWithMeshes();
    Gear g = MakeGear(c.detachOnFinite);
    // One frame lets the piece start up before its kinematic state is checked.
    Frames(1);
    ASSERT_TRUE(g.body->isKinematic()) << "the piece rides on its character";
    Engine::SceneObject* wall = Ropes::Test::Wall(Vector3(3.f, 1.5f, 0.f));
    int instance = 0, shared = 0, observed = 0;
    g.equipment->Detached().Add([&](DetachableEquipment* e, const Ropes::ConnectedPoint&) {
      EXPECT_EQ(e, g.equipment);
      EXPECT_EQ(shared, 0) << "the instance event comes first";
      ++instance;
    });
    DetachableEquipment::sDetached.Add([&](DetachableEquipment*, const Ropes::ConnectedPoint&) { ++shared; });
    const Engine::EventToken token = GameObservers::LevelRunEvents::DetachableEquipmentDetached().Add([&] { ++observed; });
    // Tearing off removes the parent, so the world position is recorded now to show that the piece
    // does not jump when its local coordinates lose their frame.
    const Vector3 worldBefore = g.equipment->transform()->position();
    const std::size_t meshesBefore = StaticMeshes();
    std::vector<Ropes::Test::RopeParts> ropes;
    for (std::size_t shot = 0; shot < c.shots.size(); ++shot) {
      ropes.push_back(Ropes::Test::MakeRope(skin));
      const Ropes::ConnectionPoint wallPoint =
          Ropes::ConnectionPoint::Static(wall->transform(), Vector3(2.5f, 1.5f, 0.f), Vector3(-1.f, 0.f, 0.f));
      ropes.back().rope->MakeConnection(OnGear(g), wallPoint, c.shots[shot]);
      // Shots count from zero here and from one in the table, hence the added 1. Once true it
      // stays true for the later shots: with detachedAfterShot 2, the shots give false, true,
      // true.
      const bool shouldBeOff = c.detachedAfterShot != 0 && static_cast<int>(shot) + 1 >= c.detachedAfterShot;
      EXPECT_EQ(g.equipment->IsDetached(), shouldBeOff) << "after shot " << shot + 1;
      EXPECT_EQ(StaticMeshes(), meshesBefore + shot + 1) << "every rope leaves a mesh";
    }
    const int expected = c.detachedAfterShot ? 1 : 0;
    EXPECT_EQ(instance, expected);
    EXPECT_EQ(shared, expected);
    EXPECT_EQ(observed, expected) << "the meta-game hears it";
    if (expected) {
      EXPECT_FALSE(g.body->isKinematic());
      EXPECT_EQ(g.equipment->transform()->parent(), nullptr);
      EXPECT_TRUE(Ropes::Test::Near(g.equipment->transform()->position(), worldBefore, 1e-5f)) << "keeps its place";
    } else {
      EXPECT_TRUE(g.body->isKinematic());
      EXPECT_EQ(g.equipment->transform()->parent(), g.holder->transform());
    }
    // The shared and meta-game handlers capture this pass's counters by reference and outlive the
    // piece. Left registered, they would write to dead variables when the next case detaches its
    // gear.
    GameObservers::LevelRunEvents::DetachableEquipmentDetached().Remove(token);
    DetachableEquipment::sDetached.Clear();
    // Ropes let go before the gear and the wall they are tied to are destroyed.
    for (auto& r : ropes) r.rope->DestroyConnection();
    Engine::Destroy(g.holder);
    // A torn-off piece is no longer below the holder, so destroying the holder would leave it in
    // the scene for the next case.
    Engine::Destroy(g.equipment->gameObject());
    Engine::Destroy(wall);
    Frames(1);
  }
}

TEST_F(Feedbacks, EquipmentEndsTiedAsAuthored) {
  // Built directly, without a scene object, so the values read are the defaults of the class and
  // not something a test helper set.
  DetachableEquipment fresh;
  const Ropes::ConnectionConfig config = fresh.ConnectionConfig();
  EXPECT_FALSE(config.ShowAnchorPoint);
  EXPECT_EQ(config.Width, 0.5f);
  EXPECT_FALSE(config.OverrideConnectionDepth);
  EXPECT_FALSE(fresh._detachOnFiniteConnection);
  EXPECT_FALSE(fresh._detachSound.Enabled);
}

// ---- Equipment colours -----------------------------------------------------

TEST_F(Feedbacks, EquipmentTakesTheEquipmentMaterialOnEverySlotAtDeath) {
  // The second pass has the switch off and shows that the material change depends on it and not on
  // death alone.
  for (const bool setDead : {true, false}) {
    auto* alive = Engine::Asset::CreateInstance<Engine::Material>();
    auto* dead = Engine::Asset::CreateInstance<Engine::Material>();
    Engine::MeshRenderer* gear = nullptr;
    HumanoidOptions o;
    o.configure = [&](Engine::SceneObject* root, ActiveRagdoll*) {
      auto* piece = Engine::SceneObject::Create("Armour");
      piece->transform()->SetParent(root->transform(), false);
      gear = piece->AddComponent<Engine::MeshRenderer>();
      // Three slots, so that replacing just the first one, or shrinking the list to a single
      // material, would be noticed.
      gear->SetSharedMaterials({Engine::Ref<Engine::Material>(alive), Engine::Ref<Engine::Material>(alive),
                                Engine::Ref<Engine::Material>(alive)});
      // The configure callback runs after BuildHumanoid has added the damagable component and
      // before the root is activated, so the component can be found here and the equipment wakes
      // with everything set.
      root->GetComponent<DamagableCharacter>()->_equipmentMaterial = dead;
      root->AddComponent<CharacterEquipment>()->_setDeadMaterial = setDead;  // renderers found below it
    };
    Humanoid h = BuildHumanoid(o);
    Frames(1);
    h.damagable->TakeDamage(Hit(kInf));
    ASSERT_TRUE(h.damagable->Dead());
    ASSERT_EQ(gear->sharedMaterials().size(), 3u) << "as many slots as before";
    for (const auto& m : gear->sharedMaterials()) EXPECT_EQ(m.Get(), setDead ? dead : alive);
    Engine::Destroy(h.root);
    Frames(1);
  }
}

// ---- Emotes ------------------------------------------------------------------

struct Faces {
  Humanoid h;
  CharacterEmotes* emotes = nullptr;
  Engine::SceneObject* angry = nullptr;
  Engine::SceneObject* dead = nullptr;
  Engine::SceneObject* hurt = nullptr;

  // Returns null when no face or more than one is active. One comparison with the result therefore
  // checks both that the right face is on and that the other two are off.
  Engine::SceneObject* Shown() const {
    Engine::SceneObject* shown = nullptr;
    int count = 0;
    for (Engine::SceneObject* f : {angry, dead, hurt})
      if (f->activeSelf()) {
        shown = f;
        ++count;
      }
    return count == 1 ? shown : nullptr;
  }
};

// With 100 health, two hits of 10 leave the character alive, so the hurt face can be tested apart
// from death.
Faces MakeFaces(float lifetime = 1.f) {
  Faces f;
  HumanoidOptions o;
  o.maxHealth = 100.f;
  // Capturing the local by reference works because BuildHumanoid calls this before it returns. The
  // faces are assigned while the root is still inactive, ahead of the component's start.
  o.configure = [&](Engine::SceneObject* root, ActiveRagdoll*) {
    auto face = [&](const char* name) {
      auto* s = Engine::SceneObject::Create(name);
      s->transform()->SetParent(root->transform(), false);
      return s;
    };
    f.angry = face("Angry");
    f.dead = face("Dead");
    f.hurt = face("Hurt");
    f.emotes = root->AddComponent<CharacterEmotes>();
    f.emotes->_angry = f.angry;
    f.emotes->_dead = f.dead;
    f.emotes->_damaged = f.hurt;
    f.emotes->_damagedEyesLifetime = lifetime;
  };
  f.h = BuildHumanoid(o);
  return f;
}

TEST_F(Feedbacks, FacesFollowHitsDeathAndRopes) {
  Faces f = MakeFaces();
  Frames(1);
  EXPECT_EQ(f.Shown(), f.angry);
  // The order is part of the check: angry, dead, hurt.
  EXPECT_EQ(f.emotes->EnumerateEmotes(), (std::array<Engine::SceneObject*, 3>{f.angry, f.dead, f.hurt}));

  f.h.damagable->TakeDamage(Hit(10.f));
  EXPECT_EQ(f.Shown(), f.hurt);
  // At 50 frames per second this is 45 frames, or 0.9 s, just inside the one second lifetime.
  Frames(FramesPerSecond() - 5);
  EXPECT_EQ(f.Shown(), f.hurt) << "hurt for a second";
  f.h.damagable->TakeDamage(Hit(10.f));
  // Now 1.8 s have passed since the first hit but 0.9 s since the second. The face is still hurt
  // only if the second hit replaced the first one's timer.
  Frames(FramesPerSecond() - 5);
  EXPECT_EQ(f.Shown(), f.hurt) << "a new hit restarts the second";
  // This brings the time since the second hit to 55 frames, or 1.1 s, past the lifetime.
  Frames(10);
  EXPECT_EQ(f.Shown(), f.angry);

  f.h.damagable->TakeDamage(Hit(kInf));
  EXPECT_EQ(f.Shown(), f.dead);
  // Twice the lifetime, so a way back to angry started by the killing hit would have shown by now.
  Frames(2 * FramesPerSecond());
  EXPECT_EQ(f.Shown(), f.dead) << "dead for good";

  Attach(f.h.Component(B::Spine), BareRope());
  EXPECT_EQ(f.Shown(), f.hurt) << "a rope on the corpse still hurts";
  // The face a rope brings up on a corpse runs out like any other and ends at angry, not at the
  // dead face.
  Frames(FramesPerSecond() + 5);
  EXPECT_EQ(f.Shown(), f.angry);
}

TEST_F(Feedbacks, AKillingHitWhileHurtStopsTheWayBackToAngry) {
  Faces f = MakeFaces();
  Frames(1);
  f.h.damagable->TakeDamage(Hit(10.f));
  // Five frames in, the first hit's return to angry is still pending. The killing hit has to
  // cancel it, and the two seconds below run well past the moment it was due.
  Frames(5);
  f.h.damagable->TakeDamage(Hit(kInf));
  Frames(2 * FramesPerSecond());
  EXPECT_EQ(f.Shown(), f.dead);
}

TEST_F(Feedbacks, AFaceWithoutLifetimeGoesStraightBackToAngry) {
  Faces f = MakeFaces(0.f);
  Frames(1);
  f.h.damagable->TakeDamage(Hit(10.f));
  // Checked before any frame has run: with a lifetime of zero the return happens within the damage
  // call itself.
  EXPECT_EQ(f.Shown(), f.angry);
  Frames(FramesPerSecond());
  EXPECT_EQ(f.Shown(), f.angry);
}

TEST_F(Feedbacks, EmotesMissingAFaceAreLoggedAndDoNotCrash) {
  // Created before the character, so that it also catches what is logged while the component
  // wakes.
  Engine::LogCapture log;
  HumanoidOptions o;
  o.configure = [&](Engine::SceneObject* root, ActiveRagdoll*) { root->AddComponent<CharacterEmotes>(); };
  Humanoid h = BuildHumanoid(o);
  Frames(1);
  // All three faces are unset, yet one error is expected, not one per face. The hits that follow
  // exercise the hurt, dead and timed paths with null faces.
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
  h.damagable->TakeDamage(Hit(10.f));
  h.damagable->TakeDamage(Hit(kInf));
  Frames(FramesPerSecond() * 2);
}

// ---- Particle feedbacks ------------------------------------------------------

struct WithFx {
  Humanoid h;
  CharacterFeedbacks* fx = nullptr;
};

// A null pool leaves the matching effect disabled, so a test can watch hits or deaths alone and
// every playing particle belongs to the effect under test.
WithFx MakeWithFx(UniversalPoolObject* hitPool, UniversalPoolObject* deathPool, const Vector3& at) {
  WithFx w;
  HumanoidOptions o = HumanoidOptions::At(at);
  o.configure = [&](Engine::SceneObject* root, ActiveRagdoll*) {
    w.fx = root->AddComponent<CharacterFeedbacks>();
    if (hitPool) {
      w.fx->_damageFx.Enabled = true;
      w.fx->_damageFx.Value._pool = hitPool;
    }
    if (deathPool) {
      w.fx->_powerfulDamageFX.Enabled = true;
      w.fx->_powerfulDamageFX.Value._pool = deathPool;
    }
  };
  w.h = BuildHumanoid(o);
  return w;
}

TEST_F(Feedbacks, HitsPlayAnEffectWhereTheyLand) {
  WithFx w = MakeWithFx(ParticlePool("Hit"), nullptr, Vector3(0.f));
  Frames(1);
  // A tenth of the default health, so the character survives and a single effect is expected.
  w.h.damagable->TakeDamage(Hit(10.f, Vector3(0.2f, 1.3f, 0.1f)));
  const auto playing = Playing();
  ASSERT_EQ(playing.size(), 1u);
  EXPECT_TRUE(Ropes::Test::Near(playing[0]->transform()->position(), Vector3(0.2f, 1.3f, 0.1f), 1e-5f));
  EXPECT_FALSE(w.fx->powerfulDamageEnabled());
}

TEST_F(Feedbacks, EachDeathPlaysItsOwnPowerfulEffectOverTheBodyFacingTheHero) {
  // Both characters draw from one pool, which separates the shared particles from the interval
  // that each component keeps for itself.
  UniversalPoolObject* pool = ParticlePool("Death");
  WithFx a = MakeWithFx(nullptr, pool, Vector3(0.f, 0.f, 0.f));
  WithFx b = MakeWithFx(nullptr, pool, Vector3(4.f, 0.f, 0.f));
  Frames(1);
  ASSERT_TRUE(a.fx->powerfulDamageEnabled());
  a.h.damagable->TakeDamage(Hit(kInf));
  b.h.damagable->TakeDamage(Hit(kInf));
  const auto playing = Playing();
  ASSERT_EQ(playing.size(), 2u) << "two deaths in one frame: each times its own interval";
  // Read with no frame run since the death, so the rig has not moved from where the effect was
  // placed.
  const Engine::Bounds bounds = a.h.ragdoll->PhysicsRig()->Bounds();
  const Vector3 top = bounds.center + Vector3(0.f, bounds.extents.y, 0.f) + Vector3(0.f, 1.f, 0.f);
  bool found = false;
  // The two effects come in no known order, so it is enough that one of them matches the top of
  // the first body.
  for (PoolableParticle* p : playing) found |= Ropes::Test::Near(p->transform()->position(), top, 1e-4f);
  EXPECT_TRUE(found) << "at the top of the rig, raised by the offset";

  a.fx->PlayPowerfulDamageFX();
  EXPECT_EQ(Playing().size(), 2u) << "less than 0.5 s since the last one";
  // 26 frames at 50 per second make 0.52 s, just over the interval. The first two effects are
  // still playing, so the next one makes three.
  Frames(FramesPerSecond() / 2 + 1);
  a.fx->PlayPowerfulDamageFX();
  EXPECT_EQ(Playing().size(), 3u);
}

TEST_F(Feedbacks, AnEnabledEffectWithoutAPoolIsLoggedAndTheDeathGoesOn) {
  Engine::LogCapture log;
  WithFx w = MakeWithFx(nullptr, nullptr, Vector3(0.f));
  // Switched on after the build because MakeWithFx enables an effect only together with a pool.
  w.fx->_powerfulDamageFX.Enabled = true;
  w.fx->_damageFx.Enabled = true;
  Frames(1);
  // A killing hit triggers the ordinary effect as well as the powerful one, which is why two
  // exceptions are expected from a single call.
  w.h.damagable->TakeDamage(Hit(kInf));
  EXPECT_TRUE(w.h.damagable->Dead());
  EXPECT_EQ(log.Count(Engine::LogLevel::Exception), 2u) << "each effect once";
}

// ---- Health bar --------------------------------------------------------------

struct WithBar {
  Humanoid h;
  CharacterHealthBar* bar = nullptr;
  Engine::UI::CanvasGroup* group = nullptr;
  Tarnwick::MVVM::Runtime::ProgressBarApplicator* progress = nullptr;
};

WithBar MakeWithBar() {
  WithBar w;
  HumanoidOptions o;
  // With 100 health each hit of 10 takes a tenth off the bar.
  o.maxHealth = 100.f;
  o.configure = [&](Engine::SceneObject* root, ActiveRagdoll*) {
    auto* ui = Engine::SceneObject::Create("HealthBar");
    ui->transform()->SetParent(root->transform(), false);
    w.group = ui->AddComponent<Engine::UI::CanvasGroup>();
    ui->AddComponent<Engine::UI::Slider>();
    w.progress = ui->AddComponent<Tarnwick::MVVM::Runtime::ProgressBarApplicator>();
    w.progress->_slider = ui->GetComponent<Engine::UI::Slider>();
    w.bar = root->AddComponent<CharacterHealthBar>();
    w.bar->_canvasGroup = w.group;
    w.bar->_progressBarApplicator = w.progress;
  };
  w.h = BuildHumanoid(o);
  return w;
}

TEST_F(Feedbacks, HealthBarStaysWhileHitsComeAndFadesTwoSecondsAfterTheLast) {
  WithBar w = MakeWithBar();
  Frames(1);
  EXPECT_EQ(w.group->alpha, 0.f) << "starts hidden";
  // The bar eases towards its values after a hit, but at the start it must already stand at full
  // instead of growing into view.
  EXPECT_FLOAT_EQ(w.progress->Progress(), 1.f) << "shows the current health at once";

  for (int hit = 0; hit < 4; ++hit) {
    w.h.damagable->TakeDamage(Hit(10.f));
    // One second between hits is shorter than the two seconds the bar stays, so each hit has to
    // restart the wait. Without that the bar would be fading by the third hit.
    Frames(FramesPerSecond());
    EXPECT_GT(w.group->alpha, 0.9f) << "hit every second: still shown after hit " << hit + 1;
  }
  // Four hits of 10 leave 60 of 100. The target is checked because the shown value may still be on
  // its way there.
  EXPECT_NEAR(w.progress->lerper()->TargetValue(), 0.6f, 1e-5f) << "the bar moves to the health left";
  // The last pass of the loop above ran one second of frames after its hit. The wait below stops a
  // hair early, so that rounding in the summed time does not let an extra frame start the fade.
  const float lastHit = Now() - 1.f;
  while (Now() - lastHit < 2.f - 1e-4f) Frames(1);
  const float atFade = w.group->alpha;
  EXPECT_GT(atFade, 0.99f);
  Frames(1);
  const float dt = Engine::Time::deltaTime();
  // With a step of 0.02 s a frame takes 6 percent of what is left, for example from 1 to 0.94.
  EXPECT_NEAR(w.group->alpha, atFade - atFade * dt * 3.f, 1e-4f) << "fades at 3 per second of the rest";
  // After 51 fading frames about 0.94 to the power of 51 remains, roughly 0.043. Each frame takes
  // a share of the rest, so the value nears zero without reaching it.
  Frames(FramesPerSecond());
  EXPECT_LT(w.group->alpha, 0.06f);
  EXPECT_GT(w.group->alpha, 0.f);
}

TEST_F(Feedbacks, HealthBarSitsOverTheRigAndGoesWithTheDeath) {
  WithBar w = MakeWithBar();
  Frames(2);
  const Engine::Bounds bounds = w.h.ragdoll->PhysicsRig()->Bounds();
  EXPECT_TRUE(Ropes::Test::Near(w.group->transform()->position(),
                                bounds.center + Vector3(0.f, bounds.extents.y, 0.f), 1e-3f));
  w.h.damagable->TakeDamage(Hit(kInf));
  // No frame runs in between, so the bar has to be hidden within the damage call. Destroying the
  // root afterwards checks that teardown copes with a bar that is already inactive.
  EXPECT_FALSE(w.group->gameObject()->activeSelf());
  Engine::Destroy(w.h.root);
  Frames(1);
}

// ---- Rope anchor meshes ------------------------------------------------------

TEST_F(Feedbacks, RopesOnBonesLeaveMeshesScaledByBone) {
  Ground();
  CharacterRopeFeedbacks* feedbacks = nullptr;
  HumanoidOptions o;
  o.configure = [&](Engine::SceneObject* root, ActiveRagdoll*) {
    feedbacks = root->AddComponent<CharacterRopeFeedbacks>();
    // Bones without an override, such as the spine below, get 0.5, while the head gets 2.
    feedbacks->_anchorScales._defaultConfig = 0.5f;
    feedbacks->_anchorScales._overrides.push_back({{B::Head}, 2.f});
  };
  Humanoid h = BuildHumanoid(o);
  Frames(1);
  Ropes::RopeSkin* skin = SkinWithMeshes();
  Engine::SceneObject* wall = Ropes::Test::Wall(Vector3(4.f, 1.f, 0.f));
  const Ropes::ConnectionPoint wallPoint =
      Ropes::ConnectionPoint::Static(wall->transform(), Vector3(3.5f, 1.f, 0.f), Vector3(-1.f, 0.f, 0.f));
  struct Case {
    B bone;
    float scale;
  };
  for (const Case c : {Case{B::Head, 2.f}, Case{B::Spine, 0.5f}}) {
    Ropes::Test::RopeParts r = Ropes::Test::MakeRope(skin);
    Engine::Rigidbody* body = h.Body(c.bone);
    // Counted anew for each bone, since the mesh of the previous pass stays in the scene.
    const std::size_t before = StaticMeshes();
    r.rope->MakeConnection(Ropes::ConnectionPoint::Dynamic(body, body->position(), Vector3(0.f, 1.f, 0.f)), wallPoint,
                           true);
    // The rope leaves no mesh of its own at a bone (the bones show no anchor).
    std::vector<Ropes::StaticRopeMesh*> meshes = Engine::FindObjectsOfType<Ropes::StaticRopeMesh>();
    ASSERT_EQ(meshes.size(), before + 1) << "one mesh per rope on a bone";
    // Relies on the search listing the newest object last.
    Ropes::StaticRopeMesh* made = meshes.back();
    EXPECT_EQ(made->transform()->localScale(), Vector3(c.scale));
    EXPECT_EQ(made->_renderer->sharedMaterial(), skin->StaticMeshesMaterial());
  }

  // Changed while the character is running, so the switch has to be read at each connection and
  // not just at start.
  feedbacks->_spawnRopeAnchorPoint = false;
  Ropes::Test::RopeParts r = Ropes::Test::MakeRope(skin);
  const std::size_t before = StaticMeshes();
  Engine::Rigidbody* body = h.Body(B::Hips);
  r.rope->MakeConnection(Ropes::ConnectionPoint::Dynamic(body, body->position(), Vector3(0.f, 1.f, 0.f)), wallPoint,
                         true);
  EXPECT_EQ(StaticMeshes(), before);
}

// ---- The boss bar over a character -------------------------------------------

TEST_F(Feedbacks, BossBarFollowsACharactersHealthUntilTheCharacterGoes) {
  auto* hud = Engine::SceneObject::Create("BossBar");
  // Kept inactive until the group and the applicator are assigned, so the bar wakes fully wired.
  hud->SetActive(false);
  auto* group = hud->AddComponent<Engine::UI::CanvasGroup>();
  auto* slider = hud->AddComponent<Engine::UI::Slider>();
  auto* progress = hud->AddComponent<Tarnwick::MVVM::Runtime::ProgressBarApplicator>();
  progress->_slider = slider;
  auto* bar = hud->AddComponent<UI::BossHealthBar>();
  bar->_canvasGroup = group;
  bar->_barApplicator = progress;
  hud->SetActive(true);
  HumanoidOptions o;
  o.maxHealth = 200.f;
  Humanoid boss = BuildHumanoid(o);
  Frames(1);
  bar->SetLinkedValue(*boss.damagable);
  EXPECT_FLOAT_EQ(bar->LinkedMaxHealth(), 200.f);
  EXPECT_FLOAT_EQ(progress->lerper()->TargetValue(), 1.f);
  boss.damagable->TakeDamage(Hit(50.f));
  // 150 of 200 health left. The target has moved without a frame in between, so the bar reacts to
  // the damage itself.
  EXPECT_FLOAT_EQ(progress->lerper()->TargetValue(), 0.75f);
  Engine::Destroy(boss.root);
  Frames(1);
  EXPECT_FALSE(bar->HasLinkedValue()) << "the character went without clearing the link";
  // Clearing a link whose character is already gone has to work too, and 20 frames are enough for
  // the bar to be fully hidden.
  bar->ClearLinkedValue();
  Frames(20);
  EXPECT_FLOAT_EQ(group->alpha, 0.f);
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Characters::Testing
