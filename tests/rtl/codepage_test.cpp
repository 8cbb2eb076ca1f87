#include "platform/rtl/codepage.h"

#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"

namespace {

struct SystemCodePage {
  explicit SystemCodePage(int cp) : saved(GetACP()) { SetSystemCodePage(cp); }
  ~SystemCodePage() { SetSystemCodePage(saved); }
  int saved;
};

TEST(CodePage, DesignTextIsGb2312) {
  // 确定 is C8 B7 B6 A8 in GB2312.
  EXPECT_EQ(DesignText("确定"), "\xC8\xB7\xB6\xA8");
}

TEST(CodePage, RoundTripsThroughTheSystemCodePage) {
  const AnsiString gb = DesignText("报表条件");
  EXPECT_EQ(Utf16ToUtf8(AnsiToWide(gb)), "报表条件");
  EXPECT_EQ(WideToAnsi(AnsiToWide(gb)), gb);
  SystemCodePage big5(950);
  const AnsiString b5 = Utf8ToCodePage("報表", 950);
  EXPECT_EQ(Utf16ToUtf8(AnsiToWide(b5)), "報表");
}

TEST(CodePage, UnmappableBecomesQuestionMark) {
  SystemCodePage cp437(437);
  EXPECT_EQ(WideToAnsi(u"a\u4E2Db"), "a?b");
}

TEST(CodePage, LeadBytesFollowTheSystemCodePage) {
  EXPECT_TRUE(IsDBCSLeadByte(0xB1));
  EXPECT_FALSE(IsDBCSLeadByte('\\'));
  SystemCodePage cp437(437);
  EXPECT_FALSE(IsDBCSLeadByte(0xB1));
}

TEST(CodePage, UnknownCodePageRaises) {
  EXPECT_THROW(SetSystemCodePage(12345), EConvertError);
  EXPECT_THROW(CodePageToUtf16("x", 12345), EConvertError);
}

}  // namespace
