#pragma once
// Large numbers with K, M and B suffixes:
//   v >= 1e11        v / 1e9  "#,0"  B      1e10 <= v < 1e11  v / 1e9  "0.#"  B
//   1e8 <= v < 1e10  v / 1e6  "#,0"  M      1e7 <= v < 1e8    v / 1e6  "0.#"  M
//   1e5 <= v < 1e7   v / 1e3  "#,0"  K      1e4 <= v < 1e5    v / 1e3  "0.#"  K
// anything else (negative values too) as NumbersFormatter::FormatDefault.
// "#,0" is a whole number with group separators, "0.#" at most one decimal;
// both round halves away from zero, in the player's culture.

#include "binding/ui/numbers_formatter.hpp"

namespace Tarnwick::MVVM::Runtime {

class BigNumbersFormatter : public NumbersFormatter {
 public:
  std::string Format(double value, std::int32_t maxDigitsAfterPoint) const override;
};

}  // namespace Tarnwick::MVVM::Runtime
