/*
 * Checks the conversions between code page bytes and UTF-16, on fixed strings first and then
 * against ICU's own converters. Functions without a code page argument, and calls given CP_ACP,
 * follow the system code page, which a KvScopedCodePage changes for the rest of its block;
 * assertions before and after one may therefore expect different answers for the same bytes. The
 * last test takes its expected values from IcuOf, which wraps one ICU converter per code page, and
 * compares whole texts, single characters and conversions into buffers of limited room.
 */
#include "platform/rtl/codepage.h"

#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include <string>
#include <vector>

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
  // AnsiToWide takes no code page, so the BIG5 bytes decode correctly only while 950 is the system
  // code page.
  KvScopedCodePage big5(950);
  const AnsiString b5 = Utf8ToCodePage("報表", 950);
  EXPECT_EQ(Utf16ToUtf8(AnsiToWide(b5)), "報表");
}

TEST(CodePage, UnmappableBecomesQuestionMark) {
  KvScopedCodePage cp437(437);
  EXPECT_EQ(WideToAnsi(u"a\u4E2Db"), "a?b");
}

TEST(CodePage, LeadBytesFollowTheSystemCodePage) {
  // B1 can start a double-byte character under the code page in force when the test begins; the
  // backslash, 5C, cannot. Under 437 no byte is a lead byte.
  EXPECT_TRUE(IsDBCSLeadByte(0xB1));
  EXPECT_FALSE(IsDBCSLeadByte('\\'));
  KvScopedCodePage cp437(437);
  EXPECT_FALSE(IsDBCSLeadByte(0xB1));
}

// An unknown code page such as 12345 answers false here instead of raising. 1200 is UTF-16, where
// "a" takes the two bytes 61 00, so ASCII does not stay as it is.
TEST(CodePage, TheByteCodePagesKeepAsciiAsItIs) {
  // 437's bytes 1A, 1C and 7F are other control characters.
  for (const auto& [codePage, keeps] : {std::pair{936, true}, std::pair{950, true}, std::pair{437, false},
                                        std::pair{CP_UTF8, true}, std::pair{20127, true}, std::pair{1200, false},
                                        std::pair{12345, false}})
    EXPECT_EQ(CodePageKeepsAscii(codePage), keeps) << codePage;
  // In those that keep it, only a zero is a zero byte, whatever the other characters.
  std::u16string everyUnitButZero;
  // Starting at 1 matters: with no zero unit in the input, a zero byte in the output could only
  // come from converting some other character.
  for (int u = 1; u < 0x10000; ++u) everyUnitButZero += static_cast<char16_t>(u);
  for (int codePage : {936, 950, CP_UTF8, 20127, 1252, 28591}) {
    ASSERT_TRUE(CodePageKeepsAscii(codePage)) << codePage;
    EXPECT_EQ(Utf16ToCodePage(everyUnitButZero, codePage).find('\0'), std::string::npos) << codePage;
  }
  KvScopedCodePage utf16(1200);
  EXPECT_FALSE(CodePageKeepsAscii(CP_ACP));
}

TEST(CodePage, UnknownCodePageRaises) {
  EXPECT_THROW(SetSystemCodePage(12345), EConvertError);
  EXPECT_THROW(CodePageToUtf16("x", 12345), EConvertError);
}

TEST(CodePage, WindowsCallsAnswerSizesAndZeroForUnknownCodePages) {
  const AnsiString gb = DesignText("报表");  // two double-byte characters
  // A null buffer with size 0 asks for the length: four bytes give two units. A source length of
  // -1 reads up to the terminating zero and counts it, hence 3 on the next call.
  EXPECT_EQ(MultiByteToWideChar(936, 0, gb.data(), static_cast<int>(gb.size()), nullptr, 0), 2);
  EXPECT_EQ(MultiByteToWideChar(936, 0, gb.c_str(), -1, nullptr, 0), 3);  // with the zero
  // Filled with "x" so that the zero expected in wide[2] must have been written by the call.
  char16_t wide[4] = {u'x', u'x', u'x', u'x'};
  EXPECT_EQ(MultiByteToWideChar(936, 0, gb.c_str(), -1, wide, 4), 3);
  EXPECT_EQ(Utf16ToUtf8(std::u16string_view(wide, 2)), "报表");
  EXPECT_EQ(wide[2], u'\0');
  EXPECT_EQ(MultiByteToWideChar(936, 0, gb.c_str(), -1, wide, 2), 0);  // too small
  EXPECT_EQ(MultiByteToWideChar(12345, 0, gb.data(), 4, nullptr, 0), 0);
  // An empty source answers 0, the same value as a failure.
  EXPECT_EQ(MultiByteToWideChar(936, 0, gb.data(), 0, nullptr, 0), 0);

  const std::u16string text = u"\u62A5\u8868a";
  // Two bytes for each of the two Chinese characters, one for "a" and one for the zero make 6.
  // With the length given as 3 units, the zero is left out and the answer is 5.
  EXPECT_EQ(WideCharToMultiByte(936, 0, text.c_str(), -1, nullptr, 0), 6);
  char out[8] = {};
  EXPECT_EQ(WideCharToMultiByte(936, 0, text.c_str(), 3, out, 8), 5);
  EXPECT_EQ(AnsiString(out, 5), gb + "a");
  EXPECT_EQ(WideCharToMultiByte(12345, 0, text.c_str(), -1, nullptr, 0), 0);
  // The system code page for CP_ACP.
  KvScopedCodePage cp437(437);
  bool used = false;
  // 437 has neither Chinese character, so each becomes one "*" and the flag is set. The next call
  // starts with the flag still true, which shows that it is also cleared when nothing was
  // replaced.
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, text.c_str(), 3, out, 8, "*", &used), 3);
  EXPECT_EQ(AnsiString(out, 3), "**a");
  EXPECT_TRUE(used);
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"ab", 2, out, 8, nullptr, &used), 2);
  EXPECT_FALSE(used);
}

}  // namespace

namespace {

// ICU's own answer, its converter set up as the platform's ("?" for what has no byte).
struct IcuOf {
  explicit IcuOf(const char* name) {
    UErrorCode status = U_ZERO_ERROR;
    c = ucnv_open(name, &status);
    static const UChar kQuestion[] = {u'?'};
    // Sets the substitute explicitly, since a converter's default need not be "?" and the
    // comparisons would then differ on each unmappable character.
    ucnv_setSubstString(c, kQuestion, 1, &status);
  }
  ~IcuOf() { ucnv_close(c); }
  std::u16string Wide(const std::string& bytes) const {
    // The buffer is deliberately larger than needed; ICU returns the length without the
    // terminator, and resize cuts the string to it.
    std::u16string out(bytes.size() * 2 + 2, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    ucnv_resetToUnicode(c);
    out.resize(static_cast<size_t>(ucnv_toUChars(c, reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                                                 bytes.data(), static_cast<int32_t>(bytes.size()), &status)));
    return out;
  }
  std::string Bytes(const std::u16string& text) const {
    std::string out(text.size() * 4 + 2, '\0');
    UErrorCode status = U_ZERO_ERROR;
    ucnv_resetFromUnicode(c);
    out.resize(static_cast<size_t>(ucnv_fromUChars(c, out.data(), static_cast<int32_t>(out.size()),
                                                   reinterpret_cast<const UChar*>(text.data()),
                                                   static_cast<int32_t>(text.size()), &status)));
    return out;
  }
  UConverter* c = nullptr;
};

}  // namespace

// Every conversion gives what ICU's converter of the code page gives, whatever the text: every
// byte and every UTF-16 unit (lone and paired surrogates, characters the code page has no byte
// for, those ICU drops), ASCII before and after double-byte text, cut and invalid sequences.
TEST(CodePage, ConversionsAreIcusForEveryCharacter) {
  std::string everyByte;
  for (int b = 1; b < 256; ++b) everyByte += static_cast<char>(b);
  std::u16string everyUnit;
  // In ascending order the surrogates are lone except where DBFF meets DC00, which form one valid
  // pair.
  for (int u = 1; u < 0x10000; ++u) everyUnit += static_cast<char16_t>(u);
  // The last literal is split because a hex escape takes every hex digit that follows: "\xDC00abc"
  // would be read as one oversized escape. The "\x20" "cd" below is split for the same reason.
  const std::u16string mixed[] = {u"C0001 部门", u"2024年03月01日", u"abc\u00AD\u034Fdef", u"x\U0001F600y\xD800z\xDC00",
                                  u"plain ASCII only", u"é£€ÿĀ", u"\xDC00" u"abc"};
  const std::string bytes[] = {"C0001 \xB2\xBF\xC3\xC5", "abc\x81", "ab\x81\x20" "cd", "\xA4\xA4\xFF\x80x", "\x7F\x80\xFE\x40"};
  for (const auto& [codePage, name] : {std::pair{437, "ibm-437_P100-1995"}, std::pair{936, "windows-936-2000"},
                                       std::pair{950, "windows-950-2000"}}) {
    SCOPED_TRACE(codePage);
    const IcuOf icu(name);
    EXPECT_EQ(CodePageToUtf16(everyByte, codePage), icu.Wide(everyByte));
    EXPECT_EQ(Utf16ToCodePage(everyUnit, codePage), icu.Bytes(everyUnit));
    // Converts single units without neighbours, which the long string cannot show. The step of 97
    // samples 676 of them.
    for (int u = 1; u < 0x10000; u += 97) {
      const std::u16string one(1, static_cast<char16_t>(u));
      ASSERT_EQ(Utf16ToCodePage(one, codePage), icu.Bytes(one)) << u;
    }
    for (const auto& text : mixed) EXPECT_EQ(Utf16ToCodePage(text, codePage), icu.Bytes(text));
    for (const auto& b : bytes) EXPECT_EQ(CodePageToUtf16(b, codePage), icu.Wide(b));
    for (const auto& text : mixed) EXPECT_EQ(CodePageToUtf16(icu.Bytes(text), codePage), icu.Wide(icu.Bytes(text)));
    // Into a buffer: the text when it fits, else the room it needs, whatever part is ASCII.
    std::vector<std::string> inputs(std::begin(bytes), std::end(bytes));
    inputs.push_back(everyByte);
    for (const auto& text : mixed) inputs.push_back(icu.Bytes(text));
    for (const auto& b : inputs) {
      const std::u16string expected = icu.Wide(b);
      // Tries no room, little room, one unit short, an exact fit, and one unit per source byte,
      // which is more than double-byte text needs: "C0001 部门" has 10 bytes but 8 units. Each input
      // must decode to at least one unit, or size() - 1 would wrap around.
      for (std::size_t room : {std::size_t{0}, std::size_t{3}, expected.size() - 1, expected.size(), b.size()}) {
        std::u16string buffer(room, u'#');
        const std::size_t n = CodePageToUtf16(b, buffer.data(), room, codePage);
        ASSERT_EQ(n, expected.size()) << room;
        // When the room is too small only the returned length is checked; the buffer's content is
        // left open.
        if (n <= room) {
          EXPECT_EQ(buffer.substr(0, n), expected);
        }
      }
    }
  }
  std::u16string buffer(8, u'#');
  // "a" takes one unit and the four-byte emoji a surrogate pair, so 3 units are needed where 2 are
  // offered.
  EXPECT_EQ(CodePageToUtf16("a\xF0\x9F\x98\x80", buffer.data(), 2, CP_UTF8), 3u);  // UTF-8 asks for room too
  EXPECT_EQ(CodePageToUtf16("a\xF0\x9F\x98\x80", buffer.data(), 8, CP_UTF8), 3u);
  EXPECT_EQ(buffer.substr(0, 3), u"a\U0001F600");
  EXPECT_EQ(CodePageToUtf16("", buffer.data(), 0, 936), 0u);
  EXPECT_THROW(CodePageToUtf16("x", buffer.data(), 8, 12345), EConvertError);
}
