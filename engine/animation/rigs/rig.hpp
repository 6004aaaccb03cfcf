#pragma once
// Animation rigging stand-ins: a rig with a weight, and the two constraints
// the characters use, each with its own weight and targets.
//
// Headless, the two-bone IK constraint only keeps its weight and nodes (its
// target is moved by game code; no pose is solved). The multi-parent
// constraint moves its constrained node toward the weighted sources, by its
// weight times the weight of the rig above it, in the animation pass after
// the animators posed their bones.

#include <vector>

#include "engine/component.hpp"

namespace Engine::Animations::Rigging {

class Rig final : public Component {
  ENGINE_OBJECT(Rig, Component)
 public:
  Rig() = default;
  float weight() const { return weight_; }
  void SetWeight(float weight);  // clamped to [0, 1]

 private:
  float weight_ = 1.f;
};

// The weight a constraint works with: its own times its rig's (1 without one).
float EffectiveWeight(const Component& constraint, float ownWeight);

struct WeightedTransform {
  ENGINE_TYPE(WeightedTransform)
 public:
  Ref<Transform> transform;
  float weight = 1.f;
};

struct TwoBoneIKConstraintData {
  ENGINE_TYPE(TwoBoneIKConstraintData)
 public:
  Ref<Transform> root;
  Ref<Transform> mid;
  Ref<Transform> tip;
  Ref<Transform> target;
  Ref<Transform> hint;
};

class TwoBoneIKConstraint final : public Component {
  ENGINE_OBJECT(TwoBoneIKConstraint, Component)
 public:
  TwoBoneIKConstraint() = default;
  float weight() const { return weight_; }
  void SetWeight(float weight);  // clamped to [0, 1]
  TwoBoneIKConstraintData data;

 private:
  float weight_ = 1.f;
};

struct MultiParentConstraintData {
  ENGINE_TYPE(MultiParentConstraintData)
 public:
  Ref<Transform> constrainedObject;
  std::vector<WeightedTransform> sourceObjects;
};

class MultiParentConstraint final : public Component {
  ENGINE_OBJECT(MultiParentConstraint, Component)
 public:
  MultiParentConstraint() = default;
  ~MultiParentConstraint() override;
  float weight() const { return weight_; }
  void SetWeight(float weight);  // clamped to [0, 1]
  MultiParentConstraintData data;

  // Moves the constrained node (the animation pass calls it).
  void Solve();

  void OnEnable() override;
  void OnDisable() override;

 private:
  float weight_ = 1.f;
};

// The constraints' part of the animation pass.
void SolveConstraints();

}  // namespace Engine::Animations::Rigging
