#pragma once
// Roped props are driven through their rope-agent calls with a pooled rope from
// the rope tests, on running tween engines and one fixed step a frame.

#include <gtest/gtest.h>

#include "binding/tweening/tween_engines.hpp"
#include "tests/gameplay/ropes/rope_fixture.hpp"

namespace Game::Scripts::Runtime::Props::Testing {

class RopedPropsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Asset::CreateInstance<Tarnwick::Tweening::Runtime::TweeningProjectSettings>();
    Tarnwick::Tweening::Runtime::TweenEngines::InitRuntimeEngines();
    Engine::Player::Current().settings().frameDelta = Engine::Time::fixedDeltaTime();
  }

  static void Frames(int n) { Ropes::Test::Frames(n); }
  static void Seconds(float s) { Frames(static_cast<int>(s / Engine::Time::fixedDeltaTime() + 0.5f)); }

  // A connection as the rope reports it, between two static points.
  static Ropes::RopeConnectionPair Pair(bool finite, const Engine::Vector3& a = Engine::Vector3(0.f),
                                        const Engine::Vector3& b = Engine::Vector3(0.f)) {
    Ropes::RopeConnectionPair pair;
    pair.IsFinite = finite;
    pair.A.OriginalPoint = Ropes::ConnectionPoint::Static(nullptr, a, Engine::Vector3(0.f, 1.f, 0.f));
    pair.B.OriginalPoint = Ropes::ConnectionPoint::Static(nullptr, b, Engine::Vector3(0.f, 1.f, 0.f));
    return pair;
  }

  Ropes::Rope* BareRope() {
    if (!skin_) skin_ = Ropes::Test::Skin();
    return Ropes::Test::MakeRope(skin_).rope;
  }

 private:
  Ropes::RopeSkin* skin_ = nullptr;
};

}  // namespace Game::Scripts::Runtime::Props::Testing
