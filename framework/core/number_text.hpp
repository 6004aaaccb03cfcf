#pragma once
// Fixed-point number text in the player's culture (decimal point ".", group
// separator ","). Rounding takes the exact binary value of the number and
// sends halves away from zero, so 2.5 gives "3" but 1.005 (a little below in
// binary) gives "1.00".

#include <cstdint>
#include <string>

namespace Tarnwick::Core::Runtime {

// `decimals` digits after the point (0 to 99; others raise
// ArgumentOutOfRangeError), with group separators when `groupDigits` is set:
// "F<d>" without, "N<d>" with. A negative number whose shown digits are all
// zero shows no sign. NaN and infinities give "NaN", "Infinity", "-Infinity".
std::string FormatFixedPoint(long double value, std::int32_t decimals, bool groupDigits);

}  // namespace Tarnwick::Core::Runtime
