#pragma once
// The stats panel: one row per upgradable stat with its level and the price
// of the next one. A row levels its stat up for soft currency; once any
// stat has been upgraded, one unaffordable row at a time (drawn at random)
// offers the level for a rewarded ad instead.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "binding/audio/audio_event.hpp"
#include "binding/models/member_reference.hpp"
#include "engine/component.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/particle_image.hpp"
#include "engine/ui/text.hpp"
#include "framework/core/optional.hpp"
#include "framework/saving/save_system.hpp"
#include "integrations/game/reward_ad_button.hpp"
#include "meta/common/member_subscription.hpp"
#include "meta/stats/stat.hpp"
#include "platform/localization/localize.hpp"

namespace Game::Scripts::Runtime::Stats {

class StatUI : public Engine::Component {
  ENGINE_OBJECT(StatUI, Engine::Component)
 public:
  using AudioEventReference = Tarnwick::MVVM::Runtime::Event<Tarnwick::Core::Runtime::Audio::AudioEventData>;
  // Rewarded-ad placements of the rows: this, then the stat's label in lower case.
  static constexpr std::string_view kPlacementPrefix = "stat_upgrade_";

  Stat* StatSource() const { return _stat.Get(); }
  bool AdActive() const { return adActive_; }
  void SetAdActive(bool value) { adActive_ = value; }
  // Set by the panel: what a click (bought or granted) does.
  std::function<void(StatUI*)> onClick;

  bool EnoughMoney(std::int32_t currency) const;
  void UpdateState(std::int32_t currency, bool adState);
  // The effect and the sound, then onClick.
  void OnClick();
  std::string Placement() const;

  void Awake() override;
  void OnDestroy() override;

  // Authored.
  Engine::Ref<Stat> _stat;
  Engine::Ref<Engine::SceneObject> _upgradeLabel;
  Engine::Ref<Engine::SceneObject> _glow;
  Engine::Ref<Engine::UI::CanvasGroup> _canvasGroup;
  Engine::Ref<Engine::UI::ParticleImage> _upgradeFX;
  Tarnwick::Core::Runtime::Optional<AudioEventReference> _purchaseSound;
  Engine::Ref<Engine::UI::Text> _priceText;
  Engine::Ref<Engine::UI::Button> _buyButton;
  Engine::Ref<Engine::SceneObject> _regButton;
  Engine::Ref<Integrations::RewardAdButton> _adButton;
  Engine::Ref<Platform::Localization::LocalizationParamsManager> _localizationParamsManager;

 private:
  bool adActive_ = false;
  Engine::EventToken clickToken_;
};

class StatsUpgradePanel : public Engine::Component {
  ENGINE_OBJECT(StatsUpgradePanel, Engine::Component)
 public:
  void UpdateStatUIs();
  bool IsAdShouldBeActive(const Stat& stat, bool anyStatLeveluped) const;
  void ClickCallback(StatUI* row);
  // Free (a granted ad): the level, then a save at once. Paid: the price
  // from the currency, then the level; saved with the next save. A paid one
  // the currency does not cover changes nothing.
  void LevelUpStat(Stat* stat, bool free);
  const std::vector<Engine::Ref<StatUI>>& StatUIs() const { return statUIs_; }
  StatUI* LastClickedStatUI() const { return lastClickedStatUI_.Get(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Authored.
  Tarnwick::MVVM::Runtime::Property<int> _currency;
  Engine::Ref<Tarnwick::Saving::Runtime::SaveSystem> _saveSystem;

 private:
  std::int32_t Currency() const { return _currency.HasReference() ? _currency.Value() : 0; }

  std::vector<Engine::Ref<StatUI>> statUIs_;
  Engine::Ref<StatUI> lastClickedStatUI_;
  std::vector<StatUI*> adCandidates_;  // reused by every refresh
  MemberSubscription currencySubscription_;
};

}  // namespace Game::Scripts::Runtime::Stats
