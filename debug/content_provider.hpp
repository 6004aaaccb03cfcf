#pragma once
// A content provider is one tab of the debug panel: it names the tab, gives
// its place in the tab order, builds the tab's content once with nested
// groups, and hears when its tab becomes visible in a shown panel.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "debug/debug_panel.hpp"

namespace Tarnwick::Core::Runtime::Debugging {

enum class GroupOptions : std::int32_t { None = 0, Horizontal = 1, Vertical = 2, Expandable = 4, Borderless = 8 };
constexpr GroupOptions operator|(GroupOptions a, GroupOptions b) {
  return static_cast<GroupOptions>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr bool HasOption(GroupOptions set, GroupOptions flag) {
  return (static_cast<std::int32_t>(set) & static_cast<std::int32_t>(flag)) != 0;
}

class GroupElement : public UI::VisualElement {
 public:
  static constexpr const char* kTypeName = "GroupElement";
  const char* typeName() const override { return kTypeName; }
  explicit GroupElement(GroupOptions options);
  GroupElement(GroupOptions options, const std::string& label);

  UI::VisualElement& GroupContentContainer() const { return *_contentContainer; }
  UI::VisualElement* contentContainer() override { return _contentContainer.get(); }
  bool Expanded() const { return _expander && _expander->value(); }
  void SetExpanded(bool expanded) {
    if (_expander) _expander->SetValue(expanded);
  }
  UI::Foldout* expander() const { return _expander.get(); }
  void AddContent(std::shared_ptr<UI::VisualElement> element) { _contentContainer->HierarchyAdd(std::move(element)); }

 protected:
  struct ScrollableTag {};
  GroupElement(GroupOptions options, ScrollableTag);
  void Build(GroupOptions options, std::shared_ptr<UI::VisualElement> content);

 private:
  std::shared_ptr<UI::VisualElement> _contentContainer;
  std::shared_ptr<UI::Foldout> _expander;
};

// A vertical, borderless group whose content scrolls.
class ScrollableGroupElement final : public GroupElement {
 public:
  static constexpr const char* kTypeName = "ScrollableGroupElement";
  const char* typeName() const override { return kTypeName; }
  ScrollableGroupElement();
};

// The framework's own providers fill part of their tab before PopulateContent.
class IInternalContentProvider {
 public:
  virtual ~IInternalContentProvider() = default;
  virtual void PopulateInternalContent() = 0;
};

class ContentProvider : public Engine::Component, public IChangableEnableState {
  ENGINE_OBJECT(ContentProvider, Engine::Component)
 public:
  ContentProvider();

  Engine::Ref<UI::StyleSheet> _additionalProviderStyle;

  DebugPanel* LinkedDebugPanel() const { return _linkedDebugPanel.Get(); }
  bool EnableState() const override { return _enableState; }
  Engine::Event<bool>& EnableStateChanged() override { return onEnableStateChanged; }
  Engine::Event<bool> onEnableStateChanged;
  GroupElement* MainGroupElement() const { return _mainGroup.get(); }

  virtual std::int32_t GetTabPriority() const = 0;
  virtual std::string GetTabName() const = 0;
  virtual void PopulateContent() = 0;

  // --- building the tab ---
  std::shared_ptr<UI::Button> AddButton(const std::string& text, std::function<void()> onPress);
  std::shared_ptr<UI::RepeatButton> AddRepeatButton(const std::string& text, std::function<void()> onPress,
                                                    float delay = 0.5f, float interval = 0.1f);
  std::shared_ptr<UI::Toggle> AddToggle(const std::string& text, bool defaultValue, std::function<void(bool)> onChange);
  std::shared_ptr<UI::DropdownField> AddDropdown(const std::string& label,
                                                 std::function<std::vector<std::string>()> choicesGetter,
                                                 std::function<void(std::int32_t)> onChange,
                                                 std::int32_t defaultIndex = 0);
  std::shared_ptr<UI::Label> AddLabel(const std::string& text);
  std::shared_ptr<UI::VisualElement> AddFlexGrowSpace(float flexGrow = 1.f);
  GroupElement* GetCurrentGroup() const;
  GroupElement* BeginGroup(GroupOptions options, const std::string& groupName, bool expanded = true);
  GroupElement* BeginGroup(GroupOptions options, const char* groupName, bool expanded = true) {
    return BeginGroup(options, std::string(groupName ? groupName : ""), expanded);
  }
  GroupElement* BeginGroup(GroupOptions options, bool expanded = true);
  GroupElement* EndGroup();

  // Opens a group on construction and closes it on destruction.
  class Group {
   public:
    Group(ContentProvider& provider, GroupOptions options, const std::string& groupName, bool expanded = true)
        : _provider(provider) {
      provider.BeginGroup(options, groupName, expanded);
    }
    Group(ContentProvider& provider, GroupOptions options, const char* groupName, bool expanded = true)
        : Group(provider, options, std::string(groupName ? groupName : ""), expanded) {}
    Group(ContentProvider& provider, GroupOptions options, bool expanded = true) : _provider(provider) {
      provider.BeginGroup(options, expanded);
    }
    ~Group() { _provider.EndGroup(); }
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;

   private:
    ContentProvider& _provider;
  };

  // Called by the panel.
  void CreateProvider(DebugPanel& panel, std::shared_ptr<GroupElement>& group, std::shared_ptr<TabElement>& tab);

 protected:
  virtual std::shared_ptr<GroupElement> CreteMainGroupElement();
  virtual void CreatingTabElement(TabElement& /*tabElement*/) {}
  virtual void OnPanelEnabled() {}
  virtual void OnPanelDisabled() {}
  void AddElement(std::shared_ptr<UI::VisualElement> element);
  void TryAddAdditionalGroup(UI::VisualElement& element) const;
  // Whether the groups opened so far were all closed; logs an error when not.
  bool CheckGroupsClosed() const;

 private:
  void UpdateEnableState();
  Engine::Ref<DebugPanel> _linkedDebugPanel;
  bool _enableState = false;
  std::vector<std::shared_ptr<GroupElement>> _groupsStack;
  std::shared_ptr<GroupElement> _mainGroup;
};

}  // namespace Tarnwick::Core::Runtime::Debugging
