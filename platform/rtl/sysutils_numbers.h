// Number conversion kernels shared by the number routines and Format (not for other units).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/types.h"

namespace kv::rtl {

// A number as significant decimal digits: Value = 0.Digits * 10^Exponent.
struct DecimalDigits {
  bool Negative = false;
  std::string Digits;   // no trailing zeros; empty for zero
  int Exponent = 0;
  std::string Special;  // "NAN", "INF" or "-INF" for values that are no numbers
};

// The digits of Value rounded half away from zero to at most Precision significant digits
// and, when Decimals >= 0, to no place below 10^-Decimals.
DecimalDigits ToDecimal(Extended value, int precision, int decimals);

// Integer reader (see StrToInt): 0 on success, else the 1-based position of the error.
int ReadInteger(std::string_view s, Int64 min, Int64 max, std::uint64_t hexMax, Int64& value);
// Float reader with Point as the decimal point (see StrToFloat and Val).
int ReadFloat(std::string_view s, char point, bool skipTrailingBlanks, Extended& value);

}  // namespace kv::rtl
