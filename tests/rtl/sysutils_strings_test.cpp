#include <gtest/gtest.h>

#include "platform/rtl/sysutils.h"
#include "rtl/sysutils_test_helpers.h"

namespace {

// "許" in BIG5 is B3 5C: its trail byte is a backslash. B1 5F in GBK ends in "_", and B0 61
// in GBK ends in "a".
const AnsiString kBig5Backslash = "\xB3\x5C";
const AnsiString kGbkUnderscore = "\xB1\x5F";
const AnsiString kGbkTrailA = "\xB0\x61";

TEST(SysUtilsStrings, Big5TrailByteIsABackslash) {
  EXPECT_EQ(Utf8ToCodePage("許", 950), kBig5Backslash);
}

TEST(SysUtilsStrings, AnsiPosNeverMatchesATrailByte) {
  struct Case {
    int codePage;
    AnsiString sub, s;
    int expected;
  };
  const Case cases[] = {
      {950, "\\", "a" + kBig5Backslash + "\\b", 4},   // the real backslash after the character
      {950, "\\", "a" + kBig5Backslash, 0},           // only a trail byte
      {437, "\\", "a" + kBig5Backslash + "\\b", 3},   // no double-byte characters in 437
      {936, "_", kGbkUnderscore + "x_y", 4},
      {936, "\x5F\xB1", kGbkUnderscore + kGbkUnderscore, 0},  // straddles two characters
      {936, kGbkUnderscore, "ab" + kGbkUnderscore, 3},
      {936, "", "abc", 0},
      {936, "abcd", "abc", 0},
  };
  for (const Case& c : cases) {
    KvScopedCodePage cp(c.codePage);
    EXPECT_EQ(AnsiPos(c.sub, c.s), c.expected) << c.codePage << " " << c.s;
  }
  // The byte search finds the trail byte.
  EXPECT_EQ(Pos("\\", "a" + kBig5Backslash + "\\b"), 3);
}

TEST(SysUtilsStrings, AnsiPosExCountsBoundariesFromTheStart) {
  KvScopedCodePage cp(950);
  const AnsiString s = kBig5Backslash + "\\" + kBig5Backslash + "\\";
  EXPECT_EQ(AnsiPosEx("\\", s, 1), 3);
  EXPECT_EQ(AnsiPosEx("\\", s, 4), 6);  // offset 5 would be the trail byte; it is skipped
  EXPECT_EQ(AnsiPosEx("\\", s, 2), 3);  // an offset on a trail byte still finds the next match
  EXPECT_EQ(AnsiPosEx("\\", s, 7), 0);
  EXPECT_EQ(AnsiPosEx("\\", s, 0), 0);
  EXPECT_EQ(PosEx("\\", s, 4), 5);
}

TEST(SysUtilsStrings, CopyDeleteInsertClampTheirRanges) {
  EXPECT_EQ(Copy("abcdef", 2, 3), "bcd");
  EXPECT_EQ(Copy("abcdef", 0, 2), "ab");
  EXPECT_EQ(Copy("abcdef", 5, 100), "ef");
  EXPECT_EQ(Copy("abcdef", 7, 1), "");
  EXPECT_EQ(Copy("abcdef", 2, -1), "");

  struct DeleteCase {
    int index, count;
    const char* expected;
  };
  for (const DeleteCase& c : {DeleteCase{2, 2, "adef"}, DeleteCase{0, 2, "abcdef"}, DeleteCase{7, 1, "abcdef"},
                              DeleteCase{5, 10, "abcd"}, DeleteCase{1, 0, "abcdef"}}) {
    AnsiString s = "abcdef";
    Delete(s, c.index, c.count);
    EXPECT_EQ(s, c.expected) << c.index << "," << c.count;
  }
  for (auto [index, expected] : {std::pair{1, "XYabc"}, std::pair{3, "abXYc"}, std::pair{-5, "XYabc"},
                                 std::pair{4, "abcXY"}, std::pair{99, "abcXY"}}) {
    AnsiString s = "abc";
    Insert("XY", s, index);
    EXPECT_EQ(s, expected) << index;
  }
  EXPECT_EQ(StringOfChar('-', 3), "---");
  EXPECT_EQ(StringOfChar('-', -1), "");
}

TEST(SysUtilsStrings, TrimRemovesBlanksAndControlCharacters) {
  EXPECT_EQ(Trim(" \t\r\n\x03 a b \x01"), "a b");
  EXPECT_EQ(TrimLeft("  a "), "a ");
  EXPECT_EQ(TrimRight("  a \x04"), "  a");
  EXPECT_EQ(Trim("\x05\x06"), "");
  // Bytes above 127 (double-byte characters) are kept.
  EXPECT_EQ(Trim(" \xB1\xA1 "), "\xB1\xA1");
}

TEST(SysUtilsStrings, AnsiCaseMappingKeepsDoubleByteCharactersWhole) {
  const AnsiString s = "x" + kGbkTrailA + "y";
  {
    KvScopedCodePage cp(936);
    EXPECT_EQ(AnsiUpperCase(s), "X" + kGbkTrailA + "Y");
    EXPECT_EQ(AnsiLowerCase("X\xB0\x41Y"), "x\xB0\x41y");
  }
  {
    KvScopedCodePage cp(950);
    EXPECT_EQ(AnsiUpperCase(s), "X" + kGbkTrailA + "Y");
  }
  {
    KvScopedCodePage cp(437);  // single bytes only: the "a" is a letter of its own
    EXPECT_EQ(AnsiUpperCase(s), "X\xB0\x41Y");
  }
  // The plain forms work byte by byte.
  EXPECT_EQ(UpperCase(s), "X\xB0\x41Y");
  EXPECT_EQ(LowerCase("AbC\xC1"), "abc\xC1");
}

TEST(SysUtilsStrings, AnsiStartsTextFoldsLettersButNeverATrailByte) {
  KvScopedCodePage cp(936);
  struct Case {
    AnsiString sub, text;
    bool starts;
  };
  const Case cases[] = {
      {"", "abc", true},
      {"AB", "abc", true},
      {"abc", "ab", false},
      {"x" + kGbkTrailA, "X" + kGbkTrailA + "y", true},
      {"x\xB0\x41", "x" + kGbkTrailA, false},  // the trail byte "a" is no letter here
      {"b", "abc", false},
  };
  for (const Case& c : cases) EXPECT_EQ(AnsiStartsText(c.sub, c.text), c.starts) << c.sub << " / " << c.text;
}

TEST(SysUtilsStrings, Comparisons) {
  EXPECT_LT(CompareStr("abc", "abd"), 0);
  EXPECT_GT(CompareStr("b", "a"), 0);
  EXPECT_LT(CompareStr("ab", "abc"), 0);
  EXPECT_GT(CompareStr("a", "B"), 0);  // by bytes: 'a' > 'B'
  EXPECT_EQ(CompareText("Hello", "hELLO"), 0);
  EXPECT_LT(CompareText("a", "B"), 0);
  EXPECT_GT(CompareStr("\xB0", "a"), 0);  // bytes compare unsigned
  EXPECT_TRUE(SameText("ORACLE", "oracle"));
  EXPECT_FALSE(SameText("ORACLE", "oracle "));

  KvScopedCodePage cp(936);
  // A trail byte that looks like a letter is never folded by the Ansi forms.
  EXPECT_TRUE(SameText(kGbkTrailA, "\xB0\x41"));
  EXPECT_FALSE(AnsiSameText(kGbkTrailA, "\xB0\x41"));
  EXPECT_TRUE(AnsiSameText("Ab" + kGbkTrailA, "aB" + kGbkTrailA));
  EXPECT_EQ(AnsiCompareText("abc", "ABD") < 0, true);
  EXPECT_EQ(AnsiCompareStr(kGbkTrailA, kGbkTrailA), 0);
  EXPECT_TRUE(AnsiSameStr("a", "a"));
  EXPECT_FALSE(AnsiSameStr("a", "A"));
}

TEST(SysUtilsStrings, QuotingRoundTrips) {
  EXPECT_EQ(QuotedStr("it's"), "'it''s'");
  EXPECT_EQ(QuotedStr(""), "''");
  EXPECT_EQ(AnsiQuotedStr("say \"hi\"", '"'), "\"say \"\"hi\"\"\"");
  EXPECT_EQ(AnsiDequotedStr("'it''s'", '\''), "it's");
  EXPECT_EQ(AnsiDequotedStr("'abc' tail", '\''), "abc");
  EXPECT_EQ(AnsiDequotedStr("'open", '\''), "open");
  EXPECT_EQ(AnsiDequotedStr("plain", '\''), "plain");
  EXPECT_EQ(AnsiDequotedStr("''", '\''), "''");  // an empty result gives the text back
  for (const char* s : {"", "a", "'", "''", "a'b''c"}) EXPECT_EQ(AnsiDequotedStr(QuotedStr(s), '\''), *s ? s : "''");
}

TEST(SysUtilsStrings, StringReplace) {
  EXPECT_EQ(StringReplace("a-b-c", "-", "+", {}), "a+b-c");
  EXPECT_EQ(StringReplace("a-b-c", "-", "+", rfReplaceAll), "a+b+c");
  EXPECT_EQ(StringReplace("Abc abc ABC", "abc", "x", {rfReplaceAll, rfIgnoreCase}), "x x x");
  EXPECT_EQ(StringReplace("Abc abc", "abc", "x", rfReplaceAll), "Abc x");
  EXPECT_EQ(StringReplace("Abc abc", "ABC", "x", rfIgnoreCase), "x abc");
  // Replaced text is not searched again, so growing replacements end.
  EXPECT_EQ(StringReplace("aaa", "a", "aa", rfReplaceAll), "aaaaaa");
  EXPECT_EQ(StringReplace("\r\r\n\n", "\r\n", "", rfReplaceAll), "\r\n");
  EXPECT_EQ(StringReplace("abc", "", "x", rfReplaceAll), "abc");

  KvScopedCodePage cp(950);
  const AnsiString path = "C:\\" + kBig5Backslash + "\\x";
  EXPECT_EQ(StringReplace(path, "\\", "/", rfReplaceAll), "C:/" + kBig5Backslash + "/x");
  KvScopedCodePage cp936(936);
  EXPECT_EQ(StringReplace(kGbkTrailA + "a", "A", "b", {rfReplaceAll, rfIgnoreCase}), kGbkTrailA + "b");
}

TEST(SysUtilsStrings, ByteKindsAndLastCharacter) {
  KvScopedCodePage cp(950);
  const AnsiString s = "a" + kBig5Backslash + "b";
  EXPECT_EQ(ByteType(s, 1), mbSingleByte);
  EXPECT_EQ(ByteType(s, 2), mbLeadByte);
  EXPECT_EQ(ByteType(s, 3), mbTrailByte);
  EXPECT_EQ(ByteType(s, 4), mbSingleByte);
  EXPECT_EQ(ByteType(s, 0), mbSingleByte);
  EXPECT_EQ(ByteType(s, 5), mbSingleByte);
  EXPECT_EQ(ByteType("a\xB3", 2), mbSingleByte);  // a lead byte at the end stands alone
  EXPECT_EQ(AnsiLastChar("a" + kBig5Backslash), kBig5Backslash);
  EXPECT_EQ(AnsiLastChar("ab"), "b");
  EXPECT_EQ(AnsiLastChar(""), "");
  KvScopedCodePage cp437(437);
  EXPECT_EQ(AnsiLastChar("a" + kBig5Backslash), "\\");
}

TEST(SysUtilsStrings, LastDelimiterSkipsTrailBytes) {
  const AnsiString path = "C:\\dir\\" + kBig5Backslash;  // the name is one BIG5 character
  {
    KvScopedCodePage cp(950);
    EXPECT_EQ(LastDelimiter("\\:", path), 7);
    EXPECT_FALSE(IsDelimiter("\\", path, 9));
    EXPECT_TRUE(IsDelimiter("\\", path, 7));
  }
  {
    KvScopedCodePage cp(437);
    EXPECT_EQ(LastDelimiter("\\:", path), 9);
    EXPECT_TRUE(IsDelimiter("\\", path, 9));
  }
  EXPECT_EQ(LastDelimiter(".", "abc"), 0);
  EXPECT_EQ(LastDelimiter(".\\", "a.b\\c.d"), 6);
  EXPECT_FALSE(IsDelimiter("\\", path, 0));
  EXPECT_FALSE(IsDelimiter("\\", path, 100));
}

TEST(SysUtilsStrings, AdjustLineBreaks) {
  EXPECT_EQ(AdjustLineBreaks("a\nb\rc\r\nd"), "a\r\nb\r\nc\r\nd");
  EXPECT_EQ(AdjustLineBreaks("\n\r"), "\r\n\r\n");
  EXPECT_EQ(AdjustLineBreaks(""), "");
}

}  // namespace
