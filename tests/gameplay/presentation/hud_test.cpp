// The in-level presentation: the boss bar, the hurt effect, the boss marker,
// interface elements pinned over the world and the blood splatters.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "binding/models/local_property.hpp"
#include "binding/tweening/position_module.hpp"
#include "binding/tweening/tween_engines.hpp"
#include "binding/tweening/tween_runner.hpp"
#include "engine/asset.hpp"
#include "engine/content.hpp"
#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/physics/collider.hpp"
#include "engine/player.hpp"
#include "engine/time.hpp"
#include "engine/ui/slider.hpp"
#include "gameplay/characters/damage.hpp"
#include "gameplay/hero/player.hpp"
#include "gameplay/hero/player_weapon_controller.hpp"
#include "gameplay/presentation/boss_health_bar.hpp"
#include "gameplay/presentation/boss_marker.hpp"
#include "gameplay/presentation/driping_blood_fx.hpp"
#include "gameplay/presentation/player_damage.hpp"
#include "gameplay/presentation/world_to_ui_point.hpp"

namespace Game::Scripts::Runtime::UI::Testing {

// An engine object that owns a health property, as a boss does.
class HealthOwner final : public Engine::Component {
  ENGINE_OBJECT(HealthOwner, Engine::Component)
 public:
  // Held by value inside the component, so the property goes away together with its owner. The
  // lifetime test for the bar depends on that: destroying the boss also destroys what the bar is
  // linked to.
  Tarnwick::MVVM::Runtime::LocalProperty<float> health;
};
ENGINE_REGISTER(HealthOwner, "Game.Scripts.Runtime.UI.Testing.HealthOwner", "Tests")

namespace {

using Effects::DripingBloodFX;
using Engine::Vector3;
namespace Tweening = Tarnwick::Tweening::Runtime;

// Shared set-up for the tests below, which count time in frames: at the fixed step set here, 50
// frames make one second. Scene objects made in a test are found again through the pointers its
// helper returns.
class Hud : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Asset::CreateInstance<Tweening::TweeningProjectSettings>();
    Tweening::TweenEngines::InitRuntimeEngines();
    // The argument-free RunFrame() in Frames() advances by this step. Changing it shifts the timed
    // expectations, such as 15 frames standing for the 0.3 s fade.
    Engine::Player::Current().settings().frameDelta = 0.02f;
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Player::Current().RunFrame();
  }
};

// ---- Boss health bar -----------------------------------------------------------

struct Bar {
  BossHealthBar* bar = nullptr;
  Engine::UI::CanvasGroup* group = nullptr;
  Tarnwick::MVVM::Runtime::ProgressBarApplicator* progress = nullptr;
  // The value the bar is heading for, as opposed to Progress(), the value it shows now. A change
  // of health moves this at once, while Progress() catches up over the following frames.
  float Target() const { return progress->lerper()->TargetValue(); }
};

// The object stays inactive while components are added and references filled in, so the bar is
// first activated with its group and applicator already in place. Activating earlier would start
// it with both fields unset.
Bar MakeBar() {
  Bar b;
  auto* o = Engine::SceneObject::Create("BossBar");
  o->SetActive(false);
  b.group = o->AddComponent<Engine::UI::CanvasGroup>();
  auto* slider = o->AddComponent<Engine::UI::Slider>();
  b.progress = o->AddComponent<Tarnwick::MVVM::Runtime::ProgressBarApplicator>();
  b.progress->_slider = slider;
  b.bar = o->AddComponent<BossHealthBar>();
  b.bar->_canvasGroup = b.group;
  b.bar->_barApplicator = b.progress;
  o->SetActive(true);
  return b;
}

// Sets the health before the caller links it, so linking already sees this value and no change
// notification is needed to get the first target.
HealthOwner* Boss(float health) {
  auto* owner = Engine::SceneObject::Create("Boss")->AddComponent<HealthOwner>();
  owner->health.SetValue(health);
  return owner;
}

// Walks one bar through its whole life: hidden, linked, filled, emptied by a property change, then
// unlinked. The frame run before linking matters, because a bar linked before its first frame
// starts shown instead of fading in.
TEST_F(Hud, BossBarFadesInAndRisesFromEmptyToTheRatio) {
  Bar b = MakeBar();
  Frames(1);
  EXPECT_EQ(b.group->alpha, 0.f) << "hidden until a boss links its health";
  HealthOwner* boss = Boss(50.f);
  // 50 of 200 gives the target 0.25. The next two checks run before any frame, so they see what
  // linking itself does: shown progress 0, target 0.25.
  b.bar->SetLinkedValue(boss->health, 200.f, *boss);
  EXPECT_EQ(b.progress->Progress(), 0.f) << "jumps to empty";
  EXPECT_FLOAT_EQ(b.Target(), 0.25f);
  Frames(1);
  EXPECT_GT(b.progress->Progress(), 0.f);
  EXPECT_LT(b.progress->Progress(), 0.25f) << "moves there smoothly";
  EXPECT_GT(b.group->alpha, 0.f);
  EXPECT_LT(b.group->alpha, 0.1f) << "a sinusoidal fade starts slowly";
  // With the frame above this makes 16 frames, or 0.32 s, just past the end of the fade.
  Frames(15);
  EXPECT_FLOAT_EQ(b.group->alpha, 1.f) << "0.3 s later";
  Frames(100);
  EXPECT_NEAR(b.progress->Progress(), 0.25f, 1e-3f);

  // Nothing is called on the bar here; the new target has to arrive through its subscription to
  // the property.
  boss->health.SetValue(0.f);
  EXPECT_FLOAT_EQ(b.Target(), 0.f);
  Frames(1);
  EXPECT_GT(b.progress->Progress(), 0.f) << "empties smoothly";
  Frames(100);
  EXPECT_NEAR(b.progress->Progress(), 0.f, 1e-3f);

  b.bar->ClearLinkedValue();
  EXPECT_FALSE(b.bar->HasLinkedValue());
  // 20 frames are 0.4 s, enough for the fade back to 0.
  Frames(20);
  EXPECT_FLOAT_EQ(b.group->alpha, 0.f);
  // 150 of 200 would move the target to 0.75 if the bar were still subscribed.
  boss->health.SetValue(150.f);
  EXPECT_FLOAT_EQ(b.Target(), 0.f) << "an unlinked bar follows nothing";
}

// Linking a second property without clearing the first has to replace the subscription as well as
// the maximum. The second boss gives 30 / 60 = 0.5, then 15 / 60 = 0.25; the first, if still
// heard, would pull the target to 10 / 100 = 0.1.
TEST_F(Hud, BossBarFollowsOnlyTheLastLink) {
  Bar b = MakeBar();
  HealthOwner* first = Boss(100.f);
  HealthOwner* second = Boss(30.f);
  b.bar->SetLinkedValue(first->health, 100.f, *first);
  b.bar->SetLinkedValue(second->health, 60.f, *second);
  EXPECT_FLOAT_EQ(b.Target(), 0.5f);
  first->health.SetValue(10.f);
  EXPECT_FLOAT_EQ(b.Target(), 0.5f) << "the first property is no longer followed";
  second->health.SetValue(15.f);
  EXPECT_FLOAT_EQ(b.Target(), 0.25f);
}

// A plain division would give infinity for 50 / 0, -5 for 50 / -10 and NaN for the last case. NaN
// compares unequal to everything, itself included, so an unguarded NaN target fails these equality
// checks too.
TEST_F(Hud, BossBarWithoutAPositiveMaximumShowsNothingFilled) {
  for (const float max : {0.f, -10.f, std::nanf("")}) {
    Bar b = MakeBar();
    HealthOwner* boss = Boss(50.f);
    b.bar->SetLinkedValue(boss->health, max, *boss);
    EXPECT_EQ(b.Target(), 0.f) << "maximum " << max;
    // The ratio is worked out again on each change, so the guard has to hold on this path as well
    // as when linking.
    boss->health.SetValue(20.f);
    EXPECT_EQ(b.Target(), 0.f) << "maximum " << max;
    Frames(5);
    EXPECT_EQ(b.progress->Progress(), 0.f);
  }
}

// Covers both orders of destruction. First the property disappears under a linked bar, then the
// bar disappears under a living property. Several steps have no expectation of their own and pass
// by completing without touching a destroyed object.
TEST_F(Hud, BossBarOutlivesItsBossAndTheBossOutlivesTheBar) {
  Bar b = MakeBar();
  HealthOwner* boss = Boss(50.f);
  b.bar->SetLinkedValue(boss->health, 100.f, *boss);
  Frames(20);
  Engine::Destroy(boss->gameObject());
  Frames(1);  // the property is gone with its owner
  EXPECT_FALSE(b.bar->HasLinkedValue());
  // Both calls come with the linked property already destroyed, so they must not read it or
  // unsubscribe from it. The clear still has to start the fade-out, which the alpha check
  // confirms.
  b.bar->UpdateProgress();
  b.bar->ClearLinkedValue();
  Frames(20);
  EXPECT_FLOAT_EQ(b.group->alpha, 0.f);

  // The same bar can be linked again after losing its boss; this link is the one the second half
  // tears down.
  HealthOwner* next = Boss(80.f);
  b.bar->SetLinkedValue(next->health, 100.f, *next);
  Engine::Destroy(b.bar->gameObject());
  // Has to come before the next frame, while the bar's pointer can still be used after Destroy().
  b.bar->ClearLinkedValue();  // only unsubscribes
  Frames(1);
  next->health.SetValue(10.f);  // nobody listens any more
  Frames(20);
}

// One frame is 0.02 s of a 0.3 s fade, which left the alpha below 0.1 in the first test. An alpha
// above 0.5 at the same moment shows that the bar did not start from hidden.
TEST_F(Hud, BossBarStartsShownWhenLinkedBeforeItsFirstFrame) {
  Bar b = MakeBar();
  HealthOwner* boss = Boss(50.f);
  b.bar->SetLinkedValue(boss->health, 100.f, *boss);
  Frames(1);
  EXPECT_GT(b.group->alpha, 0.5f);
}

// ---- Hurt effect -------------------------------------------------------------

struct Hurt {
  // Belongs to a separate object from the effect, so it survives when the effect's object is
  // destroyed and can be inspected afterwards.
  Engine::Transform* target = nullptr;
  PlayerDamage* damage = nullptr;
};

// Builds an effect whose tween takes one second and runs once, with a y of 10 at its end, so the
// height of the target tells how far the run has got. As with the bar, everything is wired before
// activation.
Hurt MakeHurt() {
  Hurt h;
  h.target = Engine::SceneObject::Create("Vignette")->transform();
  auto* o = Engine::SceneObject::Create("HurtEffect");
  o->SetActive(false);
  auto* runner = o->AddComponent<Tweening::TweenRunner>();
  runner->SetSourceType(Tweening::TweenRunner::TweenSourceType::InlineTween);
  auto data = Tweening::BaseTweenData::Default();
  data.duration = 1.f;
  // A single loop lets the run reach completion, which the rest position and the IsCompleted()
  // checks depend on.
  data.maxLoopsCount = 1;
  runner->_inlineTween.SetBaseData(data);
  auto module = std::make_shared<Tweening::PositionModule>();
  // Set through the type's field table, so the string has to match the name the field is
  // registered under.
  Engine::TypeOf<Tweening::PositionModule>().FindField("_vector")->set(module.get(), Engine::ToValue(Vector3(0.f, 10.f, 0.f)));
  runner->_inlineTween.Modules().push_back(module);
  // The position module works on whatever transform the blackboard names, here the object outside
  // the effect.
  runner->_blackboard.transformTarget = h.target;
  h.damage = o->AddComponent<PlayerDamage>();
  h.damage->_damageTween = runner;
  o->SetActive(true);
  return h;
}

// The event is static, so a hit can be reported without a hero in the scene. An empty damage
// result is enough, since the tests look at the effect of being hit and not at the amount.
void HurtHero() { Hero::Player::sDamaged.Raise(Characters::DamageResult{}); }

TEST_F(Hud, HurtEffectRestsAtItsEndAndRestartsOnEveryHit) {
  Hurt h = MakeHurt();
  // No frame has run yet, so activation alone must have taken the tween to its end.
  EXPECT_FLOAT_EQ(h.target->position().y, 10.f) << "rests in its end state";
  ASSERT_NE(h.damage->DamageTweenHandle(), nullptr);
  ASSERT_NE(h.damage->DamageTweenHandle()->Value(), nullptr);
  EXPECT_TRUE(h.damage->DamageTweenHandle()->Value()->IsCompleted());

  // Moves the target away from its rest position, so that the motion of the next run can be told
  // apart from standing still at 10.
  h.target->SetPosition(Vector3(0.f));
  Engine::LogCapture log;
  HurtHero();
  EXPECT_EQ(log.Count(Engine::LogLevel::Info), 1u) << "each hit is logged";
  Frames(25);
  // 25 frames are 0.5 s, half of the tween, so y should be about half of 10.
  EXPECT_NEAR(h.target->position().y, 5.f, 0.5f) << "plays over its second";
  // Holding a shared pointer keeps the first tween alive. Its completion can then be checked after
  // it was replaced, and the later comparison cannot be fooled by a new tween at a reused address.
  const std::shared_ptr<Tweening::ITween> first = h.damage->DamageTweenHandle()->Value();
  ASSERT_NE(first, nullptr);

  HurtHero();
  EXPECT_TRUE(first->IsCompleted()) << "a new hit completes the old run";
  // No frame has passed since the second hit, so 10 is where completing the first run left the
  // target, before the new run moves it.
  EXPECT_FLOAT_EQ(h.target->position().y, 10.f);
  const std::shared_ptr<Tweening::ITween> second = h.damage->DamageTweenHandle()->Value();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first) << "and starts another from the beginning";
  EXPECT_FALSE(second->IsCompleted());

  h.damage->SetEnabled(false);
  EXPECT_TRUE(second->IsCompleted()) << "disabling completes the current run";
  // A run started by the next hit would lift y from 0 within the five frames below, about a tenth
  // of the way. An unchanged 0 together with the unchanged handle shows that nothing was started.
  h.target->SetPosition(Vector3(0.f));
  HurtHero();
  EXPECT_EQ(h.damage->DamageTweenHandle()->Value(), second) << "a disabled effect hears no hits";
  Frames(5);
  EXPECT_EQ(h.target->position().y, 0.f);
}

// ---- Boss marker ---------------------------------------------------------------

TEST_F(Hud, ABossLevelIsTheOneWhoseHandleCarriesTheMarker) {
  auto* marker = Engine::Asset::CreateInstance<Level::BossMarker>();
  auto* boss = Engine::Asset::CreateInstance<Tarnwick::SceneManagement::Runtime::SceneHandle>();
  auto* plain = Engine::Asset::CreateInstance<Tarnwick::SceneManagement::Runtime::SceneHandle>();
  // What makes a level a boss level is this entry in the handle's property list; the second handle
  // is left without one for contrast.
  boss->_properties.emplace_back(marker);
  Level::BossMarker* found = nullptr;
  EXPECT_TRUE(boss->TryGetProperty(found));
  EXPECT_EQ(found, marker);
  // `found` still holds the marker from the lookup above, so the null check that follows shows
  // that a failed lookup clears its output and does not leave the old value in it.
  EXPECT_FALSE(plain->TryGetProperty(found));
  EXPECT_EQ(found, nullptr);
}

// ---- World to interface ----------------------------------------------------------

struct Pinned {
  Engine::Camera* world = nullptr;
  Engine::Camera* ui = nullptr;
  Engine::UI::Canvas* canvas = nullptr;
  WorldToUiPoint* pin = nullptr;
  Engine::Transform* point = nullptr;
};

// Sets up two cameras 100 apart on x, so a result computed with the wrong one misses by far more
// than the tolerance. The canvas is drawn by the interface camera at a plane distance of 10.
Pinned MakePinned() {
  Pinned p;
  p.world = Engine::SceneObject::Create("WorldCamera")->AddComponent<Engine::Camera>();
  p.ui = Engine::SceneObject::Create("UiCamera")->AddComponent<Engine::Camera>();
  p.ui->transform()->SetPosition(Vector3(100.f, 0.f, 0.f));
  auto* canvasObject = Engine::SceneObject::Create("Canvas");
  p.canvas = canvasObject->AddComponent<Engine::UI::Canvas>();
  p.canvas->renderMode = Engine::UI::RenderMode::ScreenSpaceCamera;
  p.canvas->worldCamera = p.ui;
  p.canvas->planeDistance = 10.f;
  auto* element = Engine::SceneObject::Create("Marker");
  element->SetActive(false);
  element->transform()->SetParent(canvasObject->transform(), false);
  // An arbitrary place away from the expected result, so the element can pass only if it was
  // really moved.
  element->transform()->SetPosition(Vector3(-7.f, -7.f, -7.f));
  p.point = Engine::SceneObject::Create("Enemy")->transform();
  p.point->SetPosition(Vector3(1.f, 2.f, 20.f));
  p.pin = element->AddComponent<WorldToUiPoint>();
  p.pin->_worldPoint._directReference = p.point;
  p.pin->_worldCameraRef._directReference = p.world;
  p.pin->_uiCamera._directReference = p.ui;
  element->SetActive(true);
  return p;
}

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tol) {
  // If either vector holds a NaN the length is NaN, the comparison is false and the check fails,
  // so a broken projection cannot pass as near.
  if (glm::length(a - b) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}

TEST_F(Hud, APinnedElementSitsOnTheCanvasPlaneOverItsWorldPoint) {
  Pinned p = MakePinned();
  Frames(1);
  // Both cameras look down +z with the same lens, so the interface camera's
  // ray runs parallel to the world camera's view of the point: it leaves the
  // near plane and goes the plane distance along itself.
  const float nearPlane = p.ui->nearClipPlane();
  // The world camera stands at the origin, so a point's position is also its direction from that
  // camera. For (1, 2, 20) the unit direction is about (0.050, 0.099, 0.994). Dividing the near
  // distance by dir.z makes the first part end on the near plane, and the second adds about (0.50,
  // 0.99, 9.94).
  auto onCanvas = [&](const Vector3& world) {
    const Vector3 dir = glm::normalize(world);
    return Vector3(100.f, 0.f, 0.f) + dir * (nearPlane / dir.z) + dir * 10.f;
  };
  EXPECT_TRUE(Near(p.pin->transform()->position(), onCanvas(Vector3(1.f, 2.f, 20.f)), 1e-3f));
  // Screen position (0, 0) is expected straight ahead of the interface camera, at the near
  // distance plus 10. The z of 5 passed in has no part in the expected result.
  EXPECT_TRUE(Near(p.pin->ScreenPosToWorldPosInRect(Vector3(0.f, 0.f, 5.f)), onCanvas(Vector3(0.f, 0.f, 1.f)), 1e-3f));

  p.point->SetPosition(Vector3(-3.f, 0.f, 30.f));
  Frames(1);
  EXPECT_TRUE(Near(p.pin->transform()->position(), onCanvas(Vector3(-3.f, 0.f, 30.f)), 1e-3f)) << "follows every frame";
}

// Each case builds a working pin, lets it settle for one frame, then takes away one of the three
// things it needs. The element should keep its last position, neither jumping to the origin nor
// following.
TEST_F(Hud, APinnedElementWithoutItsPointOrCamerasStaysWhereItIs) {
  struct Case {
    const char* missing;
    // The lambdas in the table capture nothing, which is what lets them convert to this plain
    // function pointer.
    void (*strip)(Pinned&);
  };
  const Case cases[] = {
      {"world point", [](Pinned& p) { Engine::Destroy(p.point->gameObject()); }},
      {"world camera", [](Pinned& p) { p.pin->_worldCameraRef._directReference = nullptr; }},
      {"interface camera", [](Pinned& p) { p.pin->_uiCamera._directReference = nullptr; }},
  };
  for (const Case& c : cases) {
    Pinned p = MakePinned();
    Frames(1);
    const Vector3 before = p.pin->transform()->position();
    // Has to come before strip(), since the first case destroys this point's object. Moving it
    // also gives the element somewhere to go, so staying put means something.
    p.point->SetPosition(Vector3(5.f, 5.f, 50.f));
    c.strip(p);
    Frames(2);
    EXPECT_TRUE(Near(p.pin->transform()->position(), before, 1e-5f)) << "without the " << c.missing;
  }
}

// ---- Blood splatters -------------------------------------------------------------

struct Blood {
  Engine::ParticleSystem* drips = nullptr;
  Engine::ParticleSystem* splatters = nullptr;
  DripingBloodFX* fx = nullptr;
};

// Drops fall 0.2 m a frame from 1 m above a floor whose top is at y = 0.5,
// so all of them hit it in the same step; the splatters' system is turned
// 90 degrees about z.
Blood MakeBlood(int maxParticles = 50) {
  Blood b;
  auto* floor = Engine::SceneObject::Create("Floor");
  floor->AddComponent<Engine::BoxCollider>()->SetSize(Vector3(10.f, 1.f, 10.f));
  auto* s = Engine::SceneObject::Create("Splatters");
  s->SetActive(false);
  // The turn makes world and local directions differ, so a rotation written without converting
  // into the system's own space would be noticed.
  s->transform()->SetRotation(Engine::Math::Euler(0.f, 0.f, 90.f));
  b.splatters = s->AddComponent<Engine::ParticleSystem>();
  b.splatters->playOnAwake = false;
  // Long life and zero speed keep each emitted splatter alive and in place, so the count and the
  // indices stay the same from emission to the check.
  b.splatters->startLifetime = 100.f;
  b.splatters->startSpeed = 0.f;
  s->SetActive(true);
  auto* d = Engine::SceneObject::Create("Drips");
  d->SetActive(false);
  d->transform()->SetPosition(Vector3(0.f, 1.f, 0.f));
  // Tips the emitter over so that it throws the drops down at the floor.
  d->transform()->SetRotation(Engine::Math::Euler(90.f, 0.f, 0.f));
  b.drips = d->AddComponent<Engine::ParticleSystem>();
  b.drips->playOnAwake = false;
  b.drips->startLifetime = 5.f;
  // 10 m/s over a 0.02 s frame gives the 0.2 m step; four frames cover 0.8 m, more than the 0.5 m
  // from the emitter at y = 1 to the floor's top.
  b.drips->startSpeed = 10.f;
  b.drips->simulationSpace = Engine::ParticleSystemSimulationSpace::World;
  // The effect reacts to drops hitting something, so without particle collision the splatters
  // would stay as emitted.
  b.drips->collisionEnabled = true;
  b.fx = d->AddComponent<DripingBloodFX>();
  b.fx->_drips = b.drips;
  b.fx->_splatters = b.splatters;
  b.fx->_maxParticles = maxParticles;
  d->SetActive(true);
  return b;
}

std::vector<Engine::Particle> Live(const Engine::ParticleSystem* system) {
  // GetParticles() fills the storage it is given, so the vector is sized to the live count first.
  std::vector<Engine::Particle> out(static_cast<std::size_t>(system->particleCount()));
  system->GetParticles(out);
  return out;
}

// Three drops hit, and each hit should turn one splatter, starting with the newest, which has the
// highest index. With five live that is 4, 3 and 2. With two live both are turned and the third
// hit finds none left. With a limit of four, index 4 is not read, so 3, 2 and 1 are turned.
TEST_F(Hud, DropCollisionsLaySplattersFlatNewestFirst) {
  struct Case {
    int live;
    int maxParticles;
    std::vector<bool> oriented;  // by particle index
  };
  const Case cases[] = {
      {5, 50, {false, false, true, true, true}},
      {2, 50, {true, true}},
      {5, 4, {false, true, true, true, false}},  // only the first four are read: the newest of them
  };
  for (const Case& c : cases) {
    Blood b = MakeBlood(c.maxParticles);
    Frames(1);
    b.splatters->Emit(c.live);
    b.drips->Emit(3);
    Frames(4);
    // Drops would live for 5 s, so a count of 0 after four frames comes from collisions and not
    // from age.
    ASSERT_EQ(b.drips->particleCount(), 0) << "every drop hit the floor";
    const std::vector<Engine::Particle> after = Live(b.splatters);
    ASSERT_EQ(after.size(), c.oriented.size());
    // The floor's normal points along world +y. Seen from a system turned 90 degrees about z that
    // is local +x, hence (1, 0, 0) for a turned splatter; an untouched one keeps zero.
    for (std::size_t i = 0; i < after.size(); ++i)
      EXPECT_TRUE(Near(after[i].rotation3D, c.oriented[i] ? Vector3(1.f, 0.f, 0.f) : Vector3(0.f), 1e-4f))
          << "particle " << i << " of " << c.live << " (max " << c.maxParticles << ")";
  }
}

// A limit of -5 should give one error on activation, before any frame, and then an effect that
// leaves splatters alone. Three drops meet three splatters, so with a usable limit every one of
// them would have been turned.
TEST_F(Hud, ABloodEffectWithAnOutOfRangeCountIsLoggedAndStaysSafe) {
  Engine::LogCapture log;
  Blood b = MakeBlood(-5);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
  Frames(1);
  b.splatters->Emit(3);
  b.drips->Emit(3);
  Frames(4);
  for (const Engine::Particle& p : Live(b.splatters)) EXPECT_TRUE(Near(p.rotation3D, Vector3(0.f), 1e-6f));
}

// ---- Authored pieces ----------------------------------------------------------------

Engine::SceneObject* Spawn(const char* prefab) {
  // Prefabs are loaded from the content folder under TW_SOURCE_DIR, or under the working directory
  // when the variable is not set.
  const char* source = std::getenv("TW_SOURCE_DIR");
  Engine::Content::SetFolder(std::filesystem::path(source ? source : ".") / "content");
  return Engine::Instantiate(Engine::Content::Load<Engine::Prefab>(prefab));
}

// Repeats the main checks on the shipped prefabs, so references missing from their data show up
// here. The log capture spans the whole test, loading included.
TEST_F(Hud, TheAuthoredBossBarAndHurtEffectWork) {
  Engine::LogCapture log;
  auto* bar = Spawn("prefabs/hud/boss_health_bar")->GetComponent<BossHealthBar>();
  ASSERT_NE(bar, nullptr);
  Frames(1);
  EXPECT_EQ(bar->_canvasGroup->alpha, 0.f);
  HealthOwner* boss = Boss(30.f);
  bar->SetLinkedValue(boss->health, 60.f, *boss);
  // One second covers both the fade and the smooth climb to 30 / 60 = 0.5.
  Frames(50);
  EXPECT_FLOAT_EQ(bar->_canvasGroup->alpha, 1.f);
  EXPECT_NEAR(bar->_barApplicator->Progress(), 0.5f, 1e-3f);

  auto* hurt = Spawn("prefabs/hud/player_damage")->GetComponent<PlayerDamage>();
  ASSERT_NE(hurt, nullptr);
  auto* flash = hurt->GetComponent<Engine::UI::CanvasGroup>();
  EXPECT_EQ(flash->alpha, 0.f) << "rests in its end state";
  HurtHero();
  Frames(2);
  EXPECT_GT(flash->alpha, 0.3f);
  // Together with the two frames above this is 0.64 s, by which time the authored flash should
  // have ended.
  Frames(30);
  EXPECT_EQ(flash->alpha, 0.f);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error) + log.Count(Engine::LogLevel::Exception), 0u);
}

// The game quitting or the hud's scene unloading mid-flash tears the flash
// down at once, with the targets on its own object; one elsewhere is left at
// its end.
TEST_F(Hud, AHurtEffectTornDownMidFlashEndsWithoutFaults) {
  Engine::LogCapture log;
  auto* own = Spawn("prefabs/hud/player_damage");
  HurtHero();
  Frames(2);
  // Confirms that the flash is really running; destroying a finished one would test nothing.
  ASSERT_GT(own->GetComponent<Engine::UI::CanvasGroup>()->alpha, 0.3f);
  Engine::DestroyImmediate(own);
  Frames(3);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error) + log.Count(Engine::LogLevel::Exception), 0u);

  // The first effect is gone by now, so the next hit is meant for this one, whose target sits on
  // another object and outlives it.
  Hurt elsewhere = MakeHurt();
  elsewhere.target->SetPosition(Vector3(0.f));
  HurtHero();
  Frames(5);
  // Five frames are a tenth of the run, so the target is still far from 10. The 10 expected after
  // the destruction must then come from the teardown and not from the tween playing out.
  ASSERT_LT(elsewhere.target->position().y, 10.f);
  Engine::DestroyImmediate(elsewhere.damage->gameObject());
  Frames(3);
  EXPECT_FLOAT_EQ(elsewhere.target->position().y, 10.f) << "a target that survives is left at the end";
  EXPECT_EQ(log.Count(Engine::LogLevel::Error) + log.Count(Engine::LogLevel::Exception), 0u);
}

TEST_F(Hud, TheAuthoredBloodEffectPlaysOutWithoutFaults) {
  Engine::LogCapture log;
  auto* floor = Engine::SceneObject::Create("Floor");
  // A 1 m thick floor centred at y = -1 has its top at -0.5, so the drops from the effect at the
  // origin have something to land on.
  floor->transform()->SetPosition(Vector3(0.f, -1.f, 0.f));
  floor->AddComponent<Engine::BoxCollider>()->SetSize(Vector3(10.f, 1.f, 10.f));
  Engine::SceneObject* blood = Spawn("prefabs/effects/dripping_blood");
  blood->transform()->SetRotation(Engine::Math::Euler(90.f, 0.f, 0.f));
  ASSERT_NE(blood->GetComponent<DripingBloodFX>(), nullptr);
  // Four seconds of play; the log is the measure here, since the prefab's own settings decide how
  // many drops and splatters appear.
  Frames(200);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error) + log.Count(Engine::LogLevel::Exception), 0u);
}

}  // namespace
}  // namespace Game::Scripts::Runtime::UI::Testing
