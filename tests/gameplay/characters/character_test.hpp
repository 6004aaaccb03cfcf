#pragma once
// The fixture of the character tests: a standing humanoid needs tween
// engines (its invulnerability timer), a ground and one fixed step a frame.

#include <gtest/gtest.h>

#include "binding/tweening/tween_engines.hpp"
#include "tests/gameplay/characters/humanoid.hpp"

namespace Game::Scripts::Runtime::Characters::Testing {

// Tween engines (the characters' invulnerability timers run on them), the
// character layer colliding with the ground, and a fixed step per frame.
class CharacterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Asset::CreateInstance<Tarnwick::Tweening::Runtime::TweeningProjectSettings>();
    Tarnwick::Tweening::Runtime::TweenEngines::InitRuntimeEngines();
    Engine::Player::Current().settings().frameDelta = Engine::Time::fixedDeltaTime();
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Player::Current().RunFrame();
  }

  // A static box whose top is at y = 0.
  static Engine::BoxCollider* Ground() {
    Engine::SceneObject* g = Engine::SceneObject::Create("Ground");
    g->transform()->SetPosition(Vector3(0.f, -0.5f, 0.f));
    auto* box = g->AddComponent<Engine::BoxCollider>();
    box->SetSize(Vector3(40.f, 1.f, 40.f));
    return box;
  }
};

}  // namespace Game::Scripts::Runtime::Characters::Testing
