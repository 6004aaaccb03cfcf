/*
 * Offers the choice between spending a ticket and watching an advertisement. A caller reaches the
 * panel through Instance() and hands two callbacks to BeginSelection, which wraps each so that the
 * panel closes afterwards and then opens the menu. The buttons, connected in Awake, run the stored
 * wrapper through TrySkipRV or WatchAd. Tickets and the unlimited flag come from bound properties,
 * and an unbound one counts as no tickets or not unlimited.
 */
#include "meta/menus/skip_rv_panel.hpp"

#include "binding/models/mvvm_extensions.hpp"
#include "binding/ui/data_model_binder.hpp"
#include "engine/player.hpp"
#include "engine/time.hpp"
#include "engine/ui/authored_event.hpp"

namespace Game::Scripts::Runtime::Menus {

ENGINE_REGISTER(SkipRVPanel, "Game.Scripts.Runtime.Menus.SkipRVPanel", "Game.Scripts.Runtime",
                .Field("_rvSkips", &SkipRVPanel::_rvSkips)
                .Field("_infinityRVSkips", &SkipRVPanel::_infinityRVSkips)
                .Field("_menu", &SkipRVPanel::_menu)
                .Field("_skipItCanvasGroup", &SkipRVPanel::_skipItCanvasGroup)
                .Field("_skipItButton", &SkipRVPanel::_skipItButton)
                .Field("_watchAdButton", &SkipRVPanel::_watchAdButton))

namespace {
// A handle: a panel destroyed with its scene reads as none.
Engine::Ref<SkipRVPanel>& InstanceRef() {
  // Built on first use, so the reset hook and Awake can reach it whatever the order in which
  // static objects are initialised.
  static Engine::Ref<SkipRVPanel> instance;
  return instance;
}
}  // namespace

ENGINE_STATIC_RESET([] { InstanceRef().Reset(); })

// The panel's menu events name these in content.
[[maybe_unused]] const bool kTimeMethods =
    Engine::UI::AuthoredEvent::RegisterMethod<SkipRVPanel>("StopTime",
                                                           [](SkipRVPanel& p, const Engine::Value&) { p.StopTime(); }) &&
    Engine::UI::AuthoredEvent::RegisterMethod<SkipRVPanel>("EnableTime",
                                                           [](SkipRVPanel& p, const Engine::Value&) { p.EnableTime(); });

SkipRVPanel* SkipRVPanel::Instance() { return InstanceRef().Get(); }

void SkipRVPanel::Awake() {
  InstanceRef() = this;
  // An authored menu wins; the one on the same object is only the fallback.
  if (!_menu.Get()) _menu = GetComponent<Tarnwick::Components::Runtime::Menu>();
  // At once rather than on the first frame: the panel's group closes it
  // before that frame comes, and a selection may open it any time.
  if (Engine::UI::Button* skip = _skipItButton.Get()) _skipToken = skip->onClick.Add(this, [this] { TrySkipRV(); });
  if (Engine::UI::Button* watch = _watchAdButton.Get()) _watchToken = watch->onClick.Add(this, [this] { WatchAd(); });
}

void SkipRVPanel::OnDestroy() {
  if (Engine::UI::Button* skip = _skipItButton.Get()) skip->onClick.Remove(_skipToken);
  if (Engine::UI::Button* watch = _watchAdButton.Get()) watch->onClick.Remove(_watchToken);
}

void SkipRVPanel::OnEnable() {
  // Only the look changes here: half alpha marks the skip as unavailable, and TrySkipRV checks
  // again at the click.
  if (Engine::UI::CanvasGroup* group = _skipItCanvasGroup.Get()) group->alpha = IsCanUse() ? 1.f : 0.5f;
}

bool SkipRVPanel::IsCanUse() const { return Infinite() || Tickets() > 0; }

void SkipRVPanel::CloseMenu() {
  if (Tarnwick::Components::Runtime::Menu* menu = _menu.Get()) menu->Close();
}

void SkipRVPanel::BeginSelection(std::function<void()> onSkip, std::function<void()> onWatchAd) {
  // The callback may destroy the panel, so the wrappers hold a handle and look it up again before
  // closing; a captured raw pointer could dangle.
  Engine::Ref<SkipRVPanel> self(this);
  _skipAction = [self, onSkip = std::move(onSkip)] {
    if (onSkip) onSkip();
    if (SkipRVPanel* panel = self.Get()) panel->CloseMenu();
  };
  _watchAction = [self, onWatchAd = std::move(onWatchAd)] {
    if (onWatchAd) onWatchAd();
    if (SkipRVPanel* panel = self.Get()) panel->CloseMenu();
  };
  // Opened last, when both actions already belong to this selection.
  if (Tarnwick::Components::Runtime::Menu* menu = _menu.Get()) menu->Open();
}

void SkipRVPanel::TrySkipRV() {
  if (!IsCanUse()) return;
  // The ticket is taken before the action runs, so code called from it sees the new count: 3
  // tickets become 2. Unlimited skips leave the count alone.
  if (!Infinite()) _rvSkips.SetValue(Tickets() - 1);
  // A copy: the action may start a new selection that replaces it.
  if (auto action = _skipAction) action();
}

void SkipRVPanel::WatchAd() {
  if (auto action = _watchAction) action();
}

void SkipRVPanel::StopTime() { Engine::Time::SetTimeScale(0.f); }
// Sets normal speed outright; a different scale in force before StopTime isn't restored.
void SkipRVPanel::EnableTime() { Engine::Time::SetTimeScale(1.f); }

Tarnwick::MVVM::Runtime::DataModel* SkipRVPanel::CurrentDataModel() const {
  Tarnwick::MVVM::Runtime::DataModelBinder* binder = _binder.Get();
  return binder ? binder->CurrentModel() : nullptr;
}

SkipRVPanel::References SkipRVPanel::GetUsedMembers() {
  return {Tarnwick::MVVM::Runtime::MVVMExtensions::GetReference(_rvSkips)};
}

}  // namespace Game::Scripts::Runtime::Menus
