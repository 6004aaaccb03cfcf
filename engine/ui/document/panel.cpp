/*
 * Lays out one element tree and routes pointer input into it. Layout walks the tree to resolve
 * styles and natural sizes, then walks it again from the root to turn them into rectangles; Place
 * reads the measured_, width_, height_ and resolved_ values that Measure has just stored, so the
 * two can't be swapped. Place also collects the changed elements, whose geometryChanged is raised
 * once the tree is placed, and the ticks run last. Picking relies on the world rectangles of the
 * latest pass, and Dispatch carries an event from its target up through the parents.
 */
#include "engine/ui/document/panel.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/document/controls.hpp"

namespace Engine::UIElements {

namespace {

// The size the root inherits; text with no font size set on it or above it ends up with this one.
constexpr float kDefaultFontSize = 20.f;

// The sheets in force while walking down the tree; reused between passes.
struct SheetStack {
  // Measure pushes an element's sheets on the way down and cuts them off on the way back, so the
  // sheets of the nearest ancestor come last.
  std::vector<const StyleSheet*> sheets;
};

struct Resolver {
  SheetStack& stack;

  template <typename F>
  void ForRules(const VisualElement& e, F&& fn) const {
    // Rules are visited from the outermost sheet to the innermost and in listed order within a
    // sheet. A later match overwrites an earlier one, whatever the order of the element's classes.
    for (const StyleSheet* sheet : stack.sheets)
      for (const StyleRule& rule : sheet->rules)
        if (e.ClassListContains(rule.className)) fn(rule);
  }

  // The style and the width and height lengths (inline, else from the
  // rules, else auto), in one walk over the rules.
  void Resolve(VisualElement& e, float inheritedFont, ResolvedStyle& out, Length& width, Length& height) const {
    const InlineStyle& s = e.style();
    DisplayStyle display = DisplayStyle::Flex;
    // The font size is the one value taken over from the parent. For the width and height, -1
    // marks that no rule has set them.
    float font = inheritedFont, padL = 0.f, padR = 0.f, grow = 0.f, ruleWidth = -1.f, ruleHeight = -1.f;
    ForRules(e, [&](const StyleRule& r) {
      if (r.display == "none") display = DisplayStyle::None;
      else if (r.display == "flex") display = DisplayStyle::Flex;
      // A negative number in a rule means "not set", while 0 counts as a value: a later rule with
      // paddingLeft 0 overrides an earlier 12.
      if (r.fontSize >= 0.f) font = r.fontSize;
      if (r.paddingLeft >= 0.f) padL = r.paddingLeft;
      if (r.paddingRight >= 0.f) padR = r.paddingRight;
      if (r.flexGrow >= 0.f) grow = r.flexGrow;
      if (r.width >= 0.f) ruleWidth = r.width;
      if (r.height >= 0.f) ruleHeight = r.height;
    });
    out.display = s.display.value_or(display);
    out.fontSize = s.fontSize.value_or(font);
    out.paddingLeft = s.paddingLeft.value_or(padL);
    out.paddingRight = s.paddingRight.value_or(padR);
    out.flexGrow = s.flexGrow.value_or(grow);
    out.backgroundImageTint = s.backgroundImageTint.value_or(Color::white());
    // An inline length wins by being set at all, so an inline Auto hides a rule's width.
    width = s.width ? *s.width : ruleWidth >= 0.f ? Length::Px(ruleWidth) : Length{};
    height = s.height ? *s.height : ruleHeight >= 0.f ? Length::Px(ruleHeight) : Length{};
  }
};

// A percentage is taken of the basis: 25 percent of 400 gives 100. Auto yields the fallback,
// through which the caller chooses between the natural size and stretching.
float Resolve(const Length& l, float basis, float fallback) {
  switch (l.unit) {
    case LengthUnit::Pixel: return l.value;
    case LengthUnit::Percent: return basis * l.value / 100.f;
    case LengthUnit::Auto: break;
  }
  return fallback;
}

// An inline direction decides first, then the class; without either the children stack in a
// column.
bool IsRow(const VisualElement& e) {
  if (e.style().flexDirection) return *e.style().flexDirection == FlexDirection::Row;
  return e.ClassListContains("debug-panel-horizontal");
}

bool IsAbsolute(const VisualElement& e) { return e.style().position.value_or(Position::Relative) == Position::Absolute; }

}  // namespace

struct LayoutPass {
  Resolver resolver;
  std::vector<std::shared_ptr<VisualElement>>& changed;

  // A hidden element that was laid out once keeps the room it took then, and
  // nothing below it is laid out or ticked until it shows again: a closed
  // panel costs next to nothing per frame.
  static bool Frozen(const VisualElement& e) { return !e.visible && e.laidOut_; }

  static void Tick(VisualElement& e) {
    if (Frozen(e)) return;
    e.OnLayoutTick();
    // Indexed, because a tick may add children to this element, which would invalidate the
    // iterators of a range loop.
    for (std::size_t i = 0; i < e.children_.size(); ++i) Tick(*e.children_[i]);
  }

  // Resolves styles and the natural size, bottom up.
  Vector2 Measure(VisualElement& e, float inheritedFont) {
    // The stored size is handed back, so the siblings of a hidden element don't move.
    if (Frozen(e)) return e.measured_;
    // Remembers the stack's height so that this element's sheets apply to itself and its
    // descendants but not to its siblings.
    const std::size_t pushed = resolver.stack.sheets.size();
    for (auto& sheet : e.sheets_)
      if (const StyleSheet* s = sheet.Get()) resolver.stack.sheets.push_back(s);
    ResolvedStyle next = e.resolved_;
    resolver.Resolve(e, inheritedFont, next, e.width_, e.height_);
    // The style fields alone are copied back; the rectangle in resolved_ still belongs to the last
    // pass, and Place compares against it.
    e.resolved_.display = next.display;
    e.resolved_.fontSize = next.fontSize;
    e.resolved_.paddingLeft = next.paddingLeft;
    e.resolved_.paddingRight = next.paddingRight;
    e.resolved_.flexGrow = next.flexGrow;
    e.resolved_.backgroundImageTint = next.backgroundImageTint;
    Vector2 size{0.f, 0.f};
    if (e.resolved_.display != DisplayStyle::None) {
      const Vector2 content = e.MeasureContent();
      const bool row = IsRow(e);
      Vector2 kids{0.f, 0.f};
      for (auto& child : e.children_) {
        const Vector2 c = Measure(*child, e.resolved_.fontSize);
        // The child is measured before this test because Arrange needs the natural size of
        // absolute children too; they just add nothing to the parent's size.
        if (IsAbsolute(*child) || child->resolved_.display == DisplayStyle::None) continue;
        // Children of 100x20 and 60x30 make 160x30 in a row and 100x50 in a column.
        if (row) {
          kids.x += c.x;
          kids.y = std::max(kids.y, c.y);
        } else {
          kids.x = std::max(kids.x, c.x);
          kids.y += c.y;
        }
      }
      size.x = std::max(content.x, kids.x) + e.resolved_.paddingLeft + e.resolved_.paddingRight;
      size.y = std::max(content.y, kids.y);
      // A pixel length replaces the whole sum, padding included. A percentage has to wait for
      // Arrange, since the parent's size isn't known while measuring.
      if (e.width_.unit == LengthUnit::Pixel) size.x = e.width_.value;
      if (e.height_.unit == LengthUnit::Pixel) size.y = e.height_.value;
    } else {
      // The element takes no room, but the styles below it are still brought up to date.
      for (auto& child : e.children_) Measure(*child, e.resolved_.fontSize);
    }
    // A scroll view's content does not stretch the view: it scrolls instead.
    if (auto* scroll = dynamic_cast<ScrollView*>(e.parent_); scroll && scroll->viewport_.get() == &e) {
      size.y = 0.f;
      // In vertical mode the viewport still passes on its content's width; the other modes drop
      // that as well.
      if (scroll->mode_ != ScrollViewMode::Vertical) size.x = 0.f;
    }
    e.measured_ = size;
    resolver.stack.sheets.resize(pushed);
    return size;
  }

  void Place(VisualElement& e, Rect rect, Vector2 origin) {
    // Read before laidOut_ is set below, so an element that starts out hidden still has its
    // children arranged on its first pass.
    const bool frozen = Frozen(e);
    if (e.resolved_.display == DisplayStyle::None) rect = Rect{0.f, 0.f, 0.f, 0.f};
    const Rect old = e.layout();
    const bool wasNone = e.laidOut_ && e.lastDisplay_ == DisplayStyle::None;
    e.resolved_.left = rect.x;
    e.resolved_.top = rect.y;
    e.resolved_.width = rect.width;
    e.resolved_.height = rect.height;
    // The rectangle is relative to the parent: at 10,20 in a parent whose world corner is 100,50
    // it lands at 110,70.
    e.worldBound_ = Rect{origin.x + rect.x, origin.y + rect.y, rect.width, rect.height};
    const bool displayChanged = e.laidOut_ && wasNone != (e.resolved_.display == DisplayStyle::None);
    // Compares the rectangle within the parent, so an element merely carried along by a moving
    // parent is not reported. Display is checked separately because an element of zero size has
    // the same rectangle when shown and when hidden. The list shares ownership, which keeps an
    // element alive if a handler removes it.
    if (!e.laidOut_ || !(old == e.layout()) || displayChanged) changed.push_back(e.shared_from_this());
    e.laidOut_ = true;
    e.lastDisplay_ = e.resolved_.display;
    // Descendants keep the rectangles they had; a hidden element has still had its own rectangle
    // updated above.
    if (e.resolved_.display == DisplayStyle::None || frozen) return;
    Arrange(e);
  }

  void Arrange(VisualElement& e) {
    const Vector2 origin{e.worldBound_.x, e.worldBound_.y};
    const float innerW = std::max(0.f, e.resolved_.width - e.resolved_.paddingLeft - e.resolved_.paddingRight);
    const float innerH = e.resolved_.height;
    auto* scroll = dynamic_cast<ScrollView*>(e.parent_);
    if (scroll && scroll->viewport_.get() == &e) {
      // The viewport of a scroll view: the content keeps its natural height.
      VisualElement& content = *scroll->content_;
      const float w = scroll->mode_ == ScrollViewMode::Vertical ? innerW : std::max(innerW, content.measured_.x);
      // The content fills at least the viewport. With a viewport 400 high and content of 1000,
      // maxY is 600 and an offset of 700 is pulled back to 600; with content of 300 the height is
      // 400 and the offset 0.
      const float h = std::max(innerH, content.measured_.y);
      const float maxX = std::max(0.f, w - innerW), maxY = std::max(0.f, h - innerH);
      scroll->offset_.x = std::clamp(scroll->offset_.x, 0.f, maxX);
      scroll->offset_.y = std::clamp(scroll->offset_.y, 0.f, maxY);
      Place(content, Rect{-scroll->offset_.x, -scroll->offset_.y, w, h}, origin);
      for (auto& child : e.children_)
        if (child.get() != &content) Place(*child, Rect{0.f, 0.f, innerW, innerH}, origin);
      return;
    }
    const bool row = IsRow(e);
    float used = 0.f, grow = 0.f;
    for (auto& child : e.children_) {
      if (IsAbsolute(*child) || child->resolved_.display == DisplayStyle::None) continue;
      const Length main = row ? child->width_ : child->height_;
      used += Resolve(main, row ? innerW : innerH, row ? child->measured_.x : child->measured_.y);
      grow += child->resolved_.flexGrow;
    }
    // Overflowing children leave no free space and are not shrunk. In a column 300 high, children
    // of 50 and 100 leave 150 free; with flexGrow 1 and 2 they receive 50 and 100 and end up 100
    // and 200 high.
    const float free = std::max(0.f, (row ? innerW : innerH) - used);
    float cursor = row ? e.resolved_.paddingLeft : 0.f;
    for (auto& child : e.children_) {
      VisualElement& c = *child;
      const Length lw = c.width_, lh = c.height_;
      if (IsAbsolute(c)) {
        // An absolute child falls back to its natural size on both axes, stays out of the cursor's
        // run, and is offset from the parent's corner without its left padding.
        const float w = Resolve(lw, innerW, c.measured_.x), h = Resolve(lh, innerH, c.measured_.y);
        const float x = Resolve(c.style_.left.value_or(Length::Px(0.f)), innerW, 0.f);
        const float y = Resolve(c.style_.top.value_or(Length::Px(0.f)), innerH, 0.f);
        Place(c, Rect{x, y, w, h}, origin);
        continue;
      }
      if (c.resolved_.display == DisplayStyle::None) {
        // Still placed, with an empty rectangle, so that Place records the display change and
        // reports it.
        Place(c, Rect{}, origin);
        continue;
      }
      const float share = grow > 0.f ? free * c.resolved_.flexGrow / grow : 0.f;
      // A relative element's left and top shift it from its place.
      const float dx = Resolve(c.style_.left.value_or(Length::Px(0.f)), innerW, 0.f);
      // The shift is left out of the cursor, so the siblings that follow stay where they were.
      const float dy = Resolve(c.style_.top.value_or(Length::Px(0.f)), innerH, 0.f);
      if (row) {
        const float w = Resolve(lw, innerW, c.measured_.x) + share;
        // Across the main axis an Auto length stretches to the inner size instead of using the
        // natural one.
        const float h = Resolve(lh, innerH, innerH);
        Place(c, Rect{cursor + dx, dy, w, h}, origin);
        cursor += w;
      } else {
        const float h = Resolve(lh, innerH, c.measured_.y) + share;
        const float w = Resolve(lw, innerW, innerW);
        Place(c, Rect{e.resolved_.paddingLeft + dx, cursor + dy, w, h}, origin);
        cursor += h;
      }
    }
  }
};

Panel::Panel() : root_(std::make_shared<VisualElement>()) {
  root_->SetName("PanelRoot");
  // Set directly, so the root itself raises no attachedToPanel; elements inserted below it pick up
  // the panel from here.
  root_->panel_ = this;
}

Panel::~Panel() {
  // Elements kept elsewhere must not point at a gone panel.
  root_->Walk([](VisualElement& e) { e.panel_ = nullptr; });
}

void Panel::Layout() {
  ++passes_;
  // Keeps its capacity between passes and is shared by the panels laid out on the same thread, so
  // it is cleared before use.
  static thread_local SheetStack stack;
  stack.sheets.clear();
  changed_.clear();
  LayoutPass pass{Resolver{stack}, changed_};
  pass.Measure(*root_, kDefaultFontSize);
  pass.Place(*root_, Rect{0.f, 0.f, size_.x, size_.y}, Vector2(0.f, 0.f));
  // Handlers run with the whole tree placed and can read final rectangles; a style they change
  // takes effect in the next pass.
  for (std::size_t i = 0; i < changed_.size(); ++i) {
    VisualElement& e = *changed_[i];
    GeometryChangedEvent ev{e.previousRect_, e.layout()};
    e.previousRect_ = e.layout();
    // An earlier handler may have taken this element out of the panel; then it gets no event.
    if (e.panel_ == this) e.geometryChanged.Raise(ev);
  }
  changed_.clear();
  LayoutPass::Tick(*root_);
}

VisualElement* Panel::Pick(Vector2 p) {
  VisualElement* best = nullptr;
  // Later children draw on top: the last hit in tree order wins.
  auto visit = [&](auto& self, VisualElement& e) -> void {
    // Hidden or undisplayed elements take their whole subtree out of picking. A pickingMode other
    // than Position excludes just the element itself, and its children are still tested.
    if (e.resolved_.display == DisplayStyle::None || !e.visible || !e.laidOut_) return;
    const Rect r = e.worldBound_;
    // The right and bottom edges are exclusive, so at x = 100 an element spanning 0 to 100 misses
    // and its neighbour from 100 to 200 is hit.
    if (e.pickingMode == PickingMode::Position && p.x >= r.x && p.y >= r.y && p.x < r.x + r.width &&
        p.y < r.y + r.height)
      best = &e;
    for (std::size_t i = 0; i < e.children_.size(); ++i) self(self, *e.children_[i]);
  };
  visit(visit, *root_);
  return best;
}

void Panel::CapturePointer(VisualElement* element) {
  // Held weakly: once the capturing element is destroyed, move and up fall back to picking. Null
  // drops the capture.
  captured_ = element ? element->weak_from_this() : std::weak_ptr<VisualElement>();
}

void Panel::ReleasePointer(const VisualElement* element) {
  // A release by an element that doesn't hold the pointer leaves the present capture alone.
  if (captured_.lock().get() == element) captured_.reset();
}

void Panel::PointerDown(Vector2 position) {
  VisualElement* target = Pick(position);
  // Stored before the dispatch, so down handlers can already read pressedTarget(). Down ignores a
  // capture and goes to the picked element.
  pressed_ = target ? target->weak_from_this() : std::weak_ptr<VisualElement>();
  PointerEvent e{position};
  Dispatch(target, e, 0);
}

void Panel::PointerMove(Vector2 position) {
  auto captured = captured_.lock();
  VisualElement* target = captured ? captured.get() : Pick(position);
  PointerEvent e{position};
  Dispatch(target, e, 1);
}

void Panel::PointerUp(Vector2 position) {
  auto captured = captured_.lock();
  VisualElement* target = captured ? captured.get() : Pick(position);
  PointerEvent e{position};
  Dispatch(target, e, 2);
  // Cleared after the dispatch, because up handlers may still compare themselves with
  // pressedTarget(). A capture is not ended here; that takes ReleasePointer.
  pressed_.reset();
}

void Panel::Dispatch(VisualElement* target, PointerEvent& e, int kind) {
  if (!target) return;
  chain_.clear();
  // The path is fixed and co-owned before the first handler runs, so handlers may move or remove
  // elements without breaking the bubbling. The kind is 0 for down, 1 for move and 2 for up.
  for (VisualElement* el = target; el; el = el->parent_) chain_.push_back(el->shared_from_this());
  for (std::size_t i = 0; i < chain_.size(); ++i) {
    VisualElement& el = *chain_[i];
    // A disabled element is passed over, yet the event goes on to its ancestors.
    if (!el.enabledInHierarchy()) continue;
    if (kind == 0) el.pointerDown.Raise(e);
    else if (kind == 1) el.pointerMove.Raise(e);
    else el.pointerUp.Raise(e);
    if (kind == 0) el.OnPointerDown(e);
    else if (kind == 2) el.OnPointerUp(e);
    // Tested after both the listeners and the element's own handler, so a listener that stops the
    // event does not keep it from that handler.
    if (e.propagationStopped) break;
  }
  chain_.clear();
}

}  // namespace Engine::UIElements
