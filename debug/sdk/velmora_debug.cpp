/*
 * Builds the debug menu from its templates, switches between its tabs and adds elements to its
 * pages. The first Instance() call loads the templates and has DebugBuilder walk the tab
 * configuration, leaving button rows grouped by level and pages keyed by leaf label. OpenTab turns
 * a label into a path and uses those two maps to choose what is visible. The Create functions
 * share one route: find the leaf's page, find or create the section, copy the template into it,
 * then set the element up. Failures are logged or skipped and leave the pointers null, so later
 * steps test for null before going on.
 */
#include "debug/sdk/velmora_debug.hpp"

#include <algorithm>

#include "engine/player.hpp"
#include "engine/resources.hpp"
#include "integrations/sdk/velmora.hpp"

namespace VelmoraSDK::Module::Debug::DebugCore {

using Configuration::DebugConfig;
using Configuration::DebugConstants;
using Configuration::DebugObjects;
using Configuration::TabConfig;

namespace {
// A function-local static is constructed on the first call, so code running during static
// initialization can reach it too. The pointer is empty before the first Instance() and after
// Reset().
std::unique_ptr<VelmoraSDKDebug>& Slot() {
  static std::unique_ptr<VelmoraSDKDebug> instance;
  return instance;
}

// Prefers the area assigned in the template and falls back to the component's own transform. The
// fallback is dereferenced unchecked, so it must not be null.
Engine::Transform* TransformOf(const Engine::Ref<Engine::UI::RectTransform>& area, const Engine::Component* fallback) {
  if (Engine::UI::RectTransform* rect = area.Get()) return rect->transform();
  return fallback->transform();
}

std::string NoMenuData(std::string_view tab) {
  return "No menu data for tab " + std::string(tab) + "! Please check DebugConfig configuration";
}
}  // namespace

ENGINE_STATIC_RESET(&VelmoraSDKDebug::Reset)

// --- building ---------------------------------------------------------------------------

DebugBuilder::DebugBuilder(const DebugConfig& debugConfig, DebugObjects* debugObjects)
    : _debugConfig(debugConfig), _debugObjects(debugObjects) {}

// The entry is made before the core view and does not depend on it: when the view fails, the entry
// stays, but no tab tree, rows or pages are made.
void DebugBuilder::BuildMenu() {
  DebugObjects* objects = _debugObjects.Get();
  if (!objects) return;
  _entry = DebugObjects::Spawn<DebugPanel::DebugEntry>(objects->DebugEntry(), nullptr, "_debugEntry");
  if (DebugPanel::DebugEntry* entry = _entry.Get()) Engine::DontDestroyOnLoad(entry->gameObject());
  _coreView = DebugObjects::Spawn<DebugPanel::DebugCoreView>(objects->DebugCoreView(), nullptr, "_debugCoreView");
  DebugPanel::DebugCoreView* view = _coreView.Get();
  if (!view) return;
  Engine::DontDestroyOnLoad(view->gameObject());
  _root = Tab::Create(_debugConfig.Config());
  CreateSubTabs(_root, _debugConfig.Config());
}

// Calls itself down the configuration tree. A tab without sub-tabs gets a page; any other gets a
// row of buttons, then its children are handled in turn.
void DebugBuilder::CreateSubTabs(const std::shared_ptr<Tab>& tab, const TabConfig& config) {
  DebugObjects* objects = _debugObjects.Get();
  DebugPanel::DebugCoreView* view = _coreView.Get();
  if (!objects || !view) return;
  if (config.SubTabs.empty()) {
    auto* content = DebugObjects::Spawn<DebugPanel::TabContent>(
        objects->TabContent(), TransformOf(view->_contentParent, view), "_tabContent");
    if (!content) return;
    content->gameObject()->SetActive(false);
    // Pages are found by label alone, so leaf labels must be unique: a second leaf with the same
    // label would replace the first one's entry.
    _content[config.Label] = content;
    return;
  }
  // Without a row the buttons are missing, but the pages below still exist.
  auto* panel = DebugObjects::Spawn<DebugPanel::DebugTabPanel>(objects->DebugTabPanel(),
                                                               TransformOf(view->_tabsParent, view), "_debugTabPanel");
  if (panel) {
    panel->gameObject()->SetName(config.Label + "Panel");
    panel->SetParentTab(tab);
    panel->SetResources(objects->TabView());
    panel->gameObject()->SetActive(false);
    std::vector<std::string> path;
    DebugConfig::TryGetPathToOption(config.Label, _debugConfig.Config(), path);
    // The level is the position of this tab's own label, not the path's length, because the path
    // to an inner tab runs on to a leaf. With the path Root, A, B, the row of A gets level 1 and
    // the row of Root level 0.
    const auto level = std::find(path.begin(), path.end(), config.Label) - path.begin();
    _tabLevels[static_cast<int>(level)].emplace_back(panel);
  }
  for (const TabConfig& sub : config.SubTabs) {
    // The panel is null here when the row could not be made; the child tab is still created with
    // it.
    const std::shared_ptr<Tab>& child = tab->AddSubTab(Tab::Create(sub, panel));
    CreateSubTabs(child, sub);
  }
}

VelmoraSDKDebug::VelmoraSDKDebug() = default;

// Returns the existing menu or builds it. The caller gets a reference into the slot, which ends
// with Reset().
VelmoraSDKDebug& VelmoraSDKDebug::Instance() {
  std::unique_ptr<VelmoraSDKDebug>& slot = Slot();
  if (slot) return *slot;
  // Stored before it builds, so code reached while building finds it.
  slot.reset(new VelmoraSDKDebug());
  VelmoraSDKDebug& debug = *slot;
  debug._debugObjects = Engine::Resources::Load<DebugObjects>(DebugConstants::DebugObjectsResourcesPath);
  if (!debug._debugObjects) {
    Velmora::Logger().LogError("No debug objects in resources " + std::string(DebugConstants::DebugObjectsResourcesPath));
    // The instance stays in the slot without a builder, so loading is not tried again until
    // Reset(). OpenTab then does nothing, and the Create functions log an error and add no
    // element.
    return debug;
  }
  // The builder keeps a reference to _debugConfig, not a copy. The member is declared before
  // _debugBuilder and so is destroyed after it; keep that order.
  debug._debugBuilder = std::make_unique<DebugBuilder>(debug._debugConfig, debug._debugObjects.Get());
  debug._debugBuilder->BuildMenu();
  if (DebugPanel::DebugCoreView* view = debug._debugBuilder->CoreView()) {
    debug.OpenTab(DebugConfig::Modules);
    // OpenTab ends with UpdateContainer(1), so this call has to follow it for 2 to be the last
    // value the view receives.
    view->UpdateContainer(2);
    debug.SetDebugActive(false);
  }
  return debug;
}

// Destroys the singleton, so references taken from Instance() are no longer valid. The next
// Instance() call builds a new menu.
void VelmoraSDKDebug::Reset() { Slot().reset(); }

// --- tabs -------------------------------------------------------------------------------

void VelmoraSDKDebug::OpenTab(std::string_view label) {
  // _activeTab holds a leaf's label, so asking for the leaf already open ends here, while asking
  // for an inner tab goes on to look up its path.
  if (label == _activeTab || !_debugBuilder) return;
  if (!DebugConfig::TryGetPathToOption(label, _debugConfig.Config(), _path)) {
    Velmora::Logger().LogError("No tab " + std::string(label) + " in the debug menu");
    return;
  }
  const auto& levels = _debugBuilder->TabLevels();
  for (std::size_t level = 0; level < levels.size() && level < _path.size(); ++level) {
    const auto row = levels.find(static_cast<int>(level));
    if (row == levels.end()) continue;
    for (const Engine::Ref<DebugPanel::DebugTabPanel>& ref : row->second) {
      DebugPanel::DebugTabPanel* panel = ref.Get();
      if (!panel) continue;
      // A row belongs to the path when its parent tab is the path's entry at that level. For Root,
      // A, B, level 0 shows Root's row with A marked and level 1 shows A's row with B marked;
      // other rows on those levels are hidden.
      const bool shown = panel->Parent && panel->Parent->Label() == _path[level];
      panel->gameObject()->SetActive(shown);
      // When the path has no entry after this level, an empty view is passed instead of reading
      // past the end.
      if (shown) panel->SetTabActive(level + 1 < _path.size() ? std::string_view(_path[level + 1]) : std::string_view());
    }
  }
  const auto& content = _debugBuilder->Content();
  // Must run before _activeTab is overwritten, since it finds the old page by that label. On the
  // first call the label is NoActiveTab, and a lookup that finds nothing is simply skipped.
  if (const auto previous = content.find(_activeTab); previous != content.end())
    if (DebugPanel::TabContent* page = previous->second.Get()) page->gameObject()->SetActive(false);
  // Takes the end of the path rather than the requested label, so opening an inner tab records the
  // leaf it led to.
  _activeTab = _path.back();
  if (const auto target = content.find(_activeTab); target != content.end())
    if (DebugPanel::TabContent* page = target->second.Get()) page->gameObject()->SetActive(true);
  if (DebugPanel::DebugCoreView* view = _debugBuilder->CoreView()) view->UpdateContainer(1);
}

void VelmoraSDKDebug::SetDebugActive(bool active) {
  if (Engine::SceneObject* object = DebugObject()) object->SetActive(active);
}

// Null when either the builder or the core view is absent, which makes SetDebugActive do nothing
// in those cases.
Engine::SceneObject* VelmoraSDKDebug::DebugObject() const {
  DebugPanel::DebugCoreView* view = _debugBuilder ? _debugBuilder->CoreView() : nullptr;
  return view ? view->gameObject() : nullptr;
}

void VelmoraSDKDebug::UpdateTab(std::string_view label) {
  DebugPanel::TabContent* page = nullptr;
  // The map compares with std::less<>, so a string_view can be looked up without building a
  // string.
  if (_debugBuilder)
    if (const auto it = _debugBuilder->Content().find(label); it != _debugBuilder->Content().end()) page = it->second.Get();
  if (!page) {
    Velmora::Logger().LogError(NoMenuData(label));
    return;
  }
  for (const auto& [name, ref] : page->ContentSections)
    if (DebugPanel::ContentSection* section = ref.Get()) section->UpdateElements();
}

// --- the element factory ----------------------------------------------------------------

DebugPanel::ContentSection* VelmoraSDKDebug::GetContainerForElement(std::string_view tab, std::string_view section) {
  DebugPanel::TabContent* page = nullptr;
  if (_debugBuilder)
    if (const auto it = _debugBuilder->Content().find(tab); it != _debugBuilder->Content().end()) page = it->second.Get();
  if (!page) {
    Velmora::Logger().LogError(NoMenuData(tab));
    return nullptr;
  }
  // An entry whose section no longer exists gives null here and falls through, so the section is
  // made again.
  if (const auto it = page->ContentSections.find(section); it != page->ContentSections.end())
    if (DebugPanel::ContentSection* existing = it->second.Get()) return existing;
  // Without the templates asset an empty reference is passed, so Spawn reports the missing
  // template and returns null.
  auto* created = DebugObjects::Spawn<DebugPanel::ContentSection>(
      _debugObjects.Get() ? _debugObjects->ContentSection() : Engine::Ref<Engine::Prefab>(),
      TransformOf(page->_contentParent, page), "_contentSection");
  if (!created) return nullptr;
  created->SetLabel(section);
  // insert_or_assign rather than insert, because a dead entry under the same name has to be
  // replaced by the new section.
  page->ContentSections.insert_or_assign(std::string(section), created);
  return created;
}

// Defined in this source file, so it can be instantiated only here. The member pointer picks the
// template from the asset, and templateName is the name shown in errors; the two must be given as
// a matching pair.
template <typename T>
T* VelmoraSDKDebug::CreateElement(std::string_view tab, std::string_view section,
                                  Engine::Ref<Engine::Prefab> DebugObjects::*field, std::string_view templateName) {
  DebugPanel::ContentSection* target = GetContainerForElement(tab, section);
  DebugObjects* objects = _debugObjects.Get();
  if (!target || !objects) return nullptr;
  // A section without a container takes the element directly under its own transform.
  Engine::Transform* parent = target->Container() ? target->Container()->transform() : target->transform();
  return DebugObjects::Spawn<T>(objects->*field, parent, templateName);
}

void VelmoraSDKDebug::CreateButton(std::string_view tab, std::string_view section, std::string_view label,
                                   Check autoUpdate, Check activityCheck, std::function<void()> onClick) {
  auto* button = CreateElement<DebugElements::DebugButton>(tab, section, &DebugObjects::_debugButton, "_debugButton");
  if (!button) return;
  button->InitUpdate(std::move(autoUpdate), std::move(activityCheck));
  button->Init(label, std::move(onClick));
}

void VelmoraSDKDebug::CreateSlider(std::string_view tab, std::string_view section, std::string_view label,
                                   const DebugElements::Base::SliderSetup& setup, Check autoUpdate, Check activityCheck,
                                   std::function<void(float)> onValueChanged) {
  auto* slider = CreateElement<DebugElements::DebugSlider>(tab, section, &DebugObjects::_debugSlider, "_debugSlider");
  if (!slider) return;
  // The activity function is copied here and moved only in the Init call below, because both need
  // it. Moving it here would leave Init with an unspecified function.
  slider->InitUpdate(std::move(autoUpdate), activityCheck);
  // Range and start value go in before Init, which shows the slider's current value.
  slider->SetupSlider(setup);
  slider->Init(label, std::move(activityCheck), std::move(onValueChanged));
}

void VelmoraSDKDebug::CreateInfo(std::string_view tab, std::string_view section, std::string_view label,
                                 std::string_view info) {
  auto* element = CreateElement<DebugElements::DebugInfo>(tab, section, &DebugObjects::_debugInfo, "_debugInfo");
  // InitUpdate is not called for fixed text, so the element has no functions to follow.
  if (element) element->DisplayInfo(label, info);
}

void VelmoraSDKDebug::CreateInfo(std::string_view tab, std::string_view section, std::string_view label,
                                 std::function<std::string()> info, Check isUpdateNeeded) {
  auto* element = CreateElement<DebugElements::DebugInfo>(tab, section, &DebugObjects::_debugInfo, "_debugInfo");
  if (!element) return;
  // The info function has to be in place before InitUpdate, which applies the activity at once and
  // thereby takes the text again.
  element->DisplayInfo(label, std::move(info));
  // The constant true only triggers that refresh, as DebugInfo ignores the value. How often it
  // repeats is decided by isUpdateNeeded.
  element->InitUpdate(std::move(isUpdateNeeded), [] { return true; });
}

void VelmoraSDKDebug::CreateToggle(std::string_view tab, std::string_view section, std::string_view label, bool initial,
                                   Check autoUpdate, Check activityCheck, std::function<void(bool)> onToggle) {
  auto* toggle = CreateElement<DebugElements::DebugToggle>(tab, section, &DebugObjects::_debugToggle, "_debugToggle");
  if (!toggle) return;
  toggle->InitUpdate(std::move(autoUpdate), std::move(activityCheck));
  // Comes after InitUpdate, which already applies the activity function's result, so the label and
  // initial state are handed over last.
  toggle->SetStatus(label, initial);
  toggle->SetToggleAction(std::move(onToggle));
}

void VelmoraSDKDebug::CreateStatus(std::string_view tab, std::string_view section, std::string_view label, bool initial,
                                   Check autoUpdate, Check activityCheck) {
  auto* status = CreateElement<DebugElements::DebugStatus>(tab, section, &DebugObjects::_debugStatus, "_debugStatus");
  if (!status) return;
  status->InitUpdate(std::move(autoUpdate), std::move(activityCheck));
  status->SetStatus(label, initial);
}

void VelmoraSDKDebug::CreateDropdown(std::string_view tab, std::string_view section, std::string_view label,
                                     const std::vector<std::string>& options, int initialIndex,
                                     std::function<void(int)> onSelect) {
  // A dropdown is a plain component without activity functions, so there is no InitUpdate step and
  // UpdateActivity does not exist for it.
  auto* dropdown =
      CreateElement<DebugElements::DebugDropdown>(tab, section, &DebugObjects::_debugDropdown, "_debugDropdown");
  if (dropdown) dropdown->Init(label, options, initialIndex, std::move(onSelect));
}

void VelmoraSDKDebug::CreateInputField(std::string_view tab, std::string_view section, std::string_view label,
                                       std::string_view initialText,
                                       std::function<void(const std::string&)> onChanged) {
  auto* field =
      CreateElement<DebugElements::DebugInputField>(tab, section, &DebugObjects::_debugInputField, "_debugInputField");
  // Like the dropdown, an input field follows no state, and Init is its whole setup. When the copy
  // failed, the action is dropped with the call.
  if (field) field->Init(label, initialText, std::move(onChanged));
}

}  // namespace VelmoraSDK::Module::Debug::DebugCore
