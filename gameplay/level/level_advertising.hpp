#pragma once
// What the level run asks of the game's advertising: the win and fail
// interstitials. The advertising lives in the integrations, which install
// the finder; without one (or with no ads manager registered) the level
// runs without interstitials.

#include <functional>
#include <string_view>

namespace Game::Scripts::Runtime::Level {

class ILevelAdvertising {
 public:
  virtual ~ILevelAdvertising() = default;
  // The local gate (level, cool-down, placement) lets an interstitial through.
  virtual bool IsLocalPassInterstitial(std::string_view placement) const = 0;
  // The SDK has an interstitial loaded for the placement.
  virtual bool IsInterstitialAvailable(std::string_view placement) const = 0;
  virtual void TryToShowInterstitial(std::string_view placement) = 0;
  virtual bool IsShowingInterstitial() const = 0;
  virtual bool IsRequestedShowingInterstitial() const = 0;
};

class LevelAdvertising {
 public:
  using Finder = std::function<ILevelAdvertising*()>;
  static constexpr std::string_view kWinPlacement = "level_win";
  static constexpr std::string_view kFailPlacement = "level_fail";

  // The advertising of this moment; none without a finder or a manager.
  static ILevelAdvertising* Find();
  // Returns the finder it replaces.
  static Finder Install(Finder finder);
};

}  // namespace Game::Scripts::Runtime::Level
