/*
 * Shortens large numbers by dividing them and adding a letter. The thresholds are tested from the
 * largest down, so the first match decides.
 */
#include "binding/ui/big_numbers_formatter.hpp"

#include "framework/core/number_text.hpp"

namespace Tarnwick::MVVM::Runtime {

namespace {

// "#,0": a whole number with group separators.
std::string Whole(double value, const char* suffix) {
  return Core::Runtime::FormatFixedPoint(value, 0, true) + suffix;
}

// "0.#": one decimal, dropped when it is zero.
std::string OneDecimal(double value, const char* suffix) {
  std::string text = Core::Runtime::FormatFixedPoint(value, 1, false);
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, ".0") == 0) text.resize(text.size() - 2);
  return text + suffix;
}

}  // namespace

std::string BigNumbersFormatter::Format(double v, std::int32_t maxDigitsAfterPoint) const {
  // The unrounded value picks the branch: 2.5e9 becomes Whole(2500, "M"), 12345 becomes
  // OneDecimal(12.345, "K"). Negative values and NaN fail every comparison and reach
  // FormatDefault.
  if (v >= 1e11) return Whole(v / 1e9, "B");
  if (v >= 1e10) return OneDecimal(v / 1e9, "B");
  if (v >= 1e8) return Whole(v / 1e6, "M");
  if (v >= 1e7) return OneDecimal(v / 1e6, "M");
  if (v >= 1e5) return Whole(v / 1e3, "K");
  if (v >= 1e4) return OneDecimal(v / 1e3, "K");
  return FormatDefault(v, maxDigitsAfterPoint);
}

}  // namespace Tarnwick::MVVM::Runtime
