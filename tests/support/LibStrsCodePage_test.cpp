#include "support/LibStrsCodePage.h"

#include <gtest/gtest.h>

#include "common/ScopedCodePage.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/dateutils.h"

namespace {

TEST(LibStrsCodePage, TextsBothWays) {
  const AnsiString gb = DesignText("报表条件");
  KvScopedCodePage big5(950);
  EXPECT_EQ(Utf16ToUtf8(CodePageToWide(gb, 936)), "报表条件");
  EXPECT_EQ(WideToCodePage(Utf8ToUtf16("报表条件"), 936), gb);
  EXPECT_EQ(WideToCodePage(u"a\u4E2Db", 437), "a?b");
  EXPECT_EQ(CodePageToWide("", 936), u"");
  EXPECT_EQ(WideToCodePage(u"", 936), "");
  EXPECT_EQ(CodePageToWide(AnsiString("ab\0cd", 5), 936), u"ab");  // up to the zero byte
  EXPECT_EQ(WideToCodePage(WideString(u"ab\0cd", 5), 936), "ab");
  // An unknown code page falls back to the system code page (950 here).
  const AnsiString b5 = Utf8ToCodePage("報表", 950);
  EXPECT_EQ(Utf16ToUtf8(CodePageToWide(b5, 12345)), "報表");
  EXPECT_EQ(WideToCodePage(Utf8ToUtf16("報表"), 12345), b5);
  EXPECT_EQ(WideToCodePage(WideString(u"ab\0cd", 5), 12345), AnsiString("ab\0cd", 5));  // the whole text
}

// The request [environment, captions, values] with texts at every depth.
Variant Request(const AnsiString& text) {
  // Mixes text with an integer, a date (45352 is 1 March 2024) and a Boolean, so the round trip
  // can check that these come through with their types.
  const Variant env = VarArrayOf({text, 7, VarFromDateTime(45352.0), true});
  const Variant captions = VarArrayOf({VarArrayOf({text, "sp03"}), VarArrayOf({VarArrayOf({text})})});
  // Null and an empty Variant are different values, and both must survive as they are.
  const Variant values = VarArrayOf({VarArrayOf({"\x04", text, "20240131"}), 12.5, Null, Variant()});
  return VarArrayOf({env, captions, values});
}

// The request goes to the server as Unicode and comes back as the same GB2312 bytes, on a
// Simplified Chinese, a Traditional Chinese and an English system.
class RequestRoundTrip : public testing::TestWithParam<int> {};

// Checks texts at several depths, then the types of the other values, and then converts back to
// the original bytes.
TEST_P(RequestRoundTrip, ConvertsEveryTextAndKeepsTheRest) {
  KvScopedCodePage system(GetParam());
  const AnsiString gb = DesignText("部门");
  const Variant request = Request(gb);
  const Variant wide = VarCodePageToWide(request, 936);
  const WideString expected = Utf8ToUtf16("部门");
  EXPECT_EQ(wide[0][0].AsWideString(), expected);
  EXPECT_EQ(wide[1][0][0].AsWideString(), expected);
  EXPECT_EQ(wide[1][1][0][0].AsWideString(), expected);  // three levels down
  EXPECT_EQ(wide[2][0][1].AsWideString(), expected);
  EXPECT_EQ(wide[2][0][0].AsWideString(), u"\x04");
  EXPECT_EQ(VarType(wide[0][1]), varInteger);
  EXPECT_EQ(VarType(wide[0][2]), varDate);
  EXPECT_EQ(VarType(wide[0][3]), varBoolean);
  EXPECT_EQ(VarType(wide[2][1]), varDouble);
  EXPECT_TRUE(VarIsNull(wide[2][2]));
  EXPECT_TRUE(VarIsEmpty(wide[2][3]));
  EXPECT_EQ(request[0][0].AsString(), gb);  // the caller's request is not changed

  const Variant back = VarWideToCodePage(wide, 936);
  EXPECT_EQ(back[0][0].AsString(), gb);
  EXPECT_EQ(back[1][1][0][0].AsString(), gb);
  EXPECT_EQ(back[2][0][1].AsString(), gb);
}

INSTANTIATE_TEST_SUITE_P(SystemCodePages, RequestRoundTrip, testing::Values(936, 950, 437));

// Each text element of an array converts as the text alone does, kept as the OLE string
// the system code page reads from the bytes; the other elements stay as they are.
TEST(LibStrsCodePage, ArrayElementsConvertAsTheTextAlone) {
  const WideString texts[] = {u"", u"C0001", Utf8ToUtf16("部门科目"), Utf8ToUtf16("報表 RS-01"),
                              u"a\xD800" u"b",            // a lone surrogate
                              u"x\u0E01y",                // a character none of the code pages has
                              WideString(u"ab\0cd", 5)};  // up to the zero
  for (int system : {936, 950, 437}) {
    KvScopedCodePage scoped(system);
    for (int cp : {936, 950, 437, 12345}) {  // an unknown code page is the system's
      Variant a = VarArrayCreate({1, 7 + 3}, varVariant);
      for (int i = 0; i < 7; ++i) a[i + 1] = texts[i];
      a[9] = Null;
      a[10] = 3.5;
      const Variant narrow = VarArrayWideToCodePage(a, cp);
      const Variant wide = VarArrayCodePageToWide(a, cp);
      for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(testing::Message() << "system " << system << ", code page " << cp << ", text " << i);
        ASSERT_EQ(VarType(narrow[i + 1]), varOleStr);
        EXPECT_EQ(narrow[i + 1].AsString(), WideToCodePage(texts[i], cp));
        EXPECT_EQ(wide[i + 1].AsWideString(), CodePageToWide(WideToAnsi(texts[i]), cp));
      }
      for (const Variant* r : {&narrow, &wide}) {
        EXPECT_EQ(VarArrayLowBound(*r, 1), 1);
        EXPECT_TRUE(VarIsEmpty((*r)[8]));
        EXPECT_TRUE(VarIsNull((*r)[9]));
        EXPECT_EQ((*r)[10].AsDouble(), 3.5);
      }
      EXPECT_EQ(a[3].AsWideString(), texts[2]);  // the array given is not changed
    }
  }
  // UTF-16 does not keep ASCII as it is: an ASCII text is converted too.
  EXPECT_EQ(VarArrayWideToCodePage(VarArrayOf({u"ab"}), 1200)[0].AsString(), AnsiString("a\0b\0", 4));
  EXPECT_EQ(VarArrayCodePageToWide(VarArrayOf({u"ab"}), 1200)[0].AsWideString(), u"\u6261");
  KvScopedCodePage big5(950);
  for (int cp : {936, 437}) {
    const Variant narrow = VarArrayWideToCodePage(VarArrayOf({u"x\u0E01y", u"a\xD800" u"b"}), cp);
    EXPECT_EQ(narrow[0].AsString(), "x?y");
    EXPECT_EQ(narrow[1].AsString(), "a?b");
  }
}

TEST(LibStrsCodePage, AReferenceToAnArrayIsConvertedWhereItPoints) {
  KvScopedCodePage big5(950);
  const AnsiString gb = DesignText("科目");
  Variant inner = VarArrayOf({Utf8ToUtf16("科目")});
  Variant target = VarArrayOf({Utf8ToUtf16("科目"), 7, inner});
  const Variant kept = target;  // shares the array until it is changed
  const Variant result = VarArrayWideToCodePage(VarByRef(target), 936);
  EXPECT_EQ(target[0].AsString(), gb);
  EXPECT_EQ(target[2][0].AsString(), gb);
  EXPECT_EQ(target[1].AsInteger(), 7);
  EXPECT_EQ(result[0].AsString(), gb);
  EXPECT_EQ(Utf16ToUtf8(kept[0].AsWideString()), "科目");  // a copy sharing it is not changed
  EXPECT_EQ(Utf16ToUtf8(inner[0].AsWideString()), "科目");

  Variant grid = VarArrayCreate({0, 0, 0, 1}, varVariant);
  grid.PutElement({0, 0}, Utf8ToUtf16("科目"));
  grid.PutElement({0, 1}, 2);
  VarArrayWideToCodePage(VarByRef(grid), 936);
  EXPECT_EQ(grid.GetElement({0, 0}).AsString(), gb);
  EXPECT_EQ(grid.GetElement({0, 1}).AsInteger(), 2);
}

TEST(LibStrsCodePage, TwoDimensionsDoNotEnterNestedArraysAndThreeAreLeftAlone) {
  KvScopedCodePage big5(950);
  const AnsiString gb = DesignText("科目");
  // Bounds are given in pairs of low and high, so this is a grid of 2 by 2.
  Variant grid = VarArrayCreate({0, 1, 0, 1}, varVariant);
  grid.PutElement({0, 0}, gb);
  grid.PutElement({1, 1}, gb);
  grid.PutElement({0, 1}, VarArrayOf({gb}));
  grid.PutElement({1, 0}, 5);
  const Variant wide = VarCodePageToWide(grid, 936);
  EXPECT_EQ(Utf16ToUtf8(wide.GetElement({0, 0}).AsWideString()), "科目");
  EXPECT_EQ(Utf16ToUtf8(wide.GetElement({1, 1}).AsWideString()), "科目");
  // In a one-dimensional array the nested text would have been converted. Inside a grid only
  // direct elements are, so these are still the GB2312 bytes.
  EXPECT_EQ(wide.GetElement({0, 1})[0].AsString(), gb);  // inner array unconverted
  EXPECT_EQ(wide.GetElement({1, 0}).AsInteger(), 5);

  // One element in three dimensions: even a direct text is returned unconverted.
  Variant cube = VarArrayCreate({0, 0, 0, 0, 0, 0}, varVariant);
  cube.PutElement({0, 0, 0}, gb);
  EXPECT_EQ(VarCodePageToWide(cube, 936).GetElement({0, 0, 0}).AsString(), gb);
}

TEST(LibStrsCodePage, SingleVariants) {
  const AnsiString gb = DesignText("确定");
  const Variant wide = VarCodePageToWide(Variant(gb), 936);
  // The Variant's type changes with the text: varOleStr for Unicode and varString for bytes.
  EXPECT_EQ(VarType(wide), varOleStr);
  EXPECT_EQ(Utf16ToUtf8(wide.AsWideString()), "确定");
  const Variant narrow = VarWideToCodePage(wide, 936);
  EXPECT_EQ(VarType(narrow), varString);
  EXPECT_EQ(narrow.AsString(), gb);
  EXPECT_EQ(VarType(VarWideToCodePage(Variant(gb), 936)), varString);  // either text kind
  EXPECT_TRUE(VarIsNull(VarWideToCodePage(Null, 936)));
  EXPECT_TRUE(VarIsEmpty(VarCodePageToWide(Variant(), 936)));
  EXPECT_EQ(VarType(VarWideToCodePage(Variant(12), 936)), varInteger);
  EXPECT_EQ(VarWideToCodePage(Variant(12), 936).AsInteger(), 12);
  // An empty text stays an empty text and does not become Null.
  EXPECT_EQ(VarCodePageToWide(Variant(""), 936).AsWideString(), u"");
}

}  // namespace
