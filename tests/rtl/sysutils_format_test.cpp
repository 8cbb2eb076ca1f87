/*
 * Checks Format against tables of format text, arguments and expected output, with the calls that
 * succeed kept apart from those that must raise EConvertError. Its results also depend on
 * process-wide state, the format settings and the system code page, so the tests that touch either
 * one hold a scope object for it.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/rtl/sysutils.h"
#include "rtl/sysutils_test_helpers.h"

namespace {

TEST(SysUtilsFormat, Specifiers) {
  ScopedFormatSettings settings;
  const AnsiString name = "abc";
  const WideString wide = u"w";
  const Int64 big = std::numeric_limits<Int64>::max();
  struct Case {
    const char* format;
    std::vector<TVarRec> args;
    const char* text;
  };
  // An explicit index also moves the place from which plain specifiers go on. In "%1:s %0:s %s"
  // the second index is 0, so the last %s takes argument 1 and the text is "b a b". A * takes its
  // width or precision from the list ahead of the value: {4, 7} prints 7 in four columns.
  const Case cases[] = {
      {"%s-%.2d", {name, 5}, "abc-05"},
      {"%.2d", {-5}, "-05"},
      {"%.3d", {-5}, "-005"},
      {"%.2d", {123}, "123"},
      {"%.4d%s%.2d", {2024, "/", 3}, "2024/03"},
      {"%d", {big}, "9223372036854775807"},
      {"%d", {std::numeric_limits<Int64>::min()}, "-9223372036854775808"},
      {"%5d|%-5d|", {42, 42}, "   42|42   |"},
      {"%*d", {4, 7}, "   7"},
      {"%*d", {std::size_t{3}, 7}, "  7"},
      {"%-*d|", {3, 7}, "7  |"},
      {"%.*d", {3, 7}, "007"},
      {"%u", {-1}, "4294967295"},
      {"%x %X %.4x", {255, 255, 255}, "ff FF 00ff"},
      {"%x", {-1}, "ffffffff"},
      {"%1:s %0:s %s", {"a", "b"}, "b a b"},
      {"%0:s%0:s", {"z"}, "zz"},
      {"100%%", {}, "100%"},
      {"%s", {wide}, "w"},
      {"%s%s", {'c', static_cast<const char*>(nullptr)}, "c"},
      {"%.3s|%5s|%-5s|", {"abcdef", "ab", "ab"}, "abc|   ab|ab   |"},
      {"%e", {1234.5}, "1.23450000000000E+003"},
      {"%.3e", {-0.5}, "-5.00E-001"},
      {"%f|%.0f|%.3f", {1.5, 2.5, 1.0}, "1.50|3|1.000"},
      {"%g|%g", {0.5, 1e20}, "0.5|1E20"},
      {"%n", {1234567.0}, "1,234,567.00"},
      {"%m", {5.0}, "$5.00"},
      {"%8.2f|", {3.14159}, "    3.14|"},
      {"%D %S", {1, "x"}, "1 x"},
      {"%d", {1, 2, 3}, "1"},  // extra arguments are ignored
      {"no specifiers", {}, "no specifiers"},
  };
  for (const Case& c : cases) EXPECT_EQ(Format(c.format, c.args), c.text) << c.format;
  EXPECT_EQ(Format("%p", {static_cast<const void*>(nullptr)}), "0000000000000000");
  // Changed only after the table, whose expected texts use a point. 1.25 to one decimal rounds
  // away from zero, to 1,3.
  DecimalSeparator = ',';
  EXPECT_EQ(Format("%.1f", {1.25}), "1,3");
}

TEST(SysUtilsFormat, MismatchesRaiseConvertError) {
  struct Case {
    const char* format;
    std::vector<TVarRec> args;
  };
  const Case cases[] = {
      {"%d", {"x"}},          {"%s", {5}},      {"%d %d", {1}},      {"%", {}},        {"abc%", {1}},
      {"%q", {1}},            {"%f", {1}},      {"%d", {1.5}},       {"%x", {true}},   {"%s", {true}},
      {"%p", {1}},            {"%*d", {"x", 1}}, {"%5:s", {"a"}},    {"%.", {1}},      {"%-", {1}},
      {"%99999999d", {1}},    {"%*d", {1 << 30, 1}}, {"%*d", {-1, 1}},
  };
  for (const Case& c : cases) {
    try {
      Format(c.format, c.args);
      ADD_FAILURE() << c.format;
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), AnsiString("Format '") + c.format + "' invalid or incompatible with argument");
    }
  }
}

TEST(SysUtilsFormat, WideTextGoesThroughTheSystemCodePage) {
  KvScopedCodePage cp(936);
  EXPECT_EQ(Format("[%s]", {WideString(u"\u786E\u5B9A")}), "[\xC8\xB7\xB6\xA8]");  // 确定
  // Code page 437 has no such character, so a question mark takes its place. This scope is
  // destroyed before the outer one.
  KvScopedCodePage cp437(437);
  EXPECT_EQ(Format("[%s]", {WideString(u"\u786E")}), "[?]");
}

}  // namespace
