/*
 * Builds the live tab tree and drives the debug menu's tab buttons, content area and foldable
 * sections. Creating a tab with a panel spawns its button there; a click then travels from the
 * button's event to the panel, which opens the tab in the menu by label and recolours its row.
 * Click listeners exist only between a component's enable and disable. Sizing that depends on
 * layout runs in coroutines after a wait, each held in a handle so that a newer request can
 * replace the pending one.
 */
#include "debug/sdk/views.hpp"

#include "debug/sdk/elements.hpp"
#include "debug/sdk/settings.hpp"
#include "debug/sdk/velmora_debug.hpp"
#include "integrations/sdk/velmora.hpp"

namespace VelmoraSDK::Module::Debug {

using Engine::UI::SetText;

// --- the tab tree -----------------------------------------------------------------------

namespace DebugCore {

std::shared_ptr<Tab> Tab::Create(const Configuration::TabConfig& config, DebugPanel::DebugTabPanel* panel) {
  // The constructor is private, which rules out std::make_shared, so the new tab is wrapped by
  // hand.
  std::shared_ptr<Tab> tab(new Tab(config.Label));
  if (panel) {
    // Set before the button is added, so the tab already knows its row when the panel receives it.
    tab->_panel = panel;
    panel->AddTab(tab);
  }
  return tab;
}

DebugPanel::DebugTabPanel* Tab::Panel() const { return _panel.Get(); }

// Adds to the tree only; a button comes from Create with a panel. The returned reference points
// into the vector, so the next AddSubTab may invalidate it: copy the pointer to keep it longer.
const std::shared_ptr<Tab>& Tab::AddSubTab(std::shared_ptr<Tab> tab) { return _subTabs.emplace_back(std::move(tab)); }

}  // namespace DebugCore

namespace DebugPanel {

#define LIB "VelmoraSDK.Module.Debug"
// The quoted field names are separate from the member pointers beside them, so renaming a member
// does not rename its registered field.
ENGINE_REGISTER(DebugEntry, "VelmoraSDK.Module.Debug.DebugPanel.DebugEntry", LIB)
ENGINE_REGISTER(DebugCoreView, "VelmoraSDK.Module.Debug.DebugPanel.DebugCoreView", LIB,
                .Field("_rectTransform", &DebugCoreView::_rectTransform)
                .Field("_tabsParent", &DebugCoreView::_tabsParent)
                .Field("_contentParent", &DebugCoreView::_contentParent)
                .Field("_closeButton", &DebugCoreView::_closeButton))
ENGINE_REGISTER(TabView, "VelmoraSDK.Module.Debug.DebugPanel.TabView", LIB,
                .Field("_button", &TabView::_button)
                .Field("_tabLabel", &TabView::_tabLabel)
                .Field("_background", &TabView::_background)
                .Field("_active", &TabView::_active)
                .Field("_inactive", &TabView::_inactive))
ENGINE_REGISTER(DebugTabPanel, "VelmoraSDK.Module.Debug.DebugPanel.DebugTabPanel", LIB,
                .Field("_rectTransform", &DebugTabPanel::_rectTransform)
                .Field("_tabViewTemplate", &DebugTabPanel::_tabViewTemplate))
ENGINE_REGISTER(TabContent, "VelmoraSDK.Module.Debug.DebugPanel.TabContent", LIB,
                .Field("_rectTransform", &TabContent::_rectTransform)
                .Field("_contentParent", &TabContent::_contentParent))
ENGINE_REGISTER(ContentSection, "VelmoraSDK.Module.Debug.DebugPanel.ContentSection", LIB,
                .Field("_contentSizeFitter", &ContentSection::_contentSizeFitter)
                .Field("_foldButton", &ContentSection::_foldButton)
                .Field("_foldSignField", &ContentSection::_foldSignField)
                .Field("_isFolded", &ContentSection::_isFolded)
                .Field("_label", &ContentSection::_label)
                .Field("_container", &ContentSection::_container))
#undef LIB

// --- core view --------------------------------------------------------------------------

void DebugCoreView::UpdateContainer(int frames) {
  // The old wait is stopped first, so two requests never both resize the area; the handle is then
  // cleared even if the hidden view starts no new wait.
  if (_updateContainerRoutine) StopCoroutine(_updateContainerRoutine);
  _updateContainerRoutine.Reset();
  // A hidden view cannot run the wait; showing it fits the area anyway.
  if (!isActiveAndEnabled()) return;
  _updateContainerRoutine = StartCoroutine(UpdateContainerRoutine(frames));
}

Engine::Routine DebugCoreView::UpdateContainerRoutine(int frames) {
  for (int i = 0; i < frames; ++i) co_await Engine::NextFrame{};
  // Looked up after the wait, since the objects may have gone while it ran. With a view 1000 high,
  // tab rows 120 high and a tabs y of -30, the content gets 1000 - 120 - 30 = 850.
  Engine::UI::RectTransform* view = _rectTransform.Get();
  Engine::UI::RectTransform* tabs = _tabsParent.Get();
  Engine::UI::RectTransform* content = _contentParent.Get();
  if (view && tabs && content)
    content->sizeDelta.y = view->rect().height - tabs->rect().height + tabs->anchoredPosition.y;
  // Forgets the finished run, so the next request does not try to stop it.
  _updateContainerRoutine.Reset();
}

void DebugCoreView::OnEnable() {
  if (Engine::UI::Button* close = _closeButton.Get())
    _closeToken = close->onClick.Add(this, [] { DebugCore::VelmoraSDKDebug::Instance().SetDebugActive(false); });
  UpdateContainer(1);
}

void DebugCoreView::OnDisable() {
  // Pairs with the Add in OnEnable; without it each hide and show would leave one more listener on
  // the button.
  if (Engine::UI::Button* close = _closeButton.Get()) close->onClick.Remove(_closeToken);
  _closeToken = {};
  _updateContainerRoutine.Reset();
}

// --- tab rows ---------------------------------------------------------------------------

void TabView::SetTab(std::shared_ptr<DebugCore::Tab> tab) {
  Tab = std::move(tab);
  // A null tab clears the label instead of leaving the previous tab's text.
  SetText(_tabLabel, Tab ? std::string_view(Tab->Label()) : std::string_view());
}

void TabView::SetActive(bool active) {
  // Changes the colour alone; the tab shown in the menu is opened separately by OnTabClicked.
  if (Engine::UI::Image* background = _background.Get()) background->SetColor(active ? _active : _inactive);
}

void TabView::OnEnable() {
  if (Engine::UI::Button* button = _button.Get())
    _clickToken = button->onClick.Add(this, [this] {
      // The tab stays alive through the raise even if a listener replaces it.
      if (std::shared_ptr<DebugCore::Tab> tab = Tab) Clicked.Raise(*tab);
    });
}

void TabView::OnDisable() {
  if (Engine::UI::Button* button = _button.Get()) button->onClick.Remove(_clickToken);
  _clickToken = {};
}

void DebugTabPanel::AddTab(const std::shared_ptr<DebugCore::Tab>& tab) {
  // Adding does not look for an existing button, so the same tab added twice gets two. If the
  // button cannot be spawned, the tab still exists but has nothing to click in this row.
  if (!tab) return;
  TabView* view = Configuration::DebugObjects::Spawn<TabView>(_tabViewTemplate, transform(), "_tabView");
  if (!view) return;
  view->SetTab(tab);
  view->gameObject()->SetName(tab->Label());
  view->Clicked.Add(this, &DebugTabPanel::OnTabClicked);
  _tabs.emplace_back(view);
}

void DebugTabPanel::OnTabClicked(const DebugCore::Tab& tab) {
  // The label outlives the call even if the tree lets the tab go.
  const std::string label = tab.Label();
  DebugCore::VelmoraSDKDebug::Instance().OpenTab(label);
  SetTabActive(label);
}

void DebugTabPanel::SetTabActive(std::string_view label) {
  // Every live button is set, so the previously highlighted one goes dim in the same pass. The
  // match is by label, not by tab: two tabs in the row with equal labels light up together. Refs
  // to destroyed buttons are skipped and stay in the list.
  for (const Engine::Ref<TabView>& ref : _tabs)
    if (TabView* view = ref.Get()) view->SetActive(view->Tab && view->Tab->Label() == label);
}

// --- sections ---------------------------------------------------------------------------

std::string_view ContentSection::Label() const {
  // The result is a view that owns no characters; copy it before changing the label.
  const Engine::UI::Text* label = _label.Get();
  return label ? std::string_view(label->text()) : std::string_view();
}

void ContentSection::SetLabel(std::string_view label) { SetText(_label, label); }

void ContentSection::ToggleFold() {
  _isFolded = !_isFolded;
  ApplyFold();
}

void ContentSection::SetFolding(bool folded) {
  // Kept even while the section is inactive, because OnEnable applies whatever is stored here.
  _isFolded = folded;
  if (isActiveAndEnabled()) ApplyFold();
}

void ContentSection::UpdateElements() {
  Engine::UI::RectTransform* container = _container.Get();
  if (!container) return;
  // Inactive ones too: a slider hides itself while its activity is false.
  for (auto* element :
       container->gameObject()->GetComponentsInChildren<DebugElements::Base::DebugObjectWithStateUpdate>(true))
    element->UpdateActivity();
}

void ContentSection::OnEnable() {
  if (Engine::UI::Button* fold = _foldButton.Get()) _foldToken = fold->onClick.Add(this, [this] { ToggleFold(); });
  // Brings sign, fitter and height in line with a fold state that was set while the section was
  // disabled.
  ApplyFold();
}

void ContentSection::OnDisable() {
  if (Engine::UI::Button* fold = _foldButton.Get()) fold->onClick.Remove(_foldToken);
  _foldToken = {};
  _foldRoutine.Reset();
}

void ContentSection::ApplyFold() {
  SetText(_foldSignField, _isFolded ? "+" : "-");
  // Quick repeated clicks would otherwise leave several waits running; only the one for the latest
  // state may finish.
  if (_foldRoutine) StopCoroutine(_foldRoutine);
  _foldRoutine.Reset();
  // The fitter is off while folded, as it would otherwise keep sizing the container to its content
  // and override the fixed height.
  if (Engine::UI::ContentSizeFitter* fitter = _contentSizeFitter.Get()) fitter->SetEnabled(!_isFolded);
  Engine::UI::LayoutRebuilder::MarkLayoutForRebuild(_container.Get());
  // The rest waits a frame; a hidden section finishes when it is shown again.
  if (isActiveAndEnabled()) _foldRoutine = StartCoroutine(FoldRoutine());
}

Engine::Routine ContentSection::FoldRoutine() {
  co_await Engine::NextFrame{};
  if (Engine::UI::RectTransform* container = _container.Get()) {
    Engine::UI::LayoutRebuilder::MarkLayoutForRebuild(container->parentRect());
    // Only folding sets a height, 100 units. Unfolding needs none, since ApplyFold has switched
    // the fitter back on to size the container.
    if (_isFolded) container->sizeDelta.y = FoldedHeight;
  }
  _foldRoutine.Reset();
}

}  // namespace DebugPanel
}  // namespace VelmoraSDK::Module::Debug
