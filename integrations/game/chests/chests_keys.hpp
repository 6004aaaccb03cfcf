#pragma once
// The chests room's keys: each chest costs one; when they run out while
// closed chests remain, a rewarded advertisement (or a free try) gives the
// next set of keys. The room's menu opens only for a player holding enough
// keys on a level where the feature is on.

#include <functional>
#include <memory>
#include <vector>

#include "binding/components/menu.hpp"
#include "binding/models/member_reference.hpp"
#include "engine/component.hpp"
#include "engine/ui/button.hpp"
#include "integrations/game/reward_ad_button.hpp"
#include "integrations/game/typed_param_list.hpp"
#include "meta/chests/chests_controller.hpp"
#include "meta/common/member_subscription.hpp"
#include "meta/keys/keys.hpp"
#include "meta/models/player_persistent_data_interface.hpp"
#include "meta/models/scene_manager_model_interface.hpp"
#include "meta/submenus/sub_menu_sequence.hpp"
#include "meta/ui/no_thanks_button.hpp"

namespace Game::Scripts::Runtime::Chests {

class ChestsMenu;

// Offers keys for a rewarded advertisement; beside the RewardAdButton.
class AddKeysButton final : public Engine::Component {
  ENGINE_OBJECT(AddKeysButton, Engine::Component)
 public:
  static constexpr std::string_view kPlacement = "chests_keys";
  static constexpr std::string_view kPlacementPrefix = "chests_keys_";

  AddKeysButton() = default;

  // Registers its reward with the rewarded-ad button on its object.
  void Awake() override;
  // The offer: `keys` keys, and `action` run before they are added.
  void Init(std::function<void()> action, int keys);
  // After a granted reward; nothing before Init.
  void OnClicked();

  int Keys() const { return keys_; }
  Integrations::RewardAdButton* RewardButton() { return Button(); }

  // Authored.
  Engine::Ref<Keys::KeysLabel> _label;
  Engine::Ref<Keys::KeysLabel> _freeLabel;
  Tarnwick::MVVM::Runtime::PlayerPersistentDataInterface _playerData;

 private:
  // The button beside it, its reward registered once (Init may come before Awake).
  Integrations::RewardAdButton* Button();

  std::function<void()> action_;
  int keys_ = 0;
  bool initialised_ = false;
  Engine::Ref<Integrations::RewardAdButton> button_;
};

class ChestsKeyController final : public Engine::Component {
  ENGINE_OBJECT(ChestsKeyController, Engine::Component)
 public:
  ChestsKeyController() = default;

  void Init(ChestsMenu* menu);
  void UpdateParams();
  void InitKeys();
  int GetAdKeysNumber() const;
  bool ProcessChestBeforeOpening(Chest& chest);
  void OnChestOpened(Chest* chest);
  void RefreshKeys();
  void NoThanksCallback();

  int KeySets() const { return keySets_; }

  void OnEnable() override;
  void OnDestroy() override;

  // Authored.
  Tarnwick::MVVM::Runtime::PlayerPersistentDataInterface _playerData;
  std::vector<int> _keysSteps{3, 3};
  int _bestItemMinIteration = 2;
  Engine::Ref<Engine::SceneObject> _adsPanel;
  Engine::Ref<AddKeysButton> _rewardButton;
  Engine::Ref<UI::NoThanksButton> _noThanksButton;
  Engine::Ref<Engine::UI::Button> _continueButton;

 private:
  ChestsController* Controller() const;

  Engine::Ref<ChestsController> controller_;
  Engine::Ref<ChestsMenu> chestsMenu_;
  Engine::Ref<Tarnwick::Components::Runtime::Menu> menu_;
  int keySets_ = 0;
  Engine::EventToken paramsToken_;
};

class ChestsMenu final : public Engine::Component {
  ENGINE_OBJECT(ChestsMenu, Engine::Component)
 public:
  ChestsMenu() = default;

  Integrations::AdFeatureParams& Params() { return params_; }
  // Whether the last reading of the remote text succeeded.
  bool ParamsValid() const { return paramsValid_; }
  // The room's gate: more than two keys and the feature on for the current
  // level. A text or a value that cannot be read keeps the room shut, logged.
  bool ShouldOpen();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override { rawParamsSubscription_.Unsubscribe(); }

  // Authored.
  Engine::Ref<Tarnwick::Components::Runtime::Menu> _menu;
  Tarnwick::MVVM::Runtime::PlayerPersistentDataInterface _playerData;
  Tarnwick::MVVM::Runtime::SceneManagerModelInterface _sceneManagerData;
  Tarnwick::MVVM::Runtime::Property<std::string> _rawParams;

 private:
  void ParseParams();

  Integrations::AdFeatureParams params_;
  bool paramsValid_ = false;
  MemberSubscription rawParamsSubscription_;
};

// The chests room in the queue after a level: it opens when its gate lets
// it, and the queue goes on once the room closes.
class ChestsRoomSequencePoint final : public UI::MenuSequencePoint {
  ENGINE_OBJECT(ChestsRoomSequencePoint, UI::MenuSequencePoint)
 public:
  ChestsRoomSequencePoint() = default;

  bool ValidAutoOpenSubMenu() override;

  // Authored.
  Engine::Ref<ChestsMenu> _chestsMenu;
};

}  // namespace Game::Scripts::Runtime::Chests
