#pragma once
// The shop's tab strip: exactly one tab of a group is active at a time, and
// each tab shows its content (a page) only while active.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/component.hpp"
#include "engine/event.hpp"
#include "engine/ui/pointer_events.hpp"
#include "meta/ui/shop_visual_states.hpp"

namespace Game::Scripts::Runtime::Shop {

class TabGroup;

// Flags: what a tab changes between its states.
enum class VisualTweaks : std::int32_t { None = 0, image_color = 1, textColor = 2, tween = 4 };
ENGINE_ENUM_TYPE(VisualTweaks)

class Tab : public Engine::Component, public Engine::UI::IPointerClickHandler {
  ENGINE_OBJECT(Tab, Engine::Component)
 public:
  // (tab, pointer data)
  using TabPointerCallback = Engine::Event<Tab*, Engine::UI::PointerEventData&>;

  void Init(TabGroup* group) { group_ = group; }
  TabGroup* Group() const { return group_.Get(); }
  void SetActive(bool isActive);
  void Select() { SetActive(true); }
  void Deselect() { SetActive(false); }
  bool Has(VisualTweaks flag) const {
    return (static_cast<std::int32_t>(_visualTweaks) & static_cast<std::int32_t>(flag)) != 0;
  }

  TabPointerCallback Clicked;

  void OnPointerClick(Engine::UI::PointerEventData& eventData) override { Clicked.Raise(this, eventData); }
  // A tab that no group owns is a content fault: InvalidOperationError.
  void Start() override { ValidateGroup(); }
  void ValidateGroup() const;

  // Authored.
  VisualTweaks _visualTweaks = static_cast<VisualTweaks>(3);
  UI::ShopVisualStates::TabColors _imageColors;
  UI::ShopVisualStates::TabColors _textColors;
  UI::ShopVisualStates::TweenState _tweenState;
  Engine::Ref<Engine::SceneObject> _content;

 private:
  Engine::Ref<TabGroup> group_;
};

class TabGroup : public Engine::Component {
  ENGINE_OBJECT(TabGroup, Engine::Component)
 public:
  Tab* CurrentTab() const { return currentTab_.Get(); }
  void SetCurrentTab(Tab* tab) { currentTab_ = tab; }

  // Makes the tab the active one; the active one again changes nothing.
  // None throws ArgumentNullError.
  void TabOnClicked(Tab* tab, Engine::UI::PointerEventData& eventData);
  // The first tab whose object is named exactly so; no match changes nothing.
  void TryOpenTab(std::string_view tabName);
  void TryOpenTab(Tab* tab);

  // Every tab deselected and owned, then the first one opened. An empty
  // list throws InvalidOperationError.
  void Awake() override;
  void OnDestroy() override;

  // Authored.
  std::vector<Engine::Ref<Tab>> _tabs;

 private:
  void Open(Tab* tab);
  Engine::Ref<Tab> currentTab_;
};

}  // namespace Game::Scripts::Runtime::Shop
