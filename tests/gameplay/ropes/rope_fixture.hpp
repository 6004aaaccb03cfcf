/*
 * Supplies the scene pieces and the clock that the rope tests share. MakeRope wires up a rope from
 * a start segment, a segment prefab and a skin, all while the object is inactive, and waking it is
 * the last step. Wall and Box give it things to be tied to, AgentOn records what the rope tells
 * them, and Frames moves the simulation on. Tests that build a second scene call
 * Engine::Statics::ResetAll in between.
 */
#pragma once
// A rope built in code as the rope prefab authors it, with a skin, an anchor
// template and a recording rope agent.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/player.hpp"
#include "engine/rendering/material.hpp"
#include "engine/time.hpp"
#include "gameplay/ropes/rope.hpp"

namespace Game::Scripts::Runtime::Ropes::Test {

// Shared by every segment, so that MakeRope can turn off collisions between segments with a single
// layer pair.
inline constexpr int kRopeLayer = 9;

// Sets the frame time equal to the fixed step, so n frames advance the game by n fixed steps and
// results do not depend on the real clock.
inline void Frames(int n) {
  Engine::Player::Current().settings().frameDelta = Engine::Time::fixedDeltaTime();
  for (int i = 0; i < n; ++i) Engine::Player::Current().RunFrame();
}

// A prefab made from a live object, which then goes.
inline Engine::Prefab* PrefabOf(Engine::SceneObject* object) {
  auto* prefab = Engine::Asset::CreateInstance<Engine::Prefab>();
  // The capture has to come before the object is destroyed. It is destroyed immediately so that
  // the source never takes part in a test's scene.
  prefab->root = Engine::Content::Capture(*object);
  Engine::DestroyImmediate(object);
  return prefab;
}

// Built inactive, so that nothing wakes before the prefab is made.
inline Engine::SceneObject* SegmentObject(const std::string& name) {
  auto* o = Engine::SceneObject::Create(name);
  o->SetActive(false);
  o->SetLayer(kRopeLayer);
  o->AddComponent<Engine::Rigidbody>();
  // A rod from the segment's origin back to where it joins the one before.
  auto* rod = o->AddComponent<Engine::CapsuleCollider>();
  // Axis 2 is z. A height of 1 centred at -0.5 covers z from -1 to 0.
  rod->SetDirection(2);
  rod->SetRadius(0.1f);
  rod->SetHeight(1.f);
  rod->SetCenter(Engine::Vector3(0.f, 0.f, -0.5f));
  o->AddComponent<Engine::SpringJoint>();
  o->AddComponent<RopeSegment>();
  return o;
}

inline Engine::Prefab* SegmentPrefab() {
  Engine::SceneObject* o = SegmentObject("Segment");
  // Switched on only once all components are there, so that the captured prefab is active and its
  // instances are too.
  o->SetActive(true);
  return PrefabOf(o);
}

inline Engine::Prefab* AnchorPrefab() {
  auto* o = Engine::SceneObject::Create("Anchor");
  o->SetActive(false);
  auto* body = o->AddComponent<Engine::Rigidbody>();
  body->SetMass(0.1f);
  body->SetUseGravity(false);
  auto* model = Engine::SceneObject::Create("Model");
  model->transform()->SetParent(o->transform(), false);
  // The model is assigned while the object is still inactive, so the anchor already has it when it
  // wakes.
  o->AddComponent<AnchorPoint>()->_model = model->transform();
  o->SetActive(true);
  return PrefabOf(o);
}

inline RopeSkin* Skin() {
  auto* skin = Engine::Asset::CreateInstance<RopeSkin>();
  skin->SetName("TestSkin");
  skin->_anchorPointStagesSettings.BaseTemplate = AnchorPrefab();
  skin->_ropeMaterial = Engine::Asset::CreateInstance<Engine::Material>();
  skin->_staticMeshesMaterial = Engine::Asset::CreateInstance<Engine::Material>();
  // A new skin has this on. Off, anchors keep a predictable rotation that tests can compare.
  skin->_randomAnchorLocalZRotation = false;
  return skin;
}

struct RopeParts {
  Rope* rope = nullptr;
  Engine::SceneObject* object = nullptr;
  Engine::MeshRenderer* mesh = nullptr;
  Engine::LatticeDeformer* deformer = nullptr;
};

// The rope object stays inactive until `wake` so that tests may listen first.
inline RopeParts MakeRope(RopeSkin* skin, bool wake = true, const Engine::Vector3& at = Engine::Vector3(0.f)) {
  // The rods of neighbouring segments meet end to end, so collisions within the layer would push
  // the chain apart.
  Engine::Physics::IgnoreLayerCollision(kRopeLayer, kRopeLayer);
  RopeParts parts;
  parts.object = Engine::SceneObject::Create("Rope");
  parts.object->SetActive(false);
  parts.object->transform()->SetPosition(at);
  Engine::SceneObject* start = SegmentObject("StartSegment");
  start->transform()->SetParent(parts.object->transform(), false);
  // The parent is still inactive, so this wakes nothing yet; the segment starts together with the
  // rope.
  start->SetActive(true);
  auto* model = Engine::SceneObject::Create("Model");
  model->transform()->SetParent(parts.object->transform(), false);
  auto* mesh = Engine::SceneObject::Create("Mesh");
  mesh->transform()->SetParent(model->transform(), false);
  parts.mesh = mesh->AddComponent<Engine::MeshRenderer>();
  auto* deformer = Engine::SceneObject::Create("Deformer");
  deformer->transform()->SetParent(model->transform(), false);
  parts.deformer = deformer->AddComponent<Engine::LatticeDeformer>();
  // The fields below must all be set before the object is activated, because the rope reads them
  // as it wakes.
  parts.rope = parts.object->AddComponent<Rope>();
  parts.rope->_startSegment = start->GetComponent<RopeSegment>();
  parts.rope->_ropeModel = model->transform();
  parts.rope->_ropeDeformer = parts.deformer;
  parts.rope->_segmentTemplate = SegmentPrefab();
  parts.rope->_defaultSkin = skin;
  if (wake) parts.object->SetActive(true);
  return parts;
}

// A rope agent that writes what it is told into a shared log.
class RecordingAgent final : public Engine::Component, public IRopeAgent {
  ENGINE_OBJECT(RecordingAgent, Engine::Component)
 public:
  Ropes::ConnectionConfig config = Ropes::ConnectionConfig::Default();
  std::vector<std::string>* log = nullptr;
  std::string label = "agent";
  // Seen while being told: whether the end's anchor still existed.
  std::vector<bool> anchorAlive;

  IRopeAgent* GetRopetAgent() override { return this; }
  Ropes::ConnectionConfig ConnectionConfig() const override { return config; }
  void RegisterRope(Rope&, const RopeConnectionPair&, const ConnectedPoint& point, bool isNew) override {
    // Register and unregister calls add to the same list, so entry i belongs to the i-th call of
    // either kind.
    anchorAlive.push_back(static_cast<bool>(point.ConnectedAnchor));
    if (log) log->push_back("register " + label + (isNew ? " new" : " again"));
  }
  void UnregisterRope(Rope&, const RopeConnectionPair&, const ConnectedPoint& point) override {
    anchorAlive.push_back(static_cast<bool>(point.ConnectedAnchor));
    if (log) log->push_back("unregister " + label);
  }
};

// The agent keeps the address of the log, so the log must outlive every call the agent may still
// get.
inline RecordingAgent* AgentOn(Engine::SceneObject* object, std::vector<std::string>& log, const std::string& label) {
  auto* agent = object->AddComponent<RecordingAgent>();
  agent->log = &log;
  agent->label = label;
  return agent;
}

// A static wall with a collider.
inline Engine::SceneObject* Wall(const Engine::Vector3& at) {
  auto* o = Engine::SceneObject::Create("Wall");
  o->transform()->SetPosition(at);
  // Half the width is 0.5, so the faces lie at x ± 0.5: a wall at 12 is tied at 11.5.
  o->AddComponent<Engine::BoxCollider>()->SetSize(Engine::Vector3(1.f, 4.f, 4.f));
  return o;
}

inline Engine::Rigidbody* Box(const Engine::Vector3& at, float mass = 1.f) {
  auto* o = Engine::SceneObject::Create("Box");
  o->transform()->SetPosition(at);
  auto* body = o->AddComponent<Engine::Rigidbody>();
  body->SetMass(mass);
  // The sides lie 0.25 from the centre, which is where tests put the tie point.
  o->AddComponent<Engine::BoxCollider>()->SetSize(Engine::Vector3(0.5f));
  return body;
}

// Compares each axis on its own, not the distance. NaN in any component fails, since no comparison
// with it is true.
inline ::testing::AssertionResult Near(const Engine::Vector3& a, const Engine::Vector3& b, float tol) {
  const Engine::Vector3 d = glm::abs(a - b);
  if (d.x <= tol && d.y <= tol && d.z <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                       << ", " << b.z << ") tolerance " << tol;
}

}  // namespace Game::Scripts::Runtime::Ropes::Test
