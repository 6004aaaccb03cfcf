#include "engine/ui/text.hpp"

namespace Engine::UI {

ENGINE_REGISTER(Text, "Engine.UI.Text", "Engine",
                .Property<std::string>("text", [](const Text& t) { return t.text(); },
                                       [](Text& t, std::string v) { t.SetText(v); })
                .Field("font", &Text::font))

}  // namespace Engine::UI
