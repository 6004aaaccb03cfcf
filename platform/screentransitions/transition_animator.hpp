#pragma once
// The screen-transition effect package: a full-screen effect that a profile
// describes (its look and its duration) and that plays by a progress value
// from 0 (nothing covered) to 1 (the effect at its end). Headless, the
// animator keeps the profile and the progress; nothing is drawn.

#include "engine/asset.hpp"
#include "engine/component.hpp"

namespace Platform::ScreenTransitions {

class TransitionProfile final : public Engine::Asset {
  ENGINE_OBJECT(TransitionProfile, Engine::Asset)
 public:
  TransitionProfile() = default;

  // Seconds; a negative or unreadable value reads as 0.
  float Duration() const;

  float duration = 1.f;
};

class TransitionAnimator final : public Engine::Component {
  ENGINE_OBJECT(TransitionAnimator, Engine::Component)
 public:
  TransitionAnimator() = default;

  TransitionProfile* Profile() const { return profile.Get(); }
  void SetProfile(TransitionProfile* value) { profile = value; }
  float Progress() const { return progress; }
  // Clamped to 0..1; a value that is not a number reads as 0.
  void SetProgress(float value);

  // Authored.
  Engine::Ref<TransitionProfile> profile;
  float progress = 0.f;
};

}  // namespace Platform::ScreenTransitions
