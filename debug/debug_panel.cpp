#include "debug/debug_panel.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "debug/content_provider.hpp"
#include "debug/logger_provider.hpp"
#include "engine/application.hpp"
#include "engine/log.hpp"
#include "engine/routine.hpp"
#include "engine/ui/screen.hpp"

namespace Tarnwick::Core::Runtime::Debugging {

ENGINE_REGISTER_ENUM(SafeAreaZone, "Tarnwick.Core.Runtime.Debugging.SafeAreaZone", "Tarnwick.Core.Runtime",
                     {"Top", 0}, {"Bottom", 1})
ENGINE_REGISTER(BaseSettings, "Tarnwick.Core.Runtime.Debugging.DebugPanel+BaseSettings", "Tarnwick.Core.Runtime",
                .Field("hideButton", &BaseSettings::hideButton)
                .Field("activateWithMultitouch", &BaseSettings::activateWithMultitouch)
                .Field("_firstProvider", &BaseSettings::_firstProvider)
                .Field("hideAtStart", &BaseSettings::hideAtStart))
ENGINE_REGISTER(BindingSettings, "Tarnwick.Core.Runtime.Debugging.DebugPanel+BindingSettings", "Tarnwick.Core.Runtime",
                .Field("_bindingName", &BindingSettings::_bindingName)
                .Field("_allowToCreateNewGroups", &BindingSettings::_allowToCreateNewGroups))
ENGINE_REGISTER(DebugPanel, "Tarnwick.Core.Runtime.Debugging.DebugPanel", "Tarnwick.Core.Runtime",
                .Field("_baseSettings", &DebugPanel::_baseSettings)
                .Field("_useStaticBinding", &DebugPanel::_useStaticBinding)
                .Field("_bindingSettings", &DebugPanel::_bindingSettings)
                .Field("_defaultStyleSheet", &DebugPanel::_defaultStyleSheet)
                .Field("_defaultWidgetsStyleSheet", &DebugPanel::_defaultWidgetsStyleSheet)
                .Field("_treeAsset", &DebugPanel::_treeAsset))
ENGINE_REGISTER(SerializableMethodInfo, "Tarnwick.Core.Runtime.SerializableMethodInfo", "Tarnwick.Core.Runtime",
                .Field("assembly", &SerializableMethodInfo::assembly)
                .Field("type", &SerializableMethodInfo::type)
                .Field("method", &SerializableMethodInfo::method))
ENGINE_REGISTER(DebugPanelProjectSettings, "Tarnwick.Core.Runtime.Debugging.DebugPanelProjectSettings",
                "Tarnwick.Core.Runtime", .Field("_staticBindedMethods", &DebugPanelProjectSettings::_staticBindedMethods))

ENGINE_UI_ELEMENT("SideMenu", SideMenu)
ENGINE_UI_ELEMENT("ContentsHeader", ContentsHeader)

namespace {
const char* ZoneName(SafeAreaZone zone) { return zone == SafeAreaZone::Top ? "Top" : "Bottom"; }

Engine::Routine CallAtEndOfFrame(std::function<void()> action) {
  co_await Engine::EndOfFrame{};
  action();
}
}  // namespace

// --- side menu ---

UI::VisualElement* SideMenu::Content() {
  if (!_contentLooked) {
    _contentLooked = true;
    if (auto found = Q("SidePanelContent")) _content = found;
  }
  return _content.lock().get();
}

void SideMenu::ToggleMenu() {
  _isMenuOpened = !_isMenuOpened;
  style().left = UI::Length::Px(_isMenuOpened ? 0.f : -resolvedStyle().width);
  onVisibleChanged.Raise(_isMenuOpened);
}

void SideMenu::RegisterCancelButton(const std::shared_ptr<UI::Button>& button) {
  if (!button) return;
  button->visible = false;
  std::weak_ptr<UI::Button> weakButton = button;
  button->clicked.Add([this] {
    auto toggle = [this] { ToggleMenu(); };
    if (deferToEndOfFrame) deferToEndOfFrame(toggle);
    else toggle();
  });
  onVisibleChanged.Add([weakButton](bool open) {
    if (auto b = weakButton.lock()) b->visible = open;
  });
}

// --- header ---

ContentsHeader::ContentsHeader()
    : left_(std::make_shared<UI::VisualElement>()), right_(std::make_shared<UI::VisualElement>()) {
  style().flexDirection = UI::FlexDirection::Row;
  left_->SetName("LeftZone");
  right_->SetName("RightZone");
  right_->style().flexDirection = UI::FlexDirection::Row;
  HierarchyAdd(left_);
  HierarchyAdd(right_);
}

// --- tabs ---

TabElement::TabElement(std::string labelText, std::shared_ptr<UI::VisualElement> content)
    : _content(std::move(content)) {
  SetName("Tab" + labelText);
  AddToClassList(StyleClasses::tab);
  HierarchyAdd(std::make_shared<UI::Label>(std::move(labelText)));
  clicked.Add([this] {
    if (!Selected()) Select();
  });
}

void TabElement::Select() {
  if (auto* p = parent()) {
    for (auto& sibling : p->hierarchyChildren()) {
      auto* tab = dynamic_cast<TabElement*>(sibling.get());
      if (tab && tab != this && tab->Selected()) {
        tab->Deselect();
        break;
      }
    }
  }
  AddToClassList(StyleClasses::selectedTab);
  if (_content) {
    _content->RemoveFromClassList(StyleClasses::hidden);
    _content->SetEnabled(true);
  }
  onSelect.Raise();
}

void TabElement::Deselect() {
  RemoveFromClassList(StyleClasses::selectedTab);
  if (_content) {
    _content->AddToClassList(StyleClasses::hidden);
    _content->SetEnabled(false);
  }
  onDeselect.Raise();
}

std::vector<std::shared_ptr<TabElement>> TabElement::GetTabs(UI::VisualElement& tabsRoot) {
  std::vector<std::shared_ptr<TabElement>> tabs;
  for (auto& tab : tabsRoot.Query<TabElement>())
    if (tab.get() != &tabsRoot) tabs.push_back(tab);
  return tabs;
}

std::shared_ptr<TabElement> TabElement::FirstOrDefault(UI::VisualElement& tabsRoot, const std::string& tabName) {
  for (auto& tab : GetTabs(tabsRoot))
    if (tab->name() == "Tab" + tabName) return tab;
  return nullptr;
}

void TabElement::Initialize(UI::VisualElement& tabsRoot, const std::shared_ptr<TabElement>& selectedTab) {
  const auto tabs = GetTabs(tabsRoot);
  for (auto& tab : tabs) tab->Deselect();
  if (selectedTab) selectedTab->Select();
  else if (!tabs.empty()) tabs.front()->Select();
}

// --- panel ---

ContentProvider* DebugPanel::LoggerProviderComponent() const { return _loggerProvider.Get(); }

DebugPanel::DebugPanel() {
  _safeAreaModifiers[SafeAreaZone::Top];
  _safeAreaModifiers[SafeAreaZone::Bottom];
}

bool DebugPanel::Q(const std::string& name, std::shared_ptr<UI::VisualElement>& out) {
  auto* doc = _uiDocument.Get();
  out = doc ? doc->rootVisualElement().Q(name) : nullptr;
  if (!out) Engine::Debug::LogError("Query element with name " + name + " not found", this);
  return out != nullptr;
}

template <typename T>
bool DebugPanel::Q(const std::string& name, std::shared_ptr<T>& out) {
  auto* doc = _uiDocument.Get();
  out = doc ? doc->rootVisualElement().template Q<T>(name) : nullptr;
  if (!out)
    Engine::Debug::LogError(fmt::format("Query element with name {0} and type {1} not found", name, T::kTypeName), this);
  return out != nullptr;
}

void DebugPanel::AtEndOfFrame(std::function<void()> action) { StartCoroutine(CallAtEndOfFrame(std::move(action))); }

void DebugPanel::OnEnable() {
  // The tree is completed once: a second enable keeps what the first built.
  if (_initialized) return;
  _initialized = true;
  Initialize();
}

void DebugPanel::Initialize() {
  _uiDocument = Engine::Ref<UI::UIDocument>(gameObject()->GetComponent<UI::UIDocument>());
  _loggerProvider = Engine::Ref<ContentProvider>(gameObject()->GetComponent<LoggerProvider>());
  for (ContentProvider* p : gameObject()->GetComponents<ContentProvider>())
    _contentProviders.push_back(Engine::Ref<ContentProvider>(p));
  UI::UIDocument* doc = _uiDocument.Get();
  if (!doc) {
    Engine::Debug::LogError("DebugPanel needs a UIDocument on its object", this);
    return;
  }
  UI::VisualElement& root = doc->rootVisualElement();
  UI::VisualElement* top = root.parent();

  CreateSafeAreaZones(root);

  _widgetsParent = std::make_shared<UI::VisualElement>();
  _widgetsParent->SetName(WIDGETS_PARENT_NAME);
  _widgetsParent->style().position = UI::Position::Absolute;
  _widgetsParent->style().width = UI::Length::Percent(100.f);
  _widgetsParent->style().height = UI::Length::Percent(100.f);
  _widgetsContent = std::make_shared<UI::VisualElement>();
  _widgetsContent->SetName("WidgetsContent");
  _widgetsContent->style().flexGrow = 1.f;
  _widgetsParent->HierarchyAdd(_widgetsContent);
  top->HierarchyInsert(0, _widgetsParent);
  _widgetsParent->AddStyleSheet(_defaultWidgetsStyleSheet);
  _widgetsParent->pickingMode = UI::PickingMode::Ignore;
  _widgetsContent->pickingMode = UI::PickingMode::Ignore;
  CreateSafeAreaZones(*_widgetsParent);

  if (_defaultStyleSheet) top->AddStyleSheet(_defaultStyleSheet);
  root.AddToClassList(StyleClasses::debugPanelRoot);

  if (!Q("SideMenu", _sideMenu)) return;
  _sideMenu->AddToClassList(StyleClasses::background);
  // The menu may outlive the panel component: it reaches it through a handle.
  _sideMenu->deferToEndOfFrame = [self = Engine::Ref<DebugPanel>(this)](std::function<void()> action) {
    if (DebugPanel* panel = self.Get()) panel->AtEndOfFrame(std::move(action));
  };
  _sideMenu->onVisibleChanged.Add(this, [this](bool visible) {
    if (_contentParent) _contentParent->style().left = UI::Length::Px(visible ? _sideMenu->resolvedStyle().width : 0.f);
  });
  if (auto cancel = root.Q<UI::Button>("MenuCancelPlaceholder")) _sideMenu->RegisterCancelButton(cancel);

  if (!Q("ContentParent", _contentParent)) return;
  if (!Q("ContentContainer", _contentRoot)) return;
  _contentHeader = root.Q<ContentsHeader>("ContentHeader");
  if (!_contentHeader) return;

  _contentHeader->AddToClassList(StyleClasses::background);
  auto menuButton = std::make_shared<UI::Button>();
  menuButton->AddToClassList(StyleClasses::headerButton);
  menuButton->AddToClassList("dp-menu-button");
  menuButton->clicked.Add(this, [this] { _sideMenu->ToggleMenu(); });
  _contentHeader->HierarchyInsert(0, menuButton);
  auto closeButton = std::make_shared<UI::Button>();
  closeButton->AddToClassList(StyleClasses::headerButton);
  closeButton->AddToClassList("dp-close-button");
  closeButton->clicked.Add(this, [this] { ToggleDrawing(); });
  _contentHeader->HierarchyAdd(closeButton);

  std::stable_sort(_contentProviders.begin(), _contentProviders.end(),
                   [](const Engine::Ref<ContentProvider>& a, const Engine::Ref<ContentProvider>& b) {
                     return a->GetTabPriority() < b->GetTabPriority();
                   });
  UI::VisualElement* tabsRoot = _sideMenu->Content();
  for (auto& ref : _contentProviders) {
    ContentProvider* provider = ref.Get();
    if (!provider) continue;
    std::shared_ptr<GroupElement> group;
    std::shared_ptr<TabElement> tab;
    provider->CreateProvider(*this, group, tab);
    _tabElements[provider] = tab;
    _contentRoot->Add(group);
    group->SetEnabled(false);
    if (tabsRoot) tabsRoot->Add(tab);
    _sideMenu->RegisterCancelButton(tab);
    try {
      if (auto* internal = dynamic_cast<IInternalContentProvider*>(provider)) internal->PopulateInternalContent();
      provider->PopulateContent();
    } catch (...) {
      Engine::Debug::LogCurrentException(provider);
    }
  }

  std::shared_ptr<TabElement> first;
  if (_baseSettings._firstProvider.Enabled) {
    auto it = _tabElements.find(dynamic_cast<ContentProvider*>(_baseSettings._firstProvider.Value.Get()));
    if (it != _tabElements.end()) first = it->second;
  }
  if (tabsRoot) TabElement::Initialize(*tabsRoot, first);

  if (Engine::Application::isPlaying() && _baseSettings.hideAtStart) ToggleDrawing();
}

void DebugPanel::Update() {
  if (_baseSettings.activateWithMultitouch.Enabled) {
    if (_afterMultitouchFrames > 0) {
      --_afterMultitouchFrames;
    } else if (Engine::Input::touchCount() >= _baseSettings.activateWithMultitouch.Value) {
      ToggleDrawing();
      _afterMultitouchFrames = 20;
      return;
    }
  }
  if (_baseSettings.hideButton.Enabled && Engine::Input::GetKeyDown(_baseSettings.hideButton.Value)) ToggleDrawing();
}

void DebugPanel::ToggleDrawing() {
  UI::UIDocument* doc = _uiDocument.Get();
  if (!doc) return;
  UI::VisualElement& root = doc->rootVisualElement();
  _isEnabledPanel = !root.enabledSelf();
  root.SetEnabled(_isEnabledPanel);
  root.visible = _isEnabledPanel;
  if (_sideMenu && _sideMenu->IsMenuOpened()) _sideMenu->ToggleMenu();
  onEnableStateChanged.Raise(_isEnabledPanel);
}

std::map<SafeAreaZone, std::shared_ptr<UI::VisualElement>> DebugPanel::CreateSafeAreaZones(UI::VisualElement& parent) {
  std::map<SafeAreaZone, std::shared_ptr<UI::VisualElement>> zones;
  for (SafeAreaZone zone : {SafeAreaZone::Top, SafeAreaZone::Bottom}) {
    auto element = std::make_shared<UI::VisualElement>();
    element->SetName(std::string("SafeArea") + ZoneName(zone));
    element->pickingMode = UI::PickingMode::Ignore;
    element->style().height = UI::Length::Px(0.f);
    element->style().flexShrink = 0.f;
    if (zone == SafeAreaZone::Top) parent.HierarchyInsert(0, element);
    else parent.HierarchyAdd(element);
    zones[zone] = element;
  }
  _safeAreaElements.emplace_back(&parent, zones);
  // The screen's safe area, origin at the bottom left.
  const Engine::Rect area = Engine::Screen::safeArea();
  const float height = static_cast<float>(Engine::Screen::height());
  SetSafeAreaModifier(SafeAreaZone::Top, DefaultSafeAreaReason,
                      static_cast<std::int32_t>(std::nearbyint(height - area.height - area.y)));
  SetSafeAreaModifier(SafeAreaZone::Bottom, DefaultSafeAreaReason, static_cast<std::int32_t>(std::nearbyint(area.y)));
  return zones;
}

void DebugPanel::SetSafeAreaModifier(SafeAreaZone zone, const std::string& reason, std::int32_t size) {
  auto it = _safeAreaModifiers.find(zone);
  if (it == _safeAreaModifiers.end()) throw std::invalid_argument("Missing resolution data");
  it->second[reason] = size;
  UpdateZone(zone);
}

void DebugPanel::UpdateZone(SafeAreaZone zone) {
  if (zone != SafeAreaZone::Top && zone != SafeAreaZone::Bottom) throw std::invalid_argument("Missing resolution data");
  std::int64_t sum = 0;
  for (auto& [reason, size] : _safeAreaModifiers[zone]) sum += size;
  // A zero-high screen (a headless player without a size) reserves nothing.
  const double height = Engine::Screen::height();
  const double percent = height > 0.0 ? std::nearbyint(static_cast<double>(sum) / height * 100.0) : 0.0;
  for (auto& [parent, zones] : _safeAreaElements) {
    auto z = zones.find(zone);
    if (z != zones.end()) z->second->style().height = UI::Length::Percent(static_cast<float>(percent));
  }
}

}  // namespace Tarnwick::Core::Runtime::Debugging
