/*
 * Evaluates a gradient by scanning its keys on each call. Evaluate cleans up the time, then runs
 * Blend once over the colour keys and once over the alpha keys, so the two lists may differ in
 * length and times.
 */
#include "engine/ui/gradient.hpp"

#include <algorithm>
#include <cmath>

namespace Engine {

ENGINE_REGISTER(GradientColorKey, "Engine.GradientColorKey", "Engine",
                .Field("color", &GradientColorKey::color)
                .Field("time", &GradientColorKey::time))
ENGINE_REGISTER(GradientAlphaKey, "Engine.GradientAlphaKey", "Engine",
                .Field("alpha", &GradientAlphaKey::alpha)
                .Field("time", &GradientAlphaKey::time))
ENGINE_REGISTER(Gradient, "Engine.Gradient", "Engine",
                .Field("colorKeys", &Gradient::colorKeys)
                .Field("alphaKeys", &Gradient::alphaKeys))

namespace {

// The keys around t, by time: the latest at or before t and the earliest
// after it. Evaluated without sorting so that no frame allocates.
template <typename Key, typename Get>
auto Blend(const std::vector<Key>& keys, float t, Get get) -> decltype(get(keys.front())) {
  // Needs at least one key. For keys at 0 and 1 and t = 0.25, before is the key at 0, after the
  // key at 1, and f is 0.25.
  const Key* before = nullptr;
  const Key* after = nullptr;
  for (const Key& k : keys) {
    if (k.time <= t) {
      // Among keys at the same time the last one wins here, while the strict test below keeps the
      // first. Two keys at 0.5 thus make a hard step: times just under 0.5 blend toward the first,
      // 0.5 itself reads the second.
      if (!before || k.time >= before->time) before = &k;
    } else if (!after || k.time < after->time) {
      after = &k;
    }
  }
  if (!before) return get(*after);
  if (!after || after->time == before->time) return get(*before);
  const float f = (t - before->time) / (after->time - before->time);
  return get(*before) + (get(*after) - get(*before)) * f;
}

}  // namespace

Gradient::Gradient()
    : colorKeys{{Color::white(), 0.f}, {Color::white(), 1.f}}, alphaKeys{{1.f, 0.f}, {1.f, 1.f}} {}

Gradient::Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas)
    : colorKeys(std::move(colors)), alphaKeys(std::move(alphas)) {}

Color Gradient::Evaluate(float t) const {
  // std::clamp would let NaN through, so it is replaced by 0 first.
  t = std::isnan(t) ? 0.f : std::clamp(t, 0.f, 1.f);
  Color out = Color::white();
  if (!colorKeys.empty()) {
    const Color c = Blend(colorKeys, t, [](const GradientColorKey& k) { return Color(k.color.r, k.color.g, k.color.b, 0.f); });
    out.r = c.r;
    out.g = c.g;
    out.b = c.b;
  }
  if (!alphaKeys.empty()) out.a = Blend(alphaKeys, t, [](const GradientAlphaKey& k) { return k.alpha; });
  return out;
}

}  // namespace Engine
