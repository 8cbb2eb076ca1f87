/*
 * Checks conversion between UTF-8, UTF-16 and byte strings, both through the string helpers and
 * through the Windows-style calls that report sizes. Some conversions name their code page, while
 * others use the process-wide system page, which a test changes with a scoped object declared
 * before the calls that depend on it. The tests count on starting under a simplified Chinese
 * system page.
 */
#include "platform/rtl/codepage.h"

#include <gtest/gtest.h>

#include "common/ScopedCodePage.h"
#include "platform/rtl/exceptions.h"

namespace {

TEST(CodePage, DesignTextIsGb2312) {
  // 确定 is C8 B7 B6 A8 in GB2312.
  EXPECT_EQ(DesignText("确定"), "\xC8\xB7\xB6\xA8");
}

TEST(CodePage, RoundTripsThroughTheSystemCodePage) {
  const AnsiString gb = DesignText("报表条件");
  EXPECT_EQ(Utf16ToUtf8(AnsiToWide(gb)), "报表条件");
  EXPECT_EQ(WideToAnsi(AnsiToWide(gb)), gb);
  KvScopedCodePage big5(950);
  // Utf8ToCodePage is told its page, but AnsiToWide on the next line reads the bytes by the system
  // page, so 950 has to be set first.
  const AnsiString b5 = Utf8ToCodePage("報表", 950);
  EXPECT_EQ(Utf16ToUtf8(AnsiToWide(b5)), "報表");
}

TEST(CodePage, UnmappableBecomesQuestionMark) {
  KvScopedCodePage cp437(437);
  // U+4E2D has no place in page 437, so it becomes one question mark and its neighbours are kept.
  EXPECT_EQ(WideToAnsi(u"a\u4E2Db"), "a?b");
}

// The same byte, B1, starts a double-byte character under the Chinese page and is a complete
// character under 437.
TEST(CodePage, LeadBytesFollowTheSystemCodePage) {
  EXPECT_TRUE(IsDBCSLeadByte(0xB1));
  EXPECT_FALSE(IsDBCSLeadByte('\\'));
  KvScopedCodePage cp437(437);
  EXPECT_FALSE(IsDBCSLeadByte(0xB1));
}

TEST(CodePage, UnknownCodePageRaises) {
  EXPECT_THROW(SetSystemCodePage(12345), EConvertError);
  EXPECT_THROW(CodePageToUtf16("x", 12345), EConvertError);
}

TEST(CodePage, WindowsCallsAnswerSizesAndZeroForUnknownCodePages) {
  const AnsiString gb = DesignText("报表");  // two double-byte characters
  // With a null buffer the call only measures. An explicit length counts no terminator, while -1
  // below includes it.
  EXPECT_EQ(MultiByteToWideChar(936, 0, gb.data(), static_cast<int>(gb.size()), nullptr, 0), 2);
  EXPECT_EQ(MultiByteToWideChar(936, 0, gb.c_str(), -1, nullptr, 0), 3);  // with the zero
  char16_t wide[4] = {u'x', u'x', u'x', u'x'};
  EXPECT_EQ(MultiByteToWideChar(936, 0, gb.c_str(), -1, wide, 4), 3);
  EXPECT_EQ(Utf16ToUtf8(std::u16string_view(wide, 2)), "报表");
  EXPECT_EQ(wide[2], u'\0');
  // Three units are needed, two characters and the zero, so a buffer of two fails with 0 instead
  // of cutting the text short.
  EXPECT_EQ(MultiByteToWideChar(936, 0, gb.c_str(), -1, wide, 2), 0);  // too small
  EXPECT_EQ(MultiByteToWideChar(12345, 0, gb.data(), 4, nullptr, 0), 0);
  EXPECT_EQ(MultiByteToWideChar(936, 0, gb.data(), 0, nullptr, 0), 0);

  const std::u16string text = u"\u62A5\u8868a";
  // Two double-byte characters, one letter and the zero make 2 + 2 + 1 + 1 = 6 bytes. With a
  // length of 3 the zero is left out, which gives 5.
  EXPECT_EQ(WideCharToMultiByte(936, 0, text.c_str(), -1, nullptr, 0), 6);
  char out[8] = {};
  EXPECT_EQ(WideCharToMultiByte(936, 0, text.c_str(), 3, out, 8), 5);
  EXPECT_EQ(AnsiString(out, 5), gb + "a");
  EXPECT_EQ(WideCharToMultiByte(12345, 0, text.c_str(), -1, nullptr, 0), 0);
  // The system code page for CP_ACP.
  KvScopedCodePage cp437(437);
  bool used = false;
  // The replacement is written once per character, not once per byte, so three units give three
  // bytes.
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, text.c_str(), 3, out, 8, "*", &used), 3);
  EXPECT_EQ(AnsiString(out, 3), "**a");
  EXPECT_TRUE(used);
  // The flag is still true from the call before, so this also proves that a clean conversion sets
  // it back to false.
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"ab", 2, out, 8, nullptr, &used), 2);
  EXPECT_FALSE(used);
}

}  // namespace
