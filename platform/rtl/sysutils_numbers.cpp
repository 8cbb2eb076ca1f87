// Number routines: integer and float reading and writing, the Val reader, hex pairs.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "platform/rtl/sysutils.h"
#include "platform/rtl/sysutils_internal.h"
#include "platform/rtl/sysutils_numbers.h"

namespace kv::rtl {

// Never returns, which ReadOrRaise and HexPairToByte rely on: the code after their failed check
// would otherwise go on with an unread value. The offending text is quoted unchanged.
void RaiseNotValid(std::string_view text, std::string_view what) {
  AnsiString msg = "'";
  msg.append(text);
  msg += "' is not a valid ";
  msg.append(what);
  throw EConvertError(msg);
}

namespace {

// Answers -1 for a byte that is no hex digit, which ReadInteger turns into the error position.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Reads an integer; on failure answers the 1-based position of the offending byte.
// Decimal values must lie in [Min, Max]; hex values may use the whole unsigned range of the
// type's width (HexMax) and wrap into it, as the class library's reader does.
int ReadInteger(std::string_view s, Int64 min, Int64 max, std::uint64_t hexMax, Int64& value) {
  // Cleared first, so a caller that passes its own variable straight in, as Val does, finds 0
  // there after a failure.
  value = 0;
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  // The sign comes before the hex prefix, so "-$10" reads as -16.
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  bool hex = false;
  if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  // Catches empty text, a lone sign and a bare prefix. The position is one past the end: "$" alone
  // answers 2.
  if (i >= s.size()) return static_cast<int>(i) + 1;
  std::uint64_t magnitude = 0;
  // The largest magnitude allowed: decimal by the signed range, hex by the unsigned one.
  const std::uint64_t limit = hex ? hexMax
                              : negative ? static_cast<std::uint64_t>(-(min + 1)) + 1
                                         : static_cast<std::uint64_t>(max);
  const unsigned base = hex ? 16 : 10;
  for (; i < s.size(); ++i) {
    const int d = hex ? HexDigit(s[i]) : (s[i] >= '0' && s[i] <= '9' ? s[i] - '0' : -1);
    if (d < 0) return static_cast<int>(i) + 1;
    // Tests before multiplying, so the magnitude never exceeds the limit and never wraps. For an
    // Integer, "2147483647" reaches 214748364 with digit 7 left, and (2147483647 - 7) / 10 =
    // 214748364 lets it pass; with a final 8 the quotient is 214748363 and position 10 is
    // reported.
    if (magnitude > (limit - static_cast<unsigned>(d)) / base) return static_cast<int>(i) + 1;
    magnitude = magnitude * base + static_cast<unsigned>(d);
  }
  // Two's complement negation on unsigned bits, so the lowest Int64 needs no special case.
  std::uint64_t bits = negative ? ~magnitude + 1 : magnitude;
  if (hexMax != std::numeric_limits<std::uint64_t>::max()) {
    // Narrow types: wrap into the type's width (hex "$FFFFFFFF" is -1 as an Integer).
    bits &= hexMax;
    // The top bit of the narrow type decides the sign. With HexMax = $FFFFFFFF it is $80000000,
    // and bits of $80000000 become 2147483648 - 4294967295 - 1 = -2147483648.
    const std::uint64_t signBit = (hexMax >> 1) + 1;
    value = (bits & signBit) ? static_cast<Int64>(bits) - static_cast<Int64>(hexMax) - 1
                             : static_cast<Int64>(bits);
  } else {
    // At full width the bits already are the result; the cast reads them as signed, so
    // "$FFFFFFFFFFFFFFFF" gives -1.
    value = static_cast<Int64>(bits);
  }
  return 0;
}

// Reads a float: blanks skipped per the flags, optional sign, digits with at most one Point,
// an optional exponent. Answers 0 or the 1-based error position.
int ReadFloat(std::string_view s, char point, bool skipTrailingBlanks, Extended& value) {
  value = 0;
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  std::string buf;  // normalised for from_chars: digits, '.', 'e', exponent
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    // Only a minus is copied, since from_chars accepts no leading "+".
    if (s[i] == '-') buf += '-';
    ++i;
  }
  // One flag covers both sides of the point: "5." and ".5" are accepted, while a point alone is
  // not.
  bool digits = false;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, digits = true) buf += s[i];
  // Whatever character the caller uses as point, the buffer gets ".", the only one from_chars
  // understands.
  if (i < s.size() && s[i] == point) {
    buf += '.';
    for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, digits = true) buf += s[i];
  }
  if (!digits) return static_cast<int>(i) + 1;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    buf += 'e';
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) buf += s[i++];
    bool expDigits = false;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, expDigits = true) {
      if (buf.size() < 4000) buf += s[i];
    }
    // An "e" must be followed by at least one digit, so "1e" and "1e+" fail at the place where the
    // digit was expected.
    if (!expDigits) return static_cast<int>(i) + 1;
  }
  if (skipTrailingBlanks)
    while (i < s.size() && s[i] == ' ') ++i;
  // Anything left over is an error at its own position. Without SkipTrailingBlanks this includes a
  // trailing blank, so Val reports position 2 for "1 ".
  if (i < s.size()) return static_cast<int>(i) + 1;
  long double v = 0;
  const auto [end, ec] = std::from_chars(buf.data(), buf.data() + buf.size(), v);
  if (ec == std::errc::result_out_of_range) {
    // Underflow reads as zero; overflow is no valid number.
    const std::size_t e = buf.find('e');
    if (e != std::string::npos && e + 1 < buf.size() && buf[e + 1] == '-') {
      value = 0;
      return 0;
    }
    // The error is in the size of the number and not in one byte, so the position given is that of
    // the last byte.
    return static_cast<int>(s.size());
  }
  if (ec != std::errc() || end != buf.data() + buf.size()) return 1;
  value = v;
  return 0;
}

// The significant decimal digits of |Value| rounded half away from zero, keeping at most
// Precision digits and none below the 10^-Decimals place (Decimals < 0: no such limit).
// Value = 0.d1d2d3... * 10^Exponent; Digits is empty for zero (after rounding).
DecimalDigits ToDecimal(Extended value, int precision, int decimals) {
  // Leaving early with R as it stands means zero: Digits is empty and Negative may still be set,
  // so the writers must test Digits before they put a minus.
  DecimalDigits r;
  r.Negative = std::signbit(value);
  if (std::isnan(value)) {
    r.Special = "NAN";
    return r;
  }
  if (std::isinf(value)) {
    r.Special = r.Negative ? "-INF" : "INF";
    return r;
  }
  if (value == 0) return r;
  char buf[64];
  // 21 significant digits, more than long double holds, then our own rounding.
  std::snprintf(buf, sizeof buf, "%.20Le", std::fabs(value));
  std::string digits;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits += *p;
  // The printed form has one digit before the point, while Exponent counts from a point before the
  // first digit, hence the + 1: 1234 prints as 1.234e+03 and gets Exponent 4.
  int exponent = (*p == 'e') ? std::atoi(p + 1) + 1 : 1;
  int keep = std::min<int>(precision, static_cast<int>(digits.size()));
  // Exponent + Decimals is the number of digits down to the last wanted place. 12.345 with two
  // decimals has Exponent 2 and keeps 4 digits. The smaller of the two limits wins.
  if (decimals >= 0) keep = std::min(keep, exponent + decimals);
  if (keep < 0) return r;  // below half of the last place: zero
  // Keep may be 0 here and still round up: 0.06 with one decimal has Exponent -1, keeps no digit,
  // sees the 6 and becomes 0.1 through the carry below.
  const bool up = static_cast<std::size_t>(keep) < digits.size() && digits[static_cast<std::size_t>(keep)] >= '5';
  digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    int k = keep - 1;
    while (k >= 0 && digits[static_cast<std::size_t>(k)] == '9') digits[static_cast<std::size_t>(k--)] = '0';
    if (k >= 0) {
      ++digits[static_cast<std::size_t>(k)];
    } else {
      // The carry ran past the first digit, so the number grows by one place: 9.996 with two
      // decimals goes from "999" to "1000" and Exponent 2, which is 10.
      digits.insert(digits.begin(), '1');
      ++exponent;
    }
  }
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  if (digits.empty()) return r;
  r.Digits = digits;
  r.Exponent = exponent;
  return r;
}

}  // namespace kv::rtl

using kv::rtl::DecimalDigits;
using kv::rtl::RaiseNotValid;
using kv::rtl::ReadOrDefault;
using kv::rtl::ReadOrRaise;
using kv::rtl::ReadFloat;
using kv::rtl::ReadInteger;
using kv::rtl::ToDecimal;

AnsiString IntToStr(Int64 value) { return std::to_string(value); }

// A negative value is shown as its 64-bit pattern, so -1 gives sixteen "F". Digits is a minimum,
// capped at 32, and never cuts the number.
AnsiString IntToHex(Int64 value, int digits) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(value));
  AnsiString r(buf);
  if (digits > 32) digits = 32;
  if (static_cast<int>(r.size()) < digits) r.insert(0, static_cast<std::size_t>(digits) - r.size(), '0');
  return r;
}

// The result goes through a local, so the caller's variable keeps its old value on failure.
// TryStrToInt64 and TryStrToFloat do the same.
bool TryStrToInt(std::string_view s, Integer& value) {
  Int64 v = 0;
  if (ReadInteger(s, std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max(), 0xFFFFFFFFu, v) != 0)
    return false;
  value = static_cast<Integer>(v);
  return true;
}

bool TryStrToInt64(std::string_view s, Int64& value) {
  Int64 v = 0;
  if (ReadInteger(s, std::numeric_limits<Int64>::min(), std::numeric_limits<Int64>::max(),
                  std::numeric_limits<std::uint64_t>::max(), v) != 0)
    return false;
  value = v;
  return true;
}

Integer StrToInt(std::string_view s) { return ReadOrRaise<Integer>(s, TryStrToInt, "integer value"); }
Int64 StrToInt64(std::string_view s) { return ReadOrRaise<Int64>(s, TryStrToInt64, "integer value"); }
Integer StrToIntDef(std::string_view s, Integer defaultValue) { return ReadOrDefault(s, TryStrToInt, defaultValue); }
Int64 StrToInt64Def(std::string_view s, Int64 defaultValue) { return ReadOrDefault(s, TryStrToInt64, defaultValue); }

bool TryStrToFloat(std::string_view s, Extended& value) {
  Extended v = 0;
  if (ReadFloat(s, DecimalSeparator, true, v) != 0) return false;
  value = v;
  return true;
}

// Reads at full precision first and then rejects what is too large for a double, so the cast
// cannot be given an out-of-range value.
bool TryStrToFloat(std::string_view s, double& value) {
  Extended v = 0;
  if (!TryStrToFloat(s, v) || std::fabs(v) > std::numeric_limits<double>::max()) return false;
  value = static_cast<double>(v);
  return true;
}

namespace {
// Gives the overloaded TryStrToFloat one unambiguous name; the templates could not deduce their
// reader type from the overload set.
bool TryExtended(std::string_view s, Extended& value) { return TryStrToFloat(s, value); }
}  // namespace

Extended StrToFloat(std::string_view s) { return ReadOrRaise<Extended>(s, TryExtended, "floating point value"); }
Extended StrToFloatDef(std::string_view s, Extended defaultValue) { return ReadOrDefault(s, TryExtended, defaultValue); }

// Unlike StrToFloat, expects "." whatever DecimalSeparator is and allows no trailing blanks. Code
// receives 0 on success, else the 1-based error position.
void Val(std::string_view s, Extended& value, int& code) { code = ReadFloat(s, '.', false, value); }

void Val(std::string_view s, Int64& value, int& code) {
  code = ReadInteger(s, std::numeric_limits<Int64>::min(), std::numeric_limits<Int64>::max(),
                     std::numeric_limits<std::uint64_t>::max(), value);
}

// Takes exactly two hex digits, the high one first: "1F" gives 1 * 16 + 15 = 31. Any other length,
// a prefix or a blank raises EConvertError.
Byte HexPairToByte(std::string_view pair) {
  const auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  if (pair.size() != 2 || digit(pair[0]) < 0 || digit(pair[1]) < 0) RaiseNotValid(pair, "integer value");
  return static_cast<Byte>(digit(pair[0]) * 16 + digit(pair[1]));
}

namespace {

// Digits D as fixed text with FracDigits places after the point (at least MinFrac, trailing
// zeros beyond it removed when Trim), optional thousand separators.
AnsiString FixedText(const DecimalDigits& d, int fracDigits, bool trimZeros, bool thousands) {
  const std::string& g = d.Digits;
  // Number of digits before the point; zero or negative for values below 0.1. Zero itself has no
  // digits and is laid out as one "0" before the point.
  const int e = g.empty() ? 1 : d.Exponent;
  const auto digitAt = [&](int k) {  // k-th digit, 0-based from the first significant one
    // Places outside the stored digits read as "0". This fills both ends: 1200 is stored as "12"
    // with Exponent 4, and 0.05 as "5" with Exponent -1, where place -1 supplies the zero after
    // the point.
    return (k >= 0 && k < static_cast<int>(g.size())) ? g[static_cast<std::size_t>(k)] : '0';
  };
  AnsiString intPart;
  if (e <= 0) {
    intPart = "0";
  } else {
    for (int k = 0; k < e; ++k) intPart += digitAt(k);
  }
  if (thousands && ThousandSeparator != '\0') {
    // Works from the right, so an insertion does not shift the places still to come: "1234567"
    // becomes "1234,567" and then "1,234,567".
    for (int k = static_cast<int>(intPart.size()) - 3; k > 0; k -= 3)
      intPart.insert(static_cast<std::size_t>(k), 1, ThousandSeparator);
  }
  AnsiString frac;
  for (int k = 0; k < fracDigits; ++k) frac += digitAt(e + k);
  if (trimZeros)
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
  // A value that rounded to zero gets no minus.
  AnsiString r = (d.Negative && !g.empty()) ? "-" : "";
  r += intPart;
  if (!frac.empty()) {
    r += DecimalSeparator;
    r += frac;
  }
  return r;
}

// d.ddddE[sign]xx with at least MinExp exponent digits; Plus puts "+" on positive exponents.
AnsiString ScientificText(const DecimalDigits& d, int mantissaDigits, bool trimZeros, int minExp, bool plus) {
  std::string g = d.Digits.empty() ? std::string("0") : d.Digits;
  if (!trimZeros && static_cast<int>(g.size()) < mantissaDigits) g.append(static_cast<std::size_t>(mantissaDigits) - g.size(), '0');
  AnsiString r = (d.Negative && !d.Digits.empty()) ? "-" : "";
  r += g[0];
  if (g.size() > 1) {
    r += DecimalSeparator;
    r.append(g, 1);
  }
  // Here one digit stands before the point, so the shown exponent is one less than Exponent: 1234
  // has Exponent 4 and ends in E3.
  const int e = d.Digits.empty() ? 0 : d.Exponent - 1;
  r += 'E';
  if (e < 0) r += '-';
  else if (plus) r += '+';
  AnsiString digits = std::to_string(e < 0 ? -e : e);
  if (static_cast<int>(digits.size()) < minExp) digits.insert(0, static_cast<std::size_t>(minExp) - digits.size(), '0');
  return r + digits;
}

}  // namespace

// Every layout starts from ToDecimal, which does the rounding, and leaves the text to FixedText or
// ScientificText. NaN and infinities return early with their special text. Digits depends on the
// format: places after the point for the fixed kinds, least exponent digits for the others.
AnsiString FloatToStrF(Extended value, TFloatFormat format, int precision, int digits) {
  // Out-of-range requests are pulled into range and not refused. At least one significant digit is
  // needed, since ScientificText always writes a first digit.
  precision = std::clamp(precision, 1, 18);
  digits = std::clamp(digits, 0, 18);
  switch (format) {
    case ffExponent: {
      const DecimalDigits d = ToDecimal(value, precision, -1);
      if (!d.Special.empty()) return d.Special;
      return ScientificText(d, precision, false, std::min(digits, 4), true);
    }
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
      DecimalDigits d = ToDecimal(value, precision, -1);
      if (!d.Special.empty()) return d.Special;
      // A number with more places before the point than the precision covers would need invented
      // zeros, so it is handed to the general format. That call sees the same Exponent and picks
      // scientific text.
      if (!d.Digits.empty() && d.Exponent > precision) return FloatToStrF(value, ffGeneral, precision, 0);
      d = ToDecimal(value, precision, digits);
      AnsiString text = FixedText(d, digits, false, format != ffFixed);
      if (format != ffCurrency) return text;
      // The minus goes in front of the currency string, so with "$" a negative amount reads
      // "-$12.00".
      if (!text.empty() && text[0] == '-') return "-" + CurrencyString + text.substr(1);
      return CurrencyString + text;
    }
    case ffGeneral:
    default: {
      const DecimalDigits d = ToDecimal(value, precision, -1);
      if (!d.Special.empty()) return d.Special;
      // Plain notation is kept down to Exponent -3: 0.0001 stays as it is, while 0.00001 has
      // Exponent -4 and becomes "1E-5".
      if (!d.Digits.empty() && (d.Exponent > precision || d.Exponent < -3))
        return ScientificText(d, precision, true, digits, false);
      return FixedText(d, precision, true, false);
    }
  }
}

AnsiString FloatToStr(Extended value) { return FloatToStrF(value, ffGeneral, 15, 0); }

namespace {

// One parsed section of a FormatFloat format. The zero counts say how many places must be shown;
// the digit counts also include the optional "#" places.
struct FloatSection {
  AnsiString prefix;  // literal text before the first placeholder
  AnsiString suffix;  // literal text after it
  int intZeros = 0;   // "0" placeholders before the point
  int intDigits = 0;  // all placeholders before the point
  int fracZeros = 0;  // "0" placeholders after the point
  int fracDigits = 0; // all placeholders after the point
  bool thousands = false;
  bool scientific = false;
  bool expPlus = false;
  int expDigits = 0;
};

FloatSection ParseSection(std::string_view f) {
  FloatSection s;
  bool seenPlaceholder = false;
  bool afterPoint = false;
  for (std::size_t i = 0; i < f.size(); ++i) {
    const char c = f[i];
    AnsiString& lit = seenPlaceholder ? s.suffix : s.prefix;
    if (c == '"' || c == '\'') {
      const std::size_t end = f.find(c, i + 1);
      lit.append(f.substr(i + 1, (end == std::string_view::npos ? f.size() : end) - i - 1));
      // Moves to the closing quote, which the loop then steps over. An unclosed quote takes the
      // rest of the section as literal text.
      i = end == std::string_view::npos ? f.size() : end;
    } else if (c == '0' || c == '#') {
      seenPlaceholder = true;
      if (afterPoint) {
        ++s.fracDigits;
        // A "0" also makes the "#" places before it mandatory: ".#0" needs two places, ".0#" only
        // one.
        if (c == '0') s.fracZeros = s.fracDigits;
      } else {
        ++s.intDigits;
        // From the first "0" on, each place before the point is mandatory, even a "#": "#0" needs
        // one digit, "0#" two.
        if (c == '0' || s.intZeros > 0) ++s.intZeros;
      }
    } else if (c == '.' && !afterPoint && !s.scientific) {
      afterPoint = true;
      seenPlaceholder = true;
    } else if (c == ',' && !s.scientific) {
      s.thousands = seenPlaceholder;
    } else if ((c == 'E' || c == 'e') && seenPlaceholder && !s.scientific && i + 1 < f.size() &&
               (f[i + 1] == '+' || f[i + 1] == '-')) {
      s.scientific = true;
      s.expPlus = f[i + 1] == '+';
      i += 2;
      while (i < f.size() && f[i] == '0') {
        ++s.expDigits;
        ++i;
      }
      // The inner loop stopped on the first character after the exponent zeros; stepping back lets
      // the outer loop's increment land on it.
      --i;
    } else {
      lit += c;
    }
  }
  return s;
}

// Cuts at ";" outside quotes into one to three parts, so the caller may use parts[0] unchecked.
// Further semicolons stay in the third part. The parts are views into the format.
std::vector<std::string_view> SplitSections(std::string_view f) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  char quote = 0;
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (quote) {
      if (f[i] == quote) quote = 0;
    } else if (f[i] == '"' || f[i] == '\'') {
      quote = f[i];
    } else if (f[i] == ';' && parts.size() < 2) {
      parts.push_back(f.substr(start, i - start));
      start = i + 1;
    }
  }
  parts.push_back(f.substr(start));
  return parts;
}

}  // namespace

// Chooses a section by the sign of the value, lets ToDecimal round, then fits the digits to the
// placeholders and puts the literals around them. An empty format, NaN and infinities go to
// FloatToStr.
AnsiString FormatFloat(std::string_view format, Extended value) {
  if (format.empty()) return FloatToStr(value);
  if (std::isnan(value) || std::isinf(value)) return FloatToStr(value);
  const std::vector<std::string_view> parts = SplitSections(format);
  std::string_view chosen = parts[0];
  bool addMinus = value < 0;
  if (value < 0 && parts.size() > 1 && !parts[1].empty()) {
    chosen = parts[1];
    // A section for negative values brings its own sign marks, so "0;(0)" shows -5 as "(5)". An
    // empty second section falls back to the first one with a minus.
    addMinus = false;
  } else if (value == 0 && parts.size() > 2 && !parts[2].empty()) {
    chosen = parts[2];
  }
  const FloatSection s = ParseSection(chosen);
  AnsiString number;
  if (s.scientific) {
    const int mantissa = std::max(1, s.intDigits + s.fracDigits);
    DecimalDigits d = ToDecimal(value, std::min(mantissa, 18), -1);
    d.Negative = false;
    const int intDigits = std::max(1, s.intDigits);
    // All integer placeholders are filled, so the exponent drops by their number: 1234 with
    // "0.00E+00" gives 4 - 1 = 3 and "1.23E+03", while "00.0E+00" gives 2 and "12.3E+02".
    const int e = d.Digits.empty() ? 0 : d.Exponent - intDigits;
    AnsiString g = d.Digits;
    // ToDecimal strips trailing zeros, so they are put back here; the split below needs at least
    // IntDigits characters.
    g.resize(static_cast<std::size_t>(std::max<int>(mantissa, static_cast<int>(g.size()))), '0');
    number = g.substr(0, static_cast<std::size_t>(intDigits));
    AnsiString frac = g.substr(static_cast<std::size_t>(intDigits));
    while (static_cast<int>(frac.size()) > s.fracZeros && !frac.empty() && frac.back() == '0') frac.pop_back();
    if (!frac.empty()) number += DecimalSeparator + frac;
    number += 'E';
    if (e < 0) number += '-';
    else if (s.expPlus) number += '+';
    AnsiString ed = std::to_string(e < 0 ? -e : e);
    if (static_cast<int>(ed.size()) < s.expDigits) ed.insert(0, static_cast<std::size_t>(s.expDigits) - ed.size(), '0');
    number += ed;
  } else {
    DecimalDigits d = ToDecimal(value, 18, s.fracDigits);
    if (d.Digits.empty()) addMinus = false;  // rounds to zero: no sign
    // The sign is added once at the end, before the prefix, so FixedText must not write one too.
    d.Negative = false;
    number = FixedText(d, s.fracDigits, false, s.thousands);
    // Trailing optional places ("#") drop their zeros; at least FracZeros places stay.
    const std::size_t point = number.rfind(DecimalSeparator);
    if (s.fracDigits > 0 && point != AnsiString::npos) {
      std::size_t keep = number.size();
      while (keep > point + 1 + static_cast<std::size_t>(s.fracZeros) && number[keep - 1] == '0') --keep;
      // With no decimals left the point goes as well: 5 with "0.##" shrinks from "5.00" to "5".
      if (keep == point + 1) keep = point;
      number.resize(keep);
    }
    // Leading zeros to fill the "0" places; "#" alone drops a lone leading zero.
    const std::size_t intPoint = s.fracDigits > 0 ? number.rfind(DecimalSeparator) : AnsiString::npos;
    std::size_t intLen = intPoint == AnsiString::npos ? number.size() : intPoint;
    // With "#.##" the value 0.5 shows as ".5", and zero leaves no digits at all.
    if (s.intZeros == 0 && intLen == 1 && number[0] == '0') {
      number.erase(0, 1);
      intLen = 0;
    }
    int intDigitCount = 0;
    // Thousand separators are not digits and must not count towards the mandatory places.
    for (std::size_t k = 0; k < intLen; ++k) intDigitCount += number[k] != ThousandSeparator;
    if (intDigitCount < s.intZeros) number.insert(0, static_cast<std::size_t>(s.intZeros - intDigitCount), '0');
  }
  return (addMinus ? "-" : "") + s.prefix + number + s.suffix;
}
