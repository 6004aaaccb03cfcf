// The glider's sway between its two points and its glide speed.
#include <gtest/gtest.h>

#include <cmath>

#include "gameplay/props/glider.hpp"
#include "tests/gameplay/props/roped_props_fixture.hpp"

namespace Game::Scripts::Runtime::Props::Testing {
namespace {

using GliderTest = RopedPropsTest;
using Engine::Vector3;

const Vector3 kA(0.f, 3.f, 0.f);
const Vector3 kB(4.f, 3.f, 0.f);  // L = 4: one swing per 8 units of travel

// The object stays inactive until both end points are assigned, because the glider needs them when
// it starts.
Glider* MakeGlider() {
  auto* o = Engine::SceneObject::Create("Glider");
  o->SetActive(false);
  o->AddComponent<Engine::Rigidbody>()->SetUseGravity(false);
  auto* glider = o->AddComponent<Glider>();
  // Pairs the address of each field with its position, so that one loop creates both points and
  // stores them through the pointer.
  for (auto [field, at] : {std::pair{&glider->_pointA, kA}, std::pair{&glider->_pointB, kB}}) {
    auto* p = Engine::SceneObject::Create("Point");
    p->transform()->SetPosition(at);
    *field = p->transform();
  }
  o->SetActive(true);
  return glider;
}

// The expected position, worked out independently of the glider. At 0 travelled the sine is 0 and
// the result is the midpoint; at 2 it is sin(pi/2) = 1, which gives B; at 6 it is -1, which gives
// A.
Vector3 Sway(float travelled) {
  return kA + (kB - kA) * ((std::sin(travelled / 8.f * 6.28318530718f) + 1.f) * 0.5f);
}

TEST_F(GliderTest, StartsMidwayAndIsAtBAfterTheFirstStep) {
  Glider* g = MakeGlider();
  g->Start();
  EXPECT_TRUE(Ropes::Test::Near(g->transform()->position(), Vector3(2.f, 3.f, 0.f), 1e-5f));
  // The start position does not match this distance yet: 2 travelled units mean B, while the
  // glider stands midway. That is why the first step below takes it to B even though it is paused.
  EXPECT_FLOAT_EQ(g->Travelled(), 2.f);
  EXPECT_TRUE(g->Paused);
  g->UpdatePositionOnPath(Engine::Time::fixedDeltaTime());
  EXPECT_TRUE(Ropes::Test::Near(g->transform()->position(), kB, 1e-5f));
}

TEST_F(GliderTest, SwaysSinusoidallyAlongTheDoubledPath) {
  Glider* g = MakeGlider();
  Frames(1);
  g->OnActorActivated();
  // Longer than the one second needed for full speed, so the steps below start from exactly 5.
  Seconds(1.2f);
  ASSERT_FLOAT_EQ(g->GlideSpeed(), 5.f);
  g->OnActorDeactivated();
  g->_accelerationDecreaseRate = 0.f;  // hold the speed while stepping by hand
  struct Case {
    float dt;
  };
  // 5 units a second: quarter, half and whole swings and a wrap past 2L.
  const Case cases[] = {{0.1f}, {0.4f}, {0.8f}, {1.6f}, {0.05f}, {2.3f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dt);
    const float before = g->Travelled();
    g->UpdatePositionOnPath(c.dt);
    EXPECT_NEAR(g->Travelled(), std::fmod(before + 5.f * c.dt, 8.f), 1e-4f);
    EXPECT_TRUE(Ropes::Test::Near(g->transform()->position(), Sway(g->Travelled()), 1e-4f));
  }
}

TEST_F(GliderTest, SlowsToAStopInHalfASecondAndRegainsFullSpeedInOne) {
  Glider* g = MakeGlider();
  Frames(1);
  g->OnActorActivated();
  Seconds(0.5f);
  // The tolerances allow for one frame of change: speeding up adds 5 * 0.02 = 0.1 per frame, and
  // slowing down at twice the rate takes off 0.2.
  EXPECT_NEAR(g->GlideSpeed(), 2.5f, 0.11f);
  Seconds(0.5f);
  EXPECT_NEAR(g->GlideSpeed(), 5.f, 1e-5f);
  g->Paused = true;
  Seconds(0.25f);
  EXPECT_NEAR(g->GlideSpeed(), 2.5f, 0.21f);
  Seconds(0.25f);
  EXPECT_NEAR(g->GlideSpeed(), 0.f, 1e-5f);
}

TEST_F(GliderTest, OnlyATiedRopeRaisesRopeConnected) {
  Glider* g = MakeGlider();
  Frames(1);
  int raised = 0;
  g->RopeConntected().Add([&](const Ropes::RopeConnectionPair&) { ++raised; });
  Ropes::Rope* rope = BareRope();
  g->RegisterRope(*rope, Pair(false), Ropes::ConnectedPoint{}, true);
  EXPECT_EQ(raised, 0);
  g->RegisterRope(*rope, Pair(true), Ropes::ConnectedPoint{}, true);
  EXPECT_EQ(raised, 1);
  g->BecameNonKinematic();
  const float travelled = g->Travelled();
  Frames(3);
  EXPECT_FLOAT_EQ(g->Travelled(), travelled) << "a falling glider no longer glides";
}

}  // namespace
}  // namespace Game::Scripts::Runtime::Props::Testing
