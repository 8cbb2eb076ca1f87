// The platform configuration: what it reads, and every problem it finds named.
#include "platform/os/config.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "os/TempInstall.h"

namespace {

// Whether some problem text holds every one of the words.
bool Reports(const PlatformConfig& c, std::initializer_list<std::string> words) {
  // The words must all stand in one problem text; words spread over two problems do not count.
  // With no problems the answer is false, whatever the words.
  for (const std::string& p : c.Problems) {
    bool all = true;
    for (const std::string& w : words) all = all && p.find(w) != std::string::npos;
    if (all) return true;
  }
  return false;
}

// Goes into the failure messages, so that a mismatch shows what was reported instead.
std::string Joined(const PlatformConfig& c) {
  std::string out;
  for (const std::string& p : c.Problems) out += p + " | ";
  return out;
}

TEST(PlatformConfig, ReportsEveryProblemOfAFile) {
  TempInstall inst;
  struct Case {
    std::string text;
    std::initializer_list<std::string> words;
  };
  const std::string c = inst.DriveC;
  const Case cases[] = {
      {"code-page = 12345\n", {"line 1", "code-page = 12345", "no such code page"}},
      {"# x\r\ncode-page = cp936\r\n", {"line 2", "not a number"}},
      {"windows-version = five\n", {"windows-version", "not major.minor.build"}},
      {"windows-platform = NT\n", {"windows-platform", "not a number"}},
      {"drive.D = " + inst.Root + "/nothing\n", {"drive.D", "no such folder"}},
      {"library = " + inst.Root + "/nolib\n", {"library", "no such folder"}},
      {"temp = " + inst.Root + "/platform.conf\n", {"temp", "not a folder"}},
      {std::string("drive.C = /\0x\n", 14), {"not a text file"}},
      {"\x7f" "ELF\x02\x01\x01", {"not a text file"}},
      {"font.Tahoma = DejaVu Sans / tall\n", {"line 1", "font.Tahoma", "family / ascent descent"}},
      {"font. = DejaVu Sans\n", {"font.", "not a face"}},
      {"font.宋体 = / 0.8 0.2\n", {"font.宋体", "not a face"}},
  };
  for (const Case& k : cases) {
    // The same file is overwritten for each row, so a row sees only its own problem text.
    inst.Write("platform.conf", k.text);
    const PlatformConfig got = LoadPlatformConfig(inst.Root + "/platform.conf");
    EXPECT_TRUE(Reports(got, k.words)) << k.text << " -> " << Joined(got);
  }
  // Only the file's own problems are named: a sound file has none, and what could be read
  // still applies next to a problem.
  inst.Write("platform.conf", "drive.C = " + c + "\ntemp = " + inst.Temp + "\ncode-page = 950\nlibrary = C:\\Lib\n");
  EXPECT_TRUE(LoadPlatformConfig(inst.Root + "/platform.conf").Problems.empty())
      << Joined(LoadPlatformConfig(inst.Root + "/platform.conf"));
  // The bad code page is reported once and leaves CodePage at 0, while the drive line before it
  // still takes effect.
  inst.Write("platform.conf", "drive.C = " + c + "\ncode-page = 1\n");
  const PlatformConfig mixed = LoadPlatformConfig(inst.Root + "/platform.conf");
  EXPECT_EQ(mixed.Problems.size(), 1u);
  EXPECT_EQ(mixed.Drives.at('C'), c);
  EXPECT_EQ(mixed.CodePage, 0);
}

TEST(PlatformConfig, FontSubstitutesKeepTheirFaceAndCellAndAreWrittenBack) {
  const PlatformConfig c = ParsePlatformConfig(
      "font.宋体 = WenQuanYi Zen Hei Mono / 0.859 0.141\nFONT.My Face = DejaVu Serif\nfont.宋体 = Other / 0.5 0.5\n");
  EXPECT_TRUE(c.Problems.empty()) << Joined(c);
  // Three lines make two entries, because two of them name the same face. The FONT. prefix matches
  // in capitals too, although the face after it is kept as written.
  ASSERT_EQ(c.FontSubstitutes.size(), 2u);
  // The later line of a face wins; the face keeps its case.
  EXPECT_EQ(c.FontSubstitutes.at("宋体").Family, "Other");
  EXPECT_DOUBLE_EQ(c.FontSubstitutes.at("宋体").Ascent, 0.5);
  EXPECT_EQ(c.FontSubstitutes.at("My Face").Family, "DejaVu Serif");
  // A line without the part after the slash leaves the ascent at 0.
  EXPECT_EQ(c.FontSubstitutes.at("My Face").Ascent, 0);
  // Round trip: the formatted text must parse back to the same substitutes, including the face
  // with a blank in its name and the one outside ASCII.
  const PlatformConfig again = ParsePlatformConfig(FormatPlatformConfig(c));
  EXPECT_EQ(again.FontSubstitutes.at("宋体").Family, "Other");
  EXPECT_DOUBLE_EQ(again.FontSubstitutes.at("宋体").Descent, 0.5);
  EXPECT_EQ(again.FontSubstitutes.at("My Face").Family, "DejaVu Serif");
}

TEST(PlatformConfig, AFileThatIsNotThereOrNoFileIsNamed) {
  TempInstall inst;
  // Named but missing, or a folder, or unreadable: a problem.
  EXPECT_TRUE(Reports(LoadPlatformConfig(inst.Root + "/none.conf", true), {"no such file"}));
  // The second argument tells whether the file was asked for by name. It decides whether a missing
  // file is a problem; a folder in the file's place is a problem either way.
  EXPECT_TRUE(Reports(LoadPlatformConfig(inst.Root, true), {"a folder"}));
  EXPECT_TRUE(Reports(LoadPlatformConfig(inst.Root, false), {"a folder"}));
  // The default file, missing: the documented defaults and no problem.
  const PlatformConfig none = LoadPlatformConfig(inst.Root + "/none.conf", false);
  EXPECT_TRUE(none.Problems.empty());
  EXPECT_EQ(none.MajorVersion, 5u);
  EXPECT_EQ(none.BuildNumber, 2600u);
  EXPECT_TRUE(none.Drives.empty());

  // The configuration in force follows KV_PLATFORM_CONFIG.
  const char* saved = getenv("KV_PLATFORM_CONFIG");
  // The value is copied before setenv runs, since the pointer from getenv may no longer be good
  // after the environment changes.
  const std::string savedValue = saved ? saved : "";
  setenv("KV_PLATFORM_CONFIG", (inst.Root + "/none.conf").c_str(), 1);
  // The variable is consulted on loading, so each change to it is followed by a reload before the
  // configuration in force is checked.
  ReloadPlatformConfig();
  EXPECT_TRUE(Reports(*CurrentPlatformConfig(), {"no such file"}));
  const std::string home = inst.Root + "/home";
  std::filesystem::create_directories(home);
  // Without the variable the default file is looked for. XDG_CONFIG_HOME points to a new, empty
  // folder, so a configuration in the real home folder cannot affect the result, and the missing
  // default file is no problem.
  unsetenv("KV_PLATFORM_CONFIG");
  const char* savedXdg = getenv("XDG_CONFIG_HOME");
  const std::string savedXdgValue = savedXdg ? savedXdg : "";
  setenv("XDG_CONFIG_HOME", home.c_str(), 1);
  ReloadPlatformConfig();
  EXPECT_TRUE(CurrentPlatformConfig()->Problems.empty());
  // The old pointer serves only to tell an unset variable from an empty one; the value comes from
  // the copy.
  if (savedXdg) setenv("XDG_CONFIG_HOME", savedXdgValue.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
  // No else is needed here: the variable was already unset above, which is right if it was unset
  // at the start.
  if (saved) setenv("KV_PLATFORM_CONFIG", savedValue.c_str(), 1);
}

}  // namespace
