// End to end through the host shell: the demo installation's language files (CHS, CHT, ENG
// below MultiLanguage) give every window of the report its texts in the language of the
// client profile: the report form's OK is the run in the background, and the scheme dialog
// and the periodic page speak the same language as the form. The three folders hold the
// same texts: CHT is CHS through the code converter, ENG translates every one of them.
#include <regex>
#include <set>

#include "KvHostTest.h"

namespace {

const fs::path kLanguages = fs::path(KV_TEST_SOURCE_DIR) / "demo/MultiLanguage";

// Every "element attribute" pair a language file sets (comments left out).
std::set<std::string> TextsOf(const fs::path& file) {
  const std::string text = std::regex_replace(Slurp(file), std::regex("<!--[^]*?-->"), "");
  std::set<std::string> out;
  const std::regex element("<([A-Za-z_][A-Za-z0-9_]*)((\\s+[A-Za-z_][A-Za-z0-9_.]*=\"[^\"]*\")*)\\s*/?>");
  const std::regex attribute("([A-Za-z_][A-Za-z0-9_.]*)=\"");
  for (auto e = std::sregex_iterator(text.begin(), text.end(), element); e != std::sregex_iterator(); ++e) {
    const std::string attrs = (*e)[2];
    for (auto a = std::sregex_iterator(attrs.begin(), attrs.end(), attribute); a != std::sregex_iterator(); ++a)
      out.insert((*e)[1].str() + " " + (*a)[1].str());
  }
  return out;
}

class LanguagesTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    UseSeed({});
  }
  // The client's language files, as the demo installs them, and the profile's code page.
  void UseLanguage(const std::string& codePage) {
    fs::copy(kLanguages, dir_ / "c/Trevalo/Client/MultiLanguage", fs::copy_options::recursive);
    std::ofstream(dir_ / "c/Trevalo/Client/TrevaloC.ini", std::ios::app)
        << "[CodePage]\nUICodePage=" << codePage << "\nDBCodePage=936\n";
  }
};

}  // namespace

TEST_F(LanguagesTest, EveryFolderSetsTheSameTextsAndTraditionalChineseIsTheConvertedSimplified) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(kLanguages / "CHS")) names.insert(entry.path().filename().string());
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    std::set<std::string> chs = TextsOf(kLanguages / "CHS" / name);
    // Two messages of the report's runs go through the conversion to the user interface's
    // code page after they are read: a BIG5 text would be converted twice, so the Chinese
    // folders leave them to their built-in texts and only ENG sets them.
    if (name == "TfrmBaseRpt.Lng") chs.insert({"sFailedReason Msg", "sWebReportUnreachable Msg"});
    EXPECT_EQ(TextsOf(kLanguages / "ENG" / name), chs) << "ENG/" << name;
    const fs::path converted = dir_ / name;
    CommandOutput("'" + BinaryDir() + "/out/bin/kvlangconvert' gb2big5 '" + (kLanguages / "CHS" / name).string() +
                  "' '" + converted.string() + "'");
    EXPECT_EQ(Slurp(converted), Slurp(kLanguages / "CHT" / name)) << "CHT/" << name << " is not CHS/" << name
                                                                   << " converted";
  }
  for (const char* other : {"CHT", "ENG"})
    for (const auto& entry : fs::directory_iterator(kLanguages / other))
      EXPECT_TRUE(names.count(entry.path().filename().string())) << other << "/" << entry.path().filename();
}

// What the report window and the scheme dialog show in one language.
struct Shown {
  const char* CodePage;
  const char* Ok;        // the report form's OK: the run in the background
  const char* Query;     // the direct query, told apart from it
  const char* Periodic;  // the periodic page's tab
  const char* Name;      // the scheme dialog's name label
  const char* Cancel;    // the scheme dialog's Cancel
};

class LanguageShownTest : public LanguagesTest, public ::testing::WithParamInterface<Shown> {};

TEST_P(LanguageShownTest, TheReportWindowAndItsDialogShowTheTextsOfTheProfilesLanguage) {
  const Shown& k = GetParam();
  UseLanguage(k.CodePage);
  auto expect = [](const std::string& control, const std::string& text) {
    return "expect control " + control + " Caption \"" + text + "\"\n";
  };
  const HostRun r = Run("controller\ninit\nshow\npump\n" + expect("btnOk", k.Ok) + expect("btnQuery", k.Query) +
                        expect("tsPeriodOption", k.Periodic) + "dialog TfrmGeneCondition\n" +
                        expect("lblCondition", k.Name) + expect("btnCancel", k.Cancel) +
                        "click btnCancel\nend\nclick btnInsert\nclick btnCancel\nwait-closed\ndestroy\n");
  EXPECT_PASSES(r);
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageShownTest,
                         ::testing::Values(Shown{"936", "后台处理", "直接查询", "周期性设置", "         方案名", "取消"},
                                           Shown{"437", "Queue", "Run Now", "Periodic", "  Scheme Name", "Cancel"}));
