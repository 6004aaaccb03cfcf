/*
 * Declares the self-fitting label and a small hierarchy of floating widgets. WidgetElement turns
 * panel attachment into virtual hooks, DragableWidgetElement adds dragging on top, and the final
 * classes supply the content. Derived classes override the hooks and leave the event subscriptions
 * to the bases.
 */
#pragma once
// Widgets float over the game in the panel's widgets layer and stay while the
// panel is hidden: frame-rate counters and the draggable open-panel button.

#include <memory>

#include "binding/models/local_property.hpp"
#include "debug/debug_panel.hpp"

namespace Tarnwick::Core::Runtime::Debugging {

// A label that fits its font size to its width.
class LabelAutoFit final : public UI::Label {
 public:
  static constexpr const char* kTypeName = "LabelAutoFit";
  const char* typeName() const override { return kTypeName; }
  LabelAutoFit();
  void Fit();
};

namespace Widgets {

class WidgetElement : public UI::VisualElement {
 public:
  WidgetElement();

 protected:
  // Called when the element joins a panel. The counters subscribe here and undo it in OnDetached,
  // so the two must stay a matching pair.
  virtual void OnAttached() {}
  virtual void OnDetached() {}
};

class DragableWidgetElement : public WidgetElement {
 public:
  DragableWidgetElement();
  bool IsCaptured() const { return _isCaptured; }

 protected:
  // Runs for each pointer move during a drag, after the new position has been set.
  virtual void OnDragMove() {}
  virtual void OnDragEnd() {}

 private:
  // True between pointer down and pointer up. Move and up events outside that span are ignored.
  bool _isCaptured = false;
  // Pointer position relative to the widget's top left corner at the moment of the press.
  Engine::Vector2 _offset{0.f, 0.f};
  std::shared_ptr<UI::VisualElement> _additionalRaycastZone;
};

using IntProperty = MVVM::Runtime::IReadOnlyProperty<int>;

class MinimalisticFPSWidget final : public DragableWidgetElement {
 public:
  explicit MinimalisticFPSWidget(IntProperty& fps);
  ~MinimalisticFPSWidget() override;

 protected:
  void OnAttached() override;
  void OnDetached() override;

 private:
  void Show();
  std::shared_ptr<LabelAutoFit> _fpsLabel;
  // Not owned. The destructor still uses it, so the property has to outlive the widget.
  IntProperty& _fpsProperty;
  Engine::EventToken _token;
};

class ExtendedFPSWidget final : public DragableWidgetElement {
 public:
  ExtendedFPSWidget(IntProperty& fps, IntProperty& min, IntProperty& max, IntProperty& avg);
  ~ExtendedFPSWidget() override;

 protected:
  void OnAttached() override;
  void OnDetached() override;

 private:
  void Show();
  // Current, min, max and avg, in that order. _labels and _tokens use the same indices.
  IntProperty* _properties[4];
  std::shared_ptr<LabelAutoFit> _labels[4];
  Engine::EventToken _tokens[4];
};

class OpenDebugPanelWidget final : public DragableWidgetElement {
 public:
  explicit OpenDebugPanelWidget(DebugPanel& debugPanel);

 protected:
  void OnDragMove() override { _isCanToggle = false; }
  void OnDragEnd() override;

 private:
  // Checked at each use, so a panel that no longer resolves makes the click do nothing.
  Engine::Ref<DebugPanel> _debugPanel;
  // Cleared by any move during a drag, which is how a click is told from a drag.
  bool _isCanToggle = true;
};

}  // namespace Widgets
}  // namespace Tarnwick::Core::Runtime::Debugging
