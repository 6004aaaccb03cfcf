#pragma once
// Small user-interface parts of the building screen: the menu's markers for
// a completed house and a newly reached one, and the badge that lights when
// the piggy bank is full or the next building step is affordable.

#include <cstdint>

#include "binding/models/member_reference.hpp"
#include "engine/component.hpp"
#include "meta/buildings/building_save.hpp"
#include "meta/common/member_subscription.hpp"
#include "meta/models/building_model_interface.hpp"

namespace Game::Scripts::Runtime::UI {
class CanvasGroupSwitch;
}

namespace Game::Scripts::Runtime::Buildings {

class BuildingMenu final : public Engine::Component {
  ENGINE_OBJECT(BuildingMenu, Engine::Component)
 public:
  BuildingMenu() = default;

  void OnBuilt();
  void OnCompleteAnimationChanged();

  void OnEnable() override;
  void OnDisable() override;

  // Authored.
  Tarnwick::MVVM::Runtime::BuildingModelInterface _buildingModel;
  Engine::Ref<Engine::SceneObject> _builtNotifier;
  Engine::Ref<Engine::SceneObject> _unlockedNotifier;

 private:
  MemberSubscription builtSubscription_;
  MemberSubscription unlockedSubscription_;
};

class BuildNotifier final : public Engine::Component {
  ENGINE_OBJECT(BuildNotifier, Engine::Component)
 public:
  BuildNotifier() = default;

  // Whether the badge should be lit now.
  bool Evaluate();
  void UpdateState();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Authored.
  Tarnwick::MVVM::Runtime::Property<float> _piggyBankFill;
  Tarnwick::MVVM::Runtime::Property<std::int32_t> _currency;
  Tarnwick::MVVM::Runtime::BuildingModelInterface _buildingModel;
  Engine::Ref<BuildingSave> _save;
  float _requestedCurrencyPercent = 0.33f;

 private:
  Engine::Ref<UI::CanvasGroupSwitch> switch_;
  MemberSubscription fillSubscription_;
  MemberSubscription currencySubscription_;
  MemberSubscription openedSubscription_;
};

}  // namespace Game::Scripts::Runtime::Buildings
