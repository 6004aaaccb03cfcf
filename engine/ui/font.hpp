#pragma once
// A font asset. The headless player draws no glyphs; labels keep which font
// they were given.

#include "engine/asset.hpp"

namespace Engine::UI {

class Font final : public Asset {
  ENGINE_OBJECT(Font, Asset)
 public:
  Font() = default;
};

}  // namespace Engine::UI
