#include "framework/core/layer_mask_ext.hpp"

#include <bit>
#include <limits>

namespace Tarnwick::Core::Runtime {

namespace {

// Shifting by 32 or more, or by a negative count, would be undefined.
constexpr std::uint32_t Bit(std::int32_t layer) { return 1u << (static_cast<std::uint32_t>(layer) & 31u); }

constexpr std::uint32_t Bits(std::int32_t mask) { return static_cast<std::uint32_t>(mask); }

}  // namespace

bool LayerMaskExt::ContainsLayer(std::int32_t mask, std::int32_t layer) {
  return (Bits(mask) & Bit(layer)) != 0;
}

std::int32_t LayerMaskExt::AddLayer(std::int32_t mask, std::int32_t layer) {
  return static_cast<std::int32_t>(Bits(mask) | Bit(layer));
}

std::int32_t LayerMaskExt::RemoveLayer(std::int32_t mask, std::int32_t layer) {
  return static_cast<std::int32_t>(Bits(mask) & ~Bit(layer));
}

std::int32_t LayerMaskExt::ToggleLayer(std::int32_t mask, std::int32_t layer) {
  return static_cast<std::int32_t>(Bits(mask) ^ Bit(layer));
}

// The highest set bit, read on the unsigned value so that layer 31 counts.
std::int32_t LayerMaskExt::GetSingleLayer(std::int32_t mask) {
  if (mask == 0) return std::numeric_limits<std::int32_t>::min();
  return std::bit_width(Bits(mask)) - 1;
}

}  // namespace Tarnwick::Core::Runtime
