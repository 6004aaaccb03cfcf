/*
 * Publishes the group's three settings to the type registry as named fields; it runs no logic.
 */
#include "engine/ui/canvas_group.hpp"

namespace Engine::UI {

ENGINE_REGISTER(CanvasGroup, "Engine.UI.CanvasGroup", "Engine",
                .Field("alpha", &CanvasGroup::alpha)
                .Field("interactable", &CanvasGroup::interactable)
                .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts))

}  // namespace Engine::UI
