#pragma once
// How many cells of a grid layout fit in its own rectangle.

#include <concepts>
#include <cstdint>
#include <utility>

#include "engine/math_types.hpp"

namespace Tarnwick::Core::Runtime {

// A grid layout group: its rect transform's rectangle, its padding (a
// rectangle offset of whole pixels) and its spacing and cell size.
template <typename G>
concept GridLayoutGroupLike = requires(const G& group) {
  { group.rectTransform()->rect() } -> std::convertible_to<Engine::Rect>;
  { group.padding().left } -> std::convertible_to<int>;
  { group.padding().right } -> std::convertible_to<int>;
  { group.padding().top } -> std::convertible_to<int>;
  { group.padding().bottom } -> std::convertible_to<int>;
  { group.spacing() } -> std::convertible_to<Engine::Vector2>;
  { group.cellSize() } -> std::convertible_to<Engine::Vector2>;
};

class LayoutGroupExt {
 public:
  LayoutGroupExt() = delete;

  // floor((length - padding + spacing + 0.001) / (spacing + cellSize)), at
  // least 1. A spacing plus cell size of 0 (or less) fits 1.
  static std::int32_t CellsThatFit(float length, float padding, float spacing, float cellSize);

  // (columns, rows).
  template <GridLayoutGroupLike G>
  static std::pair<std::int32_t, std::int32_t> GetFlexibleDimensions(const G& layoutGroup) {
    const Engine::Rect rect = layoutGroup.rectTransform()->rect();
    const auto padding = layoutGroup.padding();
    const Engine::Vector2 spacing = layoutGroup.spacing();
    const Engine::Vector2 cell = layoutGroup.cellSize();
    return {CellsThatFit(rect.width, static_cast<float>(padding.left + padding.right), spacing.x, cell.x),
            CellsThatFit(rect.height, static_cast<float>(padding.top + padding.bottom), spacing.y, cell.y)};
  }
};

}  // namespace Tarnwick::Core::Runtime
