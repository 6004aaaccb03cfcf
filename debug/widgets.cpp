/*
 * Implements a label that scales its font to its box, and floating widgets that can be dragged,
 * show frame rates or toggle the debug panel. The drag base handles pointer capture and movement,
 * and derived widgets react through its move and end hooks. The counters subscribe to their
 * properties when attached to a panel and unsubscribe when detached, so they redraw on value
 * changes and not every frame. The properties are held by reference or pointer and must outlive
 * the widgets.
 */
#include "debug/widgets.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/screen.hpp"

namespace Tarnwick::Core::Runtime::Debugging {

ENGINE_UI_ELEMENT("LabelAutoFit", LabelAutoFit)

LabelAutoFit::LabelAutoFit() {
  // Refits whenever the layout changes the label's box. The direct call below covers the time
  // before the first such event.
  geometryChanged.Add([this](const UI::GeometryChangedEvent&) { Fit(); });
  Fit();
}

void LabelAutoFit::Fit() {
  const auto& inlineWidth = style().width;
  // An inline width of exactly zero pixels leaves no room to fit into, so the font size is left as
  // it is.
  if (inlineWidth && inlineWidth->unit == UI::LengthUnit::Pixel && inlineWidth->value == 0.f) return;
  const UI::ResolvedStyle& r = resolvedStyle();
  // A copy, unlike the reference above, which would already read Auto once the next line has run.
  // The last line of the method puts this value back.
  const auto remembered = style().width;
  style().width = UI::Length::Auto();
  const Engine::Vector2 natural = UI::MeasureText(text(), r.fontSize);
  // Scales the text height by available width over text width. Text measuring 60 by 20 in a box
  // 130 wide with padding 5 on both sides gives 20 * 120 / 60 = 40. The floor of 1 on the divisor
  // covers empty text.
  float size = natural.y * (r.width - r.paddingLeft - r.paddingRight) / std::max(natural.x, 1.f);
  // The height limit is applied last, so it wins over the minimum of 1. In a box 30 high, the 40
  // above becomes 30.
  size = std::min(std::max(size, 1.f), r.height);
  const float rounded = std::nearbyint(size);
  if (rounded != std::nearbyint(natural.y)) style().fontSize = rounded;
  style().width = remembered;
}

namespace Widgets {

WidgetElement::WidgetElement() {
  // Subscribing in the constructor still reaches the derived overrides, because the lambdas make
  // the virtual call when the event fires and not here.
  attachedToPanel.Add([this] { OnAttached(); });
  detachedFromPanel.Add([this] { OnDetached(); });
}

DragableWidgetElement::DragableWidgetElement() : _additionalRaycastZone(std::make_shared<UI::VisualElement>()) {
  const float w = static_cast<float>(Engine::Screen::width()), h = static_cast<float>(Engine::Screen::height());
  auto& zone = *_additionalRaycastZone;
  zone.SetName("RayZone");
  zone.style().position = UI::Position::Absolute;
  // While shown, the zone lets the pointer stay over the widget's own subtree during a drag. It is
  // twice the screen in each direction and shifted back by one screen, so it covers the screen for
  // a widget placed anywhere on it: at left 300 on a 1920-wide screen it spans -1620 to 2220.
  zone.style().width = UI::Length::Px(2.f * w);
  zone.style().height = UI::Length::Px(2.f * h);
  zone.style().left = UI::Length::Px(-w);
  zone.style().top = UI::Length::Px(-h);
  zone.style().display = UI::DisplayStyle::None;
  HierarchyAdd(_additionalRaycastZone);
  style().position = UI::Position::Absolute;

  pointerDown.Add([this](UI::PointerEvent& e) {
    _isCaptured = true;
    BringToFront();
    if (auto* p = panel()) p->CapturePointer(this);
    // Remembers where inside the widget it was grabbed, so it doesn't jump to the pointer.
    // Pressing at (130, 60) on a widget at (100, 40) stores (30, 20), and moving to (200, 90) then
    // places it at (170, 70).
    _offset = e.position - Engine::Vector2(resolvedStyle().left, resolvedStyle().top);
    _additionalRaycastZone->style().display = UI::DisplayStyle::Flex;
    e.StopPropagation();
  });
  pointerMove.Add([this](UI::PointerEvent& e) {
    if (!_isCaptured) return;
    style().left = UI::Length::Px(e.position.x - _offset.x);
    style().top = UI::Length::Px(e.position.y - _offset.y);
    OnDragMove();
    e.StopPropagation();
  });
  pointerUp.Add([this](UI::PointerEvent& e) {
    if (!_isCaptured) return;
    // The drag state is undone before OnDragEnd runs, so an override sees a widget that is no
    // longer captured.
    _isCaptured = false;
    _additionalRaycastZone->style().display = UI::DisplayStyle::None;
    if (auto* p = panel()) p->ReleasePointer(this);
    e.StopPropagation();
    OnDragEnd();
  });
}

namespace {
// The current rate decides for every counter: while it is negative, dashes replace the number,
// whatever the shown value is.
std::string FpsText(int shown, int current) { return current < 0 ? std::string("---") : std::to_string(shown); }

std::shared_ptr<LabelAutoFit> MakeFit(const char* name) {
  auto label = std::make_shared<LabelAutoFit>();
  label->SetName(name);
  return label;
}
}  // namespace

MinimalisticFPSWidget::MinimalisticFPSWidget(IntProperty& fps) : _fpsLabel(MakeFit("FPS")), _fpsProperty(fps) {
  HierarchyAdd(_fpsLabel);
  style().top = UI::Length::Px(20.f);
  style().left = UI::Length::Px(20.f);
}
MinimalisticFPSWidget::~MinimalisticFPSWidget() { _fpsProperty.ValueChanged().Remove(_token); }

void MinimalisticFPSWidget::Show() {
  const int v = _fpsProperty.GetValue();
  _fpsLabel->SetText(FpsText(v, v));
}
void MinimalisticFPSWidget::OnAttached() {
  // The token is kept so that detaching removes exactly this handler. Show is then called
  // directly, since the value may have changed while nothing was listening.
  _token = _fpsProperty.ValueChanged().Add([this](const int&, const int&) { Show(); });
  Show();
}
void MinimalisticFPSWidget::OnDetached() {
  _fpsProperty.ValueChanged().Remove(_token);
  _token = {};
}

ExtendedFPSWidget::ExtendedFPSWidget(IntProperty& fps, IntProperty& min, IntProperty& max, IntProperty& avg)
    : _properties{&fps, &min, &max, &avg},
      _labels{MakeFit("FPS"), MakeFit("MinFPS"), MakeFit("MaxFPS"), MakeFit("AvgFPS")} {
  HierarchyAdd(_labels[0]);
  auto split = std::make_shared<UI::VisualElement>();
  split->AddToClassList(StyleClasses::verticallSplitLine);
  HierarchyAdd(split);
  auto additional = std::make_shared<UI::VisualElement>();
  additional->SetName("AdditionalContent");
  // Same order as the min, max and avg entries that follow the current rate in _labels and
  // _properties, hence the i + 1 below.
  const char* titles[3] = {"min: ", "max: ", "avg: "};
  for (int i = 0; i < 3; ++i) {
    auto extended = std::make_shared<UI::VisualElement>();
    extended->SetName("ExtendedContent");
    auto title = std::make_shared<UI::Label>(titles[i]);
    title->SetName("ExtendedTitle");
    extended->HierarchyAdd(title);
    extended->HierarchyAdd(_labels[i + 1]);
    additional->HierarchyAdd(extended);
  }
  HierarchyAdd(additional);
  style().top = UI::Length::Px(20.f);
  style().left = UI::Length::Px(20.f);
}
// Unsubscribes in case the widget dies while still attached. A virtual call in a destructor
// resolves to this class's own version, which is the one wanted.
ExtendedFPSWidget::~ExtendedFPSWidget() { OnDetached(); }

void ExtendedFPSWidget::Show() {
  const int current = _properties[0]->GetValue();
  // Rewrites all four labels on a change to any of the properties, since each text also depends on
  // the current rate.
  for (int i = 0; i < 4; ++i) _labels[i]->SetText(FpsText(_properties[i]->GetValue(), current));
}
void ExtendedFPSWidget::OnAttached() {
  for (int i = 0; i < 4; ++i) _tokens[i] = _properties[i]->ValueChanged().Add([this](const int&, const int&) { Show(); });
  Show();
}
void ExtendedFPSWidget::OnDetached() {
  for (int i = 0; i < 4; ++i) {
    _properties[i]->ValueChanged().Remove(_tokens[i]);
    _tokens[i] = {};
  }
}

OpenDebugPanelWidget::OpenDebugPanelWidget(DebugPanel& debugPanel) : _debugPanel(&debugPanel) {
  auto icon = std::make_shared<UI::Image>();
  icon->SetName("Icon");
  HierarchyAdd(icon);
}

// A press and release without movement counts as a click and toggles the panel. After a drag the
// toggle is skipped once, and the flag is set again for the next press.
void OpenDebugPanelWidget::OnDragEnd() {
  if (_isCanToggle)
    if (DebugPanel* panel = _debugPanel.Get()) panel->ToggleDrawing();
  _isCanToggle = true;
}

}  // namespace Widgets
}  // namespace Tarnwick::Core::Runtime::Debugging
