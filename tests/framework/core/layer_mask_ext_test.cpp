/*
 * Checks the bit operations on 32-bit layer masks, first setting, clearing, flipping and testing
 * one layer, then turning a mask back into a layer number.
 */
#include "framework/core/layer_mask_ext.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace Tarnwick::Core::Runtime {
namespace {

constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();

TEST(LayerMaskExt, LayerBitsTakeTheLayerModulo32) {
  struct Case {
    std::int32_t mask, layer;
    bool contains;
    std::int32_t added, removed, toggled;
  };
  // Only the low five bits of the layer count, so 33 means layer 1. Layer 31 is the sign bit,
  // which is why adding it to an empty mask gives kIntMin.
  const std::vector<Case> cases{
      {0b1010, 1, true, 0b1010, 0b1000, 0b1000},
      {0b1010, 2, false, 0b1110, 0b1010, 0b1110},
      {0b1010, 33, true, 0b1010, 0b1000, 0b1000},
      {0, 33, false, 0b10, 0, 0b10},
      {0, 31, false, kIntMin, 0, kIntMin},
      {kIntMin, 31, true, kIntMin, 0, 0},
      {0, -1, false, kIntMin, 0, kIntMin},  // -1 is layer 31
      {-1, 0, true, -1, -2, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mask " << c.mask << " layer " << c.layer);
    EXPECT_EQ(LayerMaskExt::ContainsLayer(c.mask, c.layer), c.contains);
    EXPECT_EQ(LayerMaskExt::AddLayer(c.mask, c.layer), c.added);
    EXPECT_EQ(LayerMaskExt::RemoveLayer(c.mask, c.layer), c.removed);
    EXPECT_EQ(LayerMaskExt::ToggleLayer(c.mask, c.layer), c.toggled);
  }
}

TEST(LayerMaskExt, GetSingleLayer) {
  for (std::int32_t layer = 0; layer < 32; ++layer)
    EXPECT_EQ(LayerMaskExt::GetSingleLayer(LayerMaskExt::AddLayer(0, layer)), layer);
  // With several layers set the highest one wins: 0b1010 has bits 1 and 3.
  EXPECT_EQ(LayerMaskExt::GetSingleLayer(0b1010), 3);
  EXPECT_EQ(LayerMaskExt::GetSingleLayer(0x1FFFFF), 20);
  // Guards against float rounding: 2^31 - 1 becomes 2^31 as a float, whose logarithm would give
  // 31.
  EXPECT_EQ(LayerMaskExt::GetSingleLayer(0x7FFFFFFF), 30);
  EXPECT_EQ(LayerMaskExt::GetSingleLayer(-1), 31);
  // An empty mask has no layer, and 0 would be mistaken for layer 0.
  EXPECT_EQ(LayerMaskExt::GetSingleLayer(0), kIntMin);
}

}  // namespace
}  // namespace Tarnwick::Core::Runtime
