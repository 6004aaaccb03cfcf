#pragma once
// A panel runs one element tree: the layout pass, pointer dispatch with
// capture, and the attach/detach notifications.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ui/document/visual_element.hpp"

namespace Engine::UIElements {

class Panel {
 public:
  Panel();
  ~Panel();
  Panel(const Panel&) = delete;
  Panel& operator=(const Panel&) = delete;

  // The top element; its size is the panel's.
  VisualElement& visualTree() { return *root_; }
  Vector2 size() const { return size_; }
  void SetSize(Vector2 size) { size_ = size; }

  // Resolves styles and geometry of the tree, then raises geometry-changed
  // on every element whose rectangle or display changed. A hidden element
  // (not visible) laid out before keeps its room, and its subtree is left
  // as it was, untouched and unticked, until it shows again.
  void Layout();
  // Layout passes run so far.
  std::uint64_t layoutPasses() const { return passes_; }

  // Pointer input in panel pixels (origin top left). Down picks the topmost
  // element under the pointer; move and up go to the capturing element when
  // one holds the pointer, else to the element under the pointer. Each event
  // bubbles from its target to the root until a handler stops it.
  void PointerDown(Vector2 position);
  void PointerMove(Vector2 position);
  void PointerUp(Vector2 position);
  // The topmost pickable, displayed, visible element under the position.
  VisualElement* Pick(Vector2 position);

  void CapturePointer(VisualElement* element);
  void ReleasePointer(const VisualElement* element);
  VisualElement* capturingElement() const { return captured_.lock().get(); }
  // The element the pointer went down on, until it goes up.
  VisualElement* pressedTarget() const { return pressed_.lock().get(); }

 private:
  void Dispatch(VisualElement* target, PointerEvent& e, int kind);
  std::shared_ptr<VisualElement> root_;
  Vector2 size_{1080.f, 1920.f};
  std::uint64_t passes_ = 0;
  std::weak_ptr<VisualElement> captured_;
  std::weak_ptr<VisualElement> pressed_;
  std::vector<std::shared_ptr<VisualElement>> changed_;  // reused each pass
  std::vector<std::shared_ptr<VisualElement>> chain_;    // reused per event
};

}  // namespace Engine::UIElements
