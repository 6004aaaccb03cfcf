/*
 * Runs one timed offer for each showing: enabling rearms it, each frame drains the image, and it
 * ends with a reward or a refusal, whichever comes first. Both endings test and set answered_
 * before they touch the hero, so the later one changes neither the hero nor the menus. Awake wires
 * the two buttons, and OnDestroy takes the refusal handler off again.
 */
#include "integrations/game/failmenu/revive_panel.hpp"

#include <algorithm>

#include "engine/log.hpp"
#include "engine/time.hpp"
#include "engine/ui/button.hpp"
#include "framework/packages/sdf_image.hpp"
#include "gameplay/hero/player.hpp"
#include "gameplay/hero/player_weapon_controller.hpp"
#include "integrations/game/reward_ad_button.hpp"
#include "meta/failmenu/fail_menu_panel.hpp"

namespace Game::Scripts::Runtime::UI {

ENGINE_REGISTER(RevivePanel, "Game.Scripts.Runtime.UI.RevivePanel", "Game.Scripts.Runtime",
                .Field("_reviveTimer", &RevivePanel::_reviveTimer)
                .Field("_reviveImage", &RevivePanel::_reviveImage)
                .Field("_reviveButton", &RevivePanel::_reviveButton)
                .Field("_noThanksButton", &RevivePanel::_noThanksButton)
                .Field("_failGroup", &RevivePanel::_failGroup)
                .Field("_rootMenu", &RevivePanel::_rootMenu))

void RevivePanel::Awake() {
  // The callbacks hold a handle instead of a raw this and test it on each call, so a reward or
  // click that arrives after the panel is destroyed does nothing.
  Engine::Ref<RevivePanel> self = this;
  if (Integrations::RewardAdButton* button = _reviveButton.Get())
    button->SetRewardAdCallback(RevivePlacement, [self] {
      if (RevivePanel* panel = self.Get()) panel->Revive();
    });
  if (Engine::UI::Button* button = _noThanksButton.Get()) {
    // Keeps the button the token belongs to, so OnDestroy removes the handler from that one even
    // if _noThanksButton is set to another later.
    subscribedButton_ = button;
    noThanksToken_ = button->onClick.Add([self] {
      if (RevivePanel* panel = self.Get()) panel->NoThanksCallback();
    });
  }
}

void RevivePanel::OnDestroy() {
  if (Engine::UI::Button* button = subscribedButton_.Get()) button->onClick.Remove(noThanksToken_);
}

void RevivePanel::OnEnable() {
  elapsed_ = 0.f;
  answered_ = false;
  SetFill(1.f);
}

void RevivePanel::Update() {
  elapsed_ += Engine::Time::deltaTime();
  // With a 10 second timer, 2.5 seconds elapsed give a fraction of 0.25 and a fill of 0.75. A
  // timer of zero or less skips the division and leaves the image full, while the check below
  // refuses on the first update.
  const float fraction = _reviveTimer > 0.f ? std::clamp(elapsed_ / _reviveTimer, 0.f, 1.f) : 0.f;
  SetFill(1.f - fraction);
  if (!answered_ && elapsed_ >= _reviveTimer) NoThanksCallback();
}

void RevivePanel::SetFill(float value) {
  if (Pellory::SDF::Runtime::SDFImage* image = _reviveImage.Get()) image->SetFillAmount(value);
}

void RevivePanel::Revive() {
  if (answered_) {
    Engine::Debug::LogWarning("RevivePanel: the offer was already answered; the revive is ignored", this);
    return;
  }
  // Set before the hero and menu calls, so a refusal raised from inside them returns at once.
  answered_ = true;
  if (Hero::Player* hero = Hero::Player::Instance().GetValue().Get()) {
    hero->Revive();
    const ReviveLevelRun::KillSectionEnemies& kill = ReviveLevelRun::KillAllOnPlayerRevive();
    if (!kill || !kill(*hero))
      Engine::Debug::LogWarning("RevivePanel: no active section; no enemies were killed on the revive", this);
  } else {
    Engine::Debug::LogWarning("RevivePanel: no hero to revive", this);
  }
  if (Tarnwick::Components::Runtime::Menu* root = _rootMenu.Get()) root->Close();
}

void RevivePanel::NoThanksCallback() {
  // One answer per showing: a second refusal would fail the level twice.
  if (answered_) return;
  answered_ = true;
  if (Hero::Player* hero = Hero::Player::Instance().GetValue().Get())
    hero->RejectRevive();
  else
    Engine::Debug::LogWarning("RevivePanel: no hero to refuse the revive", this);
  if (Tarnwick::Components::Runtime::Menu* fail = _failGroup.Get()) fail->Open();
}

}  // namespace Game::Scripts::Runtime::UI
