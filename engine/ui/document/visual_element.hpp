#pragma once
// The retained-mode document UI: a tree of elements with names and style
// classes, inline styles, style sheets, and a headless layout pass that
// resolves the styles and the geometry once per frame.
//
// Elements are shared: the tree holds its children, and code that keeps an
// element across calls (a provider's header button) holds it too. A parent is
// a plain back pointer, cleared when the child leaves.
//
// The layout is a small flex model: a column by default (class
// "debug-panel-horizontal" or an inline row direction lays out in a row),
// children stretch across, flex grow shares the main axis, absolute elements
// sit at their left/top. Text measures 0.5 x font size per UTF-16 unit and
// one font size per line (MeasureText), so sizes are deterministic.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/asset.hpp"
#include "engine/event.hpp"
#include "engine/math_types.hpp"

namespace Engine::UIElements {

class Panel;
class StyleSheet;
struct LayoutPass;

enum class DisplayStyle { Flex = 0, None = 1 };
enum class PickingMode { Position = 0, Ignore = 1 };
enum class Position { Relative = 0, Absolute = 1 };
enum class FlexDirection { Column = 0, Row = 1 };
enum class LengthUnit { Auto = 0, Pixel = 1, Percent = 2 };

struct Length {
  float value = 0.f;
  LengthUnit unit = LengthUnit::Auto;
  static Length Auto() { return {}; }
  static Length Px(float v) { return {v, LengthUnit::Pixel}; }
  static Length Percent(float v) { return {v, LengthUnit::Percent}; }
  bool IsAuto() const { return unit == LengthUnit::Auto; }
  friend bool operator==(const Length&, const Length&) = default;
};

// What code sets on one element; unset entries come from the sheets or defaults.
struct InlineStyle {
  std::optional<DisplayStyle> display;
  std::optional<Position> position;
  std::optional<FlexDirection> flexDirection;
  std::optional<Length> left, top, width, height;
  std::optional<float> flexGrow, flexShrink;
  std::optional<float> fontSize;
  std::optional<float> paddingLeft, paddingRight;
  std::optional<Color> backgroundImageTint;
};

// The styles after the last layout pass, and the element's rectangle there
// (pixels, relative to the parent's top-left corner).
struct ResolvedStyle {
  DisplayStyle display = DisplayStyle::Flex;
  float left = 0.f, top = 0.f, width = 0.f, height = 0.f;
  float paddingLeft = 0.f, paddingRight = 0.f;
  float fontSize = 20.f;
  float flexGrow = 0.f;
  Color backgroundImageTint = Color::white();
};

struct PointerEvent {
  Vector2 position{0.f};  // panel pixels, origin at the top left
  int pointerId = 0;
  bool propagationStopped = false;
  void StopPropagation() { propagationStopped = true; }
};

struct GeometryChangedEvent {
  Rect oldRect;
  Rect newRect;
};

// Natural size of a text at a font size (rich-text tags take no room).
Vector2 MeasureText(std::string_view text, float fontSize);
// UTF-16 code units of a UTF-8 text; ill-formed bytes count one unit each.
std::size_t Utf16Length(std::string_view utf8);
// The longest prefix of at most `units` UTF-16 code units that ends on a code point.
std::string_view Utf16Prefix(std::string_view utf8, std::size_t units);

class VisualElement : public std::enable_shared_from_this<VisualElement> {
 public:
  static constexpr const char* kTypeName = "VisualElement";

  VisualElement() = default;
  virtual ~VisualElement();
  VisualElement(const VisualElement&) = delete;
  VisualElement& operator=(const VisualElement&) = delete;

  virtual const char* typeName() const { return kTypeName; }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // --- classes ---
  void AddToClassList(std::string_view cls);
  void RemoveFromClassList(std::string_view cls);
  void ToggleInClassList(std::string_view cls);
  bool ClassListContains(std::string_view cls) const;
  void ClearClassList() { classes_.clear(); }
  const std::vector<std::string>& classList() const { return classes_; }

  // --- hierarchy ---
  VisualElement* parent() const { return parent_; }
  // Where Add puts children: the element itself unless it has a content container.
  virtual VisualElement* contentContainer() { return this; }
  void Add(std::shared_ptr<VisualElement> child);
  void Insert(std::size_t index, std::shared_ptr<VisualElement> child);
  // Children of this element itself, ignoring the content container.
  void HierarchyAdd(std::shared_ptr<VisualElement> child);
  void HierarchyInsert(std::size_t index, std::shared_ptr<VisualElement> child);
  // Takes the child out of this element (or its content container); false when not a child.
  bool Remove(const VisualElement* child);
  // Takes this element out of its parent.
  void RemoveFromHierarchy();
  void Clear();
  // The direct children of the element itself.
  const std::vector<std::shared_ptr<VisualElement>>& hierarchyChildren() const { return children_; }
  std::size_t childCount() const { return children_.size(); }
  VisualElement* ElementAt(std::size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  // -1 when not a child.
  int IndexOf(const VisualElement* child) const;
  // Moves this element to the last place among its parent's children (drawn on top).
  void BringToFront();
  bool IsAncestorOf(const VisualElement* other) const;

  // --- queries below this element (itself included), in tree order ---
  std::shared_ptr<VisualElement> Q(std::string_view name);
  template <typename T>
  std::shared_ptr<T> Q(std::string_view name) {
    std::shared_ptr<T> found;
    Walk([&](VisualElement& e) {
      if (found || (!name.empty() && e.name_ != name)) return;
      if (auto* t = dynamic_cast<T*>(&e)) found = std::shared_ptr<T>(e.shared_from_this(), t);
    });
    return found;
  }
  template <typename T>
  std::vector<std::shared_ptr<T>> Query() {
    std::vector<std::shared_ptr<T>> out;
    Walk([&](VisualElement& e) {
      if (auto* t = dynamic_cast<T*>(&e)) out.push_back(std::shared_ptr<T>(e.shared_from_this(), t));
    });
    return out;
  }
  template <typename F>
  void Walk(F&& fn) {
    fn(*this);
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->Walk(fn);
  }

  // --- styles ---
  InlineStyle& style() { return style_; }
  const InlineStyle& style() const { return style_; }
  const ResolvedStyle& resolvedStyle() const { return resolved_; }
  // The rectangle after the last layout (parent-relative) and in panel pixels.
  Rect layout() const { return Rect{resolved_.left, resolved_.top, resolved_.width, resolved_.height}; }
  Rect worldBound() const { return worldBound_; }
  void AddStyleSheet(Ref<StyleSheet> sheet);
  const std::vector<Ref<StyleSheet>>& styleSheets() const { return sheets_; }

  PickingMode pickingMode = PickingMode::Position;
  // Whether the element draws and takes pointers (it still takes room).
  bool visible = true;
  void SetEnabled(bool enabled) { enabledSelf_ = enabled; }
  bool enabledSelf() const { return enabledSelf_; }
  bool enabledInHierarchy() const;
  // Not focusable elements are skipped by navigation (kept for the list view).
  bool focusable = true;

  Panel* panel() const { return panel_; }

  // --- events (raised on the main thread) ---
  Event<const GeometryChangedEvent&> geometryChanged;
  Event<> attachedToPanel;
  Event<> detachedFromPanel;
  Event<PointerEvent&> pointerDown;
  Event<PointerEvent&> pointerMove;
  Event<PointerEvent&> pointerUp;

  // Called by the panel: the pointer went down / moved / went up on this
  // element (before the bubbling handlers of the element).
  virtual void OnPointerDown(PointerEvent&) {}
  virtual void OnPointerUp(PointerEvent&) {}
  // Called once per layout pass, after the geometry is known.
  virtual void OnLayoutTick() {}
  // Natural content size for auto dimensions (text elements measure their text).
  virtual Vector2 MeasureContent() const { return {0.f, 0.f}; }

 protected:
  // Extra scroll offset applied to the children (scroll views).
  virtual Vector2 childOffset() const { return {0.f, 0.f}; }

 private:
  friend class Panel;
  friend struct LayoutPass;
  void SetPanel(Panel* panel);
  std::string name_;
  std::vector<std::string> classes_;
  std::vector<std::shared_ptr<VisualElement>> children_;
  VisualElement* parent_ = nullptr;
  Panel* panel_ = nullptr;
  InlineStyle style_;
  ResolvedStyle resolved_;
  Rect worldBound_;
  Rect previousRect_;
  DisplayStyle lastDisplay_ = DisplayStyle::Flex;
  Vector2 measured_{0.f, 0.f};
  Length width_, height_;  // from the inline style or the sheets, at the last pass
  std::vector<Ref<StyleSheet>> sheets_;
  bool enabledSelf_ = true;
  bool laidOut_ = false;
};

// Style sheet rules by class: what the sheet sets on every element below its
// holder (the holder included) that carries the class. Later rules win.
struct StyleRule {
  ENGINE_TYPE(StyleRule)
 public:
  std::string className;
  std::string display;  // "", "none" or "flex"
  float width = -1.f;   // pixels; negative: not set
  float height = -1.f;
  float fontSize = -1.f;
  float paddingLeft = -1.f;
  float paddingRight = -1.f;
  float flexGrow = -1.f;
};

class StyleSheet final : public Asset {
  ENGINE_OBJECT(StyleSheet, Asset)
 public:
  std::vector<StyleRule> rules;
};

}  // namespace Engine::UIElements
