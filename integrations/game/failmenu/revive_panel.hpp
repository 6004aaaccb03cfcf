#pragma once
// The revive offer of the fail menu: the hero comes back for a rewarded
// advertisement, and a countdown refuses the offer by itself when it runs
// out. A refusal fails the level (through the hero's revive-rejected event)
// and opens the fail screen.

#include <string_view>

#include "binding/components/menu.hpp"
#include "engine/component.hpp"
#include "engine/event.hpp"

namespace Engine::UI {
class Button;
}
namespace Pellory::SDF::Runtime {
class SDFImage;
}
namespace Game::Scripts::Integrations {
class RewardAdButton;
}

namespace Game::Scripts::Runtime::UI {

class RevivePanel : public Engine::Component {
  ENGINE_OBJECT(RevivePanel, Engine::Component)
 public:
  static constexpr std::string_view RevivePlacement = "revive";

  RevivePanel() = default;

  // The rewarded ad's success: revives the hero, kills the enemies of the
  // active section and closes the root menu.
  // Each showing takes one answer: a reward arriving after the refusal
  // cannot bring back a hero whose level failed, and a second refusal does
  // not fail the level again.
  void Revive();
  // Rejects the revive and opens the fail group.
  void NoThanksCallback();

  float Elapsed() const { return elapsed_; }

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

  // Authored.
  float _reviveTimer = 10.f;  // seconds
  Engine::Ref<Pellory::SDF::Runtime::SDFImage> _reviveImage;
  Engine::Ref<Integrations::RewardAdButton> _reviveButton;
  Engine::Ref<Engine::UI::Button> _noThanksButton;
  Engine::Ref<Tarnwick::Components::Runtime::Menu> _failGroup;
  Engine::Ref<Tarnwick::Components::Runtime::Menu> _rootMenu;

 private:
  void SetFill(float value);

  float elapsed_ = 0.f;
  // Revived or refused in this showing.
  bool answered_ = false;
  Engine::Ref<Engine::UI::Button> subscribedButton_;
  Engine::EventToken noThanksToken_;
};

}  // namespace Game::Scripts::Runtime::UI
