#pragma once
// The document UI's controls: labels, buttons, repeat buttons, toggles,
// dropdown fields, foldouts, images, scroll views and the virtualised list view.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/document/visual_element.hpp"

namespace Engine::UIElements {

class TextElement : public VisualElement {
 public:
  static constexpr const char* kTypeName = "TextElement";
  const char* typeName() const override { return kTypeName; }
  TextElement() = default;
  explicit TextElement(std::string text) : text_(std::move(text)) {}
  const std::string& text() const { return text_; }
  // Reuses the element's storage.
  void SetText(std::string_view text) { text_.assign(text.data(), text.size()); }
  Vector2 MeasureContent() const override;

 private:
  std::string text_;
};

class Label : public TextElement {
 public:
  static constexpr const char* kTypeName = "Label";
  const char* typeName() const override { return kTypeName; }
  using TextElement::TextElement;
};

// A click is a pointer down and a pointer up on the same enabled button.
class Button : public TextElement {
 public:
  static constexpr const char* kTypeName = "Button";
  const char* typeName() const override { return kTypeName; }
  Button() = default;
  explicit Button(std::string text) : TextElement(std::move(text)) {}
  Event<> clicked;
  // A click as a user makes it (ignored while disabled).
  void Click();
  void OnPointerDown(PointerEvent& e) override;
  void OnPointerUp(PointerEvent& e) override;

 private:
  bool pressed_ = false;
};

// Runs its action while held: first after the delay, then at every interval
// (milliseconds of real time).
class RepeatButton : public TextElement {
 public:
  static constexpr const char* kTypeName = "RepeatButton";
  const char* typeName() const override { return kTypeName; }
  RepeatButton(std::function<void()> action, std::int64_t delayMs, std::int64_t intervalMs);
  std::int64_t delay() const { return delayMs_; }
  std::int64_t interval() const { return intervalMs_; }
  bool held() const { return held_; }
  void OnPointerDown(PointerEvent& e) override;
  void OnPointerUp(PointerEvent& e) override;
  void OnLayoutTick() override;

 private:
  std::function<void()> action_;
  std::int64_t delayMs_, intervalMs_;
  bool held_ = false;
  double pressedAt_ = 0.0;
  std::int64_t fired_ = 0;
  std::uint64_t lastPass_ = 0;  // the layout pass of the last tick
};

class Toggle : public VisualElement {
 public:
  static constexpr const char* kTypeName = "Toggle";
  const char* typeName() const override { return kTypeName; }
  explicit Toggle(std::string label = {});
  const std::string& label() const { return label_; }
  bool value() const { return value_; }
  // Notifies valueChanged when the value differs.
  void SetValue(bool value);
  void SetValueWithoutNotify(bool value) { value_ = value; }
  Event<bool> valueChanged;
  void OnPointerUp(PointerEvent& e) override;
  Vector2 MeasureContent() const override;

 private:
  std::string label_;
  bool value_ = false;
};

class DropdownField : public VisualElement {
 public:
  static constexpr const char* kTypeName = "DropdownField";
  const char* typeName() const override { return kTypeName; }
  explicit DropdownField(std::string label = {});
  const std::string& label() const { return label_; }
  std::vector<std::string> choices;
  int index() const { return index_; }
  // The selected choice, empty when none.
  std::string value() const;
  void SetIndex(int index);
  void SetIndexWithoutNotify(int index) { index_ = index; }
  Event<int> valueChanged;
  Vector2 MeasureContent() const override;

 private:
  std::string label_;
  int index_ = -1;
};

class Foldout : public VisualElement {
 public:
  static constexpr const char* kTypeName = "Foldout";
  const char* typeName() const override { return kTypeName; }
  Foldout();
  const std::string& text() const { return header_->text(); }
  void SetText(std::string_view text) { header_->SetText(text); }
  bool value() const { return value_; }
  // Expanded or collapsed; the content leaves the layout while collapsed.
  void SetValue(bool expanded);
  VisualElement* contentContainer() override { return content_.get(); }

 private:
  std::shared_ptr<Label> header_;
  std::shared_ptr<VisualElement> content_;
  bool value_ = true;
};

class Image : public VisualElement {
 public:
  static constexpr const char* kTypeName = "Image";
  const char* typeName() const override { return kTypeName; }
  Color tintColor = Color::white();
};

enum class ScrollViewMode { Vertical = 0, Horizontal = 1, VerticalAndHorizontal = 2 };

// The viewport is the scroll view's own rectangle; its content keeps its
// natural height and is moved by the scroll offset.
class ScrollView : public VisualElement {
 public:
  static constexpr const char* kTypeName = "ScrollView";
  const char* typeName() const override { return kTypeName; }
  explicit ScrollView(ScrollViewMode mode = ScrollViewMode::Vertical);
  ScrollViewMode mode() const { return mode_; }
  VisualElement* contentContainer() override { return content_.get(); }
  VisualElement* contentViewport() { return viewport_.get(); }
  Vector2 scrollOffset() const { return offset_; }
  // Clamped to the scrollable range of the last layout.
  void SetScrollOffset(Vector2 offset);
  // Scrolls the least so that the child's rectangle is inside the viewport.
  void ScrollTo(const VisualElement* child);

 protected:
  Vector2 childOffset() const override { return {0.f, 0.f}; }

 private:
  friend struct LayoutPass;
  friend class ListView;
  ScrollViewMode mode_;
  std::shared_ptr<VisualElement> viewport_;
  std::shared_ptr<VisualElement> content_;
  Vector2 offset_{0.f, 0.f};
};

// A virtualised list: rows of a fixed height are made once and rebound as the
// list scrolls; only the rows that fit the viewport (plus one) exist.
class ListView : public VisualElement {
 public:
  static constexpr const char* kTypeName = "ListView";
  const char* typeName() const override { return kTypeName; }
  ListView();
  float fixedItemHeight = 90.f;
  std::function<std::size_t()> itemCount;
  std::function<std::shared_ptr<VisualElement>()> makeItem;
  std::function<void(VisualElement&, std::size_t)> bindItem;
  std::function<void(VisualElement&, std::size_t)> unbindItem;
  ScrollView& scrollView() { return *scroll_; }
  // Rebinds the visible rows to the current items.
  void RefreshItems();
  // Scrolls so that the item is visible (the last one at the bottom).
  void ScrollToItem(std::size_t index);
  // The rows bound now, with their item index.
  struct Row {
    std::shared_ptr<VisualElement> element;
    std::size_t index = 0;
    bool bound = false;
  };
  const std::vector<Row>& rows() const { return rows_; }
  void OnLayoutTick() override;

 private:
  void Rebind();
  std::shared_ptr<ScrollView> scroll_;
  std::shared_ptr<VisualElement> spacer_;
  std::vector<Row> rows_;
  float lastViewport_ = -1.f;
  float lastOffset_ = -1.f;
  std::size_t lastCount_ = 0;
};

}  // namespace Engine::UIElements
