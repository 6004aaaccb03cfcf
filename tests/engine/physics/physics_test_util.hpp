#pragma once
// Small builders and checks shared by the physics tests.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/component.hpp"
#include "engine/physics/physics.hpp"
#include "engine/player.hpp"
#include "engine/time.hpp"

namespace Engine::PhysicsTest {

inline constexpr float kStep = 0.02f;

// Runs n fixed steps through the player: one step per frame.
inline void Steps(int n) {
  Player::Current().settings().frameDelta = Time::fixedDeltaTime();
  for (int i = 0; i < n; ++i) Player::Current().RunFrame();
}

inline SceneObject* Node(const std::string& name, const Vector3& position, SceneObject* parent = nullptr) {
  SceneObject* o = SceneObject::Create(name);
  if (parent) o->transform()->SetParent(parent->transform(), false);
  o->transform()->SetPosition(position);
  return o;
}

// A static box whose top face is at y = 0, 40 x 40 wide.
inline BoxCollider* Ground(int layer = 0) {
  SceneObject* g = Node("Ground", Vector3(0.f, -0.5f, 0.f));
  g->SetLayer(layer);
  auto* box = g->AddComponent<BoxCollider>();
  box->SetSize(Vector3(40.f, 1.f, 40.f));
  return box;
}

inline Rigidbody* Ball(const Vector3& position, float radius = 0.5f, float mass = 1.f, int layer = 0) {
  SceneObject* o = Node("Ball", position);
  o->SetLayer(layer);
  auto* rb = o->AddComponent<Rigidbody>();
  rb->SetMass(mass);
  o->AddComponent<SphereCollider>()->SetRadius(radius);
  return rb;
}

inline ::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tol) {
  const Vector3 d = glm::abs(a - b);
  if (d.x <= tol && d.y <= tol && d.z <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                       << b.y << ", " << b.z << ") tolerance " << tol;
}

// Same rotation (q and -q alike) within `degrees`.
inline ::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b, float degrees) {
  const float dot = std::min(1.f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
  const float angle = 2.f * std::acos(dot) * 57.2957795f;
  if (angle <= degrees) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

}  // namespace Engine::PhysicsTest
