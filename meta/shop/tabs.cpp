/*
 * Moves the active state between the tabs of a group. Awake claims the tabs, turns each off and
 * listens to its clicks; clicks and both TryOpenTab forms meet in Open, which keeps currentTab_ in
 * step with what is shown.
 */
#include "meta/shop/tabs.hpp"

#include "engine/errors.hpp"

namespace Game::Scripts::Runtime::Shop {

ENGINE_REGISTER_ENUM(VisualTweaks, "Game.Scripts.Runtime.Shop.Tab+VisualTweaks", "Game.Scripts.Runtime", {"None", 0},
                     {"image_color", 1}, {"textColor", 2}, {"tween", 4})
ENGINE_REGISTER(Tab, "Game.Scripts.Runtime.Shop.Tab", "Game.Scripts.Runtime",
                .Field("_visualTweaks", &Tab::_visualTweaks)
                .Field("_imageColors", &Tab::_imageColors)
                .Field("_textColors", &Tab::_textColors)
                .Field("_tweenState", &Tab::_tweenState)
                .Field("_content", &Tab::_content))
ENGINE_REGISTER(TabGroup, "Game.Scripts.Runtime.Shop.TabGroup", "Game.Scripts.Runtime", .Field("_tabs", &TabGroup::_tabs))

void Tab::SetActive(bool isActive) {
  // The flags combine as bits: the default 3 is 1 + 2, so both colours change, while 3 & 4 is 0
  // and the tween is skipped.
  if (Has(VisualTweaks::image_color)) _imageColors.Apply(isActive);
  if (Has(VisualTweaks::textColor)) _textColors.Apply(isActive);
  if (Has(VisualTweaks::tween)) _tweenState.Apply(isActive);
  if (Engine::SceneObject* content = _content.Get()) content->SetActive(isActive);
}

void Tab::ValidateGroup() const {
  if (!group_) throw Engine::InvalidOperationError("Tab " + gameObject()->name() + ": no tab group owns this tab");
}

void TabGroup::Awake() {
  if (_tabs.empty()) throw Engine::InvalidOperationError("TabGroup " + gameObject()->name() + ": the group has no tabs");
  for (const Engine::Ref<Tab>& ref : _tabs) {
    Tab* tab = ref.Get();
    if (!tab) continue;
    tab->Init(this);
    tab->SetActive(false);
    tab->Clicked.Add(this, &TabGroup::TabOnClicked);
  }
  // The first entry must be set: later empty entries are skipped, but an empty first one makes
  // Open throw ArgumentNullError.
  Open(_tabs.front().Get());
}

void TabGroup::OnDestroy() {
  for (const Engine::Ref<Tab>& ref : _tabs)
    if (Tab* tab = ref.Get()) tab->Clicked.Remove(this, &TabGroup::TabOnClicked);
}

void TabGroup::TabOnClicked(Tab* tab, Engine::UI::PointerEventData&) { Open(tab); }

void TabGroup::Open(Tab* tab) {
  if (!tab) throw Engine::ArgumentNullError("tab");
  if (tab == CurrentTab()) return;
  // The old tab goes off first, so two tabs sharing one content object still end with it shown.
  // currentTab_ is set before the new tab is activated, so code that runs as the content appears
  // already reads the new tab.
  if (Tab* current = CurrentTab()) current->SetActive(false);
  currentTab_ = tab;
  tab->SetActive(true);
}

void TabGroup::TryOpenTab(std::string_view tabName) {
  for (const Engine::Ref<Tab>& ref : _tabs)
    if (Tab* tab = ref.Get(); tab && tab->gameObject()->name() == tabName) {
      Open(tab);
      return;
    }
}

void TabGroup::TryOpenTab(Tab* tab) { Open(tab); }

}  // namespace Game::Scripts::Runtime::Shop
