#include "engine/ui/layout.hpp"

namespace Engine::UI {

ENGINE_REGISTER_ENUM(ContentSizeFitter::FitMode, "Engine.UI.ContentSizeFitter+FitMode", "Engine", {"Unconstrained", 0},
                     {"MinSize", 1}, {"PreferredSize", 2})
ENGINE_REGISTER(ContentSizeFitter, "Engine.UI.ContentSizeFitter", "Engine",
                .Field("horizontalFit", &ContentSizeFitter::horizontalFit)
                .Field("verticalFit", &ContentSizeFitter::verticalFit))

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
  if (IsAlive(rect)) ++rect->layoutRebuildMarks_;
}

}  // namespace Engine::UI
