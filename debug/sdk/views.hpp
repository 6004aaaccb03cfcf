#pragma once
// The SDK debug menu's view: the core view with a row of tab buttons per
// level of the tab tree, the pages of the leaf tabs, and their foldable
// sections. Each component belongs to a template of DebugObjects.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "debug/sdk/config.hpp"
#include "engine/component.hpp"
#include "engine/content.hpp"
#include "engine/event.hpp"
#include "engine/routine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace VelmoraSDK::Module::Debug::DebugPanel {
class DebugTabPanel;
}  // namespace VelmoraSDK::Module::Debug::DebugPanel

namespace VelmoraSDK::Module::Debug::DebugCore {

// A node of the live tab tree. Tabs are shared by the tree, their panel's
// buttons and the panels they head.
class Tab {
 public:
  // With a panel, the tab records it and adds its button to it.
  static std::shared_ptr<Tab> Create(const Configuration::TabConfig& config, DebugPanel::DebugTabPanel* panel = nullptr);

  const std::string& Label() const { return _label; }
  // The row that holds this tab's button; none for the root.
  DebugPanel::DebugTabPanel* Panel() const;
  const std::vector<std::shared_ptr<Tab>>& SubTabs() const { return _subTabs; }
  const std::shared_ptr<Tab>& AddSubTab(std::shared_ptr<Tab> tab);

 private:
  explicit Tab(std::string label) : _label(std::move(label)) {}

  std::string _label;
  Engine::Ref<DebugPanel::DebugTabPanel> _panel;
  std::vector<std::shared_ptr<Tab>> _subTabs;
};

}  // namespace VelmoraSDK::Module::Debug::DebugCore

namespace VelmoraSDK::Module::Debug::DebugPanel {

// Instantiated with the menu; does nothing itself.
class DebugEntry final : public Engine::Component {
  ENGINE_OBJECT(DebugEntry, Engine::Component)
};

class DebugCoreView final : public Engine::Component {
  ENGINE_OBJECT(DebugCoreView, Engine::Component)
 public:
  Engine::Ref<Engine::UI::RectTransform> _rectTransform;  // the whole view
  Engine::Ref<Engine::UI::RectTransform> _tabsParent;     // the rows of tab buttons
  Engine::Ref<Engine::UI::RectTransform> _contentParent;  // the pages of the leaf tabs
  Engine::Ref<Engine::UI::Button> _closeButton;
  Engine::RoutineHandle _updateContainerRoutine;

  Engine::UI::RectTransform* TabsParent() const { return _tabsParent.Get(); }
  Engine::UI::RectTransform* ContentParent() const { return _contentParent.Get(); }

  // After `frames` frames, the content area takes the height the tab rows
  // leave in the view. A new request replaces a pending one; a hidden view
  // fits when it is shown again.
  void UpdateContainer(int frames);

  void OnEnable() override;
  void OnDisable() override;

 private:
  Engine::Routine UpdateContainerRoutine(int frames);
  Engine::EventToken _closeToken;
};

class TabView final : public Engine::Component {
  ENGINE_OBJECT(TabView, Engine::Component)
 public:
  // Raised with this button's tab when the button is clicked.
  Engine::Event<const DebugCore::Tab&> Clicked;

  Engine::Ref<Engine::UI::Button> _button;
  Engine::Ref<Engine::UI::Text> _tabLabel;
  Engine::Ref<Engine::UI::Image> _background;
  Engine::Color _active{1.f, 1.f, 1.f, 1.f};
  Engine::Color _inactive{0.5f, 0.5f, 0.5f, 1.f};
  std::shared_ptr<DebugCore::Tab> Tab;

  void SetTab(std::shared_ptr<DebugCore::Tab> tab);
  // The background's highlight.
  void SetActive(bool active);

  void OnEnable() override;
  void OnDisable() override;

 private:
  Engine::EventToken _clickToken;
};

// One row of tab buttons: the children of its Parent tab.
class DebugTabPanel final : public Engine::Component {
  ENGINE_OBJECT(DebugTabPanel, Engine::Component)
 public:
  Engine::Ref<Engine::UI::RectTransform> _rectTransform;
  std::vector<Engine::Ref<TabView>> _tabs;
  Engine::Ref<Engine::Prefab> _tabViewTemplate;
  std::shared_ptr<DebugCore::Tab> Parent;

  // A button for the tab from the button template, named after its label.
  void AddTab(const std::shared_ptr<DebugCore::Tab>& tab);
  // Opens the tab in the menu and highlights its button.
  void OnTabClicked(const DebugCore::Tab& tab);
  // Highlights the buttons whose tab has this label; an empty label none.
  void SetTabActive(std::string_view label);
  void SetResources(const Engine::Ref<Engine::Prefab>& tabViewTemplate) { _tabViewTemplate = tabViewTemplate; }
  void SetParentTab(std::shared_ptr<DebugCore::Tab> tab) { Parent = std::move(tab); }
};

class ContentSection;

// The page of one leaf tab.
class TabContent final : public Engine::Component {
  ENGINE_OBJECT(TabContent, Engine::Component)
 public:
  Engine::Ref<Engine::UI::RectTransform> _rectTransform;
  Engine::Ref<Engine::UI::RectTransform> _contentParent;  // where the sections go
  std::map<std::string, Engine::Ref<ContentSection>, std::less<>> ContentSections;
};

// A named group of elements that folds to a fixed height.
class ContentSection final : public Engine::Component {
  ENGINE_OBJECT(ContentSection, Engine::Component)
 public:
  static constexpr float FoldedHeight = 100.f;

  Engine::Ref<Engine::UI::ContentSizeFitter> _contentSizeFitter;
  Engine::Ref<Engine::UI::Button> _foldButton;
  Engine::Ref<Engine::UI::Text> _foldSignField;
  bool _isFolded = false;
  Engine::Ref<Engine::UI::Text> _label;
  Engine::Ref<Engine::UI::RectTransform> _container;
  Engine::RoutineHandle _foldRoutine;

  std::string_view Label() const;
  void SetLabel(std::string_view label);
  Engine::UI::RectTransform* Container() const { return _container.Get(); }
  bool IsFolded() const { return _isFolded; }

  void ToggleFold();
  // Applies at once only while the section is active; otherwise when it is next enabled.
  void SetFolding(bool folded);
  // Re-evaluates the activity of the elements in the container.
  void UpdateElements();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void ApplyFold();
  Engine::Routine FoldRoutine();
  Engine::EventToken _foldToken;
};

}  // namespace VelmoraSDK::Module::Debug::DebugPanel
