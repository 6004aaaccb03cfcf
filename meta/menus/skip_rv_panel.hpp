#pragma once
// The ad-skip panel: when the player holds ad-skip tickets (or unlimited
// skips), a rewarded button opens it instead of showing the advertisement
// at once; the player spends a ticket for the reward, or watches the ad.
// One panel per scene, reached through Instance().

#include <functional>

#include "binding/components/menu.hpp"
#include "binding/models/member_reference.hpp"
#include "binding/ui/data_model_binder.hpp"
#include "engine/component.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"

namespace Game::Scripts::Runtime::Menus {

class SkipRVPanel : public Engine::Component, public Tarnwick::MVVM::Runtime::IDataModelBindable {
  ENGINE_OBJECT(SkipRVPanel, Engine::Component)
 public:
  SkipRVPanel() = default;

  // The panel that woke last; none once it is destroyed.
  static SkipRVPanel* Instance();

  bool IsCanUse() const;
  // Skip runs onSkip then closes the panel; watch runs onWatchAd then closes
  // it. A new selection replaces both.
  void BeginSelection(std::function<void()> onSkip, std::function<void()> onWatchAd);
  // The skip button: nothing without a ticket (unless skips are unlimited).
  void TrySkipRV();
  // The watch button: nothing before any selection.
  void WatchAd();
  // Bound to the panel's menu events in content.
  void StopTime();
  void EnableTime();

  // IDataModelBindable
  bool UseReflectionsBinding() const override { return true; }
  Tarnwick::MVVM::Runtime::DataModelBinder* Binder() const override { return _binder.Get(); }
  void SetBinder(Tarnwick::MVVM::Runtime::DataModelBinder* binder) override { _binder = binder; }
  Tarnwick::MVVM::Runtime::DataModel* CurrentDataModel() const;
  void BeforeModelBinded() override {}
  References GetUsedMembers() override;
  void AfterModelBinded() override {}

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  // Authored.
  Tarnwick::MVVM::Runtime::Property<int> _rvSkips;
  Tarnwick::MVVM::Runtime::Property<bool> _infinityRVSkips;
  Engine::Ref<Tarnwick::Components::Runtime::Menu> _menu;
  Engine::Ref<Engine::UI::CanvasGroup> _skipItCanvasGroup;
  Engine::Ref<Engine::UI::Button> _skipItButton;
  Engine::Ref<Engine::UI::Button> _watchAdButton;

 private:
  bool Infinite() const { return _infinityRVSkips.HasReference() && _infinityRVSkips.Value(); }
  int Tickets() const { return _rvSkips.HasReference() ? _rvSkips.Value() : 0; }
  void CloseMenu();

  std::function<void()> _skipAction;
  std::function<void()> _watchAction;
  Engine::Ref<Tarnwick::MVVM::Runtime::DataModelBinder> _binder;
  Engine::EventToken _skipToken;
  Engine::EventToken _watchToken;
};

}  // namespace Game::Scripts::Runtime::Menus
