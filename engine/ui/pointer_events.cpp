#include "engine/ui/pointer_events.hpp"

#include <array>

#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/math.hpp"
#include "engine/player.hpp"
#include "engine/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform_utility.hpp"

namespace Engine::UI {

namespace {

struct State {
  bool held = false;
  Vector2 last{0.f};
  Vector2 press{0.f};
  int pointerId = 0;
  Ref<Component> upHandler;
  Ref<Component> dragHandler;
  Ref<Component> clickHandler;
  Ref<Component> hovered;  // the enter handler the pointer is inside
  bool dragging = false;
  Vector2 finger{0.f};  // the injector's finger
};

State& S() {
  static State state;
  return state;
}

// The casts go through the engine's per-class cast table: a hit test asks
// them of every live component, and a failed dynamic_cast compares names.
template <typename T>
T* As(Component* c) {
  return c ? detail::ComponentAs<T>(c) : nullptr;
}

bool IsElement(Component* c) {
  return As<Graphic>(c) || As<IPointerDownHandler>(c) || As<IPointerUpHandler>(c) || As<IPointerMoveHandler>(c) ||
         As<IDragHandler>(c) || As<IPointerEnterHandler>(c) || As<IPointerClickHandler>(c);
}

bool BlocksRays(const SceneObject* object) {
  for (const SceneObject* o = object; o; o = o->parentObject())
    if (const CanvasGroup* group = o->GetComponent<CanvasGroup>(); group && group->enabled() && !group->blocksRaycasts)
      return false;
  return true;
}

int SortingOrder(const SceneObject* object) {
  int order = 0;
  for (const SceneObject* o = object; o; o = o->parentObject())
    if (const Canvas* canvas = o->GetComponent<Canvas>(); canvas && canvas->enabled()) order = canvas->sortingOrder;
  return order;
}

int Depth(const Transform* t) {
  int depth = 0;
  for (; t->parent(); t = t->parent()) ++depth;
  return depth;
}

// Whether `a` comes after `b` in a depth-first walk of one hierarchy (a
// descendant comes after its ancestor). Objects of different roots: false.
bool After(const Transform* a, const Transform* b) {
  if (a == b) return false;
  int da = Depth(a), db = Depth(b);
  const Transform* x = a;
  const Transform* y = b;
  while (da > db) { if (x->parent() == y) return true; x = x->parent(); --da; }
  while (db > da) { if (y->parent() == x) return false; y = y->parent(); --db; }
  while (x->parent() != y->parent()) { x = x->parent(); y = y->parent(); }
  if (!x->parent()) return false;
  return x->GetSiblingIndex() > y->GetSiblingIndex();
}

template <typename H>
H* HandlerOn(Component* element) {
  for (SceneObject* o = element ? element->gameObject() : nullptr; o; o = o->parentObject())
    for (const auto& c : o->components())
      if (!c->destroyed() && c->isActiveAndEnabled())
        if (H* h = As<H>(c.get())) return h;
  return nullptr;
}

template <typename F>
void Send(void* handler, F&& call) {
  if (!handler) return;
  try {
    call();
  } catch (...) {
    Debug::LogCurrentException();
  }
}

// The pointer is now inside `element`'s enter handler (none: inside nothing).
void Hover(Component* element, PointerEventData& data) {
  State& s = S();
  Component* now = dynamic_cast<Component*>(HandlerOn<IPointerEnterHandler>(element));
  Component* before = s.hovered.Get();
  if (now == before) return;
  s.hovered = now;
  auto* exit = dynamic_cast<IPointerExitHandler*>(before);
  if (exit && before->isActiveAndEnabled()) Send(exit, [&] { exit->OnPointerExit(data); });
  auto* enter = dynamic_cast<IPointerEnterHandler*>(now);
  Send(enter, [&] { enter->OnPointerEnter(data); });
}

void Install() { Player::Current().AddLoopStep(LoopPoint::BeforeUpdate, &PointerEvents::Process); }
[[maybe_unused]] const bool g_installed = (Install(), true);

}  // namespace

ENGINE_STATIC_RESET([] {
  PointerEvents::Reset();
  Install();
})

void PointerEvents::Reset() { S() = State{}; }

bool PointerEvents::pointerHeld() { return S().held; }

Component* PointerEvents::ElementAt(const Vector2& p) {
  Component* top = nullptr;
  int topOrder = 0;
  World::Get().ForEachLive([&](Component* c) {
    if (!IsElement(c)) return;
    const RectTransform* rect = c->GetComponent<RectTransform>();
    if (!rect || !RectTransformUtility::RectangleContainsScreenPoint(*rect, p) || !BlocksRays(c->gameObject())) return;
    const int order = SortingOrder(c->gameObject());
    if (top && (order < topOrder || (order == topOrder && !After(c->transform(), top->transform())))) return;
    top = c;
    topOrder = order;
  });
  return top;
}

void PointerEvents::Process() {
  State& s = S();
  bool held = false;
  Vector2 p{0.f};
  int id = -1;
  if (Input::touchCount() > 0) {
    const Touch touch = Input::GetTouch(0);
    held = true;
    p = touch.position;
    id = touch.fingerId;
  } else {
    held = Input::GetMouseButton(0);
    const Vector3 m = Input::mousePosition();
    p = Vector2(m.x, m.y);
  }

  PointerEventData data;
  data.pointerId = held ? id : s.pointerId;
  if (held && !s.held) {
    s.held = true;
    s.dragging = false;
    s.last = s.press = p;
    s.pointerId = id;
    data.position = data.pressPosition = p;
    Component* element = ElementAt(p);
    Hover(element, data);
    s.upHandler = dynamic_cast<Component*>(HandlerOn<IPointerUpHandler>(element));
    s.dragHandler = dynamic_cast<Component*>(HandlerOn<IDragHandler>(element));
    s.clickHandler = dynamic_cast<Component*>(HandlerOn<IPointerClickHandler>(element));
    IPointerDownHandler* down = HandlerOn<IPointerDownHandler>(element);
    Send(down, [&] { down->OnPointerDown(data); });
  } else if (held && p != s.last) {
    data.position = p;
    data.delta = p - s.last;
    data.pressPosition = s.press;
    s.last = p;
    Component* element = ElementAt(p);
    Hover(element, data);
    IPointerMoveHandler* move = HandlerOn<IPointerMoveHandler>(element);
    Send(move, [&] { move->OnPointerMove(data); });
    Component* target = s.dragHandler.Get();
    if (target && target->isActiveAndEnabled()) {
      if (!s.dragging && Math::Distance(p, s.press) > PointerEvents::kDragThreshold) {
        s.dragging = true;
        data.dragging = true;
        auto* begin = dynamic_cast<IBeginDragHandler*>(target);
        Send(begin, [&] { begin->OnBeginDrag(data); });
      }
      data.dragging = s.dragging;
      auto* drag = dynamic_cast<IDragHandler*>(target);
      if (s.dragging) Send(drag, [&] { drag->OnDrag(data); });
    }
  } else if (!held && s.held) {
    s.held = false;
    data.position = s.last;
    data.pressPosition = s.press;
    data.dragging = s.dragging;
    Component* upTarget = s.upHandler.Get();
    Component* dragTarget = s.dragHandler.Get();
    const bool dragged = s.dragging;
    Component* clickTarget = s.clickHandler.Get();
    s.upHandler.Reset();
    s.dragHandler.Reset();
    s.clickHandler.Reset();
    s.dragging = false;
    auto* up = dynamic_cast<IPointerUpHandler*>(upTarget);
    if (up && upTarget->isActiveAndEnabled()) Send(up, [&] { up->OnPointerUp(data); });
    auto* end = dynamic_cast<IEndDragHandler*>(dragTarget);
    if (dragged && end && dragTarget->isActiveAndEnabled()) {
      data.dragging = false;
      Send(end, [&] { end->OnEndDrag(data); });
    }
    auto* click = dynamic_cast<IPointerClickHandler*>(clickTarget);
    if (!dragged && click && clickTarget->isActiveAndEnabled() &&
        HandlerOn<IPointerClickHandler>(ElementAt(s.last)) == click)
      Send(click, [&] { click->OnPointerClick(data); });
    Hover(nullptr, data);
  }
}

void PointerInjector::Press(const Vector2& screenPoint) {
  S().finger = screenPoint;
  const std::array<Touch, 1> touch{Touch{0, screenPoint, Vector2(0.f), TouchPhase::Began}};
  Input::SetTouches(touch);
}

void PointerInjector::MoveTo(const Vector2& screenPoint) {
  const Vector2 delta = screenPoint - S().finger;
  S().finger = screenPoint;
  const std::array<Touch, 1> touch{Touch{0, screenPoint, delta, TouchPhase::Moved}};
  Input::SetTouches(touch);
}

void PointerInjector::Release() { Input::SetTouches({}); }

}  // namespace Engine::UI
