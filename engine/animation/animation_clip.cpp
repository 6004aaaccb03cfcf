/*
 * Turns a time into a pose: the time is brought into the clip, the keys around it are found for
 * each curve, and the blend is written to the bone's local transform. SampleAnimation does this
 * for a whole hierarchy, while SampleBone expects a time already inside the clip. Keys must be in
 * ascending time order, since the search stops at the first one that isn't earlier.
 */
#include "engine/animation/animation_clip.hpp"

#include <cmath>

#include "engine/math.hpp"

namespace Engine {

ENGINE_REGISTER(AnimationEvent, "Engine.AnimationEvent", "Engine",
                .Field("time", &AnimationEvent::time)
                .Field("functionName", &AnimationEvent::functionName))
ENGINE_REGISTER(Vector3Key, "Engine.Vector3Key", "Engine",
                .Field("time", &Vector3Key::time)
                .Field("value", &Vector3Key::value))
ENGINE_REGISTER(QuaternionKey, "Engine.QuaternionKey", "Engine",
                .Field("time", &QuaternionKey::time)
                .Field("value", &QuaternionKey::value))
ENGINE_REGISTER(AnimationBoneCurve, "Engine.AnimationBoneCurve", "Engine",
                .Field("path", &AnimationBoneCurve::path)
                .Field("position", &AnimationBoneCurve::position)
                .Field("rotation", &AnimationBoneCurve::rotation))
ENGINE_REGISTER(AnimationClip, "Engine.AnimationClip", "Engine",
                .Field("length", &AnimationClip::length)
                .Field("loop", &AnimationClip::loop)
                .Field("events", &AnimationClip::events)
                .Field("bones", &AnimationClip::bones))

namespace {

// The keys around `time`: the index of the later one and the blend toward it.
template <typename Key>
bool Bracket(const std::vector<Key>& keys, float time, std::size_t& later, float& t) {
  if (keys.empty()) return false;
  later = 0;
  while (later < keys.size() && keys[later].time < time) ++later;
  // At or before the first key, or past the last, the nearest key is used with a blend of 1, which
  // holds the end values.
  if (later == 0 || later == keys.size()) {
    later = later == 0 ? 0 : keys.size() - 1;
    t = 1.f;
    return true;
  }
  const float span = keys[later].time - keys[later - 1].time;
  // With keys at 1 s and 3 s, a time of 1.5 s gives (1.5 - 1) / 2 = 0.25.
  t = span > 0.f ? (time - keys[later - 1].time) / span : 1.f;
  return true;
}

}  // namespace

// For a looping clip of 2 s, 5 becomes 1, -0.5 becomes 1.5, and 4 becomes 2 and not 0. A time that
// isn't finite, or a clip without length, gives 0.
float AnimationClip::ClipTime(float time) const {
  if (!std::isfinite(time) || length <= 0.f) return 0.f;
  if (loop) {
    const float wrapped = std::fmod(time, length);
    // The end of a loop shows the end pose, not the start.
    return wrapped == 0.f && time > 0.f ? length : (wrapped < 0.f ? wrapped + length : wrapped);
  }
  return Math::Clamp(time, 0.f, length);
}

void AnimationClip::SampleBone(const AnimationBoneCurve& curve, Transform& bone, float time) const {
  std::size_t later = 0;
  float t = 0.f;
  if (Bracket(curve.position, time, later, t)) {
    const Vector3& b = curve.position[later].value;
    // At the first key there is no earlier one, so both ends of the blend are the same key.
    const Vector3& a = later > 0 ? curve.position[later - 1].value : b;
    bone.SetLocalPosition(Math::Lerp(a, b, t));
  }
  if (Bracket(curve.rotation, time, later, t)) {
    const Quaternion& b = curve.rotation[later].value;
    const Quaternion& a = later > 0 ? curve.rotation[later - 1].value : b;
    // Normalised so that rounding in the blend can't leave a rotation that also scales.
    bone.SetLocalRotation(Math::Normalize(Math::Slerp(a, b, t)));
  }
}

void AnimationClip::SampleAnimation(SceneObject* root, float time) const {
  if (!IsAlive(root)) return;
  const float at = ClipTime(time);
  for (const AnimationBoneCurve& curve : bones) {
    // An empty path stands for the root itself.
    Transform* bone = curve.path.empty() ? root->transform() : root->transform()->Find(curve.path);
    if (bone) SampleBone(curve, *bone, at);
  }
}

}  // namespace Engine
