#include "engine/ui/rect_mask_2d.hpp"

namespace Engine::UI {

ENGINE_REGISTER(RectMask2D, "Engine.UI.RectMask2D", "Engine", .Field("padding", &RectMask2D::padding))

}  // namespace Engine::UI
