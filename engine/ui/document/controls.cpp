/*
 * Implements the document controls: how they measure text, turn pointer events into clicks and
 * value changes, and keep scrolled content in range. For Button and Toggle a release counts only
 * when the press began on the same control, which the panel remembers. RepeatButton and ListView
 * also work on layout ticks, comparing stored state with the present to fire due actions or rebind
 * rows. ListView drives its own ScrollView and shows a long list through a small pool of rows.
 */
#include "engine/ui/document/controls.hpp"

#include <algorithm>
#include <cmath>

#include "engine/time.hpp"
#include "engine/ui/document/panel.hpp"

namespace Engine::UIElements {

namespace {
// The press may have landed on a child, such as a label inside the button, so descendants count
// too. Without a panel nothing is pressed.
bool PressedOn(const VisualElement& e) {
  const Panel* p = e.panel();
  const VisualElement* pressed = p ? p->pressedTarget() : nullptr;
  return pressed && (pressed == &e || e.IsAncestorOf(pressed));
}
}  // namespace

Vector2 TextElement::MeasureContent() const { return MeasureText(text_, resolvedStyle().fontSize); }

void Button::Click() {
  if (enabledInHierarchy()) clicked.Raise();
}
void Button::OnPointerDown(PointerEvent&) {}
void Button::OnPointerUp(PointerEvent&) {
  if (PressedOn(*this)) Click();
}

RepeatButton::RepeatButton(std::function<void()> action, std::int64_t delayMs, std::int64_t intervalMs)
    : action_(std::move(action)), delayMs_(delayMs), intervalMs_(intervalMs) {}

void RepeatButton::OnPointerDown(PointerEvent&) {
  held_ = true;
  pressedAt_ = Time::realtimeAsDouble();
  fired_ = 0;
  // The baseline for OnLayoutTick: the next tick must see exactly one pass more, or the press
  // ends.
  lastPass_ = panel() ? panel()->layoutPasses() : 0;
}
void RepeatButton::OnPointerUp(PointerEvent&) { held_ = false; }

void RepeatButton::OnLayoutTick() {
  // A pass that skipped this button hid it: the press ends there rather
  // than firing what came due meanwhile once it shows.
  const std::uint64_t pass = panel() ? panel()->layoutPasses() : 0;
  if (pass != lastPass_ + 1) held_ = false;
  lastPass_ = pass;
  if (!held_ || !action_) return;
  // The small addend keeps rounding from losing a millisecond, as when 0.3 s comes out as
  // 299.9999999 ms.
  const auto elapsed = static_cast<std::int64_t>(std::floor((Time::realtimeAsDouble() - pressedAt_) * 1000.0 + 1e-6));
  if (elapsed < delayMs_) return;
  // Due: one at the delay, then one per interval after it.
  const std::int64_t due = 1 + (intervalMs_ > 0 ? (elapsed - delayMs_) / intervalMs_ : 0);
  // With delay 500, interval 100 and 720 ms held, due is 1 + 220 / 100 = 3, so a slow frame
  // catches up on missed calls. An interval of 0 fires once. held_ is tested again because the
  // action may end the press.
  while (fired_ < due && held_) {
    ++fired_;
    action_();
  }
}

Toggle::Toggle(std::string label) : label_(std::move(label)) {}
void Toggle::SetValue(bool value) {
  if (value == value_) return;
  value_ = value;
  valueChanged.Raise(value);
}
void Toggle::OnPointerUp(PointerEvent&) {
  if (PressedOn(*this)) SetValue(!value_);
}
Vector2 Toggle::MeasureContent() const {
  Vector2 s = MeasureText(label_, resolvedStyle().fontSize);
  s.x += resolvedStyle().fontSize;  // the check box
  return s;
}

DropdownField::DropdownField(std::string label) : label_(std::move(label)) {}
std::string DropdownField::value() const {
  // An index outside choices reads as empty text, so choices may shrink without touching index_.
  return index_ >= 0 && static_cast<std::size_t>(index_) < choices.size() ? choices[static_cast<std::size_t>(index_)]
                                                                           : std::string();
}
void DropdownField::SetIndex(int index) {
  if (index == index_) return;
  index_ = index;
  valueChanged.Raise(index);
}
Vector2 DropdownField::MeasureContent() const {
  const Vector2 a = MeasureText(label_, resolvedStyle().fontSize);
  const Vector2 b = MeasureText(value(), resolvedStyle().fontSize);
  return {a.x + b.x, std::max(a.y, b.y)};
}

Foldout::Foldout() : header_(std::make_shared<Label>()), content_(std::make_shared<VisualElement>()) {
  header_->SetName("FoldoutHeader");
  content_->SetName("FoldoutContent");
  HierarchyAdd(header_);
  HierarchyAdd(content_);
  // A press on the header folds and unfolds.
  header_->pointerUp.Add([this](PointerEvent&) { SetValue(!value_); });
}
void Foldout::SetValue(bool expanded) {
  value_ = expanded;
  // Hidden rather than removed, so the content keeps its children while folded.
  content_->style().display = expanded ? DisplayStyle::Flex : DisplayStyle::None;
}

ScrollView::ScrollView(ScrollViewMode mode)
    : mode_(mode), viewport_(std::make_shared<VisualElement>()), content_(std::make_shared<VisualElement>()) {
  viewport_->SetName("ContentViewport");
  content_->SetName("ContentContainer");
  viewport_->style().flexGrow = 1.f;
  HierarchyAdd(viewport_);
  viewport_->HierarchyAdd(content_);
}

void ScrollView::SetScrollOffset(Vector2 offset) {
  const Rect v = viewport_->layout();
  const Rect c = content_->layout();
  // Content 500 wide in a 200 viewport allows 0 to 300; content that fits allows only 0. Both
  // sizes come from the last layout.
  offset_.x = std::clamp(offset.x, 0.f, std::max(0.f, c.width - v.width));
  offset_.y = std::clamp(offset.y, 0.f, std::max(0.f, c.height - v.height));
}

void ScrollView::ScrollTo(const VisualElement* child) {
  if (!child || !content_->IsAncestorOf(child)) return;
  // The child's top inside the content.
  float top = 0.f;
  // Layout positions are relative to the parent, so the steps up to the content add up.
  for (const VisualElement* e = child; e && e != content_.get(); e = e->parent()) top += e->layout().y;
  const float h = child->layout().height, view = viewport_->layout().height;
  Vector2 o = offset_;
  // Moves as little as possible: with a view of 200 at offset 0, a child at 250 of height 40 gives
  // 250 + 40 - 200 = 90. A child fully in view moves nothing.
  if (top < o.y) o.y = top;
  else if (top + h > o.y + view) o.y = top + h - view;
  SetScrollOffset(o);
}

ListView::ListView() : scroll_(std::make_shared<ScrollView>(ScrollViewMode::Vertical)) {
  scroll_->style().flexGrow = 1.f;
  HierarchyAdd(scroll_);
  focusable = false;
}

void ListView::RefreshItems() { Rebind(); }

void ListView::ScrollToItem(std::size_t index) {
  const float view = scroll_->contentViewport()->layout().height;
  const float bottom = static_cast<float>(index + 1) * fixedItemHeight;
  Vector2 o = scroll_->scrollOffset();
  const float top = static_cast<float>(index) * fixedItemHeight;
  if (top < o.y) o.y = top;
  else if (bottom > o.y + view) o.y = bottom - view;
  // The content may not be laid out at its new height yet: set it first.
  const std::size_t count = itemCount ? itemCount() : 0;
  scroll_->contentContainer()->style().height = Length::Px(static_cast<float>(count) * fixedItemHeight);
  // Written directly, since SetScrollOffset would clamp against the old layout.
  scroll_->offset_ = Vector2(0.f, std::max(0.f, o.y));
  Rebind();
}

void ListView::OnLayoutTick() {
  const float view = scroll_->contentViewport()->layout().height;
  const std::size_t count = itemCount ? itemCount() : 0;
  // New data behind an unchanged count goes unnoticed here; RefreshItems covers that case.
  if (view != lastViewport_ || scroll_->scrollOffset().y != lastOffset_ || count != lastCount_) Rebind();
}

void ListView::Rebind() {
  const std::size_t count = itemCount ? itemCount() : 0;
  const float view = scroll_->contentViewport()->layout().height;
  const float offset = scroll_->scrollOffset().y;
  lastViewport_ = view;
  lastOffset_ = offset;
  lastCount_ = count;
  VisualElement* content = scroll_->contentContainer();
  content->style().height = Length::Px(static_cast<float>(count) * fixedItemHeight);
  // The extra row covers a partial scroll: view 100 and height 30 give ceil(3.33) + 1 = 5, and at
  // offset 45 rows 1 to 5 span 30 to 180.
  const auto visible = static_cast<std::size_t>(std::ceil(std::max(view, 0.f) / fixedItemHeight)) + 1;
  const std::size_t needed = std::min(count, visible);
  while (rows_.size() < needed && makeItem) {
    Row row;
    row.element = makeItem();
    // A null element ends the filling; the loop below works with the rows there are.
    if (!row.element) break;
    row.element->style().position = Position::Absolute;
    row.element->style().width = Length::Percent(100.f);
    row.element->style().height = Length::Px(fixedItemHeight);
    content->HierarchyAdd(row.element);
    rows_.push_back(std::move(row));
  }
  // The rows cover the last items at most, however far the list scrolled.
  const auto first = std::min(static_cast<std::size_t>(std::max(0.f, std::floor(offset / fixedItemHeight))),
                              count > needed ? count - needed : std::size_t{0});
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    Row& row = rows_[i];
    // Unbinds with the index the row was bound to, before it takes a new one.
    if (row.bound && unbindItem) unbindItem(*row.element, row.index);
    row.bound = false;
    const std::size_t index = first + i;
    if (i < needed && index < count) {
      row.index = index;
      row.element->style().display = DisplayStyle::Flex;
      row.element->style().top = Length::Px(static_cast<float>(index) * fixedItemHeight);
      if (bindItem) bindItem(*row.element, index);
      row.bound = true;
    } else {
      // Surplus rows stay in the pool, hidden and unbound, until the list needs them again.
      row.element->style().display = DisplayStyle::None;
    }
  }
}

}  // namespace Engine::UIElements
