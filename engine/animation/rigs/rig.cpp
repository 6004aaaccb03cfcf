/*
 * Blends each enabled multi-parent constraint's node toward the weighted average of its sources.
 * Constraints join a shared list when enabled and leave it when disabled or destroyed;
 * SolveConstraints walks that list in the order they were enabled, so a later constraint sees
 * nodes an earlier one has already moved. Two-bone IK constraints never enter the list and only
 * have their weight clamped here.
 */
#include "engine/animation/rigs/rig.hpp"

#include <cmath>

#include "engine/animation/enabled_list.hpp"
#include "engine/math.hpp"
#include "engine/player.hpp"

namespace Engine::Animations::Rigging {

namespace {

// Allocated once and never deleted, so a constraint destroyed during program exit can still remove
// itself from a live list.
EnabledList<MultiParentConstraint>& MultiParents() {
  static auto* list = new EnabledList<MultiParentConstraint>();
  return *list;
}

// NaN and both infinities become 0, so a broken weight switches its influence off: 1.5 gives 1,
// but +infinity gives 0.
float Clamped(float weight) { return Math::Clamp01(std::isfinite(weight) ? weight : 0.f); }
}  // namespace

// Clearing forgets the members without disabling them; one that stays enabled is not solved again
// until its OnEnable adds it.
ENGINE_STATIC_RESET([] { MultiParents().Clear(); })

ENGINE_REGISTER(Rig, "Engine.Animations.Rigging.Rig", "Engine", .Property<float>(
                    "weight", [](const Rig& r) { return r.weight(); }, [](Rig& r, float w) { r.SetWeight(w); }))
ENGINE_REGISTER(WeightedTransform, "Engine.Animations.WeightedTransform", "Engine",
                .Field("transform", &WeightedTransform::transform)
                .Field("weight", &WeightedTransform::weight))
ENGINE_REGISTER(TwoBoneIKConstraintData, "Engine.Animations.Rigging.TwoBoneIKConstraintData", "Engine",
                .Field("root", &TwoBoneIKConstraintData::root)
                .Field("mid", &TwoBoneIKConstraintData::mid)
                .Field("tip", &TwoBoneIKConstraintData::tip)
                .Field("target", &TwoBoneIKConstraintData::target)
                .Field("hint", &TwoBoneIKConstraintData::hint))
ENGINE_REGISTER(TwoBoneIKConstraint, "Engine.Animations.Rigging.TwoBoneIKConstraint", "Engine",
                .Property<float>(
                    "weight", [](const TwoBoneIKConstraint& c) { return c.weight(); },
                    [](TwoBoneIKConstraint& c, float w) { c.SetWeight(w); })
                .Field("data", &TwoBoneIKConstraint::data))
ENGINE_REGISTER(MultiParentConstraintData, "Engine.Animations.Rigging.MultiParentConstraintData", "Engine",
                .Field("constrainedObject", &MultiParentConstraintData::constrainedObject)
                .Field("sourceObjects", &MultiParentConstraintData::sourceObjects))
ENGINE_REGISTER(MultiParentConstraint, "Engine.Animations.Rigging.MultiParentConstraint", "Engine",
                .Property<float>(
                    "weight", [](const MultiParentConstraint& c) { return c.weight(); },
                    [](MultiParentConstraint& c, float w) { c.SetWeight(w); })
                .Field("data", &MultiParentConstraint::data))

void Rig::SetWeight(float weight) { weight_ = Clamped(weight); }
void TwoBoneIKConstraint::SetWeight(float weight) { weight_ = Clamped(weight); }
void MultiParentConstraint::SetWeight(float weight) { weight_ = Clamped(weight); }

// A disabled rig counts as no rig, not as weight 0: a constraint at 0.5 under a rig at 0.4 works
// with 0.2, and with 0.5 once that rig is disabled.
float EffectiveWeight(const Component& constraint, float ownWeight) {
  const Rig* rig = constraint.GetComponentInParent<Rig>(true);
  return ownWeight * (rig && rig->enabled() ? rig->weight() : 1.f);
}

// The list holds raw pointers, so none may outlive its constraint; removing one that OnDisable
// already took out does nothing.
MultiParentConstraint::~MultiParentConstraint() { MultiParents().Remove(this); }
void MultiParentConstraint::OnEnable() { MultiParents().Add(this); }
void MultiParentConstraint::OnDisable() { MultiParents().Remove(this); }

// With sources at x = 0 (weight 0.75) and x = 4 (weight 0.25) the average is x = 1; a node at x =
// 5 with an effective weight of 0.5 then lands at x = 3.
void MultiParentConstraint::Solve() {
  Transform* node = data.constrainedObject.Get();
  const float w = EffectiveWeight(*this, weight_);
  if (!node || w <= 0.f) return;
  Vector3 position(0.f);
  // All zeros, not the identity, because this is a running sum that the identity would bias.
  Quaternion rotation(0.f, 0.f, 0.f, 0.f);
  float total = 0.f;
  for (const WeightedTransform& source : data.sourceObjects) {
    const Transform* t = source.transform.Get();
    const float sw = Clamped(source.weight);
    if (!t || sw <= 0.f) continue;
    const Quaternion q = t->rotation();
    position += t->position() * sw;
    // Sources on the other hemisphere are flipped so the average is the short way.
    rotation += (total > 0.f && glm::dot(rotation, q) < 0.f ? -q : q) * sw;
    total += sw;
  }
  // Without a usable source the node stays put, and the division below never sees zero.
  if (total <= 0.f) return;
  position /= total;
  // Normalising drops the sum's scale, so the rotation needs no division by the total.
  const Quaternion target = Math::Normalize(rotation);
  node->SetPositionAndRotation(Math::Lerp(node->position(), position, w),
                               Math::Normalize(Math::Slerp(node->rotation(), target, w)));
}

void SolveConstraints() {
  MultiParents().ForEach([](MultiParentConstraint& c) { c.Solve(); });
}

}  // namespace Engine::Animations::Rigging
