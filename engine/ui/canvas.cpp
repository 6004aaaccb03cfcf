/*
 * Registers the canvas types and finds the canvas that governs an object by walking up its
 * parents; being a root is defined by that same walk.
 */
#include "engine/ui/canvas.hpp"

namespace Engine::UI {

ENGINE_REGISTER_ENUM(RenderMode, "Engine.RenderMode", "Engine", {"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1},
                     {"WorldSpace", 2})

ENGINE_REGISTER(Canvas, "Engine.Canvas", "Engine",
                .Field("renderMode", &Canvas::renderMode)
                .Field("worldCamera", &Canvas::worldCamera)
                .Field("sortingOrder", &Canvas::sortingOrder)
                .Field("overrideSorting", &Canvas::overrideSorting)
                .Field("sortingLayerID", &Canvas::sortingLayerID)
                .Field("scaleFactor", &Canvas::scaleFactor)
                .Field("planeDistance", &Canvas::planeDistance))

ENGINE_REGISTER(GraphicRaycaster, "Engine.UI.GraphicRaycaster", "Engine", )

bool Canvas::isRootCanvas() const {
  // The search starts at the parent, so this canvas never finds itself; its own enabled flag plays
  // no part.
  const SceneObject* object = gameObject();
  return !object || !Of(object->parentObject());
}

Canvas* Canvas::Of(const SceneObject* object) {
  // Looks at every canvas on an object, so a disabled one does not hide an enabled one beside it.
  for (const SceneObject* o = object; o; o = o->parentObject())
    for (Canvas* canvas : o->GetComponents<Canvas>())
      if (canvas->enabled()) return canvas;
  return nullptr;
}

}  // namespace Engine::UI
