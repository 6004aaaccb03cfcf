/*
 * Registers the fields of both types by name and keeps unusable numbers out of duration reads and
 * progress updates.
 */
#include "platform/screentransitions/transition_animator.hpp"

#include <cmath>

#include "engine/type_builder.hpp"

namespace Platform::ScreenTransitions {

ENGINE_REGISTER(TransitionProfile, "Platform.ScreenTransitions.TransitionProfile", "Platform",
                .Field("duration", &TransitionProfile::duration))
ENGINE_REGISTER(TransitionAnimator, "Platform.ScreenTransitions.TransitionAnimator", "Platform",
                .Field("profile", &TransitionAnimator::profile)
                .Field("progress", &TransitionAnimator::progress))

float TransitionProfile::Duration() const { return std::isfinite(duration) && duration > 0.f ? duration : 0.f; }

// Infinity becomes 1 and -0.5 becomes 0. Writing the public progress field directly bypasses this
// clamp.
void TransitionAnimator::SetProgress(float value) {
  progress = std::isnan(value) ? 0.f : std::fmin(std::fmax(value, 0.f), 1.f);
}

}  // namespace Platform::ScreenTransitions
