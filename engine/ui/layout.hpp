#pragma once
// Layout stand-ins. The headless player lays nothing out: a content size
// fitter is a switch that game code turns on and off, and a rebuild mark is
// counted on the rectangle it names.

#include <cstdint>

#include "engine/component.hpp"
#include "engine/ui/rect_transform.hpp"

namespace Engine::UI {

// Sizes its rectangle to the content along the axes set to PreferredSize.
class ContentSizeFitter final : public Component {
  ENGINE_OBJECT(ContentSizeFitter, Component)
 public:
  enum class FitMode : std::int32_t { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

  ContentSizeFitter() = default;
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
};
ENGINE_ENUM_TYPE(ContentSizeFitter::FitMode)

class LayoutRebuilder {
 public:
  LayoutRebuilder() = delete;
  // Asks for the layout of `rect` to be computed again; none is ignored.
  static void MarkLayoutForRebuild(RectTransform* rect);
};

}  // namespace Engine::UI
