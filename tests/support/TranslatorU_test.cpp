// The binding of Kvlanguage.dll: the real library's conversions, and how a missing or
// incomplete library fails.
#include "support/TranslatorU.h"

#include <gtest/gtest.h>

#include "platform/rtl/exceptions.h"
#include "support/LangInstall.h"

namespace {
std::string Gb(const char* utf8) { return Utf8ToCodePage(utf8, 936); }
std::string Big5(const char* utf8) { return Utf8ToCodePage(utf8, 950); }
}  // namespace

TEST(Translator, TheRealLibraryTurnsSimplifiedIntoTraditionalAndBack) {
  LangInstall install(936, "950");
  TTranslator t;
  EXPECT_NE(t.LibraryHandle(), nullptr);
  EXPECT_TRUE(t.HasGetBIG5Data() && t.HasGetGBData() && t.HasSaveOrder());
  EXPECT_EQ(t.GbToBig5(Gb("简体中文软件")), Big5("簡體中文軟件"));
  EXPECT_EQ(t.Big5ToGb(Big5("簡體中文軟件")), Gb("简体中文软件"));
  EXPECT_EQ(t.GbToBig5(""), "");
  // A character the transliteration gives in a form BIG5 lacks takes the form BIG5 has.
  EXPECT_EQ(t.GbToBig5(Gb("开启条件方案")), Big5("開啟條件方案"));
  EXPECT_EQ(t.GbToBig5("ABC 123"), "ABC 123");
  // What BIG5 cannot hold, and bytes GBK does not assign, become "?".
  EXPECT_EQ(t.GbToBig5(Gb("A丂B")), "A?B");
  EXPECT_EQ(t.GbToBig5(std::string("A\xFF") + "B"), "A?B");
  // A second load of a bound instance changes nothing.
  HMODULE h = t.LibraryHandle();
  t.LoadLanguageLibrary();
  EXPECT_EQ(t.LibraryHandle(), h);
}

TEST(Translator, AMissingOrIncompleteLibraryFailsWithTheLibrarysTexts) {
  struct Case {
    std::string folder;
    const char* message;
  };
  const Case cases[] = {
      {"/nonexistent-folder", "Load Library Kvlanguage.dll Error!"},
      {LangInstall::FakeLibraryFolder("OnlyGBtoBIG5"), "Get Library Procedure Address Error!"},
  };
  for (const Case& c : cases) {
    LangInstall install(936, "950", "936", c.folder);
    try {
      TTranslator t;
      ADD_FAILURE() << "bound " << c.folder;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

TEST(Translator, TheTwoConversionEntriesAreEnough) {
  LangInstall install(936, "950", "936", LangInstall::FakeLibraryFolder("RequiredOnly"));
  TTranslator t;
  EXPECT_FALSE(t.HasGetBIG5Data() || t.HasGetGBData() || t.HasSaveOrder());
  EXPECT_EQ(t.GbToBig5("x"), "B5[x]");
  EXPECT_EQ(t.Big5ToGb("x"), "GB[x]");
  EXPECT_EQ(t.GbToBig5(""), "B5[]");
}
