// A fight: whole frames of a section built from the bundled content (the
// hero, armed enemies as active ragdolls walking to their marks and
// attacking there, tied ropes, boxes and explosive barrels), beside Bullet's
// own step of the same bodies and joints, built raw.
//
// The raw world is a copy of the engine's Bullet world: every body, static
// collider and joint made again in a plain btDiscreteDynamicsWorld with the
// same shapes, masses, flags, filters, limits, motors and solver settings,
// and a plain pair filter (a bit table of the pairs the engine keeps apart).
// Before each frame the copy takes the engine's state (transforms,
// velocities, activation, the joints' frames and drives), so both step from
// the same place; that copy is not timed. The two take turns going first.
//
// Each frame's time is split into gameplay logic (the callbacks of game and
// framework components, with the engine calls they make; engine/
// frame_profile.hpp), Bullet (the raw step of the same bodies) and the engine
// layer (the rest: the frame's passes, animation, the sync before the step,
// drives, write-back, contacts). The split is measured on every other frame;
// the frame's cost is read on the frames without the profile's clock reads,
// and the engine layer is what that cost leaves after logic and Bullet.
//
// The enemies' marks move every 2.5 s of game time, so the enemies keep
// walking and attacking. Heap allocations are counted over the frames, with
// the share of frames that allocated at all (a box losing a fragment makes
// objects; a steady frame makes none).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <unordered_map>
#include <vector>

#include "bench/alloc_counter.hpp"
#include "bench/bundled_content.hpp"
#include "engine/content.hpp"
#include "engine/frame_profile.hpp"
#include "engine/math.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_scene.hpp"
#include "engine/player.hpp"
#include "engine/time.hpp"
#include "framework/pooling/component_pool.hpp"
#include "gameplay/characters/character_follower.hpp"
#include "gameplay/characters/rig_bounds_reader.hpp"
#include "gameplay/enemies/enemy.hpp"
#include "gameplay/level/section_actor.hpp"
#include "gameplay/ropes/rope.hpp"

namespace {

namespace Characters = Game::Scripts::Runtime::Characters;
using Game::Scripts::Runtime::Ropes::ConnectionPoint;
using Game::Scripts::Runtime::Ropes::Rope;
using Clock = std::chrono::steady_clock;
using Engine::Vector3;

constexpr float kMarkPeriod = 2.5f;  // seconds of game time between the marks' moves
constexpr float kWallZ = 16.f;

// --- the section ---------------------------------------------------------------------

struct Section {
  std::vector<Engine::SceneObject*> enemies;
  std::vector<Engine::Transform*> marks;
  std::unique_ptr<Tarnwick::Pooling::Runtime::ComponentPool<Rope>> pool;
  int marksPhase = -1;
  // In a level the sections manager reads the enemies' bounds every step
  // (the camera frames the fight by them), so the rigs work them out here too.
  // Made after the content's start, which forgets the readers before it.
  std::optional<Characters::RigBoundsReader> levelReadsBounds;

  static Vector3 EnemyAt(int i) {
    return {2.f * static_cast<float>(i % 6) - 5.f, 0.f, 7.f + 2.5f * static_cast<float>(i / 6)};
  }

  Section(int enemyCount, int ropeCount) {
    Bench::StartOnBundledContent();
    levelReadsBounds.emplace();
    Engine::Player::Current().settings().frameDelta = Engine::Time::fixedDeltaTime();

    auto* ground = Engine::SceneObject::Create("Ground");
    ground->transform()->SetPosition(Vector3(0.f, -0.5f, 10.f));
    ground->AddComponent<Engine::BoxCollider>()->SetSize(Vector3(80.f, 1.f, 80.f));
    auto* wall = Engine::SceneObject::Create("Wall");
    wall->transform()->SetPosition(Vector3(0.f, 4.f, kWallZ + 0.5f));
    wall->AddComponent<Engine::BoxCollider>()->SetSize(Vector3(80.f, 8.f, 1.f));

    Engine::Instantiate(Engine::Content::Load<Engine::Prefab>("prefabs/hero/hero"), Vector3(0.f, 0.f, -3.f),
                        Engine::Math::Identity());
    const Engine::Prefab* enemyPrefab = Engine::Content::Load<Engine::Prefab>("prefabs/characters/armed_enemy");
    for (int i = 0; i < enemyCount; ++i) {
      enemies.push_back(Engine::Instantiate(enemyPrefab, EnemyAt(i), Engine::Math::LookRotation(Vector3(0.f, 0.f, -1.f))));
      auto* mark = Engine::SceneObject::Create("Mark");
      marks.push_back(mark->transform());
    }
    MoveMarks();

    // Ropes go one to an enemy's spine while enemies last, the others to the
    // props; every rope's far end is on the wall behind.
    const int enemyRopes = std::min(enemyCount, (ropeCount + 1) / 2);
    const int propRopes = ropeCount - enemyRopes;
    std::vector<Engine::Rigidbody*> props;
    const int propCount = std::max(3, propRopes);
    for (int k = 0; k < propCount; ++k) {
      const char* prefab = k % 3 == 2 ? "prefabs/props/explosive" : "prefabs/props/box";
      const Vector3 at(2.f * static_cast<float>(k % 8) - 7.f, 0.6f, 11.f + 1.5f * static_cast<float>(k / 8));
      Engine::SceneObject* prop =
          Engine::Instantiate(Engine::Content::Load<Engine::Prefab>(prefab), at, Engine::Math::Identity());
      props.push_back(prop->GetComponent<Engine::Rigidbody>());
    }
    Frames(25);  // every module started, the ragdolls on their feet

    auto* prefab = Engine::Content::Load<Engine::Prefab>("prefabs/ropes/rope");
    Engine::ObjectDesc desc = prefab->root;
    desc.active = false;
    pool = std::make_unique<Tarnwick::Pooling::Runtime::ComponentPool<Rope>>(
        Engine::Content::Build(desc, nullptr, Engine::SceneManager::GetActiveScene())->GetComponent<Rope>());
    for (int r = 0; r < ropeCount; ++r) {
      Engine::Rigidbody* body = nullptr;
      if (r < enemyRopes) {
        Engine::Transform* spine = enemies[static_cast<std::size_t>(r)]->transform()->Find("PhysicsRig/Hips/Spine");
        body = spine ? spine->GetComponent<Engine::Rigidbody>() : nullptr;
      } else {
        body = props[static_cast<std::size_t>(r - enemyRopes)];
      }
      if (!body) continue;
      const Vector3 from = body->transform()->position();
      const Vector3 to(from.x + 0.5f, 3.f, kWallZ);
      Rope* rope = pool->Get();
      rope->transform()->SetPositionAndRotation(from, Engine::Math::LookRotation(to - from));
      rope->MakeConnection(ConnectionPoint::Dynamic(body, from, Engine::Math::Normalize(to - from)),
                           ConnectionPoint::Static(wall->transform(), to, Vector3(0.f, 0.f, -1.f)), true);
    }
    Frames(300);  // six seconds: every joint built, every buffer at its high-water mark
  }
  ~Section() {
    pool.reset();
    Engine::Statics::ResetAll();
  }

  // Each enemy walks to its own mark; where it stands at its mark it
  // attacks (the mark takes no damage).
  void MoveMarks() {
    const int phase = static_cast<int>(Engine::Time::time() / kMarkPeriod);
    if (phase == marksPhase) return;
    marksPhase = phase;
    for (std::size_t i = 0; i < enemies.size(); ++i) {
      const Vector3 home = EnemyAt(static_cast<int>(i));
      const Vector3 step = phase % 2 == 0 ? Vector3(0.f, 0.f, -2.f) : Vector3(1.f, 0.f, 0.f);
      marks[i]->SetPosition(home + step);
      if (auto* follower = enemies[i]->GetComponent<Characters::CharacterFollower>()) {
        if (phase == 0) {
          // What the section does when the hero arrives: its actors start.
          std::vector<Game::Scripts::Runtime::Level::ISectionActor*> actors;
          enemies[i]->GetComponents(actors);
          for (auto* actor : actors) actor->OnActorActivated();
        }
        follower->SetTarget(marks[i]);
      }
    }
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      MoveMarks();
      Engine::Player::Current().RunFrame();
    }
  }
};

// --- the same bodies and joints in a raw Bullet world -----------------------------------

// btGeneric6DofSpring2Constraint keeps which parameters are set in a
// protected member; read through a member pointer of a derived class.
struct DofAccess : btGeneric6DofSpring2Constraint {
  static int& Flags(btGeneric6DofSpring2Constraint& c) { return c.*(&DofAccess::m_flags); }
};

// Bullet's limit motors have a copy constructor and no assignment.
template <typename T>
void CopyInto(T* to, const T& from) {
  to->~T();
  ::new (static_cast<void*>(to)) T(from);
}

struct RawWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  // The pairs the engine keeps apart, by dense index (user index 3).
  struct Filter final : btOverlapFilterCallback {
    std::vector<std::uint64_t> apart;
    std::size_t n = 0;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
          (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
        return false;
      const auto a = static_cast<std::size_t>(static_cast<const btCollisionObject*>(p0->m_clientObject)->getUserIndex3());
      const auto b = static_cast<std::size_t>(static_cast<const btCollisionObject*>(p1->m_clientObject)->getUserIndex3());
      const std::size_t bit = a * n + b;
      return (apart[bit / 64] >> (bit % 64) & 1u) == 0;
    }
  } filter;

  struct Pair {
    btCollisionObject* from;
    btCollisionObject* to;
  };
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<Pair> bodies;
  std::vector<std::unique_ptr<btGeneric6DofSpring2Constraint>> constraints;
  std::vector<std::pair<btGeneric6DofSpring2Constraint*, btGeneric6DofSpring2Constraint*>> joints;
  int sourceObjects = 0, sourceConstraints = 0;

  explicit RawWorld(btDiscreteDynamicsWorld& source) {
    world.setGravity(source.getGravity());
    world.getSolverInfo() = source.getSolverInfo();
    world.setForceUpdateAllAabbs(false);
    world.getPairCache()->setOverlapFilterCallback(&filter);
    sourceObjects = source.getNumCollisionObjects();
    sourceConstraints = source.getNumConstraints();

    std::unordered_map<const btCollisionObject*, btCollisionObject*> copies;
    btCollisionObjectArray& all = source.getCollisionObjectArray();
    const int count = all.size();
    for (int i = 0; i < count; ++i) {
      btCollisionObject* o = all[i];
      std::unique_ptr<btCollisionObject> copy;
      if (btRigidBody* rb = btRigidBody::upcast(o)) {
        btRigidBody::btRigidBodyConstructionInfo info(rb->getInvMass() > 0.f ? 1.f / rb->getInvMass() : 0.f, nullptr,
                                                      rb->getCollisionShape(), rb->getLocalInertia());
        info.m_linearDamping = rb->getLinearDamping();
        info.m_angularDamping = rb->getAngularDamping();
        info.m_friction = rb->getFriction();
        info.m_rollingFriction = rb->getRollingFriction();
        info.m_spinningFriction = rb->getSpinningFriction();
        info.m_restitution = rb->getRestitution();
        info.m_linearSleepingThreshold = rb->getLinearSleepingThreshold();
        info.m_angularSleepingThreshold = rb->getAngularSleepingThreshold();
        auto body = std::make_unique<btRigidBody>(info);
        body->setFlags(rb->getFlags());
        body->setLinearFactor(rb->getLinearFactor());
        body->setAngularFactor(rb->getAngularFactor());
        body->setCcdMotionThreshold(rb->getCcdMotionThreshold());
        body->setCcdSweptSphereRadius(rb->getCcdSweptSphereRadius());
        copy = std::move(body);
      } else {
        copy = std::make_unique<btCollisionObject>();
        copy->setCollisionShape(o->getCollisionShape());
        copy->setFriction(o->getFriction());
        copy->setRestitution(o->getRestitution());
        copy->setRollingFriction(o->getRollingFriction());
      }
      copy->setCollisionFlags(o->getCollisionFlags());
      copy->setWorldTransform(o->getWorldTransform());
      // The engine's contact and child-shape callbacks read these.
      copy->setUserPointer(o->getUserPointer());
      copy->setUserIndex(o->getUserIndex());
      copy->setUserIndex3(i);
      copies[o] = copy.get();
      bodies.push_back({o, copy.get()});
      objects.push_back(std::move(copy));
    }
    // The pairs the engine's filter keeps apart, asked once.
    filter.n = static_cast<std::size_t>(count);
    filter.apart.assign((filter.n * filter.n + 63) / 64, 0);
    btOverlapFilterCallback* engineFilter = source.getPairCache()->getOverlapFilterCallback();
    for (int a = 0; a < count; ++a)
      for (int b = 0; b < count; ++b) {
        btBroadphaseProxy* pa = all[a]->getBroadphaseHandle();
        btBroadphaseProxy* pb = all[b]->getBroadphaseHandle();
        if (!pa || !pb || !engineFilter || engineFilter->needBroadphaseCollision(pa, pb)) continue;
        const std::size_t bit = static_cast<std::size_t>(a) * filter.n + static_cast<std::size_t>(b);
        filter.apart[bit / 64] |= std::uint64_t{1} << (bit % 64);
      }
    for (int i = 0; i < count; ++i) {
      btCollisionObject* o = all[i];
      btCollisionObject* copy = objects[static_cast<std::size_t>(i)].get();
      btBroadphaseProxy* proxy = o->getBroadphaseHandle();
      const int group = proxy ? proxy->m_collisionFilterGroup : btBroadphaseProxy::DefaultFilter;
      const int mask = proxy ? proxy->m_collisionFilterMask : btBroadphaseProxy::AllFilter;
      if (btRigidBody* rb = btRigidBody::upcast(copy)) {
        world.addRigidBody(rb, group, mask);
        rb->setGravity(btRigidBody::upcast(o)->getGravity());
      } else {
        world.addCollisionObject(copy, group, mask);
      }
    }
    for (int i = 0; i < source.getNumConstraints(); ++i) {
      auto* c = dynamic_cast<btGeneric6DofSpring2Constraint*>(source.getConstraint(i));
      if (!c) continue;
      // A body outside the world (Bullet's fixed body) stays itself.
      auto copyOf = [&copies](btRigidBody& body) -> btRigidBody& {
        const auto found = copies.find(&body);
        btRigidBody* copy = found == copies.end() ? nullptr : btRigidBody::upcast(found->second);
        return copy ? *copy : body;
      };
      btRigidBody& ra = copyOf(c->getRigidBodyA());
      btRigidBody& rb = copyOf(c->getRigidBodyB());
      auto copy = std::make_unique<btGeneric6DofSpring2Constraint>(ra, rb, c->getFrameOffsetA(), c->getFrameOffsetB(),
                                                                   c->getRotationOrder());
      const bool apart = !c->getRigidBodyA().checkCollideWithOverride(&c->getRigidBodyB());
      world.addConstraint(copy.get(), apart);
      joints.emplace_back(c, copy.get());
      constraints.push_back(std::move(copy));
    }
    Sync();
  }

  ~RawWorld() {
    for (auto& c : constraints) world.removeConstraint(c.get());
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }

  bool Matches(btDiscreteDynamicsWorld& source) const {
    return source.getNumCollisionObjects() == sourceObjects && source.getNumConstraints() == sourceConstraints;
  }

  // The engine's state before its step.
  void Sync() {
    for (const Pair& p : bodies) {
      p.to->setWorldTransform(p.from->getWorldTransform());
      p.to->setInterpolationWorldTransform(p.from->getInterpolationWorldTransform());
      p.to->setCollisionFlags(p.from->getCollisionFlags());
      p.to->forceActivationState(p.from->getActivationState());
      p.to->setDeactivationTime(p.from->getDeactivationTime());
      if (btRigidBody* to = btRigidBody::upcast(p.to)) {
        const btRigidBody* from = btRigidBody::upcast(p.from);
        to->setLinearVelocity(from->getLinearVelocity());
        to->setAngularVelocity(from->getAngularVelocity());
        to->setInterpolationLinearVelocity(from->getInterpolationLinearVelocity());
        to->setInterpolationAngularVelocity(from->getInterpolationAngularVelocity());
        to->setDamping(from->getLinearDamping(), from->getAngularDamping());
        to->clearForces();
        to->applyCentralForce(from->getTotalForce());
        to->applyTorque(from->getTotalTorque());
        to->updateInertiaTensor();
      }
    }
    for (auto& [from, to] : joints) {
      to->setFrames(from->getFrameOffsetA(), from->getFrameOffsetB());
      for (int i = 0; i < 3; ++i) CopyInto(to->getRotationalLimitMotor(i), *from->getRotationalLimitMotor(i));
      CopyInto(to->getTranslationalLimitMotor(), *from->getTranslationalLimitMotor());
      DofAccess::Flags(*to) = DofAccess::Flags(*from);
      to->setEnabled(from->isEnabled());
      to->setBreakingImpulseThreshold(from->getBreakingImpulseThreshold());
    }
  }

  void Step(float dt) { world.stepSimulation(dt, 0, dt); }
};

btDiscreteDynamicsWorld& EngineWorld() { return *Engine::detail::PhysicsScene::Get().world(); }

// --- the run ------------------------------------------------------------------------

struct Figures {
  int enemies = 0, ropes = 0;
  double frameUs = 0.0, bulletUs = 0.0, stepInFrameUs = 0.0, logicUs = 0.0, engineUs = 0.0, profilerUs = 0.0,
         allocs = 0.0;
  double allocatingShare = 0.0;  // of frames that allocated at all
};
std::map<std::pair<int, int>, Figures> g_figures;

double Us(Clock::duration d, double n) { return n > 0.0 ? std::chrono::duration<double, std::micro>(d).count() / n : 0.0; }

void BM_FightFrame(benchmark::State& state) {
  const int enemyCount = static_cast<int>(state.range(0));
  const int ropeCount = static_cast<int>(state.range(1));
  Figures f;
  f.enemies = enemyCount;
  f.ropes = ropeCount;
  {
    Section section(enemyCount, ropeCount);
    auto raw = std::make_unique<RawWorld>(EngineWorld());
    const float dt = Engine::Time::fixedDeltaTime();
    Clock::duration plainFrames{}, profiledFrames{}, rawSteps{};
    std::int64_t logicNs = 0, stepNs = 0;
    double plain = 0.0, profiled = 0.0;
    std::size_t allocations = 0;
    double allocatingFrames = 0.0;
    std::int64_t round = 0;
    for (auto _ : state) {
      // Untimed: the marks' moves, the raw copy taking the engine's state.
      section.MoveMarks();
      if (!raw->Matches(EngineWorld())) raw = std::make_unique<RawWorld>(EngineWorld());
      raw->Sync();
      const bool profile = round % 2 == 1;
      auto frame = [&] {
        if (profile) Engine::Profiling::SetEnabled(true);
        const std::size_t before = Bench::AllocationCount();
        const auto t0 = Clock::now();
        Engine::Player::Current().RunFrame();
        const auto t1 = Clock::now();
        const std::size_t made = Bench::AllocationCount() - before;
        allocations += made;
        if (made > 0) allocatingFrames += 1.0;
        if (profile) {
          profiledFrames += t1 - t0;
          profiled += 1.0;
          logicNs += Engine::Profiling::Totals().scriptNs;
          stepNs += Engine::Profiling::Totals().bulletNs;
          Engine::Profiling::SetEnabled(false);
        } else {
          plainFrames += t1 - t0;
          plain += 1.0;
        }
      };
      auto bullet = [&] {
        const auto t0 = Clock::now();
        raw->Step(dt);
        rawSteps += Clock::now() - t0;
      };
      if (round % 4 < 2) {
        frame();
        bullet();
      } else {
        bullet();
        frame();
      }
      ++round;
    }
    const double n = static_cast<double>(state.iterations());
    f.frameUs = Us(plainFrames, plain);
    f.bulletUs = Us(rawSteps, n);
    f.logicUs = profiled > 0.0 ? static_cast<double>(logicNs) / 1e3 / profiled : 0.0;
    f.stepInFrameUs = profiled > 0.0 ? static_cast<double>(stepNs) / 1e3 / profiled : 0.0;
    // The profiled frames only give the logic's share: their clock reads
    // around every script call are the profiler's own cost, so the engine
    // layer is what the plain frame leaves after logic and Bullet.
    f.profilerUs = std::max(0.0, Us(profiledFrames, profiled) - f.frameUs);
    f.engineUs = std::max(0.0, f.frameUs - f.logicUs - f.bulletUs);
    f.allocs = n > 0.0 ? static_cast<double>(allocations) / n : 0.0;
    f.allocatingShare = n > 0.0 ? allocatingFrames / n : 0.0;
  }
  state.counters["frame_us"] = f.frameUs;
  state.counters["bullet_us"] = f.bulletUs;
  state.counters["logic_us"] = f.logicUs;
  state.counters["engine_us"] = f.engineUs;
  state.counters["(logic+engine)/bullet"] = f.bulletUs > 0.0 ? (f.logicUs + f.engineUs) / f.bulletUs : 0.0;
  state.counters["allocs/frame"] = f.allocs;
  state.counters["allocating_frames"] = f.allocatingShare;
  g_figures[{enemyCount, ropeCount}] = f;
}
BENCHMARK(BM_FightFrame)
    ->Args({6, 5})
    ->Args({12, 5})
    ->Args({24, 5})
    ->Args({48, 5})
    ->Args({6, 10})
    ->Args({6, 20})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

void PrintFigures() {
  const auto base = g_figures.find({6, 5});
  if (base == g_figures.end()) return;
  const Figures& b = base->second;
  std::printf("\nThe six-enemy section (6 enemies, 5 ropes), one fixed step a frame:\n");
  std::printf("  whole frame %.1f us (target under 1000 us); Bullet's own step of the same bodies %.1f us\n", b.frameUs,
              b.bulletUs);
  std::printf("  frame / Bullet %.2f; split: gameplay logic %.1f us (%.0f%% of Bullet), engine layer %.1f us (%.0f%%), "
              "Bullet %.1f us\n",
              b.bulletUs > 0.0 ? b.frameUs / b.bulletUs : 0.0, b.logicUs, 100.0 * b.logicUs / b.bulletUs, b.engineUs,
              100.0 * b.engineUs / b.bulletUs, b.bulletUs);
  std::printf("  (logic + engine) / Bullet %.3f (target at most 0.30); engine's stepSimulation in the frame %.1f us\n",
              b.bulletUs > 0.0 ? (b.logicUs + b.engineUs) / b.bulletUs : 0.0, b.stepInFrameUs);
  std::printf("  the profiler's own cost in the frames that measured the split: %.1f us (not in the figures above)\n",
              b.profilerUs);
  std::printf("  heap allocations per frame %.3f (target 0), in %.1f%% of frames\n", b.allocs,
              100.0 * b.allocatingShare);
  std::printf("\nGrowth against the six-enemy section (frame growth should not pass Bullet's):\n");
  // frame_x <= bullet_x is frame / Bullet at a size no higher than at six
  // enemies. Each row's frame / Bullet comes from frames and steps taken in
  // turn, so a machine that speeds up or slows down between rows moves it far
  // less than the growth columns.
  std::printf("  %7s %5s %10s %10s %8s %8s %13s %8s\n", "enemies", "ropes", "frame_us", "bullet_us", "frame_x",
              "bullet_x", "frame/bullet", "allocs");
  for (const auto& [key, f] : g_figures)
    std::printf("  %7d %5d %10.1f %10.1f %8.2f %8.2f %13.3f %8.2f\n", f.enemies, f.ropes, f.frameUs, f.bulletUs,
                b.frameUs > 0.0 ? f.frameUs / b.frameUs : 0.0, b.bulletUs > 0.0 ? f.bulletUs / b.bulletUs : 0.0,
                f.bulletUs > 0.0 ? f.frameUs / f.bulletUs : 0.0, f.allocs);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintFigures();
  return 0;
}
