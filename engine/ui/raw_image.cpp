#include "engine/ui/raw_image.hpp"

namespace Engine::UI {

ENGINE_REGISTER(RawImage, "Engine.UI.RawImage", "Engine", .Field("texture", &RawImage::texture))

}  // namespace Engine::UI
