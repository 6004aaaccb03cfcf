/*
 * Keeps the element tree consistent and estimates text sizes. A parent co-owns its children, while
 * a child points back with a raw pointer, so insertion and removal change the child list, parent_
 * and the panel together. Add, Insert, Remove and Clear go to the content container where there is
 * one; the Hierarchy methods work on the element's own children. SetPanel carries attaching and
 * detaching through a whole subtree.
 */
#include "engine/ui/document/visual_element.hpp"

#include <algorithm>

#include "engine/ui/document/panel.hpp"

namespace Engine::UIElements {

ENGINE_REGISTER(StyleRule, "Engine.UIElements.StyleRule", "Engine.UIElements",
                .Field("className", &StyleRule::className)
                .Field("display", &StyleRule::display)
                .Field("width", &StyleRule::width)
                .Field("height", &StyleRule::height)
                .Field("fontSize", &StyleRule::fontSize)
                .Field("paddingLeft", &StyleRule::paddingLeft)
                .Field("paddingRight", &StyleRule::paddingRight)
                .Field("flexGrow", &StyleRule::flexGrow))
ENGINE_REGISTER(StyleSheet, "Engine.UIElements.StyleSheet", "Engine.UIElements", .Field("rules", &StyleSheet::rules))

namespace {
// Walks the code points: fn(byte offset, byte length, UTF-16 units); stops when fn returns false.
template <typename F>
void ForCodePoints(std::string_view utf8, F&& fn) {
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    std::size_t len = 1;
    if (c >= 0xF0 && c < 0xF8) len = 4;
    else if (c >= 0xE0) len = 3;
    else if (c >= 0xC0) len = 2;
    // Stray continuation bytes, bytes from 0xF8 up and sequences cut short are malformed. Such a
    // byte counts as one unit and the walk advances by one, so it ends on any input.
    bool wellFormed = c < 0x80 || (c >= 0xC0 && c < 0xF8 && i + len <= utf8.size());
    for (std::size_t k = 1; wellFormed && k < len; ++k)
      if ((static_cast<unsigned char>(utf8[i + k]) & 0xC0) != 0x80) wellFormed = false;
    if (!wellFormed) len = 1;
    // A well-formed four-byte sequence is a surrogate pair in UTF-16, hence two units.
    if (!fn(i, len, (wellFormed && len == 4) ? std::size_t{2} : std::size_t{1})) return;
    i += len;
  }
}
}  // namespace

std::size_t Utf16Length(std::string_view utf8) {
  std::size_t units = 0;
  ForCodePoints(utf8, [&](std::size_t, std::size_t, std::size_t u) {
    units += u;
    return true;
  });
  return units;
}

std::string_view Utf16Prefix(std::string_view utf8, std::size_t units) {
  std::size_t used = 0, end = 0;
  ForCodePoints(utf8, [&](std::size_t at, std::size_t len, std::size_t u) {
    // Stops before a code point that doesn't fit whole: a four-byte character with a limit of 1
    // gives an empty prefix. The result is a view into the argument's storage.
    if (used + u > units) return false;
    used += u;
    end = at + len;
    return true;
  });
  return utf8.substr(0, end);
}

// An estimate without font metrics: half the font size per UTF-16 unit and one font size per line.
// At size 20, "ab\n<b>cde</b>" has a widest line of 3 units and two lines, giving 30x40. Empty
// text still counts as one line.
Vector2 MeasureText(std::string_view text, float fontSize) {
  std::size_t widest = 0, line = 0, lines = 1;
  std::size_t runStart = 0;
  auto flush = [&](std::size_t end) { line += Utf16Length(text.substr(runStart, end - runStart)); };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      flush(i);
      widest = std::max(widest, line);
      line = 0;
      ++lines;
      runStart = i + 1;
    } else if (text[i] == '<') {
      const auto close = text.find('>', i);
      // A '<' with no '>' after it stays in the run and is counted as text.
      if (close == std::string_view::npos) continue;
      flush(i);
      // Jumps over the whole tag, so a line break inside it starts no new line.
      i = close;
      runStart = close + 1;
    }
  }
  flush(text.size());
  widest = std::max(widest, line);
  return {static_cast<float>(widest) * 0.5f * fontSize, static_cast<float>(lines) * fontSize};
}

VisualElement::~VisualElement() {
  // Children held elsewhere outlive this element and must not keep a pointer to it.
  for (auto& child : children_) child->parent_ = nullptr;
}

void VisualElement::AddToClassList(std::string_view cls) {
  if (!ClassListContains(cls)) classes_.emplace_back(cls);
}
void VisualElement::RemoveFromClassList(std::string_view cls) {
  std::erase_if(classes_, [&](const std::string& c) { return c == cls; });
}
void VisualElement::ToggleInClassList(std::string_view cls) {
  if (ClassListContains(cls)) RemoveFromClassList(cls);
  else AddToClassList(cls);
}
bool VisualElement::ClassListContains(std::string_view cls) const {
  return std::any_of(classes_.begin(), classes_.end(), [&](const std::string& c) { return c == cls; });
}

void VisualElement::Add(std::shared_ptr<VisualElement> child) {
  VisualElement* target = contentContainer();
  if (!target) target = this;
  target->HierarchyInsert(target->children_.size(), std::move(child));
}

void VisualElement::Insert(std::size_t index, std::shared_ptr<VisualElement> child) {
  VisualElement* target = contentContainer();
  if (!target) target = this;
  target->HierarchyInsert(index, std::move(child));
}

void VisualElement::HierarchyAdd(std::shared_ptr<VisualElement> child) {
  HierarchyInsert(children_.size(), std::move(child));
}

void VisualElement::HierarchyInsert(std::size_t index, std::shared_ptr<VisualElement> child) {
  // Putting an element below itself or its own descendant would form a cycle of shared owners that
  // is never freed.
  if (!child || child.get() == this || child->IsAncestorOf(this)) return;
  if (child->parent_ == this) {
    // Moving within the same parent.
    const int at = IndexOf(child.get());
    children_.erase(children_.begin() + at);
    // The index counts positions after the removal: moving A in A, B, C to index 1 gives B, A, C.
    // No panel events are raised for such a move.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
    return;
  }
  // Leaves the old parent completely first, so a move between parents in one panel raises detached
  // and then attached.
  if (child->parent_) child->RemoveFromHierarchy();
  index = std::min(index, children_.size());
  child->parent_ = this;
  VisualElement* raw = child.get();
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
  // Comes last, so attach handlers see the element already linked into its parent.
  raw->SetPanel(panel_);
}

bool VisualElement::Remove(const VisualElement* child) {
  VisualElement* target = contentContainer();
  // The content container is tried first; the element's own children are the fallback.
  if (target && target != this && target->IndexOf(child) >= 0) return target->Remove(child);
  const int at = IndexOf(child);
  if (at < 0) return false;
  // Keeps the child alive through its detach handlers when the list was the last owner.
  std::shared_ptr<VisualElement> keep = children_[static_cast<std::size_t>(at)];
  children_.erase(children_.begin() + at);
  keep->parent_ = nullptr;
  keep->SetPanel(nullptr);
  return true;
}

void VisualElement::RemoveFromHierarchy() {
  if (!parent_) return;
  VisualElement* p = parent_;
  const int at = p->IndexOf(this);
  if (at < 0) return;
  // Without this reference the erase could destroy the very element this method runs on.
  std::shared_ptr<VisualElement> keep = p->children_[static_cast<std::size_t>(at)];
  p->children_.erase(p->children_.begin() + at);
  parent_ = nullptr;
  SetPanel(nullptr);
}

void VisualElement::Clear() {
  VisualElement* target = contentContainer();
  if (!target) target = this;
  // Taken out before any handler runs, so a handler that adds children to the target can't disturb
  // the loop.
  auto removed = std::move(target->children_);
  target->children_.clear();
  for (auto& child : removed) {
    child->parent_ = nullptr;
    child->SetPanel(nullptr);
  }
}

int VisualElement::IndexOf(const VisualElement* child) const {
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i].get() == child) return static_cast<int>(i);
  return -1;
}

void VisualElement::BringToFront() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  const int at = parent_->IndexOf(this);
  if (at < 0 || static_cast<std::size_t>(at) + 1 == siblings.size()) return;
  // The others keep their order: B in A, B, C, D gives A, C, D, B. The last sibling is the one
  // Pick prefers.
  std::rotate(siblings.begin() + at, siblings.begin() + at + 1, siblings.end());
}

bool VisualElement::IsAncestorOf(const VisualElement* other) const {
  // Starts at the parent, so an element is not its own ancestor.
  for (const VisualElement* p = other ? other->parent_ : nullptr; p; p = p->parent_)
    if (p == this) return true;
  return false;
}

std::shared_ptr<VisualElement> VisualElement::Q(std::string_view name) { return Q<VisualElement>(name); }

void VisualElement::AddStyleSheet(Ref<StyleSheet> sheet) {
  if (!sheet) return;
  for (auto& s : sheets_)
    if (s == sheet) return;
  sheets_.push_back(sheet);
}

bool VisualElement::enabledInHierarchy() const {
  for (const VisualElement* e = this; e; e = e->parent_)
    if (!e->enabledSelf_) return false;
  return true;
}

void VisualElement::SetPanel(Panel* panel) {
  if (panel_ == panel) return;
  const bool detaching = panel_ != nullptr;
  if (detaching) {
    // Children leave first, then the element itself.
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->SetPanel(nullptr);
    panel_ = nullptr;
    // After a new attach the next pass reports the element as changed again, and a hidden one is
    // laid out once more instead of counting as frozen.
    laidOut_ = false;
    detachedFromPanel.Raise();
    if (!panel) return;
  }
  panel_ = panel;
  if (panel) {
    attachedToPanel.Raise();
    // The element hears of the attach before its children, the reverse of detaching. A child that
    // a handler has just added already has this panel and returns at once.
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->SetPanel(panel);
  }
}

}  // namespace Engine::UIElements
