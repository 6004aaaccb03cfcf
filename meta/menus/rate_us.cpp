/*
 * Runs the rating flow from a star press to the store page. A released press raises the star's
 * OnClick, the panel lights that star and those to its left and keeps the count, and the confirm
 * and close buttons raise RatingEnded with the count and a cancelled flag. RateUsMenu answers by
 * opening the store link for a high rating, saving the rated flag and closing itself. The saved
 * flag and _shown hold back the automatic opening, while the open event gets past both through
 * _forcing.
 */
#include "meta/menus/rate_us.hpp"

#include <algorithm>

#include "engine/log.hpp"
#include "platform/browser/url_opener.hpp"

namespace Game::Scripts::Runtime::Menus {

ENGINE_REGISTER(RateUsStar, "Game.Scripts.Runtime.Menus.RateUsStar", "Game.Scripts.Runtime",
                .Field("_activeImage", &RateUsStar::_activeImage))
ENGINE_REGISTER(RateUsPanel, "Game.Scripts.Runtime.Menus.RateUsPanel", "Game.Scripts.Runtime",
                .Field("_confirmButton", &RateUsPanel::_confirmButton)
                .Field("_confirmButtonCanvasGroup", &RateUsPanel::_confirmButtonCanvasGroup)
                .Field("_closeButton", &RateUsPanel::_closeButton))
ENGINE_REGISTER(PlatformDependantData, "Game.Scripts.Runtime.Menus.RateUsMenu+PlatformDependantData",
                "Game.Scripts.Runtime",
                .Field("ShowMenuOnLevel", &PlatformDependantData::ShowMenuOnLevel)
                .Field("StoreLink", &PlatformDependantData::StoreLink))
ENGINE_REGISTER(RateUsMenu, "Game.Scripts.Runtime.Menus.RateUsMenu", "Game.Scripts.Runtime",
                .Field("_levelNumber", &RateUsMenu::_levelNumber)
                .Field("_gameIsRated", &RateUsMenu::_gameIsRated)
                .Field("_openRateUsEvent", &RateUsMenu::_openRateUsEvent)
                .Field("_androidData", &RateUsMenu::_androidData)
                .Field("_iosData", &RateUsMenu::_iosData)
                .Field("_rateUsPanel", &RateUsMenu::_rateUsPanel))
ENGINE_REGISTER(OpenRateUsButton, "Game.Scripts.Runtime.Menus.OpenRateUsButton", "Game.Scripts.Runtime",
                .Field("_closeMenu", &OpenRateUsButton::_closeMenu)
                .Field("_openEvent", &OpenRateUsButton::_openEvent)
                .Field("_gameIsRated", &OpenRateUsButton::_gameIsRated)
                .Field("_disableObjects", &OpenRateUsButton::_disableObjects))

// RateUsStar

void RateUsStar::SetActive(bool active) {
  if (Engine::SceneObject* image = _activeImage.Get()) image->SetActive(active);
}

// The flag is cleared before Click, so a handler already finds the star released. A release
// without an earlier press on this star raises nothing.
void RateUsStar::OnPointerUp(Engine::UI::PointerEventData&) {
  const bool pressed = _pressed;
  _pressed = false;
  if (pressed) Click();
}

// RateUsPanel

void RateUsPanel::CollectStars() {
  // Start and ResetState both come here, in either order; the early return keeps a star from
  // getting a second OnClick handler.
  if (!_stars.empty()) return;
  std::vector<RateUsStar*> stars = GetComponentsInChildren<RateUsStar>(true);
  Engine::Transform* panel = transform();
  // Compared in the panel's local space, so the order doesn't depend on how the panel is placed or
  // turned in the scene. Stars with equal x stay in the order they were found.
  std::stable_sort(stars.begin(), stars.end(), [panel](const RateUsStar* a, const RateUsStar* b) {
    return panel->InverseTransformPoint(a->transform()->position()).x <
           panel->InverseTransformPoint(b->transform()->position()).x;
  });
  for (RateUsStar* star : stars) {
    _stars.emplace_back(star);
    star->OnClick.Add(this, [this](RateUsStar* clicked) { OnStarClicked(clicked); });
  }
}

void RateUsPanel::Start() {
  CollectStars();
  // The count is read at the click, not at the subscription, so the event carries the latest
  // choice.
  if (Engine::UI::Button* confirm = _confirmButton.Get())
    _confirmToken = confirm->onClick.Add(this, [this] { RatingEnded.Raise(this, _activeStartsCount, false); });
  if (Engine::UI::Button* close = _closeButton.Get())
    _closeToken = close->onClick.Add(this, [this] { RatingEnded.Raise(this, _activeStartsCount, true); });
}

void RateUsPanel::OnDestroy() {
  if (Engine::UI::Button* confirm = _confirmButton.Get()) confirm->onClick.Remove(_confirmToken);
  if (Engine::UI::Button* close = _closeButton.Get()) close->onClick.Remove(_closeToken);
}

void RateUsPanel::OnStarClicked(RateUsStar* star) {
  if (Engine::UI::CanvasGroup* group = _confirmButtonCanvasGroup.Get()) {
    group->interactable = true;
    group->alpha = 1.f;
  }
  const auto found = std::find_if(_stars.begin(), _stars.end(),
                                  [star](const Engine::Ref<RateUsStar>& s) { return s.Get() == star; });
  if (found == _stars.end()) return;
  const auto k = found - _stars.begin();
  // A click on the fourth of five stars gives k = 3: indexes 0 to 3 light up, index 4 goes dark
  // and the count becomes 4. A later click further left darkens the rest again.
  for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(_stars.size()); ++i)
    if (RateUsStar* s = _stars[static_cast<std::size_t>(i)].Get()) s->SetActive(i <= k);
  _activeStartsCount = static_cast<int>(k) + 1;
}

void RateUsPanel::ResetState() {
  if (Engine::UI::CanvasGroup* group = _confirmButtonCanvasGroup.Get()) group->interactable = false;
  // The menu may open before Start has run; without this call the loop would find no stars and the
  // count would be 0.
  CollectStars();
  for (const Engine::Ref<RateUsStar>& star : _stars)
    if (RateUsStar* s = star.Get()) s->SetActive(false);
  _activeStartsCount = static_cast<int>(_stars.size());
}

// RateUsMenu

RateUsMenu::RateUsMenu() {
  _androidData.StoreLink = kDefaultAndroidStoreLink;
  _iosData.StoreLink = kDefaultIosStoreLink;
}

bool RateUsMenu::ShouldShowMenu() const {
  if ((_gameIsRated.HasReference() && _gameIsRated.Value()) || _shown) return false;
  const int level = _levelNumber.HasReference() ? _levelNumber.Value() : 0;
  // A missing level reference reads as 0 and ends here. Past this point the level must match
  // exactly: with 10 configured, level 11 doesn't open the dialog.
  if (level <= 0) return false;
  const auto& showOn = PlatformData().ShowMenuOnLevel;
  return showOn.HasReference() && level == showOn.Value();
}

void RateUsMenu::OnInited() {
  if (RateUsPanel* panel = _rateUsPanel.Get()) {
    // Remembered apart from the authored field, so that OnDestroy removes the token from the panel
    // that issued it even if the field has changed.
    _subscribedPanel = panel;
    _ratingToken = panel->RatingEnded.Add(this, [this](RateUsPanel*, int stars, bool cancelled) {
      OnRatingEnded(stars, cancelled);
    });
  } else {
    Engine::Debug::LogError("RateUsMenu: no rate-us panel; a rating can never end", this);
  }
  _openSubscription.Subscribe(_openRateUsEvent, this, [this] { ForceOpenMenu(); });
}

void RateUsMenu::ForceOpenMenu() {
  // Makes ValidAutoOpenSubMenu answer true just while Open runs; left set, it would let the dialog
  // through on any level.
  _forcing = true;
  if (Tarnwick::Components::Runtime::Menu* menu = Menu()) menu->Open();
  _forcing = false;
}

void RateUsMenu::OnOpenedMenu() {
  // Set for forced openings too, so one of them also uses up this instance's automatic showing.
  _shown = true;
  if (RateUsPanel* panel = _rateUsPanel.Get()) panel->ResetState();
}

void RateUsMenu::OnRatingEnded(int stars, bool cancelled) {
  if (!cancelled) {
    // Four stars open the store and save the flag, three only save it. A cancelled rating does
    // neither, so the dialog may be offered again by a later instance, but it still closes the
    // menu.
    if (stars > 3) Platform::Browser::OpenURL(PlatformData().StoreLink);
    if (_gameIsRated.HasReference()) _gameIsRated.SetValue(true);
  }
  CompletedCloseSubMenu();
}

void RateUsMenu::OnDestroy() {
  _openSubscription.Unsubscribe();
  if (RateUsPanel* panel = _subscribedPanel.Get()) panel->RatingEnded.Remove(_ratingToken);
  MenuSequencePoint::OnDestroy();
}

// OpenRateUsButton

void OpenRateUsButton::Awake() {
  _button = GetComponent<Engine::UI::Button>();
  if (Engine::UI::Button* button = _button.Get()) _clickToken = button->onClick.Add(this, [this] { OnClick(); });
}

void OpenRateUsButton::OnDestroy() {
  if (Engine::UI::Button* button = _button.Get()) button->onClick.Remove(_clickToken);
}

void OpenRateUsButton::OnClick() {
  if (_closeMenu.Enabled)
    if (Tarnwick::Components::Runtime::Menu* menu = _closeMenu.Value.Get()) menu->Close();
  if (_openEvent.HasReference()) _openEvent.Invoke();
}

void OpenRateUsButton::OnEnable() {
  const bool rated = _gameIsRated.HasReference() && _gameIsRated.Value();
  // Works in both directions: the objects are hidden once the game is rated and shown again while
  // it isn't. Without a flag reference the game counts as not rated.
  for (const Engine::Ref<Engine::SceneObject>& object : _disableObjects)
    if (Engine::SceneObject* o = object.Get()) o->SetActive(!rated);
}

}  // namespace Game::Scripts::Runtime::Menus
