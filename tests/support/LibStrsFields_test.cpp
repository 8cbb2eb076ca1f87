/*
 * Runs the text helpers on fixed inputs and compares exact results: splitting and counting fields,
 * packing a Variant list, repeated replacement, and small conversions and lookups. The calls are
 * mostly free of shared state, so tests can run in any order. The exception is DecimalSeparator, a
 * process-wide setting that the float test changes and then sets to a point. SplitHead also
 * differs from its neighbours in that it modifies the string passed to it.
 */
#include "support/LibStrsFields.h"

#include <gtest/gtest.h>

#include "platform/rtl/codepage.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/formatsettings.h"

namespace {

// Being an AnsiString, it makes "a" + S3 a concatenation; a plain char there would move the
// literal's pointer instead.
const AnsiString S3(1, '\x03');

// Fields count from 1, and a position outside the text gives "" instead of raising. An empty
// result is therefore ambiguous: abc has no field 4, while S3 + "x" has a field 1 that is empty.
TEST(LibStrsFields, ExtractFieldWalksToFieldN) {
  const AnsiString abc = "a" + S3 + "b" + S3 + "c";
  struct Case {
    AnsiString s;
    int n;
    AnsiString field;
  } cases[] = {
      {abc, 1, "a"}, {abc, 2, "b"}, {abc, 3, "c"}, {abc, 4, ""}, {abc, 0, ""}, {abc, -1, ""},
      {"", 1, ""},   {"a" + S3, 2, ""}, {S3 + "x", 1, ""}, {S3 + "x", 2, "x"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExtractField(c.s, S3, c.n), c.field) << c.n;
  // A separator byte that is the trail byte of a double-byte character does not split.
  const AnsiString gbWithBackslash = "\x81\x5C";  // one GBK character, trail byte "\"
  // The bytes are 81 5C 5C followed by "tail". Only the second 5C is a separator; a plain byte
  // search would cut after 81 and count three fields.
  const AnsiString path = gbWithBackslash + "\\tail";
  EXPECT_EQ(ExtractField(path, "\\", 1), gbWithBackslash);
  EXPECT_EQ(ExtractField(path, "\\", 2), "tail");
  EXPECT_EQ(CountFields(path, "\\"), 2);
}

// The count is the number of separators plus one, so two separators alone give 3. Empty text is
// the exception and has 0 fields.
TEST(LibStrsFields, CountFieldsCountsEmptyFields) {
  EXPECT_EQ(CountFields("", S3), 0);
  EXPECT_EQ(CountFields("a", S3), 1);
  EXPECT_EQ(CountFields("a" + S3, S3), 2);
  EXPECT_EQ(CountFields(S3 + S3, S3), 3);
  EXPECT_EQ(CountFields("a,b,c", ","), 3);
}

// The call returns the head and leaves the rest, without the separator, in its argument. With no
// separator the whole text is taken and the argument becomes empty, which lets a caller loop until
// nothing is left.
TEST(LibStrsFields, SplitHeadTakesTheTextBeforeTheFirstSeparator) {
  AnsiString s = "x,y,z";
  EXPECT_EQ(SplitHead(s, ","), "x");
  EXPECT_EQ(s, "y,z");
  AnsiString none = "xyz";
  EXPECT_EQ(SplitHead(none, ","), "xyz");
  EXPECT_EQ(none, "");
  AnsiString lines = "one\r\ntwo\r\n";
  EXPECT_EQ(SplitHead(lines, "\r\n"), "one");
  EXPECT_EQ(lines, "two\r\n");
  AnsiString empty;
  EXPECT_EQ(SplitHead(empty, ","), "");
}

TEST(LibStrsFields, PackListJoinsTheCountAndItems) {
  // Element 0 is the count, and every part including the last is closed by \x03. The literals are
  // split because a hex escape runs on through following hex digits: "\x032" would be a single
  // character.
  EXPECT_EQ(PackList("P", VarArrayOf({2, "a", "b"})), u"P\x03" u"2\x03" u"a\x03" u"b\x03");
  EXPECT_EQ(PackList("P", VarArrayOf({0})), u"P\x03" u"0\x03");
  const AnsiString gb = DesignText("报表");
  EXPECT_EQ(PackList("", VarArrayOf({1, gb})), u"\x03" u"1\x03" + AnsiToWide(gb) + u"\x03");
  EXPECT_THROW(PackList("P", VarArrayOf({1, 5})), EVariantError);   // a number is no text
  EXPECT_THROW(PackList("P", VarArrayOf({3, "a"})), EVariantError); // fewer items than counted
}

TEST(LibStrsFields, ReplaceAllRepeatsFromTheStart) {
  struct Case {
    AnsiString s, oldText, newText;
    bool trim;
    AnsiString result;
  } cases[] = {
      {"a;b;", ";", "", true, "ab"},
      {" a;b; \x01", ";", "", true, "ab"},           // control characters are trimmed too
      {" a ", ";", "", false, " a "},
      {"xaby", "ab", "AB", false, "xaby"},           // equal ignoring case: unchanged
      {"\r\r\n\n", "\r\n", "", false, ""},           // the pair a removal forms goes too
      {"aXbXc", "X", "--", false, "a--b--c"},
      {"abc", "", "x", false, "abc"},
      {"aa", "a", "ab", false, "abab"},              // the replacement holds the text: one pass
      {"a;a", "a", "[a]", true, "[a];[a]"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReplaceAll(c.s, c.oldText, c.newText, c.trim), c.result) << c.s;
  // A longer replacement that keeps forming new occurrences runs until none is left, however
  // many steps that takes: a, a ... a, b doubles the b's for every a.
  EXPECT_EQ(ReplaceAll("aaaaaaab", "ab", "bba", false), AnsiString(128, 'b') + AnsiString(7, 'a'));
  // Each "a" moves behind the b's and doubles them: aab, abba, bbaba, bbbbaa gives 4 b's for 2
  // a's, hence 1024 for 10.
  EXPECT_EQ(ReplaceAll(AnsiString(10, 'a') + "b", "ab", "bba", false), AnsiString(1024, 'b') + AnsiString(10, 'a'));
  // Growth without end stops at the documented limit on the result's length.
  const AnsiString runaway = AnsiString(24, 'a') + "b";
  // Finishing would take 2^24 b's plus the 24 a's. The next check keeps the limit for this input
  // below 2^24, so the limit is certain to be hit first.
  EXPECT_THROW(ReplaceAll(runaway, "ab", "bba", false), EOutOfResources);
  EXPECT_LT(ReplaceAllLimit(runaway.size()), (1u << 24));
}

TEST(LibStrsFields, VarIIfAndVarIsBlank) {
  EXPECT_EQ(VarIIf(true, 1, "x").AsInteger(), 1);
  EXPECT_EQ(VarIIf(false, 1, "x").AsString(), "x");
  // Only an unassigned or Null value is blank here; zero and the empty string count as real
  // values.
  EXPECT_TRUE(VarIsBlank(Variant()));
  EXPECT_TRUE(VarIsBlank(Null));
  EXPECT_FALSE(VarIsBlank(Variant(0)));
  EXPECT_FALSE(VarIsBlank(Variant("")));
}

TEST(LibStrsFields, LocalizeButtonCaptionComparesCaseSensitively) {
  EXPECT_EQ(LocalizeButtonCaption("OK"), DesignText("确定"));
  EXPECT_EQ(LocalizeButtonCaption("Yes"), DesignText("是(&Y)"));
  EXPECT_EQ(LocalizeButtonCaption("NoToAll"), DesignText("全否(&o)"));
  EXPECT_EQ(LocalizeButtonCaption("Help"), DesignText("帮助(&H)"));
  // A caption without an exact match comes back unchanged.
  EXPECT_EQ(LocalizeButtonCaption("ok"), "ok");
  EXPECT_EQ(LocalizeButtonCaption("Close"), "Close");
}

TEST(LibStrsFields, StrToFloatDefaultIgnoresTheLocale) {
  DecimalSeparator = ',';
  EXPECT_DOUBLE_EQ(static_cast<double>(StrToFloatDefault("1.5", -1)), 1.5);
  EXPECT_DOUBLE_EQ(static_cast<double>(StrToFloatDefault("1,5", -1)), -1);
  // Resets the process-wide separator so that later tests do not inherit the comma.
  DecimalSeparator = '.';
  EXPECT_DOUBLE_EQ(static_cast<double>(StrToFloatDefault("-2e3", -1)), -2000);
  // The whole text has to be a number; a valid start such as "1.5" in "1.5x" still yields the
  // default.
  EXPECT_DOUBLE_EQ(static_cast<double>(StrToFloatDefault("1.5x", -1)), -1);
  EXPECT_DOUBLE_EQ(static_cast<double>(StrToFloatDefault("", -1)), -1);
}

// The text is compared as it stands, with no trimming, name lookup or address range.
TEST(LibStrsFields, IsLoopbackIsExactlyTheLoopbackAddress) {
  EXPECT_TRUE(IsLoopback("127.0.0.1"));
  EXPECT_FALSE(IsLoopback(" 127.0.0.1"));
  EXPECT_FALSE(IsLoopback("localhost"));
  EXPECT_FALSE(IsLoopback("127.0.0.2"));
}

TEST(LibStrsFields, LongTempPathEndsWithABackslash) {
  const AnsiString temp = GetLongTempPath();
  // Stops the test on an empty path, because back() on an empty string is undefined.
  ASSERT_FALSE(temp.empty());
  EXPECT_EQ(temp.back(), '\\');
}

}  // namespace
