#include "debug/content_provider.hpp"

#include "engine/log.hpp"

namespace Tarnwick::Core::Runtime::Debugging {

ENGINE_REGISTER_ENUM(GroupOptions, "Tarnwick.Core.Runtime.Debugging.GroupOptions", "Tarnwick.Core.Runtime",
                     {"None", 0}, {"Horizontal", 1}, {"Vertical", 2}, {"Expandable", 4}, {"Borderless", 8})
ENGINE_REGISTER(ContentProvider, "Tarnwick.Core.Runtime.Debugging.ContentProvider", "Tarnwick.Core.Runtime",
                .Field("_additionalProviderStyle", &ContentProvider::_additionalProviderStyle))

// --- groups ---

GroupElement::GroupElement(GroupOptions options) {
  auto content = std::make_shared<UI::VisualElement>();
  content->SetName("ContentContainer");
  Build(options, std::move(content));
}

GroupElement::GroupElement(GroupOptions options, ScrollableTag) {
  auto scroll = std::make_shared<UI::ScrollView>(UI::ScrollViewMode::Vertical);
  scroll->SetName("ContentContainer");
  Build(options, std::move(scroll));
}

GroupElement::GroupElement(GroupOptions options, const std::string& label) : GroupElement(options) {
  if (_expander) {
    _expander->SetText(label);
  } else {
    auto title = std::make_shared<UI::Label>(label);
    title->SetName("Label");
    title->AddToClassList(StyleClasses::groupTitle);
    HierarchyInsert(0, title);
  }
  if (label.empty()) AddToClassList(StyleClasses::noTitle);
  SetName("Group" + label);
}

void GroupElement::Build(GroupOptions options, std::shared_ptr<UI::VisualElement> content) {
  SetName("Group");
  AddToClassList(StyleClasses::group);
  _contentContainer = std::move(content);
  if (HasOption(options, GroupOptions::Expandable)) {
    _expander = std::make_shared<UI::Foldout>();
    _expander->SetName("Expander");
    _expander->AddToClassList(StyleClasses::expander);
    _expander->SetValue(true);
    HierarchyAdd(_expander);
    _expander->Add(_contentContainer);
  } else {
    HierarchyAdd(_contentContainer);
  }
  if (HasOption(options, GroupOptions::Vertical)) _contentContainer->AddToClassList(StyleClasses::verticalGroup);
  if (HasOption(options, GroupOptions::Horizontal)) _contentContainer->AddToClassList(StyleClasses::horizontalGroup);
  if (HasOption(options, GroupOptions::Borderless)) {
    AddToClassList(StyleClasses::borderless);
    AddToClassList(StyleClasses::noTitle);
  }
}

ScrollableGroupElement::ScrollableGroupElement()
    : GroupElement(GroupOptions::Vertical | GroupOptions::Borderless, ScrollableTag{}) {}

// --- provider ---

ContentProvider::ContentProvider() = default;

std::shared_ptr<GroupElement> ContentProvider::CreteMainGroupElement() { return std::make_shared<ScrollableGroupElement>(); }

void ContentProvider::CreateProvider(DebugPanel& panel, std::shared_ptr<GroupElement>& group,
                                     std::shared_ptr<TabElement>& tab) {
  _linkedDebugPanel = Engine::Ref<DebugPanel>(&panel);
  _mainGroup = CreteMainGroupElement();
  _mainGroup->AddToClassList(StyleClasses::mainGroup);
  _mainGroup->geometryChanged.Add(this, [this](const UI::GeometryChangedEvent&) { UpdateEnableState(); });
  panel.onEnableStateChanged.Add(this, [this](bool) { UpdateEnableState(); });
  TryAddAdditionalGroup(*_mainGroup);
  tab = std::make_shared<TabElement>(GetTabName(), _mainGroup);
  CreatingTabElement(*tab);
  group = _mainGroup;
}

void ContentProvider::UpdateEnableState() {
  DebugPanel* panel = _linkedDebugPanel.Get();
  const bool shown = _mainGroup && _mainGroup->resolvedStyle().display != UI::DisplayStyle::None &&
                     !_mainGroup->ClassListContains(StyleClasses::hidden) && panel && panel->IsEnabledPanel();
  if (shown == _enableState) return;
  _enableState = shown;
  onEnableStateChanged.Raise(shown);
  if (shown) OnPanelEnabled();
  else OnPanelDisabled();
}

void ContentProvider::AddElement(std::shared_ptr<UI::VisualElement> element) {
  if (GroupElement* group = GetCurrentGroup()) group->AddContent(std::move(element));
}

void ContentProvider::TryAddAdditionalGroup(UI::VisualElement& element) const {
  if (_additionalProviderStyle) element.AddStyleSheet(_additionalProviderStyle);
}

GroupElement* ContentProvider::GetCurrentGroup() const {
  return _groupsStack.empty() ? _mainGroup.get() : _groupsStack.back().get();
}

std::shared_ptr<UI::Button> ContentProvider::AddButton(const std::string& text, std::function<void()> onPress) {
  auto button = std::make_shared<UI::Button>(text);
  button->AddToClassList(StyleClasses::button);
  if (onPress) button->clicked.Add(this, std::move(onPress));
  AddElement(button);
  return button;
}

std::shared_ptr<UI::RepeatButton> ContentProvider::AddRepeatButton(const std::string& text, std::function<void()> onPress,
                                                                   float delay, float interval) {
  auto button = std::make_shared<UI::RepeatButton>(std::move(onPress), static_cast<std::int64_t>(delay * 1000.f),
                                                   static_cast<std::int64_t>(interval * 1000.f));
  button->SetText(text);
  button->AddToClassList(StyleClasses::button);
  AddElement(button);
  return button;
}

std::shared_ptr<UI::Toggle> ContentProvider::AddToggle(const std::string& text, bool defaultValue,
                                                       std::function<void(bool)> onChange) {
  auto toggle = std::make_shared<UI::Toggle>(text);
  toggle->AddToClassList(StyleClasses::toggle);
  toggle->SetValueWithoutNotify(defaultValue);
  if (onChange) toggle->valueChanged.Add(this, std::move(onChange));
  AddElement(toggle);
  return toggle;
}

std::shared_ptr<UI::DropdownField> ContentProvider::AddDropdown(const std::string& label,
                                                                std::function<std::vector<std::string>()> choicesGetter,
                                                                std::function<void(std::int32_t)> onChange,
                                                                std::int32_t defaultIndex) {
  auto dropdown = std::make_shared<UI::DropdownField>(label);
  dropdown->AddToClassList(StyleClasses::dropdown);
  if (choicesGetter) dropdown->choices = choicesGetter();
  // The choices are read again each time the field is pressed.
  std::weak_ptr<UI::DropdownField> weak = dropdown;
  dropdown->pointerDown.Add(this, [weak, choicesGetter](UI::PointerEvent&) {
    if (auto d = weak.lock(); d && choicesGetter) d->choices = choicesGetter();
  });
  dropdown->SetIndexWithoutNotify(defaultIndex);
  if (onChange) dropdown->valueChanged.Add(this, std::move(onChange));
  AddElement(dropdown);
  return dropdown;
}

std::shared_ptr<UI::Label> ContentProvider::AddLabel(const std::string& text) {
  auto label = std::make_shared<UI::Label>(text);
  AddElement(label);
  return label;
}

std::shared_ptr<UI::VisualElement> ContentProvider::AddFlexGrowSpace(float flexGrow) {
  auto space = std::make_shared<UI::VisualElement>();
  space->style().flexGrow = flexGrow;
  AddElement(space);
  return space;
}

GroupElement* ContentProvider::BeginGroup(GroupOptions options, const std::string& groupName, bool expanded) {
  auto group = std::make_shared<GroupElement>(options, groupName);
  if (group->expander()) group->SetExpanded(expanded);
  AddElement(group);
  _groupsStack.push_back(group);
  return group.get();
}

GroupElement* ContentProvider::BeginGroup(GroupOptions options, bool expanded) {
  auto group = std::make_shared<GroupElement>(options);
  if (group->expander()) group->SetExpanded(expanded);
  AddElement(group);
  _groupsStack.push_back(group);
  return group.get();
}

GroupElement* ContentProvider::EndGroup() {
  if (_groupsStack.empty()) {
    Engine::Debug::LogError("EndGroup called more times than BeginGroup", this);
    return nullptr;
  }
  GroupElement* group = _groupsStack.back().get();
  _groupsStack.pop_back();
  // Still owned by its parent group.
  return group;
}

bool ContentProvider::CheckGroupsClosed() const {
  if (_groupsStack.empty()) return true;
  Engine::Debug::LogError("EndGroup called less times than BeginGroup", this);
  return false;
}

}  // namespace Tarnwick::Core::Runtime::Debugging
