#pragma once
// Layer-mask bit operations. A mask is the engine's 32-bit set in which bit n
// stands for layer n; layer numbers are taken modulo 32 (33 is layer 1).

#include <cstdint>

namespace Tarnwick::Core::Runtime {

class LayerMaskExt {
 public:
  LayerMaskExt() = delete;

  static bool ContainsLayer(std::int32_t mask, std::int32_t layer);
  static std::int32_t AddLayer(std::int32_t mask, std::int32_t layer);
  static std::int32_t RemoveLayer(std::int32_t mask, std::int32_t layer);
  static std::int32_t ToggleLayer(std::int32_t mask, std::int32_t layer);
  // The layer of a one-layer mask, the highest layer of any other, and the
  // smallest 32-bit integer for an empty mask.
  static std::int32_t GetSingleLayer(std::int32_t mask);
};

}  // namespace Tarnwick::Core::Runtime
