#include "framework/core/layout_group_ext.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace Tarnwick::Core::Runtime {
namespace {

// The parts of a grid layout group the count reads.
struct FakeGrid {
  struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
  };
  struct RectTransform {
    Engine::Rect r;
    Engine::Rect rect() const { return r; }
  };
  RectTransform transform;
  RectOffset pad;
  Engine::Vector2 space{0.f};
  Engine::Vector2 cell{100.f};
  const RectTransform* rectTransform() const { return &transform; }
  RectOffset padding() const { return pad; }
  Engine::Vector2 spacing() const { return space; }
  Engine::Vector2 cellSize() const { return cell; }
};

TEST(LayoutGroupExt, CellsThatFit) {
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float length, padding, spacing, cell;
    int expected;
  };
  const std::vector<Case> cases{
      {300, 0, 0, 100, 3},
      {300, 0, 10, 100, 2},  // floor(310.001 / 110)
      {320, 0, 10, 100, 3},  // the last cell needs no spacing after it
      {80, 0, 0, 100, 1},    // narrower than one cell
      {300, 50, 0, 100, 2},
      {299.9995f, 0, 0, 100, 3},  // the 0.001 slack
      {0, 0, 0, 0, 1},            // no cell size: no division
      {300, 0, -100, 100, 1},
      {nan, 0, 0, 100, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.length << " " << c.padding << " " << c.spacing << " " << c.cell);
    EXPECT_EQ(LayoutGroupExt::CellsThatFit(c.length, c.padding, c.spacing, c.cell), c.expected);
  }
}

TEST(LayoutGroupExt, GetFlexibleDimensionsCountsColumnsAndRows) {
  FakeGrid grid;
  grid.transform.r = Engine::Rect{-150.f, -100.f, 300.f, 200.f};
  grid.pad = {10, 20, 5, 5};
  grid.space = {10.f, 0.f};
  grid.cell = {80.f, 60.f};
  // columns: floor((300 - 30 + 10.001) / 90) = 3; rows: floor((200 - 10 + 0.001) / 60) = 3.
  EXPECT_EQ(LayoutGroupExt::GetFlexibleDimensions(grid), std::make_pair(3, 3));
}

}  // namespace
}  // namespace Tarnwick::Core::Runtime
