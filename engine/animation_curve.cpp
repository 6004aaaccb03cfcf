/*
 * Stores keys in time order and evaluates the curve between them as cubic Hermite segments. Every
 * way of supplying keys ends in SetKeys, whose sorting Evaluate relies on for its binary search.
 */
#include "engine/animation_curve.hpp"

#include <algorithm>
#include <cmath>

namespace Engine {

ENGINE_REGISTER(Keyframe, "Engine.Keyframe", "Engine", .Field("time", &Keyframe::time)
                    .Field("value", &Keyframe::value)
                    .Field("inTangent", &Keyframe::inTangent)
                    .Field("outTangent", &Keyframe::outTangent))
ENGINE_REGISTER(AnimationCurve, "Engine.AnimationCurve", "Engine",
                .Property<std::vector<Keyframe>>(
                    "keys", [](const AnimationCurve& c) { return c.keys(); },
                    [](AnimationCurve& c, std::vector<Keyframe> keys) { c.SetKeys(std::move(keys)); }))

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
  std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  keys_ = std::move(keys);
}

// The slope serves as the tangent on both inner sides: (0, 0) to (2, 4) gives 2. The outer
// tangents stay 0, since Evaluate holds the end values and does not read them.
AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, valueStart, 0.f, 0.f}});
  const float tangent = (valueEnd - valueStart) / (timeEnd - timeStart);
  return AnimationCurve({Keyframe{timeStart, valueStart, 0.f, tangent}, Keyframe{timeEnd, valueEnd, tangent, 0.f}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, valueStart, 0.f, 0.f}});
  return AnimationCurve({Keyframe{timeStart, valueStart, 0.f, 0.f}, Keyframe{timeEnd, valueEnd, 0.f, 0.f}});
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.f;
  // Written as a negated comparison so that a NaN time also returns the first value.
  if (keys_.size() == 1 || !(time > keys_.front().time)) return keys_.front().value;
  // Past this check a key beyond `time` exists and has one before it, so both neighbours below are
  // valid.
  if (time >= keys_.back().time) return keys_.back().value;

  // The first key whose time lies beyond `time`; the segment ends there.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k1 = *next;
  // Where keys share a time, this is the last of them, so an inner duplicate makes a jump.
  const Keyframe& k0 = *(next - 1);
  const float dt = k1.time - k0.time;
  if (dt <= 0.f) return k1.value;
  // Must come before the arithmetic, where zero times infinity would give NaN.
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;

  const float s = (time - k0.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  // Tangents are slopes per unit of time, while s runs from 0 to 1, hence the scaling by the
  // segment's length.
  const float m0 = k0.outTangent * dt;
  const float m1 = k1.inTangent * dt;
  // For EaseInOut(0, 0, 2, 10) at time 0.5, s is 0.25 and h01 is 0.15625, giving 1.5625.
  const float h00 = 2.f * s3 - 3.f * s2 + 1.f;
  const float h10 = s3 - 2.f * s2 + s;
  const float h01 = -2.f * s3 + 3.f * s2;
  const float h11 = s3 - s2;
  return h00 * k0.value + h10 * m0 + h01 * k1.value + h11 * m1;
}

}  // namespace Engine
