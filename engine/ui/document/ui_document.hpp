#pragma once
// The UI document component: it builds an authored element tree into its own
// panel, feeds the panel the pointer (the mouse and the first touch) and lays
// the panel out once per frame, after every LateUpdate of order below it.
//
// An authored tree lists its elements flat, each naming its parent (none:
// the document's root element):
//   { "type": "Engine.UIElements.VisualTreeAsset", "fields": { "elements": [
//       { "type": "VisualElement", "name": "SideMenu", "parent": "", "classes": ["a"] }, ... ] } }
// Element types are the names registered with ElementFactory (built in:
// "VisualElement", "Label", "Button", "Image", "ScrollView").

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/asset.hpp"
#include "engine/component.hpp"
#include "engine/ui/document/controls.hpp"
#include "engine/ui/document/panel.hpp"

namespace Engine::UIElements {

struct ElementDesc {
  ENGINE_TYPE(ElementDesc)
 public:
  std::string type = "VisualElement";
  std::string name;
  std::string parent;  // name of an earlier element; empty for the root
  std::vector<std::string> classes;
  std::string text;
};

class VisualTreeAsset final : public Asset {
  ENGINE_OBJECT(VisualTreeAsset, Asset)
 public:
  std::vector<ElementDesc> elements;
  // Builds the elements below `root`. Unknown types, unknown parents and
  // repeated names beyond the limit are logged and skipped.
  void CloneTree(VisualElement& root) const;
};

class ElementFactory {
 public:
  using Make = std::function<std::shared_ptr<VisualElement>()>;
  static bool Register(std::string type, Make make);
  // None for an unknown type.
  static std::shared_ptr<VisualElement> Create(std::string_view type);
};

#define ENGINE_UI_ELEMENT(TypeName, Class)                                                            \
  [[maybe_unused]] static const bool ENGINE_CONCAT(engine_ui_element_, __COUNTER__) =                \
      ::Engine::UIElements::ElementFactory::Register(TypeName, [] { return std::make_shared<Class>(); });

class UIDocument final : public Component {
  ENGINE_OBJECT(UIDocument, Component)
 public:
  UIDocument();
  ~UIDocument() override;

  Ref<VisualTreeAsset> sourceAsset;
  // Whether the document reads the engine's pointer input each frame.
  bool readsInput = true;

  // The document's root element (built on first use).
  VisualElement& rootVisualElement();
  Panel& panel() { return *panel_; }

  // Lays out at the size of the screen.
  void Layout();

  int ExecutionOrder() const override { return 10000; }
  void Update() override;
  void LateUpdate() override;

 private:
  void Build();
  std::unique_ptr<Panel> panel_;
  std::shared_ptr<VisualElement> root_;
  bool built_ = false;
  bool pointerHeld_ = false;
  Vector2 lastPointer_{0.f, 0.f};
};

}  // namespace Engine::UIElements
