/*
 * Checks the conversions between numbers and text in both directions: integers, hexadecimal,
 * floating point, and the general, fixed and pattern formats. Most tests walk a table and name the
 * failing input in the message. The float routines read the global DecimalSeparator, so their
 * tests start with ScopedFormatSettings and switch to a comma only after the checks that expect a
 * point; Val is shown to ignore that setting.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/rtl/sysutils.h"
#include "rtl/sysutils_test_helpers.h"

namespace {

TEST(SysUtilsNumbers, StrToIntAcceptsTheClassLibraryForms) {
  struct Case {
    const char* text;
    Integer value;
  };
  // Hexadecimal input may fill all 32 bits and is then taken as a signed pattern, so $FFFFFFFF
  // gives -1. Decimal input must fit the signed range, which is why 2147483648 is in the table of
  // rejected texts.
  for (const Case& c : {Case{"12", 12}, Case{"  12", 12}, Case{"\t-7", -7}, Case{"+7", 7}, Case{"007", 7},
                        Case{"$1F", 31}, Case{"0x1f", 31}, Case{"-$10", -16}, Case{"x10", 16},
                        Case{"$FFFFFFFF", -1}, Case{"2147483647", 2147483647},
                        Case{"-2147483648", std::numeric_limits<Integer>::min()}}) {
    EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
    Integer v = 0;
    EXPECT_TRUE(TryStrToInt(c.text, v)) << c.text;
  }
}

TEST(SysUtilsNumbers, StrToIntRejectsEverythingElse) {
  for (const char* text : {"", " ", "12 ", "1.5", "1e3", "2147483648", "-2147483649", "$", "0x", "$100000000",
                           "abc", "--1", "+", "1,000", "\xB1\xA1"}) {
    // 99 is a value none of these texts could produce, so a failed call that wrote a partial
    // result or zero would show.
    Integer v = 99;
    EXPECT_FALSE(TryStrToInt(text, v)) << text;
    EXPECT_EQ(v, 99) << "a failed read leaves the value";
    EXPECT_EQ(StrToIntDef(text, -1), -1) << text;
    try {
      StrToInt(text);
      ADD_FAILURE() << text;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), AnsiString("'") + text + "' is not a valid integer value");
    }
  }
}

TEST(SysUtilsNumbers, Int64Range) {
  EXPECT_EQ(StrToInt64("9223372036854775807"), std::numeric_limits<Int64>::max());
  EXPECT_EQ(StrToInt64("-9223372036854775808"), std::numeric_limits<Int64>::min());
  // The same rule as for 32 bits: sixteen hexadecimal digits fill the type and read as -1, while
  // the decimal maximum plus one raises.
  EXPECT_EQ(StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
  EXPECT_EQ(StrToInt64("4294967296"), 4294967296LL);
  EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
  EXPECT_EQ(StrToInt64Def("x", 5), 5);
  EXPECT_EQ(IntToStr(-42), "-42");
  EXPECT_EQ(IntToStr(std::numeric_limits<Int64>::min()), "-9223372036854775808");
  EXPECT_EQ(IntToHex(255, 4), "00FF");
  EXPECT_EQ(IntToHex(0x1ABC, 2), "1ABC");
  // The digit count is a minimum, not a limit. -1 is widened to 64 bits first, so sixteen digits
  // come out although two were asked for.
  EXPECT_EQ(IntToHex(-1, 2), "FFFFFFFFFFFFFFFF");
}

TEST(SysUtilsNumbers, StrToFloatFollowsTheDecimalSeparator) {
  ScopedFormatSettings settings;
  EXPECT_DOUBLE_EQ(static_cast<double>(StrToFloat(" 1.5 ")), 1.5);
  EXPECT_DOUBLE_EQ(static_cast<double>(StrToFloat("-2.5e3")), -2500.0);
  EXPECT_DOUBLE_EQ(static_cast<double>(StrToFloat(".5")), 0.5);
  EXPECT_DOUBLE_EQ(static_cast<double>(StrToFloat("5.")), 5.0);
  for (const char* bad : {"", "1,5", "1.2.3", "e5", "1e", "1e+", ".", "-", "1 2", "nan", "1e99999"}) {
    Extended v = 7;
    EXPECT_FALSE(TryStrToFloat(bad, v)) << bad;
    EXPECT_EQ(v, 7) << bad;
  }
  // The inner handler checks the message and then rethrows. Without the rethrow EXPECT_THROW would
  // see no exception and fail.
  EXPECT_THROW(
      try { StrToFloat("x1"); } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'x1' is not a valid floating point value");
        throw;
      },
      EConvertError);
  DecimalSeparator = ',';
  EXPECT_DOUBLE_EQ(static_cast<double>(StrToFloat("1,5")), 1.5);
  // With a comma as separator the point is no longer readable, so the default comes back.
  EXPECT_DOUBLE_EQ(static_cast<double>(StrToFloatDef("1.5", -1)), -1.0);
  double d = 0;
  EXPECT_TRUE(TryStrToFloat("2,25", d));
  EXPECT_EQ(d, 2.25);
  // 1e400 is above the largest double, about 1.8e308, so the overload for double refuses it.
  EXPECT_FALSE(TryStrToFloat("1e400", d)) << "beyond double";
}

TEST(SysUtilsNumbers, ValIsLocaleIndependentAndReportsTheErrorPosition) {
  ScopedFormatSettings settings;
  DecimalSeparator = ',';
  struct Case {
    const char* text;
    int code;
    double value;
  };
  // The code is the 1-based position of the first character that cannot be used, or 0 on success.
  // "1,5" stops at 2, and "1e" gives 3, one past its end, because the exponent has no digits. An
  // exponent too small to represent is no error and gives zero.
  for (const Case& c : {Case{"1.5", 0, 1.5}, Case{" -2.5E-1", 0, -0.25}, Case{"+3", 0, 3}, Case{"1,5", 2, 0},
                        Case{"", 1, 0}, Case{"1e", 3, 0}, Case{"2 ", 2, 0}, Case{".", 2, 0}, Case{"1.5x", 4, 0},
                        Case{"1e-99999", 0, 0}}) {
    // Unlike TryStrToFloat, a failed Val overwrites the variable: 99 must become 0.
    Extended v = 99;
    int code = -1;
    Val(c.text, v, code);
    EXPECT_EQ(code, c.code) << c.text;
    EXPECT_DOUBLE_EQ(static_cast<double>(v), c.value) << c.text;
  }
  Int64 i = 0;
  int code = 0;
  Val("12a", i, code);
  EXPECT_EQ(code, 3);
  Val("-12", i, code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(i, -12);
}

TEST(SysUtilsNumbers, HexPairs) {
  EXPECT_EQ(HexPairToByte("7f"), 0x7F);
  EXPECT_EQ(HexPairToByte("A0"), 0xA0);
  EXPECT_EQ(HexPairToByte("00"), 0);
  for (const char* bad : {"", "1", "123", "g1", "1 ", "-1", "$F"}) EXPECT_THROW(HexPairToByte(bad), EConvertError) << bad;
}

TEST(SysUtilsNumbers, FloatToStrGeneralFormat) {
  ScopedFormatSettings settings;
  struct Case {
    Extended value;
    const char* text;
  };
  // The value is rounded to 15 significant digits before the notation is chosen. 999999999999999.9
  // therefore rounds up to 1E15 and needs an exponent, while 123456789012345 still fits as plain
  // digits. On the small side 0.0001 stays plain and 0.00001 becomes 1E-5.
  for (const Case& c : {Case{0, "0"}, Case{1.5, "1.5"}, Case{-2.25, "-2.25"}, Case{100, "100"}, Case{0.1, "0.1"},
                        Case{1.0L / 3, "0.333333333333333"}, Case{2.0L / 3, "0.666666666666667"},
                        Case{123456789012345.0L, "123456789012345"}, Case{1e15L, "1E15"},
                        Case{999999999999999.9L, "1E15"}, Case{1e20L, "1E20"}, Case{1.5e-7L, "1.5E-7"},
                        Case{0.0001L, "0.0001"}, Case{0.00001L, "1E-5"}, Case{-1e-10L, "-1E-10"},
                        Case{12.5L, "12.5"}}) {
    EXPECT_EQ(FloatToStr(c.value), c.text) << static_cast<double>(c.value);
  }
  EXPECT_EQ(FloatToStr(std::numeric_limits<double>::quiet_NaN()), "NAN");
  EXPECT_EQ(FloatToStr(-std::numeric_limits<double>::infinity()), "-INF");
  DecimalSeparator = ',';
  EXPECT_EQ(FloatToStr(1.5), "1,5");
}

TEST(SysUtilsNumbers, FloatToStrFAndFormatFloat) {
  ScopedFormatSettings settings;
  EXPECT_EQ(FloatToStrF(2.5, ffFixed, 15, 0), "3");  // half away from zero
  EXPECT_EQ(FloatToStrF(-2.5, ffFixed, 15, 0), "-3");
  EXPECT_EQ(FloatToStrF(1.005L, ffFixed, 15, 1), "1.0");
  EXPECT_EQ(FloatToStrF(0.001, ffFixed, 15, 2), "0.00");
  EXPECT_EQ(FloatToStrF(1234567.891, ffNumber, 15, 2), "1,234,567.89");
  EXPECT_EQ(FloatToStrF(-5, ffCurrency, 15, 2), "-$5.00");
  EXPECT_EQ(FloatToStrF(1234.5, ffExponent, 15, 3), "1.23450000000000E+003");
  EXPECT_EQ(FloatToStrF(0.00012, ffExponent, 3, 2), "1.20E-04");
  // Precision is applied before the decimals: 9.99 to two digits is 10, which is then printed with
  // two decimals.
  EXPECT_EQ(FloatToStrF(9.99, ffFixed, 2, 2), "10.00");  // two significant digits

  struct Case {
    const char* format;
    Extended value;
    const char* text;
  };
  // Sections split by semicolons serve positive, negative and zero values. With one section a
  // negative value gets a minus sign, but -0.01 under "0.0" rounds to zero and loses it.
  for (const Case& c : {Case{"0.00", 3.14159L, "3.14"}, Case{"#,##0.00", 1234567.5L, "1,234,567.50"},
                        Case{"0.##", 2.5L, "2.5"}, Case{"0.##", 2, "2"}, Case{"#", 0, ""}, Case{"000", 7, "007"},
                        Case{"0.00;(0.00)", -1.5L, "(1.50)"}, Case{"0.00;(0.00);zero", 0, "zero"},
                        Case{"0.0", -1.5L, "-1.5"}, Case{"0.0", -0.01L, "0.0"},
                        Case{"0.00E+00", 12345, "1.23E+04"}, Case{"'x='0", 5, "x=5"}, Case{"", 1.5L, "1.5"}}) {
    EXPECT_EQ(FormatFloat(c.format, c.value), c.text) << c.format;
  }
}

}  // namespace
