#pragma once
// The rate-us dialog: asks for a star rating once, on one configured level,
// and sends players who give four or five stars to the store page. It is a
// point of the post-level queue (RateUsMenu) and can be opened at any time
// from a settings button (OpenRateUsButton).

#include <string>
#include <vector>

#include "binding/components/menu.hpp"
#include "binding/models/member_reference.hpp"
#include "engine/component.hpp"
#include "engine/event.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/pointer_events.hpp"
#include "framework/core/optional.hpp"
#include "meta/common/member_subscription.hpp"
#include "meta/submenus/sub_menu_sequence.hpp"

namespace Game::Scripts::Runtime::Menus {

class RateUsStar : public Engine::Component,
                   public Engine::UI::IPointerDownHandler,
                   public Engine::UI::IPointerUpHandler {
  ENGINE_OBJECT(RateUsStar, Engine::Component)
 public:
  RateUsStar() = default;

  void SetActive(bool active);
  // A press released on the star.
  void Click() { OnClick.Raise(this); }
  void OnPointerDown(Engine::UI::PointerEventData&) override { _pressed = true; }
  void OnPointerUp(Engine::UI::PointerEventData&) override;

  Engine::Event<RateUsStar*> OnClick;

  // Authored.
  Engine::Ref<Engine::SceneObject> _activeImage;

 private:
  bool _pressed = false;
};

class RateUsPanel : public Engine::Component {
  ENGINE_OBJECT(RateUsPanel, Engine::Component)
 public:
  // (panel, stars, cancelled)
  using RatingEndedEvent = Engine::Event<RateUsPanel*, int, bool>;

  RateUsPanel() = default;

  void BeginRating() { ResetState(); }
  // Confirm locked, every star dark, the count at the number of stars.
  void ResetState();
  int ActiveStartsCount() const { return _activeStartsCount; }
  // Ordered left to right by their place in the panel.
  const std::vector<Engine::Ref<RateUsStar>>& Stars() const { return _stars; }

  void Start() override;
  void OnDestroy() override;

  RatingEndedEvent RatingEnded;

  // Authored.
  Engine::Ref<Engine::UI::Button> _confirmButton;
  Engine::Ref<Engine::UI::CanvasGroup> _confirmButtonCanvasGroup;
  Engine::Ref<Engine::UI::Button> _closeButton;

 private:
  void CollectStars();
  void OnStarClicked(RateUsStar* star);

  std::vector<Engine::Ref<RateUsStar>> _stars;
  int _activeStartsCount = 0;
  Engine::EventToken _confirmToken;
  Engine::EventToken _closeToken;
};

// The settings of one platform.
struct PlatformDependantData {
  ENGINE_TYPE(PlatformDependantData)
 public:
  // The level number on which the dialog opens by itself.
  Tarnwick::MVVM::Runtime::Property<int> ShowMenuOnLevel;
  std::string StoreLink;
};

class RateUsMenu : public UI::MenuSequencePoint {
  ENGINE_OBJECT(RateUsMenu, UI::MenuSequencePoint)
 public:
  static constexpr const char* kDefaultAndroidStoreLink = "market://details?id=com.velmora.ropehero";
  static constexpr const char* kDefaultIosStoreLink = "https://apps.apple.com/app/id0000000000";

  RateUsMenu();

  bool ShouldShowMenu() const;
  bool ValidAutoOpenSubMenu() override { return ShouldShowMenu() || _forcing; }
  void OnInited() override;
  void OnOpenedMenu() override;
  // Opens the dialog now, whatever the level and the saved flag say.
  void ForceOpenMenu();
  // The entry of the running platform: this build is Android's.
  const PlatformDependantData& PlatformData() const { return _androidData; }

  void OnDestroy() override;

  // Authored.
  Tarnwick::MVVM::Runtime::Property<int> _levelNumber;
  Tarnwick::MVVM::Runtime::Property<bool> _gameIsRated;
  Tarnwick::MVVM::Runtime::Event<> _openRateUsEvent;
  PlatformDependantData _androidData;
  PlatformDependantData _iosData;
  Engine::Ref<RateUsPanel> _rateUsPanel;

 private:
  void OnRatingEnded(int stars, bool cancelled);

  bool _shown = false;
  bool _forcing = false;
  MemberSubscription _openSubscription;
  Engine::Ref<RateUsPanel> _subscribedPanel;
  Engine::EventToken _ratingToken;
};

class OpenRateUsButton : public Engine::Component {
  ENGINE_OBJECT(OpenRateUsButton, Engine::Component)
 public:
  OpenRateUsButton() = default;

  void OnClick();
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  // Authored.
  Tarnwick::Core::Runtime::Optional<Engine::Ref<Tarnwick::Components::Runtime::Menu>> _closeMenu;
  Tarnwick::MVVM::Runtime::Event<> _openEvent;
  Tarnwick::MVVM::Runtime::Property<bool> _gameIsRated;
  std::vector<Engine::Ref<Engine::SceneObject>> _disableObjects;

 private:
  Engine::Ref<Engine::UI::Button> _button;
  Engine::EventToken _clickToken;
};

}  // namespace Game::Scripts::Runtime::Menus
