#include "platform/os/paths.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "common/ScopedCodePage.h"
#include "os/TempInstall.h"
#include "platform/os/environment.h"
#include "platform/rtl/codepage.h"

namespace {

// One path and its expected parts. In each row Dir followed by FileName gives Path again, so the
// split loses nothing; Ext is the tail of FileName with its dot, and Drive is the start of Path.
struct PathCase {
  const char* Name;
  const char* Path;
  const char* Dir;
  const char* FileName;
  const char* Ext;
  const char* Drive;
};

TEST(Paths, SplitsWindowsPathTexts) {
  // The last backslash, or else the drive's colon, ends the folder. A dot before that point is no
  // extension, and of several dots the last counts: "x.tar.gz" gives ".gz". In "\\srv\share" the
  // share is the file name and also part of the drive.
  const PathCase cases[] = {
      {"file in folder", "C:\\Suite\\Log\\a.log", "C:\\Suite\\Log\\", "a.log", ".log", "C:"},
      {"drive only", "C:", "C:", "", "", "C:"},
      {"drive relative", "C:x.txt", "C:", "x.txt", ".txt", "C:"},
      {"no folder", "name", "", "name", "", ""},
      {"dot in folder only", "C:\\a.b\\name", "C:\\a.b\\", "name", "", "C:"},
      {"two dots", "x.tar.gz", "", "x.tar.gz", ".gz", ""},
      {"unc", "\\\\srv\\share\\dir\\f.ini", "\\\\srv\\share\\dir\\", "f.ini", ".ini", "\\\\srv\\share"},
      {"unc share only", "\\\\srv\\share", "\\\\srv\\", "share", "", "\\\\srv\\share"},
      {"slash is no delimiter", "C:\\a/b.txt", "C:\\", "a/b.txt", ".txt", "C:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(ExtractFilePath(c.Path), c.Dir);
    EXPECT_EQ(ExtractFileName(c.Path), c.FileName);
    EXPECT_EQ(ExtractFileExt(c.Path), c.Ext);
    EXPECT_EQ(ExtractFileDrive(c.Path), c.Drive);
  }
}

TEST(Paths, TrailingDelimitersAndExtensions) {
  EXPECT_EQ(IncludeTrailingBackslash("C:\\Suite"), "C:\\Suite\\");
  EXPECT_EQ(IncludeTrailingBackslash("C:\\Suite\\"), "C:\\Suite\\");
  // An empty folder also gets its delimiter, so a name appended to the result starts at a root
  // rather than in the current folder.
  EXPECT_EQ(IncludeTrailingPathDelimiter(""), "\\");
  EXPECT_EQ(ExcludeTrailingBackslash("C:\\Suite\\"), "C:\\Suite");
  EXPECT_EQ(ExcludeTrailingBackslash("C:\\Suite"), "C:\\Suite");
  EXPECT_EQ(ExtractFileDir("C:\\Suite\\a.ini"), "C:\\Suite");
  // A root keeps its backslash, because "C:" alone means the current folder of that drive.
  EXPECT_EQ(ExtractFileDir("C:\\a.ini"), "C:\\");
  EXPECT_EQ(ChangeFileExt("C:\\a.b\\GLDP41C.Dll", ".Lng"), "C:\\a.b\\GLDP41C.Lng");
  // The dot belongs to the folder "a.b", so the name has no extension to replace and ".x" is
  // appended.
  EXPECT_EQ(ChangeFileExt("C:\\a.b\\name", ".x"), "C:\\a.b\\name.x");
  EXPECT_EQ(ChangeFileExt("name.txt", ""), "name");
}

TEST(Paths, ABackslashTrailByteIsNoDelimiter) {
  // 許 is B3 5C in BIG5: its trail byte is "\".
  KvScopedCodePage cp950(950);
  const AnsiString biao = Utf8ToCodePage("許", 950);
  // These two asserts guard the rest: without a trail byte equal to the backslash, the
  // expectations below would prove nothing.
  ASSERT_EQ(biao.size(), 2u);
  ASSERT_EQ(biao[1], '\\');
  const AnsiString path = "C:\\" + biao + "\\" + biao;  // C:\表\表
  // A bytewise search from the end would stop at the name's own last byte and return an empty
  // name.
  EXPECT_EQ(ExtractFileName(path), biao);
  EXPECT_EQ(ExtractFilePath(path), "C:\\" + biao + "\\");
  EXPECT_EQ(IncludeTrailingBackslash("C:\\" + biao), "C:\\" + biao + "\\");
  EXPECT_EQ(ExcludeTrailingBackslash("C:\\" + biao), "C:\\" + biao);
  // Positions count from 1, so 2 is the trail byte, biao[1]. For the same reason LastDelimiter can
  // return 0 for "none found".
  EXPECT_FALSE(IsPathDelimiter(biao, 2));
  EXPECT_EQ(LastDelimiter("\\", biao), 0);
}

TEST(Paths, ExpandFileNameFoldsDotsAndSeparators) {
  TempInstall inst;
  // "." disappears, "Log\.." cancels out, and the trailing backslash stays.
  EXPECT_EQ(ExpandFileName("C:\\Suite\\.\\Log\\..\\Profile\\"), "C:\\Suite\\Profile\\");
  // Here slashes do count as separators and a doubled one folds into one, unlike in the splitting
  // routines.
  EXPECT_EQ(ExpandFileName("C:/Suite//Log"), "C:\\Suite\\Log");
  // A ".." above the root is dropped: two of them leave "C:\x".
  EXPECT_EQ(ExpandFileName("C:\\..\\..\\x"), "C:\\x");
  EXPECT_EQ(ExpandFileName("C:\\Suite\\Log\\"), "C:\\Suite\\Log\\");
  EXPECT_EQ(ExpandFileName(""), "");
  // A relative name goes against the current folder.
  const auto cwd = std::filesystem::current_path();
  // The current folder belongs to the whole process, so it is saved above and put back at the end
  // for the tests that follow.
  ASSERT_EQ(chdir(inst.DriveC.c_str()), 0);
  EXPECT_EQ(GetCurrentDir(), "C:\\");
  EXPECT_EQ(ExpandFileName("sub\\x.ini"), "C:\\sub\\x.ini");
  EXPECT_EQ(ExpandFileName("\\y.ini"), "C:\\y.ini");
  std::filesystem::current_path(cwd);
}

TEST(Paths, MapsDrivesToFoldersAndBack) {
  TempInstall inst;
  EXPECT_EQ(WindowsToNativePath("C:\\Suite\\Log\\a.log"), inst.DriveC + "/Suite/Log/a.log");
  EXPECT_EQ(WindowsToNativePath("c:/Suite/x"), inst.DriveC + "/Suite/x");
  EXPECT_EQ(WindowsToNativePath("Z:\\etc\\hosts"), "/etc/hosts");
  EXPECT_EQ(WindowsToNativePath("D:\\unmapped"), "");
  EXPECT_EQ(WindowsToNativePath("\\\\srv\\share\\x"), "");
  EXPECT_EQ(WindowsToNativePath("/already/native"), "/already/native");

  EXPECT_EQ(NativeToWindowsPath(inst.DriveC + "/Suite/Log"), "C:\\Suite\\Log");
  EXPECT_EQ(NativeToWindowsPath(inst.DriveC), "C:\\");
  EXPECT_EQ(NativeToWindowsPath("/usr/lib"), "Z:\\usr\\lib");
  EXPECT_EQ(NativeToWindowsPath("/"), "Z:\\");
  // A folder that only shares a prefix with the drive's folder is not on the drive.
  EXPECT_EQ(NativeToWindowsPath(inst.DriveC + "x/y"), NativeToWindowsPath(inst.Root) + "\\cx\\y");

  // The longest mapped folder wins; shares map both ways.
  inst.Config.Drives['D'] = inst.DriveC + "/Data";
  inst.Config.Shares["SRV\\SHARE"] = inst.Root + "/share";
  inst.Apply();
  EXPECT_EQ(NativeToWindowsPath(inst.DriveC + "/Data/f"), "D:\\f");
  EXPECT_EQ(WindowsToNativePath("D:\\unmapped"), inst.DriveC + "/Data/unmapped");  // mapped now
  EXPECT_EQ(WindowsToNativePath("\\\\srv\\Share\\x.ini"), inst.Root + "/share/x.ini");
  EXPECT_EQ(NativeToWindowsPath(inst.Root + "/share/x.ini"), "\\\\SRV\\SHARE\\x.ini");

  // Chinese names pass as UTF-8 on disk and as system-code-page bytes in the Windows text.
  const AnsiString gb = DesignText("报表");
  EXPECT_EQ(WindowsToNativePath("C:\\" + gb), inst.DriveC + "/报表");
  EXPECT_EQ(NativeToWindowsPath(inst.DriveC + "/报表"), "C:\\" + gb);
}

TEST(Paths, ResolvesNamesIgnoringCase) {
  TempInstall inst;
  inst.Write("c/Suite/MultiLanguage/GB/TfrmGldp41.Lng", "x");
  EXPECT_EQ(ResolveNativePath("C:\\SUITE\\multilanguage\\gb\\TFRMGLDP41.LNG"),
            inst.DriveC + "/Suite/MultiLanguage/GB/TfrmGldp41.Lng");
  // A missing component is kept as written, and so is everything after it.
  EXPECT_EQ(ResolveNativePath("C:\\suite\\New\\File.txt"), inst.DriveC + "/Suite/New/File.txt");
  // The exact spelling wins over another that differs in case.
  inst.Write("c/suite/x", "y");
  // "Suite" and "suite" now stand side by side, which takes a case-sensitive file system.
  EXPECT_EQ(ResolveNativePath("C:\\suite\\x"), inst.DriveC + "/suite/x");
}

// Sets a folder's modification time an hour back (an installation's folders are old).
void AgeFolder(const std::string& path) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const timespec times[2] = {{now.tv_sec - 3600, 0}, {now.tv_sec - 3600, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// A name looked for ignoring case is found as the folder is now, after entries were added,
// renamed or removed since an earlier look, in a new folder and in one that has been there
// for an hour; paths with ".." resolve as their components do.
TEST(Paths, ResolvesAgainstTheFolderAsItIsNow) {
  namespace fs = std::filesystem;
  for (const bool old : {false, true}) {
    SCOPED_TRACE(old ? "an old folder" : "a new folder");
    TempInstall inst;
    inst.Write("c/Suite/Client/TrevaloC.INI", "x");
    const std::string client = inst.DriveC + "/Suite/Client";
    if (old) AgeFolder(client);
    EXPECT_EQ(ResolveNativePath("C:\\suite\\client\\trevaloc.ini"), client + "/TrevaloC.INI");
    EXPECT_EQ(ResolveNativePath("C:\\suite\\client\\lang.ini"), client + "/lang.ini");
    fs::rename(client + "/TrevaloC.INI", client + "/TREVALOC.ini");
    inst.Write("c/Suite/Client/Lang.Ini", "y");
    EXPECT_EQ(ResolveNativePath("C:\\suite\\client\\trevaloc.ini"), client + "/TREVALOC.ini");
    EXPECT_EQ(ResolveNativePath("C:\\suite\\client\\lang.ini"), client + "/Lang.Ini");
    fs::remove(client + "/Lang.Ini");
    EXPECT_EQ(ResolveNativePath("C:\\suite\\client\\lang.ini"), client + "/lang.ini");
    EXPECT_EQ(ResolveNativePath("C:\\SUITE\\Client\\..\\client\\"), inst.DriveC + "/Suite/Client");
    EXPECT_EQ(ResolveNativePath("C:\\suite\\nowhere\\..\\CLIENT"), inst.DriveC + "/Suite/Client");
  }
}

}  // namespace
