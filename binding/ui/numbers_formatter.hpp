#pragma once
// Number text of dynamic texts.

#include <cstdint>
#include <string>

namespace Tarnwick::MVVM::Runtime {

class NumbersFormatter {
 public:
  virtual ~NumbersFormatter() = default;

  // FormatDefault.
  virtual std::string Format(double value, std::int32_t maxDigitsAfterPoint) const;

  // The value rounded to maxDigitsAfterPoint decimals (0 to 15, else
  // ArgumentOutOfRangeError), exact halves to the even neighbour, in the
  // general number format of the invariant culture: no group separators,
  // "." as the decimal point, no trailing zeros, and the exponent form
  // ("1E+15", "1E-05") for very large and very small values.
  static std::string FormatDefault(double value, std::int32_t maxDigitsAfterPoint);

  // The shortest text that reads back as the same value, in the general
  // format: plain digits unless the decimal exponent reaches the type's
  // precision (15 digits for a double, 7 for a float) or falls below -5.
  static std::string General(double value);
  static std::string General(float value);
};

}  // namespace Tarnwick::MVVM::Runtime
