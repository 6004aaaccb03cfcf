#pragma once
// The in-game developer panel: it completes an authored document (safe-area
// zones, a widgets layer, the side menu, the header), turns every content
// provider on its object into a tab, and opens and closes by a multi-finger
// touch, a key, its close button or the open-panel widget.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "debug/style_classes.hpp"
#include "engine/component.hpp"
#include "engine/event.hpp"
#include "engine/input.hpp"
#include "engine/ui/document/ui_document.hpp"
#include "framework/core/optional.hpp"
#include "framework/core/project_settings_asset.hpp"

namespace Tarnwick::Core::Runtime::Debugging {

namespace UI = Engine::UIElements;
class ContentProvider;

// Something shown or hidden that others follow.
class IChangableEnableState {
 public:
  virtual ~IChangableEnableState() = default;
  virtual bool EnableState() const = 0;
  virtual Engine::Event<bool>& EnableStateChanged() = 0;
};

enum class SafeAreaZone : std::int32_t { Top = 0, Bottom = 1 };

class SideMenu final : public UI::VisualElement {
 public:
  static constexpr const char* kTypeName = "SideMenu";
  const char* typeName() const override { return kTypeName; }

  // "SidePanelContent" below the menu, looked up once.
  UI::VisualElement* Content();
  bool IsMenuOpened() const { return _isMenuOpened; }
  Engine::Event<bool> onVisibleChanged;
  void ToggleMenu();
  // Hidden while the menu is closed; a click closes the menu at the end of the frame.
  void RegisterCancelButton(const std::shared_ptr<UI::Button>& button);
  // How the menu defers to the end of the frame (set by the panel).
  std::function<void(std::function<void()>)> deferToEndOfFrame;

 private:
  std::weak_ptr<UI::VisualElement> _content;
  bool _contentLooked = false;
  bool _isMenuOpened = false;
};

class ContentsHeader final : public UI::VisualElement {
 public:
  static constexpr const char* kTypeName = "ContentsHeader";
  const char* typeName() const override { return kTypeName; }
  ContentsHeader();
  UI::VisualElement& LeftContainer() const { return *left_; }
  UI::VisualElement& RightContainer() const { return *right_; }

 private:
  std::shared_ptr<UI::VisualElement> left_, right_;
};

class TabElement final : public UI::Button {
 public:
  static constexpr const char* kTypeName = "TabElement";
  const char* typeName() const override { return kTypeName; }
  TabElement(std::string labelText, std::shared_ptr<UI::VisualElement> content);

  bool Selected() const { return ClassListContains(StyleClasses::selectedTab); }
  void Select();
  Engine::Event<> onSelect;
  Engine::Event<> onDeselect;
  UI::VisualElement* content() const { return _content.get(); }

  static std::vector<std::shared_ptr<TabElement>> GetTabs(UI::VisualElement& tabsRoot);
  static std::shared_ptr<TabElement> FirstOrDefault(UI::VisualElement& tabsRoot, const std::string& tabName);
  static void Initialize(UI::VisualElement& tabsRoot, const std::shared_ptr<TabElement>& selectedTab);

 private:
  void Deselect();
  std::shared_ptr<UI::VisualElement> _content;
};

struct BaseSettings {
  ENGINE_TYPE(BaseSettings)
 public:
  Optional<Engine::KeyCode> hideButton{true, Engine::KeyCode::Escape};
  Optional<std::int32_t> activateWithMultitouch{true, 3};
  // A provider component of the panel's object.
  Optional<Engine::Ref<Engine::Component>> _firstProvider{false, {}};
  bool hideAtStart = true;
};

struct BindingSettings {
  ENGINE_TYPE(BindingSettings)
 public:
  std::string _bindingName = "DebugPanel";
  bool _allowToCreateNewGroups = true;
};

class DebugPanel final : public Engine::Component, public IChangableEnableState {
  ENGINE_OBJECT(DebugPanel, Engine::Component)
 public:
  static constexpr const char* WIDGETS_PARENT_NAME = "WidgetsParent";
  static constexpr const char* DefaultSafeAreaReason = "default-safearea";

  DebugPanel();

  BaseSettings _baseSettings;
  bool _useStaticBinding = true;
  BindingSettings _bindingSettings;
  Engine::Ref<UI::StyleSheet> _defaultStyleSheet;
  Engine::Ref<UI::StyleSheet> _defaultWidgetsStyleSheet;
  Engine::Ref<UI::VisualTreeAsset> _treeAsset;

  UI::UIDocument* UIDocument() const { return _uiDocument.Get(); }
  ContentsHeader* GetContentsHeader() const { return _contentHeader.get(); }
  bool IsEnabledPanel() const { return _isEnabledPanel; }
  bool EnableState() const override { return _isEnabledPanel; }
  Engine::Event<bool>& EnableStateChanged() override { return onEnableStateChanged; }
  Engine::Event<bool> onEnableStateChanged;
  const std::map<ContentProvider*, std::shared_ptr<TabElement>>& TabElements() const { return _tabElements; }
  UI::VisualElement* WidgetsContent() const { return _widgetsContent.get(); }
  SideMenu* GetSideMenu() const { return _sideMenu.get(); }
  ContentProvider* LoggerProviderComponent() const;
  // The panel's providers in tab order (after initialisation).
  const std::vector<Engine::Ref<ContentProvider>>& ContentProviders() const { return _contentProviders; }
  bool initialized() const { return _initialized; }

  void ToggleDrawing();
  // Records or replaces the reservation and re-lays the zone. Throws for an unknown zone.
  void SetSafeAreaModifier(SafeAreaZone zone, const std::string& reason, std::int32_t size);

  // Calls the action at the end of this frame.
  void AtEndOfFrame(std::function<void()> action);

  void OnEnable() override;
  void Update() override;

 private:
  bool Q(const std::string& name, std::shared_ptr<UI::VisualElement>& out);
  template <typename T>
  bool Q(const std::string& name, std::shared_ptr<T>& out);
  std::map<SafeAreaZone, std::shared_ptr<UI::VisualElement>> CreateSafeAreaZones(UI::VisualElement& parent);
  void UpdateZone(SafeAreaZone zone);
  void Initialize();

  Engine::Ref<UI::UIDocument> _uiDocument;
  Engine::Ref<ContentProvider> _loggerProvider;
  std::shared_ptr<SideMenu> _sideMenu;
  std::shared_ptr<UI::VisualElement> _contentParent;
  std::shared_ptr<ContentsHeader> _contentHeader;
  std::shared_ptr<UI::VisualElement> _contentRoot;
  std::int32_t _afterMultitouchFrames = 0;
  std::map<ContentProvider*, std::shared_ptr<TabElement>> _tabElements;
  std::vector<Engine::Ref<ContentProvider>> _contentProviders;
  bool _isEnabledPanel = true;
  std::map<SafeAreaZone, std::map<std::string, std::int32_t>> _safeAreaModifiers;
  std::vector<std::pair<UI::VisualElement*, std::map<SafeAreaZone, std::shared_ptr<UI::VisualElement>>>>
      _safeAreaElements;
  std::shared_ptr<UI::VisualElement> _widgetsParent;
  std::shared_ptr<UI::VisualElement> _widgetsContent;
  bool _initialized = false;
};

// The panel's project settings: the statically bound methods.
struct SerializableMethodInfo {
  ENGINE_TYPE(SerializableMethodInfo)
 public:
  std::string assembly;
  std::string type;
  std::string method;
  friend bool operator==(const SerializableMethodInfo&, const SerializableMethodInfo&) = default;
};

class DebugPanelProjectSettings final
    : public Tarnwick::ProjectSettings::Runtime::ProjectSettingsAsset<DebugPanelProjectSettings> {
  ENGINE_OBJECT(DebugPanelProjectSettings, Tarnwick::ProjectSettings::Runtime::ProjectSettingsAssetBase)
 public:
  std::vector<SerializableMethodInfo> _staticBindedMethods;
};

}  // namespace Tarnwick::Core::Runtime::Debugging
