#pragma once
// The seam between the start-up's remote-configuration wait and the A/B
// manager, so that neither includes the other.

namespace Game::Scripts::Runtime::Preloading {

// What the remote-configuration wait asks of the A/B manager: whether the
// remote values have been applied. The hub's A/B manager implements it; the
// wait takes the first hub service that does.
class IRemoteConfigsState {
 public:
  virtual ~IRemoteConfigsState() = default;
  virtual bool IsRemoteConfigsReady() const = 0;
};

}  // namespace Game::Scripts::Runtime::Preloading
