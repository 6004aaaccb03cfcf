#pragma once
// Claimable rewards: what a reward slot of a reward screen (the weekly
// bonus, the bonus carousel, the rolling offers) holds and claims. A reward
// is any component implementing IClaimableReward.

#include <functional>
#include <memory>
#include <utility>

#include "engine/component.hpp"

namespace Game::Scripts::Runtime::Rewards {

class IClaimableReward {
 public:
  virtual ~IClaimableReward() = default;

  // The reward stands in for an item reward once no closed item is left;
  // slots leave such rewards to their item reward.
  virtual bool IsAlternativeModifier() const = 0;
  // The reward grows with the claim multiplier.
  virtual bool IsCanMultiply() const = 0;
  virtual float CorrectionFactor() const = 0;
  // Refreshes the display when the factor changed.
  virtual void SetCorrectionFactor(float value) = 0;
  virtual void SetCorrectionFactorWithoutNotify(float value) = 0;
  virtual void UpdateUI() = 0;
  // Grants the reward; `claimed` runs once the reward is done with it.
  virtual void ClaimReward(float multiply, std::function<void()> claimed) = 0;
};

// A reward kept across calls: the component's handle, read as the
// interface. None once the component is destroyed.
class ClaimableRewardRef {
 public:
  ClaimableRewardRef() = default;
  explicit ClaimableRewardRef(IClaimableReward* reward) : component_(dynamic_cast<Engine::Component*>(reward)) {}

  IClaimableReward* Get() const { return dynamic_cast<IClaimableReward*>(component_.Get()); }
  Engine::Component* Component() const { return component_.Get(); }
  friend bool operator==(const ClaimableRewardRef& a, const ClaimableRewardRef& b) { return a.Get() == b.Get(); }

 private:
  Engine::Ref<Engine::Component> component_;
};

// One completion shared by `count` reports: `done` runs once, at the
// count-th report. Later reports do nothing.
inline std::function<void()> SharedCompletion(int count, std::function<void()> done) {
  struct State {
    int left;
    std::function<void()> done;
  };
  auto state = std::make_shared<State>(State{count, std::move(done)});
  return [state] {
    if (state->left <= 0) return;
    if (--state->left > 0) return;
    auto done = std::move(state->done);
    if (done) done();
  };
}

}  // namespace Game::Scripts::Runtime::Rewards
