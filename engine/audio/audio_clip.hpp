#pragma once
// Sound data. A headless player plays nothing: a clip is its length.

#include "engine/asset.hpp"

namespace Engine {

class AudioClip final : public Asset {
  ENGINE_OBJECT(AudioClip, Asset)
 public:
  // Seconds at pitch 1.
  float length = 0.f;
};

}  // namespace Engine
